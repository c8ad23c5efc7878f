// Draws the program's icon at build time with the program's own engine and plane: a 3:2
// Lissajous figure in the curve's blue over red axes, as palette PNGs of the sizes asked for
// and as a scalable SVG. Usage: make_icons OUTPUT_DIR (writes paramcurve.svg and
// paramcurve-SIZE.png for 48 and 256).
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/fpu.h"
#include "plane/draw2d.h"
#include "plane/png.h"

namespace paramcurve {
namespace {

constexpr const char* kEquationX = "SIN(3*T)";
constexpr const char* kEquationY = "SIN(2*T)";
constexpr int kSegments = 400;
// The world window leaves a margin round the figure, which spans -1 to 1.
constexpr double kWorldEdge = 1.25;

// The curve's points, computed by the engine over one period.
std::vector<TRealPoint> lissajousPoints(TDraw2D& plane) {
  TPostfixProgram programX;
  TPostfixProgram programY;
  std::string errText;
  plane.CompileExpression(kEquationX, errText, programX);
  plane.CompileExpression(kEquationY, errText, programY);
  std::vector<TRealPoint> points;
  if (!errText.empty()) return points;
  const double period = 2.0 * 3.141592653589793;
  for (int i = 0; i <= kSegments; ++i) {
    plane.T = period * i / kSegments;
    TRealPoint p;
    p.x = plane.EvaluateProgram(programX, errText);
    p.y = plane.EvaluateProgram(programY, errText);
    if (!errText.empty()) return {};
    points.push_back(p);
  }
  return points;
}

// A pixel line of the given width: the one-pixel line drawn again from every offset within a
// disc, so that the stroke reads at small sizes.
void thickLine(TDraw2D& plane, TPixelPoint a, TPixelPoint b, int width, std::uint8_t index) {
  const int r = width / 2;
  const int lo = -r;
  const int hi = width - 1 - r;
  for (int dy = lo; dy <= hi; ++dy) {
    for (int dx = lo; dx <= hi; ++dx) {
      // Corners of the square are left out once the pen is wide enough to look square.
      if (width > 3 && dx * dx + dy * dy > (width * width) / 4 + 1) continue;
      plane.PlotLine({a.Col + dx, a.Row + dy}, {b.Col + dx, b.Row + dy}, index);
    }
  }
}

bool writePng(const std::string& path, int size, const std::vector<TRealPoint>& points) {
  auto plane = std::make_unique<TDraw2D>();
  plane->InitPlane(size, size);
  plane->FillPlane(kIndexWhite);
  plane->SetWindow(-kWorldEdge, kWorldEdge, -kWorldEdge, kWorldEdge);
  const int axisWidth = std::max(2, size / 48);
  const int curveWidth = std::max(2, size / 24);
  const int tick = std::max(3, size / 24);
  // The axes from edge to edge (a pixel line must start and end on the surface), with a tick at
  // each of -1 and 1, as the plot draws them.
  const TPixelPoint origin = plane->MapPoint({0, 0, 0});
  const int margin = axisWidth;
  thickLine(*plane, {margin, origin.Row}, {size - 1 - margin, origin.Row}, axisWidth, kIndexRed);
  thickLine(*plane, {origin.Col, margin}, {origin.Col, size - 1 - margin}, axisWidth, kIndexRed);
  for (const double at : {-1.0, 1.0}) {
    const TPixelPoint onX = plane->MapPoint({at, 0, 0});
    thickLine(*plane, {onX.Col, onX.Row - tick}, {onX.Col, onX.Row + tick}, axisWidth, kIndexRed);
    const TPixelPoint onY = plane->MapPoint({0, at, 0});
    thickLine(*plane, {onY.Col - tick, onY.Row}, {onY.Col + tick, onY.Row}, axisWidth, kIndexRed);
  }
  for (std::size_t i = 1; i < points.size(); ++i) {
    thickLine(*plane, plane->MapPoint(points[i - 1]), plane->MapPoint(points[i]), curveWidth,
              kIndexBlue);
  }
  const std::string failure = WritePalettePng(path, plane->Image1.Picture);
  if (!failure.empty()) std::fprintf(stderr, "make_icons: %s\n", failure.c_str());
  return failure.empty();
}

std::string number(double v) {
  std::array<char, 32> buf{};
  const auto [end, ec] =
      std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, 2);
  return ec == std::errc() ? std::string(buf.data(), end) : std::string("0");
}

// The same drawing as vectors on a 256-unit square: the world window mapped as the plane maps
// it, but without rounding to pixels.
bool writeSvg(const std::string& path, const std::vector<TRealPoint>& points) {
  constexpr double size = 256.0;
  const auto mapX = [](double x) { return (x + kWorldEdge) / (2 * kWorldEdge) * size; };
  const auto mapY = [](double y) { return (kWorldEdge - y) / (2 * kWorldEdge) * size; };
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
         "viewBox=\"0 0 256 256\">\n"
      << "  <rect width=\"256\" height=\"256\" fill=\"#ffffff\"/>\n"
      << "  <g stroke=\"#ff0000\" stroke-width=\"5\" fill=\"none\">\n"
      << "    <line x1=\"0\" y1=\"" << number(mapY(0)) << "\" x2=\"256\" y2=\"" << number(mapY(0))
      << "\"/>\n"
      << "    <line x1=\"" << number(mapX(0)) << "\" y1=\"0\" x2=\"" << number(mapX(0))
      << "\" y2=\"256\"/>\n";
  for (const double at : {-1.0, 1.0}) {
    out << "    <line x1=\"" << number(mapX(at)) << "\" y1=\"" << number(mapY(0) - 10) << "\" x2=\""
        << number(mapX(at)) << "\" y2=\"" << number(mapY(0) + 10) << "\"/>\n"
        << "    <line x1=\"" << number(mapX(0) - 10) << "\" y1=\"" << number(mapY(at)) << "\" x2=\""
        << number(mapX(0) + 10) << "\" y2=\"" << number(mapY(at)) << "\"/>\n";
  }
  out << "  </g>\n"
      << "  <polyline fill=\"none\" stroke=\"#0000ff\" stroke-width=\"11\" "
         "stroke-linejoin=\"round\" stroke-linecap=\"round\" points=\"";
  for (std::size_t i = 0; i < points.size(); ++i) {
    out << (i == 0 ? "" : " ") << number(mapX(points[i].x)) << ',' << number(mapY(points[i].y));
  }
  out << "\"/>\n</svg>\n";
  out.close();
  if (!out) std::fprintf(stderr, "make_icons: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

}  // namespace
}  // namespace paramcurve

int main(int argc, char** argv) {
  using namespace paramcurve;
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icons OUTPUT_DIR\n");
    return 64;
  }
  const std::string dir = argv[1];
  try {
    TDraw2D plane;
    const std::vector<TRealPoint> points = lissajousPoints(plane);
    if (points.empty()) {
      std::fprintf(stderr, "make_icons: the figure's equations did not evaluate\n");
      return 1;
    }
    bool ok = writeSvg(dir + "/paramcurve.svg", points);
    for (const int size : {48, 256}) {
      ok = writePng(dir + "/paramcurve-" + std::to_string(size) + ".png", size, points) && ok;
    }
    return ok ? 0 : 1;
  } catch (const FloatFault& fault) {
    std::fprintf(stderr, "make_icons: %s\n", fault.what());
    return 2;
  }
}
