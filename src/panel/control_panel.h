// The control panel's state and the Draw command, toolkit-free. The Qt panel reads its widgets
// into TPanelTexts, calls Param_Curve and shows what the outcome says; `paramcurve render`
// does the same with texts from its options.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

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

// The texts of a curve after the first, with their initial values: curve 1's initial texts,
// the colour the curve's number gives, shown.
struct TCurveTexts {
  std::string Eq1{kCurvePartDefaults[static_cast<std::size_t>(TCurvePart::X)]};
  std::string Eq2{kCurvePartDefaults[static_cast<std::size_t>(TCurvePart::Y)]};
  std::string T1{kCurvePartDefaults[static_cast<std::size_t>(TCurvePart::TFrom)]};
  std::string T2{kCurvePartDefaults[static_cast<std::size_t>(TCurvePart::TTo)]};
  std::string Seg{kCurvePartDefaults[static_cast<std::size_t>(TCurvePart::Segments)]};
  std::string Colour;
  bool Hidden = false;

  bool operator==(const TCurveTexts&) const = default;
};

// Where each of a curve's texts is held, by TCurvePart (Hidden is the flag).
inline constexpr std::array<std::string TCurveTexts::*, kCurveParts - 1> kCurveMembers{
    &TCurveTexts::Eq1, &TCurveTexts::Eq2, &TCurveTexts::T1,
    &TCurveTexts::T2,  &TCurveTexts::Seg, &TCurveTexts::Colour};

// The curves after the first: how many curves the plot has (curve 1 included) and the texts of
// curves 2 to kMaxCurves. A curve beyond the count holds its initial texts, so two lists are
// equal when their counts and the texts of their curves are.
struct TCurveList {
  std::size_t Count = 1;
  std::array<TCurveTexts, kMaxCurves - 1> Later = [] {
    std::array<TCurveTexts, kMaxCurves - 1> later{};
    for (std::size_t i = 0; i < later.size(); ++i) later[i].Colour = defaultCurveColour(i + 2).Name;
    return later;
  }();

  bool operator==(const TCurveList&) const = default;
};

// The texts of the panel's nine edits, the state of "Show Axes" and the parameters' texts, with
// their initial values (the field table's defaults), then curve 1's colour and hidden flag and
// the later curves.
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
  std::string Colour1{fieldRow(TPanelField::Colour1).defaultText};
  bool Hidden1 = flagDefault(fieldRow(TPanelField::Hidden1));
  TCurveList Curves{};
  std::string Size{fieldRow(TPanelField::Size).defaultText};
  bool Grid = flagDefault(fieldRow(TPanelField::Grid));
  bool DefinedParts = flagDefault(fieldRow(TPanelField::DefinedParts));
  std::string Family{fieldRow(TPanelField::Family).defaultText};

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

// The texts of a later curve (2 to kMaxCurves).
inline const TCurveTexts& LaterCurve(const TPanelTexts& fields, std::size_t curve) {
  return fields.Curves.Later.at(curve - 2);
}
inline TCurveTexts& LaterCurve(TPanelTexts& fields, std::size_t curve) {
  return fields.Curves.Later.at(curve - 2);
}

// The text of a text field (not a flag, not None).
inline const std::string& FieldText(const TPanelTexts& fields, TPanelField field) {
  if (isParameterField(field)) {
    return fields.Params[parameterIndexOf(field)].*
           kParameterMembers[static_cast<std::size_t>(parameterEndOf(field))];
  }
  if (field == TPanelField::Colour1) return fields.Colour1;
  if (field == TPanelField::Size) return fields.Size;
  if (field == TPanelField::Family) return fields.Family;
  if (isLaterCurveField(field)) {
    return LaterCurve(fields, curveOf(field)).*
           kCurveMembers.at(static_cast<std::size_t>(curvePartOf(field)));
  }
  const auto i = static_cast<std::size_t>(field);
  if (i >= std::size(kFieldMembers) || kFieldMembers[i].text == nullptr)
    throw std::out_of_range("not a text field");
  return fields.*kFieldMembers[i].text;
}
inline std::string& FieldText(TPanelTexts& fields, TPanelField field) {
  return const_cast<std::string&>(FieldText(std::as_const(fields), field));
}
// The state of a flag (not a text field, not None).
inline bool& FieldFlag(TPanelTexts& fields, TPanelField field) {
  if (field == TPanelField::Hidden1) return fields.Hidden1;
  if (field == TPanelField::Grid) return fields.Grid;
  if (field == TPanelField::DefinedParts) return fields.DefinedParts;
  if (isLaterCurveField(field)) return LaterCurve(fields, curveOf(field)).Hidden;
  const auto i = static_cast<std::size_t>(field);
  if (i >= std::size(kFieldMembers) || kFieldMembers[i].flag == nullptr)
    throw std::out_of_range("not a flag field");
  return fields.*kFieldMembers[i].flag;
}
inline bool FieldFlag(const TPanelTexts& fields, TPanelField field) {
  return FieldFlag(const_cast<TPanelTexts&>(fields), field);
}

// How many curves the plot has.
inline std::size_t CurveCount(const TPanelTexts& fields) {
  return fields.Curves.Count;
}
// The text of a curve's part (not Hidden), and whether it is hidden.
inline const std::string& CurveText(const TPanelTexts& fields, std::size_t curve, TCurvePart part) {
  return FieldText(fields, curveField(curve, part));
}
inline bool CurveHidden(const TPanelTexts& fields, std::size_t curve) {
  return FieldFlag(fields, curveField(curve, TCurvePart::Hidden));
}
// Whether a plot file and "Copy as Command" give this field: every field of the described panel;
// an added field (a parameter's, a curve's colour or hidden flag, a later curve's) only where it
// differs from its default, except a later curve's two equations, which are always given so that
// the curve is there when read back. A field of a curve the plot does not have is never given.
bool WrittenField(const TPanelTexts& fields, const TFieldRow& row);

// The palette index a curve is drawn in: its colour's, or the colour its number gives when its
// text names none.
std::uint8_t CurveColourIndex(const TPanelTexts& fields, std::size_t curve);

// A curve added after the last, with the texts of curve `from` but the colour its own number
// gives and shown. False at kMaxCurves curves.
bool AddCurve(TPanelTexts& fields, std::size_t from);
// A curve removed: the later ones move up a number, keeping their texts and colours. False for
// the last remaining curve or a curve the plot does not have.
bool RemoveCurve(TPanelTexts& fields, std::size_t curve);

// The plot with one curve, this curve's texts in curve 1's fields (its colour and hidden flag
// with them): what the curve alone draws.
TPanelTexts SingleCurve(const TPanelTexts& fields, std::size_t curve);

// The 8-bit texts of the panel as UTF-8, a byte a character (what a description reads).
TPanelTexts TextsAsUtf8(const TPanelTexts& texts);

// The slot of a parameter's letter (one of kParameterFields).
double& ParameterSlot(TPlaneState& plane, char letter);

// The members of a parameter's family: the letter's texts from its "from" to its "to" as an
// animation's frames give them (FrameFieldText), and the colours from the curve's own on in
// kCurveColours' order. A family text that is none, or that no shown curve's equations use
// (UsedParameters), gives nothing to draw apart.
struct TFamilyMember {
  std::string Text;
  std::uint8_t Colour = kIndexBlue;
};
// Whether the curve is drawn as the family's members: shown, and its equations read the letter.
bool CurveInFamily(const TPanelTexts& fields, std::size_t curve);
// The members of that curve, in order. A "from" or "to" beyond the field's range faults.
std::vector<TFamilyMember> FamilyMembers(const TPanelTexts& fields, std::size_t curve);

// How one Draw command ended.
struct TDrawOutcome {
  enum class Kind : std::uint8_t { Drawn, Message, Fault };
  Kind kind = Kind::Drawn;
  // Drawn: the points sampled, over all the curves; with the defined parts those left out are
  // among them, as they are among the points listed and the capacity a curve may fill.
  std::uint16_t Points = 0;
  std::string Text;  // Message: the engine's message; Fault: the fault's text
  // Drawn with the defined parts: the points that did not evaluate and were left out, and the
  // first of them (its curve, its number from 1, its t as the points list writes it, and the
  // engine's message or the fault's text).
  struct TLeftOut {
    std::int32_t Count = 0;
    std::size_t Curve = 1;
    int Point = 0;
    std::string T;
    std::string Text;
    bool operator==(const TLeftOut&) const = default;
  } LeftOut;
};

// The note after a Draw that left points out ("3 points left out; the first at t = ... (point
// 12): ..."), the same words in the windows and on the command line; empty when none was left
// out.
std::string LeftOutNote(const TDrawOutcome& outcome);

// Whether a sampled point has a value. A point that the defined parts left out holds NaN in x
// and in y, which no evaluation gives (a NaN result is the engine's invalid operation), so the
// point list alone tells the features (the trace, the points table, the sound) which to skip.
inline bool PointDefined(const TRealPoint& point) {
  return point.x == point.x;
}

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
  // The curve being read, sampled or mapped, counted from 1.
  std::size_t Curve = 1;
  // The member of a parameter's family being sampled or mapped, from 1; 0 outside a family.
  std::int32_t Member = 0;
};

// A curve as the last Draw sampled it: its number and colour, its points and the steps of t
// that gave them, and its range as read.
struct TDrawnCurve {
  std::size_t Curve = 1;
  std::uint8_t Colour = kIndexBlue;
  TPointList Points{};
  // The points sampled: all of them for a curve that was drawn; those before the failure for
  // the curve that ended the command.
  int Count = 0;
  TParameterSteps Steps;
  double T1 = 0.0, T2 = 0.0, DT = 0.0;
  // A member of a parameter's family: its place among the curve's members, from 1 (0 for a
  // curve drawn once), and the parameter's text it was drawn with. Every member is an entry of
  // its own in Drawn, with the curve's number and the member's colour, as if it were a curve
  // typed by hand with that text for the parameter.
  std::int32_t Member = 0;
  std::string MemberText;
  // With the defined parts, the points left out, by their index in Points, rising. They stay
  // in the list with their numbers and their t (so the n-th point is the n-th t step whether
  // or not some before it were left out), hold NaN (PointDefined), and are joined to nothing:
  // each run of defined points between them is a polyline of its own. Empty otherwise.
  std::vector<int> LeftOut;
  bool Defined(int i) const { return !std::binary_search(LeftOut.begin(), LeftOut.end(), i); }
};

class TControl_Panel {
 public:
  std::int32_t Segments = 0;
  std::string EqX;
  std::string EqY;
  std::string ErrText;
  // The steps of t of the last sampling: the t of each of its points.
  TParameterSteps Steps;
  // The curves the last Draw sampled, in order, hidden ones left out, a curve of a parameter's
  // family once for each member in the members' order; when it ended in a curve's sampling or
  // mapping, that curve is the last. A curve's points are also the plane's Points
  // while it is the last sampled.
  std::vector<TDrawnCurve> Drawn;

  // Reads the fields in order, storing each value before reading the next: the equations, the
  // view, the parameter range, the segment count, then each letter's value into its slot (the
  // sliders' ends are not read). A hidden curve 1's range and segment count are not read.
  void ReadParameters(const TPanelTexts& fields, TDraw2D& plane, TDrawObserver* observer = nullptr);
  // A curve's range and segment count, read in that order into the plane and Segments.
  void ReadRange(const TPanelTexts& fields, std::size_t curve, TDraw2D& plane,
                 TDrawObserver* observer = nullptr);

  // The Draw command. Never throws a FloatFault: a fault ends the command where it arose and
  // is returned as the outcome, with the surface as far as it was drawn. An observer learns
  // where it ended. Each curve that is not hidden is drawn in turn over the axes, a later one
  // over an earlier one, with its own range and segment count; the first that fails ends the
  // command, the curves before it drawn. A Drawn outcome's Points are all the curves' points.
  TDrawOutcome Param_Curve(const TPanelTexts& fields, TDraw2D& plane,
                           TDrawObserver* observer = nullptr);
};

}  // namespace paramcurve
