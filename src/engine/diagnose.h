// Where an equation went wrong: the engine's own routines run with their observers
// (engine/observer.h), so the place shown is where they really stopped, with the message or
// fault they gave; and the English meaning of each message, with a hint.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/engine.h"

namespace paramcurve {

struct TCompileDiagnosis : TCompileObserver {
  // Empty, or the message CompileExpression gives.
  std::string ErrText;
  // Set when compiling raises a fault instead (a number beyond the double range).
  std::optional<FaultKind> Fault;
  // What CompileExpression writes into a fresh program.
  TPostfixProgram Program;
  bool failed() const { return !ErrText.empty() || Fault.has_value(); }
};

// Compiles with CompileExpression, keeping track of places.
TCompileDiagnosis DiagnoseCompile(std::string_view text);

struct TEvaluationDiagnosis : TEvaluationObserver {
  // Empty, or the message EvaluateProgram gives.
  std::string ErrText;
  // Set when evaluating raises a fault instead.
  std::optional<FaultKind> Fault;
  bool failed() const { return !ErrText.empty() || Fault.has_value(); }
};

// Evaluates with EvaluateProgram for the slots' values and, when it fails, keeps the item.
TEvaluationDiagnosis DiagnoseEvaluation(const TPostfixProgram& Program,
                                        const TVariableSlots& Slots);

// The English meaning of an engine message or a fault text, and a one-line hint for a cause.
std::string_view MessageMeaning(std::string_view message);
std::string_view CompileHint(TCompileCause cause);
std::string_view EvaluationHint(std::string_view message);

}  // namespace paramcurve
