// What can be said of a drawn curve's shape from its points alone: its extent on the window,
// whether it closes, how often it leaves the window and crosses the axes, and the points where
// something happens (a local extreme, a crossing of an axis, the curve leaving or re-entering
// the window). A screen reader's user walks the curve from one such point to the next instead
// of through every point; the picture's description begins with the facts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "panel/control_panel.h"
#include "plane/draw2d.h"

namespace paramcurve {

// The world window that decides whether a point lies on it: x1..x2 and y1..y2, either way
// round. A point without a number for x or y lies off it.
struct TWorldWindow {
  double X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
  bool Contains(const TRealPoint& p) const;
};
TWorldWindow WindowOf(const TDraw2D& plane);

struct TCurveFacts {
  // The least and greatest x and y of the points on the window; none when no point lies on it.
  struct TExtent {
    double XMin, XMax, YMin, YMax;
  };
  std::optional<TExtent> Extent;
  // The last point lies on the first point's pixel, or on a pixel touching it.
  bool Closed = false;
  // How many times the curve goes from a point on the window to one off it, and back.
  int Leaves = 0;
  int ReEnters = 0;
  // How many times it crosses the x axis (y changes sign) and the y axis (x changes sign),
  // counted as the points of interest count them.
  int CrossesXAxis = 0;
  int CrossesYAxis = 0;
};

// The facts of a curve the plane's last Draw sampled. The plane gives the window and the
// mapping; the points are the curve's own: with several curves the plane's point list holds
// only the last one sampled.
TCurveFacts CurveFacts(const TDraw2D& plane, const TDrawnCurve& curve);
// The facts in words, ending in a full stop: "x from -2.99 to 2.99, y from -3 to 3 (6
// significant digits); closed; leaves the window twice, re-enters it once; crosses the x axis 4
// times, the y axis 4 times."
std::string CurveFactsText(const TCurveFacts& facts);

// --- Points of interest -------------------------------------------------------------------

enum class TInterest : std::uint8_t {
  MaximumOfX,
  MinimumOfX,
  MaximumOfY,
  MinimumOfY,
  CrossingOfXAxis,  // y changes sign, or is 0
  CrossingOfYAxis,  // x changes sign, or is 0
  LeavesWindow,
  ReEntersWindow,
};

// What the jumps look for: the extremes of one coordinate, the crossings of either axis, the
// points where the curve leaves or re-enters the window.
enum class TInterestKind : std::uint8_t { ExtremeOfX, ExtremeOfY, AxisCrossing, WindowEdge };

struct TInterestPoint {
  int Index = 0;  // counted from 0
  TInterest What{};
};

// Every point of interest of one kind among a drawn curve's points, in the order of t.
//  - A local extreme: a point i (not the first nor the last) greater (less) than both its
//    neighbours; a run of equal values counts once, at its first point, when the values on both
//    sides of the run are less (greater).
//  - A crossing: where the coordinate changes sign between points i and i+1, at i+1; a point
//    exactly on the axis counts once, at that point (a run of such points once, at its first).
//    Where both coordinates cross at one point, the x axis's crossing comes first.
//  - Leaving / re-entering: the first point off the window after one on it, and the reverse.
std::vector<TInterestPoint> InterestPoints(const TDraw2D& plane, const TDrawnCurve& curve,
                                           TInterestKind kind);

// The first point of interest after `from` (forward) or before it; none when nothing lies
// that way.
std::optional<TInterestPoint> NextInterest(const std::vector<TInterestPoint>& points, int from,
                                           bool forward);

// "local maximum of y", "crossing of the x axis", "leaves the window", ...
std::string InterestName(TInterest what);
// What a jump that finds nothing says: "no further extreme of y", "no earlier crossing of an
// axis", ...
std::string NothingFurther(TInterestKind kind, bool forward);

// --- A point of a drawn curve, as the trace tells it ------------------------------------------

// Point `index` (from 0) of a drawn curve as the readout beside the trace's marker says it: the
// text of PointReadout, after "curve K, " when `named` (a plot of two or more curves, where
// the number is the only cue besides the colour).
std::string CurvePointReadout(const TDraw2D& plane, const TDrawnCurve& curve, int index,
                              bool named);
// The same for the ear: the text of PointSpeech, after "curve K, " when `named`.
std::string CurvePointSpeech(const TDraw2D& plane, const TDrawnCurve& curve, int index, bool named);

// A point of one of several drawn curves: the curve's place in the list, and the point's.
struct TCurvePointRef {
  std::size_t At = 0;
  int Index = 0;
  bool operator==(const TCurvePointRef&) const = default;
};

// The point of any of the curves whose pixel is nearest to (col, row), by the distance between
// pixels: on a tie the earlier curve of the list (the lower number), then the lower point. None
// when no point has a pixel.
std::optional<TCurvePointRef> NearestCurvePoint(const TDraw2D& plane,
                                                const std::vector<TDrawnCurve>& curves,
                                                std::int32_t col, std::int32_t row);

// The point of a curve of `count` points that lies as far along it as point `index` of a curve
// of `from` points: the one whose (i-1)/(N-1) is nearest, the lower on a tie. A curve of one
// point has all its length at its start.
int MatchingPoint(int index, int from, int count);

}  // namespace paramcurve
