// Operations on the extended format, for the places where a value must keep its 64-bit
// significand inside one operation: the sine and cosine that the tangent divides, the arc
// tangent and square root inside the arc sine and arc cosine, and exp(y ln x) inside a real
// power. Arc tangent and square root are the x87 instructions themselves; sine, cosine,
// exponential and logarithm are the C library's extended-precision routines. The sine and
// cosine are not the fsin and fcos instructions: those reduce their argument with a 66-bit pi,
// which leaves them far from the true value near multiples of pi and for large arguments
// (fsin of the double nearest pi is 1.2246063538223773e-16, the true sine 1.2246467991473532e-16).
#pragma once

#include <cmath>

#include "engine/fpu.h"

namespace paramcurve::x87 {

// Sine and cosine are defined for magnitudes below 2^63 (what the processor's instructions
// accept); beyond it the system defines both as 0.
inline constexpr extended kTrigLimit = 9223372036854775808.0L;  // 2^63

inline extended sin(extended v) {
  return std::fabs(v) < kTrigLimit ? sinl(v) : 0.0L;
}
inline extended cos(extended v) {
  return std::fabs(v) < kTrigLimit ? cosl(v) : 0.0L;
}

#if defined(__x86_64__) || defined(__i386__)
// arc tangent of y / x, in the quadrant of (x, y): fpatan.
inline extended atan2(extended y, extended x) {
  extended r;
  __asm__("fpatan" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
  return r;
}
inline extended sqrt(extended v) {
  extended r;
  __asm__("fsqrt" : "=t"(r) : "0"(v));
  return r;
}
#else
inline extended atan2(extended y, extended x) {
  return atan2l(y, x);
}
inline extended sqrt(extended v) {
  return sqrtl(v);
}
#endif

inline extended atan(extended v) {
  return atan2(v, 1.0L);
}
inline extended exp(extended v) {
  return expl(v);
}
inline extended ln(extended v) {
  return logl(v);
}

}  // namespace paramcurve::x87
