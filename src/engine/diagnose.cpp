#include "engine/diagnose.h"

#include <array>
#include <string>
#include <utility>

#include "engine/alphabet.h"
#include "engine/functions.h"
#include "engine/precedence.h"

namespace paramcurve {
namespace {

using namespace alphabet;
using namespace precedence;

bool isFunction(std::string_view name) {
  return FindFunction(name) != nullptr;
}

struct Failure {
  TCompileCause cause = TCompileCause::None;
  TTextSpan place;
};

int toInt(std::size_t n) {
  return static_cast<int>(n);
}

// The case and comma rules, then the first character outside the alphabet anywhere in the
// text: the whole text is screened before its syntax is read.
std::optional<Failure> screen(std::string& s) {
  if (s.empty()) return Failure{TCompileCause::Empty, {0, 0}};
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i] = normalised(s[i]);
    if (!isAllowed(c)) {
      const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
      return Failure{blank ? TCompileCause::Space : TCompileCause::Character, {toInt(i), 1}};
    }
  }
  return std::nullopt;
}

// The first ")" that closes more brackets than were opened before it.
TTextSpan firstUnmatchedClose(std::string_view s) {
  int depth = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '(') ++depth;
    if (s[i] == ')' && --depth < 0) return {toInt(i), 1};
  }
  return {toInt(s.size()), 0};
}

// The syntax pass, left to right, stopping where the engine's stops; the bracket count is
// settled at the end, as there.
std::optional<Failure> checkSyntax(std::string_view s) {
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
      if (i + 1 < len && (s[i + 1] == ')' || isOperator(s[i + 1]))) {
        return Failure{TCompileCause::OperatorFollowed, {toInt(i + 1), 1}};
      }
    } else if (c == '.') {
      if (!pointBetweenDigits(s, i)) return Failure{TCompileCause::Point, {toInt(i), 1}};
    } else if (isNameStarter(c)) {
      const std::string_view name = nameAt(s, i);
      const std::size_t end = i + name.size();
      const TTextSpan span{toInt(i), toInt(name.size())};
      if (name.size() == 1) {
        if (!isVariableLetter(static_cast<unsigned char>(c))) {
          return Failure{TCompileCause::UnknownName, span};
        }
      } else if (name != "PI") {
        if (!isFunction(name)) return Failure{TCompileCause::UnknownName, span};
        if (end >= len || s[end] != '(') {
          return Failure{TCompileCause::FunctionNeedsBracket, span};
        }
      }
      i = end;
      continue;
    } else if (!isDigit(c)) {
      return Failure{TCompileCause::UnknownName, {toInt(i), 1}};  // B, I, O or Q
    }
    ++i;
  }
  if (opened > closed) return Failure{TCompileCause::MissingClose, {toInt(len), 0}};
  if (closed > opened) return Failure{TCompileCause::UnmatchedClose, firstUnmatchedClose(s)};
  return std::nullopt;
}

// For each character of the translation, the characters of the checked text it stands for:
// a name becomes one code, a unary "+" is dropped, everything else stays one for one.
std::vector<TTextSpan> translationPlaces(std::string_view s) {
  std::vector<TTextSpan> places;
  std::size_t i = 0;
  while (i < s.size()) {
    const bool unary = i == 0 || s[i - 1] == '(';
    if (s[i] == '+' && unary) {
      ++i;
    } else if (isNameLetter(s[i])) {
      const std::size_t length = nameAt(s, i).size();
      places.push_back({toInt(i), toInt(length)});
      i += length;
    } else {
      places.push_back({toInt(i), 1});
      ++i;
    }
  }
  return places;
}

// The shunting-yard of CompileExpression, replayed on places instead of items: the same
// tokens, the same capacities of the program and the operator stack, the same errors.
class PlaceCompiler {
 public:
  PlaceCompiler(std::string_view translated, const std::vector<TTextSpan>& places)
      : text_(translated), places_(places) {}
  // Fills the diagnosis: a failure with its place, or the item places of the program.
  void run(TCompileDiagnosis& d);

 private:
  struct Pending {
    unsigned char kind;
    TTextSpan place;
  };
  bool append(TTextSpan place) {
    if (items_.size() >= static_cast<std::size_t>(kMaxItems)) return false;
    items_.push_back(place);
    return true;
  }
  bool push(unsigned char kind, TTextSpan place) {
    if (stack_.size() >= static_cast<std::size_t>(kMaxItems)) return false;
    stack_.push_back({kind, place});
    return true;
  }
  // Pops while pred holds; on a full program, the operator that found no room.
  bool popWhile(bool (*pred)(unsigned char), TTextSpan& failedAt) {
    while (!stack_.empty() && pred(stack_.back().kind)) {
      const Pending top = stack_.back();
      stack_.pop_back();
      if (!append(top.place)) {
        failedAt = top.place;
        return false;
      }
    }
    return true;
  }
  TTextSpan spanOf(std::size_t first, std::size_t count) const {
    const TTextSpan a = places_[first], b = places_[first + count - 1];
    return {a.First, b.First + b.Length - a.First};
  }

  std::string_view text_;
  const std::vector<TTextSpan>& places_;
  std::vector<TTextSpan> items_;
  std::vector<Pending> stack_;
};

void PlaceCompiler::run(TCompileDiagnosis& d) {
  auto fail = [&](std::string_view message, TCompileCause cause, TTextSpan place) {
    d.ErrText = message;
    d.Cause = cause;
    d.Place = place;
  };
  std::size_t p = 0;
  while (p < text_.size()) {
    const auto kind = static_cast<unsigned char>(text_[p]);
    const TTextSpan here = places_[p];
    std::size_t advance = 1;
    TTextSpan failedAt = here;
    bool ok = true;
    if (isDigitOrPoint(static_cast<char>(kind))) {
      advance = numberEnd(text_, p) - p;
      const TTextSpan number = spanOf(p, advance);
      double value = 0.0;
      unsigned char read = 0;
      int length = 0;
      try {
        ReadToken(text_, toInt(p + 1), value, read, length);
      } catch (const FloatFault& fault) {
        d.Fault = fault.kind();
        d.Cause = TCompileCause::NumberTooLarge;
        d.Place = number;
        return;
      }
      if (read == kKindBadNumber) return fail(kMsgBadNumber, TCompileCause::BadNumber, number);
      failedAt = number;
      ok = append(number);
    } else if (kind == kKindPi || isVariableLetter(kind)) {
      ok = append(here);
    } else if (kind == '(') {
      ok = push(kind, here);
    } else if (kind == ')') {
      ok = popWhile(popsBeforeSum, failedAt);
      if (ok && stack_.empty()) {
        return fail(kMsgBadExpression, TCompileCause::UnmatchedClose, here);
      }
      if (ok) stack_.pop_back();
    } else if (isFunctionCode(kind)) {
      ok = popWhile(popsBeforeFunction, failedAt) && push(kind, here);
    } else if (kind == '^') {
      ok = popWhile(popsBeforePower, failedAt) && push(kind, here);
    } else if (kind == '*' || kind == '/') {
      ok = popWhile(popsBeforeProduct, failedAt) && push(kind, here);
    } else if (kind == kOpNegate) {
      ok = push(kind, here);
    } else {
      ok = popWhile(popsBeforeSum, failedAt) && push(kind, here);
    }
    if (!ok) return fail(kMsgBadExpression, TCompileCause::TooLong, failedAt);
    p += advance;
  }
  TTextSpan failedAt{};
  if (!popWhile(popsBeforeSum, failedAt)) {
    return fail(kMsgBadExpression, TCompileCause::TooLong, failedAt);
  }
  d.ItemPlaces = std::move(items_);
  if (!stack_.empty() && stack_.back().kind == '(') {
    fail(kMsgBadExpression, TCompileCause::MissingClose, stack_.back().place);
  }
}

// The items an operation takes from the stack.
int arity(unsigned char kind) {
  if (kind == kKindNumber || isVariableLetter(kind)) return 0;
  if (kind == kOpNegate || isFunctionCode(kind)) return 1;
  if (isOperator(static_cast<char>(kind))) return 2;
  return -1;
}

// Runs items First .. Last alone, as a program of their own.
TEvaluationDiagnosis evaluateRun(const TPostfixProgram& Program, int First, int Last,
                                 const TVariableSlots& Slots) {
  TPostfixProgram run{};
  for (int k = First; k <= Last; ++k) run[k - First] = Program[k];
  TEvaluationDiagnosis d;
  try {
    EvaluateProgram(run, d.ErrText, Slots);
  } catch (const FloatFault& fault) {
    d.Fault = fault.kind();
  }
  return d;
}

}  // namespace

TCompileDiagnosis DiagnoseCompile(std::string_view text) {
  TCompileDiagnosis d;
  std::string s(text);
  std::optional<Failure> failure = screen(s);
  if (!failure) failure = checkSyntax(s);
  if (failure) {
    d.ErrText = kMsgBadExpression;
    d.Cause = failure->cause;
    d.Place = failure->place;
    return d;
  }
  // The engine's own translation is compiled: only the places come from here.
  const std::string translated = TranslateExpression(text);
  const std::vector<TTextSpan> places = translationPlaces(s);
  if (translated == kMsgBadExpression || places.size() != translated.size()) {
    // Cannot happen while the two alphabets agree; then the whole text is the place.
    d.ErrText = kMsgBadExpression;
    d.Place = {0, toInt(text.size())};
    return d;
  }
  PlaceCompiler(translated, places).run(d);
  return d;
}

TEvaluationDiagnosis DiagnoseEvaluation(const TPostfixProgram& Program,
                                        const TVariableSlots& Slots) {
  TEvaluationDiagnosis d;
  auto malformed = [&](int item) {
    d.ErrText = kMsgBadExpressionEval;
    d.Item = item;
    return d;
  };
  // starts[k]: the first item of the k-th value on the stack.
  std::vector<int> starts;
  for (int i = 0; i < kProgramSize; ++i) {
    const unsigned char kind = Program[i].Kind;
    if (kind == kKindEnd) {
      if (starts.size() != 1) return malformed(-1);
      return d;
    }
    const int n = arity(kind);
    if (n < 0 || starts.size() < static_cast<std::size_t>(n)) return malformed(i);
    const int first = n == 0 ? i : starts[starts.size() - static_cast<std::size_t>(n)];
    starts.resize(starts.size() - static_cast<std::size_t>(n));
    starts.push_back(first);
    if (n > 0) {
      TEvaluationDiagnosis run = evaluateRun(Program, first, i, Slots);
      if (run.failed()) {
        run.Item = i;
        return run;
      }
    }
  }
  return malformed(-1);
}

std::string_view MessageMeaning(std::string_view message) {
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
  return {};
}

std::string_view EvaluationHint(std::string_view message) {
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
