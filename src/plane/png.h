// The surface as a PNG file: 8-bit palette (colour type 3) with the surface's own colour table
// and bytes, so the file holds exactly the pixels the plot window shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plane/bitmap.h"

namespace paramcurve {

// Encodes the bitmap as a Width x Height palette PNG with its 256-entry colour table into the
// bytes. Returns an empty text on success, otherwise the reason.
std::string EncodePalettePng(const TBitmap& bitmap, std::string& bytes);

// Writes the bitmap's PNG through writeFileWhole (plane/file_writer.h): whole or not at all,
// following links, straight through devices and pipes. Returns an empty text on success,
// otherwise one line naming the file.
std::string WritePalettePng(const std::string& path, const TBitmap& bitmap);

// What a PNG file holds, as far as the tests need it.
struct TPngContents {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  int ColourType = -1;
  int BitDepth = 0;
  std::vector<TRGBQuad> Palette;     // empty when the file has none
  std::vector<std::uint8_t> Pixels;  // Width x Height bytes, rows top to bottom, no padding
};

// Reads a palette PNG without transforming its bytes. Returns an empty text on success,
// otherwise one line naming the file.
std::string ReadPng(const std::string& path, TPngContents& contents);

}  // namespace paramcurve
