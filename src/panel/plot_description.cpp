/*
 * Turns the panel's field texts and a Draw's outcome into what a screen reader says. DrawnState
 * first gathers a TPlotState: each curve's point count, its points off the window and its facts,
 * or the failure message with its meaning, plus the bits of the parameters used. PlotDescription
 * and DrawAnnouncement then put that state into words, and state.Several chooses between the
 * one-curve wording and the per-curve wording. Ranges and parameter values are quoted from the
 * field texts as typed, and equations are cut with CutText.
 */
#include "panel/plot_description.h"

#include <algorithm>
#include <cmath>

#include "engine/diagnose.h"
#include "engine/engine.h"
#include "engine/messages.h"

namespace paramcurve {

namespace {

// Gives, for example, "x from -2 to 2", using the two fields' texts unchanged.
std::string rangeText(const TPanelTexts& f, char axis, TPanelField from, TPanelField to) {
  return std::string(1, axis) + " from " + FieldText(f, from) + " to " + FieldText(f, to);
}

std::string equationsText(const TPanelTexts& f) {
  return "x = " + CutText(f.EditEq1, kDescribedEquationLength) +
         ", y = " + CutText(f.EditEq2, kDescribedEquationLength);
}

// ", K = 2" for each parameter used.
std::string parametersText(const TPanelTexts& f, unsigned used) {
  std::string text;
  for (std::size_t i = 0; i < kParameterFields.size(); ++i) {
    // Bit i stands for kParameterFields[i], so used = 0b101 names only the first and third
    // parameters.
    if ((used & (1u << i)) == 0) continue;
    text += ", ";
    text += kParameterFields[i].letter;
    text += " = " + FieldText(f, kParameterFields[i].value);
  }
  return text;
}

std::string rangesText(const TPanelTexts& f, unsigned used) {
  return rangeText(f, 'x', TPanelField::EditX1, TPanelField::EditX2) + ", " +
         rangeText(f, 'y', TPanelField::EditY1, TPanelField::EditY2) + ", " +
         rangeText(f, 't', TPanelField::EditT1, TPanelField::EditT2) + parametersText(f, used);
}

std::string failureText(const TPlotState& s) {
  std::string text;
  // With no known field the prefix is left out, and the meaning is added in parentheses only when
  // there is one.
  if (s.Field != TPanelField::None) text = std::string(fieldRow(s.Field).accessibleName) + ": ";
  text += s.Message;
  if (!s.Meaning.empty()) text += " (" + s.Meaning + ")";
  return text;
}

std::string offText(int off) {
  // Chooses singular or plural: 1 gives "1 point off the window" and 3 gives "3 points off the
  // window".
  if (off == 0) return "all points inside the window";
  return std::to_string(off) + (off == 1 ? " point off the window" : " points off the window");
}

std::string curveTitle(std::size_t curve) {
  return "curve " + std::to_string(curve);
}

std::string curveEquations(const TPanelTexts& f, std::size_t k) {
  return "x = " + CutText(CurveText(f, k, TCurvePart::X), kDescribedEquationLength) +
         ", y = " + CutText(CurveText(f, k, TCurvePart::Y), kDescribedEquationLength);
}

// One curve of several: its facts where it was drawn, its equations and range, its points.
std::string curveText(const TPanelTexts& f, std::size_t k, const TCurveState* drawn) {
  std::string text = "Curve " + std::to_string(k) + ": ";
  // A hidden curve is still listed with its texts; it has no drawn entry, so it gets neither facts
  // nor a point count.
  if (CurveHidden(f, k)) text += "hidden; ";
  if (drawn != nullptr && drawn->Facts) text += CurveFactsText(*drawn->Facts) + " ";
  text += curveEquations(f, k) + "; t from " + CurveText(f, k, TCurvePart::TFrom) + " to " +
          CurveText(f, k, TCurvePart::TTo);
  if (drawn != nullptr) text += "; " + std::to_string(drawn->Points) + " points";
  return text + ". ";
}

// The plot's own texts after its curves: the window and the parameters used.
std::string windowText(const TPanelTexts& f, unsigned used) {
  return rangeText(f, 'x', TPanelField::EditX1, TPanelField::EditX2) + ", " +
         rangeText(f, 'y', TPanelField::EditY1, TPanelField::EditY2) + parametersText(f, used);
}

// Each curve in turn, then the window; a failure first, with the curves drawn before it.
std::string severalDescription(const TPanelTexts& f, const TPlotState& state) {
  std::string text;
  if (!state.Drawn) {
    // "Nothing drawn" is used when no curve before the failed one was kept; otherwise the text
    // names the curve where the Draw stopped.
    text = (state.Curves.empty() ? "Nothing drawn: "
                                 : "Stopped at " + curveTitle(state.FailedCurve) + ": ") +
           failureText(state) + ". ";
  }
  for (std::size_t k = 1; k <= CurveCount(f); ++k) {
    // A curve that is missing from state.Curves (hidden, or at or after the failure) gets nullptr,
    // so only its texts are said.
    const auto drawn = std::ranges::find(state.Curves, k, &TCurveState::Curve);
    text += curveText(f, k, drawn != state.Curves.end() ? &*drawn : nullptr);
  }
  text += windowText(f, state.UsedParameters);
  // A failed Draw ends after the window and parameters, with no totals, axes or off-window count.
  if (!state.Drawn) return text + ".";
  return text + "; " + std::to_string(state.Points) + " points in all; axes " +
         (f.CheckBox1 ? "on" : "off") + "; " + offText(state.OffWindow) + ".";
}

}  // namespace

TPlotState DrawnState(const TPanelTexts& fields, const TDrawOutcome& outcome,
                      const std::vector<TDrawnCurve>& drawn, const TDraw2D& plane,
                      std::size_t failedIn) {
  TPlotState state;
  state.Several = CurveCount(fields) > 1;
  if (outcome.kind == TDrawOutcome::Kind::Drawn) {
    state.Drawn = true;
    state.Points = outcome.Points;
    for (const TDrawnCurve& curve : drawn) {
      TCurveState& c = state.Curves.emplace_back();
      c.Curve = curve.Curve;
      c.Points = curve.Count;
      // Points are counted against the plane's window as it stands when this is called.
      c.OffWindow =
          PointsOffWindow(curve.Points, curve.Count, plane.X1, plane.X2, plane.Y1, plane.Y2);
      c.Facts = CurveFacts(plane, curve);
      state.OffWindow += c.OffWindow;
    }
    // The plot-level facts are set only when there is one curve and it left exactly one curve
    // state.
    if (!state.Several && state.Curves.size() == 1) state.Facts = state.Curves.front().Facts;
  } else {
    state.Message = outcome.Text;
    state.Meaning = std::string(MessageMeaning(outcome.Text));
    state.FailedCurve = failedIn;
    // The curves before the one that failed are drawn whole and stay on the surface.
    for (const TDrawnCurve& curve : drawn) {
      // This relies on `drawn` being ordered by curve number. With failedIn = 0 (unknown), curve
      // numbers from 1 upward are all >= 0, so the loop stops at once and no curve is kept.
      if (curve.Curve >= failedIn) break;
      // Curves kept from a failed Draw carry their point count only: zero off the window and no
      // facts.
      state.Curves.push_back({curve.Curve, curve.Count, 0, std::nullopt});
    }
  }
  state.UsedParameters = CurvesParameters(fields);
  return state;
}

TPlotState DrawnState(const TPanelTexts& fields, const TDrawOutcome& outcome,
                      const TDraw2D& plane) {
  std::vector<TDrawnCurve> drawn;
  if (outcome.kind == TDrawOutcome::Kind::Drawn) {
    TDrawnCurve& curve = drawn.emplace_back();
    // Clamped because outcome.Points may exceed what the plane's point list holds; only the stored
    // points are examined.
    curve.Count = std::min<int>(outcome.Points, kPointCapacity);
    curve.Points = plane.Points;
  }
  return DrawnState(fields, outcome, drawn, plane);
}

unsigned CurvesParameters(const TPanelTexts& fields) {
  unsigned used = 0;
  // With a single curve, CurveCount is 1, so the hidden check is skipped and its parameters count
  // anyway.
  for (std::size_t k = 1; k <= CurveCount(fields); ++k) {
    // A hidden curve is not evaluated; the one curve of a plot is described all the same.
    if (CurveCount(fields) > 1 && CurveHidden(fields, k)) continue;
    // Equations whose parameters cannot be determined contribute no bits.
    used |= UsedParameters(CurveText(fields, k, TCurvePart::X), CurveText(fields, k, TCurvePart::Y))
                .value_or(0);
  }
  return used;
}

std::string PlotTitle(const TPanelTexts& fields) {
  return equationsText(fields);
}

std::string CutText(std::string_view text, std::size_t characters) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A byte that does not continue a character starts one.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (count == characters) return std::string(text.substr(0, i)) + "\xE2\x80\xA6";
    ++count;
  }
  return std::string(text);
}

int PointsOffWindow(const TPointList& points, int count, double x1, double x2, double y1,
                    double y2) {
  const TWorldWindow window{x1, x2, y1, y2};
  int off = 0;
  // The min keeps the loop inside the list when count exceeds kPointCapacity.
  for (int i = 0; i < std::min(count, kPointCapacity); ++i)
    if (!window.Contains(points[static_cast<std::size_t>(i)])) ++off;
  return off;
}

std::string PlotDescription(const TPanelTexts& fields, const TPlotState& state) {
  // A plot of several curves always takes the per-curve form, whether it drew or failed.
  if (state.Several) return severalDescription(fields, state);
  if (!state.Drawn)
    return "Nothing drawn: " + failureText(state) + ". " + equationsText(fields) + "; " +
           rangesText(fields, state.UsedParameters) + ".";
  // The curve's shape first, then what it was drawn from.
  const std::string shape = state.Facts ? "Curve: " + CurveFactsText(*state.Facts) + " " : "";
  return shape + equationsText(fields) + "; " + rangesText(fields, state.UsedParameters) + "; " +
         std::to_string(state.Points) + " points; axes " + (fields.CheckBox1 ? "on" : "off") +
         "; " + offText(state.OffWindow) + ".";
}

std::string DrawAnnouncement(const TPlotState& state) {
  if (!state.Drawn) return "not drawn: " + failureText(state);
  if (state.Several) {
    std::string text = "drawn";
    for (const TCurveState& c : state.Curves) {
      // The first curve follows "drawn" with a comma and later ones with a semicolon, giving
      // "drawn, curve 1: 501 points; curve 2: 201 points".
      text += (&c == &state.Curves.front() ? ", " : "; ") + curveTitle(c.Curve) + ": " +
              std::to_string(c.Points) + " points";
      if (c.OffWindow > 0) text += ", " + std::to_string(c.OffWindow) + " off the window";
    }
    // A plot of several curves can draw with none shown, for instance when every curve is hidden.
    if (state.Curves.empty()) text += ", no curve shown";
    return text;
  }
  // A one-curve plot gives only the total, and adds the off-window count only when it is nonzero.
  std::string text = "drawn, " + std::to_string(state.Points) + " points";
  if (state.OffWindow > 0) text += ", " + std::to_string(state.OffWindow) + " off the window";
  return text;
}

std::string ViewAnnouncement(const TPanelTexts& fields) {
  return "view " + rangeText(fields, 'x', TPanelField::EditX1, TPanelField::EditX2) + ", " +
         rangeText(fields, 'y', TPanelField::EditY1, TPanelField::EditY2);
}

}  // namespace paramcurve
