// The whole headless Draw command with the panel's initial fields: reading the fields, clearing
// the surface, the axes with their labels, sampling 501 points and drawing the polyline; and the
// sound of a drawn curve.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "panel/control_panel.h"
#include "panel/curve_sound.h"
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

// The Draw command with and without the defined parts over the same curve, every point of which
// has a value: the option's cost where it leaves nothing out (the items are the points, so the
// two runs compare directly). With a gap, the sampling goes point by point instead of in blocks:
// the third run, SQRT(T) over 801 points with t from -4 (two fifths of them left out), shows what
// that costs.
void BM_DrawDefinedParts(benchmark::State& state) {
  auto plane = std::make_unique<TDraw2D>();
  StartUpPlane(*plane);
  TControl_Panel panel;
  TPanelTexts fields;
  fields.EditSeg = "799";
  fields.DefinedParts = state.range(0) != 0;
  if (state.range(1) != 0) {
    fields.EditEq1 = "T";
    fields.EditEq2 = "SQRT(T)";
    fields.EditT1 = "-4";
  }
  std::int64_t points = 0;
  for (auto _ : state) {
    const TDrawOutcome outcome = panel.Param_Curve(fields, *plane);
    benchmark::DoNotOptimize(outcome.Points);
    points += outcome.Points;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(points);
}
BENCHMARK(BM_DrawDefinedParts)
    ->ArgNames({"defined-parts", "gap"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

// A plot of `count` curves of 799 segments each (801 points, the most a curve samples), each a
// turn of its own of the default figure, drawn over the axes in its colour.
TPanelTexts manyCurves(std::size_t count) {
  TPanelTexts fields;
  fields.EditSeg = "799";
  for (std::size_t k = 2; k <= count; ++k) {
    AddCurve(fields, 1);
    FieldText(fields, curveField(k, TCurvePart::X)) = "3*sin(3*t+" + std::to_string(k) + ")";
  }
  return fields;
}

// The Draw command over 1 and 16 curves: the points drawn grow 16 times, and the cost should grow
// no faster (the axes, drawn once, make it grow a little slower). Items are the points drawn, so
// the two runs' items a second compare directly.
void BM_DrawCurves(benchmark::State& state) {
  auto plane = std::make_unique<TDraw2D>();
  StartUpPlane(*plane);
  TControl_Panel panel;
  const TPanelTexts fields = manyCurves(static_cast<std::size_t>(state.range(0)));
  std::int64_t points = 0;
  for (auto _ : state) {
    const TDrawOutcome outcome = panel.Param_Curve(fields, *plane);
    if (outcome.kind != TDrawOutcome::Kind::Drawn) state.SkipWithError("not drawn");
    points += outcome.Points;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(points);
}
BENCHMARK(BM_DrawCurves)->ArgName("curves")->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

// The sound of the most points a Draw samples, 801, which last 8.01 s: the samples alone, as the
// window plays them, and as the WAV that `render` writes. The curve leaves the window at both
// sides, so tones and clicks are both heard. t runs from the panel's 0 to 799 by 1.
TDrawOutcome drawLongestCurve(TDraw2D& plane, TControl_Panel& panel) {
  TPanelTexts fields;
  fields.EditEq1 = "5*sin(t/40)";
  fields.EditEq2 = "3*cos(t/70)";
  fields.EditT2 = "799";
  fields.EditSeg = "799";
  fields.CheckBox1 = false;
  return panel.Param_Curve(fields, plane);
}

void BM_CurveSound(benchmark::State& state) {
  auto plane = std::make_unique<TDraw2D>();
  StartUpPlane(*plane);
  TControl_Panel panel;
  const TDrawOutcome outcome = drawLongestCurve(*plane, panel);
  if (outcome.Points != kPointCapacity) state.SkipWithError("the curve is not 801 points");
  for (auto _ : state) {
    const std::vector<std::int16_t> samples = curveSamples(*plane, panel.Drawn.front());
    if (state.range(0) != 0) {
      const std::string wave = waveFile(samples);
      benchmark::DoNotOptimize(wave.data());
    }
    benchmark::DoNotOptimize(samples.data());
  }
}
BENCHMARK(BM_CurveSound)->ArgName("wave")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace paramcurve

BENCHMARK_MAIN();
