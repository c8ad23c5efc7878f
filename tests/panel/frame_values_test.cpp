// The values an animation and a slider step through, and the texts they write into a field.
// Expected values are written as the shortest decimal of the double; expected texts exactly.
#include "panel/frame_values.h"

#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

#include "engine/fpu.h"
#include "panel/field_number.h"
#include "support/test_support.h"

namespace paramcurve {
namespace {

using test::PrintTo;

struct FrameCase {
  const char* name;
  const char* from;
  const char* to;
  std::int32_t frames;
  std::int32_t k;
  double value;
  const char* text;
};

class FrameFieldTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameFieldTest, GivesTheValueAndItsText) {
  const FrameCase& c = GetParam();
  EXPECT_EQ(FrameValue(c.from, c.to, c.frames, c.k), c.value);
  EXPECT_EQ(FrameFieldText(c.from, c.to, c.frames, c.k), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FrameFieldTest,
    ::testing::Values(
        // The slider's step 37 of 100 is frame 37 of 101.
        FrameCase{"SliderStep", "0", "10", 101, 37, 3.7, "3.7"},
        FrameCase{"LastFrameIsTo", "0", "10", 101, 100, 10.0, "10"},
        FrameCase{"FirstFrameIsFrom", "0.1", "0.2", 3, 0, 0.10000000000002274, "0.1"},
        FrameCase{"OneFrameIsFrom", "2.5", "9", 1, 0, 2.5, "2.5"},
        FrameCase{"Negative", "-4", "4", 11, 3, -1.6, "-1.6"},
        FrameCase{"NegativeRounds", "-1", "1", 3, 1, 0.0, "0"},
        // The 6-byte reals of the ends carry into the value; the text is the field's again.
        FrameCase{"DefaultTTo", "0", "6.2833", 5, 2, 3.141650000001391, "3.14165"},
        FrameCase{"FromAboveTo", "6.2833", "0", 5, 2, 3.141650000001391, "3.14165"},
        FrameCase{"SixByteEnds", "0.1", "0.2", 3, 1, 0.1500000000000341, "0.15"},
        // 1/3 as a double is not a 6-byte real: the text needs only the 6-byte real's digits.
        FrameCase{"Third", "0", "1", 4, 1, 0.3333333333333333, "0.3333333333333"},
        FrameCase{"Sixth", "0", "1", 7, 1, 0.16666666666666666, "0.1666666666667"},
        FrameCase{"HundredFrames", "1", "5", 100, 37, 2.494949494949495, "2.49494949495"},
        // Extended precision decides: formed in doubles these give 1.819100425848319e-13 and
        // 0.010487000001084823, whose texts differ.
        FrameCase{"CancellingEnds", "0.3", "-0.7", 11, 3, 1.8189892951256392e-13,
                  "1.818989295126e-13"},
        FrameCase{"ExtendedStep", "6.2833", "-4", 101, 61, 0.010487000001085107,
                  "0.01048700000109"},
        // Plain decimals from 1e-5 up to below 1e15, an exponent outside.
        FrameCase{"Tiny", "1e-7", "3e-7", 3, 1, 1.9999999999995065e-07, "2e-7"},
        FrameCase{"LowestPlain", "0.00001", "0.00003", 3, 0, 9.999999999996123e-06, "0.00001"},
        FrameCase{"BelowPlain", "0.000009", "0.000011", 3, 0, 8.999999999995123e-06, "9e-6"},
        FrameCase{"RoundsUpToPlain", "0", "0.00003", 4, 1, 1.000000000000075e-05, "0.00001"},
        FrameCase{"HighestPlain", "1e14", "9e14", 5, 1, 300000000000000.0, "300000000000000"},
        FrameCase{"Huge", "1e15", "3e15", 3, 1, 2000000000000000.0, "2e15"},
        FrameCase{"RoundsUpToHuge", "999999999999999", "1000000000000001", 3, 1, 1000000000000000.0,
                  "1e15"},
        FrameCase{"HugeNegative", "-1e30", "1e30", 7, 2, -3.333333333331782e+29,
                  "-3.333333333332e29"},
        FrameCase{"NearTheTop", "1e38", "-1e38", 4, 1, 3.333333333333061e+37, "3.33333333333e37"},
        // 1e-39 is below the 6-byte real's range: the field reads it as 0.
        FrameCase{"BelowTheRange", "1e-39", "1e-38", 10, 1, 1.111111111111375e-39, "1e-39"}),
    test::CaseName());

TEST(FrameValueTest, FieldTextsBeyondTheRangeFault) {
  EXPECT_EQ(test::faultOf([] { FrameValue("1e40", "0", 3, 1); }), FaultKind::Overflow);
  EXPECT_EQ(test::faultOf([] { FrameValue("0", "-2e38", 3, 1); }), FaultKind::Overflow);
}

struct TextCase {
  const char* name;
  double value;
  const char* text;
};

class FrameTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(FrameTextTest, WritesTheFirstTextThatReadsTheSame) {
  EXPECT_EQ(FrameText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FrameTextTest,
    ::testing::Values(
        TextCase{"Zero", 0.0, "0"}, TextCase{"Half", 0.5, "0.5"}, TextCase{"Whole", 100.0, "100"},
        TextCase{"WholeTwelveDigits", 123456789012.0, "123456789012"},
        TextCase{"DefaultTTo", 6.283300000002782, "6.2833"},
        TextCase{"LowestPlain", 1e-5, "0.00001"},
        TextCase{"JustBelowPlain", 9.999999990686775e-06, "9.99999999069e-6"},
        TextCase{"NegativeExponent", -2.5e-6, "-2.5e-6"},
        TextCase{"FifteenDigits", 999999999999999.9, "1e15"}, TextCase{"OneE15", 1e15, "1e15"},
        // Read as 0 by the field, as the value's own expansion is.
        TextCase{"BelowTheRange", 1e-40, "1e-40"}, TextCase{"LowInTheRange", 3e-39, "3e-39"},
        // Halfway between two 6-byte reals, where every text of 17 digits or
        // fewer lies on the lower side: the field rounds the value itself up.
        TextCase{"HalfwayBetweenReals", 0x1.6b22b7a369p+2, "5.673993978100043023"},
        // Beyond the field's range: 17 digits, refused as the value is.
        TextCase{"TwoTo127", 0x1p127, "1.7014118346046923e38"},
        TextCase{"RoundsUpTo2To127", 0x1.ffffffffffp126, "1.7014118346039186e38"},
        TextCase{"HugeDouble", -1.5e300, "-1.5000000000000001e300"}),
    test::CaseName());

// Significant digits of a text: the trailing zeros of a whole number ("300") are not.
int significantDigits(const std::string& text) {
  std::string mantissa = text.substr(0, text.find('e'));
  if (mantissa.find('.') == std::string::npos) {
    while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
  }
  int count = 0;
  for (const char c : mantissa) {
    if (c >= '1' && c <= '9') ++count;
    if (c == '0' && count > 0) ++count;
  }
  return count;
}

// Whether some text of the value with fewer digits reads as the same 6-byte real.
bool fewerDigitsServe(double value, int digits) {
  for (int fewer = 1; fewer < digits; ++fewer) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                         std::chars_format::scientific, fewer - 1);
    try {
      if (FieldNumber(std::string(buffer, end)) == StoreReal48(value)) return true;
    } catch (const FloatFault&) {
    }
  }
  return false;
}

// The rule itself, over the slider's steps of a few ranges: each text reads as the value's
// 6-byte real, and the value written with fewer significant digits does not.
TEST(FrameTextTest, EveryStepIsTheFirstTextThatReadsTheSame) {
  const std::vector<std::pair<const char*, const char*>> ranges = {
      {"0", "10"}, {"-3.7", "0.013"}, {"1e-7", "2.5e-6"}, {"6.2833", "-6.2833"}, {"1e14", "1e16"}};
  for (const auto& [from, to] : ranges) {
    for (std::int32_t step = 0; step <= kSliderSteps; ++step) {
      const double value = FrameValue(from, to, kSliderSteps + 1, step);
      const std::string text = FrameText(value);
      SCOPED_TRACE(std::string(from) + " to " + to + ", step " + std::to_string(step) + ": " +
                   text);
      EXPECT_EQ(FieldNumber(text), StoreReal48(value));
      EXPECT_FALSE(fewerDigitsServe(value, significantDigits(text)));
    }
  }
}

TEST(SliderTest, StepKIsFrameKOf101) {
  EXPECT_EQ(SliderValue(0, 10, 37), FrameValue(0, 10, 101, 37));
  EXPECT_EQ(SliderValue(-4, 4, 100), 4.0);
  EXPECT_EQ(SliderValue(1, 5, 0), 1.0);
}

struct StepCase {
  const char* name;
  double from, to, value;
  std::int32_t step;
};

class SliderStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(SliderStepTest, PlacesTheHandleAtTheNearestStep) {
  const StepCase& c = GetParam();
  EXPECT_EQ(SliderStep(c.from, c.to, c.value), c.step);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SliderStepTest,
    ::testing::Values(StepCase{"OnAStep", 0, 10, 3.7, 37}, StepCase{"Nearer", 0, 10, 3.74, 37},
                      StepCase{"NearerAbove", 0, 10, 3.76, 38},
                      StepCase{"HalfwayTakesTheLower", 0, 1, 0.375, 37},
                      StepCase{"BelowFrom", 0, 10, -5, 0}, StepCase{"BeyondTo", 0, 10, 99, 100},
                      StepCase{"FromAboveTo", 10, 0, 2.5, 75},
                      StepCase{"FromAboveToBeyond", 10, 0, 11, 0},
                      StepCase{"FromEqualsTo", 5, 5, 5, 0},
                      // The defaults' 6-byte value of 6.2833 lies on the last step.
                      StepCase{"LastStep", 0, 6.283300000002782, 6.283300000002782, 100}),
    test::CaseName());

TEST(LoopTest, NamesReadBackAndNothingElseReads) {
  for (const TLoop loop : {TLoop::Once, TLoop::Loop, TLoop::Bounce}) {
    EXPECT_EQ(LoopFromName(LoopName(loop)), loop);
  }
  EXPECT_EQ(LoopName(TLoop::Bounce), "bounce");
  EXPECT_FALSE(LoopFromName("Loop"));
  EXPECT_FALSE(LoopFromName(""));
  EXPECT_FALSE(LoopFromName("back-and-forth"));
}

struct PassCase {
  const char* name;
  std::int32_t frames;
  TLoop loop;
  std::vector<std::int32_t> pass;
};

class PassTest : public ::testing::TestWithParam<PassCase> {};

TEST_P(PassTest, ShowsEveryFrameOnceAndBouncesWithoutTheEnds) {
  const PassCase& c = GetParam();
  std::vector<std::int32_t> pass;
  for (std::int32_t i = 0; i < PassLength(c.frames, c.loop); ++i) {
    pass.push_back(PassFrame(c.frames, c.loop, i));
  }
  EXPECT_EQ(pass, c.pass);
}

INSTANTIATE_TEST_SUITE_P(Passes, PassTest,
                         ::testing::Values(PassCase{"Once", 4, TLoop::Once, {0, 1, 2, 3}},
                                           PassCase{"Loop", 4, TLoop::Loop, {0, 1, 2, 3}},
                                           PassCase{"Bounce", 4, TLoop::Bounce, {0, 1, 2, 3, 2, 1}},
                                           PassCase{"BounceThree", 3, TLoop::Bounce, {0, 1, 2, 1}},
                                           PassCase{"BounceTwo", 2, TLoop::Bounce, {0, 1}},
                                           PassCase{"BounceOne", 1, TLoop::Bounce, {0}},
                                           PassCase{"OnceOne", 1, TLoop::Once, {0}}),
                         test::CaseName());

}  // namespace
}  // namespace paramcurve
