#include "panel/start_up.h"

namespace paramcurve {

void StartUpPlane(TDraw2D& plane) {
  plane.InitPlane(kSurfaceSize, kSurfaceSize);
  plane.FillPlane(kIndexWhite);
}

}  // namespace paramcurve
