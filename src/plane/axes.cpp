// The axes: a line across the window, tick marks at whole multiples of a scale e = 10^n (as
// reached by repeated multiplication), each labelled with its multiple, and "*10" with the
// exponent n near the axis's upper end. Everything goes through the canvas.
#include "plane/axes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/fpu.h"
#include "plane/draw2d.h"

namespace paramcurve {

namespace {

// The products and quotients of the axis rules are formed with a 64-bit significand and
// compared unrounded; the factor is the extended value nearest 0.1.
constexpr extended kScaleFactor = 0.1L;
constexpr double kScaleStart = 1e30;
constexpr std::int32_t kExponentStart = 30;

// An axis with more ticks than this, or one whose tick indices would leave the 32-bit range,
// is drawn without ticks: only the line and the exponent label. Windows of a usual width get
// at most about thirty ticks; only windows wider than some 10^33 or lying 2^31 scale steps or
// more from 0 (10^15 .. 10^15 + 5000, say) come near either limit, and ticking them would
// cost hundreds of millions of canvas calls or an index that no 32-bit integer holds.
constexpr std::int64_t kMaxTicks = 1000;

// Estimates beyond this are out of the 32-bit range whatever the correction.
constexpr extended kIndexEstimateLimit = 4294967296.0L;

struct Ticks {
  std::int32_t first = 0;
  std::int32_t last = 0;
};

struct Scale {
  double e = kScaleStart;
  std::int32_t n = kExponentStart;
};

// e starts at the double nearest 10^30 and is multiplied by 0.1 (in extended, stored as a
// double) until (max - min) / e reaches 3. A reversed window never gets there: e underflows
// to 0 and the quotient is the division fault (the invalid operation when max = min).
Scale findScale(double min, double max) {
  Scale s;
  const extended span = static_cast<extended>(max) - min;
  for (;;) {
    if (!(checkedDivide(span, s.e) < 3)) return s;
    s.e = storeDouble(s.e * kScaleFactor);
    --s.n;
  }
}

extended product(std::int64_t k, double e) {
  return static_cast<extended>(k) * e;
}

// The smallest m with m * e > v, or nothing when it lies far outside the 32-bit range. The
// estimate from the quotient is corrected with the exact extended test, which is monotonic
// in m, so the answer is the one a search stepping one index at a time would reach.
std::optional<std::int64_t> firstAbove(double v, double e) {
  const extended estimate = std::floor(static_cast<extended>(v) / e);
  if (!(std::fabs(estimate) < kIndexEstimateLimit)) return std::nullopt;
  auto m = static_cast<std::int64_t>(estimate) + 1;
  while (product(m - 1, e) > v) --m;
  while (!(product(m, e) > v)) ++m;
  return m;
}

// The largest m with m * e < v, likewise.
std::optional<std::int64_t> lastBelow(double v, double e) {
  const extended estimate = std::ceil(static_cast<extended>(v) / e);
  if (!(std::fabs(estimate) < kIndexEstimateLimit)) return std::nullopt;
  auto m = static_cast<std::int64_t>(estimate) - 1;
  while (product(m + 1, e) < v) ++m;
  while (!(product(m, e) < v)) --m;
  return m;
}

// The first tick is what the stepping search from 0 finds: for min >= 0 the first k >= 1
// with (k + 1) * e > min, for min < 0 the first k <= -1 with (k - 1) * e < min. After it,
// tick k follows while (k + 1) * e <= max, so the last is max(first, m - 2) where m is the
// smallest index with m * e > max. Every index the loop touches, k + 2 at the end and k - 1
// in the search for a negative min, must fit 32 bits.
std::optional<Ticks> findTicks(double min, double max, double e) {
  std::int64_t first = 0;
  if (min >= 0) {
    const auto m = firstAbove(min, e);
    if (!m) return std::nullopt;
    first = std::max<std::int64_t>(1, *m - 1);
  } else {
    const auto m = lastBelow(min, e);
    if (!m) return std::nullopt;
    first = std::min<std::int64_t>(-1, *m + 1);
  }
  const auto above = firstAbove(max, e);
  if (!above) return std::nullopt;
  const std::int64_t last = std::max(first, *above - 2);
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  if (first - 1 < lo || last + 2 > hi || last - first + 1 > kMaxTicks) return std::nullopt;
  return Ticks{static_cast<std::int32_t>(first), static_cast<std::int32_t>(last)};
}

// Each tick's index and the world value it stands at, first to last.
template <typename Visit>
void forEachTick(const Ticks& ticks, double e, Visit visit) {
  for (std::int32_t k = ticks.first;; ++k) {
    visit(k, storeDouble(static_cast<extended>(k) * e));
    if (k == ticks.last) break;
  }
}

// The pixel (a column, or a row) of each tick the axis from min to max would get, as MapX or
// MapY gives it. None where the scale search or the tick rule finds no tick or faults: the grid
// is an aid drawn before anything else, and what the axes would make of such a window is for
// the axes to say. A tick that cannot be mapped is left out alone.
template <typename Map>
std::vector<std::int32_t> tickPixels(double min, double max, Map map) {
  std::vector<std::int32_t> pixels;
  std::optional<Ticks> ticks;
  Scale s;
  try {
    s = findScale(min, max);
    ticks = findTicks(min, max, s.e);
  } catch (const FloatFault&) {
    return pixels;
  }
  if (!ticks) return pixels;
  try {
    forEachTick(*ticks, s.e, [&](std::int32_t, double p) {
      try {
        pixels.push_back(map(p));
      } catch (const FloatFault&) {
        // this tick alone lies beyond the 32-bit pixels; the others still get their lines
      }
    });
  } catch (const FloatFault&) {
    pixels.clear();
  }
  return pixels;
}

// Pixel offsets wrap as 32-bit integers do on the original platform; positions that far out
// are off the surface either way.
std::int32_t shifted(std::int32_t v, std::int32_t d) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) + static_cast<std::uint32_t>(d));
}

struct DecimalText {
  std::array<char, 16> buf{};
  std::size_t size = 0;
  explicit DecimalText(std::int32_t v) {
    size = static_cast<std::size_t>(std::to_chars(buf.data(), buf.data() + buf.size(), v).ptr -
                                    buf.data());
  }
  std::string_view view() const { return {buf.data(), size}; }
};

// The pixel of the axis's point at `along` (on an x axis lying at y = at, the point (along,
// at)). On both axes x is mapped before y, as the axis rules order the two mappings.
TPixelPoint axisPixel(const TDraw2D& plane, const TAxisLayout& layout, double along, double at) {
  return layout.alongX ? plane.MapPoint({along, at, 0.0}) : plane.MapPoint({at, along, 0.0});
}

TPixelPoint offsetBy(TPixelPoint p, TPixelOffset d) {
  return {shifted(p.Col, d.dCol), shifted(p.Row, d.dRow)};
}

// The axis from min to max lying at `at`, as its layout places the marks and labels: the line,
// the colours, the scale search, the ticks with their labels, then "*10" and the exponent.
// The exponent label's point is mapped again after "*10" has been drawn.
void drawAxis(TDraw2D& plane, const TAxisLayout& layout, double min, double max, double at,
              TColor colour) {
  if (layout.alongX) {
    plane.AxisLineX(min, max, at, colour);
  } else {
    plane.AxisLineY(min, max, at, colour);
  }
  TCanvas& canvas = plane.Canvas();
  canvas.SetFontColor(colour);
  canvas.SetPenColor(colour);
  const Scale s = findScale(min, max);
  if (const auto ticks = findTicks(min, max, s.e)) {
    forEachTick(*ticks, s.e, [&](std::int32_t k, double p) {
      const TPixelPoint tick = axisPixel(plane, layout, p, at);
      const TPixelPoint from = offsetBy(tick, layout.tickFrom);
      const TPixelPoint to = offsetBy(tick, layout.tickTo);
      const TPixelPoint label = offsetBy(tick, layout.tickLabel);
      canvas.MoveTo(from.Col, from.Row);
      canvas.LineTo(to.Col, to.Row);
      canvas.TextOut(label.Col, label.Row, DecimalText(k).view());
    });
  }
  if (layout.whiteBrush) canvas.SetBrushColor(clWhite);
  const TPixelPoint times = offsetBy(axisPixel(plane, layout, max, at), layout.timesLabel);
  canvas.TextOut(times.Col, times.Row, "*10");
  const TPixelPoint exponent = offsetBy(axisPixel(plane, layout, max, at), layout.exponentLabel);
  canvas.TextOut(exponent.Col, exponent.Row, DecimalText(s.n).view());
}

}  // namespace

void TDraw2D::CanvasLine(TRealPoint P1, TRealPoint P2, TColor colour) {
  TCanvas& canvas = Canvas();
  canvas.SetPenColor(colour);
  const std::int32_t c1 = MapX(P1.x);
  const std::int32_t r1 = MapY(P1.y);
  canvas.MoveTo(c1, r1);
  const std::int32_t c2 = MapX(P2.x);
  const std::int32_t r2 = MapY(P2.y);
  canvas.LineTo(c2, r2);
}

void TDraw2D::AxisLineX(double x1, double x2, double y, TColor colour) {
  LineStart.x = x1;
  LineStart.y = y;
  LineEnd.x = x2;
  LineEnd.y = y;
  CanvasLine(LineStart, LineEnd, colour);
}

void TDraw2D::AxisLineY(double y1, double y2, double x, TColor colour) {
  LineStart.x = x;
  LineStart.y = y1;
  LineEnd.x = x;
  LineEnd.y = y2;
  CanvasLine(LineStart, LineEnd, colour);
}

void TDraw2D::DrawAxisX(double min, double max, double y, TColor colour) {
  drawAxis(*this, kAxisXLayout, min, max, y, colour);
}

void TDraw2D::DrawGrid(TColor colour) {
  // Both lists are formed before anything is drawn, so that the lines of one axis never
  // depend on how far the other's got.
  const std::vector<std::int32_t> cols = tickPixels(X1, X2, [this](double x) { return MapX(x); });
  const std::vector<std::int32_t> rows = tickPixels(Y1, Y2, [this](double y) { return MapY(y); });
  TCanvas& canvas = Canvas();
  canvas.SetPenColor(colour);
  // LineTo leaves its end pixel out: from 0 to the far edge covers every pixel between.
  for (const std::int32_t col : cols) {
    canvas.MoveTo(col, 0);
    canvas.LineTo(col, Image1.Height);
  }
  for (const std::int32_t row : rows) {
    canvas.MoveTo(0, row);
    canvas.LineTo(Image1.Width, row);
  }
}

void TDraw2D::DrawAxisY(double min, double max, double x, TColor colour) {
  drawAxis(*this, kAxisYLayout, min, max, x, colour);
}

}  // namespace paramcurve
