/*
 * Turns each fault detected by the checked arithmetic into a thrown FloatFault of that kind.
 */
#include "engine/fpu.h"

namespace paramcurve {

void raiseFault(FaultKind kind) {
  // The block evaluator catches this exception and returns false instead of values.
  throw FloatFault(kind);
}

}  // namespace paramcurve
