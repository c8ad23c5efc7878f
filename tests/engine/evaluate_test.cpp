#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "support/slots.h"
#include "test_util.h"

namespace paramcurve {
namespace {

using test::g17;
using test::PrintTo;

using test::Slots;

// What one evaluation ended with: "=value" (as %.17g), the message, or "fault: text".
std::string outcome(const char* text, double t) {
  Slots slots;
  slots.T = t;
  std::string err;
  TPostfixProgram p;
  try {
    CompileExpression(text, err, p);
    const double v = EvaluateProgram(p, err, slots.view());
    return err.empty() ? "=" + g17(v) : err;
  } catch (const FloatFault& f) {
    return std::string("fault: ") + f.what();
  }
}

struct EvalCase {
  const char* name;
  const char* text;
  double t;
  const char* expected;
};

class Evaluate : public testing::TestWithParam<EvalCase> {};

TEST_P(Evaluate, GivesTheValueTheMessageOrTheFault) {
  const auto& c = GetParam();
  EXPECT_EQ(outcome(c.text, c.t), c.expected) << c.text << " at T = " << c.t;
}

INSTANTIATE_TEST_SUITE_P(
    Values, Evaluate,
    testing::Values(EvalCase{"SinAtZero", "3*sin(3*t)", 0.0, "=0"},
                    EvalCase{"SinAtHalf", "3*sin(3*t)", 0.5, "=2.9924849598121632"},
                    EvalCase{"PowerLeftAssociative", "2^3^2", 0, "=64"},
                    EvalCase{"NegativeExponent", "2^(-1)", 0, "=0.5"},
                    EvalCase{"NegativeBaseIntegralExponent", "(-2)^3", 0, "=-8"},
                    EvalCase{"ZeroToZero", "0^0", 0, "=1"},
                    EvalCase{"RealPower", "2^0.5", 0, "=1.4142135623730951"},
                    EvalCase{"NegationOverPower", "-2^2", 0, "=-4"},
                    EvalCase{"NegativeZeroCubed", "(-0)^3", 0, "=-0"},
                    EvalCase{"MinusOneOddPower", "(-1)^2147483647", 0, "=-1"},
                    EvalCase{"TenthToLargePower", "0.1^400", 0, "=0"},
                    EvalCase{"DivisorAtTheDoubleNearestTolerance", "1/0.000000000000001", 0,
                             "=999999999999999.88"},
                    EvalCase{"LnOfOne", "LN(1)", 0, "=0"},
                    EvalCase{"LnAtTheDoubleNearestTolerance", "LN(0.000000000000001)", 0,
                             "=-34.538776394910684"},
                    EvalCase{"SqrtOfZero", "SQRT(0)", 0, "=0"},
                    EvalCase{"ArcsinOfOne", "ARCSIN(1)", 0, "=1.5707963267948966"},
                    EvalCase{"ArcsinOfMinusOne", "ARCSIN(-1)", 0, "=-1.5707963267948966"},
                    EvalCase{"ArccosOfMinusOne", "ARCCOS(-1)", 0, "=3.1415926535897931"},
                    EvalCase{"ArccosOfOne", "ARCCOS(1)", 0, "=0"},
                    EvalCase{"ArcsinOfHalf", "ARCSIN(0.5)", 0, "=0.52359877559829893"},
                    EvalCase{"ArccosOfHalf", "ARCCOS(0.5)", 0, "=1.0471975511965979"},
                    EvalCase{"Arctan", "ARCTAN(1)", 0, "=0.78539816339744828"},
                    EvalCase{"FactorialFive", "FA(5)", 0, "=120"},
                    EvalCase{"FactorialZero", "FA(0)", 0, "=1"},
                    EvalCase{"FactorialWraps", "FA(13)", 0, "=1932053504"},
                    EvalCase{"FactorialNegativeWrap", "FA(17)", 0, "=-288522240"},
                    EvalCase{"FactorialVanishes", "FA(40)", 0, "=0"},
                    EvalCase{"FactorialOfHugeIndex", "FA(2147483647)", 0, "=0"},
                    EvalCase{"UnsetSlotsReadZero", "X+Y+R+S+Z+K+N", 5, "=0"},
                    EvalCase{"SinBeyondTwoTo63", "SIN(9223372036854775808)", 0, "=0"},
                    EvalCase{"CosBeyondTwoTo63", "COS(9223372036854775808)", 0, "=0"},
                    EvalCase{"SqrOfT", "SQR(T)", -3, "=9"},
                    EvalCase{"AbsOfT", "ABS(T)", -2.5, "=2.5"},
                    EvalCase{"Exp", "EXP(1)", 0, "=2.7182818284590451"},
                    // The sum is rounded to 64 bits first (a tie, to even), then to 53 (a tie, to
                    // even): 1, where a direct rounding to double would give 1.0000000000000002.
                    EvalCase{"SumRoundedTwice", "1+0.00000000000000011107651257113993", 0, "=1"},
                    EvalCase{"PiTimesTwo", "2*PI", 0, "=6.2831853071795862"},
                    // The root lies a hair below the midpoint under 1: rounded to 64 bits it
                    // becomes that midpoint, which rounds to even.
                    EvalCase{"SqrtJustBelowOne", "SQRT(0.99999999999999989)", 0, "=1"}),
    test::CaseName());

// Sine and cosine are reduced correctly everywhere, so the tangent is the quotient of the same
// sine and cosine (the x87 instructions' 66-bit pi gave 1.2246063538223773e-16 for SIN(PI) and
// missed from the fourth digit at 10^15). The expected values are the true ones rounded to
// double.
INSTANTIATE_TEST_SUITE_P(
    Trigonometry, Evaluate,
    testing::Values(
        EvalCase{"SinOfPi", "SIN(PI)", 0, "=1.2246467991473532e-16"},
        EvalCase{"SinOfHugeArgument", "SIN(1000000000000000)", 0, "=0.85827279317023586"},
        EvalCase{"TanOfPi", "TAN(PI)", 0, "=-1.2246467991473532e-16"},
        EvalCase{"TanOfHugeArgument", "TAN(1000000000000000)", 0, "=-1.672414782127583"},
        EvalCase{"TanNearHalfPi", "TAN(1.5707963267948)", 0, "=10346543455295.314"},
        EvalCase{"TanOfT", "TAN(T)", 1.570796325863574, "=1073741753.4039232"}),
    test::CaseName());

INSTANTIATE_TEST_SUITE_P(
    Messages, Evaluate,
    testing::Values(
        EvalCase{"CubeRootOfNegative", "(-8)^(1/3)", 0, "Nepřípustný základ reálné mocniny"},
        EvalCase{"ZeroToHalf", "0^0.5", 0, "Nepřípustný základ reálné mocniny"},
        EvalCase{"DivisionByZero", "1/0", 0, "Dělení nulou"},
        EvalCase{"DivisorBelowTolerance", "1/0.0000000000000001", 0, "Dělení nulou"},
        EvalCase{"LnOfZero", "LN(0)", 0, "Nepřípustný argument logaritmu"},
        EvalCase{"LnOfT", "LN(T)", 0, "Nepřípustný argument logaritmu"},
        EvalCase{"TanOfHalfPi", "TAN(PI/2)", 0, "Nedefinovaný tangens"},
        EvalCase{"TanBeyondTwoTo63", "TAN(9223372036854775808)", 0, "Nedefinovaný tangens"},
        EvalCase{"SqrtOfNegative", "SQRT(-1)", 0, "Záporný argument odmocniny"},
        EvalCase{"ArcsinAboveOne", "ARCSIN(1.5)", 0, "Nepřípustný argument arcsin"},
        EvalCase{"ArccosBelowMinusOne", "ARCCOS(-1.5)", 0, "Nepřípustný argument arccos"},
        EvalCase{"FactorialOfFraction", "FA(2.5)", 0, "Nepřípustný argument faktoriálu"},
        EvalCase{"FactorialOfNegative", "FA(-1)", 0, "Nepřípustný argument faktoriálu"},
        // The sign is tested before the rounding, so no fault here.
        EvalCase{"FactorialOfHugeNegative", "FA(-3000000000)", 0,
                 "Nepřípustný argument faktoriálu"},
        EvalCase{"SurplusOperand", "2X", 0, "Chybný výraz"},
        EvalCase{"MissingRightOperand", "3+", 0, "Chybný výraz"},
        EvalCase{"MissingLeftOperand", "*3", 0, "Chybný výraz"},
        EvalCase{"LoneNegation", "-", 0, "Chybný výraz"},
        EvalCase{"EmptyArgument", "SIN()", 0, "Chybný výraz"},
        EvalCase{"EmptyBrackets", "()", 0, "Chybný výraz"},
        EvalCase{"LonePlus", "+", 0, "Chybný výraz"},
        EvalCase{"CompileMessagePassesThrough", "2 * T", 0, "Chybny vyraz"},
        EvalCase{"BadNumberPassesThrough", "1.2.3", 0, "Chybne cislo"}),
    test::CaseName());

INSTANTIATE_TEST_SUITE_P(
    Faults, Evaluate,
    testing::Values(
        EvalCase{"ZeroToMinusOne", "0^(-1)", 0, "fault: Floating point division by zero"},
        EvalCase{"PowerUnderflowsThenInverts", "0.5^(-1075)", 0,
                 "fault: Floating point division by zero"},
        // The loop multiplies up to 2^1025 before it would invert, and overflows on the way.
        EvalCase{"PowerOverflowsBeforeInverting", "2^(-1025)", 0, "fault: Floating point overflow"},
        EvalCase{"PowerOverflow", "2^1024", 0, "fault: Floating point overflow"},
        EvalCase{"ExponentOutOfRange", "2^2147483648", 0,
                 "fault: Invalid floating point operation"},
        EvalCase{"ExponentTieRoundsOutOfRange", "1^2147483647.5", 0,
                 "fault: Invalid floating point operation"},
        EvalCase{"NonIntegralHugeExponent", "2^30000000000.5", 0,
                 "fault: Invalid floating point operation"},
        EvalCase{"ExpOverflow", "EXP(1000)", 0, "fault: Floating point overflow"},
        EvalCase{"RealPowerOverflow", "10^400.5", 0, "fault: Floating point overflow"},
        EvalCase{"ProductOverflow", "SQR(SQR(SQR(1000000000000000000000000000000000000000000)))", 0,
                 "fault: Floating point overflow"},
        EvalCase{"FactorialOutOfRange", "FA(3000000000)", 0,
                 "fault: Invalid floating point operation"}),
    test::CaseName());

TEST(EvaluateProgramTest, TheProgramIsOnlyReadSoItServesEveryStep) {
  Slots slots;
  std::string err;
  TPostfixProgram p;
  CompileExpression("3*sin(3*t)", err, p);
  const TPostfixProgram copy = p;
  slots.T = 0.5;
  const double first = EvaluateProgram(p, err, slots.view());
  slots.T = 0.0;
  EXPECT_EQ(EvaluateProgram(p, err, slots.view()), 0.0);
  slots.T = 0.5;
  EXPECT_EQ(EvaluateProgram(copy, err, slots.view()), first);
  EXPECT_EQ(p, copy);
}

TEST(EvaluateProgramTest, CompileMessagesPassThroughOthersAreCleared) {
  Slots slots;
  TPostfixProgram p;
  std::string err;
  CompileExpression("T+1", err, p);
  for (const char* kept : {"Chybne cislo", "Chybny vyraz"}) {
    err = kept;
    EvaluateProgram(p, err, slots.view());
    EXPECT_EQ(err, kept);
  }
  for (const char* cleared : {"Dělení nulou", "Chybný výraz", "anything"}) {
    err = cleared;
    EXPECT_EQ(EvaluateProgram(p, err, slots.view()), 1.0);
    EXPECT_EQ(err, "");
  }
}

TEST(EvaluateProgramTest, AProgramWithoutEndMarkerEndsInTheMessage) {
  Slots slots;
  TPostfixProgram p;
  for (auto& item : p.Items) item = TPostfixItem{'T', 0.0};
  std::string err;
  EvaluateProgram(p, err, slots.view());
  EXPECT_EQ(err, "Chybný výraz");
}

struct PowerCase {
  double x;
  std::int32_t n;
  const char* expected;
};
void PrintTo(const PowerCase& c, std::ostream* os) {
  *os << c.x << "^" << c.n;
}

class IntPowerTable : public testing::TestWithParam<PowerCase> {};

TEST_P(IntPowerTable, MultipliesRoundingEachStep) {
  const auto& c = GetParam();
  std::string got;
  try {
    got = g17(IntPower(c.x, c.n));
  } catch (const FloatFault& f) {
    got = f.what();
  }
  EXPECT_EQ(got, c.expected) << c.x << "^" << c.n;
}

INSTANTIATE_TEST_SUITE_P(
    Powers, IntPowerTable,
    testing::Values(PowerCase{0.0, 0, "1"}, PowerCase{5.0, 0, "1"}, PowerCase{2.0, 10, "1024"},
                    PowerCase{2.0, -2, "0.25"}, PowerCase{-3.0, 3, "-27"},
                    PowerCase{-1.0, 2147483647, "-1"}, PowerCase{-1.0, -2147483647 - 1, "1"},
                    PowerCase{1.0, 2147483647, "1"}, PowerCase{-0.5, 2147483647, "-0"},
                    PowerCase{0.0, -1, "Floating point division by zero"},
                    PowerCase{10.0, 309, "Floating point overflow"},
                    // Rounded after each step: 1.1^3 is not the correctly rounded 1.331.
                    PowerCase{1.1, 3, "1.3310000000000004"}));

TEST(IntPowerTest, StopsAtADenormalTheBaseNoLongerMoves) {
  // 0.9999 shrinks r into the denormals until r * 0.9999 rounds back to r; from there on the
  // loop changes nothing, so a huge exponent gives that denormal, not 0.
  const double r = IntPower(0.9999, 2147483647);
  EXPECT_GT(r, 0.0);
  EXPECT_LT(r, 2.2250738585072014e-308);
  EXPECT_EQ(static_cast<double>(static_cast<long double>(r) * 0.9999L), r);
  EXPECT_EQ(IntPower(-0.9999, 2147483647), -r);
}

TEST(IntPowerTest, FastPathSettlesWhereTheLoopDoes) {
  // 0.999 needs about 750 000 steps to reach its denormal fixed point: far beyond the steps
  // that are replayed one by one, yet the result must be the loop's.
  double loop = 1.0;
  for (int i = 0; i < 2000000; ++i)
    loop = static_cast<double>(static_cast<long double>(loop) * static_cast<long double>(0.999));
  EXPECT_GT(loop, 0.0);
  EXPECT_EQ(IntPower(0.999, 2000000), loop);
}

TEST(IntPowerTest, FinishesQuicklyForBasesNearOne) {
  // Neither an overflow nor a fixed point stops this loop: the fast path takes the rest.
  const double r = IntPower(std::nextafter(1.0, 2.0), 2147483647);
  EXPECT_NEAR(r, std::exp(2147483647 * 2.220446049250313e-16), 1e-12);
  EXPECT_NEAR(IntPower(std::nextafter(1.0, 2.0), -2147483647 - 1), 1.0 / r, 1e-12);
  EXPECT_THROW(IntPower(1.000001, 2147483647), FloatFault);
}

// The literal loop that IntPower stands for: r := r x rounded to 64 bits, then to double.
double powerLoop(double x, std::int64_t n) {
  double r = 1.0;
  for (std::int64_t i = 0; i < n; ++i) {
    r = static_cast<double>(static_cast<long double>(r) * static_cast<long double>(x));
  }
  return r;
}

TEST(IntPowerTest, ReplaysTheLoopUpToTheCutAndStaysWithinItsDriftBeyond) {
  // A base near 1 that neither overflows nor settles: up to 65536 steps the loop itself runs;
  // beyond, powl takes the rest and differs by at most the loop's drift of half a unit a step.
  const double x = 1.0000001;
  EXPECT_EQ(IntPower(x, 65536), powerLoop(x, 65536));
  for (std::int32_t n : {65537, 1000000}) {
    const double loop = powerLoop(x, n);
    const double bound = static_cast<double>(n - 65536) * 0x1p-53 * loop;
    EXPECT_NEAR(IntPower(x, n), loop, bound) << "n = " << n;
    EXPECT_NEAR(IntPower(x, -n), 1.0 / loop, bound / (loop * loop) * 1.0000001) << "n = -" << n;
  }
}

TEST(IntPowerTest, TheSquareIsTheLoopsTwoSteps) {
  // The square is taken as the one product x x: the loop's first step is exact.
  std::mt19937_64 rng(3);
  std::vector<double> bases{0.0, -0.0, 1.0, -1.0, 0x1p-1074, -0x1p-600, 0x1p600, 1e200, -3.5};
  for (int i = 0; i < 20000; ++i) bases.push_back(std::bit_cast<double>(rng()));
  for (double x : bases) {
    if (!std::isfinite(x)) continue;
    const double loop = powerLoop(x, 2);
    if (std::isinf(loop)) {
      EXPECT_THROW(IntPower(x, 2), FloatFault) << x;
    } else {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(IntPower(x, 2)), std::bit_cast<std::uint64_t>(loop))
          << x;
    }
  }
}

TEST(FactorialTest, KeepsTheLow32Bits) {
  EXPECT_EQ(Factorial(-5), 1);
  EXPECT_EQ(Factorial(1), 1);
  EXPECT_EQ(Factorial(12), 479001600);
  EXPECT_EQ(Factorial(13), 1932053504);
  EXPECT_EQ(Factorial(33), -2147483648);
  EXPECT_EQ(Factorial(34), 0);
  EXPECT_EQ(Factorial(2147483647), 0);
}

}  // namespace
}  // namespace paramcurve
