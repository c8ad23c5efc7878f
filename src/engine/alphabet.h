// The equation alphabet, as checking reads it: the letters that may form a name, those that may
// begin one, the operators and the digits, and the runs they form. Translation and compilation
// both read equations through these, so they cannot come to disagree on what a character or a
// run is.
#pragma once

#include <cstddef>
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
// The characters of a number run, which the compiler reads as one number however malformed.
constexpr bool isDigitOrPoint(char c) {
  return isDigit(c) || c == '.';
}

// The case and comma rules: a..z upper-cased (no locale rules), "," read as ".".
constexpr char normalised(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  return c == ',' ? '.' : c;
}

// The name that begins at i: the maximal run of name letters from there.
constexpr std::string_view nameAt(std::string_view s, std::size_t i) {
  std::size_t end = i;
  while (end < s.size() && isNameLetter(s[end])) ++end;
  return s.substr(i, end - i);
}

// Where the number run that begins at i ends.
constexpr std::size_t numberEnd(std::string_view s, std::size_t i) {
  while (i < s.size() && isDigitOrPoint(s[i])) ++i;
  return i;
}

// A decimal point stands between digits (or other points, left for the number reader to refuse).
constexpr bool pointBetweenDigits(std::string_view s, std::size_t i) {
  return i > 0 && i + 1 < s.size() && isDigitOrPoint(s[i - 1]) && isDigitOrPoint(s[i + 1]);
}

}  // namespace paramcurve::alphabet
