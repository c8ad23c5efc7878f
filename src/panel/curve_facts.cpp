#include "panel/curve_facts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>

#include "engine/text.h"
#include "panel/point_table.h"
#include "plane/wide_int.h"

namespace paramcurve {

namespace {

bool between(double v, double a, double b) {
  return std::min(a, b) <= v && v <= std::max(a, b);
}

std::string times(int n) {
  if (n == 1) return "once";
  if (n == 2) return "twice";
  return std::to_string(n) + " times";
}

int clampedCount(int count) {
  return std::clamp(count, 0, kPointCapacity);
}

const TRealPoint& at(const TPointList& points, int i) {
  return points[static_cast<std::size_t>(i)];
}

double coordinate(const TRealPoint& p, bool y) {
  return y ? p.y : p.x;
}

// The extremes of one coordinate: a run of equal values is one value, at its first point.
void addExtremes(const TPointList& points, int count, bool y, std::vector<TInterestPoint>& out) {
  const TInterest maximum = y ? TInterest::MaximumOfY : TInterest::MaximumOfX;
  const TInterest minimum = y ? TInterest::MinimumOfY : TInterest::MinimumOfX;
  int i = 1;
  while (i < count - 1) {
    const double before = coordinate(at(points, i - 1), y), v = coordinate(at(points, i), y);
    int end = i;  // the run's last point
    while (end + 1 < count && coordinate(at(points, end + 1), y) == v) ++end;
    if (end + 1 < count) {
      const double after = coordinate(at(points, end + 1), y);
      if (v > before && v > after) out.push_back({i, maximum});
      if (v < before && v < after) out.push_back({i, minimum});
    }
    i = end + 1;
  }
}

int sign(double v) {
  return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// Where one coordinate crosses 0: a change of sign between two points, at the second; a run of
// points on the axis once, at its first.
// A point left out is none, and the point after it has no point before it: the curve breaks
// there.
std::vector<int> crossings(const TPointList& points, int count, bool y) {
  std::vector<int> found;
  for (int i = 0; i < count; ++i) {
    if (!PointDefined(at(points, i))) continue;
    const bool before = i > 0 && PointDefined(at(points, i - 1));
    const int s = sign(coordinate(at(points, i), y));
    if (s == 0) {
      if (!before || sign(coordinate(at(points, i - 1), y)) != 0) found.push_back(i);
    } else if (before && s == -sign(coordinate(at(points, i - 1), y))) {
      found.push_back(i);
    }
  }
  return found;
}

}  // namespace

bool TWorldWindow::Contains(const TRealPoint& p) const {
  return between(p.x, X1, X2) && between(p.y, Y1, Y2);
}

TWorldWindow WindowOf(const TDraw2D& plane) {
  return {plane.X1, plane.X2, plane.Y1, plane.Y2};
}

TCurveFacts CurveFacts(const TDraw2D& plane, const TDrawnCurve& curve) {
  const TPointList& points = curve.Points;
  const int count = clampedCount(curve.Count);
  TCurveFacts facts;
  const TWorldWindow window = WindowOf(plane);
  for (int i = 0; i < count; ++i) {
    const TRealPoint& p = at(points, i);
    if (!window.Contains(p)) continue;
    if (!facts.Extent) {
      facts.Extent = TCurveFacts::TExtent{p.x, p.x, p.y, p.y};
      continue;
    }
    TCurveFacts::TExtent& e = *facts.Extent;
    e.XMin = std::min(e.XMin, p.x);
    e.XMax = std::max(e.XMax, p.x);
    e.YMin = std::min(e.YMin, p.y);
    e.YMax = std::max(e.YMax, p.y);
  }
  if (count > 1) {
    const auto first = PixelOf(plane, at(points, 0)), last = PixelOf(plane, at(points, count - 1));
    // On the first point's pixel, or on one that touches it: a point a hair beside the first
    // may round to the next pixel (the default curve's last point lies 0.5 pixel from the
    // first's, on the other side of a pixel's edge), and the picture shows the curve closed.
    const auto near = [](std::int64_t a, std::int64_t b) { return a - b >= -1 && a - b <= 1; };
    facts.Closed = first && last && near(first->Col, last->Col) && near(first->Row, last->Row);
  }
  for (const TInterestPoint& p : InterestPoints(plane, curve, TInterestKind::WindowEdge))
    ++(p.What == TInterest::LeavesWindow ? facts.Leaves : facts.ReEnters);
  facts.CrossesXAxis = static_cast<int>(crossings(points, count, true).size());
  facts.CrossesYAxis = static_cast<int>(crossings(points, count, false).size());
  return facts;
}

std::string CurveFactsText(const TCurveFacts& facts) {
  std::string text;
  if (facts.Extent) {
    const TCurveFacts::TExtent& e = *facts.Extent;
    text = "x from " + FormatG6(e.XMin) + " to " + FormatG6(e.XMax) + ", y from " +
           FormatG6(e.YMin) + " to " + FormatG6(e.YMax);
  } else {
    text = "no point on the window";
  }
  text += facts.Closed ? "; closed" : "; not closed";
  if (facts.Leaves == 0 && facts.ReEnters == 0) text += "; stays on the window";
  if (facts.Leaves > 0) text += "; leaves the window " + times(facts.Leaves);
  if (facts.ReEnters > 0)
    text += (facts.Leaves > 0 ? ", re-enters it " : "; enters the window ") + times(facts.ReEnters);
  text += "; crosses the x axis " + times(facts.CrossesXAxis) + ", the y axis " +
          times(facts.CrossesYAxis) + ".";
  return text;
}

std::vector<TInterestPoint> InterestPoints(const TDraw2D& plane, const TDrawnCurve& curve,
                                           TInterestKind kind) {
  const TPointList& points = curve.Points;
  const int count = clampedCount(curve.Count);
  std::vector<TInterestPoint> found;
  switch (kind) {
    case TInterestKind::ExtremeOfX:
    case TInterestKind::ExtremeOfY:
      addExtremes(points, count, kind == TInterestKind::ExtremeOfY, found);
      break;
    case TInterestKind::AxisCrossing: {
      // y crossing 0 is the x axis's crossing.
      const std::vector<int> ofX = crossings(points, count, true),
                             ofY = crossings(points, count, false);
      std::size_t a = 0, b = 0;
      while (a < ofX.size() || b < ofY.size()) {
        if (b == ofY.size() || (a < ofX.size() && ofX[a] <= ofY[b]))
          found.push_back({ofX[a++], TInterest::CrossingOfXAxis});
        else
          found.push_back({ofY[b++], TInterest::CrossingOfYAxis});
      }
      break;
    }
    case TInterestKind::WindowEdge: {
      const TWorldWindow window = WindowOf(plane);
      for (int i = 1; i < count; ++i) {
        const bool was = window.Contains(at(points, i - 1)), is = window.Contains(at(points, i));
        if (was && !is) found.push_back({i, TInterest::LeavesWindow});
        if (!was && is) found.push_back({i, TInterest::ReEntersWindow});
      }
      break;
    }
  }
  return found;
}

std::optional<TInterestPoint> NextInterest(const std::vector<TInterestPoint>& points, int from,
                                           bool forward) {
  if (forward) {
    for (const TInterestPoint& p : points)
      if (p.Index > from) return p;
  } else {
    for (auto it = points.rbegin(); it != points.rend(); ++it)
      if (it->Index < from) return *it;
  }
  return std::nullopt;
}

std::string InterestName(TInterest what) {
  switch (what) {
    case TInterest::MaximumOfX:
      return "local maximum of x";
    case TInterest::MinimumOfX:
      return "local minimum of x";
    case TInterest::MaximumOfY:
      return "local maximum of y";
    case TInterest::MinimumOfY:
      return "local minimum of y";
    case TInterest::CrossingOfXAxis:
      return "crossing of the x axis";
    case TInterest::CrossingOfYAxis:
      return "crossing of the y axis";
    case TInterest::LeavesWindow:
      return "leaves the window";
    case TInterest::ReEntersWindow:
      return "re-enters the window";
  }
  return {};
}

std::string NothingFurther(TInterestKind kind, bool forward) {
  std::string text = forward ? "no further " : "no earlier ";
  switch (kind) {
    case TInterestKind::ExtremeOfX:
      return text + "extreme of x";
    case TInterestKind::ExtremeOfY:
      return text + "extreme of y";
    case TInterestKind::AxisCrossing:
      return text + "crossing of an axis";
    case TInterestKind::WindowEdge:
      return text + "point where the curve leaves or re-enters the window";
  }
  return text;
}

namespace {

std::string curveName(const TDrawnCurve& curve) {
  return "curve " + std::to_string(curve.Curve) + ", ";
}

}  // namespace

// PointReadout's words over the curve's own points and steps.
std::string CurvePointReadout(const TDraw2D& plane, const TDrawnCurve& curve, int index,
                              bool named) {
  return (named ? curveName(curve) : std::string()) + PointReadout(plane, at(curve.Points, index),
                                                                   curve.Steps.PointT(index + 1),
                                                                   index, curve.Count);
}

std::string CurvePointSpeech(const TDraw2D& plane, const TDrawnCurve& curve, int index,
                             bool named) {
  return (named ? curveName(curve) : std::string()) + PointSpeech(plane, at(curve.Points, index),
                                                                  curve.Steps.PointT(index + 1),
                                                                  index, curve.Count);
}

std::optional<TCurvePointRef> NearestCurvePoint(const TDraw2D& plane,
                                                const std::vector<TDrawnCurve>& curves,
                                                std::int32_t col, std::int32_t row) {
  std::optional<TCurvePointRef> nearest;
  int128 best = 0;
  for (std::size_t k = 0; k < curves.size(); ++k) {
    const TDrawnCurve& curve = curves[k];
    for (int i = 0; i < clampedCount(curve.Count); ++i) {
      const std::optional<TPixelPoint> p = PixelOf(plane, at(curve.Points, i));
      if (!p) continue;
      // Pixels up to 2^32 apart on each axis: the squares and their sum need more than 64 bits.
      const int128 dx = static_cast<int128>(p->Col) - col, dy = static_cast<int128>(p->Row) - row;
      const int128 d = dx * dx + dy * dy;
      // Strictly nearer only: the first found, the lower curve and point, keeps a tie.
      if (!nearest || d < best) {
        nearest = TCurvePointRef{k, i};
        best = d;
      }
    }
  }
  return nearest;
}

// Point i of n lies at i / (n - 1) of the curve; the nearest j / (count - 1) is the quotient of
// i * (count - 1) / (from - 1), or one more when the remainder is over half, in whole numbers
// so that a tie is exactly a tie.
int MatchingPoint(int index, int from, int count) {
  if (count <= 1 || from <= 1) return 0;
  const std::int64_t num = std::int64_t{index} * (count - 1), den = from - 1;
  const std::int64_t q = num / den, r = num % den;
  return static_cast<int>(std::clamp<std::int64_t>(2 * r > den ? q + 1 : q, 0, count - 1));
}

}  // namespace paramcurve
