// Postfix compilation: translation, then the shunting-yard over the translated text.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/alphabet.h"
#include "engine/engine.h"
#include "engine/precedence.h"

namespace paramcurve {
namespace {

using namespace alphabet;
using namespace precedence;

// A run of digits and points converts when it holds at most one point and at least one digit.
bool convertNumber(std::string_view run, double& value) {
  std::size_t points = 0;
  for (char c : run) points += c == '.';
  if (points > 1 || points == run.size()) return false;
  double v = 0.0;
  const auto [ptr, ec] = std::from_chars(run.data(), run.data() + run.size(), v);
  if (ec == std::errc::result_out_of_range) {
    // Beyond the double range is the overflow fault; below it, the number underflows quietly
    // to a denormal or zero like any stored result. The first significant digit tells which.
    const std::size_t first = run.find_first_of("123456789");
    const std::size_t point = run.find('.');
    if (first != std::string_view::npos && (point == std::string_view::npos || first < point)) {
      raiseFault(FaultKind::Overflow);
    }
    const std::string copy(run);
    v = std::strtod(copy.c_str(), nullptr);  // only digits and '.', so no locale matters here
  } else if (ec != std::errc() || ptr != run.data() + run.size()) {
    return false;
  }
  value = v;
  return true;
}

class Compiler {
 public:
  // False with ErrText set when the text cannot become a program that the caller receives.
  bool run(std::string_view text, std::string& ErrText);
  const TPostfixProgram& program() const { return program_; }
  bool bracketLeftOpen() const { return top_ >= 0 && stack_[top_] == '('; }

 private:
  bool append(unsigned char kind, double value);
  bool push(unsigned char kind);
  bool pop();
  bool popWhile(bool (*pred)(unsigned char));
  unsigned char topKind() const { return top_ >= 0 ? stack_[top_] : '\0'; }

  TPostfixProgram program_{};
  int out_ = 0;
  unsigned char stack_[kMaxItems]{};
  int top_ = -1;
};

bool Compiler::append(unsigned char kind, double value) {
  if (out_ >= kMaxItems) return false;
  program_[out_++] = TPostfixItem{kind, value};
  return true;
}

bool Compiler::push(unsigned char kind) {
  if (top_ + 1 >= kMaxItems) return false;
  stack_[++top_] = kind;
  return true;
}

bool Compiler::pop() {
  return append(stack_[top_--], 0.0);
}

bool Compiler::popWhile(bool (*pred)(unsigned char)) {
  while (top_ >= 0 && pred(stack_[top_])) {
    if (!pop()) return false;
  }
  return true;
}

bool Compiler::run(std::string_view text, std::string& ErrText) {
  int position = 1;
  double value = 0.0;
  unsigned char kind = 0;
  int length = 0;
  // A program or stack that would not fit is refused like any malformed text.
  auto tooLong = [&] {
    ErrText = kMsgBadExpression;
    return false;
  };
  while (ReadToken(text, position, value, kind, length)) {
    int advance = 1;
    if (kind == kKindBadNumber) {
      ErrText = kMsgBadNumber;
      return false;
    } else if (kind == kKindNumber) {
      if (!append(kKindNumber, value)) return tooLong();
      advance = length;
    } else if (kind == kKindPi) {
      if (!append(kKindNumber, kPi)) return tooLong();
    } else if (isVariableLetter(kind)) {
      if (!append(kind, 0.0)) return tooLong();
    } else if (kind == '(') {
      if (!push(kind)) return tooLong();
    } else if (kind == ')') {
      if (!popWhile(popsBeforeSum)) return tooLong();
      if (top_ < 0) {
        ErrText = kMsgBadExpression;
        return false;
      }
      --top_;  // the "(" itself
    } else if (isFunctionCode(kind)) {
      if (!popWhile(popsBeforeFunction) || !push(kind)) return tooLong();
    } else if (kind == '^') {
      if (!popWhile(popsBeforePower) || !push(kind)) return tooLong();
    } else if (kind == '*' || kind == '/') {
      if (!popWhile(popsBeforeProduct) || !push(kind)) return tooLong();
    } else if (kind == kOpNegate) {
      if (!push(kind)) return tooLong();
    } else {  // '+' or '-'
      if (!popWhile(popsBeforeSum) || !push(kind)) return tooLong();
    }
    position += advance;
  }
  if (!popWhile(popsBeforeSum)) return tooLong();
  return true;
}

}  // namespace

bool ReadToken(std::string_view text, int Position, double& Value, unsigned char& Kind,
               int& Length) {
  if (Position < 1 || static_cast<std::size_t>(Position) > text.size()) return false;
  const std::size_t start = static_cast<std::size_t>(Position - 1);
  const char c = text[start];
  if (!isDigitOrPoint(c)) {
    Kind = static_cast<unsigned char>(c);
    return true;
  }
  const std::size_t end = numberEnd(text, start);
  const std::string_view run = text.substr(start, end - start);
  double v = 0.0;
  const bool converted = convertNumber(run, v);
  Kind = converted ? kKindNumber : kKindBadNumber;
  Value = converted ? v : 0.0;
  Length = static_cast<int>(run.size());
  return true;
}

// Translates, then reorders the tokens into postfix with an operator stack. The caller's
// program is written only when the whole text was read: with the items compiled and end
// markers behind them, even when a "(" is still open (which is then the error).
void CompileExpression(std::string_view text, std::string& ErrText, TPostfixProgram& Program) {
  const std::string translated = TranslateExpression(text);
  if (IsCompileMessage(translated)) {
    ErrText = translated;
    return;
  }
  Compiler compiler;
  std::string message;
  if (!compiler.run(translated, message)) {
    ErrText = message;
    return;
  }
  Program = compiler.program();
  if (compiler.bracketLeftOpen()) {
    ErrText = kMsgBadExpression;
  } else {
    ErrText.clear();
  }
}

}  // namespace paramcurve
