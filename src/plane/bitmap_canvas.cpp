#include "plane/bitmap_canvas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "plane/wide_int.h"

#ifndef PARAMCURVE_FONT_FILE
#error "PARAMCURVE_FONT_FILE must name the face file"
#endif

namespace paramcurve {

namespace {

constexpr std::int32_t kDefaultCellHeight = 10;
// Beyond this cell height only the background is drawn: a glyph that large would cost more
// memory than any plot needs, and the program itself uses 10.
constexpr std::int32_t kMaxGlyphCell = 1024;

std::int32_t cellHeightOf(std::int32_t fontHeight) {
  if (fontHeight > 0) return fontHeight;
  // A negative height is taken by its size; 0 asks for the default.
  if (fontHeight < 0 && fontHeight != INT32_MIN) return -fontHeight;
  return kDefaultCellHeight;
}

}  // namespace

std::string_view BuiltInFontFile() {
  return PARAMCURVE_FONT_FILE;
}

// One rendered glyph: its advance and its monochrome bitmap, one byte (0 or 1) a pixel, placed
// relative to the pen position on the baseline.
struct Glyph {
  std::int32_t advance = 0;
  std::int32_t left = 0;  // from the pen position to the bitmap's first column
  std::int32_t top = 0;   // from the baseline up to the bitmap's first row
  std::int32_t width = 0, rows = 0;
  std::vector<std::uint8_t> on;
};

// The FreeType face, loaded once when the canvas first draws text. Glyphs are rendered
// monochrome, so every pixel is either the font colour or untouched, and kept per cell height.
class TBitmapCanvas::Face {
 public:
  explicit Face(const std::string& file) {
    if (FT_Init_FreeType(&library_) != 0) {
      library_ = nullptr;
      return;
    }
    if (FT_New_Face(library_, file.c_str(), 0, &face_) != 0 || !FT_IS_SCALABLE(face_) ||
        face_->ascender - face_->descender <= 0) {
      if (face_ != nullptr) FT_Done_Face(face_);
      face_ = nullptr;
    }
  }
  ~Face() {
    if (face_ != nullptr) FT_Done_Face(face_);
    if (library_ != nullptr) FT_Done_FreeType(library_);
  }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  bool ok() const { return face_ != nullptr; }

  // Rows from the top of a cell of this height down to the baseline: the cell is the face's
  // ascender over its descender, scaled as a whole to the height.
  std::int32_t baseline(std::int32_t cell) const {
    const long span = face_->ascender - face_->descender;
    return static_cast<std::int32_t>((2L * cell * face_->ascender + span) / (2 * span));
  }

  // nullptr when the glyph cannot be had; the caller then leaves its pixels out.
  const Glyph* glyph(std::int32_t cell, unsigned char c) {
    const auto key = std::make_pair(cell, c);
    if (auto it = cache_.find(key); it != cache_.end()) return &it->second;
    if (!sizeFor(cell)) return nullptr;
    if (FT_Load_Char(face_, c, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) != 0) return nullptr;
    FT_GlyphSlot slot = face_->glyph;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return nullptr;
    Glyph g;
    g.advance = static_cast<std::int32_t>((slot->advance.x + 32) >> 6);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
      g.width = static_cast<std::int32_t>(bm.width);
      g.rows = static_cast<std::int32_t>(bm.rows);
      g.on.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.rows));
      for (std::int32_t r = 0; r < g.rows; ++r) {
        const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch;
        for (std::int32_t col = 0; col < g.width; ++col) {
          g.on[static_cast<std::size_t>(r * g.width + col)] =
              static_cast<std::uint8_t>((src[col >> 3] >> (7 - (col & 7))) & 1);
        }
      }
    }
    return &cache_.emplace(key, std::move(g)).first->second;
  }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  std::int32_t sizedFor_ = 0;
  std::map<std::pair<std::int32_t, unsigned char>, Glyph> cache_;

  // The em is scaled so that ascender - descender spans the cell height.
  bool sizeFor(std::int32_t cell) {
    if (sizedFor_ == cell) return true;
    const long span = face_->ascender - face_->descender;
    const long em26 = (2L * cell * face_->units_per_EM * 64 + span) / (2 * span);
    if (FT_Set_Char_Size(face_, 0, em26, 72, 72) != 0) {
      sizedFor_ = 0;
      return false;
    }
    sizedFor_ = cell;
    return true;
  }
};

TBitmapCanvas::TBitmapCanvas(TBitmap& bitmap) : TBitmapCanvas(bitmap, PARAMCURVE_FONT_FILE) {}

TBitmapCanvas::TBitmapCanvas(TBitmap& bitmap, std::string fontFile)
    : bitmap_(bitmap), fontFile_(std::move(fontFile)) {}

TBitmapCanvas::TBitmapCanvas(TBitmap& bitmap, TCanvasSettings& settings) : TBitmapCanvas(bitmap) {
  settings_ = &settings;
}

TBitmapCanvas::~TBitmapCanvas() = default;

TBitmapCanvas::Face& TBitmapCanvas::face() {
  if (!face_) face_ = std::make_unique<Face>(fontFile_);
  return *face_;
}

bool TBitmapCanvas::FontAvailable() {
  return face().ok();
}

bool TBitmapCanvas::FontFailed() const {
  return face_ != nullptr && !face_->ok();
}

void TBitmapCanvas::MoveTo(std::int32_t x, std::int32_t y) {
  settings_->PenX = x;
  settings_->PenY = y;
}

// A Bresenham line from the pen position to (x, y), the end pixel left out. Along the longer
// axis (x when the two are equal) every pixel from the start is taken; the shorter coordinate
// at step i is the start's plus i * minor / major rounded to nearest, a half rounding back
// toward the start. Horizontal and vertical lines are thus exact runs; a diagonal is drawn
// from its start point, so the same segment drawn in the other direction may differ on ties.
// The segment is clipped by arithmetic, so ends far off the surface cost nothing.
void TBitmapCanvas::LineTo(std::int32_t x, std::int32_t y) {
  const std::int64_t x0 = settings_->PenX, y0 = settings_->PenY;
  settings_->PenX = x;
  settings_->PenY = y;
  const std::int64_t W = bitmap_.Width(), H = bitmap_.Height();
  if (W <= 0 || H <= 0) return;
  const std::int64_t dx = x - x0, dy = y - y0;
  const std::int64_t a = std::abs(dx), b = std::abs(dy);
  if (a == 0 && b == 0) return;
  const bool xMajor = a >= b;
  const std::int64_t major = xMajor ? a : b, minor = xMajor ? b : a;
  const std::int64_t sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const std::int64_t sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const std::int64_t majorStart = xMajor ? x0 : y0, minorStart = xMajor ? y0 : x0;
  const std::int64_t majorSize = xMajor ? W : H, minorSize = xMajor ? H : W;

  // Steps i = 0 .. major - 1 whose major coordinate lies on the surface.
  int128 iLo = 0, iHi = major - 1;
  if (sMajor > 0) {
    iLo = std::max<int128>(iLo, -majorStart);
    iHi = std::min<int128>(iHi, majorSize - 1 - majorStart);
  } else {
    iLo = std::max<int128>(iLo, majorStart - (majorSize - 1));
    iHi = std::min<int128>(iHi, majorStart);
  }
  // Minor offsets off(i) = floor((2 i minor + major - 1) / (2 major)) on the surface.
  const int128 offLo = sMinor > 0 ? -minorStart : minorStart - (minorSize - 1);
  const int128 offHi = sMinor > 0 ? minorSize - 1 - minorStart : minorStart;
  const int128 twoMajor = 2 * static_cast<int128>(major);
  if (minor == 0) {
    if (offLo > 0 || offHi < 0) return;
  } else {
    const int128 twoMinor = 2 * static_cast<int128>(minor);
    iLo = std::max(iLo, ceilDiv(twoMajor * offLo - major + 1, twoMinor));
    iHi = std::min(iHi, floorDiv(twoMajor * (offHi + 1) - major, twoMinor));
  }
  if (iLo > iHi) return;

  const int128 num = 2 * iLo * minor + major - 1;
  std::int64_t off = static_cast<std::int64_t>(num / twoMajor);
  std::int64_t rem = static_cast<std::int64_t>(num % twoMajor);
  const std::int64_t twoMajor64 = 2 * major, twoMinor64 = 2 * minor;
  const std::uint8_t index = NearestPaletteIndex(settings_->PenColor);
  for (auto i = static_cast<std::int64_t>(iLo); i <= static_cast<std::int64_t>(iHi); ++i) {
    const std::int64_t M = majorStart + sMajor * i, m = minorStart + sMinor * off;
    const std::int64_t px = xMajor ? M : m, py = xMajor ? m : M;
    bitmap_.ScanLine(static_cast<std::int32_t>(py))[px] = index;
    rem += twoMinor64;
    if (rem >= twoMajor64) {
      rem -= twoMajor64;
      ++off;
    }
  }
}

void TBitmapCanvas::fillRect(std::int64_t left, std::int64_t top, std::int64_t right,
                             std::int64_t bottom, std::uint8_t index) {
  left = std::max<std::int64_t>(left, 0);
  top = std::max<std::int64_t>(top, 0);
  right = std::min<std::int64_t>(right, bitmap_.Width());
  bottom = std::min<std::int64_t>(bottom, bitmap_.Height());
  if (left >= right) return;  // wholly beside the surface: the rows may still be in range
  for (std::int64_t r = top; r < bottom; ++r) {
    std::uint8_t* row = bitmap_.ScanLine(static_cast<std::int32_t>(r));
    std::fill(row + left, row + right, index);
  }
}

std::int32_t TBitmapCanvas::TextHeight() const {
  return cellHeightOf(settings_->FontHeight);
}

// The sum of the glyphs' advances. Without a face every character is given half the cell.
std::int32_t TBitmapCanvas::TextWidth(std::string_view text) {
  const std::int32_t cell = TextHeight();
  Face& f = face();
  std::int64_t width = 0;
  for (const char ch : text) {
    const Glyph* g =
        f.ok() && cell <= kMaxGlyphCell ? f.glyph(cell, static_cast<unsigned char>(ch)) : nullptr;
    width += g != nullptr ? g->advance : (cell + 1) / 2;
  }
  return static_cast<std::int32_t>(std::min<std::int64_t>(width, INT32_MAX));
}

// The cell (the text's advance width by the cell height) is filled with the brush first, then
// the glyphs' pixels are set in the font colour. A face that cannot be loaded leaves the
// cells blank rather than failing the drawing.
void TBitmapCanvas::TextOut(std::int32_t x, std::int32_t y, std::string_view text) {
  const std::int32_t cell = TextHeight();
  const std::int32_t width = TextWidth(text);
  fillRect(x, y, static_cast<std::int64_t>(x) + width, static_cast<std::int64_t>(y) + cell,
           NearestPaletteIndex(settings_->BrushColor));
  Face& f = face();
  if (!f.ok() || cell > kMaxGlyphCell) return;
  const std::uint8_t ink = NearestPaletteIndex(settings_->FontColor);
  const std::int64_t W = bitmap_.Width(), H = bitmap_.Height();
  const std::int64_t baseline = static_cast<std::int64_t>(y) + f.baseline(cell);
  std::int64_t pen = x;
  for (const char ch : text) {
    const Glyph* g = f.glyph(cell, static_cast<unsigned char>(ch));
    if (g == nullptr) {
      pen += (cell + 1) / 2;
      continue;
    }
    for (std::int32_t r = 0; r < g->rows; ++r) {
      const std::int64_t py = baseline - g->top + r;
      if (py < 0 || py >= H) continue;
      std::uint8_t* row = bitmap_.ScanLine(static_cast<std::int32_t>(py));
      for (std::int32_t c = 0; c < g->width; ++c) {
        const std::int64_t px = pen + g->left + c;
        if (px >= 0 && px < W && g->on[static_cast<std::size_t>(r * g->width + c)] != 0) {
          row[px] = ink;
        }
      }
    }
    pen += g->advance;
  }
}

}  // namespace paramcurve
