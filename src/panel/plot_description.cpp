#include "panel/plot_description.h"

#include <algorithm>
#include <cmath>

#include "engine/diagnose.h"
#include "engine/engine.h"
#include "engine/messages.h"

namespace paramcurve {

namespace {

std::string rangeText(const TPanelTexts& f, char axis, TPanelField from, TPanelField to) {
  return std::string(1, axis) + " from " + FieldText(f, from) + " to " + FieldText(f, to);
}

std::string equationsText(const TPanelTexts& f) {
  return "x = " + CutText(f.EditEq1, kDescribedEquationLength) +
         ", y = " + CutText(f.EditEq2, kDescribedEquationLength);
}

std::string rangesText(const TPanelTexts& f, unsigned used) {
  std::string text = rangeText(f, 'x', TPanelField::EditX1, TPanelField::EditX2) + ", " +
                     rangeText(f, 'y', TPanelField::EditY1, TPanelField::EditY2) + ", " +
                     rangeText(f, 't', TPanelField::EditT1, TPanelField::EditT2);
  for (std::size_t i = 0; i < kParameterFields.size(); ++i) {
    if ((used & (1u << i)) == 0) continue;
    text += ", ";
    text += kParameterFields[i].letter;
    text += " = " + FieldText(f, kParameterFields[i].value);
  }
  return text;
}

std::string failureText(const TPlotState& s) {
  std::string text;
  if (s.Field != TPanelField::None) text = std::string(fieldRow(s.Field).accessibleName) + ": ";
  text += s.Message;
  if (!s.Meaning.empty()) text += " (" + s.Meaning + ")";
  return text;
}

// The letters used by one translated equation, a bit per parameter row.
std::optional<unsigned> lettersOf(std::string_view equation) {
  const std::string translated = TranslateExpression(equation);
  if (translated == kMsgBadExpression) return std::nullopt;
  unsigned used = 0;
  for (const char c : translated) {
    // Function names are one-byte codes above the letters, so a letter left in the translated
    // text is a variable (or the P of PI, which is no parameter).
    for (std::size_t i = 0; i < kParameterFields.size(); ++i) {
      if (kParameterFields[i].letter == c) used |= 1u << i;
    }
  }
  return used;
}

}  // namespace

std::optional<unsigned> UsedParameters(std::string_view eqX, std::string_view eqY) {
  const std::optional<unsigned> x = lettersOf(eqX), y = lettersOf(eqY);
  if (!x || !y) return std::nullopt;
  return *x | *y;
}

TPlotState DrawnState(const TPanelTexts& fields, const TDrawOutcome& outcome,
                      const TDraw2D& plane) {
  TPlotState state;
  if (outcome.kind == TDrawOutcome::Kind::Drawn) {
    state.Drawn = true;
    state.Points = outcome.Points;
    state.OffWindow =
        PointsOffWindow(plane.Points, state.Points, plane.X1, plane.X2, plane.Y1, plane.Y2);
    state.Facts = CurveFacts(plane, state.Points);
  } else {
    state.Message = outcome.Text;
    state.Meaning = std::string(MessageMeaning(outcome.Text));
  }
  state.UsedParameters = UsedParameters(fields.EditEq1, fields.EditEq2).value_or(0);
  return state;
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
  for (int i = 0; i < std::min(count, kPointCapacity); ++i)
    if (!window.Contains(points[static_cast<std::size_t>(i)])) ++off;
  return off;
}

std::string PlotDescription(const TPanelTexts& fields, const TPlotState& state) {
  if (!state.Drawn)
    return "Nothing drawn: " + failureText(state) + ". " + equationsText(fields) + "; " +
           rangesText(fields, state.UsedParameters) + ".";
  // The curve's shape first, then what it was drawn from.
  const std::string shape = state.Facts ? "Curve: " + CurveFactsText(*state.Facts) + " " : "";
  std::string off;
  if (state.OffWindow == 0) {
    off = "all points inside the window";
  } else {
    off = std::to_string(state.OffWindow) +
          (state.OffWindow == 1 ? " point off the window" : " points off the window");
  }
  return shape + equationsText(fields) + "; " + rangesText(fields, state.UsedParameters) + "; " +
         std::to_string(state.Points) + " points; axes " + (fields.CheckBox1 ? "on" : "off") +
         "; " + off + ".";
}

std::string DrawAnnouncement(const TPlotState& state) {
  if (!state.Drawn) return "not drawn: " + failureText(state);
  std::string text = "drawn, " + std::to_string(state.Points) + " points";
  if (state.OffWindow > 0) text += ", " + std::to_string(state.OffWindow) + " off the window";
  return text;
}

std::string ViewAnnouncement(const TPanelTexts& fields) {
  return "view " + rangeText(fields, 'x', TPanelField::EditX1, TPanelField::EditX2) + ", " +
         rangeText(fields, 'y', TPanelField::EditY1, TPanelField::EditY2);
}

}  // namespace paramcurve
