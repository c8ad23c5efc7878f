// How the x axis and the y axis differ. One routine draws both (TDraw2D::DrawAxisX and
// DrawAxisY); everything else about an axis, the scale, its ticks and the order of the calls,
// is the same for the two.
#pragma once

#include <cstdint>

namespace paramcurve {

// A pixel offset from a mapped point: columns to the right, rows down.
struct TPixelOffset {
  std::int32_t dCol = 0;
  std::int32_t dRow = 0;
};

// Every mark and label is placed at an offset from a mapped point: a tick's from the tick's
// point, "*10" and the exponent from the point of the axis's max.
struct TAxisLayout {
  // The axis runs along x (its ticks step in x, it lies at a y) or along y.
  bool alongX = true;
  TPixelOffset tickFrom;
  TPixelOffset tickTo;
  TPixelOffset tickLabel;
  TPixelOffset timesLabel;  // "*10"
  TPixelOffset exponentLabel;
  // Whether the brush is set to white before "*10". Only the x axis sets it; the y axis leaves
  // the brush as it finds it.
  bool whiteBrush = false;
};

inline constexpr TAxisLayout kAxisXLayout{
    .alongX = true,
    .tickFrom = {0, -3},
    .tickTo = {0, 3},
    .tickLabel = {3, 5},
    .timesLabel = {-40, 5},
    .exponentLabel = {-20, 1},  // 4 pixels above "*10", as a raised power
    .whiteBrush = true,
};

inline constexpr TAxisLayout kAxisYLayout{
    .alongX = false,
    .tickFrom = {-3, 0},
    .tickTo = {3, 0},
    .tickLabel = {-25, -15},
    .timesLabel = {5, 10},
    .exponentLabel = {25, 3},
    .whiteBrush = false,
};

}  // namespace paramcurve
