#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/fpu.h"
#include "plane/draw2d.h"
#include "plane_test_util.h"

namespace paramcurve {
namespace {

using test::PixelSet;
using test::pixelsOtherThan;
using test::PrintTo;

struct LineCase {
  std::string name;
  TPixelPoint a, b;
  PixelSet pixels;
};

// A 13 x 9 surface: its rows are 16 bytes apart, so a line that steps rows by the width
// instead of through the row access lands in the wrong place.
class PlotLineTest : public ::testing::TestWithParam<LineCase> {
 protected:
  void SetUp() override { plane.InitPlane(13, 9); }
  // The written pixels, and nothing else changed anywhere in the bitmap (padding included).
  void expectExactly(const PixelSet& expected) {
    EXPECT_EQ(pixelsOtherThan(plane.Image1.Picture, 255), expected);
    const TBitmap& b = plane.Image1.Picture;
    for (std::int32_t r = 0; r < b.Height(); ++r) {
      for (std::int32_t c = 0; c < b.Width(); ++c) {
        const std::uint8_t v = b.ScanLine(r)[c];
        EXPECT_TRUE(v == 255 || v == 180) << c << "," << r;
      }
      for (std::int32_t c = b.Width(); c < b.BytesPerLine(); ++c) EXPECT_EQ(b.ScanLine(r)[c], 0);
    }
  }
  TDraw2D plane;
};

TEST_P(PlotLineTest, WritesExactlyThesePixels) {
  plane.PlotLine(GetParam().a, GetParam().b, 180);
  expectExactly(GetParam().pixels);
}

TEST_P(PlotLineTest, SwappedEndsWriteTheSamePixels) {
  plane.PlotLine(GetParam().b, GetParam().a, 180);
  expectExactly(GetParam().pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlotLineTest,
    ::testing::Values(
        LineCase{"Point", {4, 4}, {4, 4}, {{4, 4}}},
        LineCase{"VerticalUp", {2, 5}, {2, 1}, {{2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}}},
        LineCase{"Horizontal", {3, 4}, {7, 4}, {{3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}}},
        LineCase{"DiagonalDown", {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        LineCase{"DiagonalUp", {0, 3}, {3, 0}, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
        LineCase{"SteepDown", {0, 0}, {1, 2}, {{0, 0}, {0, 1}, {1, 2}}},
        LineCase{"SteepDownLong", {0, 0}, {2, 5}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
        LineCase{"ShallowDown", {0, 0}, {5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        LineCase{"ShallowDownTie", {0, 0}, {2, 1}, {{0, 0}, {1, 0}, {2, 1}}},
        LineCase{"SteepUp", {0, 5}, {2, 0}, {{0, 5}, {0, 4}, {1, 3}, {1, 2}, {2, 1}, {2, 0}}},
        LineCase{"ShallowUp", {0, 2}, {5, 0}, {{0, 2}, {1, 2}, {2, 1}, {3, 1}, {4, 0}, {5, 0}}},
        LineCase{"ShallowUpTie", {0, 1}, {2, 0}, {{0, 1}, {1, 1}, {2, 0}}},
        LineCase{"Corners",
                 {0, 8},
                 {12, 8},
                 {{0, 8},
                  {1, 8},
                  {2, 8},
                  {3, 8},
                  {4, 8},
                  {5, 8},
                  {6, 8},
                  {7, 8},
                  {8, 8},
                  {9, 8},
                  {10, 8},
                  {11, 8},
                  {12, 8}}},
        LineCase{"EndOffRight", {10, 1}, {13, 1}, {}},
        LineCase{"EndOffBelow", {10, 1}, {10, 9}, {}}, LineCase{"EndAbove", {1, 1}, {1, -1}, {}},
        LineCase{"EndLeft", {-1, 0}, {3, 0}, {}}),
    test::CaseName());

TEST(PlotLine, EndOnTheFarEdgesOfALargeSurfaceIsSkipped) {
  TDraw2D plane;
  plane.InitPlane(500, 500);
  plane.PlotLine({10, 10}, {500, 10}, 0);
  plane.PlotLine({10, 10}, {10, -1}, 0);
  plane.PlotLine({10, 10}, {499, 499}, 0);
  EXPECT_EQ(pixelsOtherThan(plane.Image1.Picture, 255).size(), 490u);
}

class DrawPolylineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plane.InitPlane(500, 500);
    plane.SetWindow(-4, 4, -4, 4);
    reference.InitPlane(500, 500);
    reference.SetWindow(-4, 4, -4, 4);
  }
  PixelSet drawn() const { return pixelsOtherThan(plane.Image1.Picture, 255); }
  PixelSet expected() const { return pixelsOtherThan(reference.Image1.Picture, 255); }
  void segment(TRealPoint p, TRealPoint q) {
    reference.PlotLine(reference.MapPoint(p), reference.MapPoint(q), 180);
  }
  TDraw2D plane, reference;
  TPointList points{};
};

TEST_F(DrawPolylineTest, SinglePointDrawsNothing) {
  points[0] = {1, 1, 0};
  points[1] = {2, 2, 0};
  plane.DrawPolyline(points, 1, 180);
  EXPECT_TRUE(drawn().empty());
}

TEST_F(DrawPolylineTest, TwoPointsAreOnePlotLine) {
  points[0] = {-1, 0.5, 0};
  points[1] = {2, 1.25, 0};
  plane.DrawPolyline(points, 2, 180);
  segment(points[0], points[1]);
  EXPECT_EQ(drawn(), expected());
  EXPECT_FALSE(drawn().empty());
}

// (4, 0) maps to column 500, just off the surface: both segments touching it are left out
// whole, and the chain goes on with the next pair on the surface.
TEST_F(DrawPolylineTest, SegmentsWithAnEndOffTheSurfaceAreSkipped) {
  const std::vector<TRealPoint> chain = {{0, 0, 0},   {1, 1, 0},  {4, 0, 0},  {2, 2, 0},
                                         {-1, -1, 0}, {-2, 1, 0}, {0, -4, 0}, {1, -3, 0}};
  for (std::size_t i = 0; i < chain.size(); ++i) points[i] = chain[i];
  plane.DrawPolyline(points, static_cast<std::uint16_t>(chain.size()), 180);
  segment(chain[0], chain[1]);
  segment(chain[3], chain[4]);
  segment(chain[4], chain[5]);
  EXPECT_EQ(drawn(), expected());
}

TEST_F(DrawPolylineTest, MappingFaultKeepsWhatWasDrawn) {
  points[0] = {0, 0, 0};
  points[1] = {1, 1, 0};
  points[2] = {4e7, 1, 0};
  points[3] = {-1, -1, 0};
  try {
    plane.DrawPolyline(points, 4, 180);
    FAIL() << "no fault";
  } catch (const FloatFault& f) {
    EXPECT_EQ(f.kind(), FaultKind::InvalidOperation);
  }
  segment(points[0], points[1]);
  EXPECT_EQ(drawn(), expected());
}

TEST_F(DrawPolylineTest, CountBeyondTheListReadsTheWholeList) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double t = 0.0075 * static_cast<double>(i);
    points[i] = {-3.0 + t, t * t / 3.0 - 2.0, 0.0};
  }
  plane.DrawPolyline(points, 60000, 180);
  reference.DrawPolyline(points, 801, 180);
  EXPECT_EQ(drawn(), expected());
}

}  // namespace
}  // namespace paramcurve
