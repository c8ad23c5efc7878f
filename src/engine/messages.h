// The engine's messages, exactly as the user sees them (UTF-8).
//
// The compiler's messages are written without diacritics and the evaluator's with them, on
// purpose: "Chybny vyraz" (compile) and "Chybný výraz" (evaluation) differ only in them, and the
// evaluator passes on exactly the plain-letter pair. Do not "fix" one into the other.
#pragma once

#include <string_view>

namespace paramcurve {

// Compiler (translation and postfix compilation).
inline constexpr std::string_view kMsgBadExpression = "Chybny vyraz";
inline constexpr std::string_view kMsgBadNumber = "Chybne cislo";

// Evaluator.
inline constexpr std::string_view kMsgDivisionByZero = "Dělení nulou";
inline constexpr std::string_view kMsgBadPowerBase = "Nepřípustný základ reálné mocniny";
inline constexpr std::string_view kMsgBadLogArgument = "Nepřípustný argument logaritmu";
inline constexpr std::string_view kMsgUndefinedTangent = "Nedefinovaný tangens";
inline constexpr std::string_view kMsgNegativeSqrtArgument = "Záporný argument odmocniny";
inline constexpr std::string_view kMsgBadArcsinArgument = "Nepřípustný argument arcsin";
inline constexpr std::string_view kMsgBadArccosArgument = "Nepřípustný argument arccos";
inline constexpr std::string_view kMsgBadFactorialArgument = "Nepřípustný argument faktoriálu";
inline constexpr std::string_view kMsgBadExpressionEval = "Chybný výraz";

// Curve sampling: the point list is full (801 records) and the parameter has not yet passed
// its end, so the curve cannot be drawn whole.
inline constexpr std::string_view kMsgTooManyPoints = "Příliš mnoho bodů";

}  // namespace paramcurve
