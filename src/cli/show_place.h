// On a terminal, the place of a failure under the text that failed. The commands' contract is
// one line on standard error; only when that is a terminal (a person reads it, no script
// parses it) the failing text follows, repeated with carets under its place.
#pragma once

#include <ostream>
#include <string_view>

#include "engine/diagnose.h"
#include "panel/control_panel.h"

namespace paramcurve {

// True when err is the process's standard error and that is a terminal.
bool isTerminal(const std::ostream& err);

// The text on one line and, below it, carets under the place (in bytes of the text, as the
// engine counts them; one caret a character), followed by `after`. prefix is written before
// the text and skipped by the carets.
void writeCaretLines(std::ostream& err, std::string_view prefix, std::string_view text,
                     TTextSpan place, std::string_view after);

// `eval` and `compile`: the equation with the place where it failed to compile or (with slots)
// to evaluate. Nothing unless err is a terminal.
void showEquationPlace(std::ostream& err, std::string_view equation, const TVariableSlots* slots);

// `render`: the option whose text failed, "--x=..." and so on, with the place and where.
// Nothing unless err is a terminal.
void showDrawPlace(std::ostream& err, const TPanelTexts& fields);

}  // namespace paramcurve
