#include "panel/point_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/fpu.h"
#include "engine/messages.h"
#include "engine/text.h"
#include "panel/start_up.h"
#include "plane/wide_int.h"

namespace paramcurve {

std::optional<TPixelPoint> PixelOf(const TDraw2D& plane, const TRealPoint& point) {
  try {
    return plane.MapPoint(point);
  } catch (const FloatFault&) {
    return std::nullopt;
  }
}

namespace {

const TRealPoint& pointAt(const TDraw2D& plane, int index) {
  return plane.Points[static_cast<std::size_t>(index)];
}

}  // namespace

int SampledPoints(const TDrawOutcome& outcome, const TDrawObserver& where,
                  const TParameterSteps& steps) {
  if (outcome.kind == TDrawOutcome::Kind::Drawn) return outcome.Points;
  if (outcome.kind == TDrawOutcome::Kind::Message && outcome.Text == kMsgTooManyPoints)
    return steps.Points();
  switch (where.Step) {
    case TDrawStep::Mapping:
      return steps.Points();
    case TDrawStep::Sampling:
      // The point being sampled did not come out whole: an equation failed on it, or the step
      // after it did.
      return std::max(0, where.Point - 1);
    default:
      return 0;
  }
}

bool PointOnSurface(const TDraw2D& plane, const TRealPoint& point) {
  const std::optional<TPixelPoint> p = PixelOf(plane, point);
  return p && p->Col >= 0 && p->Col < plane.Image1.Picture.Width() && p->Row >= 0 &&
         p->Row < plane.Image1.Picture.Height();
}

namespace {

constexpr std::string_view kColumns = "point\tt\tx\ty\tvisible\n";

// The header line, its tabs made the separator, after `first` (a column before the points').
std::string header(std::string_view first, char separator) {
  std::string text(first);
  if (!text.empty()) text += separator;
  for (const char c : kColumns) text += c == '\t' ? separator : c;
  return text;
}

// The first `count` points of one curve, each line after `lead`.
void appendPoints(std::string& text, const TParameterSteps& steps, const TPointList& points,
                  const TDraw2D& plane, int count, const std::string& lead, char separator) {
  const std::string sep(1, separator);
  for (int i = 0; i < count; ++i) {
    const TRealPoint& p = points[static_cast<std::size_t>(i)];
    text += lead + std::to_string(i + 1) + sep + FormatG17(steps.PointT(i + 1)) + sep;
    // A point left out has its number and its t, no x or y, and says so where "visible" goes.
    if (!PointDefined(p)) {
      text += sep + sep + "undefined\n";
      continue;
    }
    text += FormatG17(p.x) + sep + FormatG17(p.y) + sep +
            (PointOnSurface(plane, p) ? "yes" : "no") + "\n";
  }
}

}  // namespace

std::string PointsTable(const TControl_Panel& panel, const TDraw2D& plane, int count,
                        char separator) {
  std::string text = header({}, separator);
  appendPoints(text, panel.Steps, plane.Points, plane, count, {}, separator);
  return text;
}

TPointsRun RunPoints(const TPanelTexts& fields, char separator) {
  TPointsRun run;
  TFreshDraw drawn;
  DrawFresh(drawn, fields, {.Observer = &run.Where});
  run.Outcome = drawn.Outcome;
  run.FontFailed = drawn.Plane->FontFailed();
  if (run.FontFailed) return run;
  const TParameterSteps& steps = drawn.Panel.Steps;
  const bool family =
      std::ranges::any_of(drawn.Panel.Drawn, [](const TDrawnCurve& c) { return c.Member != 0; });
  if (CurveCount(fields) == 1 && !family) {
    // Never more than the steps hold: those are the points whose t is known.
    const int count = std::min(SampledPoints(run.Outcome, run.Where, steps), steps.Points());
    run.Table = PointsTable(drawn.Panel, *drawn.Plane, count, separator);
    return run;
  }
  run.Table = header("curve", separator);
  const bool drawnWhole = run.Outcome.kind == TDrawOutcome::Kind::Drawn;
  for (const TDrawnCurve& curve : drawn.Panel.Drawn) {
    // A member of a parameter's family after its curve's number: "1/3" is curve 1's third.
    const std::string lead =
        std::to_string(curve.Curve) +
        (curve.Member != 0 ? "/" + std::to_string(curve.Member) : std::string()) + separator;
    if (drawnWhole || curve.Curve != run.Where.Curve || &curve != &drawn.Panel.Drawn.back()) {
      appendPoints(run.Table, curve.Steps, curve.Points, *drawn.Plane, curve.Count, lead,
                   separator);
      continue;
    }
    // The curve that failed: what was sampled of it is still on the plane, as with one curve
    // (a fault in its sampling leaves its kept count at none).
    const int count = std::min(SampledPoints(run.Outcome, run.Where, steps), steps.Points());
    appendPoints(run.Table, steps, drawn.Plane->Points, *drawn.Plane, count, lead, separator);
  }
  return run;
}

TPointsRun RunCurvePoints(const TPanelTexts& fields, std::size_t curve, char separator) {
  TPanelTexts alone = SingleCurve(fields, curve);
  alone.Hidden1 = false;
  return RunPoints(alone, separator);
}

std::string PointReadout(const TDraw2D& plane, const TRealPoint& p, double t, int index,
                         int count) {
  std::string text = "point " + std::to_string(index + 1) + " of " + std::to_string(count) +
                     "  t = " + FormatG17(t);
  // A point the defined parts left out has no x or y to give.
  if (!PointDefined(p)) return text + "  undefined";
  text += "  x = " + FormatG17(p.x) + "  y = " + FormatG17(p.y);
  if (!PointOnSurface(plane, p)) text += kOffTheWindow;
  return text;
}

std::string PointSpeech(const TDraw2D& plane, const TRealPoint& p, double t, int index, int count) {
  std::string text = index == 0 ? "first point, " : index == count - 1 ? "last point, " : "";
  text +=
      "point " + std::to_string(index + 1) + " of " + std::to_string(count) + ", t " + FormatG6(t);
  if (!PointDefined(p)) return text + ", undefined";
  text += ", x " + FormatG6(p.x) + ", y " + FormatG6(p.y);
  if (!PointOnSurface(plane, p)) text += ", off the window";
  return text;
}

std::string PointReadout(const TControl_Panel& panel, const TDraw2D& plane, int index, int count) {
  return PointReadout(plane, pointAt(plane, index), panel.Steps.PointT(index + 1), index, count);
}

std::string PointSpeech(const TControl_Panel& panel, const TDraw2D& plane, int index, int count) {
  return PointSpeech(plane, pointAt(plane, index), panel.Steps.PointT(index + 1), index, count);
}

int NearestPoint(const TDraw2D& plane, int count, std::int32_t col, std::int32_t row) {
  int nearest = -1;
  int128 best = 0;
  for (int i = 0; i < count; ++i) {
    const std::optional<TPixelPoint> p = PixelOf(plane, pointAt(plane, i));
    if (!p) continue;
    // Pixels up to 2^32 apart on each axis: the squares and their sum need more than 64 bits.
    const int128 dx = static_cast<int128>(p->Col) - col, dy = static_cast<int128>(p->Row) - row;
    const int128 d = dx * dx + dy * dy;
    if (nearest < 0 || d < best) {
      nearest = i;
      best = d;
    }
  }
  return nearest;
}

}  // namespace paramcurve
