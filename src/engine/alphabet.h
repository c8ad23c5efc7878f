// The equation alphabet, as checking reads it: the letters that may form a name, those that may
// begin one, the operators and the digits. Translation and the diagnosis beside it both read
// equations through these, so the two cannot come to disagree on what a character is.
#pragma once

#include <string_view>

namespace paramcurve::alphabet {

inline constexpr std::string_view kNameLetters = "ABCEFIKLNOPQRSTXYZ";
inline constexpr std::string_view kNameStarters = "ACEFKLNPRSTXYZ";

constexpr bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
constexpr bool isOperator(char c) {
  return c == '+' || c == '-' || c == '*' || c == '/' || c == '^';
}
constexpr bool isNameLetter(char c) {
  return kNameLetters.find(c) != std::string_view::npos;
}
constexpr bool isNameStarter(char c) {
  return kNameStarters.find(c) != std::string_view::npos;
}
constexpr bool isAllowed(char c) {
  return c == '(' || c == ')' || c == '.' || isOperator(c) || isDigit(c) || isNameLetter(c);
}

}  // namespace paramcurve::alphabet
