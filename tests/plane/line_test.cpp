#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/fpu.h"
#include "plane/draw2d.h"
#include "plane/wide_int.h"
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

// PlotLine's walk from a to b done in full on a scratch surface large enough to hold it, then
// cut to a W x H surface at the origin: what a walk on a surface without edges writes there.
PixelSet fullWalkCut(TPixelPoint a, TPixelPoint b, std::int32_t W, std::int32_t H) {
  const std::int32_t left = std::min({a.Col, b.Col, 0}), top = std::min({a.Row, b.Row, 0});
  const std::int32_t right = std::max({a.Col, b.Col, W - 1});
  const std::int32_t bottom = std::max({a.Row, b.Row, H - 1});
  TDraw2D scratch;
  scratch.InitPlane(right - left + 1, bottom - top + 1);
  scratch.PlotLine({a.Col - left, a.Row - top}, {b.Col - left, b.Row - top}, 180);
  PixelSet cut;
  for (const auto& [c, r] : pixelsOtherThan(scratch.Image1.Picture, 255)) {
    if (c + left >= 0 && c + left < W && r + top >= 0 && r + top < H) {
      cut.insert({c + left, r + top});
    }
  }
  return cut;
}

// The pixels of a walk nearest to each of its ends: both coordinates move one way along a
// walk, so the distance from an end grows step by step. Nothing when no pixel was written.
TDrawnSpan spanOf(const PixelSet& walk, TPixelPoint p, TPixelPoint q) {
  if (walk.empty()) return {};
  const auto nearest = [&](TPixelPoint end) {
    const auto distance = [&](const std::pair<std::int32_t, std::int32_t>& px) {
      return std::abs(std::int64_t{px.first} - end.Col) +
             std::abs(std::int64_t{px.second} - end.Row);
    };
    const auto best = std::min_element(walk.begin(), walk.end(), [&](const auto& x, const auto& y) {
      return distance(x) < distance(y);
    });
    return TPixelPoint{best->first, best->second};
  };
  return {nearest(p), nearest(q)};
}

struct ClipCase {
  std::string name;
  TPixelPoint a, b;
};

// Each segment, given either way round, on the 500 x 500 surface and on a narrower one whose
// rows are padded (a width and height mixed up, or a row stepped by the width, shows there).
class PlotClippedLineTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(PlotClippedLineTest, WritesThePartOfTheWalkOnTheSurface) {
  const ClipCase& c = GetParam();
  const std::pair<std::int32_t, std::int32_t> sizes[] = {{500, 500}, {481, 300}};
  for (const auto& [W, H] : sizes) {
    const PixelSet expected = fullWalkCut(c.a, c.b, W, H);
    for (const bool swapped : {false, true}) {
      SCOPED_TRACE(std::to_string(W) + " x " + std::to_string(H) + (swapped ? ", swapped" : ""));
      TDraw2D plane;
      plane.InitPlane(W, H);
      const std::optional<TDrawnSpan> span =
          swapped ? plane.PlotClippedLine(c.b, c.a, 180) : plane.PlotClippedLine(c.a, c.b, 180);
      EXPECT_EQ(pixelsOtherThan(plane.Image1.Picture, 255), expected);
      ASSERT_EQ(span.has_value(), !expected.empty());
      if (span) {
        // The span runs from the pixel written nearest the first end given to the one nearest
        // the second, and every pixel written lies between them.
        const TPixelPoint near = swapped ? span->Last : span->First;
        const TPixelPoint far = swapped ? span->First : span->Last;
        EXPECT_TRUE(expected.contains({near.Col, near.Row})) << near.Col << "," << near.Row;
        EXPECT_TRUE(expected.contains({far.Col, far.Row})) << far.Col << "," << far.Row;
        for (const auto& [col, row] : expected) {
          EXPECT_LE(std::abs(col - c.a.Col), std::abs(far.Col - c.a.Col));
          EXPECT_GE(std::abs(col - c.a.Col), std::abs(near.Col - c.a.Col));
          EXPECT_LE(std::abs(row - c.a.Row), std::abs(far.Row - c.a.Row));
          EXPECT_GE(std::abs(row - c.a.Row), std::abs(near.Row - c.a.Row));
        }
      }
      const TBitmap& bitmap = plane.Image1.Picture;
      for (std::int32_t r = 0; r < H; ++r) {
        for (std::int32_t p = W; p < bitmap.BytesPerLine(); ++p) {
          ASSERT_EQ(bitmap.ScanLine(r)[p], 0) << "padding of row " << r;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Segments, PlotClippedLineTest,
    ::testing::Values(
        ClipCase{"BothEndsOn", {20, 30}, {470, 210}},
        ClipCase{"ShallowEntering", {-300, 100}, {200, 300}},
        ClipCase{"ShallowLeaving", {100, 400}, {900, 450}},
        ClipCase{"ShallowCrossing", {-100, 20}, {700, 480}},
        ClipCase{"ShallowUpCrossing", {-50, 480}, {560, 10}},
        ClipCase{"SteepEntering", {100, -400}, {250, 300}},
        ClipCase{"SteepLeavingDownLeft", {400, 200}, {300, 1000}},
        ClipCase{"SteepCrossing", {10, -300}, {480, 900}},
        ClipCase{"SteepUpCrossing", {300, 700}, {200, -250}},
        ClipCase{"DiagonalDownCrossing", {-100, -50}, {600, 650}},
        ClipCase{"DiagonalUpCrossing", {-20, 520}, {530, -30}},
        ClipCase{"DiagonalThroughTheCornerOnly", {-5, 5}, {5, -5}},
        ClipCase{"VerticalCrossing", {250, -100}, {250, 600}},
        ClipCase{"VerticalLeavingUpAtTheEdge", {0, 300}, {0, -20}},
        ClipCase{"HorizontalCrossingAlongTheLastRow", {-10, 499}, {510, 499}},
        ClipCase{"HorizontalEnteringFromTheRight", {600, 7}, {3, 7}},
        // The decision value is 0 at the first column on the surface: the row must not step.
        ClipCase{"ShallowTieAtTheLeftEdge", {-1, 10}, {1, 11}},
        ClipCase{"SteepTieAtTheTopEdge", {10, -1}, {11, 1}},
        ClipCase{"ShallowManyTiesEntering", {-37, 3}, {63, 53}},
        ClipCase{"MissingAbove", {-100, -10}, {600, -1}},
        ClipCase{"MissingPastTheCorner", {-300, 50}, {60, -300}},
        ClipCase{"MissingBelowTheFarCorner", {560, 470}, {470, 560}},
        ClipCase{"PointOff", {-1, 250}, {-1, 250}}),
    test::CaseName());

// Ends beyond the 16-bit range: the walk cannot be done in full, so the surface is compared
// with the walk's closed form. Along the major axis (columns when |dx| >= |dy|) from the left
// end (the first end of a vertical segment), after k steps the minor coordinate has moved
// ceil((2 minor k - major) / (2 major)) toward the other end.
PixelSet closedFormWalk(TPixelPoint a, TPixelPoint b, std::int32_t W, std::int32_t H) {
  if (b.Col < a.Col) std::swap(a, b);
  const std::int64_t dx = std::int64_t{b.Col} - a.Col, dy = std::int64_t{b.Row} - a.Row;
  const bool byColumn = dx >= (dy < 0 ? -dy : dy) && dx > 0;
  const std::int64_t major = byColumn ? dx : (dy < 0 ? -dy : dy),
                     minor = byColumn ? (dy < 0 ? -dy : dy) : dx;
  const std::int64_t majorStep = byColumn || dy > 0 ? 1 : -1;
  const std::int64_t minorStep = byColumn && dy < 0 ? -1 : 1;
  const std::int64_t majorStart = byColumn ? a.Col : a.Row, minorStart = byColumn ? a.Row : a.Col;
  PixelSet pixels;
  for (std::int64_t v = 0; v < (byColumn ? W : H); ++v) {
    const std::int64_t k = (v - majorStart) * majorStep;
    if (k < 0 || k > major) continue;
    // (2 minor k - major) >= -major > -2 major, so adding 2 major - 1 makes the quotient a ceiling.
    const int128 moved =
        (2 * int128{minor} * k - major + 2 * int128{major} - 1) / (2 * int128{major});
    const std::int64_t across = minorStart + minorStep * static_cast<std::int64_t>(moved);
    const std::int64_t c = byColumn ? v : across, r = byColumn ? across : v;
    if (c >= 0 && c < W && r >= 0 && r < H)
      pixels.insert({static_cast<std::int32_t>(c), static_cast<std::int32_t>(r)});
  }
  return pixels;
}

TEST(PlotClippedLine, FarEndsFollowTheClosedForm) {
  struct FarCase {
    const char* name;
    TPixelPoint a, b;
    bool seen;  // whether any of it lies on the surface
  };
  const FarCase cases[] = {
      {"AcrossTheWholeRange", {-2147483000, -2147482000}, {2147483000, 2147482000}, true},
      {"ShallowFromEdgeToEdgeOfInt32", {INT32_MIN, 250}, {INT32_MAX, 260}, true},
      {"SteepFromFarAboveToFarBelow", {240, -2000000000}, {260, 2000000000}, true},
      {"UpwardFromFarLeft", {-70000, 65000}, {70500, -65000}, true},
      {"FromTheCornerOfInt32IntoTheSurface", {INT32_MIN, INT32_MIN}, {300, 200}, true},
      {"VerticalOverTheWholeRange", {499, INT32_MAX}, {499, INT32_MIN}, true},
      {"MissingFarAbove", {INT32_MIN, 0}, {INT32_MAX, INT32_MIN}, false},
  };
  for (const FarCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PixelSet expected = closedFormWalk(c.a, c.b, 500, 500);
    EXPECT_EQ(!expected.empty(), c.seen);
    TDraw2D plane;
    plane.InitPlane(500, 500);
    EXPECT_EQ(plane.PlotClippedLine(c.a, c.b, 180).has_value(), c.seen);
    EXPECT_EQ(pixelsOtherThan(plane.Image1.Picture, 255), expected);
  }
}

// A check of the closed form itself against the walk, where the walk can be done in full.
TEST(PlotClippedLine, ClosedFormIsTheWalk) {
  for (const ClipCase& c :
       {ClipCase{"Shallow", {-300, 100}, {700, 347}}, ClipCase{"Steep", {320, 900}, {101, -77}},
        ClipCase{"Vertical", {7, 600}, {7, -3}}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(closedFormWalk(c.a, c.b, 500, 500), fullWalkCut(c.a, c.b, 500, 500));
  }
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

// Writes down every segment it is told.
struct SegmentLog final : TSegmentSink {
  std::vector<TSegment> told;
  void Segment(const TSegment& s) override { told.push_back(s); }
};

TEST_F(DrawPolylineTest, SinglePointDrawsNothing) {
  points[0] = {1, 1, 0};
  points[1] = {2, 2, 0};
  SegmentLog log;
  plane.DrawPolyline(points, 1, 180, &log);
  EXPECT_TRUE(drawn().empty());
  EXPECT_TRUE(log.told.empty());
}

TEST_F(DrawPolylineTest, TwoPointsAreOnePlotLine) {
  points[0] = {-1, 0.5, 0};
  points[1] = {2, 1.25, 0};
  plane.DrawPolyline(points, 2, 180);
  segment(points[0], points[1]);
  EXPECT_EQ(drawn(), expected());
  EXPECT_FALSE(drawn().empty());
}

// (4, 0) maps to column 500, just off the surface, and (0, -4) to row 500: the segments
// touching them are drawn up to the edge, as the walk between their unclipped ends runs there.
// Segments with both ends on the surface are PlotLine's; one wholly beside the surface draws
// nothing. The sink hears of each segment in order, and does not change a pixel.
TEST_F(DrawPolylineTest, SegmentsWithAnEndOffTheSurfaceAreDrawnUpToTheEdge) {
  const std::vector<TRealPoint> chain = {{0, 0, 0},   {1, 1, 0},  {4, 0, 0},  {2, 2, 0},
                                         {-1, -1, 0}, {-2, 1, 0}, {0, -4, 0}, {1, -3, 0},
                                         {5, 5, 0},   {6, 6, 0},  {3, 3, 0}};
  using enum TSegmentDrawn;
  const TSegmentDrawn how[] = {Fully,   Clipped, Clipped, Fully,   Fully,
                               Clipped, Clipped, Clipped, Skipped, Clipped};
  for (std::size_t i = 0; i < chain.size(); ++i) points[i] = chain[i];
  const auto count = static_cast<std::uint16_t>(chain.size());
  SegmentLog log;
  plane.DrawPolyline(points, count, 180, &log);

  PixelSet wanted;
  std::vector<TSegment> segments;
  for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
    const TPixelPoint p = reference.MapPoint(chain[i]), q = reference.MapPoint(chain[i + 1]);
    const PixelSet part = fullWalkCut(p, q, 500, 500);
    wanted.insert(part.begin(), part.end());
    const TDrawnSpan span = how[i] == TSegmentDrawn::Fully ? TDrawnSpan{p, q} : spanOf(part, p, q);
    segments.push_back(
        {static_cast<int>(i), static_cast<int>(i + 1), chain[i], chain[i + 1], p, q, how[i], span});
  }
  EXPECT_EQ(drawn(), wanted);
  EXPECT_EQ(log.told, segments);

  TDraw2D unobserved;
  unobserved.InitPlane(500, 500);
  unobserved.SetWindow(-4, 4, -4, 4);
  unobserved.DrawPolyline(points, count, 180);
  EXPECT_EQ(pixelsOtherThan(unobserved.Image1.Picture, 255), drawn());
}

// Those on the surface as PlotLine draws them: the part of the chain inside is unchanged.
TEST_F(DrawPolylineTest, SegmentsOnTheSurfaceAreDrawnAsBefore) {
  const std::vector<TRealPoint> chain = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {-1, -1, 0}, {-2, 1, 0}};
  for (std::size_t i = 0; i < chain.size(); ++i) points[i] = chain[i];
  plane.DrawPolyline(points, static_cast<std::uint16_t>(chain.size()), 180);
  for (std::size_t i = 0; i + 1 < chain.size(); ++i) segment(chain[i], chain[i + 1]);
  EXPECT_EQ(drawn(), expected());
}

TEST_F(DrawPolylineTest, MappingFaultKeepsWhatWasDrawn) {
  points[0] = {0, 0, 0};
  points[1] = {1, 1, 0};
  points[2] = {4e7, 1, 0};
  points[3] = {-1, -1, 0};
  SegmentLog log;
  try {
    plane.DrawPolyline(points, 4, 180, &log);
    FAIL() << "no fault";
  } catch (const FloatFault& f) {
    EXPECT_EQ(f.kind(), FaultKind::InvalidOperation);
  }
  segment(points[0], points[1]);
  EXPECT_EQ(drawn(), expected());
  ASSERT_EQ(log.told.size(), 1u);
  EXPECT_EQ(log.told[0].To, 1);
  EXPECT_EQ(log.told[0].Drawn, TSegmentDrawn::Fully);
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
