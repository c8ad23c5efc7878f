// The surface's bytes, for tests that compare whole surfaces. Apart from test_support.h
// because it needs the plane, which the engine's tests do not link.
#pragma once

#include <cstdint>
#include <vector>

#include "plane/bitmap.h"

namespace paramcurve::test {

// The surface's bytes, row after row, without the rows' padding.
inline std::vector<std::uint8_t> SurfaceBytes(const TBitmap& bitmap) {
  std::vector<std::uint8_t> bytes;
  for (std::int32_t r = 0; r < bitmap.Height(); ++r) {
    const std::uint8_t* row = bitmap.ScanLine(r);
    bytes.insert(bytes.end(), row, row + bitmap.Width());
  }
  return bytes;
}

}  // namespace paramcurve::test
