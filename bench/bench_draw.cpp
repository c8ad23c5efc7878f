// The whole headless Draw command with the panel's initial fields: reading the fields, clearing
// the surface, the axes with their labels, sampling 501 points and drawing the polyline.
#include <benchmark/benchmark.h>

#include <memory>

#include "panel/control_panel.h"
#include "panel/start_up.h"
#include "plane/draw2d.h"

namespace paramcurve {
namespace {

void BM_DrawCommandDefaults(benchmark::State& state) {
  auto plane = std::make_unique<TDraw2D>();
  StartUpPlane(*plane);
  TControl_Panel panel;
  TPanelTexts fields;
  fields.CheckBox1 = state.range(0) != 0;
  for (auto _ : state) {
    const TDrawOutcome outcome = panel.Param_Curve(fields, *plane);
    benchmark::DoNotOptimize(outcome.Points);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawCommandDefaults)->ArgName("axes")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// A plane fresh from start-up for every command, as `paramcurve render` has it: the first text
// loads the face.
void BM_DrawCommandFreshPlane(benchmark::State& state) {
  for (auto _ : state) {
    auto plane = std::make_unique<TDraw2D>();
    StartUpPlane(*plane);
    TControl_Panel panel;
    const TDrawOutcome outcome = panel.Param_Curve(TPanelTexts{}, *plane);
    benchmark::DoNotOptimize(outcome.Points);
  }
}
BENCHMARK(BM_DrawCommandFreshPlane)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace paramcurve

BENCHMARK_MAIN();
