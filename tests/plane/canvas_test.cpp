/*
 * Tests the bitmap canvas against expectations built by hand. Lines drawn with MoveTo and LineTo
 * are compared pixel for pixel with referenceLine, which works out the promised line only over the
 * columns or rows of the surface, so ends near the int32 limits cost nothing. The text tests check
 * that TextOut fills a cell TextWidth by TextHeight with the brush, draws glyphs inside it, clips
 * at every edge and leaves the pen alone. Each fixture sizes the bitmap in SetUp and builds the
 * canvas on it afterwards. The canvas draws at whatever size the bitmap has at the time, and
 * untouched pixels are expected to read index 0.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "plane/bitmap_canvas.h"
#include "plane_test_util.h"

namespace paramcurve {
namespace {

using test::PixelSet;
using test::pixelsOtherThan;
using test::PrintTo;

// The line the canvas promises, found pixel by pixel along its longer axis over the steps
// that land on a W x H surface: step i of n is (start + i along the major axis, start +
// i * minor / major rounded to nearest, halves toward the start), the end (i = n) left out.
PixelSet referenceLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                       std::int64_t W, std::int64_t H) {
  PixelSet out;
  // Differences are taken in 64 bits because INT32_MIN to INT32_MAX spans 2^32 - 1, which does not
  // fit in int32.
  const std::int64_t dx = x1 - x0, dy = y1 - y0;
  const std::int64_t a = std::llabs(dx), b = std::llabs(dy);
  // A tie, where |dx| == |dy| as in Diagonal, walks along x.
  const bool xMajor = a >= b;
  const std::int64_t major = xMajor ? a : b, minor = xMajor ? b : a;
  // A zero difference counts as positive. That only happens on the minor axis of a horizontal or
  // vertical line, where minor is 0 and the offset stays 0 anyway.
  const std::int64_t sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const std::int64_t sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const std::int64_t start = xMajor ? x0 : y0;
  // Only major coordinates on the surface are visited, each turned back into a step number, so
  // FarHorizontal takes 37 iterations rather than about four billion.
  for (std::int64_t M = 0; M < (xMajor ? W : H); ++M) {
    const std::int64_t i = (M - start) * sMajor;
    // Steps before the start, and steps at or past the end, are dropped. With major = 0 (the Empty
    // case) every step is dropped, so the division below never divides by zero.
    if (i < 0 || i >= major) continue;
    // The numerator is never negative, so the quotient is i*minor/major rounded with halves toward
    // the start. For ShallowWithTies (major 10, minor 5), step 1 gives 19/20 = 0 and step 3 gives
    // 39/20 = 1. Both factors can approach 2^32, so the product needs 128 bits.
    __extension__ const __int128 num = static_cast<__int128>(2 * i) * minor + major - 1;
    const auto off = static_cast<std::int64_t>(num / (2 * major));
    const std::int64_t m = (xMajor ? y0 : x0) + sMinor * off;
    const std::int64_t x = xMajor ? M : m, y = xMajor ? m : M;
    // The minor coordinate can still fall off the surface, as in MissesTheSurface.
    if (x >= 0 && x < W && y >= 0 && y < H)
      out.insert({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
  }
  return out;
}

struct CanvasLineCase {
  std::string name;
  std::int32_t x0, y0, x1, y1;
};

class CanvasLineTo : public ::testing::TestWithParam<CanvasLineCase> {
 protected:
  void SetUp() override { bitmap.SetSize(37, 23); }
  TBitmap bitmap;
};

TEST_P(CanvasLineTo, WritesTheLineClippedWithoutItsEnd) {
  const CanvasLineCase& c = GetParam();
  TBitmapCanvas canvas(bitmap);
  canvas.SetPenColor(clRed);
  canvas.MoveTo(c.x0, c.y0);
  canvas.LineTo(c.x1, c.y1);
  // LineTo leaves the pen at the end it was given, even when that end is off the surface and was
  // not drawn.
  EXPECT_EQ(canvas.PenX(), c.x1);
  EXPECT_EQ(canvas.PenY(), c.y1);
  const PixelSet expected = referenceLine(c.x0, c.y0, c.x1, c.y1, 37, 23);
  // Comparing every pixel that is not 0 proves that nothing was written outside the line, not just
  // that the line is present.
  EXPECT_EQ(pixelsOtherThan(bitmap, 0), expected);
  for (const auto& [x, y] : expected) EXPECT_EQ(bitmap.ScanLine(y)[x], kIndexRed);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CanvasLineTo,
    ::testing::Values(
        CanvasLineCase{"Empty", 5, 5, 5, 5}, CanvasLineCase{"Right", 2, 3, 9, 3},
        CanvasLineCase{"Left", 9, 3, 2, 3}, CanvasLineCase{"Down", 4, 1, 4, 8},
        CanvasLineCase{"Up", 4, 22, 4, 0}, CanvasLineCase{"ShallowWithTies", 0, 0, 10, 5},
        CanvasLineCase{"ShallowBackwards", 10, 5, 0, 0},
        CanvasLineCase{"SteepUpLeft", 30, 20, 25, 2}, CanvasLineCase{"Diagonal", 0, 22, 22, 0},
        CanvasLineCase{"AcrossTheCorner", -5, 10, 10, -5},
        CanvasLineCase{"ThroughFromOutside", -40, -7, 80, 31},
        CanvasLineCase{"SteepThrough", 3, -60, 30, 90},
        CanvasLineCase{"MissesTheSurface", -10, 30, 50, 24},
        CanvasLineCase{"FarHorizontal", INT32_MIN, 7, INT32_MAX, 7},
        CanvasLineCase{"FarVertical", 36, INT32_MAX, 36, INT32_MIN},
        CanvasLineCase{"FarShallow", -2000000000, -1000000000, 2000000000, 1000000011},
        CanvasLineCase{"FarSteep", 2147483000, 2147483647, -2147483000, -2147483648},
        CanvasLineCase{"FarAway", 1000000000, 1000000000, 1000000100, 5}),
    test::CaseName());

// The canvas is made before the bitmap has a size, and a line drawn then writes nothing. After
// SetSize the same canvas draws on the resized bitmap, clipped to its five columns.
TEST(BitmapCanvas, DrawsOnTheBitmapAtItsCurrentSize) {
  TBitmap bitmap;
  TBitmapCanvas canvas(bitmap);
  canvas.MoveTo(0, 0);
  canvas.LineTo(10, 0);  // nothing to draw on yet
  bitmap.SetSize(5, 5);
  canvas.SetPenColor(clWhite);
  canvas.MoveTo(0, 2);
  canvas.LineTo(10, 2);
  EXPECT_EQ(pixelsOtherThan(bitmap, 0), (PixelSet{{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}));
  EXPECT_EQ(bitmap.ScanLine(2)[4], 215);
}

class CanvasText : public ::testing::Test {
 protected:
  void SetUp() override { bitmap.SetSize(60, 30); }
  TBitmap bitmap;
};

// The cell sits at the TextOut point, TextWidth wide and TextHeight (10) tall. Inside it each
// pixel holds one of the two accepted indices, and those equal to 5 are counted as ink. Outside it
// every pixel stays 0.
TEST_F(CanvasText, FillsTheCellAndDrawsMonochromeGlyphsInside) {
  TBitmapCanvas canvas(bitmap);
  ASSERT_TRUE(canvas.FontAvailable());
  canvas.SetFontHeight(10);
  canvas.SetFontColor(clRed);
  canvas.SetBrushColor(clWhite);
  const std::string text = "-0123456789*";
  const std::int32_t width = canvas.TextWidth(text);
  EXPECT_EQ(canvas.TextHeight(), 10);
  // Resizing after measuring makes the surface ten columns wider than the text, so the whole cell
  // lies on it.
  bitmap.SetSize(width + 10, 30);
  canvas.TextOut(4, 6, text);
  std::int32_t ink = 0;
  for (std::int32_t r = 0; r < bitmap.Height(); ++r) {
    for (std::int32_t c = 0; c < bitmap.Width(); ++c) {
      const std::uint8_t v = bitmap.ScanLine(r)[c];
      const bool inCell = c >= 4 && c < 4 + width && r >= 6 && r < 16;
      if (inCell) {
        EXPECT_TRUE(v == 215 || v == 5) << c << "," << r;
        ink += v == 5;
      } else {
        EXPECT_EQ(v, 0) << c << "," << r;
      }
    }
  }
  // More than 36 ink pixels across the 12 characters rules out a blank or nearly blank rendering.
  EXPECT_GT(ink, 3 * static_cast<std::int32_t>(text.size()));
  // The digits of a sans face about 9 pixels to the em: roughly 5 to 6 pixels each.
  EXPECT_GE(width, 5 * 12);
  EXPECT_LE(width, 7 * 12);
}

// TextOut places text by its own arguments and leaves the pen where MoveTo put it.
TEST_F(CanvasText, TextOutLeavesThePenWhereItWas) {
  TBitmapCanvas canvas(bitmap);
  canvas.MoveTo(3, 4);
  canvas.TextOut(10, 10, "12");
  EXPECT_EQ(canvas.PenX(), 3);
  EXPECT_EQ(canvas.PenY(), 4);
}

// A copy is taken, the bitmap is set to the same size again and the text redrawn. The first 60 *
// 30 bytes of both must match, so the same text drawn twice writes the same bytes.
TEST_F(CanvasText, SameTextDrawsTheSamePixels) {
  TBitmapCanvas canvas(bitmap);
  canvas.TextOut(2, 2, "-28");
  const TBitmap first = bitmap;
  bitmap.SetSize(60, 30);
  canvas.TextOut(2, 2, "-28");
  EXPECT_EQ(std::vector<std::uint8_t>(bitmap.Bits(), bitmap.Bits() + 60 * 30),
            std::vector<std::uint8_t>(first.Bits(), first.Bits() + 60 * 30));
}

// With the cell 10 rows tall, the label at (-5, -4) shows only columns below width - 5 and rows
// below 6, and the one at (55, 25) shows only its top-left part. The two labels placed at the
// int32 limits must write nothing at all.
TEST_F(CanvasText, ClippedAtEveryEdge) {
  TBitmapCanvas canvas(bitmap);
  canvas.SetFontColor(clRed);
  canvas.TextOut(-5, -4, "88");
  canvas.TextOut(55, 25, "88");
  canvas.TextOut(INT32_MAX - 3, INT32_MIN, "12345");
  canvas.TextOut(INT32_MIN, INT32_MAX, "12345");
  const std::int32_t width = canvas.TextWidth("88");
  const PixelSet touched = pixelsOtherThan(bitmap, 0);
  EXPECT_FALSE(touched.empty());
  for (const auto& [c, r] : touched) {
    const bool first = c < width - 5 && r < 6;
    const bool second = c >= 55 && r >= 25;
    EXPECT_TRUE(first || second) << c << "," << r;
  }
}

// A label wholly beside, above or below the surface, in rows or columns that do exist, draws
// nothing (a y-axis label just right of the plot once wrote outside the row).
TEST_F(CanvasText, WhollyOutsideTouchesNothing) {
  TBitmapCanvas canvas(bitmap);
  canvas.SetFontColor(clRed);
  // Each position puts the cell just past an edge or at a corner. The check after every call names
  // the first position that wrote anything.
  for (const auto& [x, y] : {std::pair{60, 10}, std::pair{61, 10}, std::pair{-40, 10},
                             std::pair{10, 30}, std::pair{10, -20}, std::pair{60, 30}}) {
    canvas.TextOut(x, y, "-12");
    EXPECT_TRUE(pixelsOtherThan(bitmap, 0).empty()) << x << "," << y;
  }
}

// Without the face, TextOut still fills a cell 10 rows tall and 5 columns per character with the
// brush, and draws no glyphs. Here that is 15 by 10 at (1, 2).
TEST_F(CanvasText, MissingFaceDrawsTheBackgroundOnly) {
  TBitmapCanvas canvas(bitmap, "no-such-face.ttf");
  EXPECT_FALSE(canvas.FontAvailable());
  canvas.SetFontColor(clRed);
  canvas.SetBrushColor(clWhite);
  canvas.TextOut(1, 2, "-12");
  PixelSet cell;
  for (std::int32_t r = 2; r < 12; ++r) {
    for (std::int32_t c = 1; c < 1 + 3 * 5; ++c) cell.insert({c, r});
  }
  EXPECT_EQ(pixelsOtherThan(bitmap, 0), cell);
  EXPECT_EQ(bitmap.ScanLine(2)[1], 215);
}

// `render` refuses to write a picture whose labels lost their glyphs: the canvas says so once
// text was drawn without the face, and only then.
TEST_F(CanvasText, FontFailedOnlyWhenTextWentWithoutTheFace) {
  TBitmapCanvas missing(bitmap, "no-such-face.ttf");
  EXPECT_FALSE(missing.FontFailed());
  missing.MoveTo(0, 0);
  missing.LineTo(5, 5);
  EXPECT_FALSE(missing.FontFailed());
  missing.TextOut(1, 2, "-12");
  EXPECT_TRUE(missing.FontFailed());

  TBitmapCanvas builtIn(bitmap);
  builtIn.TextOut(1, 2, "-12");
  EXPECT_FALSE(builtIn.FontFailed());
}

}  // namespace
}  // namespace paramcurve
