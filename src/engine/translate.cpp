// Checking and translating an equation text into the coded form the compiler reads.
#include <array>
#include <string>
#include <string_view>

#include "engine/engine.h"

namespace paramcurve {
namespace {

struct FunctionName {
  std::string_view name;
  unsigned char code;
};

// The twelve function names. Their lengths are what the translation consumes for each.
constexpr std::array<FunctionName, 12> kFunctionNames{{
    {"ABS", kOpAbs},
    {"SIN", kOpSin},
    {"SQR", kOpSqr},
    {"SQRT", kOpSqrt},
    {"COS", kOpCos},
    {"ARCTAN", kOpArctan},
    {"ARCSIN", kOpArcsin},
    {"ARCCOS", kOpArccos},
    {"EXP", kOpExp},
    {"LN", kOpLn},
    {"TAN", kOpTan},
    {"FA", kOpFactorial},
}};
static_assert(kFunctionNames[3].name == "SQRT" && kFunctionNames[3].code == 0xCF);

constexpr std::string_view kNameLetters = "ABCEFIKLNOPQRSTXYZ";
constexpr std::string_view kNameStarters = "ACEFKLNPRSTXYZ";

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

bool isFunctionName(std::string_view name) {
  for (const auto& f : kFunctionNames) {
    if (f.name == name) return true;
  }
  return false;
}

// Upper-cases a..z only (no locale rules), turns "," into ".", and rejects every character
// outside the alphabet; bytes above 127 are never letters here, so they are rejected too.
bool normalise(std::string& s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == ',') c = '.';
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
      if (i == 0 || i + 1 >= len) return false;
      const char before = s[i - 1], after = s[i + 1];
      if (!(isDigit(before) || before == '.') || !(isDigit(after) || after == '.')) return false;
    } else if (isNameStarter(c)) {
      std::size_t end = i;
      while (end < len && isNameLetter(s[end])) ++end;
      const std::string_view name = s.substr(i, end - i);
      if (name.size() == 1) {
        if (!isVariableLetter(static_cast<unsigned char>(c))) return false;
      } else if (name != "PI") {
        if (!isFunctionName(name) || end >= len || s[end] != '(') return false;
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

// The name that begins at i of a checked text, told by its first letters.
FunctionName nameAt(std::string_view s, std::size_t i) {
  auto at = [&](std::size_t k) { return i + k < s.size() ? s[i + k] : '\0'; };
  switch (s[i]) {
    case 'A':
      if (at(3) == 'C') return kFunctionNames[7];
      if (at(3) == 'S') return kFunctionNames[6];
      if (at(3) == 'T') return kFunctionNames[5];
      return kFunctionNames[0];
    case 'C':
      return kFunctionNames[4];
    case 'E':
      return kFunctionNames[8];
    case 'F':
      return kFunctionNames[11];
    case 'L':
      return kFunctionNames[9];
    case 'S':
      if (at(2) == 'N') return kFunctionNames[1];
      if (at(2) == 'R' && at(3) == 'T') return kFunctionNames[3];
      return kFunctionNames[2];
    default:  // 'T' followed by 'A'
      return kFunctionNames[10];
  }
}

// True where the letter at i begins a function name or "PI" rather than being a variable.
bool beginsName(std::string_view s, std::size_t i) {
  const char c = s[i];
  const char next = i + 1 < s.size() ? s[i + 1] : '\0';
  switch (c) {
    case 'A':
    case 'C':
    case 'E':
    case 'F':
    case 'L':
    case 'P':
      return true;
    case 'S':
      return isNameLetter(next);
    case 'T':
      return next == 'A';
    default:
      return false;
  }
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
    } else if (isNameLetter(c) && beginsName(s, i)) {
      if (c == 'P') {
        out.push_back('P');
        i += 2;
      } else {
        const FunctionName f = nameAt(s, i);
        out.push_back(static_cast<char>(f.code));
        i += f.name.size();
      }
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
