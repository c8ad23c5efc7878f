// Where a Draw command failed. The command reports only its message or fault; this replays its
// steps in the same order on a plane of its own and finds the field, and within an equation the
// character or operation, where it ended, with the t and the point at which an evaluation or a
// mapping failed. Toolkit-free: the panel window selects the place, the command line marks it.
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
};

// Replays the Draw command for these texts on a fresh width x height plane and says where it
// failed. Its Kind and Text are always those of Param_Curve on the same texts and plane size.
TDrawDiagnosis DiagnoseDraw(const TPanelTexts& fields, std::int32_t width, std::int32_t height);

// "at t = 1 (point 80)", t with the fewest digits that read back to it; empty without a t.
std::string WhereText(const TDrawDiagnosis& d);

// The lines shown beside the place: the message, its meaning, the hint and where.
std::string DiagnosisText(const TDrawDiagnosis& d);

}  // namespace paramcurve
