/*
 * Tests the 8-bit bitmap and its fixed palette: a 6 by 6 by 6 colour cube in the first 216 entries
 * with white after it, and the nearest-entry lookup checked against a brute-force search. It also
 * checks four-byte row padding, refused rows, and a colour table that takes hold only once the
 * bitmap has pixels.
 */
#include "plane/bitmap.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>

namespace paramcurve {
namespace {

// TRGBQuad holds blue, green, red and a reserved byte in that order, so this helper takes its
// arguments red first.
TRGBQuad rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return TRGBQuad{b, g, r, 0};
}

// Each component has six levels, from 0 to 255 in steps of 51, and entry r + 6g + 36b holds levels
// r, g and b: 5 is full red, 180 full blue and 215 white.
TEST(FixedPalette, RolesAndCube) {
  const TColorTable t = FixedPalette();
  EXPECT_EQ(t[0], rgb(0, 0, 0));
  EXPECT_EQ(t[5], rgb(255, 0, 0));
  EXPECT_EQ(t[180], rgb(0, 0, 255));
  EXPECT_EQ(t[215], rgb(255, 255, 255));
  // Red varies fastest, then green, then blue.
  EXPECT_EQ(t[1], rgb(51, 0, 0));
  EXPECT_EQ(t[6], rgb(0, 51, 0));
  EXPECT_EQ(t[36], rgb(0, 0, 51));
  EXPECT_EQ(t[1 + 2 * 6 + 3 * 36], rgb(51, 102, 153));
  for (std::size_t i = 216; i < 256; ++i) EXPECT_EQ(t[i], rgb(255, 255, 255)) << i;
}

struct NearestCase {
  TColor colour;
  std::uint8_t index;
};

class NearestPalette : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NearestPalette, PicksNearestLowestEntry) {
  EXPECT_EQ(NearestPaletteIndex(GetParam().colour), GetParam().index);
}

// TColor holds red in its low byte and blue in the third. Each component snaps to the nearest
// level, with 25.5 halfway between 0 and 51, and white, which also fills entries 216 to 255, goes
// to the lowest index.
INSTANTIATE_TEST_SUITE_P(Colours, NearestPalette,
                         ::testing::Values(NearestCase{clRed, 5},  // 0x0000FF, red in the low byte
                                           NearestCase{clBlack, 0},
                                           NearestCase{clWhite, 215},   // the first white
                                           NearestCase{0xFF0000, 180},  // blue
                                           NearestCase{0x00FF00, 30},   // green
                                           NearestCase{0x1A1A1A, 43},   // 26 rounds up to 51
                                           NearestCase{0x191919, 0}));  // 25 rounds down to 0

// Against a plain search of the whole table (squared distance, lowest index on a tie), over
// every level of each component in turn and a grid of mixed colours.
TEST(NearestPaletteIndexSearch, AgreesWithAFullSearch) {
  const TColorTable table = FixedPalette();
  auto search = [&](TColor colour) {
    const int r = static_cast<int>(colour & 0xFF), g = static_cast<int>((colour >> 8) & 0xFF),
              b = static_cast<int>((colour >> 16) & 0xFF);
    int best = 0, bestDistance = 1 << 30;
    for (int i = 0; i < 256; ++i) {
      const TRGBQuad& q = table[static_cast<std::size_t>(i)];
      const int d = (r - q.rgbRed) * (r - q.rgbRed) + (g - q.rgbGreen) * (g - q.rgbGreen) +
                    (b - q.rgbBlue) * (b - q.rgbBlue);
      // Strict less-than keeps the lowest of equally near entries.
      if (d < bestDistance) {
        best = i;
        bestDistance = d;
      }
    }
    return static_cast<std::uint8_t>(best);
  };
  // Each level alone in red, green and blue, the greys, and their complements towards white.
  for (TColor v = 0; v < 256; ++v) {
    for (const TColor colour : {v, v << 8, v << 16, v * 0x010101, 0xFFFFFF - v}) {
      ASSERT_EQ(NearestPaletteIndex(colour), search(colour)) << std::hex << colour;
    }
  }
  // The odd offsets and steps mix values that fall between cube levels.
  for (TColor r = 0; r < 256; r += 5) {
    for (TColor g = 1; g < 256; g += 7) {
      for (TColor b = 2; b < 256; b += 11) {
        const TColor colour = r | g << 8 | b << 16;
        ASSERT_EQ(NearestPaletteIndex(colour), search(colour)) << std::hex << colour;
      }
    }
  }
}

// One byte per pixel: 13 pixels pad to 16 bytes, 500 is already a multiple of four, and rows
// follow each other top row first from Bits().
TEST(Bitmap, RowsArePaddedToFourBytes) {
  TBitmap b;
  b.SetSize(13, 3);
  EXPECT_EQ(b.Width(), 13);
  EXPECT_EQ(b.Height(), 3);
  EXPECT_EQ(b.BytesPerLine(), 16);
  EXPECT_EQ(b.ScanLine(2) - b.ScanLine(0), 32);
  EXPECT_EQ(b.ScanLine(0), b.Bits());
  b.SetSize(500, 500);
  EXPECT_EQ(b.BytesPerLine(), 500);
}

TEST(Bitmap, RowOutsideTheBitmapIsRefused) {
  TBitmap b;
  b.SetSize(4, 2);
  // Only rows 0 to Height() - 1 are valid.
  EXPECT_THROW(b.ScanLine(2), std::out_of_range);
  EXPECT_THROW(b.ScanLine(-1), std::out_of_range);
}

TEST(Bitmap, ColourTableNeedsPixels) {
  TBitmap b;
  // SetColorTable returns how many entries it set: none while the bitmap has no pixels, whether
  // never sized or of zero height, and all 256 once it has pixels.
  EXPECT_EQ(b.SetColorTable(FixedPalette()), 0);
  b.SetSize(7, 0);
  EXPECT_EQ(b.SetColorTable(FixedPalette()), 0);
  b.SetSize(7, 1);
  EXPECT_EQ(b.SetColorTable(FixedPalette()), 256);
  EXPECT_EQ(b.ColorTable(), FixedPalette());
}

}  // namespace
}  // namespace paramcurve
