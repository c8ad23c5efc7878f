// The steps of t: where they stop, what they record, and that the t each point of a Draw was
// sampled at is the t the steps give for it, on the fast path and on the step-by-step one.
#include "panel/parameter_steps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "panel/control_panel.h"
#include "panel/start_up.h"
#include "support/test_support.h"

namespace paramcurve {
namespace {

using After = TParameterSteps::After;
using test::faultOf;

struct StepsCase {
  const char* name;
  double from, to, step;
  After end;
  int points;
  std::vector<double> first;  // the t of the first points
  double last;                // T() after the last step
};
using test::PrintTo;

class StepRule : public testing::TestWithParam<StepsCase> {};

TEST_P(StepRule, StopsWhereItSays) {
  const StepsCase& c = GetParam();
  TParameterSteps steps;
  steps.Start(c.from, c.to, c.step);
  After after = After::More;
  while (after == After::More) {
    EXPECT_EQ(steps.T(), steps.PointT(steps.Points()));
    after = steps.Next();
  }
  EXPECT_EQ(after, c.end);
  EXPECT_EQ(steps.Points(), c.points);
  for (std::size_t i = 0; i < c.first.size(); ++i) {
    EXPECT_EQ(steps.PointT(static_cast<int>(i) + 1), c.first[i]) << "point " << i + 1;
  }
  EXPECT_EQ(steps.T(), c.last);
}

const StepsCase kStepsCases[] = {
    // 1.25 is 1 + 0.25 exactly: the one step past the end that is let through.
    {"AnExactStepPastTheEnd", 0, 1, 0.25, After::Done, 6, {0, 0.25, 0.5, 0.75, 1, 1.25}, 1.5},
    // 1.2 lies beyond 1 but not beyond 1 + 0.3: one step past the end is let through.
    {"OneStepBeyondTheEnd", 0, 1, 0.3, After::Done, 5, {0, 0.3, 0.6, 0.8999999999999999, 1.2}, 1.5},
    {"ReversedRange", 1, -1, -1, After::Done, 1, {1}, 0},
    {"NegativeStep", 0, 1, -0.5, After::Full, 801, {0, -0.5, -1}, -400.5},
    {"JustFits", 0, 799, 1, After::Done, 801, {0, 1, 2}, 801},
    {"OneTooMany", 0, 800, 1, After::Full, 801, {0, 1, 2}, 801},
    {"ZeroStep", 2, 2, 0, After::Full, 801, {2, 2}, 2},
    {"StepTooSmallToMoveT", 1, 2, 1e-17, After::Full, 801, {1, 1}, 1},
};
INSTANTIATE_TEST_SUITE_P(Cases, StepRule, testing::ValuesIn(kStepsCases), test::CaseName{});

TEST(Steps, AFaultingStepChangesNothing) {
  TParameterSteps steps;
  steps.Start(1.5e308, 1.7e308, 1e308);
  EXPECT_EQ(faultOf([&] { steps.Next(); }), FaultKind::Overflow);
  EXPECT_EQ(steps.T(), 1.5e308);
  EXPECT_EQ(steps.Points(), 1);
}

TEST(Steps, CountThePointsOfARangeBeyondTheList) {
  TParameterSteps steps;
  // t = k / 1024 for k = 0 .. 1025, the last one step past the end.
  steps.Start(0, 1, 0x1p-10);
  EXPECT_EQ(steps.PointsToEnd(10'000'000), 1026);
  steps.Start(0, 1e9, 1);
  EXPECT_EQ(steps.PointsToEnd(5000), -1);
  for (const double step : {0.0, -1.0, 1e-17}) {
    steps.Start(1, 2, step);
    EXPECT_EQ(steps.PointsToEnd(10'000'000), 0) << step;
  }
}

// x = T records the t at which each point was sampled. y fails at the fourth point (t = 0.75,
// after x was sampled there) or never, so that the sampling goes step by step or the fast way.
TEST(Steps, HoldTheTOfEveryPointOfTheLastSampling) {
  const std::string ys[] = {"1/(T-0.75)", "T*T"};
  for (const std::string& y : ys) {
    SCOPED_TRACE(y);
    auto plane = std::make_unique<TDraw2D>();
    StartUpPlane(*plane);
    TControl_Panel panel;
    const TPanelTexts fields{
        .EditEq1 = "T", .EditEq2 = y, .EditT1 = "0", .EditT2 = "1.5", .EditSeg = "6"};
    const TDrawOutcome outcome = panel.Param_Curve(fields, *plane);
    const int sampled = outcome.kind == TDrawOutcome::Kind::Drawn ? outcome.Points : 4;
    EXPECT_EQ(sampled, y == ys[0] ? 4 : 8);
    ASSERT_GE(panel.Steps.Points(), sampled);
    for (int point = 1; point <= sampled; ++point) {
      EXPECT_EQ(panel.Steps.PointT(point), plane->Points[static_cast<std::size_t>(point - 1)].x)
          << "point " << point;
    }
  }
}

}  // namespace
}  // namespace paramcurve
