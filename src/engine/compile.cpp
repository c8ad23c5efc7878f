// Postfix compilation: translation, then the shunting-yard over the translated text.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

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

// Observed, the compiler keeps the characters of each item and of each operator on its stack
// beside them, and tells where it stopped; the unobserved copy has none of that code.
template <bool Observed>
class Compiler {
 public:
  explicit Compiler(TCompileObserver* observer) : observer_(observer) {}
  // False with ErrText set when the text cannot become a program that the caller receives.
  bool run(std::string_view text, std::string& ErrText);
  const TPostfixProgram& program() const { return program_; }
  bool bracketLeftOpen() const { return top_ >= 0 && stack_[top_] == '('; }
  // Observed: the characters of the token being read, and of the "(" left open.
  TTextSpan here() const { return here_; }
  TTextSpan openBracket() const { return stackPlaces_.back(); }

 private:
  bool append(unsigned char kind, double value, TTextSpan place);
  bool push(unsigned char kind);
  bool pop();
  bool popWhile(bool (*pred)(unsigned char));
  bool refuse(std::string& ErrText, std::string_view message, TCompileCause cause, TTextSpan place);
  void reading(std::string_view text, int position);
  TTextSpan popPlace();

  TPostfixProgram program_{};
  int out_ = 0;
  unsigned char stack_[kMaxItems]{};
  int top_ = -1;
  TCompileObserver* observer_;
  TTextSpan here_{};
  std::vector<TTextSpan> stackPlaces_;
  // Set where the program or the stack is full: the item that found no room.
  std::optional<TTextSpan> noRoom_;
};

// The characters of the token at Position: a number's are its digits and points, one for one.
template <bool Observed>
void Compiler<Observed>::reading(std::string_view text, int position) {
  if (!Observed || position > static_cast<int>(text.size())) return;
  const auto p = static_cast<std::size_t>(position - 1);
  here_ = observer_->TranslatedPlaces[p];
  if (isDigitOrPoint(text[p])) here_.Length = static_cast<int>(numberEnd(text, p) - p);
}

template <bool Observed>
TTextSpan Compiler<Observed>::popPlace() {
  if (!Observed) return {};
  const TTextSpan place = stackPlaces_.back();
  stackPlaces_.pop_back();
  return place;
}

template <bool Observed>
bool Compiler<Observed>::append(unsigned char kind, double value, TTextSpan place) {
  if (out_ >= kMaxItems) {
    noRoom_ = place;
    return false;
  }
  program_[out_++] = TPostfixItem{kind, value};
  if (Observed) observer_->ItemPlaces.push_back(place);
  return true;
}

template <bool Observed>
bool Compiler<Observed>::push(unsigned char kind) {
  if (top_ + 1 >= kMaxItems) {
    noRoom_ = here_;
    return false;
  }
  stack_[++top_] = kind;
  if (Observed) stackPlaces_.push_back(here_);
  return true;
}

template <bool Observed>
bool Compiler<Observed>::pop() {
  return append(stack_[top_--], 0.0, popPlace());
}

template <bool Observed>
bool Compiler<Observed>::popWhile(bool (*pred)(unsigned char)) {
  while (top_ >= 0 && pred(stack_[top_])) {
    if (!pop()) return false;
  }
  return true;
}

template <bool Observed>
bool Compiler<Observed>::refuse(std::string& ErrText, std::string_view message, TCompileCause cause,
                                TTextSpan place) {
  ErrText = message;
  if (Observed) {
    observer_->Cause = cause;
    observer_->Place = place;
    observer_->ItemPlaces.clear();
  }
  return false;
}

template <bool Observed>
bool Compiler<Observed>::run(std::string_view text, std::string& ErrText) {
  int position = 1;
  double value = 0.0;
  unsigned char kind = 0;
  int length = 0;
  // A program or stack that would not fit is refused like any malformed text.
  auto tooLong = [&] {
    return refuse(ErrText, kMsgBadExpression, TCompileCause::TooLong, noRoom_.value_or(here_));
  };
  while (true) {
    reading(text, position);
    if (!ReadToken(text, position, value, kind, length)) break;
    int advance = 1;
    if (kind == kKindBadNumber) {
      return refuse(ErrText, kMsgBadNumber, TCompileCause::BadNumber, here_);
    } else if (kind == kKindNumber) {
      if (!append(kKindNumber, value, here_)) return tooLong();
      advance = length;
    } else if (kind == kKindPi) {
      if (!append(kKindNumber, kPi, here_)) return tooLong();
    } else if (isVariableLetter(kind)) {
      if (!append(kind, 0.0, here_)) return tooLong();
    } else if (kind == '(') {
      if (!push(kind)) return tooLong();
    } else if (kind == ')') {
      if (!popWhile(popsBeforeSum)) return tooLong();
      if (top_ < 0) return refuse(ErrText, kMsgBadExpression, TCompileCause::UnmatchedClose, here_);
      --top_;  // the "(" itself
      popPlace();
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

// The shunting-yard over a translated text into Program, as CompileExpression describes it.
template <bool Observed>
void compile(std::string_view translated, std::string& ErrText, TPostfixProgram& Program,
             TCompileObserver* observer) {
  Compiler<Observed> compiler(observer);
  std::string message;
  bool read = false;
  if constexpr (Observed) {
    // Only a number beyond the double range faults here: the observer learns it at the token
    // being read before the fault leaves.
    try {
      read = compiler.run(translated, message);
    } catch (const FloatFault&) {
      observer->Cause = TCompileCause::NumberTooLarge;
      observer->Place = compiler.here();
      observer->ItemPlaces.clear();
      throw;
    }
  } else {
    read = compiler.run(translated, message);
  }
  if (!read) {
    ErrText = message;
    return;
  }
  Program = compiler.program();
  if (compiler.bracketLeftOpen()) {
    ErrText = kMsgBadExpression;
    if (Observed) {
      observer->Cause = TCompileCause::MissingClose;
      observer->Place = compiler.openBracket();
    }
  } else {
    ErrText.clear();
  }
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
void CompileExpression(std::string_view text, std::string& ErrText, TPostfixProgram& Program,
                       TCompileObserver* observer) {
  const std::string translated = TranslateExpression(text, observer);
  if (IsCompileMessage(translated)) {
    ErrText = translated;
  } else if (observer == nullptr) {
    compile<false>(translated, ErrText, Program, nullptr);
  } else {
    compile<true>(translated, ErrText, Program, observer);
  }
}

}  // namespace paramcurve
