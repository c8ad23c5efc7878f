// Which parameters a curve's equations read: what the description says of the plot and which
// curves a parameter's family draws apart.
#pragma once

#include <optional>
#include <string_view>

namespace paramcurve {

// The parameter letters that the two equations read as variables, in kParameterFields order
// (a bit per row), or nothing while either equation does not translate. The letters inside a
// function's name ("SIN") are no variables.
std::optional<unsigned> UsedParameters(std::string_view eqX, std::string_view eqY);

}  // namespace paramcurve
