// The facts of a drawn curve and its points of interest, over curves whose points are exact
// (polynomials at whole t) or whose shape is known (a circle, the figure eight).
#include "panel/curve_facts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "panel/point_table.h"
#include "panel/start_up.h"

namespace paramcurve {
namespace {

struct TCurve {
  const char* name;
  const char* x;
  const char* y;
  const char* window;  // x1 x2 y1 y2
  const char* t1;
  const char* t2;
  const char* segments;
};

TFreshDraw drawn(const TCurve& c) {
  TPanelTexts fields;
  fields.EditEq1 = c.x;
  fields.EditEq2 = c.y;
  char x1[16], x2[16], y1[16], y2[16];
  EXPECT_EQ(std::sscanf(c.window, "%15s %15s %15s %15s", x1, x2, y1, y2), 4);
  fields.EditX1 = x1;
  fields.EditX2 = x2;
  fields.EditY1 = y1;
  fields.EditY2 = y2;
  fields.EditT1 = c.t1;
  fields.EditT2 = c.t2;
  fields.EditSeg = c.segments;
  TFreshDraw d;
  DrawFresh(d, fields);
  EXPECT_EQ(d.Outcome.kind, TDrawOutcome::Kind::Drawn) << c.name << ": " << d.Outcome.Text;
  return d;
}

// The points of interest as "index:what" words, "M" a maximum, "m" a minimum, "X" and "Y" the
// crossings of the x and the y axis, "L" leaving the window and "R" re-entering it.
std::string interests(const TFreshDraw& d, TInterestKind kind) {
  std::string text;
  for (const TInterestPoint& p : InterestPoints(*d.Plane, d.Panel.Drawn.at(0), kind)) {
    static constexpr const char* kCodes[] = {"M", "m", "M", "m", "X", "Y", "L", "R"};
    if (!text.empty()) text += ' ';
    text += std::to_string(p.Index) + ":" + kCodes[static_cast<int>(p.What)];
  }
  return text;
}

const TCurve kParabola{"parabola", "T", "T*T-4", "-5 5 -5 6", "-3", "3", "6"};
const TCurve kLine{"line", "T", "2*T+1", "-10 10 -10 10", "-3", "3", "6"};
// 0, 2, 2, 0: a run of two equal values is one maximum, at its first point.
const TCurve kPlateau{"plateau", "T", "T*(3-T)", "-5 5 -5 5", "0", "3", "3"};
// x from -3 to 3 over a window from -1 to 1: on it at points 2, 3 and 4 only.
const TCurve kLeaving{"leaving", "T", "0", "-1 1 -1 1", "-3", "3", "6"};
const TCurve kCircle{"circle", "COS(T)", "SIN(T)", "-2 2 -2 2", "0", "6.283185307179586", "8"};
const TCurve kEight{"figure eight",      "SIN(2*T)", "SIN(T)", "-1.5 1.5 -1.5 1.5", "0",
                    "6.283185307179586", "8"};

struct TInterestCase {
  TCurve curve;
  const char* extremesOfX;
  const char* extremesOfY;
  const char* crossings;
  const char* edges;
};

class InterestPointsTest : public testing::TestWithParam<TInterestCase> {};

TEST_P(InterestPointsTest, AreWhereTheDefinitionsPutThem) {
  const TInterestCase& c = GetParam();
  const TFreshDraw d = drawn(c.curve);
  EXPECT_EQ(interests(d, TInterestKind::ExtremeOfX), c.extremesOfX);
  EXPECT_EQ(interests(d, TInterestKind::ExtremeOfY), c.extremesOfY);
  EXPECT_EQ(interests(d, TInterestKind::AxisCrossing), c.crossings);
  EXPECT_EQ(interests(d, TInterestKind::WindowEdge), c.edges);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, InterestPointsTest,
    testing::Values(
        // The Draw samples one step beyond "t to" here: t = -3 ... 4, so x = -3 ... 4 and
        // y = 5 0 -3 -4 -3 0 5 12, the last off the window.
        TInterestCase{kParabola, "", "3:m", "1:X 3:Y 5:X", "7:L"},
        // No extremes; y changes sign between points 2 and 3, where x is 0: the x axis first.
        TInterestCase{kLine, "", "", "3:X 3:Y", ""},
        // y = 0 2 2 0 -4: one maximum; the first point lies on both axes.
        TInterestCase{kPlateau, "", "1:M", "0:X 0:Y 3:X", ""},
        // y is 0 throughout: one crossing, at the run's first point.
        TInterestCase{kLeaving, "", "", "0:X 3:Y", "2:R 5:L"},
        // A point each eighth of a turn, one past the whole turn. cos and sin of the steps'
        // multiples of pi are a hair off 0 (1.5e-12 at the half turn), so each crossing is a
        // change of sign, at the point after the axis.
        TInterestCase{kCircle, "4:m 8:M", "2:M 6:m", "0:X 3:Y 5:X 7:Y 9:X", ""},
        TInterestCase{kEight, "1:M 3:m 5:M 7:m", "2:M 6:m", "0:X 0:Y 3:Y 5:X 5:Y 7:Y 9:X 9:Y", ""}),
    [](const testing::TestParamInfo<TInterestCase>& param) {
      std::string name = param.param.curve.name;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

TEST(NextInterestTest, GoesEitherWayFromAPointAndStopsAtTheEnds) {
  const std::vector<TInterestPoint> points{{2, TInterest::MaximumOfY}, {6, TInterest::MinimumOfY}};
  EXPECT_EQ(NextInterest(points, 0, true)->Index, 2);
  EXPECT_EQ(NextInterest(points, 2, true)->Index, 6);
  EXPECT_FALSE(NextInterest(points, 6, true));
  EXPECT_EQ(NextInterest(points, 6, false)->Index, 2);
  EXPECT_FALSE(NextInterest(points, 2, false));
  EXPECT_EQ(NothingFurther(TInterestKind::ExtremeOfY, true), "no further extreme of y");
  EXPECT_EQ(NothingFurther(TInterestKind::AxisCrossing, false), "no earlier crossing of an axis");
}

TEST(CurveFactsTest, SayTheExtentClosingEdgesAndCrossings) {
  struct TCase {
    TCurve curve;
    const char* text;
  };
  const TCase cases[] = {
      // Its tenth point goes an eighth of a turn past the first.
      {kCircle,
       "x from -1 to 1, y from -1 to 1; not closed; stays on the window; crosses the x axis 3 "
       "times, the y axis twice."},
      {kEight,
       "x from -1 to 1, y from -1 to 1; not closed; stays on the window; crosses the x axis 3 "
       "times, the y axis 5 times."},
      {kLeaving,
       "x from -1 to 1, y from 0 to 0; not closed; leaves the window once, re-enters it once; "
       "crosses the x axis once, the y axis once."},
      {kParabola,
       "x from -3 to 3, y from -4 to 5; not closed; leaves the window once; crosses the x axis "
       "twice, the y axis once."},
      {{"entering", "T", "T", "0 10 0 10", "-2", "2", "4"},
       "x from 0 to 3, y from 0 to 3; not closed; enters the window once; crosses the x axis "
       "once, the y axis once."},
      // The default curve closes on itself.
      {{"default", "3*SIN(3*T)", "3*COS(5*T)", "-4 4 -4 4", "0", "6.2833", "500"}, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.curve.name);
    const TFreshDraw d = drawn(c.curve);
    const TCurveFacts facts = CurveFacts(*d.Plane, d.Panel.Drawn.at(0));
    if (c.text != nullptr) {
      EXPECT_EQ(CurveFactsText(facts), c.text);
    } else {
      EXPECT_TRUE(facts.Closed);
    }
  }
}

TEST(CurveFactsTest, ACurveWhollyOffTheWindowHasNoExtent) {
  const TFreshDraw d = drawn({"far", "T+100", "T", "-1 1 -1 1", "0", "1", "4"});
  const TCurveFacts facts = CurveFacts(*d.Plane, d.Panel.Drawn.at(0));
  EXPECT_FALSE(facts.Extent);
  EXPECT_EQ(facts.Leaves, 0);
  EXPECT_EQ(CurveFactsText(facts).substr(0, 23), "no point on the window;");
}

// The trace's words for a point of a drawn curve are the words of `points` and the readout of
// one curve, point for point (a curve partly off the window included); a plot of several curves
// puts the curve's number first.
TEST(CurvePointTest, ReadoutAndSpeechAreThePointTablesAndNameTheCurveWhenAsked) {
  for (const TCurve& c : {kLeaving, kEight}) {
    SCOPED_TRACE(c.name);
    const TFreshDraw d = drawn(c);
    const TDrawnCurve& curve = d.Panel.Drawn.at(0);
    ASSERT_EQ(curve.Count, d.Outcome.Points);
    for (int i = 0; i < curve.Count; ++i) {
      EXPECT_EQ(CurvePointReadout(*d.Plane, curve, i, false),
                PointReadout(d.Panel, *d.Plane, i, curve.Count));
      EXPECT_EQ(CurvePointSpeech(*d.Plane, curve, i, false),
                PointSpeech(d.Panel, *d.Plane, i, curve.Count));
    }
  }
  const TFreshDraw d = drawn(kLeaving);
  TDrawnCurve second = d.Panel.Drawn.at(0);
  second.Curve = 2;
  EXPECT_EQ(CurvePointReadout(*d.Plane, second, 0, true),
            "curve 2, point 1 of 8  t = -3  x = -3  y = 0  (off the window)");
  EXPECT_EQ(CurvePointSpeech(*d.Plane, second, 7, true),
            "curve 2, last point, point 8 of 8, t 4, x 4, y 0, off the window");
}

// Up and Down keep the marker as far along the other curve as it was along its own: the point
// whose (i-1)/(N-1) is nearest, the lower on a tie.
TEST(CurvePointTest, MatchingPointIsTheNearestShareAndTheLowerOnATie) {
  struct {
    int index, from, count, expected;
  } const cases[] = {
      {0, 501, 201, 0},     {500, 501, 201, 200},  // the ends go to the ends
      {250, 501, 201, 100},                        // the middle to the middle
      {1, 5, 3, 0},                                // 1/4 ties 0/2 and 1/2: the lower
      {3, 5, 3, 1},                                // 3/4 ties 1/2 and 2/2: the lower
      {6, 8, 3, 2},                                // 6/7: nearer 2/2 than 1/2
      {1, 3, 5, 2},                                // exactly 2/4
      {1, 4, 3, 1},                                // 1/3 against 0/2 and 1/2: nearer 1/2
      {1, 3, 2, 0},                                // 1/2 ties 0/1 and 1/1: the lower
      {3, 7, 4, 1},                                // 3/6 ties 1/3 and 2/3: the lower
      {0, 1, 9, 0},         {4, 9, 1, 0},          // a curve of one point
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchingPoint(c.index, c.from, c.count), c.expected)
        << c.index << " of " << c.from << " on " << c.count;
}

// The pointer finds the nearest point of any curve; where two curves pass through one pixel, the
// earlier curve's point, and within a curve the lower point.
TEST(CurvePointTest, NearestPointOfSeveralCurvesTakesTheLowerCurveOnATie) {
  auto plane = std::make_unique<TDraw2D>();
  StartUpPlane(*plane);
  plane->SetWindow(0.0, 500.0, 0.0, 500.0);
  std::vector<TDrawnCurve> curves(2);
  curves[0].Curve = 1;
  curves[0].Points[0] = {10.0, 10.0};
  curves[0].Points[1] = {100.0, 100.0};
  curves[0].Count = 2;
  curves[1].Curve = 3;
  curves[1].Points[0] = {300.0, 300.0};
  curves[1].Points[1] = {100.0, 100.0};  // on curve 1's second point
  curves[1].Points[2] = {1e300, 0.0};    // beyond any pixel: never found
  curves[1].Count = 3;
  const auto pixel = [&](double x, double y) { return plane->MapPoint({x, y}); };
  const TPixelPoint tie = pixel(100.0, 100.0), far = pixel(300.0, 300.0);
  EXPECT_EQ(NearestCurvePoint(*plane, curves, tie.Col, tie.Row), (TCurvePointRef{0, 1}));
  EXPECT_EQ(NearestCurvePoint(*plane, curves, far.Col + 3, far.Row), (TCurvePointRef{1, 0}));
  std::swap(curves[0], curves[1]);
  EXPECT_EQ(NearestCurvePoint(*plane, curves, tie.Col, tie.Row), (TCurvePointRef{0, 1}));
  EXPECT_FALSE(NearestCurvePoint(*plane, {}, 0, 0));
}

}  // namespace
}  // namespace paramcurve
