// Checking and translating an equation text into the coded form the compiler reads.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/alphabet.h"
#include "engine/engine.h"
#include "engine/functions.h"

namespace paramcurve {
namespace {

using namespace alphabet;

int toInt(std::size_t n) {
  return static_cast<int>(n);
}

// Tells the observer why and where the text is refused; false. Each routine here comes in two
// copies, observed or not, so that the unobserved one has no code for an observer.
template <bool Observed>
bool refuse(TCompileObserver* observer, TCompileCause cause, std::size_t first,
            std::size_t length) {
  if (Observed) {
    observer->Cause = cause;
    observer->Place = {toInt(first), toInt(length)};
  }
  return false;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The first ")" that closes more brackets than were opened before it.
std::size_t firstUnmatched(std::string_view s) {
  std::size_t open = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '(') ++open;
    if (s[i] == ')' && open-- == 0) return i;
  }
  return s.size();
}

// Upper-cases a..z only (no locale rules), turns "," into ".", and rejects every character
// outside the alphabet; bytes above 127 are never letters here, so they are rejected too. The
// whole text is screened before its syntax is read.
template <bool Observed>
bool normalise(std::string& s, TCompileObserver* observer) {
  for (char& c : s) {
    c = normalised(c);
    if (!isAllowed(c)) {
      return refuse<Observed>(observer,
                              isBlank(c) ? TCompileCause::Space : TCompileCause::Character,
                              static_cast<std::size_t>(&c - s.data()), 1);
    }
  }
  return true;
}

// The syntax pass: operators not followed by another operator or ")", decimal points between
// digits, names that are variables, "PI" or a function followed by "(", and as many "(" as ")".
// The order of the brackets is left to the compiler; the count is settled at the end.
template <bool Observed>
bool checkSyntax(std::string_view s, TCompileObserver* observer) {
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
        return refuse<Observed>(observer, TCompileCause::OperatorFollowed, i + 1, 1);
      }
    } else if (c == '.') {
      if (!pointBetweenDigits(s, i)) return refuse<Observed>(observer, TCompileCause::Point, i, 1);
    } else if (isNameStarter(c)) {
      const std::string_view name = nameAt(s, i);
      const std::size_t end = i + name.size();
      if (name.size() == 1) {
        if (!isVariableLetter(static_cast<unsigned char>(c))) {
          return refuse<Observed>(observer, TCompileCause::UnknownName, i, 1);
        }
      } else if (name != "PI") {
        if (FindFunction(name) == nullptr) {
          return refuse<Observed>(observer, TCompileCause::UnknownName, i, name.size());
        }
        if (end >= len || s[end] != '(') {
          return refuse<Observed>(observer, TCompileCause::FunctionNeedsBracket, i, name.size());
        }
      }
      i = end;
      continue;
    } else if (!isDigit(c)) {
      return refuse<Observed>(observer, TCompileCause::UnknownName, i, 1);  // B, I, O or Q
    }
    ++i;
  }
  if (opened > closed) return refuse<Observed>(observer, TCompileCause::MissingClose, len, 0);
  if (closed > opened) {
    return refuse<Observed>(observer, TCompileCause::UnmatchedClose, firstUnmatched(s), 1);
  }
  return true;
}

// With an observer, each character written is told the characters of the text it stands for.
template <bool Observed>
std::string translate(std::string_view s, TCompileObserver* observer) {
  std::string out;
  out.reserve(s.size());
  auto put = [&](char code, std::size_t first, std::size_t length) {
    out.push_back(code);
    if (Observed) observer->TranslatedPlaces.push_back({toInt(first), toInt(length)});
  };
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    const bool unaryPosition = i == 0 || s[i - 1] == '(';
    if (c == '-') {
      put(unaryPosition ? static_cast<char>(kOpNegate) : '-', i, 1);
    } else if (c == '+') {
      if (!unaryPosition) put('+', i, 1);
    } else if (isNameLetter(c)) {
      // The check let through only variables, "PI" and function names, so the run is one.
      const std::string_view name = nameAt(s, i);
      if (name.size() == 1) {
        put(c, i, 1);
      } else if (name == "PI") {
        put(static_cast<char>(kKindPi), i, 2);
      } else {
        put(static_cast<char>(FindFunction(name)->Code), i, name.size());
      }
      i += name.size();
      continue;
    } else {
      put(c, i, 1);
    }
    ++i;
  }
  return out;
}

template <bool Observed>
std::string checkAndTranslate(std::string_view text, TCompileObserver* observer) {
  std::string s(text);
  const bool checked = s.empty()
                           ? refuse<Observed>(observer, TCompileCause::Empty, 0, 0)
                           : normalise<Observed>(s, observer) && checkSyntax<Observed>(s, observer);
  if (!checked) return std::string(kMsgBadExpression);
  return translate<Observed>(s, observer);
}

}  // namespace

// An empty text is rejected: a blank equation field is a mistake, not a curve.
std::string TranslateExpression(std::string_view text, TCompileObserver* observer) {
  if (observer == nullptr) return checkAndTranslate<false>(text, nullptr);
  *observer = TCompileObserver{};
  return checkAndTranslate<true>(text, observer);
}

}  // namespace paramcurve
