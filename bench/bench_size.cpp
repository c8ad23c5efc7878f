// The picture's size: `render`'s work in process (a plane started up at the size, the Draw
// command, the PNG encoded) at 500 x 500 and at larger sizes. Items are the picture's pixels, so
// a cost no worse than proportional to the pixels shows as items a second that do not fall.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "panel/control_panel.h"
#include "panel/start_up.h"
#include "plane/png.h"

namespace paramcurve {
namespace {

void BM_RenderAtSize(benchmark::State& state) {
  TPanelTexts fields;
  const std::string side = std::to_string(state.range(0));
  fields.Size = side + "x" + side;
  fields.EditSeg = "799";
  for (auto _ : state) {
    TFreshDraw drawn = DrawFresh(fields);
    std::string png;
    const std::string failure = EncodePalettePng(drawn.Plane->Image1.Picture, png);
    benchmark::DoNotOptimize(png.data());
    if (!failure.empty()) state.SkipWithError(failure.c_str());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(BM_RenderAtSize)
    ->ArgName("side")
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace paramcurve

BENCHMARK_MAIN();
