// The plane as start-up leaves it, before the first Draw command. Every path that draws starts
// from here: the desktop program's creation handler, `paramcurve render`, the tests and the
// benchmarks.
#pragma once

#include <cstdint>

#include "plane/draw2d.h"

namespace paramcurve {

// The surface's width and height, in pixels: start-up's plane is square.
inline constexpr std::int32_t kSurfaceSize = 500;

// InitPlane(kSurfaceSize, kSurfaceSize), then FillPlane with white. InitPlane's failure passes
// to the caller, as it passes to start-up.
void StartUpPlane(TDraw2D& plane);

}  // namespace paramcurve
