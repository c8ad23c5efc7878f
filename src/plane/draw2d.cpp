#include "plane/draw2d.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/fpu.h"
#include "plane/bitmap_canvas.h"
#include "plane/oserror.h"

namespace paramcurve {

void PrintTo(const TPixelPoint& p, std::ostream* os) {
  *os << "(Col=" << p.Col << ", Row=" << p.Row << ")";
}

TDraw2D::TDraw2D()
    : slots_{&X, &Y, &T, &R, &S, &Z, &K, &N},
      canvas_(std::make_unique<TBitmapCanvas>(Image1.Picture)) {}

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
void TDraw2D::SetWindow(double x1, double x2, double y1, double y2) {
  const extended W = Image1.Width, H = Image1.Height;
  KX = storeDouble(checkedDivide(W, static_cast<extended>(x2) - x1));
  KY = storeDouble(checkedDivide(H, static_cast<extended>(y2) - y1));
  QX = storeDouble(-static_cast<extended>(x1) * KX);
  QY = storeDouble(static_cast<extended>(y2) * KY);
}

std::int32_t TDraw2D::MapX(double x) const {
  return roundToInt32(static_cast<extended>(KX) * x + QX);
}

std::int32_t TDraw2D::MapY(double y) const {
  return roundToInt32(static_cast<extended>(QY) - static_cast<extended>(KY) * y);
}

TPixelPoint TDraw2D::MapPoint(TRealPoint P) const {
  TPixelPoint result;
  result.Col = MapX(P.x);
  result.Row = MapY(P.y);
  return result;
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

// Each point is mapped once, in order; a mapping fault propagates and leaves the segments
// already drawn in place. Count beyond the list is read as the whole list.
void TDraw2D::DrawPolyline(const TPointList& Pts, std::uint16_t Count, std::uint8_t Index) {
  const int n = std::min<int>(Count, kPointCapacity);
  const std::int32_t W = Image1.Width, H = Image1.Height;
  TPixelPoint P = MapPoint(Pts[0]);
  for (int i = 1; i < n; ++i) {
    const TPixelPoint Q = MapPoint(Pts[static_cast<std::size_t>(i)]);
    if (onSurface(P, W, H) && onSurface(Q, W, H)) PlotLine(P, Q, Index);
    P = Q;
  }
}

}  // namespace paramcurve
