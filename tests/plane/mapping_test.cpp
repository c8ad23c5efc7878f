/*
 * Checks how TDraw2D turns world coordinates into pixels. SetWindow derives the scales KX, KY and
 * the offsets QX, QY from the window and the image's current size, and MapX, MapY and MapPoint
 * apply them and round to a 32-bit pixel. The tests pin the rounding rules, the fault that each
 * bad window or point raises, how far SetWindow gets before a fault, and the observer that records
 * the axis and point where a fault arose. Each fixture starts from a 500 by 500 plane.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/fpu.h"
#include "plane/draw2d.h"
#include "support/test_support.h"

namespace paramcurve {
namespace {

using test::faultOf;

class Mapping : public ::testing::Test {
 protected:
  void SetUp() override { plane.InitPlane(500, 500); }
  TDraw2D plane;
};

TEST_F(Mapping, DefaultWindow) {
  plane.SetWindow(-4, 4, -4, 4);
  // A width of 500 over the range -4 to 4 gives 500 / 8 = 62.5 pixels per unit, and an offset of 4
  // * 62.5 = 250, so x = 0 lands in mid-image.
  EXPECT_EQ(plane.KX, 62.5);
  EXPECT_EQ(plane.KY, 62.5);
  EXPECT_EQ(plane.QX, 250.0);
  EXPECT_EQ(plane.QY, 250.0);
  EXPECT_EQ(plane.MapPoint({0, 0, 0}), (TPixelPoint{250, 250}));
  // Rows grow downward: y = 4 gives 250 - 62.5 * 4 = 0, the top row.
  EXPECT_EQ(plane.MapPoint({-4, 4, 0}), (TPixelPoint{0, 0}));
  EXPECT_EQ(plane.MapPoint({4, -4, 0}), (TPixelPoint{500, 500}));
  // 312.5 and 187.5 go to the even neighbours; z plays no part.
  EXPECT_EQ(plane.MapPoint({1, 1, 1e300}), (TPixelPoint{312, 188}));
}

TEST_F(Mapping, MirroredWindow) {
  // A reversed x range makes KX = 500 / -8 = -62.5, so x = 4 maps to column 0 and x = -4 maps to
  // column 500.
  plane.SetWindow(4, -4, -4, 4);
  EXPECT_EQ(plane.MapX(4), 0);
  EXPECT_EQ(plane.MapX(-4), 500);
}

TEST_F(Mapping, UsesTheImageSizeAtTheTimeOfTheCall) {
  plane.Image1.Width = 100;
  plane.Image1.Height = 40;
  // Width 100 over 10 units gives 10 and height 40 gives 4, so the row offset is 4 * 10 = 40 and y
  // = 0 falls on row 40.
  plane.SetWindow(0, 10, 0, 10);
  EXPECT_EQ(plane.KX, 10.0);
  EXPECT_EQ(plane.KY, 4.0);
  EXPECT_EQ(plane.QY, 40.0);
}

// Coefficients 64 and 250, so that these points fall exactly halfway between two pixels.
struct TieCase {
  bool row;
  double world;
  std::int32_t pixel;
};

class MappingTies : public Mapping, public ::testing::WithParamInterface<TieCase> {};

TEST_P(MappingTies, HalfwayGoesToEven) {
  // 500 / 7.8125 = 64 and 64 * 3.90625 = 250; each world value below is an odd multiple of 1/128,
  // so times 64 it lands on a half.
  plane.SetWindow(-3.90625, 3.90625, -3.90625, 3.90625);
  ASSERT_EQ(plane.KX, 64.0);
  ASSERT_EQ(plane.KY, 64.0);
  ASSERT_EQ(plane.QX, 250.0);
  ASSERT_EQ(plane.QY, 250.0);
  const TieCase& c = GetParam();
  // For rows the product is subtracted: MapY(0.0078125) = 250 - 0.5 = 249.5, which rounds to the
  // even 250.
  EXPECT_EQ(c.row ? plane.MapY(c.world) : plane.MapX(c.world), c.pixel);
}

INSTANTIATE_TEST_SUITE_P(Ties, MappingTies,
                         ::testing::Values(TieCase{false, 0.0078125, 250},    // 250.5
                                           TieCase{false, 0.0234375, 252},    // 251.5
                                           TieCase{false, -0.0078125, 250},   // 249.5
                                           TieCase{true, 0.0078125, 250},     // 249.5
                                           TieCase{true, -0.0234375, 252},    // 251.5
                                           TieCase{true, -0.0078125, 250}));  // 250.5

// KX * x + QX is formed in extended and rounded once: a double sum would round 0.5 + 2^-60
// to 0.5 and then to 0.
TEST_F(Mapping, SumIsRoundedOnce) {
  plane.KX = 1.0;
  plane.QX = 0.5;
  EXPECT_EQ(plane.MapX(0x1p-60), 1);
  // KY is negated so that the row form QY - KY * y also gives 0.5 + 2^-60.
  plane.KY = -1.0;
  plane.QY = 0.5;
  EXPECT_EQ(plane.MapY(0x1p-60), 1);
}

TEST_F(Mapping, EmptyWindowIsDivisionByZero) {
  plane.SetWindow(-4, 4, -4, 4);
  // x1 equal to x2 makes the x scale 500 / 0.
  EXPECT_EQ(faultOf([&] { plane.SetWindow(1, 1, -2, 2); }), FaultKind::DivisionByZero);
  // The steps before the fault keep their results, the later ones their old values.
  plane.SetWindow(-4, 4, -4, 4);
  EXPECT_EQ(faultOf([&] { plane.SetWindow(0, 5, 3, 3); }), FaultKind::DivisionByZero);
  // KX is set from the new window (500 / 5 = 100) before the y division faults, so KY, QX and QY
  // keep the old 62.5, 250 and 250 rather than the new window's values.
  EXPECT_EQ(plane.KX, 100.0);
  EXPECT_EQ(plane.KY, 62.5);
  EXPECT_EQ(plane.QX, 250.0);
  EXPECT_EQ(plane.QY, 250.0);
}

TEST_F(Mapping, ZeroSizedImageOnEmptyWindowIsInvalid) {
  plane.Image1.Width = 0;
  // Zero pixels over an empty range is 0 / 0, which counts as invalid rather than as a division by
  // zero.
  EXPECT_EQ(faultOf([&] { plane.SetWindow(1, 1, -2, 2); }), FaultKind::InvalidOperation);
}

TEST_F(Mapping, CoefficientBeyondDoubleIsOverflow) {
  // 500 / 2^-1070 is larger than the greatest double.
  EXPECT_EQ(faultOf([&] { plane.SetWindow(0, 0x1p-1070, -4, 4); }), FaultKind::Overflow);
}

TEST_F(Mapping, PixelBeyond32BitsIsInvalid) {
  plane.SetWindow(-4, 4, -4, 4);
  // 62.5 * 3e7 + 250 = 1875000250 still fits an int32, but 4e7 gives 2500000250, which does not.
  EXPECT_EQ(plane.MapX(3e7), 1875000250);
  EXPECT_EQ(faultOf([&] { plane.MapX(4e7); }), FaultKind::InvalidOperation);
  EXPECT_EQ(faultOf([&] { plane.MapY(-4e7); }), FaultKind::InvalidOperation);
  EXPECT_EQ(faultOf([&] { plane.MapPoint({0, 4e7, 0}); }), FaultKind::InvalidOperation);
}

// The observer of the mapping holds the axis and the point at which a fault arose; without a
// fault it is left at the last step taken.
struct MappingFaultCase {
  const char* name;
  double x1, x2, y1, y2;           // the window
  std::vector<TRealPoint> points;  // empty: the window itself faults
  TMappingObserver where;
};
using test::PrintTo;

class MappingObserver : public Mapping, public ::testing::WithParamInterface<MappingFaultCase> {};

TEST_P(MappingObserver, TellsTheAxisAndThePointWhereItFaulted) {
  const MappingFaultCase& c = GetParam();
  // The observer starts on the other axis with point 12345, so any field that a step leaves alone
  // shows in the comparison.
  TMappingObserver observer{!c.where.YAxis, 12345};
  if (c.points.empty()) {
    faultOf([&] { plane.SetWindow(c.x1, c.x2, c.y1, c.y2, &observer); });
  } else {
    plane.SetWindow(c.x1, c.x2, c.y1, c.y2);
    TPointList list{};
    for (std::size_t i = 0; i < c.points.size(); ++i) list[i] = c.points[i];
    faultOf([&] {
      plane.DrawPolyline(list, static_cast<std::uint16_t>(c.points.size()), 180, nullptr,
                         &observer);
    });
  }
  EXPECT_EQ(observer.YAxis, c.where.YAxis);
  EXPECT_EQ(observer.Point, c.where.Point);
}

// Window faults set only the axis and keep point 12345. When both coordinates of a point overflow,
// x is reported.
const MappingFaultCase kMappingFaults[] = {
    {"EmptyXRange", 1, 1, -2, 2, {}, {false, 12345}},
    {"EmptyYRange", -4, 4, 3, 3, {}, {true, 12345}},
    {"XRangeBeyondDouble", 0, 0x1p-1070, -4, 4, {}, {false, 12345}},
    {"YRangeBeyondDouble", -4, 4, 0, 0x1p-1070, {}, {true, 12345}},
    {"FirstPointOnX", -4, 4, -4, 4, {{4e7, 0, 0}, {0, 0, 0}}, {false, 0}},
    {"ThirdPointOnY", -4, 4, -4, 4, {{0, 0, 0}, {1, 1, 0}, {1, -4e7, 0}, {4e7, 0, 0}}, {true, 2}},
    {"XBeforeYInOnePoint", -4, 4, -4, 4, {{0, 0, 0}, {4e7, 4e7, 0}}, {false, 1}},
};
INSTANTIATE_TEST_SUITE_P(Faults, MappingObserver, ::testing::ValuesIn(kMappingFaults),
                         test::CaseName{});

}  // namespace
}  // namespace paramcurve
