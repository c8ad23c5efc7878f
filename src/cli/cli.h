// The headless commands. main() forwards here whenever it is given arguments.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "panel/control_panel.h"

namespace paramcurve {

inline constexpr int kExitOk = 0;
inline constexpr int kExitMessage = 1;  // an engine message
inline constexpr int kExitFault = 2;    // a floating-point fault
inline constexpr int kExitCantWrite = 3;
inline constexpr int kExitUsage = 64;
inline constexpr int kExitBadPlotFile = 65;       // a plot file that is not a valid one
inline constexpr int kExitCantReadPlotFile = 66;  // a plot file that cannot be read
inline constexpr int kExitNoResources = 71;       // out of memory, or the label face would not load

// From here on, memory that cannot be had ends the process with one line on stderr and
// kExitNoResources, instead of an exception that may not even be allocated. Only the command
// line's main() calls it: no temporary file is open while the commands allocate.
void exitWhenOutOfMemory();

// args excludes the program name.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// One command's arguments after the command word: --name=TEXT options and positionals.
struct CliArgs {
  std::vector<std::pair<std::string, std::string>> options;  // name without "--", text
  std::vector<std::string> flags;                            // --name without "="
  std::vector<std::string> positionals;
};

int runEval(const CliArgs& args, std::ostream& out, std::ostream& err);
int runCompile(const CliArgs& args, std::ostream& out, std::ostream& err);
int runRender(const CliArgs& args, std::ostream& out, std::ostream& err);
int runPoints(const CliArgs& args, std::ostream& out, std::ostream& err);

// The texts that render's options give the fields: each option of the field table sets its
// field; a field without one keeps its initial text.
TPanelTexts RenderFields(const CliArgs& args);

// Options of later curves that the plot cannot have: curve K's (K from 3) when the plot has
// fewer than K - 1 curves before the options (`curves`, from a plot file or 1) and no option
// names curve K - 1; a colour that is none of kCurveColours. The usage error's text, or empty.
std::string CheckCurveOptions(const CliArgs& args, std::size_t curves);

// A Draw command's outcome on err and its exit status: for a plot drawn nothing but the note of
// the points the defined parts left out (LeftOutNote), after `prefix`; otherwise the
// message (a fault's text with a full stop), after `prefix` and, for a curve other than the
// first, "curve K: ", and on a terminal its place.
int ReportDrawOutcome(const TDrawOutcome& outcome, const TPanelTexts& fields, std::ostream& err,
                      std::string_view prefix = {});

// Each option of the field table sets its field in `fields`: --NAME=TEXT a text, --NAME turns a
// flag on and --no-NAME off.
void ApplyFieldOptions(const CliArgs& args, TPanelTexts& fields);

// The fields `render` and `points` draw: the plot file of --plot (or the initial texts), then
// each field option over it. kExitOk, or the exit status after one line on err: a usage error,
// or a plot file that is bad (kExitBadPlotFile) or cannot be read (kExitCantReadPlotFile).
int ReadRenderFields(const CliArgs& args, TPanelTexts& fields, std::ostream& err);

}  // namespace paramcurve
