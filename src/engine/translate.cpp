// Checking and translating an equation text into the coded form the compiler reads.
#include <string>
#include <string_view>

#include "engine/alphabet.h"
#include "engine/engine.h"
#include "engine/functions.h"

namespace paramcurve {
namespace {

using namespace alphabet;

// Upper-cases a..z only (no locale rules), turns "," into ".", and rejects every character
// outside the alphabet; bytes above 127 are never letters here, so they are rejected too.
bool normalise(std::string& s) {
  for (char& c : s) {
    c = normalised(c);
    if (!isAllowed(c)) return false;
  }
  return true;
}

// The syntax pass: operators not followed by another operator or ")", decimal points between
// digits, names that are variables, "PI" or a function followed by "(", and as many "(" as ")".
// The order of the brackets is left to the compiler.
bool checkSyntax(std::string_view s) {
  const std::size_t len = s.size();
  std::size_t opened = 0, closed = 0;
  std::size_t i = 0;
  while (i < len) {
    const char c = s[i];
    if (c == '(') {
      ++opened;
    } else if (c == ')') {
      ++closed;
    } else if (isOperator(c)) {
      if (i + 1 < len && (s[i + 1] == ')' || isOperator(s[i + 1]))) return false;
    } else if (c == '.') {
      if (!pointBetweenDigits(s, i)) return false;
    } else if (isNameStarter(c)) {
      const std::string_view name = nameAt(s, i);
      const std::size_t end = i + name.size();
      if (name.size() == 1) {
        if (!isVariableLetter(static_cast<unsigned char>(c))) return false;
      } else if (name != "PI") {
        if (FindFunction(name) == nullptr || end >= len || s[end] != '(') return false;
      }
      i = end;
      continue;
    } else if (!isDigit(c)) {
      return false;  // B, I, O or Q where a name would begin
    }
    ++i;
  }
  return opened == closed;
}

std::string translate(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    const bool unaryPosition = i == 0 || s[i - 1] == '(';
    if (c == '-') {
      out.push_back(unaryPosition ? static_cast<char>(kOpNegate) : '-');
    } else if (c == '+') {
      if (!unaryPosition) out.push_back('+');
    } else if (isNameLetter(c)) {
      // The check let through only variables, "PI" and function names, so the run is one.
      const std::string_view name = nameAt(s, i);
      if (name.size() == 1) {
        out.push_back(c);
      } else if (name == "PI") {
        out.push_back(static_cast<char>(kKindPi));
      } else {
        out.push_back(static_cast<char>(FindFunction(name)->Code));
      }
      i += name.size();
      continue;
    } else {
      out.push_back(c);
    }
    ++i;
  }
  return out;
}

}  // namespace

// An empty text is rejected: a blank equation field is a mistake, not a curve.
std::string TranslateExpression(std::string_view text) {
  std::string s(text);
  if (s.empty() || !normalise(s) || !checkSyntax(s)) return std::string(kMsgBadExpression);
  return translate(s);
}

}  // namespace paramcurve
