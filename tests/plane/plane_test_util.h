// Helpers for the plane's tests; those every test program shares are in support/.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plane/draw2d.h"
#include "support/test_support.h"

namespace paramcurve::test {

// A canvas that writes one line per call, so that a test can compare the whole transcript.
class RecordingCanvas : public TCanvas {
 public:
  std::vector<std::string> calls;

  void SetPenColor(TColor c) override { add("pen " + std::to_string(c)); }
  void SetPenWidth(std::int32_t w) override { add("penwidth " + std::to_string(w)); }
  void SetFontColor(TColor c) override { add("font " + std::to_string(c)); }
  void SetFontHeight(std::int32_t h) override { add("fontheight " + std::to_string(h)); }
  void SetBrushColor(TColor c) override { add("brush " + std::to_string(c)); }
  void MoveTo(std::int32_t x, std::int32_t y) override { add(xy("move", x, y)); }
  void LineTo(std::int32_t x, std::int32_t y) override { add(xy("line", x, y)); }
  void TextOut(std::int32_t x, std::int32_t y, std::string_view text) override {
    add(xy("text", x, y) + " " + std::string(text));
  }

 private:
  void add(std::string s) { calls.push_back(std::move(s)); }
  static std::string xy(const char* op, std::int32_t x, std::int32_t y) {
    return std::string(op) + " " + std::to_string(x) + " " + std::to_string(y);
  }
};

// Puts a recording canvas into the plane and returns it.
inline RecordingCanvas& record(TDraw2D& plane) {
  auto canvas = std::make_unique<RecordingCanvas>();
  RecordingCanvas& ref = *canvas;
  plane.SetCanvas(std::move(canvas));
  return ref;
}

using PixelSet = std::set<std::pair<std::int32_t, std::int32_t>>;  // (col, row)

// Every pixel of the bitmap that differs from the background index.
inline PixelSet pixelsOtherThan(const TBitmap& bitmap, std::uint8_t background) {
  PixelSet out;
  for (std::int32_t r = 0; r < bitmap.Height(); ++r) {
    const std::uint8_t* row = bitmap.ScanLine(r);
    for (std::int32_t c = 0; c < bitmap.Width(); ++c) {
      if (row[c] != background) out.insert({c, r});
    }
  }
  return out;
}

}  // namespace paramcurve::test
