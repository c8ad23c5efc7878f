// The `paramcurve render` line for a picture: the field table written out as options, each
// text quoted for a POSIX shell, for "Copy as Command".
#pragma once

#include <string>
#include <string_view>

#include "panel/control_panel.h"

namespace paramcurve {

// Single quotes around the text, each quote in it written as '\'' : one word for a POSIX shell,
// whatever it holds.
std::string ShellQuote(std::string_view text);

// The `paramcurve render` line that draws these texts into `output`: every text field in table
// order, then each flag that differs from its default.
std::string RenderCommand(const TPanelTexts& fields, std::string_view output);

}  // namespace paramcurve
