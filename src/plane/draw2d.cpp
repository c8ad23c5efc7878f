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

// Integer Bresenham, always from left to right so that the pixels do not depend on which end
// comes first. On a tie of the decision value (d = 0) the minor coordinate stays.
void TDraw2D::PlotLine(TPixelPoint A, TPixelPoint B, std::uint8_t Index) {
  const std::int32_t W = Image1.Width, H = Image1.Height;
  if (!onSurface(A, W, H) || !onSurface(B, W, H)) return;
  std::int32_t dx = B.Col - A.Col;
  if (dx < 0) {
    std::swap(A, B);
    dx = -dx;
  }
  const std::int32_t x1 = A.Col, y1 = A.Row, x2 = B.Col, y2 = B.Row;
  const std::int32_t dy = y2 - y1;
  TBitmap& surface = Image1.Picture;
  ScanRow = surface.ScanLine(y1);
  ScanRow[x1] = Index;

  if (dx == 0) {
    const std::int32_t step = dy > 0 ? 1 : -1;
    for (std::int32_t r = y1; r != y2;) {
      r += step;
      ScanRow = surface.ScanLine(r);
      ScanRow[x1] = Index;
    }
  } else if (dy == 0) {
    for (std::int32_t c = x1 + 1; c <= x2; ++c) ScanRow[c] = Index;
  } else if (dx == dy || dx == -dy) {
    const std::int32_t step = dy > 0 ? 1 : -1;
    for (std::int32_t k = 1; k <= dx; ++k) {
      ScanRow = surface.ScanLine(y1 + step * k);
      ScanRow[x1 + k] = Index;
    }
  } else {
    const std::int32_t a = dx, b = std::abs(dy);
    const std::int32_t rowStep = dy > 0 ? 1 : -1;
    if (a > b) {  // shallow: one pixel a column
      std::int32_t d = 2 * b - a;
      std::int32_t row = y1;
      for (std::int32_t c = x1 + 1; c <= x2; ++c) {
        if (d > 0) {
          row += rowStep;
          ScanRow = surface.ScanLine(row);
          d += 2 * (b - a);
        } else {
          d += 2 * b;
        }
        ScanRow[c] = Index;
      }
    } else {  // steep: one pixel a row
      std::int32_t d = 2 * a - b;
      std::int32_t col = x1;
      for (std::int32_t row = y1; row != y2;) {
        row += rowStep;
        if (d > 0) {
          ++col;
          d += 2 * (a - b);
        } else {
          d += 2 * a;
        }
        ScanRow = surface.ScanLine(row);
        ScanRow[col] = Index;
      }
    }
  }
}

// PlotLine's walk in closed form: along the major axis (columns when |dx| >= |dy|, rows
// otherwise) of length M, the minor coordinate has moved ceil((2 m k - M) / (2 M)) after k
// steps, m being the minor length. This holds for every case PlotLine tells apart (the ties
// of its decision value included), so the steps whose pixel lies on the surface form one run
// that is found by solving the two bounds for k; only that run is walked. Everything is
// signed 64-bit, the products that bound the run 128-bit: the ends span the whole 32-bit
// range.
std::optional<TDrawnSpan> TDraw2D::PlotClippedLine(TPixelPoint A, TPixelPoint B,
                                                   std::uint8_t Index) {
  const bool swapped = B.Col < A.Col;
  if (swapped) std::swap(A, B);
  const std::int64_t x1 = A.Col, y1 = A.Row, dx = std::int64_t{B.Col} - x1;
  const std::int64_t dy = std::int64_t{B.Row} - y1;
  const std::int64_t b = dy < 0 ? -dy : dy;
  // A vertical segment runs from A toward B, as PlotLine's does; any other one rightward.
  const bool byColumn = dx >= b && dx > 0;
  const std::int64_t major = byColumn ? dx : b, minor = byColumn ? b : dx;
  const std::int64_t majorStep = byColumn || dy > 0 ? 1 : -1;
  const std::int64_t minorStep = byColumn && dy < 0 ? -1 : 1;
  const std::int64_t majorStart = byColumn ? x1 : y1, minorStart = byColumn ? y1 : x1;
  const std::int64_t majorSize = byColumn ? Image1.Width : Image1.Height;
  const std::int64_t minorSize = byColumn ? Image1.Height : Image1.Width;

  // Steps k = 0 .. major whose major coordinate lies on the surface.
  std::int64_t kLo = 0, kHi = major;
  if (majorStep > 0) {
    kLo = std::max(kLo, -majorStart);
    kHi = std::min(kHi, majorSize - 1 - majorStart);
  } else {
    kLo = std::max(kLo, majorStart - (majorSize - 1));
    kHi = std::min(kHi, majorStart);
  }
  // Minor offsets g(k) = ceil((2 minor k - major) / (2 major)) on the surface; g runs from 0 up
  // to minor, one step at a time.
  const std::int64_t gLo = minorStep > 0 ? -minorStart : minorStart - (minorSize - 1);
  const std::int64_t gHi = minorStep > 0 ? minorSize - 1 - minorStart : minorStart;
  if (gHi < 0 || gLo > minor || gLo > gHi) return std::nullopt;
  const int128 twoMajor = 2 * int128{major}, twoMinor = 2 * int128{minor};
  if (gLo > 0) {  // the first k with g(k) >= gLo
    kLo = std::max(kLo, static_cast<std::int64_t>((twoMajor * gLo - major) / twoMinor + 1));
  }
  if (gHi < minor) {  // the last k with g(k) <= gHi
    kHi = std::min(kHi, static_cast<std::int64_t>((twoMajor * gHi + major) / twoMinor));
  }
  if (kLo > kHi) return std::nullopt;

  // The walk from step kLo on: its minor offset and PlotLine's decision value for the next step.
  std::int64_t g =
      major == 0 ? 0 : static_cast<std::int64_t>(ceilDiv(twoMinor * kLo - major, twoMajor));
  std::int64_t d = static_cast<std::int64_t>(twoMinor * (kLo + 1) - major - twoMajor * g);
  // From here on every coordinate lies on the surface. The loops are PlotLine's: a row's
  // address is fetched when the row changes.
  TBitmap& surface = Image1.Picture;
  auto along = static_cast<std::int32_t>(majorStart + majorStep * kLo);
  auto across = static_cast<std::int32_t>(minorStart + minorStep * g);
  const auto step = static_cast<std::int32_t>(byColumn ? minorStep : majorStep);
  TDrawnSpan span;
  span.First = byColumn ? TPixelPoint{along, across} : TPixelPoint{across, along};
  if (byColumn) {  // one pixel a column; the row steps by `step`
    ScanRow = surface.ScanLine(across);
    ScanRow[along] = Index;
    for (std::int64_t k = kLo; k < kHi; ++k) {
      ++along;
      if (d > 0) {
        across += step;
        ScanRow = surface.ScanLine(across);
        d += 2 * (minor - major);
      } else {
        d += 2 * minor;
      }
      ScanRow[along] = Index;
    }
    span.Last = {along, across};
  } else {  // one pixel a row, rows stepping by `step`; the column moves right
    ScanRow = surface.ScanLine(along);
    ScanRow[across] = Index;
    for (std::int64_t k = kLo; k < kHi; ++k) {
      along += step;
      if (d > 0) {
        ++across;
        d += 2 * (minor - major);
      } else {
        d += 2 * minor;
      }
      ScanRow = surface.ScanLine(along);
      ScanRow[across] = Index;
    }
    span.Last = {across, along};
  }
  if (swapped) std::swap(span.First, span.Last);
  return span;
}

// Each point is mapped once, in order; a mapping fault propagates and leaves the segments
// already drawn in place, the sink told of each. Count beyond the list is read as the whole
// list. A segment with both ends on the surface goes through PlotLine as it always did; one
// with an end off it is drawn up to the surface's edges.
void TDraw2D::DrawPolyline(const TPointList& Pts, std::uint16_t Count, std::uint8_t Index,
                           TSegmentSink* sink, TMappingObserver* observer) {
  const int n = std::min<int>(Count, kPointCapacity);
  const std::int32_t W = Image1.Width, H = Image1.Height;
  auto map = [&](int i) {
    const TRealPoint& p = Pts[static_cast<std::size_t>(i)];
    if (observer == nullptr) return MapPoint(p);
    observer->Point = i;
    return MapPoint(p, observer);
  };
  TPixelPoint P = map(0);
  for (int i = 1; i < n; ++i) {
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
