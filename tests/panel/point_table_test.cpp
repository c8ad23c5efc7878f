// One point as the trace reads it, against the table that `points` prints; and the point nearest
// to a pixel: the lowest on a tie, none for points beyond the 32-bit pixel range, and distances
// between pixels far apart on both axes compared without overflow.
#include "panel/point_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "panel/control_panel.h"
#include "panel/start_up.h"
#include "plane/draw2d.h"

namespace paramcurve {
namespace {

TEST(PointTable, ReadoutTellsThePointAsTheTableDoes) {
  TPanelTexts fields;
  fields.EditEq1 = std::string("T");
  fields.EditEq2 = std::string("2*T");
  fields.EditT2 = std::string("1");
  fields.EditSeg = std::string("2");
  fields.EditY2 = std::string("1");
  auto plane = std::make_unique<TDraw2D>();
  StartUpPlane(*plane);
  TControl_Panel panel;
  const TDrawOutcome outcome = panel.Param_Curve(fields, *plane);
  ASSERT_EQ(outcome.kind, TDrawOutcome::Kind::Drawn);
  ASSERT_EQ(outcome.Points, 4);
  EXPECT_EQ(PointsTable(panel, *plane, 4, ','),
            "point,t,x,y,visible\n1,0,0,0,yes\n2,0.5,0.5,1,yes\n3,1,1,2,no\n4,1.5,1.5,3,no\n");
  EXPECT_EQ(PointReadout(panel, *plane, 1, 4), "point 2 of 4  t = 0.5  x = 0.5  y = 1");
  EXPECT_EQ(PointReadout(panel, *plane, 3, 4),
            "point 4 of 4  t = 1.5  x = 1.5  y = 3  (off the window)");
}

// With the defined parts, a point left out has a t but no x or y: the trace reads and says it so,
// and the pointer never lands on it.
TEST(PointTable, ALeftOutPointReadsAsUndefined) {
  TPanelTexts fields;
  fields.EditEq1 = std::string("T");
  fields.EditEq2 = std::string("SQRT(T)");
  fields.EditT1 = std::string("-1");
  fields.EditT2 = std::string("1");
  fields.EditSeg = std::string("2");
  fields.DefinedParts = true;
  auto plane = std::make_unique<TDraw2D>();
  StartUpPlane(*plane);
  TControl_Panel panel;
  const TDrawOutcome outcome = panel.Param_Curve(fields, *plane);
  ASSERT_EQ(outcome.kind, TDrawOutcome::Kind::Drawn);
  ASSERT_EQ(outcome.LeftOut.Count, 1);
  EXPECT_EQ(PointReadout(panel, *plane, 0, 3), "point 1 of 3  t = -1  undefined");
  EXPECT_EQ(PointSpeech(panel, *plane, 0, 3), "first point, point 1 of 3, t -1, undefined");
  EXPECT_EQ(PointReadout(panel, *plane, 1, 3), "point 2 of 3  t = 0  x = 0  y = 0");
  const TPixelPoint first = plane->MapPoint({-1.0, 0.0});
  EXPECT_EQ(NearestPoint(*plane, 3, first.Col, first.Row), 1);
}

class NearestPoint : public testing::Test {
 protected:
  void SetUp() override {
    StartUpPlane(*plane);
    plane->SetWindow(-4, 4, -4, 4);
  }
  TPixelPoint pixelOf(const TRealPoint& p) const { return plane->MapPoint(p); }
  std::unique_ptr<TDraw2D> plane = std::make_unique<TDraw2D>();
};

TEST_F(NearestPoint, LowestOnATieAndNoneWithoutAPixel) {
  plane->Points[0] = {1, 1};
  plane->Points[1] = {3, 3};
  plane->Points[2] = {1, 1};
  plane->Points[3] = {1e12, 0};  // beyond the 32-bit pixel range: no pixel
  const TPixelPoint one = pixelOf(plane->Points[0]);
  EXPECT_EQ(paramcurve::NearestPoint(*plane, 4, one.Col, one.Row), 0);
  EXPECT_EQ(paramcurve::NearestPoint(*plane, 4, one.Col + 1, one.Row), 0);
  const TPixelPoint three = pixelOf(plane->Points[1]);
  EXPECT_EQ(paramcurve::NearestPoint(*plane, 3, three.Col, three.Row), 1);
  // Only the first `count` points count; the one without a pixel is never the nearest.
  EXPECT_EQ(paramcurve::NearestPoint(*plane, 1, three.Col, three.Row), 0);
  EXPECT_EQ(paramcurve::NearestPoint(*plane, 4, std::numeric_limits<std::int32_t>::max(), 250), 1);
  EXPECT_EQ(paramcurve::NearestPoint(*plane, 0, 0, 0), -1);
  plane->Points[0] = {1e12, 1e12};
  EXPECT_EQ(paramcurve::NearestPoint(*plane, 1, 0, 0), -1);
}

// Pixels nearly 2^32 apart on both axes: the squared distance lies beyond 64 bits.
TEST_F(NearestPoint, FarPixelsCompareExactly) {
  plane->Points[0] = {3e7, 3e7};
  plane->Points[1] = {-3e7, -3e7};
  const TPixelPoint a = pixelOf(plane->Points[0]), b = pixelOf(plane->Points[1]);
  ASSERT_GT(a.Col, 1'800'000'000);
  ASSERT_LT(b.Col, -1'800'000'000);
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  EXPECT_EQ(paramcurve::NearestPoint(*plane, 2, kMin, kMax), 1);
  EXPECT_EQ(paramcurve::NearestPoint(*plane, 2, kMax, kMin), 0);
}

}  // namespace
}  // namespace paramcurve
