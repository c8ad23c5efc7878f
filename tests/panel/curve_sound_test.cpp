// The plot as sound, measured from the samples as a listener's instrument would: the length,
// the WAV header, each point's pitch by its zero crossings, its balance by the peaks of the two
// channels, the click and silence of a point off the window, and the same bytes for the same
// fields.
#include "panel/curve_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "panel/control_panel.h"
#include "panel/start_up.h"
#include "plane/draw2d.h"
#include "support/test_support.h"

namespace paramcurve {
namespace {

constexpr double kAmplitude = 0.3 * 32767.0;
constexpr int kEdge = 220;  // 5 ms: the fades and the click
constexpr double kPi = std::numbers::pi;

// The samples of one channel (0 left, 1 right) over frames [begin, end).
std::vector<double> channel(const std::vector<std::int16_t>& samples, int which, int begin,
                            int end) {
  std::vector<double> out;
  for (int f = begin; f < end; ++f) out.push_back(samples[static_cast<std::size_t>(2 * f + which)]);
  return out;
}

std::vector<double> sum(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> out(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) out[i] = a[i] + b[i];
  return out;
}

double peak(const std::vector<double>& v) {
  double p = 0.0;
  for (const double x : v) p = std::max(p, std::fabs(x));
  return p;
}

// The frequency from the upward zero crossings, each placed between its two samples by linear
// interpolation: whole periods between the first and the last.
double crossingHz(const std::vector<double>& v) {
  double first = -1.0, last = -1.0;
  int crossings = 0;
  for (std::size_t i = 1; i < v.size(); ++i) {
    if (v[i - 1] < 0.0 && v[i] >= 0.0) {
      const double at = static_cast<double>(i - 1) + v[i - 1] / (v[i - 1] - v[i]);
      if (crossings == 0) first = at;
      last = at;
      ++crossings;
    }
  }
  if (crossings < 2) return 0.0;
  return (crossings - 1) * static_cast<double>(kSoundRate) / (last - first);
}

// A point as the listener should hear it: a pixel on the surface, or off the window.
struct Heard {
  bool visible;
  int col = 0, row = 0;
};
constexpr Heard kOff{false};
constexpr Heard at(int col, int row) {
  return Heard{true, col, row};
}

double expectedHz(const Heard& h) {
  return 220.0 * std::pow(4.0, (499.0 - h.row) / 499.0);
}
double leftGain(const Heard& h) {
  return std::cos(kPi / 2.0 * h.col / 499.0);
}
double rightGain(const Heard& h) {
  return std::sin(kPi / 2.0 * h.col / 499.0);
}

// Every curve is drawn in a world window of 0 .. 500 both ways, where x is the column and
// 500 - y the row, and t steps by whole numbers; the Draw command samples one step past t-to.
TPanelTexts curveFields(const char* x, const char* y, const char* t1, const char* t2,
                        const char* segments) {
  TPanelTexts fields;
  fields.EditEq1 = x;
  fields.EditEq2 = y;
  fields.EditX1 = "0";
  fields.EditX2 = "500";
  fields.EditY1 = "0";
  fields.EditY2 = "500";
  fields.EditT1 = t1;
  fields.EditT2 = t2;
  fields.EditSeg = segments;
  return fields;
}

struct CurveCase {
  const char* name;
  TPanelTexts fields;
  std::vector<Heard> points;
};

using test::PrintTo;

const CurveCase kCurves[] = {
    {"HorizontalLineAtTheTop",
     curveFields("t", "500", "4", "454", "10"),
     {at(4, 0), at(49, 0), at(94, 0), at(139, 0), at(184, 0), at(229, 0), at(274, 0), at(319, 0),
      at(364, 0), at(409, 0), at(454, 0), at(499, 0)}},
    {"HorizontalLineAtTheBottomRightToLeft",
     curveFields("503-t", "1", "4", "454", "10"),
     {at(499, 499), at(454, 499), at(409, 499), at(364, 499), at(319, 499), at(274, 499),
      at(229, 499), at(184, 499), at(139, 499), at(94, 499), at(49, 499), at(4, 499)}},
    {"RisingDiagonal",
     curveFields("t", "t-3", "4", "454", "10"),
     {at(4, 499), at(49, 454), at(94, 409), at(139, 364), at(184, 319), at(229, 274), at(274, 229),
      at(319, 184), at(364, 139), at(409, 94), at(454, 49), at(499, 4)}},
    // Out through the top, back in, and out through the bottom.
    {"LeavingTheWindow",
     curveFields("40*t+250", "600-20*t*t", "-5", "5", "10"),
     {at(50, 400), at(90, 220), at(130, 80), kOff, kOff, kOff, kOff, kOff, at(370, 80),
      at(410, 220), at(450, 400), kOff}},
};

class CurveSoundTest : public ::testing::TestWithParam<CurveCase> {
 protected:
  void SetUp() override {
    const TDrawOutcome outcome = drawSound(GetParam().fields, samples_);
    ASSERT_EQ(outcome.kind, TDrawOutcome::Kind::Drawn) << outcome.Text;
    ASSERT_EQ(outcome.Points, GetParam().points.size());
  }
  int count() const { return static_cast<int>(GetParam().points.size()); }
  std::vector<std::int16_t> samples_;
};

TEST_P(CurveSoundTest, LastsThreeSecondsInAWaveOfSixteenBitStereo) {
  ASSERT_EQ(samples_.size(), 2u * 3 * 44100);
  const std::string wave = waveFile(samples_);
  ASSERT_EQ(wave.size(), 44u + 4u * 3 * 44100);
  // 529200 data bytes; the RIFF size counts the 36 header bytes after it as well.
  const unsigned char header[44] = {'R', 'I', 'F',  'F',  0x54, 0x13, 0x08, 0x00, 'W',  'A',  'V',
                                    'E', 'f', 'm',  't',  ' ',  16,   0,    0,    0,    1,    0,
                                    2,   0,   0x44, 0xAC, 0,    0,    0x10, 0xB1, 2,    0,    4,
                                    0,   16,  0,    'd',  'a',  't',  'a',  0x30, 0x13, 0x08, 0x00};
  EXPECT_EQ(wave.substr(0, 44), std::string(std::begin(header), std::end(header)));
  // The samples follow, little-endian.
  for (std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{300}, samples_.size() - 1}) {
    const auto lo = static_cast<unsigned char>(wave[44 + 2 * i]);
    const auto hi = static_cast<unsigned char>(wave[45 + 2 * i]);
    EXPECT_EQ(static_cast<std::int16_t>(lo | hi << 8), samples_[i]) << i;
  }
}

TEST_P(CurveSoundTest, EachVisiblePointHoldsItsPitchAndBalance) {
  for (int i = 0; i < count(); ++i) {
    const Heard& h = GetParam().points[static_cast<std::size_t>(i)];
    if (!h.visible) continue;
    // Twelve points share the three seconds alike; away from the hold's edges the fades at
    // the sound's ends do not reach.
    const int begin = i * 11025 + 256, end = (i + 1) * 11025 - 256;
    const std::vector<double> left = channel(samples_, 0, begin, end);
    const std::vector<double> right = channel(samples_, 1, begin, end);
    const double hz = expectedHz(h);
    EXPECT_NEAR(crossingHz(sum(left, right)), hz, hz / 100.0) << "point " << i;
    // The sampled peak falls short of the true one by at most 1 - cos(pi / 50) at 880 Hz.
    const double wantLeft = kAmplitude * leftGain(h), wantRight = kAmplitude * rightGain(h);
    EXPECT_LE(peak(left), wantLeft + 0.5) << "point " << i;
    EXPECT_GE(peak(left), wantLeft * 0.997 - 0.5) << "point " << i;
    EXPECT_LE(peak(right), wantRight + 0.5) << "point " << i;
    EXPECT_GE(peak(right), wantRight * 0.997 - 0.5) << "point " << i;
  }
}

// Off the window: both ears alike, a 2 kHz burst that dies away within 5 ms, then silence to
// the end of the hold.
TEST_P(CurveSoundTest, APointOffTheWindowIsAClickThenSilence) {
  for (int i = 0; i < count(); ++i) {
    if (GetParam().points[static_cast<std::size_t>(i)].visible) continue;
    const int begin = i * 11025, end = (i + 1) * 11025;
    const std::vector<double> click = channel(samples_, 0, begin, begin + kEdge);
    EXPECT_EQ(click, channel(samples_, 1, begin, begin + kEdge)) << "point " << i;
    EXPECT_NEAR(crossingHz(click), 2000.0, 20.0) << "point " << i;
    const std::vector<double> firstMs(click.begin(), click.begin() + 44);
    const std::vector<double> lastMs(click.end() - 44, click.end());
    EXPECT_GT(peak(firstMs), 0.5 * kAmplitude) << "point " << i;
    EXPECT_LE(peak(firstMs), kAmplitude + 0.5) << "point " << i;
    EXPECT_LT(peak(lastMs), peak(firstMs) / 20.0) << "point " << i;
    EXPECT_EQ(peak(channel(samples_, 0, begin + kEdge, end)), 0.0) << "point " << i;
    EXPECT_EQ(peak(channel(samples_, 1, begin + kEdge, end)), 0.0) << "point " << i;
  }
}

// The phase runs on from one visible point into the next: scaled back to a unit sine, the step
// across a boundary is no larger than one sample's step of the higher tone. After silence the
// tone starts afresh at a zero sample.
TEST_P(CurveSoundTest, TheToneRunsOnWithoutAStepBetweenPoints) {
  const auto& points = GetParam().points;
  for (int i = 1; i < count(); ++i) {
    const Heard& before = points[static_cast<std::size_t>(i - 1)];
    const Heard& after = points[static_cast<std::size_t>(i)];
    if (!after.visible) continue;
    const int b = i * 11025;
    if (!before.visible) {
      EXPECT_EQ(samples_[static_cast<std::size_t>(2 * b)], 0) << "point " << i;
      EXPECT_EQ(samples_[static_cast<std::size_t>(2 * b + 1)], 0) << "point " << i;
      continue;
    }
    auto unit = [&](int frame, const Heard& h) {
      const double both = samples_[static_cast<std::size_t>(2 * frame)] +
                          samples_[static_cast<std::size_t>(2 * frame + 1)];
      return both / (kAmplitude * (leftGain(h) + rightGain(h)));
    };
    const double step = 2.0 * kPi * std::max(expectedHz(before), expectedHz(after)) / 44100.0;
    EXPECT_LE(std::fabs(unit(b, after) - unit(b - 1, before)), step + 0.002) << "point " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Curves, CurveSoundTest, ::testing::ValuesIn(kCurves), test::CaseName{});

TEST(CurveSound, FadesInAndOutOverFiveMillisecondsAtTheEnds) {
  std::vector<std::int16_t> samples;
  drawSound(kCurves[0].fields, samples);
  const int frames = static_cast<int>(samples.size() / 2);
  for (int k = 0; k < kEdge; ++k) {
    for (int which : {0, 1}) {
      const double limit = kAmplitude * k / kEdge + 0.5;
      EXPECT_LE(std::abs(samples[static_cast<std::size_t>(2 * k + which)]), limit) << k;
      EXPECT_LE(std::abs(samples[static_cast<std::size_t>(2 * (frames - 1 - k) + which)]), limit)
          << k;
    }
  }
}

TEST(CurveSound, TheSameFieldsGiveTheSameBytes) {
  for (const CurveCase& c : kCurves) {
    std::vector<std::int16_t> first, second;
    drawSound(c.fields, first);
    drawSound(c.fields, second);
    EXPECT_EQ(waveFile(first), waveFile(second)) << c.name;
    // The plane that shows the picture, after another plot, gives the same sound.
    auto plane = std::make_unique<TDraw2D>();
    StartUpPlane(*plane);
    TControl_Panel panel;
    panel.Param_Curve(TPanelTexts{}, *plane);
    const TDrawOutcome outcome = panel.Param_Curve(c.fields, *plane);
    ASSERT_EQ(panel.Drawn.size(), 1u) << c.name;
    EXPECT_EQ(panel.Drawn.front().Count, outcome.Points) << c.name;
    EXPECT_EQ(curveSamples(*plane, panel.Drawn.front()), first) << c.name;
  }
}

TEST(CurveSound, NothingWhenTheDrawCommandDidNotDraw) {
  std::vector<std::int16_t> samples{1, 2};
  TPanelTexts message = kCurves[0].fields;
  message.EditEq1 = "t+";
  EXPECT_EQ(drawSound(message, samples).kind, TDrawOutcome::Kind::Message);
  EXPECT_TRUE(samples.empty());
  samples = {1, 2};
  TPanelTexts fault = kCurves[0].fields;
  fault.EditSeg = "0";
  EXPECT_EQ(drawSound(fault, samples).kind, TDrawOutcome::Kind::Fault);
  EXPECT_TRUE(samples.empty());
}

// In a plot of several curves the sound is one curve's, as that curve alone sounds: the curve
// asked for when it is shown, else the first shown.
TEST(CurveSound, OfSeveralCurvesOneCurveIsHeard) {
  TPanelTexts fields = kCurves[0].fields;
  ASSERT_TRUE(AddCurve(fields, 1));
  FieldText(fields, curveField(2, TCurvePart::X)) = "2*cos(t)";
  FieldText(fields, curveField(2, TCurvePart::Segments)) = "40";
  ASSERT_TRUE(AddCurve(fields, 2));
  FieldText(fields, curveField(3, TCurvePart::Y)) = "-1";
  std::vector<std::int16_t> alone[4], heard;
  for (std::size_t k = 1; k <= 3; ++k) drawSound(SingleCurve(fields, k), alone[k]);
  ASSERT_NE(alone[1], alone[2]);
  ASSERT_NE(alone[2], alone[3]);
  int points = 0;
  for (std::size_t k = 1; k <= 3; ++k) {
    ASSERT_EQ(drawSound(fields, heard, k, &points).kind, TDrawOutcome::Kind::Drawn);
    EXPECT_EQ(heard, alone[k]) << k;
    EXPECT_EQ(points, k == 1 ? kCurves[0].points.size() : 42u) << k;
  }
  drawSound(fields, heard);
  EXPECT_EQ(heard, alone[1]);
  // Curve 1 hidden: the first shown is curve 2, and a hidden curve asked for is not heard.
  FieldFlag(fields, TPanelField::Hidden1) = true;
  drawSound(fields, heard);
  EXPECT_EQ(heard, alone[2]);
  drawSound(fields, heard, 1);
  EXPECT_EQ(heard, alone[2]);
  // Every curve hidden: the Draw draws, and nothing sounds.
  for (std::size_t k = 2; k <= 3; ++k) FieldFlag(fields, curveField(k, TCurvePart::Hidden)) = true;
  EXPECT_EQ(drawSound(fields, heard, 0, &points).kind, TDrawOutcome::Kind::Drawn);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(points, 0);
}

// A point whose pixel cannot be formed is heard like any point off the window, and the sound
// goes on past it. A curve that starts off the window clicks at once, at full strength: the
// fade at the start is the tone's.
TEST(CurveSound, APointThatCannotBeMappedIsHeardOffTheWindow) {
  auto plane = std::make_unique<TDraw2D>();
  StartUpPlane(*plane);
  plane->SetWindow(0.0, 500.0, 0.0, 500.0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  TDrawnCurve curve;
  curve.Points[0] = {1e300, 100.0};
  curve.Points[1] = {100.0, 100.0};
  curve.Points[2] = {100.0, nan};
  curve.Points[3] = {499.0, 500.0};
  curve.Points[4] = {-1.0, 250.0};
  curve.Count = 5;
  const std::vector<std::int16_t> samples = curveSamples(*plane, curve);
  ASSERT_EQ(samples.size(), 2u * 3 * 44100);
  const int hold = 3 * 44100 / 5;
  for (int i : {0, 2, 4}) {
    EXPECT_GT(peak(channel(samples, 0, i * hold, i * hold + kEdge)), 0.5 * kAmplitude) << i;
    EXPECT_EQ(peak(channel(samples, 0, i * hold + kEdge, (i + 1) * hold)), 0.0) << i;
  }
  EXPECT_NEAR(crossingHz(channel(samples, 1, 3 * hold + 256, 4 * hold - 256)), 880.0, 8.8);
}

// count * 10 ms within 3 s .. 20 s; 801 points, the most a Draw samples, last 8.01 s, so the
// upper bound is never reached.
TEST(CurveSound, LengthAndHolds) {
  struct {
    int count;
    std::int32_t frames;
  } const lengths[] = {{-1, 0},       {0, 0},        {1, 132300},   {12, 132300},  {300, 132300},
                       {301, 132741}, {801, 353241}, {802, 353241}, {5000, 353241}};
  for (const auto& l : lengths) EXPECT_EQ(soundFrames(l.count), l.frames) << l.count;

  for (int n : {1, 7, 12, 299, 300, 301, 801}) {
    const std::int32_t frames = soundFrames(n);
    ASSERT_EQ(holdStart(n, 0), 0) << n;
    ASSERT_EQ(holdStart(n, n), frames) << n;
    for (int i = 0; i < n; ++i) {
      const std::int32_t begin = holdStart(n, i), end = holdStart(n, i + 1);
      ASSERT_GE(end - begin, frames / n) << n << " " << i;
      ASSERT_LE(end - begin, frames / n + 1) << n << " " << i;
      for (std::int32_t f = begin; f < end; ++f) ASSERT_EQ(pointAtFrame(n, f), i) << n << " " << f;
    }
  }
}

TEST(CurveSound, AnEmptySoundIsAHeaderAlone) {
  const std::string wave = waveFile({});
  ASSERT_EQ(wave.size(), 44u);
  EXPECT_EQ(wave.substr(4, 4), std::string("\x24\0\0\0", 4));
  EXPECT_EQ(wave.substr(40, 4), std::string(4, '\0'));
}

TEST(CurveSound, WritesTheWaveThroughTheFileWriter) {
  std::vector<std::int16_t> samples;
  drawSound(kCurves[3].fields, samples);
  const std::filesystem::path folder = test::ScratchFolder();
  const std::filesystem::path file = folder / "curve.wav";
  ASSERT_EQ(writeSoundFile(file.string(), samples), "");
  std::ifstream in(file, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, waveFile(samples));
  EXPECT_NE(writeSoundFile(folder.string(), samples), "");
}

}  // namespace
}  // namespace paramcurve
