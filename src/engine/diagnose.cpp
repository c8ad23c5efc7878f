/*
 * Runs the engine's compiler and evaluator with a fresh diagnosis record as their observer, so the
 * record gathers the message, place or failing item where they stopped. A FloatFault thrown on the
 * way is caught and kept as its kind, so callers get a record, never an exception. The remaining
 * functions turn engine messages and compile causes into English meanings and hints. Each returns
 * an empty view for anything its table or switch does not name.
 */
#include "engine/diagnose.h"

#include <string>
#include <utility>

namespace paramcurve {

TCompileDiagnosis DiagnoseCompile(std::string_view text) {
  TCompileDiagnosis d;
  try {
    // The record is both observer and destination: a non-null observer makes CompileExpression
    // take the observed compiler, which records each item's characters or the cause and place of a
    // refusal.
    CompileExpression(text, d.ErrText, d.Program, &d);
  } catch (const FloatFault& fault) {
    d.Fault = fault.kind();
  }
  return d;
}

TEvaluationDiagnosis DiagnoseEvaluation(const TPostfixProgram& Program,
                                        const TVariableSlots& Slots) {
  TEvaluationDiagnosis d;
  try {
    // With an observer EvaluateProgram runs the model copy, which leaves d.Item at the failing
    // item, or -1 when the program as a whole failed or nothing failed.
    EvaluateProgram(Program, d.ErrText, Slots, &d);
  } catch (const FloatFault& fault) {
    d.Fault = fault.kind();
  }
  return d;
}

std::string_view MessageMeaning(std::string_view message) {
  // Messages are compared by content, and the first equal entry wins.
  static constexpr std::pair<std::string_view, std::string_view> kMeanings[] = {
      {kMsgBadExpression, "invalid expression"},
      {kMsgBadNumber, "invalid number"},
      {kMsgDivisionByZero, "division by zero"},
      {kMsgBadPowerBase, "inadmissible base of a real power"},
      {kMsgBadLogArgument, "inadmissible argument of the logarithm"},
      {kMsgUndefinedTangent, "undefined tangent"},
      {kMsgNegativeSqrtArgument, "negative argument of the square root"},
      {kMsgBadArcsinArgument, "inadmissible argument of arcsin"},
      {kMsgBadArccosArgument, "inadmissible argument of arccos"},
      {kMsgBadFactorialArgument, "inadmissible argument of the factorial"},
      {kMsgBadExpressionEval, "invalid expression (found while evaluating)"},
      {kMsgTooManyPoints, "too many points"},
      {kFaultDivisionByZero, "a number was divided by zero"},
      {kFaultInvalidOperation, "a result is undefined or outside the integer range"},
      {kFaultOverflow, "a result is too large for a double"},
  };
  for (const auto& [m, meaning] : kMeanings) {
    if (m == message) return meaning;
  }
  return {};
}

std::string_view CompileHint(TCompileCause cause) {
  switch (cause) {
    case TCompileCause::None:
      return {};
    case TCompileCause::Empty:
      return "the equation is empty";
    case TCompileCause::Space:
      return "spaces are not allowed";
    case TCompileCause::Character:
      return "only digits, names, + - * / ^ ( ) and a decimal point or comma are allowed";
    case TCompileCause::OperatorFollowed:
      return "an operator cannot be followed by another operator or by \")\"";
    case TCompileCause::Point:
      return "a decimal point needs a digit on each side";
    case TCompileCause::UnknownName:
      return "the names are T, X, Y, R, S, Z, K, N, PI and the functions";
    case TCompileCause::FunctionNeedsBracket:
      return "a function takes its argument in brackets: SIN(T)";
    case TCompileCause::MissingClose:
      return "a \")\" is missing";
    case TCompileCause::UnmatchedClose:
      return "this \")\" has no \"(\" before it";
    case TCompileCause::BadNumber:
      return "a number has at most one decimal point";
    case TCompileCause::NumberTooLarge:
      return "the number is beyond the double range";
    case TCompileCause::TooLong:
      return "the equation is too long for one program";
  }
  // Reached only for a value outside the listed enumerators.
  return {};
}

std::string_view EvaluationHint(std::string_view message) {
  // Only evaluation messages have a hint; compile causes take theirs from CompileHint.
  static constexpr std::pair<std::string_view, std::string_view> kHints[] = {
      {kMsgDivisionByZero, "the divisor lies within 1e-15 of zero"},
      {kMsgBadPowerBase, "a power with a fractional exponent needs a base above 1e-15"},
      {kMsgBadLogArgument, "the logarithm needs an argument above 1e-15"},
      {kMsgUndefinedTangent, "the cosine lies within 1e-15 of zero"},
      {kMsgNegativeSqrtArgument, "the square root needs an argument of 0 or more"},
      {kMsgBadArcsinArgument, "arcsin needs an argument from -1 to 1"},
      {kMsgBadArccosArgument, "arccos needs an argument from -1 to 1"},
      {kMsgBadFactorialArgument, "the factorial needs a whole number, 0 or more"},
      {kMsgBadExpressionEval, "an operand is missing, or two values stand without an operator"},
  };
  for (const auto& [m, hint] : kHints) {
    if (m == message) return hint;
  }
  return {};
}

}  // namespace paramcurve
