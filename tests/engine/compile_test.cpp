/*
 * Checks CompileExpression, which turns an expression text into a fixed-size postfix program of
 * items (a kind byte and a value) followed by end markers, and ReadToken, which reads one token at
 * a 1-based position. Accepted texts are rendered by itemsText into a short string and compared
 * with the expected postfix order. Rejected texts must set the message and leave the program
 * exactly as it was. Further tests pin the capacity at 255 items plus an end marker, and show that
 * an overflowing literal throws FloatFault before anything is written, while an underflowing
 * literal quietly becomes tiny.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "test_util.h"

namespace paramcurve {
namespace {

using test::g17;
using test::PrintTo;
using test::showCodes;

// The compiled items up to the first end marker: numbers as "$" and their value, every other
// item as its kind; an item other than a number with a value other than 0 shows as "!".
std::string itemsText(const TPostfixProgram& p) {
  // The loop stops at the first end marker, or after kProgramSize items if there is none.
  // showCodes renders operation bytes as, for example, "<C8>". The "!" can never match an expected
  // string, so a stray value on an operator fails the comparison.
  std::string out;
  for (int i = 0; i < kProgramSize && p[i].Kind != kKindEnd; ++i) {
    if (!out.empty()) out += ' ';
    const char kind = static_cast<char>(p[i].Kind);
    if (p[i].Kind == kKindNumber) {
      out += "$" + g17(p[i].Value);
    } else {
      out += showCodes(std::string(1, kind));
      if (p[i].Value != 0.0) out += "!";
    }
  }
  return out;
}

// Each slot must equal {kKindEnd, 0.0} exactly, so an end marker that carries a value also fails.
bool onlyEndMarkersFrom(const TPostfixProgram& p, int from) {
  for (int i = from; i < kProgramSize; ++i) {
    if (!(p[i] == TPostfixItem{kKindEnd, 0.0})) return false;
  }
  return true;
}

struct CompileCase {
  const char* name;
  const char* text;
  const char* items;
};

class Compile : public testing::TestWithParam<CompileCase> {};

TEST_P(Compile, GivesThePostfixItemsThenEndMarkers) {
  const auto& c = GetParam();
  // A non-empty starting message shows that a successful compile clears err to "" rather than
  // leaving it alone.
  std::string err = "stale";
  TPostfixProgram p;
  p[200] = TPostfixItem{'X', 7.0};  // must be overwritten: the whole program is handed over
  CompileExpression(c.text, err, p);
  EXPECT_EQ(err, "");
  EXPECT_EQ(itemsText(p), c.items);
  // n counts the items before the first end marker; the scan relies on a marker being there, which
  // holds whenever the program fits.
  int n = 0;
  while (p[n].Kind != kKindEnd) ++n;
  EXPECT_TRUE(onlyEndMarkersFrom(p, n));
}

// The cases show that negation is applied after a power or product ("-2^2" gives 2 2 ^ negate),
// that power and division associate to the left, that PI becomes a number item, and that a comma
// is a decimal point. Malformed texts such as "3+" or "2X" compile without a message, and
// evaluation reports them. "()" and "+" give an empty program.
INSTANTIATE_TEST_SUITE_P(
    Programs, Compile,
    testing::Values(
        CompileCase{"SinProduct", "3*sin(3*t)", "$3 $3 T * <C8> *"},
        CompileCase{"NegationOverPower", "-2^2", "$2 $2 ^ <C7>"},
        CompileCase{"PowerLeftAssociative", "2^3^2", "$2 $3 ^ $2 ^"},
        CompileCase{"FunctionBeforePower", "sin(t)^2", "T <C8> $2 ^"},
        CompileCase{"PiIsANumber", "2*PI", "$2 $3.1415926535897931 *"},
        CompileCase{"NegationThenSum", "-X+1", "X <C7> $1 +"},
        CompileCase{"DivisionLeftAssociative", "8/2/2", "$8 $2 / $2 /"},
        CompileCase{"MinusLeftAssociative", "1-2-3", "$1 $2 - $3 -"},
        CompileCase{"PowerOfFunction", "2^SIN(X)", "$2 X <C8> ^"},
        CompileCase{"NegationOverProduct", "-2*3", "$2 $3 * <C7>"},
        CompileCase{"NegationInBracket", "2*(-3)", "$2 $3 <C7> *"},
        CompileCase{"NestedFunctions", "SIN(COS(X))", "X <C9> <C8>"},
        CompileCase{"DecimalComma", "1,5", "$1.5"},
        CompileCase{"NearestDoubleToTenth", "0.1", "$0.10000000000000001"},
        CompileCase{"ProductBeforeSum", "1+2*3", "$1 $2 $3 * +"},
        CompileCase{"SumThenProduct", "(1+2)*3", "$1 $2 + $3 *"},
        CompileCase{"TrailingOperator", "3+", "$3 +"}, CompileCase{"LeadingOperator", "*3", "$3 *"},
        CompileCase{"LoneNegation", "-", "<C7>"}, CompileCase{"SurplusOperand", "2X", "$2 X"},
        CompileCase{"EmptyArgument", "SIN()", "<C8>"}, CompileCase{"EmptyBrackets", "()", ""},
        CompileCase{"LonePlus", "+", ""}, CompileCase{"OneToken", "T", "T"},
        CompileCase{"LongLiteral", "123456789012345678901234567890", "$1.2345678901234568e+29"}),
    test::CaseName());

// "1+1+...+1" with n numbers: 2n - 1 items.
std::string sumOfOnes(int n) {
  // n ones and n - 1 plus signs give 2n - 1 items, so 128 gives 255 items and 129 gives 257.
  std::string s = "1";
  for (int i = 1; i < n; ++i) s += "+1";
  return s;
}

struct RejectCase {
  const char* name;
  std::string text;
  const char* message;
};

class CompileRejects : public testing::TestWithParam<RejectCase> {};

// The program is seeded with two items and copied, so a failed compile that wrote any slot shows
// up as a difference.
TEST_P(CompileRejects, WithTheMessageAndTheProgramUntouched) {
  const auto& c = GetParam();
  std::string err;
  TPostfixProgram p;
  p[0] = TPostfixItem{'X', 1.0};
  p[1] = TPostfixItem{'$', 2.5};
  const TPostfixProgram before = p;
  CompileExpression(c.text, err, p);
  EXPECT_EQ(err, c.message);
  EXPECT_EQ(p, before);
}

// Malformed numbers give "Chybne cislo" and everything else gives "Chybny vyraz". The bracket case
// would compile to a single item, so it is rejected for its nesting depth rather than its length.
INSTANTIATE_TEST_SUITE_P(
    Messages, CompileRejects,
    testing::Values(RejectCase{"TwoPoints", "1.2.3", "Chybne cislo"},
                    RejectCase{"AdjacentPoints", "1..2", "Chybne cislo"},
                    RejectCase{"CloseBeforeOpen", ")(", "Chybny vyraz"},
                    RejectCase{"CloseBeforeOpenLater", "(X))(", "Chybny vyraz"},
                    RejectCase{"Spaces", "2 * T", "Chybny vyraz"},
                    RejectCase{"Empty", "", "Chybny vyraz"},
                    // 256 items do not fit: 255 is the most, with an end marker behind them.
                    RejectCase{"TooManyItems", sumOfOnes(129), "Chybny vyraz"},
                    RejectCase{"TooDeepBrackets",
                               std::string(256, '(') + "1" + std::string(256, ')'),
                               "Chybny vyraz"}),
    test::CaseName());

// Items 0..254 hold 128 ones and 127 plus signs in postfix order, so the last '+' lands at 254 and
// the end marker at 255.
TEST(CompileExpressionTest, ExactlyTheCapacityFits) {
  const std::string text = sumOfOnes(128);  // 255 items
  std::string err;
  TPostfixProgram p;
  CompileExpression(text, err, p);
  EXPECT_EQ(err, "");
  EXPECT_EQ(p[254].Kind, '+');
  EXPECT_EQ(p[255].Kind, kKindEnd);
}

// A 1 followed by 400 zeros is 10^400, beyond double range. The fault must leave both the message
// and the program untouched.
TEST(CompileExpressionTest, OverflowingLiteralFaultsAndTouchesNothing) {
  std::string err = "before";
  TPostfixProgram p;
  p[0] = TPostfixItem{'T', 0.0};
  const TPostfixProgram before = p;
  try {
    CompileExpression("1" + std::string(400, '0'), err, p);
    FAIL() << "no fault";
  } catch (const FloatFault& f) {
    EXPECT_EQ(f.kind(), FaultKind::Overflow);
    EXPECT_STREQ(f.what(), "Floating point overflow");
  }
  EXPECT_EQ(err, "before");
  EXPECT_EQ(p, before);
}

// 10^-401 is below even the smallest denormal and becomes 0 without a fault. 10^-311 lies in the
// denormal range and is kept as the double nearest 1e-311. The second call reuses p and err.
TEST(CompileExpressionTest, UnderflowingLiteralIsQuietlyTiny) {
  std::string err;
  TPostfixProgram p;
  CompileExpression("0." + std::string(400, '0') + "1", err, p);
  EXPECT_EQ(err, "");
  EXPECT_EQ(p[0].Kind, kKindNumber);
  EXPECT_EQ(p[0].Value, 0.0);
  CompileExpression("0." + std::string(310, '0') + "1", err, p);
  EXPECT_EQ(p[0].Value, 1e-311);
}

// Problems are met left to right. A bad number ahead of an overflowing literal gives a message and
// no fault. Putting the overflow first throws, even though a bad number follows it.
TEST(CompileExpressionTest, TheFirstProblemInTheTextDecides) {
  std::string err;
  TPostfixProgram p;
  CompileExpression("1.2.3+1" + std::string(400, '0'), err, p);
  EXPECT_EQ(err, "Chybne cislo");
  EXPECT_THROW(CompileExpression("1" + std::string(400, '0') + "+1.2.3", err, p), FloatFault);
}

// All kProgramSize slots are scanned, including the end markers, to check that no bracket, PI or
// bad-number kind survives compilation.
TEST(CompileExpressionTest, NeverHoldsBracketsPiOrBadNumbers) {
  for (const char* text : {"(PI+(T))*PI", "SIN((((PI))))", "PI(2)"}) {
    std::string err;
    TPostfixProgram p;
    CompileExpression(text, err, p);
    for (const auto& item : p.Items) {
      EXPECT_NE(item.Kind, '(') << text;
      EXPECT_NE(item.Kind, 'P') << text;
      EXPECT_NE(item.Kind, '#') << text;
    }
  }
}

// The test presets value -99, kind '?' and length -1, so each row also shows which outputs
// ReadToken leaves untouched. Operators and code bytes set only the kind, and a position past the
// end sets nothing.
struct TokenCase {
  const char* name;
  const char* text;
  int position;
  bool found;
  unsigned char kind;
  double value;
  int length;
};

class ReadTokenTable : public testing::TestWithParam<TokenCase> {};

TEST_P(ReadTokenTable, ReadsOneToken) {
  const auto& c = GetParam();
  double value = -99.0;
  unsigned char kind = '?';
  int length = -1;
  EXPECT_EQ(ReadToken(c.text, c.position, value, kind, length), c.found);
  EXPECT_EQ(kind, c.kind);
  EXPECT_EQ(value, c.value);
  EXPECT_EQ(length, c.length);
}

// A bad number is read whole: kind '#', value 0 and length 5 for "1.2.3". A byte such as 0xC8
// becomes the kind directly.
INSTANTIATE_TEST_SUITE_P(Tokens, ReadTokenTable,
                         testing::Values(TokenCase{"Number", "12.5*T", 1, true, '$', 12.5, 4},
                                         TokenCase{"NumberInside", "T*12.5", 3, true, '$', 12.5, 4},
                                         TokenCase{"Operator", "12.5*T", 5, true, '*', -99.0, -1},
                                         TokenCase{"BadNumber", "1.2.3", 1, true, '#', 0.0, 5},
                                         TokenCase{"CodeByte", "\xc8(T)", 1, true, 0xC8, -99.0, -1},
                                         TokenCase{"PastTheEnd", "T", 2, false, '?', -99.0, -1}),
                         test::CaseName());

}  // namespace
}  // namespace paramcurve
