#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "plane/draw2d.h"
#include "plane/oserror.h"
#include "plane_test_util.h"

namespace paramcurve {
namespace {

using test::pixelsOtherThan;

TEST(Plane, FreshPlaneIsZero) {
  TDraw2D plane;
  for (double v : {plane.KX, plane.KY, plane.QX, plane.QY, plane.X, plane.Y, plane.X1, plane.X2,
                   plane.Y1, plane.Y2, plane.T, plane.T1, plane.T2, plane.DT, plane.R, plane.S,
                   plane.Z, plane.K, plane.N}) {
    EXPECT_EQ(v, 0.0);
  }
  EXPECT_EQ(plane.Points[800], TRealPoint{});
  EXPECT_EQ(plane.Image1.Width, 0);
  EXPECT_EQ(plane.MapPoint({3.0, -7.0, 0.0}), (TPixelPoint{0, 0}));
}

TEST(Plane, EvaluatesOnItsOwnSlots) {
  TDraw2D plane;
  std::string err;
  TPostfixProgram program;
  plane.CompileExpression("T+X", err, program);
  ASSERT_EQ(err, "");
  plane.T = 2.5;
  EXPECT_EQ(plane.EvaluateProgram(program, err), 2.5);
  EXPECT_EQ(err, "");
}

TEST(InitPlane, GivesAWhiteSurfaceWithTheFixedPalette) {
  TDraw2D plane;
  int repaints = 0;
  plane.Image1.OnRepaint = [&] { ++repaints; };
  plane.InitPlane(500, 500);
  EXPECT_EQ(plane.Image1.Width, 500);
  EXPECT_EQ(plane.Image1.Height, 500);
  EXPECT_EQ(plane.Image1.Picture.Width(), 500);
  EXPECT_EQ(plane.Image1.Picture.Height(), 500);
  EXPECT_EQ(plane.Image1.Picture.ColorTable(), FixedPalette());
  EXPECT_TRUE(pixelsOtherThan(plane.Image1.Picture, 255).empty());
  EXPECT_EQ(repaints, 1);
}

TEST(InitPlane, FailedColourTableLeavesTheImageAlone) {
  TDraw2D plane;
  int repaints = 0;
  plane.Image1.OnRepaint = [&] { ++repaints; };
  EXPECT_THROW(plane.InitPlane(0, 0), EOSError);
  EXPECT_THROW(plane.InitPlane(500, 0), EOSError);
  EXPECT_EQ(plane.Image1.Width, 0);
  EXPECT_EQ(plane.Image1.Height, 0);
  EXPECT_EQ(repaints, 0);
}

class FillPlaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 13 columns: rows are padded to 16 bytes, so a fill that ignores the row access shows.
    plane.InitPlane(13, 7);
    repaints = 0;
    plane.Image1.OnRepaint = [this] { ++repaints; };
  }
  // The padding bytes lie between rows; only the W pixels of each row may change.
  void expectWholeSurface(std::uint8_t index) {
    const TBitmap& b = plane.Image1.Picture;
    for (std::int32_t r = 0; r < b.Height(); ++r) {
      for (std::int32_t c = 0; c < b.BytesPerLine(); ++c) {
        EXPECT_EQ(b.ScanLine(r)[c], c < b.Width() ? index : 0) << c << "," << r;
      }
    }
  }
  TDraw2D plane;
  int repaints = 0;
};

TEST_F(FillPlaneTest, FillsEveryPixelWithoutRepainting) {
  plane.FillPlane(0);
  expectWholeSurface(0);
  plane.FillPlane(180);
  expectWholeSurface(180);
  EXPECT_EQ(repaints, 0);
}

TEST_F(FillPlaneTest, HeightZeroWritesNothing) {
  plane.Image1.Height = 0;
  plane.FillPlane(0);
  expectWholeSurface(255);
  plane.Image1.Height = -3;
  plane.FillPlane(0);
  expectWholeSurface(255);
}

TEST_F(FillPlaneTest, WidthZeroVisitsRowsButWritesNothing) {
  plane.Image1.Width = 0;
  plane.FillPlane(0);
  expectWholeSurface(255);
  EXPECT_EQ(plane.ScanRow, plane.Image1.Picture.ScanLine(6));
}

TEST_F(FillPlaneTest, UsesTheImageSizeNotTheBitmaps) {
  plane.Image1.Width = 2;
  plane.Image1.Height = 3;
  plane.FillPlane(0);
  EXPECT_EQ(pixelsOtherThan(plane.Image1.Picture, 255).size(), 6u);
  EXPECT_EQ(plane.Image1.Picture.ScanLine(2)[1], 0);
}

// A plane takes over another's state whole (numbers, points, surface, the canvas's settings),
// while what binds it to itself stays its own: its evaluator reads its own slots, its canvas
// draws on its own picture with the settings taken over, its window's hook is kept, and its
// row address points into its own picture.
TEST(TakeState, CopiesTheModelAndKeepsWhatBindsThePlaneToItself) {
  TDraw2D from;
  from.InitPlane(7, 5);
  from.SetWindow(-1, 1, -2, 2);
  from.X = 4.0;
  from.T = 0.5;
  from.Points[800] = {1, 2, 3};
  from.LineEnd = {5, 6, 7};
  from.Canvas().SetPenColor(clRed);
  from.Canvas().SetFontHeight(14);
  from.Canvas().MoveTo(1, 1);
  from.PlotLine({0, 0}, {6, 4}, 180);  // leaves the row address at row 4

  TDraw2D to;
  to.InitPlane(7, 5);
  int repaints = 0;
  to.Image1.OnRepaint = [&] { ++repaints; };
  to.TakeState(from);

  EXPECT_EQ(to.KX, from.KX);
  EXPECT_EQ(to.QY, from.QY);
  EXPECT_EQ(to.Points, from.Points);
  EXPECT_EQ(to.LineEnd, from.LineEnd);
  EXPECT_EQ(to.CanvasSettings, from.CanvasSettings);
  EXPECT_EQ(pixelsOtherThan(to.Image1.Picture, 255), pixelsOtherThan(from.Image1.Picture, 255));
  EXPECT_EQ(to.ScanRow, to.Image1.Picture.ScanLine(4));

  std::string err;
  TPostfixProgram program;
  to.CompileExpression("T+X", err, program);
  from.X = 100.0;
  EXPECT_EQ(to.EvaluateProgram(program, err), 4.5);

  to.Canvas().LineTo(1, 4);  // red, from the pen position taken over, on its own picture only
  EXPECT_EQ(to.Image1.Picture.ScanLine(3)[1], kIndexRed);
  EXPECT_EQ(from.Image1.Picture.ScanLine(3)[1], 255);
  EXPECT_EQ(to.CanvasSettings.PenY, 4);
  EXPECT_EQ(from.CanvasSettings.PenY, 1);

  to.Image1.Repaint();
  EXPECT_EQ(repaints, 1);
}

}  // namespace
}  // namespace paramcurve
