#include "plane/bitmap.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>

namespace paramcurve {

namespace {

constexpr std::uint8_t kCubeStep = 51;  // 0, 51, ..., 255: six levels a component
constexpr int kCubeEntries = 216;

constexpr TRGBQuad paletteEntry(int i) {
  if (i >= kCubeEntries) return TRGBQuad{255, 255, 255, 0};
  return TRGBQuad{static_cast<std::uint8_t>(kCubeStep * (i / 36)),
                  static_cast<std::uint8_t>(kCubeStep * ((i / 6) % 6)),
                  static_cast<std::uint8_t>(kCubeStep * (i % 6)), 0};
}

constexpr TColorTable buildPalette() {
  TColorTable table{};
  for (int i = 0; i < 256; ++i) table[static_cast<std::size_t>(i)] = paletteEntry(i);
  return table;
}

constexpr TColorTable kFixedPalette = buildPalette();

static_assert(kFixedPalette[kIndexRed] == TRGBQuad{0, 0, 255, 0}, "entry 5 is pure red");
static_assert(kFixedPalette[kIndexBlue] == TRGBQuad{255, 0, 0, 0}, "entry 180 is pure blue");
static_assert(kFixedPalette[215] == TRGBQuad{255, 255, 255, 0}, "the cube ends in white");
static_assert(kFixedPalette[kIndexWhite] == TRGBQuad{255, 255, 255, 0}, "the clear colour");

}  // namespace

TColorTable FixedPalette() {
  return kFixedPalette;
}

// The entry at the least squared RGB distance, the lowest index winning a tie. The distance
// is a sum over the components, so the nearest cube entry takes each component's nearest
// level; the levels are 51 apart, so no component is ever halfway between two. The forty
// whites behind the cube repeat entry 215 and lose the tie to it: white is stored as 215.
std::uint8_t NearestPaletteIndex(TColor colour) {
  auto level = [&](int shift) {
    return (static_cast<int>((colour >> shift) & 0xFF) + kCubeStep / 2) / kCubeStep;
  };
  return static_cast<std::uint8_t>(level(0) + 6 * level(8) + 36 * level(16));
}

// A new size starts with every pixel 0. Rows are padded to a multiple of four bytes, as a
// device-independent bitmap's are, so a window can wrap the bytes as they stand.
void TBitmap::SetSize(std::int32_t W, std::int32_t H) {
  width_ = std::max(W, 0);
  height_ = std::max(H, 0);
  stride_ = static_cast<std::int32_t>((static_cast<std::int64_t>(width_) + 3) / 4 * 4);
  bytes_.assign(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_), 0);
}

std::uint8_t* TBitmap::ScanLine(std::int32_t row) {
  return const_cast<std::uint8_t*>(std::as_const(*this).ScanLine(row));
}

const std::uint8_t* TBitmap::ScanLine(std::int32_t row) const {
  if (row < 0 || row >= height_) throw std::out_of_range("Scan line index out of range");
  return bytes_.data() + static_cast<std::ptrdiff_t>(row) * stride_;
}

// A bitmap without pixels has nowhere to keep a colour table, so loading one fails there, as
// the system call does on a bitmap that has no pixel storage.
int TBitmap::SetColorTable(const TColorTable& table) {
  if (width_ == 0 || height_ == 0) return 0;
  table_ = table;
  return static_cast<int>(table.size());
}

}  // namespace paramcurve
