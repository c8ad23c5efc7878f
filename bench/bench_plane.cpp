// The plane's drawing routines on the default 500 x 500 plot.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "plane/draw2d.h"

namespace {

using paramcurve::TDraw2D;

void BM_FillPlane(benchmark::State& state) {
  TDraw2D plane;
  plane.InitPlane(500, 500);
  for (auto _ : state) {
    plane.FillPlane(255);
    benchmark::DoNotOptimize(plane.Image1.Picture.Bits());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 500 * 500);
}
BENCHMARK(BM_FillPlane);

// Both axes of the default window through the real canvas (lines, ticks, glyph labels).
void BM_DefaultAxes(benchmark::State& state) {
  TDraw2D plane;
  plane.InitPlane(500, 500);
  plane.SetWindow(-4, 4, -4, 4);
  plane.Canvas().SetPenWidth(1);
  plane.Canvas().SetFontHeight(10);
  for (auto _ : state) {
    plane.DrawAxisX(-4, 4, 0, paramcurve::clRed);
    plane.DrawAxisY(-4, 4, 0, paramcurve::clRed);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DefaultAxes);

// The default curve x = 3 sin 3t, y = 3 cos 5t at t = k * 6.2833 / 500, k = 0 .. 500.
void BM_DrawPolylineDefaultCurve(benchmark::State& state) {
  TDraw2D plane;
  plane.InitPlane(500, 500);
  plane.SetWindow(-4, 4, -4, 4);
  paramcurve::TPointList points{};
  for (int k = 0; k <= 500; ++k) {
    const double t = k * 6.2833 / 500;
    points[static_cast<std::size_t>(k)] = {3 * std::sin(3 * t), 3 * std::cos(5 * t), 0.0};
  }
  for (auto _ : state) {
    plane.DrawPolyline(points, 501, 180);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_DrawPolylineDefaultCurve);

// A 500-pixel line, corner to corner, with both ends on the surface.
void BM_PlotLine500(benchmark::State& state) {
  TDraw2D plane;
  plane.InitPlane(500, 500);
  for (auto _ : state) {
    plane.PlotLine({0, 0}, {499, 499}, 180);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_PlotLine500);

// A segment with both ends near the 32-bit limit that crosses the surface near its diagonal:
// the walk is clipped by arithmetic, so it costs what its visible part does.
void BM_PlotClippedLineAcrossInt32(benchmark::State& state) {
  TDraw2D plane;
  plane.InitPlane(500, 500);
  std::int64_t written = 0;
  for (auto _ : state) {
    const auto span =
        plane.PlotClippedLine({-2147483000, -2147482000}, {2147483000, 2147482000}, 180);
    benchmark::DoNotOptimize(span);
    benchmark::ClobberMemory();
    written += span ? span->Last.Col - span->First.Col + 1 : 0;
  }
  state.SetItemsProcessed(written);
}
BENCHMARK(BM_PlotClippedLineAcrossInt32);

// The same segment as DrawPolyline meets it: two world points mapped to those pixels.
void BM_DrawPolylineAcrossInt32(benchmark::State& state) {
  TDraw2D plane;
  plane.InitPlane(500, 500);
  plane.SetWindow(0, 500, 0, 500);  // column x, row 500 - y
  paramcurve::TPointList points{};
  points[0] = {-2147483000.0, 500.0 + 2147482000.0, 0.0};
  points[1] = {2147483000.0, 500.0 - 2147482000.0, 0.0};
  for (auto _ : state) {
    plane.DrawPolyline(points, 2, 180);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawPolylineAcrossInt32);

}  // namespace

BENCHMARK_MAIN();
