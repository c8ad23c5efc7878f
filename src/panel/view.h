// The world window that a zoom, a pan or a rectangle asks for, toolkit-free. The plot window
// turns its gestures into these, writes the window into the scale fields and runs the Draw
// command; nothing here draws.
#pragma once

#include <cstdint>

#include "panel/fields.h"

namespace paramcurve {

// A world window as the Draw command reads it: x at the left and right edges, y at the bottom
// and top edges. W x H is the surface it is shown on.
struct TView {
  double X1 = 0.0, X2 = 0.0, Y1 = 0.0, Y2 = 0.0;
  friend bool operator==(const TView&, const TView&) = default;
};

// The four fields that hold a view, in the order of TView's members.
inline constexpr TPanelField kScaleFields[4] = {TPanelField::EditX1, TPanelField::EditX2,
                                                TPanelField::EditY1, TPanelField::EditY2};

// The world point at the centre of a pixel (fractional pixels lie between): column c of a
// window shows x1 + c (x2 - x1) / W, row r shows y2 - r (y2 - y1) / H, as the mapping rounds.
double WorldX(const TView& v, double col, std::int32_t W);
double WorldY(const TView& v, double row, std::int32_t H);

// Zoom by `factor` (above 1 shows less) about a pixel, which keeps showing the same world point.
TView ZoomView(const TView& v, double factor, double col, double row, std::int32_t W,
               std::int32_t H);
// The picture moved by (dCol, dRow) pixels: what was at pixel p is then at p + (dCol, dRow).
TView PanView(const TView& v, double dCol, double dRow, std::int32_t W, std::int32_t H);
// The part of the window between two pixel corners, in either order; mirrored windows stay
// mirrored.
TView RectView(const TView& v, double col0, double row0, double col1, double row1, std::int32_t W,
               std::int32_t H);

}  // namespace paramcurve
