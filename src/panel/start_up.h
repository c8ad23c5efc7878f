// The plane as start-up leaves it, before the first Draw command. Every path that draws starts
// from here: the desktop program's creation handler, `paramcurve render`, the tests and the
// benchmarks.
#pragma once

#include <cstdint>
#include <memory>

#include "panel/control_panel.h"
#include "plane/canvas.h"
#include "plane/draw2d.h"

namespace paramcurve {

// The surface's width and height, in pixels: start-up's plane is square.
inline constexpr std::int32_t kSurfaceSize = 500;

// InitPlane(kSurfaceSize, kSurfaceSize), then FillPlane with white; or a plane of another size
// made the same way. InitPlane's failure passes to the caller, as it passes to start-up.
void StartUpPlane(TDraw2D& plane, TPictureSize size = {kSurfaceSize, kSurfaceSize});

// What one Draw command on a fresh plane leaves: the plane, the panel's state (the steps of t
// among it) and how the command ended.
struct TFreshDraw {
  std::unique_ptr<TDraw2D> Plane = std::make_unique<TDraw2D>();
  TControl_Panel Panel;
  TDrawOutcome Outcome;
};

// What such a Draw command may be given besides the texts: a canvas in the place of the plane's
// own (an SVG document, one that draws nothing), a sink told each segment the polyline handles,
// and an observer told where the command ended.
struct TDrawSeams {
  std::unique_ptr<TCanvas> Canvas = nullptr;
  TSegmentSink* Sink = nullptr;
  TDrawObserver* Observer = nullptr;
};

// Starts run.Plane up, puts the seams in place and runs the Draw command on a fresh panel. Run
// again on the same TFreshDraw, it draws from start-up again on the same plane, which keeps a
// canvas given before unless another is given (the sink is always the one given now).
void DrawFresh(TFreshDraw& run, const TPanelTexts& fields, TDrawSeams seams = {});
TFreshDraw DrawFresh(const TPanelTexts& fields, TDrawSeams seams = {});

}  // namespace paramcurve
