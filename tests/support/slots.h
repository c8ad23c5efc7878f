// The eight variable slots that an evaluation reads, for the engine's tests: all 0.0 until a
// test sets one (T, mostly).
#pragma once

#include "engine/engine.h"

namespace paramcurve::test {

struct Slots {
  double X = 0, Y = 0, T = 0, R = 0, S = 0, Z = 0, K = 0, N = 0;
  TVariableSlots view() const { return {&X, &Y, &T, &R, &S, &Z, &K, &N}; }
};

}  // namespace paramcurve::test
