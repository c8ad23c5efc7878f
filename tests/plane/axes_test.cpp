/*
 * Checks the plane's x and y axes by their drawing calls: each test sets a window on a 500 by 500
 * plane, takes the recording canvas from record, draws an axis at 0 and compares the text
 * transcript of its pen, move, line, font, brush and text calls. Short windows are written out by
 * hand. A grid of windows is checked against steppedAxis, which replays the axis rules one index
 * at a time. Windows whose ticks are too many, or whose indices leave the 32-bit range, must show
 * only the line and the exponent. The faults of a reversed or empty range and the pixels the real
 * bitmap canvas inks are checked too.
 */
#include "plane/axes.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/fpu.h"
#include "plane/bitmap_canvas.h"
#include "plane/draw2d.h"
#include "plane_test_util.h"

namespace paramcurve {
namespace {

using test::faultOf;
using test::PrintTo;
using test::record;
using test::RecordingCanvas;
using Transcript = std::vector<std::string>;

// Every test starts from a fresh 500 by 500 plane and sets its own window before recording and
// drawing.
class Axes : public ::testing::Test {
 protected:
  void SetUp() override { plane.InitPlane(500, 500); }
  TDraw2D plane;
};

// As steppedAxis computes it, e ends a hair above 1 here, so -4e lies below -4 and the first tick
// is -3, and 4e passes 4 so the last is 2. Ticks fall every 62.5 columns, each a mark from row 247
// to 253 with its label 3 right and 5 below; 255 is clRed and 16777215 white.
TEST_F(Axes, DefaultWindowX) {
  plane.SetWindow(-4, 4, -4, 4);
  RecordingCanvas& canvas = record(plane);
  plane.DrawAxisX(-4, 4, 0, clRed);
  const Transcript expected = {
      "pen 255",         "move 0 250",     "line 500 250",   "font 255",        "pen 255",
      "move 62 247",     "line 62 253",    "text 65 255 -3", "move 125 247",    "line 125 253",
      "text 128 255 -2", "move 187 247",   "line 187 253",   "text 190 255 -1", "move 250 247",
      "line 250 253",    "text 253 255 0", "move 313 247",   "line 313 253",    "text 316 255 1",
      "move 375 247",    "line 375 253",   "text 378 255 2", "brush 16777215",  "text 460 255 *10",
      "text 480 251 0"};
  EXPECT_EQ(canvas.calls, expected);
  // The axis leaves its two ends, at height 0, as the plane's LineStart and LineEnd.
  EXPECT_EQ(plane.LineStart, (TRealPoint{-4, 0, 0}));
  EXPECT_EQ(plane.LineEnd, (TRealPoint{4, 0, 0}));
}

// The y axis runs from row 500 up to row 0. Its marks span columns 247 to 253 with labels 25 left
// and 15 above, and it sets no brush before its *10 label, placed 5 right of and 10 below the top
// end.
TEST_F(Axes, DefaultWindowY) {
  plane.SetWindow(-4, 4, -4, 4);
  RecordingCanvas& canvas = record(plane);
  plane.DrawAxisY(-4, 4, 0, clRed);
  const Transcript expected = {
      "pen 255",         "move 250 500",   "line 250 0",      "font 255",        "pen 255",
      "move 247 438",    "line 253 438",   "text 225 423 -3", "move 247 375",    "line 253 375",
      "text 225 360 -2", "move 247 313",   "line 253 313",    "text 225 298 -1", "move 247 250",
      "line 253 250",    "text 225 235 0", "move 247 187",    "line 253 187",    "text 225 172 1",
      "move 247 125",    "line 253 125",   "text 225 110 2",  "text 255 10 *10", "text 275 3 0"};
  EXPECT_EQ(canvas.calls, expected);
  EXPECT_EQ(plane.LineStart, (TRealPoint{0, -4, 0}));
  EXPECT_EQ(plane.LineEnd, (TRealPoint{0, 4, 0}));
}

// The axis as its rules describe it step by step: the scale search, the first tick found by
// stepping one index at a time from 0, and the tick loop. It serves as the oracle for windows
// near 0, where stepping is cheap. The marks and labels stand where the axis's layout puts them.
Transcript steppedAxis(const TDraw2D& plane, double min, double max, double at, bool xAxis) {
  const TAxisLayout& layout = xAxis ? kAxisXLayout : kAxisYLayout;
  Transcript t;
  auto text = [&](std::int32_t x, std::int32_t y, const std::string& s) {
    t.push_back("text " + std::to_string(x) + " " + std::to_string(y) + " " + s);
  };
  auto xy = [&](const char* op, std::int32_t x, std::int32_t y) {
    t.push_back(std::string(op) + " " + std::to_string(x) + " " + std::to_string(y));
  };
  t.push_back("pen 255");
  if (xAxis) {
    xy("move", plane.MapX(min), plane.MapY(at));
    xy("line", plane.MapX(max), plane.MapY(at));
  } else {
    xy("move", plane.MapX(at), plane.MapY(min));
    xy("line", plane.MapX(at), plane.MapY(max));
  }
  t.push_back("font 255");
  t.push_back("pen 255");
  // Scale search: e starts at 1e30 and drops by tenths, with n as the exponent, until the span
  // holds at least three steps. Each tenth is rounded back to double, so e drifts off the exact
  // power, and a span of exactly 3 still drops to the next scale. No scale above 1e30 is tried,
  // and for a zero or negative span the test never ends the loop.
  double e = 1e30;
  std::int32_t n = 30;
  const long double span = static_cast<long double>(max) - min;
  while (span / e < 3) {
    e = static_cast<double>(e * 0.1L);
    --n;
  }
  std::int32_t k;
  // From 1 upward, k becomes the largest index of at least 1 whose tick is at or below min, so a
  // window from 2.5 starts at tick 2, outside the window, and one from 0 at tick 1, never 0. Below
  // zero, k steps down from -1 to the lowest index whose tick is still at or above min.
  if (min >= 0) {
    k = 1;
    while (static_cast<long double>(k + 1) * e <= min) ++k;
  } else {
    k = -1;
    while (static_cast<long double>(k - 1) * e >= min) --k;
  }
  // The first tick is drawn unconditionally, and each later one only while the index after it
  // still lies within max: in the default window tick 3 is left out because 4e passes 4.
  for (;;) {
    const double p = static_cast<double>(static_cast<long double>(k) * e);
    const std::int32_t c = xAxis ? plane.MapX(p) : plane.MapX(at);
    const std::int32_t r = xAxis ? plane.MapY(at) : plane.MapY(p);
    xy("move", c + layout.tickFrom.dCol, r + layout.tickFrom.dRow);
    xy("line", c + layout.tickTo.dCol, r + layout.tickTo.dRow);
    // A label is the bare index k; the scale shows only in the exponent label.
    text(c + layout.tickLabel.dCol, r + layout.tickLabel.dRow, std::to_string(k));
    ++k;
    if (static_cast<long double>(k + 1) * e > max) break;
  }
  if (xAxis) t.push_back("brush 16777215");
  // The *10 and exponent labels hang off the max end of the axis.
  const std::int32_t c = xAxis ? plane.MapX(max) : plane.MapX(at);
  const std::int32_t r = xAxis ? plane.MapY(at) : plane.MapY(max);
  text(c + layout.timesLabel.dCol, r + layout.timesLabel.dRow, "*10");
  text(c + layout.exponentLabel.dCol, r + layout.exponentLabel.dRow, std::to_string(n));
  return t;
}

// The tick labels of a transcript: the texts drawn right after a tick mark.
std::vector<std::string> tickLabels(const Transcript& t) {
  std::vector<std::string> labels;
  for (std::size_t i = 1; i < t.size(); ++i) {
    // Only a tick label follows a line call: the axis line is followed by font, and the *10 label
    // by a text or a brush.
    if (t[i - 1].rfind("line ", 0) == 0 && t[i].rfind("text ", 0) == 0) {
      labels.push_back(t[i].substr(t[i].rfind(' ') + 1));
    }
  }
  return labels;
}

// Both ends are included.
std::vector<std::string> range(int from, int to) {
  std::vector<std::string> out;
  for (int k = from; k <= to; ++k) out.push_back(std::to_string(k));
  return out;
}

// A window on the axis under test, with the first and last tick index and the exponent label it
// must give.
struct WindowCase {
  std::string name;
  double min, max;
  int firstTick, lastTick;
  std::string exponent;
};

class AxisWindows : public Axes, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(AxisWindows, XAxisTicksAndExponent) {
  const WindowCase& w = GetParam();
  // The other axis keeps -4 to 4. Besides the expected labels, the whole transcript must equal the
  // oracle's.
  plane.SetWindow(w.min, w.max, -4, 4);
  RecordingCanvas& canvas = record(plane);
  plane.DrawAxisX(w.min, w.max, 0, clRed);
  EXPECT_EQ(tickLabels(canvas.calls), range(w.firstTick, w.lastTick));
  // The last call is the exponent label, so its last word is the exponent.
  EXPECT_EQ(canvas.calls.back().substr(canvas.calls.back().rfind(' ') + 1), w.exponent);
  EXPECT_EQ(canvas.calls, steppedAxis(plane, w.min, w.max, 0, true));
}

TEST_P(AxisWindows, YAxisTicksAndExponent) {
  const WindowCase& w = GetParam();
  plane.SetWindow(-4, 4, w.min, w.max);
  RecordingCanvas& canvas = record(plane);
  plane.DrawAxisY(w.min, w.max, 0, clRed);
  EXPECT_EQ(tickLabels(canvas.calls), range(w.firstTick, w.lastTick));
  EXPECT_EQ(canvas.calls.back().substr(canvas.calls.back().rfind(' ') + 1), w.exponent);
  EXPECT_EQ(canvas.calls, steppedAxis(plane, w.min, w.max, 0, false));
}

// Hundreds spans 800, so e is about 100 and the labels repeat the default's -3 to 2 with exponent
// 2. FarFromZero spans 2.5, under three units, so e is about 0.1 and tick 12345674 (at 1234567.4)
// is the largest at or below the start. MostTicks draws 800 ticks at e = 1e30.
INSTANTIATE_TEST_SUITE_P(
    Windows, AxisWindows,
    ::testing::Values(WindowCase{"Default", -4, 4, -3, 2, "0"},
                      WindowCase{"ZeroToThree", 0, 3, 1, 28, "-1"},
                      WindowCase{"ZeroToHalf", 0, 0.5, 1, 3, "-1"},
                      WindowCase{"FirstTickBelowTheWindow", 2.5, 10, 2, 8, "0"},
                      WindowCase{"ZeroInside", -0.5, 10, -1, 8, "0"},
                      WindowCase{"Negative", -10, -2, -9, -3, "0"},
                      WindowCase{"Hundreds", -400, 400, -3, 2, "2"},
                      WindowCase{"Tiny", 1e-300, 7e-300, 1, 5, "-300"},
                      WindowCase{"WidestScale", -4e31, 4e31, -39, 38, "30"},
                      WindowCase{"MostTicks", -4e32, 4e32, -400, 399, "30"},
                      WindowCase{"FarFromZero", 1234567.5, 1234570, 12345674, 12345698, "-1"}),
    test::CaseName());

TEST_F(Axes, ZeroToThreeTickPositions) {
  plane.SetWindow(0, 3, -4, 4);
  RecordingCanvas& canvas = record(plane);
  plane.DrawAxisX(0, 3, 0, clRed);
  // e is a little above 0.1 and KX = 500 / 3: tick k at about 16.67 k.
  EXPECT_EQ(canvas.calls[5], "move 17 247");
  EXPECT_EQ(canvas.calls[7], "text 20 255 1");
  // Tick 28 is the last: 29e still lies within 3, but 30e passes it.
  EXPECT_EQ(canvas.calls[5 + 3 * 27], "move 467 247");
  EXPECT_EQ(canvas.calls[7 + 3 * 27], "text 470 255 28");
  EXPECT_EQ(canvas.calls[canvas.calls.size() - 2], "text 460 255 *10");
  EXPECT_EQ(canvas.calls.back(), "text 480 251 -1");
}

// Ticks that would be too many, or whose indices leave the 32-bit range: the line and the
// exponent label are drawn, the ticks left out. (Far from 0 the window's own mapping is off
// by a few pixels, so the positions come from MapX and MapY.)
struct FarCase {
  std::string name;
  double min, max;
  std::string exponent;
};

class FarAxes : public Axes, public ::testing::WithParamInterface<FarCase> {};

TEST_P(FarAxes, XAxisHasLineAndExponentOnly) {
  const FarCase& w = GetParam();
  plane.SetWindow(w.min, w.max, -4, 4);
  RecordingCanvas& canvas = record(plane);
  plane.DrawAxisX(w.min, w.max, 0, clRed);
  // The line's ends and the label columns come from MapX itself, shifted by the layout's offsets.
  const std::string c1 = std::to_string(plane.MapX(w.min)), c2 = std::to_string(plane.MapX(w.max));
  const Transcript expected = {
      "pen 255",
      "move " + c1 + " 250",
      "line " + c2 + " 250",
      "font 255",
      "pen 255",
      "brush 16777215",
      "text " + std::to_string(plane.MapX(w.max) + kAxisXLayout.timesLabel.dCol) + " 255 *10",
      "text " + std::to_string(plane.MapX(w.max) + kAxisXLayout.exponentLabel.dCol) + " 251 " +
          w.exponent};
  EXPECT_EQ(canvas.calls, expected);
}

TEST_P(FarAxes, YAxisHasLineAndExponentOnly) {
  const FarCase& w = GetParam();
  plane.SetWindow(-4, 4, w.min, w.max);
  RecordingCanvas& canvas = record(plane);
  plane.DrawAxisY(w.min, w.max, 0, clRed);
  // On the y axis, x = 0 sits inside the -4 to 4 window, so the line keeps column 250 and the
  // labels columns 255 and 275.
  const Transcript expected = {
      "pen 255",
      "move 250 " + std::to_string(plane.MapY(w.min)),
      "line 250 " + std::to_string(plane.MapY(w.max)),
      "font 255",
      "pen 255",
      "text 255 " + std::to_string(plane.MapY(w.max) + kAxisYLayout.timesLabel.dRow) + " *10",
      "text 275 " + std::to_string(plane.MapY(w.max) + kAxisYLayout.exponentLabel.dRow) + " " +
          w.exponent};
  EXPECT_EQ(canvas.calls, expected);
}

// Indices pass 32 bits in FarFromZero (about 1e12 at e = 1000), FarNegative (about -1e15 at e =
// 1e5) and Widest. TooManyTicks would need about 1200 ticks at e = 1e30, where MostTicks' 800 are
// drawn. JustPast32Bits needs indices beyond 2147483647 at e = 1.
INSTANTIATE_TEST_SUITE_P(Windows, FarAxes,
                         ::testing::Values(FarCase{"FarFromZero", 1e15, 1e15 + 5000, "3"},
                                           FarCase{"Widest", -1e300, 1e300, "30"},
                                           FarCase{"TooManyTicks", -6e32, 6e32, "30"},
                                           FarCase{"JustPast32Bits", 2147483640, 2147483650, "0"},
                                           FarCase{"JustPast32BitsBelow", -2147483650, -2147483640,
                                                   "0"},
                                           FarCase{"FarNegative", -1e20 - 524288, -1e20, "5"}),
                         test::CaseName());

// Indices just below 2147483647 are still drawn: 2147483629 is the largest at or below the start,
// and 2147483639 is left out because the index after it passes 2147483640. steppedAxis is not used
// here, as it would step two billion indices up from 1.
TEST_F(Axes, TicksUpToThe32BitLimit) {
  plane.SetWindow(2147483630, 2147483640, -4, 4);
  RecordingCanvas& canvas = record(plane);
  plane.DrawAxisX(2147483630, 2147483640, 0, clRed);
  EXPECT_EQ(tickLabels(canvas.calls), range(2147483629, 2147483638));
}

TEST_F(Axes, ReversedWindowDrawsTheLineThenFaults) {
  plane.SetWindow(4, -4, 4, -4);
  RecordingCanvas& canvas = record(plane);
  // A reversed window faults with division by zero after the line, font and pen, before any tick
  // or label. calls is then cleared so that the y axis's transcript stands alone.
  EXPECT_EQ(faultOf([&] { plane.DrawAxisX(4, -4, 0, clRed); }), FaultKind::DivisionByZero);
  EXPECT_EQ(canvas.calls,
            (Transcript{"pen 255", "move 0 250", "line 500 250", "font 255", "pen 255"}));
  canvas.calls.clear();
  EXPECT_EQ(faultOf([&] { plane.DrawAxisY(4, -4, 0, clRed); }), FaultKind::DivisionByZero);
  EXPECT_EQ(canvas.calls,
            (Transcript{"pen 255", "move 250 500", "line 250 0", "font 255", "pen 255"}));
}

TEST_F(Axes, EmptyRangeIsInvalidOperation) {
  plane.SetWindow(-4, 4, -4, 4);
  record(plane);
  // A zero span faults as an invalid operation instead.
  EXPECT_EQ(faultOf([&] { plane.DrawAxisX(1, 1, 0, clRed); }), FaultKind::InvalidOperation);
}

// Through the real canvas on the default window: red (entry 5) lines and glyphs, white
// (entry 215) label backgrounds, and nothing else touched.
TEST_F(Axes, RealCanvasTouchesOnlyLinesAndLabelCells) {
  plane.SetWindow(-4, 4, -4, 4);
  // The label cells below assume text 10 pixels high.
  plane.Canvas().SetPenWidth(1);
  plane.Canvas().SetFontHeight(10);
  auto& real = dynamic_cast<TBitmapCanvas&>(plane.Canvas());
  // Without a font no glyphs would be inked, and the ink count per cell would fail.
  ASSERT_TRUE(real.FontAvailable());
  plane.DrawAxisX(-4, 4, 0, clRed);
  plane.DrawAxisY(-4, 4, 0, clRed);
  // Drawing leaves the canvas with the x axis's white brush and a red pen and font.
  EXPECT_EQ(real.BrushColor(), clWhite);
  EXPECT_EQ(real.PenColor(), clRed);
  EXPECT_EQ(real.FontColor(), clRed);

  // The same calls, recorded, give the label cells.
  TDraw2D recorded;
  // A second plane records the same two axes, because the real plane's canvas draws pixels and
  // keeps no transcript.
  recorded.InitPlane(500, 500);
  recorded.SetWindow(-4, 4, -4, 4);
  RecordingCanvas& canvas = record(recorded);
  recorded.DrawAxisX(-4, 4, 0, clRed);
  recorded.DrawAxisY(-4, 4, 0, clRed);
  struct Cell {
    std::int32_t x, y, w;
  };
  std::vector<Cell> cells;
  // Each text call gives a cell at its x and y, as wide as the real canvas measures the rest of
  // the call and 10 rows high. The 6 tick labels and 2 scale labels of each axis make 16.
  for (const std::string& call : canvas.calls) {
    if (call.rfind("text ", 0) != 0) continue;
    std::int32_t x = 0, y = 0;
    const char* p = call.data() + 5;
    p = std::from_chars(p, call.data() + call.size(), x).ptr + 1;
    p = std::from_chars(p, call.data() + call.size(), y).ptr + 1;
    cells.push_back({x, y, real.TextWidth(std::string_view(p))});
  }
  ASSERT_EQ(cells.size(), 16u);

  auto inCell = [&](std::int32_t c, std::int32_t r) {
    for (const Cell& cell : cells) {
      if (c >= cell.x && c < cell.x + cell.w && r >= cell.y && r < cell.y + 10) return true;
    }
    return false;
  };
  // Lines leave out their end pixel: a mark from row 247 to 253 inks rows 247 to 252, and the y
  // axis drawn up to row 0 inks rows 1 to 499.
  auto onLine = [&](std::int32_t c, std::int32_t r) {
    if (r == 250 || (c == 250 && r >= 1)) return true;
    for (std::int32_t t : {62, 125, 187, 250, 313, 375}) {
      if (c == t && r >= 247 && r <= 252) return true;
    }
    for (std::int32_t t : {438, 375, 313, 250, 187, 125}) {
      if (r == t && c >= 247 && c <= 252) return true;
    }
    return false;
  };
  const TBitmap& b = plane.Image1.Picture;
  std::vector<int> inkPerCell(cells.size());
  // Cells are tested before lines, so where a label overlaps a line, red and white are both
  // accepted. Every pixel outside cells and lines must still hold 255.
  for (std::int32_t r = 0; r < 500; ++r) {
    for (std::int32_t c = 0; c < 500; ++c) {
      const std::uint8_t v = b.ScanLine(r)[c];
      if (inCell(c, r)) {
        ASSERT_TRUE(v == 5 || v == 215) << c << "," << r << ": " << int{v};
      } else if (onLine(c, r)) {
        ASSERT_EQ(v, 5) << c << "," << r;
      } else {
        ASSERT_EQ(v, 255) << c << "," << r;
      }
      // Red pixels off the lines count as glyph ink for each cell they fall in; a label with no
      // more than 3 of them fails.
      if (v == 5 && !onLine(c, r)) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
          const Cell& cell = cells[i];
          if (c >= cell.x && c < cell.x + cell.w && r >= cell.y && r < cell.y + 10) {
            ++inkPerCell[i];
          }
        }
      }
    }
  }
  for (std::size_t i = 0; i < cells.size(); ++i) EXPECT_GT(inkPerCell[i], 3) << i;
}

}  // namespace
}  // namespace paramcurve
