// The Draw command's sampling leaves exactly what the step-by-step loop leaves: the outcome,
// T, DT, every point record and the surface, whether the run ends in points, a message or a
// fault, and wherever in the scalar order (x at step i, then y at step i, then x at step i + 1)
// the first failure lies.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/fpu.h"
#include "engine/messages.h"
#include "panel/control_panel.h"
#include "panel/start_up.h"
#include "plane/draw2d.h"
#include "support/test_support.h"

namespace paramcurve {
namespace {

// What a Draw leaves behind.
struct Leftovers {
  TDrawOutcome::Kind kind{};
  std::string text;
  std::uint16_t points = 0;
  std::uint64_t t = 0, dt = 0;
  std::vector<std::uint64_t> records;  // x and y of every point record, as bits
  std::vector<std::uint8_t> surface;
  std::string errText;
};

std::unique_ptr<TDraw2D> freshPlane() {
  auto plane = std::make_unique<TDraw2D>();
  StartUpPlane(*plane);
  // Records that no step writes must keep what they held.
  for (auto& p : plane->Points) p = TRealPoint{-12345.5, 54321.25};
  return plane;
}

Leftovers leftovers(const TDraw2D& plane, const TControl_Panel& panel, const TDrawOutcome& o) {
  Leftovers l;
  l.kind = o.kind;
  l.text = o.Text;
  l.points = o.Points;
  l.t = std::bit_cast<std::uint64_t>(plane.T);
  l.dt = std::bit_cast<std::uint64_t>(plane.DT);
  for (const auto& p : plane.Points) {
    l.records.push_back(std::bit_cast<std::uint64_t>(p.x));
    l.records.push_back(std::bit_cast<std::uint64_t>(p.y));
  }
  const TBitmap& bitmap = plane.Image1.Picture;
  for (std::int32_t r = 0; r < bitmap.Height(); ++r) {
    const std::uint8_t* row = bitmap.ScanLine(r);
    l.surface.insert(l.surface.end(), row, row + bitmap.Width());
  }
  l.errText = panel.ErrText;
  return l;
}

// The Draw command with the sampling done one evaluation at a time, as the reference.
TDrawOutcome drawStepByStep(TControl_Panel& panel, TDraw2D& plane, const TPanelTexts& fields) {
  TDrawOutcome outcome;
  try {
    panel.ReadParameters(fields, plane);
    plane.FillPlane(kIndexWhite);
    plane.SetWindow(plane.X1, plane.X2, plane.Y1, plane.Y2);
    plane.Canvas().SetPenWidth(1);
    plane.Canvas().SetFontHeight(10);
    if (fields.CheckBox1) {
      plane.DrawAxisX(plane.X1, plane.X2, 0.0, clRed);
      plane.DrawAxisY(plane.Y1, plane.Y2, 0.0, clRed);
    }
    plane.DT =
        storeDouble(checkedDivide(static_cast<extended>(plane.T2) - plane.T1, panel.Segments));
    TPostfixProgram programX, programY;
    plane.CompileExpression(panel.EqX, panel.ErrText, programX);
    std::string errY;
    plane.CompileExpression(panel.EqY, errY, programY);
    if (panel.ErrText.empty()) panel.ErrText = errY;
    plane.T = plane.T1;
    std::uint16_t count = 0;
    for (;;) {
      plane.Points[count].x = plane.EvaluateProgram(programX, panel.ErrText);
      if (!panel.ErrText.empty()) break;
      plane.Points[count].y = plane.EvaluateProgram(programY, panel.ErrText);
      if (!panel.ErrText.empty()) break;
      plane.T = storeDouble(static_cast<extended>(plane.T) + plane.DT);
      ++count;
      if (!(static_cast<extended>(plane.T2) + plane.DT >= plane.T)) break;
      if (count == kPointCapacity) {
        panel.ErrText = kMsgTooManyPoints;
        break;
      }
    }
    if (!panel.ErrText.empty()) {
      outcome.kind = TDrawOutcome::Kind::Message;
      outcome.Text = panel.ErrText;
      return outcome;
    }
    plane.DrawPolyline(plane.Points, count, kIndexBlue);
    outcome.kind = TDrawOutcome::Kind::Drawn;
    outcome.Points = count;
  } catch (const FloatFault& fault) {
    outcome.kind = TDrawOutcome::Kind::Fault;
    outcome.Text = faultText(fault.kind());
  }
  return outcome;
}

struct SamplingCase {
  const char* name;
  const char* x;
  const char* y;
  const char* t1;
  const char* t2;
  const char* segments;
};
using test::PrintTo;

class Sampling : public testing::TestWithParam<SamplingCase> {};

TEST_P(Sampling, LeavesWhatTheStepByStepLoopLeaves) {
  const SamplingCase& c = GetParam();
  TPanelTexts fields;
  fields.EditEq1 = c.x;
  fields.EditEq2 = c.y;
  fields.EditT1 = c.t1;
  fields.EditT2 = c.t2;
  fields.EditSeg = c.segments;

  auto plane = freshPlane();
  TControl_Panel panel;
  panel.ErrText = "left from before";
  const TDrawOutcome got = panel.Param_Curve(fields, *plane);
  const Leftovers actual = leftovers(*plane, panel, got);

  auto refPlane = freshPlane();
  TControl_Panel refPanel;
  refPanel.ErrText = "left from before";
  const TDrawOutcome want = drawStepByStep(refPanel, *refPlane, fields);
  const Leftovers expected = leftovers(*refPlane, refPanel, want);

  EXPECT_EQ(actual.kind, expected.kind);
  EXPECT_EQ(actual.text, expected.text);
  EXPECT_EQ(actual.points, expected.points);
  EXPECT_EQ(actual.t, expected.t);
  EXPECT_EQ(actual.dt, expected.dt);
  EXPECT_EQ(actual.errText, expected.errText);
  EXPECT_TRUE(actual.records == expected.records) << "the point records differ";
  EXPECT_TRUE(actual.surface == expected.surface) << "the surfaces differ";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Sampling,
    testing::Values(
        SamplingCase{"DefaultCurve", "3*sin(3*t)", "3*cos(5*t)", "0", "6.2833", "500"},
        SamplingCase{"LongEquation", "sqrt(abs(t))*exp(-t/4)*sin(t^2)", "ln(1+t*t)/(1+t)+x-y", "-3",
                     "3", "777"},
        SamplingCase{"FullList", "T", "T", "0", "1", "1000"},
        SamplingCase{"ZeroStep", "T", "T", "1", "1", "5"},
        SamplingCase{"XFailsAtALaterStep", "1/(T-0.75)", "T", "0", "1", "4"},
        SamplingCase{"YFailsAtALaterStep", "T", "1/(T-0.5)", "0", "1", "4"},
        // x fails at step 3 and y at step 2: y's message comes first.
        SamplingCase{"YBeforeTheNextX", "SQRT(0.6-T)", "ARCSIN(T*2)", "0", "1", "4"},
        // y fails at step 2 and x at step 2: x's message comes first.
        SamplingCase{"XBeforeY", "LN(0.5-T)", "SQRT(0.5-T)", "0", "1", "4"},
        SamplingCase{"FaultAtALaterStep", "EXP(T)", "T", "700", "800", "10"},
        SamplingCase{"MessageBeforeAFaultInY", "TAN(T-T)+LN(T-1)", "EXP(T*1000)", "0", "2", "4"},
        SamplingCase{"FaultInYBeforeMessageInX", "LN(2-T)", "EXP(T*1000)", "0", "2", "4"},
        SamplingCase{"FaultAtTheFirstStep", "T^(-1)", "T", "0", "1", "4"},
        SamplingCase{"CompileMessageInX", "2 * T", "T", "0", "1", "4"},
        SamplingCase{"CompileMessageInY", "T", "1.2.3", "0", "1", "4"},
        SamplingCase{"MalformedEquation", "2X", "T", "0", "1", "4"},
        SamplingCase{"ZeroSegments", "T", "T", "0", "1", "0"}),
    test::CaseName{});

}  // namespace
}  // namespace paramcurve
