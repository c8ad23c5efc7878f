#include "panel/plot_export.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/fpu.h"
#include "panel/start_up.h"
#include "plane/draw2d.h"
#include "plane/svg_canvas.h"

namespace paramcurve {

namespace {

bool onSurface(const TPixelPoint& p, std::int32_t W, std::int32_t H) {
  return p.Col >= 0 && p.Col < W && p.Row >= 0 && p.Row < H;
}

// The runs of segments that DrawPolyline draws for the first count points: each point mapped
// once, in order, a segment drawn when both its ends are on the surface, the walk ended by the
// first point that cannot be mapped.
std::vector<std::vector<TPixelPoint>> drawnRuns(const TDraw2D& plane, int count) {
  const std::int32_t W = plane.Image1.Width, H = plane.Image1.Height;
  std::vector<std::vector<TPixelPoint>> runs;
  std::vector<TPixelPoint> run;
  try {
    if (count > 0) {
      TPixelPoint P = plane.MapPoint(plane.Points[0]);
      for (int i = 1; i < count; ++i) {
        const TPixelPoint Q = plane.MapPoint(plane.Points[static_cast<std::size_t>(i)]);
        if (onSurface(P, W, H) && onSurface(Q, W, H)) {
          if (run.empty()) run.push_back(P);
          run.push_back(Q);
        } else if (!run.empty()) {
          runs.push_back(std::move(run));
          run.clear();
        }
        P = Q;
      }
    }
  } catch (const FloatFault&) {
    // The surface's walk stops here as well, keeping what it drew.
  }
  if (!run.empty()) runs.push_back(std::move(run));
  return runs;
}

// The records that sampling filled, both coordinates: those before the first that still holds
// the mark put there beforehand.
int filledRecords(const TDraw2D& plane) {
  const auto first =
      std::find_if(plane.Points.begin(), plane.Points.end(),
                   [](const TRealPoint& p) { return std::isnan(p.x) || std::isnan(p.y); });
  return static_cast<int>(first - plane.Points.begin());
}

bool surfaceHolds(const TBitmap& surface, std::uint8_t index) {
  for (std::int32_t r = 0; r < surface.Height(); ++r) {
    const std::uint8_t* row = surface.ScanLine(r);
    if (std::find(row, row + surface.Width(), index) != row + surface.Width()) return true;
  }
  return false;
}

}  // namespace

TImageFormat imageFormatFor(std::string_view path) {
  constexpr std::string_view kSvg = ".svg";
  if (path.size() < kSvg.size()) return TImageFormat::Png;
  const std::string_view tail = path.substr(path.size() - kSvg.size());
  const bool svg = std::equal(tail.begin(), tail.end(), kSvg.begin(), [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
  });
  return svg ? TImageFormat::Svg : TImageFormat::Png;
}

// The Draw command runs on a scratch plane whose canvas is the SVG document, so the axes are
// written there call for call. The curve goes straight into the surface's rows; its segments
// are found again from the points. Which points DrawPolyline saw follows from the outcome:
// all that were sampled when the plot was drawn; none after a message; after a fault, those
// sampled if the fault came while the polyline was drawn, which the curve's colour on the
// surface tells (the canvas, drawing elsewhere, never writes it). Sampling fills records in
// order and never stores a NaN (that is the invalid-operation fault), so records still holding
// the NaN put there first were not filled.
std::string plotSvg(const TPanelTexts& fields, TDrawOutcome& outcome) {
  auto plane = std::make_unique<TDraw2D>();
  StartUpPlane(*plane);
  auto canvas = std::make_unique<TSvgCanvas>(kSurfaceSize, kSurfaceSize);
  TSvgCanvas& svg = *canvas;
  plane->SetCanvas(std::move(canvas));
  constexpr double kUnfilled = std::numeric_limits<double>::quiet_NaN();
  for (TRealPoint& p : plane->Points) p = TRealPoint{kUnfilled, kUnfilled, 0.0};

  TControl_Panel panel;
  outcome = panel.Param_Curve(fields, *plane);
  const bool polylineDrawn = outcome.kind == TDrawOutcome::Kind::Drawn ||
                             (outcome.kind == TDrawOutcome::Kind::Fault &&
                              surfaceHolds(plane->Image1.Picture, kIndexBlue));
  if (polylineDrawn) {
    const int count = outcome.kind == TDrawOutcome::Kind::Drawn ? static_cast<int>(outcome.Points)
                                                                : filledRecords(*plane);
    for (const auto& run : drawnRuns(*plane, count)) svg.Polyline(run, kIndexBlue);
  }
  return svg.Document();
}

std::string plotSvg(const TPanelTexts& fields) {
  TDrawOutcome outcome;
  return plotSvg(fields, outcome);
}

}  // namespace paramcurve
