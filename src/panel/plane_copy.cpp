/*
 * Delegates the whole copy to the target plane's TakeState, given the source.
 */
#include "panel/plane_copy.h"

namespace paramcurve {

void CopyPlaneState(TDraw2D& from, TDraw2D& to) {
  to.TakeState(from);
}

}  // namespace paramcurve
