// number(edit): the decimal conversion, the reading of malformed texts and the 6-byte real.
#include "panel/field_number.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/fpu.h"
#include "support/test_support.h"

namespace paramcurve {
namespace {

using test::PrintTo;

struct FieldCase {
  const char* name;
  std::string text;
  double expected;  // compared bit for bit, the sign of zero included
};

void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class FieldNumberTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldNumberTest, GivesTheStoredDouble) {
  const FieldCase& c = GetParam();
  const double value = FieldNumber(c.text);
  EXPECT_EQ(value, c.expected) << "text \"" << c.text << "\"";
  EXPECT_EQ(std::signbit(value), std::signbit(c.expected)) << "text \"" << c.text << "\"";
}

// Expected values are the exact doubles that a 40-bit significand leaves, worked out apart
// from this code with exact rational arithmetic.
INSTANTIATE_TEST_SUITE_P(
    WellFormed, FieldNumberTest,
    ::testing::Values(
        FieldCase{"Default_T2", "6.2833", 6.283300000002782},
        FieldCase{"PointOne", "0.1", 0.10000000000002274},
        FieldCase{"PointThree", "0.3", 0.3000000000001819},
        FieldCase{"Seg500_9", "500.9", 500.89999999990687}, FieldCase{"MinusFour", "-4", -4.0},
        FieldCase{"LeadingSpaces", "  -4", -4.0}, FieldCase{"PlusSign", "+4", 4.0},
        FieldCase{"Exponent", "1e5", 100000.0}, FieldCase{"ExponentUpperSigned", "1E+05", 100000.0},
        FieldCase{"NegativeExponent", "1e-5", 9.999999999996123e-06},
        FieldCase{"LeadingPoint", ".5", 0.5}, FieldCase{"TrailingPoint", "5.", 5.0},
        FieldCase{"LonePoint", ".", 0.0}, FieldCase{"Empty", "", 0.0},
        FieldCase{"OnlySpaces", "   ", 0.0}, FieldCase{"LoneSign", "+", 0.0},
        FieldCase{"LoneMinus", "-", 0.0}, FieldCase{"NoDigitsBeforeExponent", "e5", 0.0},
        FieldCase{"SignedNoDigitsBeforeExponent", "-.e5", 0.0},
        FieldCase{"MinusZeroIsPlusZero", "-0", 0.0},
        FieldCase{"TinyNegativeIsPlusZero", "-1e-300", 0.0},
        FieldCase{"NegativeRoundsAway", "-2.5", -2.5},
        FieldCase{"SmallestRealKept", "3e-39", 2.9999999999996433e-39},
        FieldCase{"BelowSmallestReal", "2.9e-39", 0.0},
        FieldCase{"JustBelowTwoToMinus128", "2.938735877055718e-39", 0.0},
        FieldCase{"JustAboveTwoToMinus128", "2.9387358770557188e-39", 2.938735877055719e-39},
        FieldCase{"Large", "1.7e38", 1.7000000000000157e+38},
        FieldCase{"LargestReal", "170141183460314489226776631181521715200", 1.7014118346031449e+38},
        FieldCase{"ManyLeadingZeros", "0000000000000000000000000000000000000000012", 12.0},
        FieldCase{"LongFraction", "0.00000000000000000000000000000000000000000001e44", 1.0},
        FieldCase{"HugeNegativeExponent", "5e-99999999999999999999999", 0.0}),
    test::CaseName());

// Not well formed: the digits read before the breaking character, as one whole number.
INSTANTIATE_TEST_SUITE_P(
    Malformed, FieldNumberTest,
    ::testing::Values(FieldCase{"Comma", "1,5", 1.0}, FieldCase{"CommaDefault", "6,2833", 6.0},
                      FieldCase{"PointDigitsJoin", "12.5x", 125.0},
                      FieldCase{"TrailingSpaceDropsSign", "-4 ", 4.0},
                      FieldCase{"ExponentWithoutDigits", "2e", 2.0},
                      FieldCase{"ExponentDigitsNotCounted", "1e5x", 1.0},
                      FieldCase{"SignedExponentWithoutDigits", "3e+", 3.0},
                      FieldCase{"SecondPoint", "1.2.3", 12.0}, FieldCase{"Letters", "abc", 0.0},
                      FieldCase{"DoubleSign", "--4", 0.0}, FieldCase{"Tab", "\t4", 0.0},
                      FieldCase{"SpaceAfterSign", "- 4", 0.0},
                      FieldCase{"HexIsNotANumber", "0x10", 0.0}, FieldCase{"Infinity", "inf", 0.0},
                      FieldCase{"LongRunCorrectlyRounded", "1234567890.1234567890123x",
                                1.2345678901241258e+22},
                      FieldCase{"LongRunBelowOverflow", "99999999999999999999999999999999999999x",
                                9.999999999999182e+37},
                      FieldCase{"LongRunLeadingZeros",
                                "-00000000000000000000000000000000000000000000000000012.x", 12.0}),
    test::CaseName());

struct FaultCase {
  const char* name;
  std::string text;
};

class FieldNumberFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FieldNumberFaultTest, OverflowsAtTwoTo127) {
  try {
    const double value = FieldNumber(GetParam().text);
    FAIL() << "no fault, value " << value;
  } catch (const FloatFault& fault) {
    EXPECT_EQ(fault.kind(), FaultKind::Overflow);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Overflow, FieldNumberFaultTest,
    ::testing::Values(FaultCase{"OneE40", "1e40"}, FaultCase{"MinusOneE40", "-1e40"},
                      FaultCase{"TwoTo127", "170141183460469231731687303715884105728"},
                      // Rounds up to 2^127 in the 40-bit significand.
                      FaultCase{"RoundsUpToTwoTo127", "170141183460391860479231967448702910464"},
                      FaultCase{"HugeExponent", "1e99999999999999999999999"},
                      FaultCase{"ZerosThenHugeExponent", "0.0001e99999999999"},
                      FaultCase{"LongMalformedRun", "1000000000000000000000000000000000000000x"},
                      FaultCase{"VeryLongMalformedRun", std::string(5000, '9') + "x"},
                      FaultCase{"VeryLongNumber", std::string(5000, '9')}),
    test::CaseName());

// Whether a text was a number as written, told by the reading itself: the form with at least
// one mantissa digit. Texts without a digit read as 0 but are no number; a number beyond the
// range is still one (its fault is the Draw command's to report), and a broken text whose
// digits overflow is still broken.
TEST(FieldTextWellFormedTest, TellsANumberAsWrittenFromAnythingElse) {
  for (const std::string& good :
       std::vector<std::string>{"4", "-4", "+4", "  -4", "0.5", ".5", "5.", "1e5", "1E-5",
                                "-2.5e+3", "00", "1e99999", std::string(5000, '9')}) {
    EXPECT_TRUE(FieldTextWellFormed(good)) << '"' << good << '"';
  }
  for (const std::string& bad :
       std::vector<std::string>{"", " ", "abc", "-4 ", "4x", "-", ".", "1e", "1e+", "1.2.3", "1,5",
                                "e5", "--4", "4 e5", ".e5", std::string(5000, '9') + "x"}) {
    EXPECT_FALSE(FieldTextWellFormed(bad)) << '"' << bad << '"';
  }
}

// The observer is told what the value already shows: a text out of form is read from its
// leading digits.
TEST(FieldTextWellFormedTest, TheReadingTellsItAsItReads) {
  bool wellFormed = true;
  EXPECT_EQ(DecimalFieldValue("12x5", &wellFormed), 12);
  EXPECT_FALSE(wellFormed);
  EXPECT_EQ(DecimalFieldValue("12e1", &wellFormed), 120);
  EXPECT_TRUE(wellFormed);
  wellFormed = true;
  EXPECT_THROW(DecimalFieldValue(std::string(50, '9') + "x", &wellFormed), FloatFault);
  EXPECT_FALSE(wellFormed);
}

// The desktop program's toolkit adopts the user's locale for the C library; under a Czech one
// the C library reads "6,2833" as a number. The fields must still take only the point.
TEST(FieldNumberLocaleTest, IgnoresACommaDecimalLocale) {
  if (std::setlocale(LC_ALL, "cs_CZ.UTF-8") == nullptr) GTEST_SKIP() << "no cs_CZ.UTF-8 locale";
  const double point = FieldNumber("6.2833");
  const double comma = FieldNumber("6,2833");
  const double fraction = FieldNumber("0.1");
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(point, 6.283300000002782);
  EXPECT_EQ(comma, 6.0);
  EXPECT_EQ(fraction, 0.10000000000002274);
}

// The 6-byte real on its own: rounding on the first dropped bit, its carry, and its range.
struct RealCase {
  const char* name;
  extended value;
  std::optional<double> expected;  // nullopt: the overflow fault
};

class StoreReal48Test : public ::testing::TestWithParam<RealCase> {};

TEST_P(StoreReal48Test, RoundsAndRanges) {
  const RealCase& c = GetParam();
  if (!c.expected) {
    EXPECT_THROW(StoreReal48(c.value), FloatFault);
    return;
  }
  const double value = StoreReal48(c.value);
  EXPECT_EQ(value, *c.expected);
  EXPECT_EQ(std::signbit(value), std::signbit(*c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Bits, StoreReal48Test,
    ::testing::Values(
        RealCase{"Exact", 1.0L + 0x1p-39L, 1.0 + 0x1p-39},
        RealCase{"FirstDroppedBitUp", 1.0L + 0x1p-40L, 1.0 + 0x1p-39},
        RealCase{"TieGoesAwayNotEven", 1.0L + 0x1p-39L + 0x1p-40L, 1.0 + 0x1p-38},
        RealCase{"BelowHalfDown", 1.0L + 0x1p-41L + 0x1p-63L, 1.0},
        RealCase{"NegativeTieAway", -(1.0L + 0x1p-40L), -(1.0 + 0x1p-39)},
        RealCase{"CarryIntoExponent", 2.0L - 0x1p-40L, 2.0},
        RealCase{"SmallestKept", 0x1p-128L, 0x1p-128},
        // Below 2^-128 it is zero before rounding, even where rounding would reach 2^-128.
        RealCase{"JustBelowSmallest", 0x1p-128L - 0x1p-192L, 0.0},
        RealCase{"NegativeZero", -0.0L, 0.0}, RealCase{"Denormal", 0x1p-16440L, 0.0},
        RealCase{"Largest", 0x1p127L - 0x1p87L, 0x1p127 - 0x1p87},
        RealCase{"LargestRoundsToOverflow", 0x1p127L - 0x1p86L, std::nullopt},
        RealCase{"TwoTo127", 0x1p127L, std::nullopt},
        RealCase{"NegativeTwoTo127", -0x1p127L, std::nullopt}),
    test::CaseName());

}  // namespace
}  // namespace paramcurve
