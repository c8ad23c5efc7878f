// The trace's work on the largest curve (799 segments, 801 points): the point nearest to the
// pointer, which a pointer's every move asks for; the readout of one point, which every key
// asks for; and "Copy Points", which runs the Draw command again for its table.
#include <benchmark/benchmark.h>

#include <memory>

#include "panel/control_panel.h"
#include "panel/point_table.h"
#include "panel/start_up.h"
#include "plane/draw2d.h"

namespace paramcurve {
namespace {

TPanelTexts largestCurve() {
  TPanelTexts fields;
  fields.EditSeg = std::string("799");
  return fields;
}

struct Drawn {
  std::unique_ptr<TDraw2D> plane = std::make_unique<TDraw2D>();
  TControl_Panel panel;
  int points = 0;
  Drawn() {
    StartUpPlane(*plane);
    points = panel.Param_Curve(largestCurve(), *plane).Points;
  }
};

void BM_NearestPoint(benchmark::State& state) {
  const Drawn drawn;
  int pixel = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(NearestPoint(*drawn.plane, drawn.points, pixel, 499 - pixel));
    pixel = (pixel + 7) % kSurfaceSize;
  }
}
BENCHMARK(BM_NearestPoint);

void BM_PointReadout(benchmark::State& state) {
  const Drawn drawn;
  int point = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PointReadout(drawn.panel, *drawn.plane, point, drawn.points));
    point = (point + 1) % drawn.points;
  }
}
BENCHMARK(BM_PointReadout);

void BM_CopyPointsTable(benchmark::State& state) {
  const TPanelTexts fields = largestCurve();
  for (auto _ : state) benchmark::DoNotOptimize(RunPoints(fields, ',').Table);
}
BENCHMARK(BM_CopyPointsTable)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace paramcurve

BENCHMARK_MAIN();
