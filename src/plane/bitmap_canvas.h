// The canvas over the 8-bit surface: one-pixel lines and opaque text, every drawn pixel stored
// as the fixed palette's entry nearest to its colour, everything clipped to the bitmap.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "plane/bitmap.h"
#include "plane/canvas.h"

namespace paramcurve {

// The face file located when the program was built.
std::string_view BuiltInFontFile();

class TBitmapCanvas final : public TCanvas {
 public:
  // Draws onto the bitmap as it is at the time of each call, whatever its size then.
  explicit TBitmapCanvas(TBitmap& bitmap);
  // The same with another face file (tests use a missing one).
  TBitmapCanvas(TBitmap& bitmap, std::string fontFile);
  ~TBitmapCanvas() override;
  TBitmapCanvas(const TBitmapCanvas&) = delete;
  TBitmapCanvas& operator=(const TBitmapCanvas&) = delete;

  void SetPenColor(TColor c) override { penColor_ = c; }
  void SetPenWidth(std::int32_t w) override { penWidth_ = w; }
  void SetFontColor(TColor c) override { fontColor_ = c; }
  void SetFontHeight(std::int32_t h) override { fontHeight_ = h; }
  void SetBrushColor(TColor c) override { brushColor_ = c; }
  void MoveTo(std::int32_t x, std::int32_t y) override;
  void LineTo(std::int32_t x, std::int32_t y) override;
  void TextOut(std::int32_t x, std::int32_t y, std::string_view text) override;

  TColor PenColor() const { return penColor_; }
  std::int32_t PenWidth() const { return penWidth_; }
  TColor FontColor() const { return fontColor_; }
  std::int32_t FontHeight() const { return fontHeight_; }
  TColor BrushColor() const { return brushColor_; }
  std::int32_t PenX() const { return penX_; }
  std::int32_t PenY() const { return penY_; }

  // The cell that TextOut fills for this text at the current font height.
  std::int32_t TextWidth(std::string_view text);
  std::int32_t TextHeight() const;
  // Whether the face could be loaded; loads it on the first call.
  bool FontAvailable();
  // Whether text was drawn without its glyphs because the face would not load.
  bool FontFailed() const;

  class Face;  // FreeType, kept out of this header

 private:
  TBitmap& bitmap_;
  std::string fontFile_;
  std::unique_ptr<Face> face_;  // loaded on the first text
  TColor penColor_ = clBlack;
  std::int32_t penWidth_ = 1;
  TColor fontColor_ = clBlack;
  std::int32_t fontHeight_ = 10;
  TColor brushColor_ = clWhite;
  std::int32_t penX_ = 0, penY_ = 0;

  Face& face();
  void fillRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                std::uint8_t index);
};

}  // namespace paramcurve
