/*
 * Checks TranslateExpression, which turns typed expression text into coded text or rejects it
 * whole. In coded text each function name becomes one code byte and letters are upper-cased. A
 * comma becomes a point, a unary minus becomes a code byte and a unary plus is dropped. Each case
 * pairs a text with its expected output as rendered by showCodes, so code bytes compare and print
 * as readable <XX> marks. The accepted cases also pin what translation passes through untouched
 * for the compiler to judge, such as doubled points, dangling operators and bracket order.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "test_util.h"

namespace paramcurve {
namespace {

using test::PrintTo;
using test::showCodes;

struct TranslateCase {
  const char* name;
  std::string text;
  std::string expected;  // code bytes written as <C7> ... <D3>; "Chybny vyraz" for a rejection
};

class Translate : public testing::TestWithParam<TranslateCase> {};

TEST_P(Translate, GivesTheCodedTextOrTheMessage) {
  const auto& c = GetParam();
  // A failure prints code bytes as marks, with the typed text alongside.
  EXPECT_EQ(showCodes(TranslateExpression(c.text)), c.expected) << "text: " << c.text;
}

// A rejected text yields only this message, replacing any partial translation.
const std::string kBad = "Chybny vyraz";

// A unary minus becomes <C7> at the start or after an opening bracket; after another operator
// (MinusAfterTimes below) it is rejected. Single letters X, Y, R, S, Z, K, N and T are variables,
// and P comes only from PI.
INSTANTIATE_TEST_SUITE_P(
    Accepted, Translate,
    testing::Values(
        TranslateCase{"SinLower", "3*sin(3*t)", "3*<C8>(3*T)"},
        TranslateCase{"CosUpper", "3*COS(5*T)", "3*<C9>(5*T)"},
        TranslateCase{"MixedCase", "Sqrt(x)+aBs(T)", "<CF>(X)+<D0>(T)"},
        TranslateCase{"CommaIsPoint", "1,5*T", "1.5*T"},
        TranslateCase{"TrailingOperator", "3+", "3+"}, TranslateCase{"LeadingOperator", "*3", "*3"},
        TranslateCase{"UnaryMinus", "-X", "<C7>X"},
        TranslateCase{"UnaryMinusInBracket", "(-X)", "(<C7>X)"},
        TranslateCase{"UnaryPlusDropped", "+X", "X"},
        TranslateCase{"UnaryPlusInBracketDropped", "(+X)", "(X)"},
        TranslateCase{"BinaryMinusKept", "2-X", "2-X"},
        TranslateCase{"DoublePointLeftToCompiler", "1..2", "1..2"},
        TranslateCase{"BracketOrderLeftToCompiler", ")(", ")("}, TranslateCase{"Pi", "PI", "P"},
        TranslateCase{"TwoPi", "2*pi", "2*P"}, TranslateCase{"PiBeforeBracket", "PI(2)", "P(2)"},
        TranslateCase{"Sqrt", "SQRT(X)", "<CF>(X)"}, TranslateCase{"Sqr", "SQR(X)", "<CE>(X)"},
        TranslateCase{"Arctan", "ARCTAN(X)", "<CC>(X)"},
        TranslateCase{"Arcsin", "arcsin(X)", "<D1>(X)"},
        TranslateCase{"Arccos", "ARCCOS(X)", "<D2>(X)"}, TranslateCase{"Abs", "ABS(X)", "<D0>(X)"},
        TranslateCase{"Ln", "LN(X)", "<CB>(X)"}, TranslateCase{"Exp", "EXP(X)", "<CA>(X)"},
        TranslateCase{"Tan", "TAN(T)", "<CD>(T)"}, TranslateCase{"Factorial", "FA(N)", "<D3>(N)"},
        TranslateCase{"LoneSIsVariable", "S*N", "S*N"},
        TranslateCase{"LoneSBeforePlus", "S+R", "S+R"},
        TranslateCase{"LoneTBeforeBracket", "T(2)", "T(2)"},
        TranslateCase{"NoOperatorDemanded", "2X", "2X"},
        TranslateCase{"DigitAfterVariable", "X2", "X2"},
        TranslateCase{"FunctionsSideBySide", "SIN(X)COS(X)", "<C8>(X)<C9>(X)"},
        TranslateCase{"AllVariables", "x+y+r+s+z+k+n+t", "X+Y+R+S+Z+K+N+T"},
        TranslateCase{"NestedUnary", "-(-(+X))", "<C7>(<C7>(X))"},
        TranslateCase{"MinusAfterOperatorInBracket", "2*(-3)", "2*(<C7>3)"}),
    test::CaseName());

// Covers spaces, exponent notation, a point without digits on both sides and unbalanced brackets.
// Also covers function names lacking a bracket or glued to a letter, runs of two letters, and
// bytes outside the accepted set. The NUL case builds its string with an explicit length so the
// NUL stays inside the text.
INSTANTIATE_TEST_SUITE_P(
    Rejected, Translate,
    testing::Values(
        TranslateCase{"Empty", "", kBad}, TranslateCase{"Spaces", "2 * T", kBad},
        TranslateCase{"LoneE", "E", kBad}, TranslateCase{"ExponentNotation", "1E5", kBad},
        TranslateCase{"SignedExponent", "1E+5", kBad}, TranslateCase{"OperatorPair", "3+*2", kBad},
        TranslateCase{"OperatorBeforeClose", "3+)", kBad},
        TranslateCase{"MinusAfterTimes", "2*-X", kBad},
        TranslateCase{"MinusAfterPower", "2^-1", kBad}, TranslateCase{"LeadingPoint", ".5", kBad},
        TranslateCase{"TrailingPoint", "5.", kBad}, TranslateCase{"PointBeforeLetter", "5.X", kBad},
        TranslateCase{"UnclosedBracket", "(3", kBad}, TranslateCase{"UnopenedBracket", "3)", kBad},
        TranslateCase{"FunctionWithoutBracket", "SIN", kBad},
        TranslateCase{"FunctionThenSpace", "SIN X", kBad},
        TranslateCase{"FunctionGluedToVariable", "SINX", kBad},
        TranslateCase{"TwoLetterRun", "XY", kBad}, TranslateCase{"LongerName", "EXPO(X)", kBad},
        TranslateCase{"LoneP", "P", kBad}, TranslateCase{"LoneA", "A", kBad},
        TranslateCase{"NameStartsWithB", "B", kBad}, TranslateCase{"NameStartsWithQ", "Q(2)", kBad},
        TranslateCase{"PiFollowedByLetter", "PIX", kBad},
        TranslateCase{"UnknownCharacter", "2#3", kBad}, TranslateCase{"Semicolon", "X;Y", kBad},
        TranslateCase{"AccentedLatin1", "\xe9", kBad},
        TranslateCase{"Utf8Letter", "T*\xc3\xa1", kBad},
        // 0xC8 is the code of SIN, yet typed in a text it is a foreign byte.
        TranslateCase{"RawCodeByte", "\xc8(T)", kBad},
        TranslateCase{"NulByte", std::string("T\0", 2), kBad}),
    test::CaseName());

// Nested functions, a unary minus after a bracket and a division must translate identically in
// either case.
TEST(TranslateExpressionTest, UpperAndLowerCaseAgree) {
  EXPECT_EQ(TranslateExpression("sqrt(abs(t))*exp(-t/4)"),
            TranslateExpression("SQRT(ABS(T))*EXP(-T/4)"));
}

// The 2001-character text holds no function, sign to rewrite or lowercase letter, so its
// translation must equal it unchanged and in full.
TEST(TranslateExpressionTest, LongTextsAreTranslatedWhole) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "T+";
  text += "1";
  EXPECT_EQ(TranslateExpression(text), text);
}

}  // namespace
}  // namespace paramcurve
