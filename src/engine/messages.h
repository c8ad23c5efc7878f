// The engine's messages and the platform's fault texts, exactly as the user sees them (UTF-8),
// one row each: the text, who gives it, its English meaning, and for an evaluation message the
// hint shown beside it. Beside them, one row per reason a text fails to compile, with the
// message it gives and its hint.
//
// The compiler's messages are written without diacritics and the evaluator's with them, on
// purpose: "Chybny vyraz" (compile) and "Chybný výraz" (evaluation) differ only in them, and the
// evaluator passes on exactly the plain-letter pair. Do not "fix" one into the other.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace paramcurve {

// Who gives a text: the compiler (translation and postfix compilation), the evaluator, the
// curve sampling, or the arithmetic as a fault (fpu.h) that ends the running command.
enum class MessageKind : std::uint8_t { Compile, Evaluation, Sampling, Fault };

enum class MessageId : std::uint8_t {
  BadExpression,
  BadNumber,
  DivisionByZero,
  BadPowerBase,
  BadLogArgument,
  UndefinedTangent,
  NegativeSqrtArgument,
  BadArcsinArgument,
  BadArccosArgument,
  BadFactorialArgument,
  BadExpressionEval,
  TooManyPoints,
  FaultDivisionByZero,
  FaultInvalidOperation,
  FaultOverflow,
};

struct TMessage {
  MessageId Id;
  MessageKind Kind;
  std::string_view Text;
  std::string_view Meaning;
  // Evaluation messages only: what the failed test asks of the operand. A compile message
  // takes its hint from the cause (kCompileCauses); the others have none of their own.
  std::string_view Hint;
};

// Every text, in the order of MessageId. The user reads them in this order too (the syntax
// window's list).
inline constexpr std::array<TMessage, 15> kMessages{{
    {MessageId::BadExpression, MessageKind::Compile, "Chybny vyraz", "invalid expression", ""},
    {MessageId::BadNumber, MessageKind::Compile, "Chybne cislo", "invalid number", ""},
    {MessageId::DivisionByZero, MessageKind::Evaluation, "Dělení nulou", "division by zero",
     "the divisor lies within 1e-15 of zero"},
    {MessageId::BadPowerBase, MessageKind::Evaluation, "Nepřípustný základ reálné mocniny",
     "inadmissible base of a real power",
     "a power with a fractional exponent needs a base above 1e-15"},
    {MessageId::BadLogArgument, MessageKind::Evaluation, "Nepřípustný argument logaritmu",
     "inadmissible argument of the logarithm", "the logarithm needs an argument above 1e-15"},
    {MessageId::UndefinedTangent, MessageKind::Evaluation, "Nedefinovaný tangens",
     "undefined tangent", "the cosine lies within 1e-15 of zero"},
    {MessageId::NegativeSqrtArgument, MessageKind::Evaluation, "Záporný argument odmocniny",
     "negative argument of the square root", "the square root needs an argument of 0 or more"},
    {MessageId::BadArcsinArgument, MessageKind::Evaluation, "Nepřípustný argument arcsin",
     "inadmissible argument of arcsin", "arcsin needs an argument from -1 to 1"},
    {MessageId::BadArccosArgument, MessageKind::Evaluation, "Nepřípustný argument arccos",
     "inadmissible argument of arccos", "arccos needs an argument from -1 to 1"},
    {MessageId::BadFactorialArgument, MessageKind::Evaluation, "Nepřípustný argument faktoriálu",
     "inadmissible argument of the factorial", "the factorial needs a whole number, 0 or more"},
    {MessageId::BadExpressionEval, MessageKind::Evaluation, "Chybný výraz",
     "invalid expression (found while evaluating)",
     "an operand is missing, or two values stand without an operator"},
    // The point list is full (801 records) and the parameter has not yet passed its end, so
    // the curve cannot be drawn whole.
    {MessageId::TooManyPoints, MessageKind::Sampling, "Příliš mnoho bodů", "too many points", ""},
    {MessageId::FaultDivisionByZero, MessageKind::Fault, "Floating point division by zero",
     "a number was divided by zero", ""},
    {MessageId::FaultInvalidOperation, MessageKind::Fault, "Invalid floating point operation",
     "a result is undefined or outside the integer range", ""},
    {MessageId::FaultOverflow, MessageKind::Fault, "Floating point overflow",
     "a result is too large for a double", ""},
}};

constexpr const TMessage& messageRow(MessageId id) {
  return kMessages[static_cast<std::size_t>(id)];
}

constexpr std::string_view messageText(MessageId id) {
  return messageRow(id).Text;
}

// The row whose text is `text`, or null.
constexpr const TMessage* FindMessage(std::string_view text) {
  for (const TMessage& m : kMessages) {
    if (m.Text == text) return &m;
  }
  return nullptr;
}

// True when `text` is one of the messages of that kind.
constexpr bool IsMessageOfKind(std::string_view text, MessageKind kind) {
  const TMessage* m = FindMessage(text);
  return m != nullptr && m->Kind == kind;
}

// A compile message is what the evaluator passes through untouched.
constexpr bool IsCompileMessage(std::string_view text) {
  return IsMessageOfKind(text, MessageKind::Compile);
}

// The names the code uses for each text.
inline constexpr std::string_view kMsgBadExpression = messageText(MessageId::BadExpression);
inline constexpr std::string_view kMsgBadNumber = messageText(MessageId::BadNumber);
inline constexpr std::string_view kMsgDivisionByZero = messageText(MessageId::DivisionByZero);
inline constexpr std::string_view kMsgBadPowerBase = messageText(MessageId::BadPowerBase);
inline constexpr std::string_view kMsgBadLogArgument = messageText(MessageId::BadLogArgument);
inline constexpr std::string_view kMsgUndefinedTangent = messageText(MessageId::UndefinedTangent);
inline constexpr std::string_view kMsgNegativeSqrtArgument =
    messageText(MessageId::NegativeSqrtArgument);
inline constexpr std::string_view kMsgBadArcsinArgument = messageText(MessageId::BadArcsinArgument);
inline constexpr std::string_view kMsgBadArccosArgument = messageText(MessageId::BadArccosArgument);
inline constexpr std::string_view kMsgBadFactorialArgument =
    messageText(MessageId::BadFactorialArgument);
inline constexpr std::string_view kMsgBadExpressionEval = messageText(MessageId::BadExpressionEval);
inline constexpr std::string_view kMsgTooManyPoints = messageText(MessageId::TooManyPoints);
inline constexpr std::string_view kFaultDivisionByZero =
    messageText(MessageId::FaultDivisionByZero);
inline constexpr std::string_view kFaultInvalidOperation =
    messageText(MessageId::FaultInvalidOperation);
inline constexpr std::string_view kFaultOverflow = messageText(MessageId::FaultOverflow);

static_assert(
    [] {
      for (std::size_t i = 0; i < kMessages.size(); ++i) {
        const TMessage& m = kMessages[i];
        if (static_cast<std::size_t>(m.Id) != i || m.Text.empty() || m.Meaning.empty()) {
          return false;
        }
        if (m.Hint.empty() != (m.Kind != MessageKind::Evaluation)) return false;
        for (std::size_t j = 0; j < i; ++j) {
          if (kMessages[j].Text == m.Text) return false;
        }
      }
      return true;
    }(),
    "kMessages is indexed by MessageId, its texts differ, each has a meaning, and exactly the "
    "evaluation messages have a hint");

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

struct TCompileCauseRow {
  TCompileCause Cause;
  MessageId Message;  // the message, or the fault, that the cause gives
  std::string_view Hint;
};

// Every cause but None, in the order of TCompileCause.
inline constexpr std::array<TCompileCauseRow, 12> kCompileCauses{{
    {TCompileCause::Empty, MessageId::BadExpression, "the equation is empty"},
    {TCompileCause::Space, MessageId::BadExpression, "spaces are not allowed"},
    {TCompileCause::Character, MessageId::BadExpression,
     "only digits, names, + - * / ^ ( ) and a decimal point or comma are allowed"},
    {TCompileCause::OperatorFollowed, MessageId::BadExpression,
     "an operator cannot be followed by another operator or by \")\""},
    {TCompileCause::Point, MessageId::BadExpression, "a decimal point needs a digit on each side"},
    {TCompileCause::UnknownName, MessageId::BadExpression,
     "the names are T, X, Y, R, S, Z, K, N, PI and the functions"},
    {TCompileCause::FunctionNeedsBracket, MessageId::BadExpression,
     "a function takes its argument in brackets: SIN(T)"},
    {TCompileCause::MissingClose, MessageId::BadExpression, "a \")\" is missing"},
    {TCompileCause::UnmatchedClose, MessageId::BadExpression, "this \")\" has no \"(\" before it"},
    {TCompileCause::BadNumber, MessageId::BadNumber, "a number has at most one decimal point"},
    {TCompileCause::NumberTooLarge, MessageId::FaultOverflow,
     "the number is beyond the double range"},
    {TCompileCause::TooLong, MessageId::BadExpression, "the equation is too long for one program"},
}};

static_assert(
    [] {
      for (std::size_t i = 0; i < kCompileCauses.size(); ++i) {
        if (static_cast<std::size_t>(kCompileCauses[i].Cause) != i + 1) return false;
      }
      return kCompileCauses.back().Cause == TCompileCause::TooLong;
    }(),
    "kCompileCauses lists every cause but None, in order");

// The row of a cause other than None.
constexpr const TCompileCauseRow& compileCauseRow(TCompileCause cause) {
  return kCompileCauses[static_cast<std::size_t>(cause) - 1];
}

}  // namespace paramcurve
