#include "panel/control_panel.h"

#include <array>
#include <cstddef>

#include "engine/engine.h"
#include "engine/fpu.h"
#include "engine/messages.h"
#include "panel/field_number.h"

namespace paramcurve {

void TControl_Panel::ReadParameters(const TPanelTexts& fields, TDraw2D& plane) {
  EqX = fields.EditEq1;
  EqY = fields.EditEq2;
  // Each value is stored before the next field is read: a fault leaves the fields before it
  // with their new values and the faulty one and those after it with their old ones.
  plane.X1 = FieldNumber(fields.EditX1);
  plane.X2 = FieldNumber(fields.EditX2);
  plane.Y1 = FieldNumber(fields.EditY1);
  plane.Y2 = FieldNumber(fields.EditY2);
  plane.T1 = FieldNumber(fields.EditT1);
  plane.T2 = FieldNumber(fields.EditT2);
  Segments = truncToInt32(FieldNumber(fields.EditSeg));
  for (const TParameterFields& p : kParameterFields) {
    ParameterSlot(plane, p.letter) = FieldNumber(FieldText(fields, p.value));
  }
}

double& ParameterSlot(TPlaneState& plane, char letter) {
  switch (letter) {
    case 'R':
      return plane.R;
    case 'S':
      return plane.S;
    case 'Z':
      return plane.Z;
    case 'K':
      return plane.K;
    case 'N':
      return plane.N;
    case 'X':
      return plane.X;
    default:
      return plane.Y;
  }
}

namespace {

// The fast way through the sampling: the T values depend on nothing the programs give, so they
// are stepped first and each program is evaluated over the whole run at once. True when every
// evaluation gave a value; then the points, T and ErrText are as the step-by-step loop leaves
// them. False when any step would end in a message or a fault; then nothing but local copies
// has changed, and the step-by-step loop finds the first.
bool SampleInBlocks(TControl_Panel& panel, TDraw2D& plane, const TPostfixProgram& programX,
                    const TPostfixProgram& programY, std::uint16_t& count) {
  std::array<double, kPointCapacity> ts{};
  double t = plane.T1;
  int steps = 0;
  bool full = false;
  try {
    for (;;) {
      ts[static_cast<std::size_t>(steps)] = t;
      t = storeDouble(static_cast<extended>(t) + plane.DT);
      ++steps;
      if (!(static_cast<extended>(plane.T2) + plane.DT >= t)) break;
      if (steps == kPointCapacity) {
        full = true;
        break;
      }
    }
  } catch (const FloatFault&) {
    return false;  // the fault comes after that step's evaluations, which may fail first
  }
  // The slots of the plane's own evaluator, T excepted: the block reads the run's values.
  const TVariableSlots slots{&plane.X, &plane.Y, &plane.T, &plane.R,
                             &plane.S, &plane.Z, &plane.K, &plane.N};
  std::array<double, kPointCapacity> xs{};
  std::array<double, kPointCapacity> ys{};
  if (!EvaluateProgramBlock(programX, slots, ts.data(), steps, xs.data()) ||
      !EvaluateProgramBlock(programY, slots, ts.data(), steps, ys.data())) {
    return false;
  }
  for (int i = 0; i < steps; ++i) {
    plane.Points[static_cast<std::size_t>(i)].x = xs[static_cast<std::size_t>(i)];
    plane.Points[static_cast<std::size_t>(i)].y = ys[static_cast<std::size_t>(i)];
  }
  plane.T = t;
  if (full) panel.ErrText = kMsgTooManyPoints;
  count = static_cast<std::uint16_t>(steps);
  return true;
}

// Curve sampling: steps T from T1 by DT and evaluates both programs into the plane's Points.
// Returns the number of points filled; ErrText is empty then, and holds the first message
// otherwise.
std::uint16_t SampleCurve(TControl_Panel& panel, TDraw2D& plane) {
  // The step comes before either compile, so a zero segment count faults with no compile run.
  plane.DT = storeDouble(checkedDivide(static_cast<extended>(plane.T2) - plane.T1, panel.Segments));

  TPostfixProgram programX;
  TPostfixProgram programY;
  plane.CompileExpression(panel.EqX, panel.ErrText, programX);
  // The y equation is compiled all the same (a number in it may still fault), but into its own
  // text, so that it cannot undo the x equation's message.
  std::string errY;
  plane.CompileExpression(panel.EqY, errY, programY);
  if (panel.ErrText.empty()) panel.ErrText = errY;

  std::uint16_t count = 0;
  if (panel.ErrText.empty() && SampleInBlocks(panel, plane, programX, programY, count)) {
    return count;
  }

  // Step by step: the order in which a message or a fault is met (x at step i, then y at step
  // i, then x at step i + 1 ...) decides which one the user sees and what is left behind.
  plane.T = plane.T1;
  for (;;) {
    // A compile message reaches the first evaluation intact and ends the loop at its first test.
    plane.Points[count].x = plane.EvaluateProgram(programX, panel.ErrText);
    if (!panel.ErrText.empty()) return count;
    plane.Points[count].y = plane.EvaluateProgram(programY, panel.ErrText);
    if (!panel.ErrText.empty()) return count;
    plane.T = storeDouble(static_cast<extended>(plane.T) + plane.DT);
    ++count;
    // One step beyond T2 is let through, compared in extended without rounding the sum.
    if (!(static_cast<extended>(plane.T2) + plane.DT >= plane.T)) return count;
    // The list is full and the parameter has not passed its end: the curve cannot be drawn
    // whole. This also ends the steps that never carry T past the end (a step of 0, a negative
    // step, a step too small to change T).
    if (count == kPointCapacity) {
      panel.ErrText = kMsgTooManyPoints;
      return count;
    }
  }
}

}  // namespace

TDrawOutcome TControl_Panel::Param_Curve(const TPanelTexts& fields, TDraw2D& plane) {
  TDrawOutcome outcome;
  try {
    ReadParameters(fields, plane);
    plane.FillPlane(kIndexWhite);
    plane.SetWindow(plane.X1, plane.X2, plane.Y1, plane.Y2);
    plane.Canvas().SetPenWidth(1);
    plane.Canvas().SetFontHeight(10);
    if (fields.CheckBox1) {
      plane.DrawAxisX(plane.X1, plane.X2, 0.0, clRed);
      plane.DrawAxisY(plane.Y1, plane.Y2, 0.0, clRed);
    }
    const std::uint16_t count = SampleCurve(*this, plane);
    if (!ErrText.empty()) {
      // Nothing more is drawn and no repaint is asked for: the cleared surface, with its axes,
      // shows when the window is next painted.
      outcome.kind = TDrawOutcome::Kind::Message;
      outcome.Text = ErrText;
      return outcome;
    }
    plane.DrawPolyline(plane.Points, count, kIndexBlue, plane.SegmentSink());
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

}  // namespace paramcurve
