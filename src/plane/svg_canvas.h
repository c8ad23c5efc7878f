// A canvas that writes SVG instead of pixels: the axes draw through it unchanged, and the curve
// is added as polylines. Every shape is placed so that a renderer drawing the document at its
// own size covers the pixels that the surface's routines cover.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plane/bitmap.h"
#include "plane/bitmap_canvas.h"
#include "plane/canvas.h"
#include "plane/draw2d.h"

namespace paramcurve {

// A position in the document's user units: pixel (c, r) of the surface is the unit square at
// (c, r).
struct TSvgPoint {
  double x = 0.0, y = 0.0;
  friend bool operator==(const TSvgPoint&, const TSvgPoint&) = default;
};

// A box in user units, its edges included.
struct TSvgBox {
  double Left = 0.0, Top = 0.0, Right = 0.0, Bottom = 0.0;
};

// Cuts the segment from a to b to the part inside the box; false when no part is. An end that
// lies inside is left exactly as it was.
bool ClipToBox(TSvgPoint& a, TSvgPoint& b, const TSvgBox& box);

class TSvgCanvas final : public TCanvas {
 public:
  // A document of width x height user units, cleared to white.
  TSvgCanvas(std::int32_t width, std::int32_t height);

  void SetPenColor(TColor c) override { penColor_ = c; }
  // Lines are one pixel wide whatever the width, as on the surface.
  void SetPenWidth(std::int32_t) override {}
  void SetFontColor(TColor c) override { fontColor_ = c; }
  void SetFontHeight(std::int32_t h) override { measure_.SetFontHeight(h); }
  void SetBrushColor(TColor c) override { brushColor_ = c; }
  void MoveTo(std::int32_t x, std::int32_t y) override;
  void LineTo(std::int32_t x, std::int32_t y) override;
  void TextOut(std::int32_t x, std::int32_t y, std::string_view text) override;

  // A polyline through these points, in a palette entry's colour, one unit wide with square
  // ends. Only what lies within the document and a small margin is written: each stretch there
  // as a polyline of its own, a segment that crosses the margin cut where it does.
  void Polyline(const std::vector<TSvgPoint>& points, std::uint8_t index);

  // A group around what follows up to EndGroup, with a title (UTF-8) as its first child: one
  // curve of several, named.
  void BeginGroup(std::string_view title);
  void EndGroup();

  // The document as it stands.
  // The whole document; a title and a description, where given (UTF-8), are its first
  // children, as a screen reader and an image viewer look for them.
  std::string Document(std::string_view title = {}, std::string_view description = {}) const;

 private:
  std::int32_t width_, height_;
  std::string body_;
  TColor penColor_ = clBlack;
  TColor fontColor_ = clBlack;
  TColor brushColor_ = clWhite;
  std::int32_t penX_ = 0, penY_ = 0;
  // Measures text cells with the surface canvas's own face, so that a label's background
  // covers what it covers on the surface.
  TBitmap measureBitmap_;
  TBitmapCanvas measure_{measureBitmap_};
};

}  // namespace paramcurve
