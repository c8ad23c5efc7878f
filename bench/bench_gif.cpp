// Animated GIFs of the default curve as its x equation's factor moves from 1 to 5 over 100
// frames (x = 3*sin(K*t) for the frame texts of K), against giflib's encoding of whole frames.
// Each figure is also given per frame; the encoding's share of a frame is the changed-rectangle
// figure over the whole-frame one.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "panel/control_panel.h"
#include "panel/frame_values.h"
#include "panel/start_up.h"
#include "plane/draw2d.h"
#include "plane/gif_writer.h"

namespace paramcurve {
namespace {

constexpr std::int32_t kFrames = 100;

TPanelTexts frameTexts(std::int32_t k) {
  TPanelTexts fields;
  fields.EditEq1 = "3*sin(" + FrameFieldText("1", "5", kFrames, k) + "*t)";
  return fields;
}

// The surfaces of the 100 frames, each drawn by the Draw command from its texts.
const std::vector<TBitmap>& animationFrames() {
  static const std::vector<TBitmap> frames = [] {
    std::vector<TBitmap> drawn;
    auto plane = std::make_unique<TDraw2D>();
    StartUpPlane(*plane);
    TControl_Panel panel;
    for (std::int32_t k = 0; k < kFrames; ++k) {
      panel.Param_Curve(frameTexts(k), *plane);
      drawn.push_back(plane->Image1.Picture);
    }
    return drawn;
  }();
  return frames;
}

void perFrame(benchmark::State& state, std::int64_t frames, std::size_t bytes) {
  state.SetItemsProcessed(state.iterations() * frames);
  state.counters["per_frame"] = benchmark::Counter(
      static_cast<double>(frames),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(frames);
}

// The animation's frames, already drawn, encoded on `threads` threads (0: the processor's).
void BM_GifEncodeAnimation(benchmark::State& state) {
  const std::vector<TBitmap>& frames = animationFrames();
  const TGifSettings settings{25, true, static_cast<std::int32_t>(state.range(0))};
  std::size_t size = 0;
  for (auto _ : state) {
    TGifWriter writer(kSurfaceSize, kSurfaceSize, FixedPalette(), settings);
    for (const TBitmap& frame : frames) writer.AddFrame(frame);
    std::string bytes;
    writer.Finish(bytes);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  perFrame(state, kFrames, size);
}
BENCHMARK(BM_GifEncodeAnimation)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Each of the frames encoded whole, on its own, as a one-frame GIF: what the encoding would
// cost without the changed rectangles.
void BM_GifEncodeWholeFrames(benchmark::State& state) {
  const std::vector<TBitmap>& frames = animationFrames();
  std::size_t size = 0;
  for (auto _ : state) {
    size = 0;
    for (const TBitmap& frame : frames) {
      TGifWriter writer(kSurfaceSize, kSurfaceSize, FixedPalette(), {25, false, 1});
      writer.AddFrame(frame);
      std::string bytes;
      writer.Finish(bytes);
      size += bytes.size();
      benchmark::DoNotOptimize(bytes.data());
    }
  }
  perFrame(state, kFrames, size);
}
BENCHMARK(BM_GifEncodeWholeFrames)->Unit(benchmark::kMillisecond);

// What `render --animate` does: each frame drawn from its texts and added to the writer.
void BM_GifDrawAndEncodeAnimation(benchmark::State& state) {
  const TGifSettings settings{25, true, static_cast<std::int32_t>(state.range(0))};
  std::vector<TPanelTexts> texts;
  for (std::int32_t k = 0; k < kFrames; ++k) texts.push_back(frameTexts(k));
  auto plane = std::make_unique<TDraw2D>();
  StartUpPlane(*plane);
  TControl_Panel panel;
  std::size_t size = 0;
  for (auto _ : state) {
    TGifWriter writer(kSurfaceSize, kSurfaceSize, FixedPalette(), settings);
    for (const TPanelTexts& fields : texts) {
      panel.Param_Curve(fields, *plane);
      writer.AddFrame(plane->Image1.Picture);
    }
    std::string bytes;
    writer.Finish(bytes);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  perFrame(state, kFrames, size);
}
BENCHMARK(BM_GifDrawAndEncodeAnimation)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace paramcurve

BENCHMARK_MAIN();
