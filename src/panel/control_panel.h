// The control panel's state and the Draw command, toolkit-free. The Qt panel reads its widgets
// into TPanelTexts, calls Param_Curve and shows what the outcome says; `paramcurve render`
// does the same with texts from its options.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

#include "panel/fields.h"
#include "panel/parameter_steps.h"
#include "plane/draw2d.h"

namespace paramcurve {

// A parameter's three texts, with their initial values (the field table's defaults).
struct TParameterTexts {
  std::string Value{kParameterDefaults[static_cast<std::size_t>(TParameterEnd::Value)]};
  std::string From{kParameterDefaults[static_cast<std::size_t>(TParameterEnd::From)]};
  std::string To{kParameterDefaults[static_cast<std::size_t>(TParameterEnd::To)]};

  bool operator==(const TParameterTexts&) const = default;
};

// Where each of a parameter's texts is held, by TParameterEnd.
inline constexpr std::array<std::string TParameterTexts::*, kParameterEnds> kParameterMembers{
    &TParameterTexts::Value, &TParameterTexts::From, &TParameterTexts::To};

// The texts of the panel's nine edits, the state of "Show Axes" and the parameters' texts, with
// their initial values (the field table's defaults).
struct TPanelTexts {
  std::string EditEq1{fieldRow(TPanelField::EditEq1).defaultText};
  std::string EditEq2{fieldRow(TPanelField::EditEq2).defaultText};
  std::string EditX1{fieldRow(TPanelField::EditX1).defaultText};
  std::string EditX2{fieldRow(TPanelField::EditX2).defaultText};
  std::string EditY1{fieldRow(TPanelField::EditY1).defaultText};
  std::string EditY2{fieldRow(TPanelField::EditY2).defaultText};
  std::string EditT1{fieldRow(TPanelField::EditT1).defaultText};
  std::string EditT2{fieldRow(TPanelField::EditT2).defaultText};
  std::string EditSeg{fieldRow(TPanelField::EditSeg).defaultText};
  bool CheckBox1 = flagDefault(fieldRow(TPanelField::CheckBox1));
  // In the letters' order (kParameterLetters).
  std::array<TParameterTexts, kParameterCount> Params{};

  // A parameter letter's texts; a letter that is no parameter throws std::out_of_range.
  TParameterTexts& Param(char letter) { return Params.at(parameterIndex(letter)); }
  const TParameterTexts& Param(char letter) const { return Params.at(parameterIndex(letter)); }

  // Two descriptions are equal when every field is: each member is a field (see below).
  bool operator==(const TPanelTexts&) const = default;
};

// Where each of the panel's own fields is held in TPanelTexts, by field: its text, or (for a
// flag) its state. The parameters' fields are held in Params.
struct TFieldMember {
  std::string TPanelTexts::*text = nullptr;
  bool TPanelTexts::*flag = nullptr;
};
inline constexpr TFieldMember kFieldMembers[] = {
    {&TPanelTexts::EditEq1}, {&TPanelTexts::EditEq2},
    {&TPanelTexts::EditX1},  {&TPanelTexts::EditX2},
    {&TPanelTexts::EditY1},  {&TPanelTexts::EditY2},
    {&TPanelTexts::EditT1},  {&TPanelTexts::EditT2},
    {&TPanelTexts::EditSeg}, {nullptr, &TPanelTexts::CheckBox1},
};

// A member for every row before the parameters', of the row's kind (the parameters' rows are
// all text fields, which the field table holds to).
constexpr bool membersMatchRows() {
  constexpr std::size_t own = static_cast<std::size_t>(TPanelField::FirstParameter);
  if (std::size(kFieldMembers) != own) return false;
  for (std::size_t i = 0; i < own; ++i) {
    const bool text = kFieldMembers[i].text != nullptr, flag = kFieldMembers[i].flag != nullptr;
    if (text == flag || text != isTextField(kFieldRows[i])) return false;
  }
  return true;
}
static_assert(membersMatchRows());

// The text of a text field (not a flag, not None).
inline const std::string& FieldText(const TPanelTexts& fields, TPanelField field) {
  if (isParameterField(field)) {
    return fields.Params[parameterIndexOf(field)].*
           kParameterMembers[static_cast<std::size_t>(parameterEndOf(field))];
  }
  return fields.*kFieldMembers[static_cast<std::size_t>(field)].text;
}
inline std::string& FieldText(TPanelTexts& fields, TPanelField field) {
  return const_cast<std::string&>(FieldText(std::as_const(fields), field));
}
// The state of a flag (not a text field, not None).
inline bool FieldFlag(const TPanelTexts& fields, TPanelField field) {
  return fields.*kFieldMembers[static_cast<std::size_t>(field)].flag;
}
inline bool& FieldFlag(TPanelTexts& fields, TPanelField field) {
  return fields.*kFieldMembers[static_cast<std::size_t>(field)].flag;
}

// The 8-bit texts of the panel as UTF-8, a byte a character (what a description reads).
TPanelTexts TextsAsUtf8(const TPanelTexts& texts);

// The slot of a parameter's letter (one of kParameterFields).
double& ParameterSlot(TPlaneState& plane, char letter);

// How one Draw command ended.
struct TDrawOutcome {
  enum class Kind : std::uint8_t { Drawn, Message, Fault };
  Kind kind = Kind::Drawn;
  std::uint16_t Points = 0;  // Drawn: the points sampled and joined
  std::string Text;          // Message: the engine's message; Fault: the fault's text
};

// The Draw command's steps, in their order.
enum class TDrawStep : std::uint8_t {
  Reading,    // a field's number
  Segments,   // the number of segments as a 32-bit integer
  Window,     // the window's coefficients
  Axes,       // the axes with their labels
  Step,       // DT, from the parameter range and the number of segments
  Compiling,  // the two equations
  Sampling,   // the evaluations at each t, and the steps of t between them
  Mapping,    // the points to pixels, in the polyline
};

// Where a Draw command stood when it ended, told by the command to an optional observer.
struct TDrawObserver {
  TDrawStep Step = TDrawStep::Reading;
  // The field the step reads, draws from or evaluates (for a full point list, the number of
  // segments; None while t steps). Where the window and the mapping stood is in Mapping.
  TPanelField Field = TPanelField::None;
  // The x and the y equation, as they compiled.
  std::array<TCompileObserver, 2> Equations;
  TEvaluationObserver Evaluation;
  TMappingObserver Mapping;
  // The point being sampled, counted from 1; its t is the steps' PointT.
  int Point = 0;
};

class TControl_Panel {
 public:
  std::int32_t Segments = 0;
  std::string EqX;
  std::string EqY;
  std::string ErrText;
  // The steps of t of the last sampling: the t of each of its points.
  TParameterSteps Steps;

  // Reads the fields in order, storing each value before reading the next: the equations, the
  // view, the parameter range, the segment count, then each letter's value into its slot (the
  // sliders' ends are not read).
  void ReadParameters(const TPanelTexts& fields, TDraw2D& plane, TDrawObserver* observer = nullptr);

  // The Draw command. Never throws a FloatFault: a fault ends the command where it arose and
  // is returned as the outcome, with the surface as far as it was drawn. An observer learns
  // where it ended.
  TDrawOutcome Param_Curve(const TPanelTexts& fields, TDraw2D& plane,
                           TDrawObserver* observer = nullptr);
};

}  // namespace paramcurve
