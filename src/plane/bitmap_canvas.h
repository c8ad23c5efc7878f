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
  // The same, keeping its settings in the given record, which outlives the canvas (a plane
  // keeps them with the rest of its state, so that they are copied with it).
  TBitmapCanvas(TBitmap& bitmap, TCanvasSettings& settings);
  ~TBitmapCanvas() override;
  TBitmapCanvas(const TBitmapCanvas&) = delete;
  TBitmapCanvas& operator=(const TBitmapCanvas&) = delete;

  void SetPenColor(TColor c) override { settings_->PenColor = c; }
  void SetPenWidth(std::int32_t w) override { settings_->PenWidth = w; }
  void SetFontColor(TColor c) override { settings_->FontColor = c; }
  void SetFontHeight(std::int32_t h) override { settings_->FontHeight = h; }
  void SetBrushColor(TColor c) override { settings_->BrushColor = c; }
  void MoveTo(std::int32_t x, std::int32_t y) override;
  void LineTo(std::int32_t x, std::int32_t y) override;
  void TextOut(std::int32_t x, std::int32_t y, std::string_view text) override;

  TColor PenColor() const { return settings_->PenColor; }
  std::int32_t PenWidth() const { return settings_->PenWidth; }
  TColor FontColor() const { return settings_->FontColor; }
  std::int32_t FontHeight() const { return settings_->FontHeight; }
  TColor BrushColor() const { return settings_->BrushColor; }
  std::int32_t PenX() const { return settings_->PenX; }
  std::int32_t PenY() const { return settings_->PenY; }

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
  TCanvasSettings ownSettings_;
  TCanvasSettings* settings_ = &ownSettings_;

  Face& face();
  void fillRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                std::uint8_t index);
};

}  // namespace paramcurve
