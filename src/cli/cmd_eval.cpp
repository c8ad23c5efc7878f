// `paramcurve eval` and `paramcurve compile`: the engine's results in exact, machine-readable
// text for scripts and tests.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "cli/cli.h"
#include "cli/show_place.h"
#include "engine/engine.h"
#include "engine/text.h"
#include "panel/field_number.h"
#include "panel/fields.h"

namespace paramcurve {
namespace {

// The text of the first option with this name, or null; a later option of the same name is never
// seen. The pointer points into args.
const std::string* option(const CliArgs& args, std::string_view name) {
  for (const auto& [n, v] : args.options) {
    if (n == name) return &v;
  }
  return nullptr;
}

int missingEquation(std::ostream& err, std::string_view command) {
  err << "paramcurve: " << command << " needs an EQUATION (try 'paramcurve --help')\n";
  return kExitUsage;
}

int reportFault(const FloatFault& f, std::ostream& err) {
  err << f.what() << ".\n";
  return kExitFault;
}

}  // namespace

int runEval(const CliArgs& args, std::ostream& out, std::ostream& err) {
  // Exactly one equation: none, or two or more, gives the same usage message and kExitUsage.
  if (args.positionals.size() != 1) return missingEquation(err, "eval");
  double t = 0.0;
  if (const std::string* text = option(args, "t")) {
    const char* first = text->data();
    const char* last = first + text->size();
    // from_chars takes no leading '+', so one is skipped here; a lone "+" then leaves first ==
    // last and is refused. "inf" and "nan" parse but are refused by isfinite.
    if (first != last && *first == '+') ++first;
    const auto [ptr, ec] = std::from_chars(first, last, t);
    if (ec != std::errc() || ptr != last || first == last || !std::isfinite(t)) {
      err << "paramcurve: --t needs a decimal number, not '" << *text << "'\n";
      return kExitUsage;
    }
  }
  // The other letters as the Draw command sets them: 0 unless given, a given text read as a
  // number field is. A fault while reading one ends the command as the evaluation's would.
  std::array<double, kVariableLetters.size()> values{};
  // Every slot but T starts at 0 from the value-initialised array.
  values[variableSlot('T')] = t;
  TVariableSlots slots{};
  // The slots point into values, so the parameter numbers read below reach the evaluation through
  // them.
  for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = &values[i];
  try {
    for (const TParameterFields& p : kParameterFields) {
      const std::string* text = option(args, fieldRow(p.value).name);
      // A field's text is read as the number field would read it; a fault here exits with
      // kExitFault before the equation is compiled.
      if (text != nullptr) values[variableSlot(p.letter)] = FieldNumber(*text);
    }
  } catch (const FloatFault& f) {
    return reportFault(f, err);
  }
  try {
    std::string errText;
    TPostfixProgram program;
    CompileExpression(args.positionals[0], errText, program);
    const double value = EvaluateProgram(program, errText, slots);
    // A message from compiling or evaluating prints nothing on out, and the place shown uses the
    // variable values.
    if (!errText.empty()) {
      err << errText << "\n";
      showEquationPlace(err, args.positionals[0], &slots);
      return kExitMessage;
    }
    out << FormatG17(value) << "\n";
    return kExitOk;
  } catch (const FloatFault& f) {
    const int code = reportFault(f, err);
    showEquationPlace(err, args.positionals[0], &slots);
    return code;
  }
}

int runCompile(const CliArgs& args, std::ostream& out, std::ostream& err) {
  if (args.positionals.size() != 1) return missingEquation(err, "compile");
  try {
    const std::string& text = args.positionals[0];
    std::string errText;
    TPostfixProgram program;
    // If CompileExpression writes nothing, program[0] keeps '#', and no listing is printed.
    program[0] = TPostfixItem{'#', 0.0};  // marks "not written" apart from an empty program
    CompileExpression(text, errText, program);
    const bool written = program[0].Kind != '#';
    if (written) {
      out << ShowCodes(TranslateExpression(text)) << "\n";
      // kProgramSize bounds the loop, so a program without an end item stops at the array's end.
      for (int i = 0; i < kProgramSize && program[i].Kind != kKindEnd; ++i) {
        out << ShowCodes(std::string_view(reinterpret_cast<const char*>(&program[i].Kind), 1))
            << ' ' << FormatG17(program[i].Value) << "\n";
      }
    }
    // The listing is printed before any message, so a program written before a message still
    // shows.
    if (!errText.empty()) {
      err << errText << "\n";
      // nullptr: compile has no variable values to show beside the place.
      showEquationPlace(err, text, nullptr);
      return kExitMessage;
    }
    return kExitOk;
  } catch (const FloatFault& f) {
    const int code = reportFault(f, err);
    showEquationPlace(err, args.positionals[0], nullptr);
    return code;
  }
}

}  // namespace paramcurve
