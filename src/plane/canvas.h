// The few canvas operations the axes use. The real canvas draws onto a TBitmap; tests put a
// recording canvas in its place to check positions and texts without fonts.
#pragma once

#include <cstdint>
#include <string_view>

#include "plane/bitmap.h"

namespace paramcurve {

// What a canvas keeps from one call to the next: the colours, sizes and pen position it was
// last given.
struct TCanvasSettings {
  TColor PenColor = clBlack;
  std::int32_t PenWidth = 1;
  TColor FontColor = clBlack;
  std::int32_t FontHeight = 10;
  TColor BrushColor = clWhite;
  std::int32_t PenX = 0, PenY = 0;
  friend bool operator==(const TCanvasSettings&, const TCanvasSettings&) = default;
};

class TCanvas {
 public:
  virtual ~TCanvas() = default;
  virtual void SetPenColor(TColor c) = 0;
  virtual void SetPenWidth(std::int32_t w) = 0;
  virtual void SetFontColor(TColor c) = 0;
  // The character cell height in pixels.
  virtual void SetFontHeight(std::int32_t h) = 0;
  virtual void SetBrushColor(TColor c) = 0;
  virtual void MoveTo(std::int32_t x, std::int32_t y) = 0;
  // A line from the pen position to (x, y), without (x, y) itself, which becomes the position.
  virtual void LineTo(std::int32_t x, std::int32_t y) = 0;
  // The text with the top-left corner of its cell at (x, y), on an opaque brush background.
  virtual void TextOut(std::int32_t x, std::int32_t y, std::string_view text) = 0;
};

}  // namespace paramcurve
