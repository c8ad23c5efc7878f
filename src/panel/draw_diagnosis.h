// Where a Draw command failed: the field, and within an equation the character or operation,
// where it ended, with the t and the point at which an evaluation or a mapping failed. Read from
// what the command told its observer, so it always belongs to the step that really failed.
// Toolkit-free: the panel window selects the place, the command line marks it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/diagnose.h"
#include "panel/control_panel.h"

namespace paramcurve {

struct TDrawDiagnosis {
  // As Param_Curve's outcome: how the command ended and its message or fault text.
  TDrawOutcome::Kind Kind = TDrawOutcome::Kind::Drawn;
  std::string Text;
  // The edit to show, and in it the characters to select (the whole text when Whole is set).
  TPanelField Field = TPanelField::None;
  bool Whole = true;
  TTextSpan Place;
  // The English meaning of Text and a one-line hint (may be empty).
  std::string Meaning;
  std::string Hint;
  // Where the curve was when an evaluation or a mapping failed: the parameter and the point's
  // number, counted from 1 (the point at t from is point 1).
  std::optional<double> AtT;
  int Point = 0;
  // The curve that was being read, sampled or mapped, counted from 1.
  std::size_t Curve = 1;
};

// The place of a Draw command's outcome, from what it told the observer; the panel and the
// plane as the command left them.
TDrawDiagnosis DiagnoseDraw(const TDrawOutcome& outcome, const TDrawObserver& observer,
                            const TControl_Panel& panel, const TDraw2D& plane);

// Runs the Draw command for these texts on a plane fresh from start-up, observed.
TDrawDiagnosis DiagnoseDraw(const TPanelTexts& fields);

// "at t = 1 (point 80)", t with the fewest digits that read back to it; empty without a t.
std::string WhereText(const TDrawDiagnosis& d);

// The lines shown beside the place: the message, its meaning, the hint and where.
std::string DiagnosisText(const TDrawDiagnosis& d);

}  // namespace paramcurve
