#include "plane/svg_canvas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>

namespace paramcurve {

namespace {

// The face's vertical metrics in font units, read once from the face the surface uses.
struct FaceMetrics {
  bool ok = false;
  long ascender = 0, descender = 0, unitsPerEm = 0;
};

FaceMetrics loadFaceMetrics() {
  FaceMetrics m;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return m;
  FT_Face face = nullptr;
  const std::string file(BuiltInFontFile());
  if (FT_New_Face(library, file.c_str(), 0, &face) == 0) {
    m.ascender = face->ascender;
    m.descender = face->descender;
    m.unitsPerEm = face->units_per_EM;
    m.ok = FT_IS_SCALABLE(face) && m.ascender - m.descender > 0;
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return m;
}

const FaceMetrics& faceMetrics() {
  static const FaceMetrics metrics = loadFaceMetrics();
  return metrics;
}

// A coordinate with at most so many decimals and no exponent, whatever the locale.
std::string number(double v, int decimals = 3) {
  std::array<char, 64> buf{};
  const auto result =
      std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, decimals);
  std::string text(buf.data(), result.ptr);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  if (text == "-0") text = "0";
  return text;
}

std::string colour(std::uint8_t index) {
  static const TColorTable palette = FixedPalette();
  const TRGBQuad& q = palette[index];
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text = "#";
  for (const std::uint8_t c : {q.rgbRed, q.rgbGreen, q.rgbBlue}) {
    text += kHex[c >> 4];
    text += kHex[c & 15];
  }
  return text;
}

// A canvas colour is stored on the surface as its nearest palette entry; so it is drawn here.
std::string colour(TColor c) {
  return colour(NearestPaletteIndex(c));
}

// A byte of the text as XML: the canvas draws byte c as the character with code c, so each
// byte outside printable ASCII becomes that character's reference. Control bytes have no
// character in XML and draw nothing.
void appendEscaped(std::string& out, std::string_view text) {
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20) continue;
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        if (c < 0x7F) {
          out += ch;
        } else {
          out += "&#" + std::to_string(c) + ";";
        }
    }
  }
}

// How far beyond the document a clipped shape may still reach. Renderers compute in fixed
// point (cairo and librsvg in 24.8), so coordinates are kept near the document rather than at
// the 32-bit extremes the canvas may be given.
constexpr double kMargin = 16.0;

}  // namespace

// Liang-Barsky on the segment's parameter: each edge of the box bounds it from one side.
bool ClipToBox(TSvgPoint& a, TSvgPoint& b, const TSvgBox& box) {
  double t0 = 0.0, t1 = 1.0;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const std::array<double, 4> p{-dx, dx, -dy, dy};
  const std::array<double, 4> q{a.x - box.Left, box.Right - a.x, a.y - box.Top, box.Bottom - a.y};
  for (std::size_t i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0.0) {
      t0 = std::max(t0, r);
    } else {
      t1 = std::min(t1, r);
    }
    if (t0 > t1) return false;
  }
  const TSvgPoint whole = a;
  if (t0 > 0.0) a = {whole.x + t0 * dx, whole.y + t0 * dy};
  if (t1 < 1.0) b = {whole.x + t1 * dx, whole.y + t1 * dy};
  return true;
}

TSvgCanvas::TSvgCanvas(std::int32_t width, std::int32_t height) : width_(width), height_(height) {}

void TSvgCanvas::MoveTo(std::int32_t x, std::int32_t y) {
  penX_ = x;
  penY_ = y;
}

// Pixel (c, r) is the unit square from (c, r) to (c + 1, r + 1). The surface's line takes one
// pixel per step along its longer axis, from the start's pixel up to the end's, which it leaves
// out; the pixels lie within half a pixel of the line through the centres. So the line here
// runs along the same centres, moved back half a step, with butt ends: it begins at the start
// pixel's near edge and ends at the far edge of the last pixel drawn.
void TSvgCanvas::LineTo(std::int32_t x, std::int32_t y) {
  const double x0 = penX_, y0 = penY_;
  penX_ = x;
  penY_ = y;
  const double dx = x - x0, dy = y - y0;
  const double major = std::max(std::abs(dx), std::abs(dy));
  if (major == 0.0) return;
  const double backX = 0.5 - 0.5 * dx / major, backY = 0.5 - 0.5 * dy / major;
  TSvgPoint a{x0 + backX, y0 + backY}, b{x + backX, y + backY};
  if (!ClipToBox(a, b, {-kMargin, -kMargin, width_ + kMargin, height_ + kMargin})) return;
  body_ += "<line x1=\"" + number(a.x) + "\" y1=\"" + number(a.y) + "\" x2=\"" + number(b.x) +
           "\" y2=\"" + number(b.y) + "\" stroke=\"" + colour(penColor_) + "\"/>\n";
}

// The cell (the advances of the face the surface uses, by the cell height) filled with the
// brush, then the text on the baseline where the surface puts it. The face is scaled as the
// surface scales it: its ascender over its descender spans the cell.
void TSvgCanvas::TextOut(std::int32_t x, std::int32_t y, std::string_view text) {
  const std::int64_t cell = measure_.TextHeight();
  const std::int64_t width = measure_.TextWidth(text);
  // Cells wholly beside the document draw nothing there; positions may lie anywhere in 32 bits.
  constexpr std::int64_t margin = static_cast<std::int64_t>(kMargin);
  if (x >= width_ + margin || y >= height_ + margin || x + width <= -margin ||
      y + cell <= -margin) {
    return;
  }
  if (width > 0) {
    body_ += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
             std::to_string(width) + "\" height=\"" + std::to_string(cell) + "\" fill=\"" +
             colour(brushColor_) + "\"/>\n";
  }
  const FaceMetrics& face = faceMetrics();
  double size = 0.8 * static_cast<double>(cell);
  std::int64_t baseline = (8 * cell + 5) / 10;
  if (face.ok) {
    const long span = face.ascender - face.descender;
    const long em26 = (2L * cell * face.unitsPerEm * 64 + span) / (2 * span);
    size = static_cast<double>(em26) / 64.0;
    baseline = (2L * cell * face.ascender + span) / (2 * span);
  }
  body_ += "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y + baseline) +
           "\" font-family=\"DejaVu Sans\" font-size=\"" + number(size) + "\" fill=\"" +
           colour(fontColor_) + "\">";
  appendEscaped(body_, text);
  body_ += "</text>\n";
}

// Square ends cover an end point's pixel, as the surface's segments write both their ends;
// round joins keep every corner within half a pixel of its point. Two decimals place a point
// far closer than a pixel. A single point has no segment and draws nothing.
void TSvgCanvas::Polyline(const std::vector<TSvgPoint>& points, std::uint8_t index) {
  std::vector<TSvgPoint> stretch;
  const auto write = [&] {
    if (stretch.empty()) return;
    body_ += "<polyline fill=\"none\" stroke=\"" + colour(index) +
             "\" stroke-width=\"1\" stroke-linecap=\"square\" stroke-linejoin=\"round\" "
             "points=\"";
    for (std::size_t i = 0; i < stretch.size(); ++i) {
      if (i > 0) body_ += ' ';
      body_ += number(stretch[i].x, 2) + "," + number(stretch[i].y, 2);
    }
    body_ += "\"/>\n";
    stretch.clear();
  };
  const TSvgBox near{-kMargin, -kMargin, width_ + kMargin, height_ + kMargin};
  for (std::size_t i = 1; i < points.size(); ++i) {
    TSvgPoint a = points[i - 1], b = points[i];
    if (!ClipToBox(a, b, near)) {
      write();
      continue;
    }
    if (a != points[i - 1]) write();
    if (stretch.empty()) stretch.push_back(a);
    stretch.push_back(b);
    if (b != points[i]) write();
  }
  write();
}

namespace {

// Text as XML character data: the three characters that markup reads escaped, and the control
// characters that XML 1.0 does not allow in a document (a tab and a line end are allowed)
// written as U+FFFD, so that any text makes a well-formed document.
std::string xmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') {
      out += "\xEF\xBF\xBD";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

void TSvgCanvas::BeginGroup(std::string_view title) {
  body_ += "<g>\n<title>" + xmlText(title) + "</title>\n";
}

void TSvgCanvas::EndGroup() {
  body_ += "</g>\n";
}

std::string TSvgCanvas::Document(std::string_view title, std::string_view description) const {
  const std::string w = std::to_string(width_), h = std::to_string(height_);
  std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  doc += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + w + "\" height=\"" +
         h + "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
  if (!title.empty()) doc += "<title>" + xmlText(title) + "</title>\n";
  if (!description.empty()) doc += "<desc>" + xmlText(description) + "</desc>\n";
  doc += "<rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h + "\" fill=\"" +
         colour(kIndexWhite) + "\"/>\n";
  doc += "<g stroke-width=\"1\" stroke-linecap=\"butt\">\n";
  doc += body_;
  doc += "</g>\n</svg>\n";
  return doc;
}

}  // namespace paramcurve
