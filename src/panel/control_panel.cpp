#include "panel/control_panel.h"

#include <array>
#include <cstddef>

#include "engine/engine.h"
#include "engine/fpu.h"
#include "engine/messages.h"
#include "panel/field_number.h"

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
  plane.T1 = number(TPanelField::EditT1);
  plane.T2 = number(TPanelField::EditT2);
  const double segments = number(TPanelField::EditSeg);
  tell(observer, TDrawStep::Segments, TPanelField::EditSeg);
  Segments = truncToInt32(segments);
  for (const TParameterFields& p : kParameterFields)
    ParameterSlot(plane, p.letter) = number(p.value);
}

double& ParameterSlot(TPlaneState& plane, char letter) {
  return VariableMember(plane, letter);
}

namespace {

// The list is full and the parameter has not passed its end: the curve cannot be drawn whole.
// This also ends the steps that never carry T past the end (a step of 0, a negative step, a
// step too small to change T).
void listFull(TControl_Panel& panel, TDrawObserver* observer) {
  panel.ErrText = kMsgTooManyPoints;
  tell(observer, TDrawStep::Sampling, TPanelField::EditSeg);
}

// The fast way through the sampling: the T values depend on nothing the programs give, so they
// are stepped first and each program is evaluated over the whole run at once. True when every
// evaluation gave a value; then the points, T and ErrText are as the step-by-step loop leaves
// them. False when any step would end in a message or a fault; then nothing but the steps has
// changed, and the step-by-step loop finds the first.
bool SampleInBlocks(TControl_Panel& panel, TDraw2D& plane, const TPostfixProgram& programX,
                    const TPostfixProgram& programY, std::uint16_t& count,
                    TDrawObserver* observer) {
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
  if (after == TParameterSteps::After::Full) listFull(panel, observer);
  count = static_cast<std::uint16_t>(points);
  return true;
}

// Curve sampling: steps T from T1 by DT and evaluates both programs into the plane's Points.
// Returns the number of points filled; ErrText is empty then, and holds the first message
// otherwise.
std::uint16_t SampleCurve(TControl_Panel& panel, TDraw2D& plane, TDrawObserver* observer) {
  // The step comes before either compile, so a zero segment count faults with no compile run.
  tell(observer, TDrawStep::Step, TPanelField::EditSeg);
  plane.DT = storeDouble(checkedDivide(static_cast<extended>(plane.T2) - plane.T1, panel.Segments));

  TPostfixProgram programX;
  TPostfixProgram programY;
  TCompileObserver* const compiled = observer != nullptr ? observer->Equations.data() : nullptr;
  tell(observer, TDrawStep::Compiling, TPanelField::EditEq1);
  plane.CompileExpression(panel.EqX, panel.ErrText, programX, compiled);
  // The y equation is compiled all the same (a number in it may still fault), but into its own
  // text, so that it cannot undo the x equation's message.
  std::string errY;
  tell(observer, TDrawStep::Compiling, TPanelField::EditEq2);
  plane.CompileExpression(panel.EqY, errY, programY, compiled != nullptr ? compiled + 1 : nullptr);
  if (panel.ErrText.empty()) {
    panel.ErrText = errY;
  } else {
    tell(observer, TDrawStep::Compiling, TPanelField::EditEq1);
  }

  std::uint16_t count = 0;
  if (panel.ErrText.empty()) {
    tell(observer, TDrawStep::Sampling, TPanelField::None);
    if (SampleInBlocks(panel, plane, programX, programY, count, observer)) return count;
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
  TParameterSteps& steps = panel.Steps;
  steps.Start(plane.T1, plane.T2, plane.DT);
  plane.T = steps.T();
  for (;;) {
    evaluating(TPanelField::EditEq1);
    plane.Points[count].x = plane.EvaluateProgram(programX, panel.ErrText, evaluation);
    if (!panel.ErrText.empty()) return count;
    evaluating(TPanelField::EditEq2);
    plane.Points[count].y = plane.EvaluateProgram(programY, panel.ErrText, evaluation);
    if (!panel.ErrText.empty()) return count;
    evaluating(TPanelField::None);
    const TParameterSteps::After after = steps.Next();
    plane.T = steps.T();
    ++count;
    if (after == TParameterSteps::After::Done) return count;
    if (after == TParameterSteps::After::Full) {
      listFull(panel, observer);
      return count;
    }
  }
}

}  // namespace

TDrawOutcome TControl_Panel::Param_Curve(const TPanelTexts& fields, TDraw2D& plane,
                                         TDrawObserver* observer) {
  TDrawOutcome outcome;
  if (observer != nullptr) *observer = TDrawObserver{};
  TMappingObserver* const mapping = observer != nullptr ? &observer->Mapping : nullptr;
  try {
    ReadParameters(fields, plane, observer);
    tell(observer, TDrawStep::Window, TPanelField::None);
    plane.FillPlane(kIndexWhite);
    plane.SetWindow(plane.X1, plane.X2, plane.Y1, plane.Y2, mapping);
    plane.Canvas().SetPenWidth(1);
    plane.Canvas().SetFontHeight(10);
    if (fields.CheckBox1) {
      tell(observer, TDrawStep::Axes, TPanelField::EditX2);
      plane.DrawAxisX(plane.X1, plane.X2, 0.0, clRed);
      tell(observer, TDrawStep::Axes, TPanelField::EditY2);
      plane.DrawAxisY(plane.Y1, plane.Y2, 0.0, clRed);
    }
    const std::uint16_t count = SampleCurve(*this, plane, observer);
    if (!ErrText.empty()) {
      // Nothing more is drawn and no repaint is asked for: the cleared surface, with its axes,
      // shows when the window is next painted.
      outcome.kind = TDrawOutcome::Kind::Message;
      outcome.Text = ErrText;
      return outcome;
    }
    tell(observer, TDrawStep::Mapping, TPanelField::None);
    plane.DrawPolyline(plane.Points, count, kIndexBlue, plane.SegmentSink(), mapping);
    plane.Image1.Repaint();
    outcome.kind = TDrawOutcome::Kind::Drawn;
    outcome.Points = count;
  } catch (const FloatFault& fault) {
    // The fault ends the command where it arose: the surface stays as far as it was drawn and
    // nothing is repainted.
    outcome.kind = TDrawOutcome::Kind::Fault;
    outcome.Text = faultText(fault.kind());
  }
  return outcome;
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

}  // namespace paramcurve
