// The 8-bit surface: one palette index a pixel, reached through row access, with the fixed
// colour table beside it. Plain bytes that a window can wrap without copying.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace paramcurve {

// A canvas colour: 24-bit RGB with red in the low byte, so 0x0000FF is pure red.
using TColor = std::uint32_t;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clBlack = 0x000000;

// One colour-table entry in RGBQUAD order: blue, green, red, reserved (0).
struct TRGBQuad {
  std::uint8_t rgbBlue = 0, rgbGreen = 0, rgbRed = 0, rgbReserved = 0;
  friend bool operator==(const TRGBQuad&, const TRGBQuad&) = default;
};
using TColorTable = std::array<TRGBQuad, 256>;

// Entries 0..215: a 6 x 6 x 6 cube with red varying fastest; 216..255: white.
TColorTable FixedPalette();

// The index of the fixed palette's entry nearest to a canvas colour.
std::uint8_t NearestPaletteIndex(TColor colour);

inline constexpr std::uint8_t kIndexWhite = 255;  // the clear colour
inline constexpr std::uint8_t kIndexBlue = 180;   // the curve colour
inline constexpr std::uint8_t kIndexRed = 5;      // what the axes' red is stored as
inline constexpr TColor clGridGrey = 0xCCCCCC;    // the grid's light grey (204, 204, 204)
inline constexpr std::uint8_t kIndexGrid = 172;   // what the grid's grey is stored as

class TBitmap {
 public:
  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  // Distance between the starts of two rows, a multiple of 4 so that a QImage can wrap it.
  std::int32_t BytesPerLine() const { return stride_; }
  void SetSize(std::int32_t W, std::int32_t H);
  // The address of the first byte of a row, row 0 at the top.
  std::uint8_t* ScanLine(std::int32_t row);
  const std::uint8_t* ScanLine(std::int32_t row) const;
  const std::uint8_t* Bits() const { return bytes_.data(); }
  std::uint8_t* Bits() { return bytes_.data(); }
  // Returns the number of entries set (the whole table), 0 on failure.
  int SetColorTable(const TColorTable& table);
  const TColorTable& ColorTable() const { return table_; }

 private:
  std::int32_t width_ = 0, height_ = 0, stride_ = 0;
  std::vector<std::uint8_t> bytes_;
  TColorTable table_{};
};

}  // namespace paramcurve
