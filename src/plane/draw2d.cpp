#include "plane/draw2d.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/fpu.h"
#include "plane/bitmap_canvas.h"
#include "plane/oserror.h"
#include "plane/wide_int.h"

namespace paramcurve {

void PrintTo(const TPixelPoint& p, std::ostream* os) {
  *os << "(Col=" << p.Col << ", Row=" << p.Row << ")";
}

void PrintTo(const TSegment& s, std::ostream* os) {
  static constexpr const char* kDrawn[] = {"fully", "clipped", "skipped"};
  *os << "(" << s.From << " -> " << s.To << ", (" << s.FromWorld.x << ", " << s.FromWorld.y
      << ") -> (" << s.ToWorld.x << ", " << s.ToWorld.y << "), ";
  PrintTo(s.FromPixel, os);
  *os << " -> ";
  PrintTo(s.ToPixel, os);
  *os << ", " << kDrawn[static_cast<int>(s.Drawn)] << " from ";
  PrintTo(s.Span.First, os);
  *os << " to ";
  PrintTo(s.Span.Last, os);
  *os << ")";
}

TDraw2D::TDraw2D() {
  for (std::size_t i = 0; i < slots_.size(); ++i) slots_[i] = &(this->*kSlotMembers[i]);
  auto canvas = std::make_unique<TBitmapCanvas>(Image1.Picture, CanvasSettings);
  surfaceCanvas_ = canvas.get();
  canvas_ = std::move(canvas);
}

void TDraw2D::TakeState(const TDraw2D& from) {
  static_cast<TPlaneState&>(*this) = from.State();
  ScanRow = nullptr;
  if (from.ScanRow != nullptr && from.Image1.Picture.Bits() != nullptr) {
    ScanRow = Image1.Picture.Bits() + (from.ScanRow - from.Image1.Picture.Bits());
  }
}

bool TDraw2D::FontFailed() const {
  return surfaceCanvas_ != nullptr && surfaceCanvas_->FontFailed();
}

// The steps that only concern a window toolkit (the 8-bit format, the alignment, drawing the
// bitmap onto itself, showing the window) have no counterpart here: the bitmap is 8-bit by
// construction and the window that shows the plane makes itself visible.
void TDraw2D::InitPlane(std::int32_t W, std::int32_t H) {
  Image1.Picture = TBitmap();
  Image1.Picture.SetSize(W, H);
  const TColorTable palette = FixedPalette();
  if (Image1.Picture.SetColorTable(palette) == 0) throw EOSError(0, kOSErrorUnknown);
  Image1.Width = W;
  Image1.Height = H;
  FillPlane(kIndexWhite);
  Image1.Repaint();
}

void TDraw2D::FillPlane(std::uint8_t Index) {
  const std::int32_t W = Image1.Width, H = Image1.Height;
  for (std::int32_t r = 0; r < H; ++r) {
    ScanRow = Image1.Picture.ScanLine(r);
    // A local copy of the row address: a byte store could alias the member itself, which
    // would keep the compiler from filling the row as one block.
    std::uint8_t* const row = ScanRow;
    for (std::int32_t c = 0; c < W; ++c) row[c] = Index;
  }
}

// Each coefficient is stored as a double as soon as it is formed, so a later step that faults
// leaves the earlier ones changed; QX and QY are formed from the stored KX and KY.
void TDraw2D::SetWindow(double x1, double x2, double y1, double y2, TMappingObserver* observer) {
  const extended W = Image1.Width, H = Image1.Height;
  auto forming = [observer](bool yAxis) {
    if (observer != nullptr) observer->YAxis = yAxis;
  };
  forming(false);
  KX = storeDouble(checkedDivide(W, static_cast<extended>(x2) - x1));
  forming(true);
  KY = storeDouble(checkedDivide(H, static_cast<extended>(y2) - y1));
  forming(false);
  QX = storeDouble(-static_cast<extended>(x1) * KX);
  forming(true);
  QY = storeDouble(static_cast<extended>(y2) * KY);
}

std::int32_t TDraw2D::MapX(double x) const {
  return roundToInt32(static_cast<extended>(KX) * x + QX);
}

std::int32_t TDraw2D::MapY(double y) const {
  return roundToInt32(static_cast<extended>(QY) - static_cast<extended>(KY) * y);
}

TPixelPoint TDraw2D::MapPoint(TRealPoint P, TMappingObserver* observer) const {
  TPixelPoint result;
  if (observer != nullptr) observer->YAxis = false;
  result.Col = MapX(P.x);
  if (observer != nullptr) observer->YAxis = true;
  result.Row = MapY(P.y);
  return result;
}

double TDraw2D::ExactCol(double x) const {
  return static_cast<double>(static_cast<extended>(KX) * x + QX);
}

double TDraw2D::ExactRow(double y) const {
  return static_cast<double>(static_cast<extended>(QY) - static_cast<extended>(KY) * y);
}

namespace {

bool onSurface(const TPixelPoint& p, std::int32_t W, std::int32_t H) {
  return p.Col >= 0 && p.Col < W && p.Row >= 0 && p.Row < H;
}

}  // namespace

namespace {

// PlotLine's walk between two ends, always from left to right so that the pixels do not depend
// on which end comes first: along the major axis (columns when |dx| >= |dy| and dx > 0, rows
// otherwise) one pixel a step, the minor coordinate moving one step where the decision value
// is above 0 (on a tie it stays). Signed 64-bit: the ends may span the whole 32-bit range.
struct TLineWalk {
  bool swapped = false, byColumn = false;
  std::int64_t major = 0, minor = 0;
  std::int64_t majorStep = 1, minorStep = 1;
  std::int64_t majorStart = 0, minorStart = 0;
};

TLineWalk lineWalk(TPixelPoint& A, TPixelPoint& B) {
  TLineWalk w;
  w.swapped = B.Col < A.Col;
  if (w.swapped) std::swap(A, B);
  const std::int64_t x1 = A.Col, y1 = A.Row, dx = std::int64_t{B.Col} - x1;
  const std::int64_t dy = std::int64_t{B.Row} - y1;
  const std::int64_t b = dy < 0 ? -dy : dy;
  // A vertical segment runs from A toward B; any other one rightward.
  w.byColumn = dx >= b && dx > 0;
  w.major = w.byColumn ? dx : b;
  w.minor = w.byColumn ? b : dx;
  w.majorStep = w.byColumn || dy > 0 ? 1 : -1;
  w.minorStep = w.byColumn && dy < 0 ? -1 : 1;
  w.majorStart = w.byColumn ? x1 : y1;
  w.minorStart = w.byColumn ? y1 : x1;
  return w;
}

// Writes steps kLo .. kHi of the walk, every one of which lies on the surface, from step kLo's
// minor offset g and the decision value d for the step after it. A row's address is fetched
// when the row changes. Gives the first and last pixel written, in the walk's order.
TDrawnSpan walkSteps(TDraw2D& plane, const TLineWalk& w, std::int64_t kLo, std::int64_t kHi,
                     std::int64_t g, std::int64_t d, std::uint8_t Index) {
  TBitmap& surface = plane.Image1.Picture;
  auto along = static_cast<std::int32_t>(w.majorStart + w.majorStep * kLo);
  auto across = static_cast<std::int32_t>(w.minorStart + w.minorStep * g);
  const auto step = static_cast<std::int32_t>(w.byColumn ? w.minorStep : w.majorStep);
  const std::int64_t straight = 2 * w.minor, diagonal = 2 * (w.minor - w.major);
  TDrawnSpan span;
  span.First = w.byColumn ? TPixelPoint{along, across} : TPixelPoint{across, along};
  if (w.byColumn) {  // one pixel a column; the row steps by `step`
    plane.ScanRow = surface.ScanLine(across);
    plane.ScanRow[along] = Index;
    for (std::int64_t k = kLo; k < kHi; ++k) {
      ++along;
      if (d > 0) {
        across += step;
        plane.ScanRow = surface.ScanLine(across);
        d += diagonal;
      } else {
        d += straight;
      }
      plane.ScanRow[along] = Index;
    }
    span.Last = {along, across};
  } else {  // one pixel a row, rows stepping by `step`; the column moves right
    plane.ScanRow = surface.ScanLine(along);
    plane.ScanRow[across] = Index;
    for (std::int64_t k = kLo; k < kHi; ++k) {
      along += step;
      if (d > 0) {
        ++across;
        d += diagonal;
      } else {
        d += straight;
      }
      plane.ScanRow = surface.ScanLine(along);
      plane.ScanRow[across] = Index;
    }
    span.Last = {across, along};
  }
  return span;
}

}  // namespace

// Integer Bresenham: the whole walk, from its first step.
void TDraw2D::PlotLine(TPixelPoint A, TPixelPoint B, std::uint8_t Index) {
  const std::int32_t W = Image1.Width, H = Image1.Height;
  if (!onSurface(A, W, H) || !onSurface(B, W, H)) return;
  const TLineWalk w = lineWalk(A, B);
  walkSteps(*this, w, 0, w.major, 0, 2 * w.minor - w.major, Index);
}

// PlotLine's walk in closed form: along the major axis of length M, the minor coordinate has
// moved ceil((2 m k - M) / (2 M)) after k steps, m being the minor length. This holds for every
// step of the walk (the ties of its decision value included), so the steps whose pixel lies on
// the surface form one run that is found by solving the two bounds for k; only that run is
// walked, by PlotLine's own steps. The products that bound the run are 128-bit.
std::optional<TDrawnSpan> TDraw2D::PlotClippedLine(TPixelPoint A, TPixelPoint B,
                                                   std::uint8_t Index) {
  const TLineWalk w = lineWalk(A, B);
  const std::int64_t major = w.major, minor = w.minor;
  const std::int64_t majorSize = w.byColumn ? Image1.Width : Image1.Height;
  const std::int64_t minorSize = w.byColumn ? Image1.Height : Image1.Width;

  // Steps k = 0 .. major whose major coordinate lies on the surface.
  std::int64_t kLo = 0, kHi = major;
  if (w.majorStep > 0) {
    kLo = std::max(kLo, -w.majorStart);
    kHi = std::min(kHi, majorSize - 1 - w.majorStart);
  } else {
    kLo = std::max(kLo, w.majorStart - (majorSize - 1));
    kHi = std::min(kHi, w.majorStart);
  }
  // Minor offsets g(k) = ceil((2 minor k - major) / (2 major)) on the surface; g runs from 0 up
  // to minor, one step at a time.
  const std::int64_t gLo = w.minorStep > 0 ? -w.minorStart : w.minorStart - (minorSize - 1);
  const std::int64_t gHi = w.minorStep > 0 ? minorSize - 1 - w.minorStart : w.minorStart;
  if (gHi < 0 || gLo > minor || gLo > gHi) return std::nullopt;
  const int128 twoMajor = 2 * int128{major}, twoMinor = 2 * int128{minor};
  if (gLo > 0) {  // the first k with g(k) >= gLo
    kLo = std::max(kLo, static_cast<std::int64_t>((twoMajor * gLo - major) / twoMinor + 1));
  }
  if (gHi < minor) {  // the last k with g(k) <= gHi
    kHi = std::min(kHi, static_cast<std::int64_t>((twoMajor * gHi + major) / twoMinor));
  }
  if (kLo > kHi) return std::nullopt;

  // The walk from step kLo on: its minor offset and the decision value for the next step.
  const std::int64_t g =
      major == 0 ? 0 : static_cast<std::int64_t>(ceilDiv(twoMinor * kLo - major, twoMajor));
  const auto d = static_cast<std::int64_t>(twoMinor * (kLo + 1) - major - twoMajor * g);
  TDrawnSpan span = walkSteps(*this, w, kLo, kHi, g, d, Index);
  if (w.swapped) std::swap(span.First, span.Last);
  return span;
}

// Each point is mapped once, in order; a mapping fault propagates and leaves the segments
// already drawn in place, the sink told of each. Count beyond the list is read as the whole
// list. A segment with both ends on the surface goes through PlotLine as it always did; one
// with an end off it is drawn up to the surface's edges.
void TDraw2D::DrawPolyline(const TPointList& Pts, std::uint16_t Count, std::uint8_t Index,
                           TSegmentSink* sink, TMappingObserver* observer) {
  DrawPolylinePart(Pts, 0, Count, Index, sink, observer);
}

void TDraw2D::DrawPolylinePart(const TPointList& Pts, int First, std::uint16_t Count,
                               std::uint8_t Index, TSegmentSink* sink, TMappingObserver* observer) {
  const int n = std::min<int>(Count, kPointCapacity);
  const std::int32_t W = Image1.Width, H = Image1.Height;
  auto map = [&](int i) {
    const TRealPoint& p = Pts[static_cast<std::size_t>(i)];
    if (observer == nullptr) return MapPoint(p);
    observer->Point = i;
    return MapPoint(p, observer);
  };
  TPixelPoint P = map(First);
  for (int i = First + 1; i < n; ++i) {
    const TRealPoint& world = Pts[static_cast<std::size_t>(i)];
    const TPixelPoint Q = map(i);
    const TRealPoint& before = Pts[static_cast<std::size_t>(i - 1)];
    if (onSurface(P, W, H) && onSurface(Q, W, H)) {
      PlotLine(P, Q, Index);
      if (sink != nullptr) {
        sink->Segment({i - 1, i, before, world, P, Q, TSegmentDrawn::Fully, {P, Q}});
      }
    } else {
      const std::optional<TDrawnSpan> span = PlotClippedLine(P, Q, Index);
      if (sink != nullptr) {
        sink->Segment({i - 1, i, before, world, P, Q,
                       span ? TSegmentDrawn::Clipped : TSegmentDrawn::Skipped,
                       span.value_or(TDrawnSpan{})});
      }
    }
    P = Q;
  }
}

}  // namespace paramcurve
