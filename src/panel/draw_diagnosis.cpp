/*
 * Turns a Draw command's outcome, and what its observer recorded, into a TDrawDiagnosis: the field
 * to show, the characters in it to select, a hint, and the t and point at which sampling or
 * mapping failed. The step the observer names picks the case. A drawn outcome keeps only its kind
 * and text. The second DiagnoseDraw runs the command itself on a fresh plane and passes the result
 * to the first. DiagnosisText then joins the message, meaning, hint and WhereText into separate
 * lines.
 */
#include "panel/draw_diagnosis.h"

#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fpu.h"
#include "engine/messages.h"
#include "panel/start_up.h"
#include "plane/draw2d.h"

namespace paramcurve {

namespace {

// Beyond this many steps the points a range needs are estimated from the quotient instead.
constexpr std::int64_t kCountedSteps = 10'000'000;

// std::to_chars without a format gives the fewest digits that read back to v, so 0.1 comes out as
// "0.1" whatever the locale; 64 characters hold any double.
std::string shortest(double v) {
  std::array<char, 64> buf{};
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v);
  return std::string(buf.data(), res.ptr);
}

// The bounds are checked in order: equal bounds first, then reversed ones, and only when both
// checks pass is the range's size blamed.
std::string windowHint(const TDraw2D& p, bool x) {
  const double from = x ? p.X1 : p.Y1, to = x ? p.X2 : p.Y2;
  const std::string axis = x ? "x" : "y";
  if (from == to) return axis + " from and " + axis + " to must differ";
  if (from > to) return axis + " from must lie below " + axis + " to";
  return "the " + axis + " range is too narrow or too wide to draw";
}

// The points the range would need, for a list that is full.
std::string pointsNeeded(const TParameterSteps& steps, const TDraw2D& p) {
  const std::string fit = "; at most " + std::to_string(kPointCapacity) + " fit";
  // PointsToEnd counts at most kCountedSteps steps. A result of 0 means the step never advances t,
  // a positive count is exact, and anything else falls to the estimate below.
  const std::int64_t points = steps.PointsToEnd(kCountedSteps);
  if (points == 0) return "the parameter never passes t to: the step does not advance it";
  if (points > 0) return "the range needs " + std::to_string(points) + " points" + fit;
  // This is floor((T2 - T1) / DT + 1) + 1, taken in extended; for example, T1 = 0, T2 = 1e9 and DT
  // = 1 give 1e9 + 2.
  const extended estimate = std::floor((static_cast<extended>(p.T2) + p.DT - p.T1) / p.DT) + 1;
  return "the range needs about " + shortest(static_cast<double>(estimate)) + " points" + fit;
}

// The evaluation that failed at a point: the operation in its equation, unless the message is
// the evaluator's "Chybný výraz", which belongs to the whole equation.
void placeEvaluation(TDrawDiagnosis& d, const TDrawObserver& o, const TControl_Panel& panel) {
  d.AtT = panel.Steps.PointT(o.Point);
  d.Point = o.Point;
  // Index 0 holds the x equation's record and 1 the y equation's; the failed item indexes that
  // equation's places.
  const std::vector<TTextSpan>& places =
      o.Equations[curvePartOf(o.Field) == TCurvePart::X ? 0 : 1].ItemPlaces;
  const int item = o.Evaluation.Item;
  // An item outside the places, or the evaluator's whole-equation message, selects the whole field
  // instead of a span.
  const bool placed = d.Text != kMsgBadExpressionEval && item >= 0 &&
                      static_cast<std::size_t>(item) < places.size();
  d.Whole = !placed;
  if (placed) d.Place = places[static_cast<std::size_t>(item)];
  // Only a message outcome gets the evaluation hint; a fault gets none here.
  if (d.Kind == TDrawOutcome::Kind::Message) d.Hint = EvaluationHint(d.Text);
}

}  // namespace

TDrawDiagnosis DiagnoseDraw(const TDrawOutcome& outcome, const TDrawObserver& observer,
                            const TControl_Panel& panel, const TDraw2D& plane) {
  TDrawDiagnosis d;
  d.Kind = outcome.kind;
  d.Text = outcome.Text;
  // A drawn outcome has no place: the field stays None, with no hint and no t.
  if (d.Kind == TDrawOutcome::Kind::Drawn) return d;
  d.Meaning = MessageMeaning(d.Text);
  d.Field = observer.Field;
  d.Curve = observer.Curve;
  // The mapping record's axis decides which upper bound, x to or y to, the window and mapping
  // steps point at.
  const bool xAxis = !observer.Mapping.YAxis;
  switch (observer.Step) {
    case TDrawStep::Reading:
      d.Hint = "a field holds a number below 1.7e38 in magnitude";
      break;
    case TDrawStep::Segments:
      d.Hint = "the number of segments must lie within the 32-bit range";
      break;
    case TDrawStep::Window:
      d.Field = xAxis ? TPanelField::EditX2 : TPanelField::EditY2;
      d.Hint = windowHint(plane, xAxis);
      break;
    case TDrawStep::Axes:
      // Here the field the observer named decides the axis: EditX2 means x, and any other field
      // means y.
      d.Hint = windowHint(plane, d.Field == TPanelField::EditX2);
      break;
    case TDrawStep::Step:
      d.Hint = "the number of segments must not be 0";
      break;
    case TDrawStep::Compiling: {
      const TCompileObserver& c = observer.Equations[curvePartOf(d.Field) == TCurvePart::X ? 0 : 1];
      d.Whole = false;
      d.Place = c.Place;
      d.Hint = CompileHint(c.Cause);
      break;
    }
    case TDrawStep::Sampling:
      // A field that belongs to no curve leaves the hint empty.
      if (curveOf(d.Field) == 0) break;
      if (curvePartOf(d.Field) == TCurvePart::Segments) d.Hint = pointsNeeded(panel.Steps, plane);
      if (curvePartOf(d.Field) == TCurvePart::X || curvePartOf(d.Field) == TCurvePart::Y) {
        placeEvaluation(d, observer, panel);
      }
      break;
    case TDrawStep::Mapping:
      d.Field = xAxis ? TPanelField::EditX2 : TPanelField::EditY2;
      // The mapping record counts points from 0 and the diagnosis counts from 1, so mapped point 0
      // becomes point 1, the point at t from.
      d.Point = observer.Mapping.Point + 1;
      d.AtT = panel.Steps.PointT(d.Point);
      d.Hint = "the point lies beyond the pixel range: widen the window";
      break;
  }
  return d;
}

TDrawDiagnosis DiagnoseDraw(const TPanelTexts& fields) {
  TDrawObserver observer;
  const TFreshDraw run = DrawFresh(fields, {.Observer = &observer});
  return DiagnoseDraw(run.Outcome, observer, run.Panel, *run.Plane);
}

std::string WhereText(const TDrawDiagnosis& d) {
  if (!d.AtT) return {};
  return "at t = " + shortest(*d.AtT) + " (point " + std::to_string(d.Point) + ")";
}

std::string DiagnosisText(const TDrawDiagnosis& d) {
  std::string text = d.Text;
  // Each non-empty part becomes its own line, with its first ASCII letter raised and a full stop
  // added, so "the step..." becomes "The step....".
  auto line = [&](const std::string& s) {
    if (s.empty()) return;
    text += '\n';
    // ASCII only: the C library's case rules follow the user's locale in the desktop program.
    const char c = s[0];
    text += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    text += s.substr(1);
    text += '.';
  };
  line(d.Meaning);
  line(d.Hint);
  line(WhereText(d));
  return text;
}

}  // namespace paramcurve
