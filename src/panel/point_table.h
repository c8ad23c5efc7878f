// The sampled points of a Draw, as `paramcurve points` prints them and the plot window's trace
// reads them: t from the parameter's steps, x and y as the point list holds them, each written
// as `eval` writes a value. The command line and the window share these, so that they cannot
// tell a point two ways.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "panel/control_panel.h"
#include "plane/draw2d.h"

namespace paramcurve {

// How many points a Draw sampled whole: every point of a curve drawn; after a message or a
// fault, the points before the one it failed on (none when it failed before sampling, all when
// the mapping failed after it, and a full list when the list was full). `where` is what the
// command told its observer.
int SampledPoints(const TDrawOutcome& outcome, const TDrawObserver& where,
                  const TParameterSteps& steps);

// Whether a point's pixel lies on the surface.
bool PointOnSurface(const TDraw2D& plane, const TRealPoint& point);
// A point's pixel; none where it lies further out than a 32-bit pixel reaches.
std::optional<TPixelPoint> PixelOf(const TDraw2D& plane, const TRealPoint& point);

// The header line and one line for each of the first `count` points, their fields separated by
// `separator`: the number from 1, t, x, y and whether it lies on the surface ("yes", "no"); a
// point the defined parts left out has empty x and y and "undefined" in the last column.
std::string PointsTable(const TControl_Panel& panel, const TDraw2D& plane, int count,
                        char separator);

// The Draw command on a plane of its own, as `render` runs it, and the table of its points.
struct TPointsRun {
  TDrawOutcome Outcome;
  TDrawObserver Where;
  std::string Table;
  bool FontFailed = false;  // the label face would not load: nothing was drawn
};
// With several curves in the plot, each shown curve's points in its order, after a first column
// "curve" with its number; the points are counted within each curve. A parameter's family gives
// its members in that table too (a plot of one curve included), each after its curve's number,
// "/" and its place among the members ("1/3"). When a curve failed, its
// points sampled whole end the table.
TPointsRun RunPoints(const TPanelTexts& fields, char separator);

// The points of one curve of the plot (1 to its curve count) in the table of a plot of one
// curve: the plot with only that curve (SingleCurve), drawn even when the curve is hidden.
TPointsRun RunCurvePoints(const TPanelTexts& fields, std::size_t curve, char separator);

// Point `index` (from 0) of `count`, as the trace shows it beside its marker:
// "point i of N  t = ...  x = ...  y = ...", and kOffTheWindow after it for a point whose pixel
// is not on the surface.
inline constexpr std::string_view kOffTheWindow = "  (off the window)";
std::string PointReadout(const TControl_Panel& panel, const TDraw2D& plane, int index, int count);

// The same point for the ear: "point i of N, t ..., x ..., y ..." with six significant digits
// ("%g"), ", off the window" after it for a point whose pixel is not on the surface, and
// "first point, " or "last point, " before it at either end (the first of a curve of one).
// The readout beside the marker keeps every digit; a screen reader spelling seventeen of them
// at each step would be far behind the keys.
std::string PointSpeech(const TControl_Panel& panel, const TDraw2D& plane, int index, int count);

// Both for a point given by itself and its t, mapped by the plane.
std::string PointReadout(const TDraw2D& plane, const TRealPoint& p, double t, int index, int count);
std::string PointSpeech(const TDraw2D& plane, const TRealPoint& p, double t, int index, int count);

// The point of the first `count` whose pixel is nearest to (col, row), by the distance between
// pixels; the lowest on a tie. -1 when none of them has a pixel.
int NearestPoint(const TDraw2D& plane, int count, std::int32_t col, std::int32_t row);

}  // namespace paramcurve
