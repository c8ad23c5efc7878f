#include "panel/control_panel.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/diagnose.h"
#include "engine/engine.h"
#include "engine/fpu.h"
#include "engine/messages.h"
#include "engine/text.h"
#include "panel/field_number.h"
#include "panel/frame_values.h"
#include "panel/used_parameters.h"

namespace paramcurve {

namespace {

// Tells the observer, if there is one, the step and the field the command is at.
void tell(TDrawObserver* observer, TDrawStep step, TPanelField field) {
  if (observer == nullptr) return;
  observer->Step = step;
  observer->Field = field;
}

}  // namespace

void TControl_Panel::ReadParameters(const TPanelTexts& fields, TDraw2D& plane,
                                    TDrawObserver* observer) {
  EqX = fields.EditEq1;
  EqY = fields.EditEq2;
  auto number = [&](TPanelField field) {
    tell(observer, TDrawStep::Reading, field);
    return FieldNumber(FieldText(fields, field));
  };
  // Each value is stored before the next field is read: a fault leaves the fields before it
  // with their new values and the faulty one and those after it with their old ones.
  plane.X1 = number(TPanelField::EditX1);
  plane.X2 = number(TPanelField::EditX2);
  plane.Y1 = number(TPanelField::EditY1);
  plane.Y2 = number(TPanelField::EditY2);
  if (!fields.Hidden1) ReadRange(fields, 1, plane, observer);
  for (const TParameterFields& p : kParameterFields)
    ParameterSlot(plane, p.letter) = number(p.value);
}

void TControl_Panel::ReadRange(const TPanelTexts& fields, std::size_t curve, TDraw2D& plane,
                               TDrawObserver* observer) {
  if (observer != nullptr) observer->Curve = curve;
  auto number = [&](TCurvePart part) {
    const TPanelField field = curveField(curve, part);
    tell(observer, TDrawStep::Reading, field);
    return FieldNumber(FieldText(fields, field));
  };
  plane.T1 = number(TCurvePart::TFrom);
  plane.T2 = number(TCurvePart::TTo);
  const double segments = number(TCurvePart::Segments);
  tell(observer, TDrawStep::Segments, curveField(curve, TCurvePart::Segments));
  Segments = truncToInt32(segments);
}

double& ParameterSlot(TPlaneState& plane, char letter) {
  return VariableMember(plane, letter);
}

namespace {

// The list is full and the parameter has not passed its end: the curve cannot be drawn whole.
// This also ends the steps that never carry T past the end (a step of 0, a negative step, a
// step too small to change T).
void listFull(TControl_Panel& panel, std::size_t curve, TDrawObserver* observer) {
  panel.ErrText = kMsgTooManyPoints;
  tell(observer, TDrawStep::Sampling, curveField(curve, TCurvePart::Segments));
}

// The fast way through the sampling: the T values depend on nothing the programs give, so they
// are stepped first and each program is evaluated over the whole run at once. True when every
// evaluation gave a value; then the points, T and ErrText are as the step-by-step loop leaves
// them. False when any step would end in a message or a fault; then nothing but the steps has
// changed, and the step-by-step loop finds the first.
bool SampleInBlocks(TControl_Panel& panel, TDraw2D& plane, std::size_t curve,
                    const TPostfixProgram& programX, const TPostfixProgram& programY,
                    std::uint16_t& count, TDrawObserver* observer) {
  TParameterSteps& steps = panel.Steps;
  TParameterSteps::After after = TParameterSteps::After::More;
  try {
    steps.Start(plane.T1, plane.T2, plane.DT);
    while (after == TParameterSteps::After::More) after = steps.Next();
  } catch (const FloatFault&) {
    return false;  // the fault comes after that step's evaluations, which may fail first
  }
  // The slots of the plane's own evaluator, T excepted: the block reads the run's values.
  const TVariableSlots& slots = plane.Slots();
  const int points = steps.Points();
  std::array<double, kPointCapacity> xs{};
  std::array<double, kPointCapacity> ys{};
  if (!EvaluateProgramBlock(programX, slots, steps.Ts(), points, xs.data()) ||
      !EvaluateProgramBlock(programY, slots, steps.Ts(), points, ys.data())) {
    return false;
  }
  for (int i = 0; i < points; ++i) {
    plane.Points[static_cast<std::size_t>(i)].x = xs[static_cast<std::size_t>(i)];
    plane.Points[static_cast<std::size_t>(i)].y = ys[static_cast<std::size_t>(i)];
  }
  plane.T = steps.T();
  if (after == TParameterSteps::After::Full) listFull(panel, curve, observer);
  count = static_cast<std::uint16_t>(points);
  return true;
}

// The points a sampling under the defined parts left out, by index, and what the engine said
// of the first of them.
struct TLeftOutPoints {
  std::vector<int> Points;
  std::string FirstText;
};

// The engine's words with their English meaning where the engine has one, as the windows show
// them together.
std::string withMeaning(std::string_view text) {
  const std::string_view meaning = MessageMeaning(text);
  std::string words(text);
  if (!meaning.empty() && meaning != text) words += " (" + std::string(meaning) + ")";
  return words;
}

// Curve sampling: steps T from T1 by DT and evaluates both programs into the plane's Points.
// Returns the number of points filled; ErrText is empty then, and holds the first message
// otherwise. With `leftOut` (the defined parts), a point whose evaluation ends in a message or
// a fault of the engine is left out (both its coordinates NaN) and the sampling goes on; a
// compile message, a fault of the steps and a full list still end it.
std::uint16_t SampleCurve(TControl_Panel& panel, TDraw2D& plane, std::size_t curve,
                          TDrawObserver* observer, TLeftOutPoints* leftOut) {
  const TPanelField fieldX = curveField(curve, TCurvePart::X);
  const TPanelField fieldY = curveField(curve, TCurvePart::Y);
  if (observer != nullptr) observer->Curve = curve;
  // The step comes before either compile, so a zero segment count faults with no compile run.
  tell(observer, TDrawStep::Step, curveField(curve, TCurvePart::Segments));
  plane.DT = storeDouble(checkedDivide(static_cast<extended>(plane.T2) - plane.T1, panel.Segments));

  TPostfixProgram programX;
  TPostfixProgram programY;
  TCompileObserver* const compiled = observer != nullptr ? observer->Equations.data() : nullptr;
  tell(observer, TDrawStep::Compiling, fieldX);
  plane.CompileExpression(panel.EqX, panel.ErrText, programX, compiled);
  // The y equation is compiled all the same (a number in it may still fault), but into its own
  // text, so that it cannot undo the x equation's message.
  std::string errY;
  tell(observer, TDrawStep::Compiling, fieldY);
  plane.CompileExpression(panel.EqY, errY, programY, compiled != nullptr ? compiled + 1 : nullptr);
  if (panel.ErrText.empty()) {
    panel.ErrText = errY;
  } else {
    tell(observer, TDrawStep::Compiling, fieldX);
  }

  std::uint16_t count = 0;
  if (panel.ErrText.empty()) {
    tell(observer, TDrawStep::Sampling, TPanelField::None);
    if (SampleInBlocks(panel, plane, curve, programX, programY, count, observer)) return count;
  }

  // Step by step: the order in which a message or a fault is met (x at step i, then y at step
  // i, then x at step i + 1 ...) decides which one the user sees and what is left behind.
  // A compile message reaches the first evaluation intact and ends the loop at its first test;
  // the observer keeps it.
  TDrawObserver* const sampling = panel.ErrText.empty() ? observer : nullptr;
  TEvaluationObserver* const evaluation = sampling != nullptr ? &sampling->Evaluation : nullptr;
  auto evaluating = [&](TPanelField field) {
    tell(sampling, TDrawStep::Sampling, field);
    if (sampling != nullptr) sampling->Point = panel.Steps.Points();
  };
  // Only a sampling that compiled leaves points out: a compile message ends it as always.
  TLeftOutPoints* const leaving = panel.ErrText.empty() ? leftOut : nullptr;
  bool left = false;
  // One coordinate of the point. Leaving points out, a message or a fault marks the point and
  // is kept when it is the curve's first; y is not evaluated for a point whose x failed, as the
  // step-by-step order never reached it.
  auto evaluate = [&](const TPostfixProgram& program) -> double {
    if (leaving == nullptr) return plane.EvaluateProgram(program, panel.ErrText, evaluation);
    std::string text;
    try {
      const double value = plane.EvaluateProgram(program, panel.ErrText, evaluation);
      if (panel.ErrText.empty()) return value;
      text = std::move(panel.ErrText);
      panel.ErrText.clear();
    } catch (const FloatFault& fault) {
      text = std::string(faultText(fault.kind()));
    }
    if (leaving->Points.empty()) leaving->FirstText = withMeaning(text);
    left = true;
    return std::numeric_limits<double>::quiet_NaN();
  };
  TParameterSteps& steps = panel.Steps;
  steps.Start(plane.T1, plane.T2, plane.DT);
  plane.T = steps.T();
  for (;;) {
    left = false;
    evaluating(fieldX);
    plane.Points[count].x = evaluate(programX);
    if (!panel.ErrText.empty()) return count;
    if (!left) {
      evaluating(fieldY);
      plane.Points[count].y = evaluate(programY);
      if (!panel.ErrText.empty()) return count;
    }
    if (left) {
      plane.Points[count].x = plane.Points[count].y = std::numeric_limits<double>::quiet_NaN();
      leaving->Points.push_back(count);
    }
    evaluating(TPanelField::None);
    const TParameterSteps::After after = steps.Next();
    plane.T = steps.T();
    ++count;
    if (after == TParameterSteps::After::Done) return count;
    if (after == TParameterSteps::After::Full) {
      listFull(panel, curve, observer);
      return count;
    }
  }
}

// What a curve's sampling left on the plane, kept with the curve.
void keep(TDrawnCurve& drawn, const TControl_Panel& panel, const TDraw2D& plane,
          std::uint16_t count) {
  drawn.Count = count;
  drawn.Steps = panel.Steps;
  std::copy_n(plane.Points.begin(), count, drawn.Points.begin());
  drawn.T1 = plane.T1;
  drawn.T2 = plane.T2;
  drawn.DT = plane.DT;
}

// A curve's points left out, kept with the curve and counted in the outcome, which names the
// first of the whole Draw.
void noteLeftOut(TDrawOutcome& outcome, TDrawnCurve& drawn, TLeftOutPoints& leftOut) {
  if (leftOut.Points.empty()) return;
  if (outcome.LeftOut.Count == 0) {
    const int first = leftOut.Points.front();
    outcome.LeftOut.Curve = drawn.Curve;
    outcome.LeftOut.Point = first + 1;
    outcome.LeftOut.T = FormatG17(drawn.Steps.PointT(first + 1));
    outcome.LeftOut.Text = std::move(leftOut.FirstText);
  }
  outcome.LeftOut.Count += static_cast<std::int32_t>(leftOut.Points.size());
  drawn.LeftOut = std::move(leftOut.Points);
}

// The curve's polyline: the whole list as it always was, or with points left out each run of
// defined points between them alone, so that no segment crosses a gap.
void drawRuns(TDraw2D& plane, const TDrawnCurve& drawn, std::uint16_t count,
              TMappingObserver* mapping) {
  if (drawn.LeftOut.empty()) {
    plane.DrawPolyline(plane.Points, count, drawn.Colour, plane.SegmentSink(), mapping);
    return;
  }
  int start = 0;
  auto run = [&](int end) {
    if (end > start) {
      plane.DrawPolylinePart(plane.Points, start, static_cast<std::uint16_t>(end), drawn.Colour,
                             plane.SegmentSink(), mapping);
    }
  };
  for (const int gap : drawn.LeftOut) {
    run(gap);
    start = gap + 1;
  }
  run(count);
}

}  // namespace

TDrawOutcome TControl_Panel::Param_Curve(const TPanelTexts& fields, TDraw2D& plane,
                                         TDrawObserver* observer) {
  TDrawOutcome outcome;
  if (observer != nullptr) *observer = TDrawObserver{};
  Drawn.clear();
  Drawn.reserve(CurveCount(fields));
  TMappingObserver* const mapping = observer != nullptr ? &observer->Mapping : nullptr;
  try {
    ReadParameters(fields, plane, observer);
    tell(observer, TDrawStep::Window, TPanelField::None);
    // A picture of another size is made afresh; one of the size the plane has is cleared, as
    // it always was. A text that is no size leaves the size alone: the command line, the plot
    // files and the windows refuse such a text before it reaches a Draw.
    if (const std::optional<TPictureSize> size = PictureSize(fields.Size);
        size && (size->Width != plane.Image1.Width || size->Height != plane.Image1.Height))
      plane.InitPlane(size->Width, size->Height);
    plane.FillPlane(kIndexWhite);
    plane.SetWindow(plane.X1, plane.X2, plane.Y1, plane.Y2, mapping);
    plane.Canvas().SetPenWidth(1);
    plane.Canvas().SetFontHeight(10);
    // Under everything else, so that the axes and the curves lie on top of it.
    if (fields.Grid) plane.DrawGrid(clGridGrey);
    if (fields.CheckBox1) {
      tell(observer, TDrawStep::Axes, TPanelField::EditX2);
      plane.DrawAxisX(plane.X1, plane.X2, 0.0, clRed);
      tell(observer, TDrawStep::Axes, TPanelField::EditY2);
      plane.DrawAxisY(plane.Y1, plane.Y2, 0.0, clRed);
    }
    std::uint16_t points = 0;
    for (std::size_t curve = 1; curve <= CurveCount(fields); ++curve) {
      if (CurveHidden(fields, curve)) continue;
      if (curve > 1) {
        EqX = CurveText(fields, curve, TCurvePart::X);
        EqY = CurveText(fields, curve, TCurvePart::Y);
        ReadRange(fields, curve, plane, observer);
      }
      // A curve of the family is drawn once for each member, with the letter's slot at the
      // member's text as a field would read it, and the slot back at the parameter's own value
      // after the last: the curves after it read what they read without the family.
      const std::vector<TFamilyMember> members = CurveInFamily(fields, curve)
                                                     ? FamilyMembers(fields, curve)
                                                     : std::vector<TFamilyMember>{};
      const char letter = members.empty() ? '\0' : FamilyOf(fields.Family)->Letter;
      const double own = members.empty() ? 0.0 : ParameterSlot(plane, letter);
      const std::size_t times = std::max<std::size_t>(members.size(), 1);
      for (std::size_t m = 0; m < times; ++m) {
        TDrawnCurve& drawn = Drawn.emplace_back();
        drawn.Curve = curve;
        drawn.Colour = CurveColourIndex(fields, curve);
        if (!members.empty()) {
          drawn.Member = static_cast<std::int32_t>(m + 1);
          drawn.MemberText = members[m].Text;
          drawn.Colour = members[m].Colour;
          if (observer != nullptr) observer->Member = drawn.Member;
          ParameterSlot(plane, letter) = FieldNumber(members[m].Text);
        }
        TLeftOutPoints leftOut;
        const std::uint16_t count =
            SampleCurve(*this, plane, curve, observer, fields.DefinedParts ? &leftOut : nullptr);
        keep(drawn, *this, plane, count);
        noteLeftOut(outcome, drawn, leftOut);
        if (!ErrText.empty()) {
          // Nothing more is drawn and no repaint is asked for: the cleared surface, with its
          // axes and the curves before this one, shows when the window is next painted.
          outcome.kind = TDrawOutcome::Kind::Message;
          outcome.Text = ErrText;
          return outcome;
        }
        tell(observer, TDrawStep::Mapping, TPanelField::None);
        drawRuns(plane, drawn, count, mapping);
        points = static_cast<std::uint16_t>(points + count);
      }
      if (!members.empty()) {
        ParameterSlot(plane, letter) = own;
        if (observer != nullptr) observer->Member = 0;
      }
    }
    plane.Image1.Repaint();
    outcome.kind = TDrawOutcome::Kind::Drawn;
    outcome.Points = points;
  } catch (const FloatFault& fault) {
    // The fault ends the command where it arose: the surface stays as far as it was drawn and
    // nothing is repainted.
    outcome.kind = TDrawOutcome::Kind::Fault;
    outcome.Text = faultText(fault.kind());
  }
  return outcome;
}

bool CurveInFamily(const TPanelTexts& fields, std::size_t curve) {
  const std::optional<TFamily> family = FamilyOf(fields.Family);
  if (!family || CurveHidden(fields, curve)) return false;
  const std::optional<unsigned> used = UsedParameters(CurveText(fields, curve, TCurvePart::X),
                                                      CurveText(fields, curve, TCurvePart::Y));
  return used && (*used & (1u << parameterIndex(family->Letter))) != 0;
}

std::vector<TFamilyMember> FamilyMembers(const TPanelTexts& fields, std::size_t curve) {
  const std::optional<TFamily> family = FamilyOf(fields.Family);
  std::vector<TFamilyMember> members;
  if (!family) return members;
  const TParameterTexts& texts = fields.Param(family->Letter);
  // The list from the curve's own colour on: its place in the list, by its index.
  const std::uint8_t own = CurveColourIndex(fields, curve);
  std::size_t first = 0;
  while (first < kCurveColours.size() && kCurveColours[first].Index != own) ++first;
  for (std::int32_t i = 0; i < family->Count; ++i) {
    members.push_back(
        {FrameFieldText(texts.From, texts.To, family->Count, i),
         kCurveColours[(first + static_cast<std::size_t>(i)) % kCurveColours.size()].Index});
  }
  return members;
}

TPanelTexts TextsAsUtf8(const TPanelTexts& texts) {
  TPanelTexts utf8 = texts;
  for (const TFieldRow& row : kFieldRows) {
    if (!isTextField(row)) continue;
    std::string& text = FieldText(utf8, row.field);
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x80) {
        out.push_back(c);
      } else {
        out.push_back(static_cast<char>(0xC0 | (byte >> 6)));
        out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
      }
    }
    text = std::move(out);
  }
  return utf8;
}

bool WrittenField(const TPanelTexts& fields, const TFieldRow& row) {
  if (!fieldInPlot(row.field, CurveCount(fields))) return false;
  if (!isAddedField(row.field)) return true;
  if (isLaterCurveField(row.field) &&
      (curvePartOf(row.field) == TCurvePart::X || curvePartOf(row.field) == TCurvePart::Y))
    return true;
  if (!isTextField(row)) return FieldFlag(fields, row.field) != flagDefault(row);
  return FieldText(fields, row.field) != row.defaultText;
}

std::uint8_t CurveColourIndex(const TPanelTexts& fields, std::size_t curve) {
  const TCurveColour* colour = curveColourNamed(CurveText(fields, curve, TCurvePart::Colour));
  return (colour != nullptr ? *colour : defaultCurveColour(curve)).Index;
}

namespace {

// Curve `to` takes curve `from`'s texts, part by part.
void copyCurve(TPanelTexts& fields, std::size_t from, std::size_t to) {
  for (std::size_t part = 0; part < kCurveParts; ++part) {
    const TPanelField a = curveField(from, static_cast<TCurvePart>(part));
    const TPanelField b = curveField(to, static_cast<TCurvePart>(part));
    if (isTextField(fieldRow(a))) {
      FieldText(fields, b) = FieldText(fields, a);
    } else {
      FieldFlag(fields, b) = FieldFlag(fields, a);
    }
  }
}

// A curve's texts back at their initial ones.
void clearCurve(TPanelTexts& fields, std::size_t curve) {
  for (std::size_t part = 0; part < kCurveParts; ++part) {
    const TFieldRow& row = fieldRow(curveField(curve, static_cast<TCurvePart>(part)));
    if (isTextField(row)) {
      FieldText(fields, row.field) = std::string(row.defaultText);
    } else {
      FieldFlag(fields, row.field) = flagDefault(row);
    }
  }
}

}  // namespace

bool AddCurve(TPanelTexts& fields, std::size_t from) {
  const std::size_t count = CurveCount(fields);
  if (count >= kMaxCurves || from < 1 || from > count) return false;
  const std::size_t added = count + 1;
  copyCurve(fields, from, added);
  FieldText(fields, curveField(added, TCurvePart::Colour)) =
      std::string(defaultCurveColour(added).Name);
  FieldFlag(fields, curveField(added, TCurvePart::Hidden)) = false;
  fields.Curves.Count = added;
  return true;
}

bool RemoveCurve(TPanelTexts& fields, std::size_t curve) {
  const std::size_t count = CurveCount(fields);
  if (count <= 1 || curve < 1 || curve > count) return false;
  for (std::size_t k = curve; k < count; ++k) copyCurve(fields, k + 1, k);
  clearCurve(fields, count);
  fields.Curves.Count = count - 1;
  return true;
}

TPanelTexts SingleCurve(const TPanelTexts& fields, std::size_t curve) {
  TPanelTexts single = fields;
  if (curve != 1) copyCurve(single, curve, 1);
  for (std::size_t k = 2; k <= CurveCount(fields); ++k) clearCurve(single, k);
  single.Curves.Count = 1;
  return single;
}

std::string LeftOutNote(const TDrawOutcome& outcome) {
  const TDrawOutcome::TLeftOut& left = outcome.LeftOut;
  if (left.Count == 0) return {};
  // The curve is named only where it is not the first: a plot of one curve reads as before.
  const std::string where = "point " + std::to_string(left.Point) +
                            (left.Curve != 1 ? " of curve " + std::to_string(left.Curve) : "");
  return std::to_string(left.Count) + (left.Count == 1 ? " point" : " points") +
         " left out; the first at t = " + left.T + " (" + where + "): " + left.Text;
}

}  // namespace paramcurve
