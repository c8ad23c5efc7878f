// The engine's messages, exactly as the user sees them (UTF-8), in one table with their kind.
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

// Who sets a message: the compiler (translation and postfix compilation), the evaluator, or
// the curve sampling.
enum class MessageKind : std::uint8_t { Compile, Evaluation, Sampling };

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
};

struct TMessage {
  MessageId Id;
  MessageKind Kind;
  std::string_view Text;
};

// Every message, in the order of MessageId.
inline constexpr std::array<TMessage, 12> kMessages{{
    {MessageId::BadExpression, MessageKind::Compile, "Chybny vyraz"},
    {MessageId::BadNumber, MessageKind::Compile, "Chybne cislo"},
    {MessageId::DivisionByZero, MessageKind::Evaluation, "Dělení nulou"},
    {MessageId::BadPowerBase, MessageKind::Evaluation, "Nepřípustný základ reálné mocniny"},
    {MessageId::BadLogArgument, MessageKind::Evaluation, "Nepřípustný argument logaritmu"},
    {MessageId::UndefinedTangent, MessageKind::Evaluation, "Nedefinovaný tangens"},
    {MessageId::NegativeSqrtArgument, MessageKind::Evaluation, "Záporný argument odmocniny"},
    {MessageId::BadArcsinArgument, MessageKind::Evaluation, "Nepřípustný argument arcsin"},
    {MessageId::BadArccosArgument, MessageKind::Evaluation, "Nepřípustný argument arccos"},
    {MessageId::BadFactorialArgument, MessageKind::Evaluation, "Nepřípustný argument faktoriálu"},
    {MessageId::BadExpressionEval, MessageKind::Evaluation, "Chybný výraz"},
    // The point list is full (801 records) and the parameter has not yet passed its end, so
    // the curve cannot be drawn whole.
    {MessageId::TooManyPoints, MessageKind::Sampling, "Příliš mnoho bodů"},
}};

constexpr std::string_view messageText(MessageId id) {
  return kMessages[static_cast<std::size_t>(id)].Text;
}

// True when `text` is one of the messages of that kind.
constexpr bool IsMessageOfKind(std::string_view text, MessageKind kind) {
  for (const TMessage& m : kMessages) {
    if (m.Kind == kind && m.Text == text) return true;
  }
  return false;
}

// A compile message is what the evaluator passes through untouched.
constexpr bool IsCompileMessage(std::string_view text) {
  return IsMessageOfKind(text, MessageKind::Compile);
}

// The names the code uses for each message.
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

static_assert(
    [] {
      for (std::size_t i = 0; i < kMessages.size(); ++i) {
        if (static_cast<std::size_t>(kMessages[i].Id) != i) return false;
      }
      return true;
    }(),
    "kMessages is indexed by MessageId");

}  // namespace paramcurve
