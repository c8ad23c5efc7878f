// A Draw command tried on a copy of the plane: the plot window's view changes run it there and
// take the outcome over only when it drew.
#pragma once

#include "plane/draw2d.h"

namespace paramcurve {

// Copies what the Draw command reads and writes of a plane (the numbers, the points, the
// surface and the canvas's settings) into another plane of the same surface size, so that a
// Draw can be tried on the copy and its outcome taken over only when it drew. The repaint hook
// stays the target's own.
void CopyPlaneState(TDraw2D& from, TDraw2D& to);

}  // namespace paramcurve
