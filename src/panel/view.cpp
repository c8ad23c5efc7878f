/*
 * Maps pixels to world values and works out the window that a zoom, pan or rectangle asks for.
 * Each difference and quotient is taken in `extended`, and the result is rounded to double once at
 * the end.
 */
#include "panel/view.h"

#include <algorithm>

#include "engine/fpu.h"

namespace paramcurve {

double WorldX(const TView& v, double col, std::int32_t W) {
  return static_cast<double>(v.X1 + col * (static_cast<extended>(v.X2) - v.X1) / W);
}

double WorldY(const TView& v, double row, std::int32_t H) {
  return static_cast<double>(v.Y2 - row * (static_cast<extended>(v.Y2) - v.Y1) / H);
}

TView ZoomView(const TView& v, double factor, double col, double row, std::int32_t W,
               std::int32_t H) {
  // With x from 0 to 10 on W = 100, factor 2 at col 25: x = 2.5 and width 5, so X1 = 2.5 -
  // 25*5/100 = 1.25 and X2 = 2.5 + 75*5/100 = 6.25; col 25 still shows 1.25 + 25*5/100 = 2.5.
  const extended x = WorldX(v, col, W), y = WorldY(v, row, H);
  const extended width = (static_cast<extended>(v.X2) - v.X1) / factor;
  const extended height = (static_cast<extended>(v.Y2) - v.Y1) / factor;
  TView z;
  z.X1 = static_cast<double>(x - col * width / W);
  z.X2 = static_cast<double>(x + (W - col) * width / W);
  z.Y1 = static_cast<double>(y - (H - row) * height / H);
  z.Y2 = static_cast<double>(y + row * height / H);
  return z;
}

TView PanView(const TView& v, double dCol, double dRow, std::int32_t W, std::int32_t H) {
  const extended dx = dCol * (static_cast<extended>(v.X2) - v.X1) / W;
  const extended dy = dRow * (static_cast<extended>(v.Y2) - v.Y1) / H;
  TView p;
  p.X1 = static_cast<double>(v.X1 - dx);
  p.X2 = static_cast<double>(v.X2 - dx);
  p.Y1 = static_cast<double>(v.Y1 + dy);
  p.Y2 = static_cast<double>(v.Y2 + dy);
  return p;
}

TView RectView(const TView& v, double col0, double row0, double col1, double row1, std::int32_t W,
               std::int32_t H) {
  TView r;
  r.X1 = WorldX(v, std::min(col0, col1), W);
  r.X2 = WorldX(v, std::max(col0, col1), W);
  // Rows grow downward while y grows upward, so the larger row gives the bottom edge Y1.
  r.Y1 = WorldY(v, std::max(row0, row1), H);
  r.Y2 = WorldY(v, std::min(row0, row1), H);
  return r;
}

}  // namespace paramcurve
