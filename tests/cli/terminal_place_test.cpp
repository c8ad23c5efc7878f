// The terminal-only place line: through a pseudo-terminal (script(1)) the failing text follows
// the one-line message with carets under its place; through a pipe the message stays alone.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>

#include "cli/show_place.h"
#include "support/test_support.h"

namespace {

struct Outcome {
  int code;
  std::string output;
};

Outcome run(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  std::array<char, 256> buf{};
  while (fgets(buf.data(), static_cast<int>(buf.size()), pipe)) output += buf.data();
  const int status = pclose(pipe);
  return {WEXITSTATUS(status), output};
}

// The program with these arguments (already quoted for the shell, without double quotes), its
// standard error a terminal. The terminal ends lines with "\r\n".
Outcome onTerminal(const std::string& args) {
  return run("script -qec \"'" PARAMCURVE_BINARY "' " + args + "\" /dev/null </dev/null");
}

struct TerminalCase {
  const char* name;
  std::string args;
  int code;
  std::string output;
};
using paramcurve::test::PrintTo;

class TerminalPlace : public testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalPlace, RepeatsTheTextWithCaretsUnderThePlace) {
  if (access("/usr/bin/script", X_OK) != 0) GTEST_SKIP() << "script(1) is not installed";
  const TerminalCase& c = GetParam();
  const Outcome r = onTerminal(c.args);
  EXPECT_EQ(r.code, c.code);
  EXPECT_EQ(r.output, c.output);
}

const std::string kPng = "--output=/dev/null";

const TerminalCase kCases[] = {
    {"Space", "eval '2 * T'", 1,
     "Chybny vyraz\r\n2 * T\r\n ^ invalid expression: spaces are not allowed\r\n"},
    {"MissingBracketAtTheEnd", "compile 'SIN(T'", 1,
     "Chybny vyraz\r\nSIN(T\r\n     ^ invalid expression: a \")\" is missing\r\n"},
    // A two-byte character is one caret wide.
    {"Utf8Character", "eval 'T*é+1'", 1,
     "Chybny vyraz\r\nT*é+1\r\n  ^ invalid expression: only digits, names, + - * / ^ ( ) "
     "and a decimal point or comma are allowed\r\n"},
    {"NameWithoutBracket", "eval 'T+sin3'", 1,
     "Chybny vyraz\r\nT+sin3\r\n  ^^^ invalid expression: a function takes its argument in "
     "brackets: SIN(T)\r\n"},
    {"BadNumber", "eval 'T+1.2.3'", 1,
     "Chybne cislo\r\nT+1.2.3\r\n  ^^^^^ invalid number: a number has at most one decimal "
     "point\r\n"},
    {"EvaluationMessage", "eval 'x+ln(t-1)'", 1,
     "Nepřípustný argument logaritmu\r\nx+ln(t-1)\r\n  ^^ inadmissible argument of the "
     "logarithm: the logarithm needs an argument above 1e-15\r\n"},
    {"EvaluationFault", "eval '3+exp(t)' --t=1000", 2,
     "Floating point overflow.\r\n3+exp(t)\r\n  ^^^ a result is too large for a double\r\n"},
    {"RenderEvaluation", "render " + kPng + " --y='1/(t-1)' --t-to=2 --segments=2", 1,
     "Dělení nulou\r\n--y=1/(t-1)\r\n     ^ division by zero: the divisor lies within 1e-15 of "
     "zero, at t = 1 (point 2)\r\n"},
    {"RenderWindow", "render " + kPng + " --x-to=-4", 2,
     "Floating point division by zero.\r\n--x-to=-4\r\n       ^^ a number was divided by zero: "
     "x from and x to must differ\r\n"},
    {"RenderTooManyPoints", "render " + kPng + " --segments=1000", 1,
     "Příliš mnoho bodů\r\n--segments=1000\r\n           ^^^^ too many points: the range needs "
     "1002 points; at most 801 fit\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, TerminalPlace, testing::ValuesIn(kCases),
                         paramcurve::test::CaseName{});

// A script reading standard error gets the one line of the contract and nothing more.
TEST(TerminalPlace, NoPlaceThroughAPipe) {
  EXPECT_EQ(run("'" PARAMCURVE_BINARY "' eval '2 * T' 2>&1").output, "Chybny vyraz\n");
  EXPECT_EQ(run("'" PARAMCURVE_BINARY "' render --output=/dev/null --x-to=-4 2>&1").output,
            "Floating point division by zero.\n");
}

struct CaretCase {
  const char* name;
  std::string prefix;
  std::string text;
  paramcurve::TTextSpan place;
  std::string lines;
};

class CaretLines : public testing::TestWithParam<CaretCase> {};

TEST_P(CaretLines, MarkTheCharactersOfThePlace) {
  const CaretCase& c = GetParam();
  std::ostringstream err;
  paramcurve::writeCaretLines(err, c.prefix, c.text, c.place, "note");
  EXPECT_EQ(err.str(), c.lines);
}

const CaretCase kCaretCases[] = {
    {"OneCharacter", "", "2 * T", {1, 1}, "2 * T\n ^ note\n"},
    {"AtTheEnd", "", "SIN(T", {5, 0}, "SIN(T\n     ^ note\n"},
    {"AfterAPrefix", "--x=", "T+sin3", {2, 3}, "--x=T+sin3\n      ^^^ note\n"},
    // The place counts bytes; the carets count characters.
    {"AfterUtf8", "", "\xC3\xA9\xC3\xA9+1", {4, 2}, "\xC3\xA9\xC3\xA9+1\n  ^^ note\n"},
    {"TabsStayTabs", "", "a\tb c", {3, 1}, "a\tb c\n \t ^ note\n"},
    // Control characters would be obeyed by the terminal, not shown.
    {"EscapeSequence", "", "T+\x1B[2J", {2, 1}, "T+?[2J\n  ^ note\n"},
    {"C1Control",
     "",
     "T\xC2\x9B"
     "2J",
     {1, 2},
     "T?2J\n ^ note\n"},
};
INSTANTIATE_TEST_SUITE_P(Cases, CaretLines, testing::ValuesIn(kCaretCases),
                         paramcurve::test::CaseName{});

}  // namespace
