// Where an equation went wrong. The engine's routines say only whether and with which message
// an equation fails; these routines, beside them and built on their public interface alone,
// find the place: the character, name or number where checking, translating or compiling
// stopped, and the operator or function whose test or fault ended an evaluation.
//
// Places count the characters of the text as given (one byte each: the panel hands the engine
// one byte per character typed), from 0. The diagnosis must fail exactly where the engine
// fails, with the same message or fault; the tests hold the two against each other.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"

namespace paramcurve {

// Characters First .. First + Length - 1 of a text. Length 0 is a place between characters:
// the end of the text for a ")" that is missing.
struct TTextSpan {
  int First = 0;
  int Length = 0;
  friend bool operator==(const TTextSpan&, const TTextSpan&) = default;
};

// Why checking, translating or compiling failed, for the hint shown beside the message.
enum class TCompileCause : std::uint8_t {
  None,
  Empty,                 // nothing typed
  Space,                 // a space or another blank
  Character,             // a character outside the equation alphabet
  OperatorFollowed,      // an operator followed by another operator or by ")"
  Point,                 // a decimal point without digits on both sides
  UnknownName,           // letters that are no variable, "PI" or function
  FunctionNeedsBracket,  // a function name not followed by "("
  MissingClose,          // more "(" than ")"
  UnmatchedClose,        // a ")" before its "(", or more ")" than "("
  BadNumber,             // a number with more than one decimal point
  NumberTooLarge,        // a number beyond the double range (the overflow fault)
  TooLong,               // more items than a program holds
};

struct TCompileDiagnosis {
  // Empty, or the message CompileExpression gives.
  std::string ErrText;
  // Set when compiling raises a fault instead (a number beyond the double range).
  std::optional<FaultKind> Fault;
  TCompileCause Cause = TCompileCause::None;
  TTextSpan Place;
  // For each item of the compiled program, the characters it comes from: a number's digits,
  // a variable, a function's name, an operator. Filled when the program is complete.
  std::vector<TTextSpan> ItemPlaces;
  bool failed() const { return !ErrText.empty() || Fault.has_value(); }
};

// Checks, translates and compiles as CompileExpression does, keeping track of places.
TCompileDiagnosis DiagnoseCompile(std::string_view text);

struct TEvaluationDiagnosis {
  // Empty, or the message EvaluateProgram gives.
  std::string ErrText;
  // Set when evaluating raises a fault instead.
  std::optional<FaultKind> Fault;
  // The item whose test or operation failed; -1 when the program as a whole is malformed
  // ("Chybný výraz" for a value left over).
  int Item = -1;
  bool failed() const { return !ErrText.empty() || Fault.has_value(); }
};

// Evaluates a compiled program for the slots' values as EvaluateProgram does and, when it
// fails, finds the item where it failed. Every operation's operands form a run of items that
// ends at the operation; that run alone is a program that computes the same operand values
// (each stack entry is a double), so the first operation whose run fails is where the whole
// program fails.
TEvaluationDiagnosis DiagnoseEvaluation(const TPostfixProgram& Program,
                                        const TVariableSlots& Slots);

// The English meaning of an engine message or a fault text, and a one-line hint for a cause.
std::string_view MessageMeaning(std::string_view message);
std::string_view CompileHint(TCompileCause cause);
std::string_view EvaluationHint(std::string_view message);

}  // namespace paramcurve
