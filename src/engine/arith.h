// The four operations and the square root as the x87 model defines them: the exact result
// rounded to a 64-bit significand and then to double, at the speed of plain double arithmetic.
//
// The double result of the hardware (one rounding) equals the model's (two roundings) except
// when the first rounding lands exactly on a midpoint between two doubles. That needs the exact
// result to lie within 2^-11 of a half unit from the double result. Each operation finds the
// exact error of its double result (a fused multiply-add where the processor has one, error-free
// transformations or the integer product of the significands where not) and takes the extended
// path only in that rare neighbourhood, or where the result is too small or too large for the
// error analysis (where the extended path also raises the overflow fault).
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/fpu.h"
#include "engine/x87.h"

namespace paramcurve::arith {

__extension__ typedef unsigned __int128 uint128;

inline constexpr std::uint64_t kSignMask = 0x8000000000000000ull;
inline constexpr std::uint64_t kExponentMask = 0x7FF0000000000000ull;
inline constexpr std::uint64_t kFractionMask = 0x000FFFFFFFFFFFFFull;

inline std::uint64_t bitsOf(double v) {
  return std::bit_cast<std::uint64_t>(v);
}

// Results whose error analysis is safe: far from the denormals and from overflow.
inline bool moderate(double v) {
  const std::uint64_t e = bitsOf(v) & kExponentMask;
  return e >= (static_cast<std::uint64_t>(1023 - 800) << 52) &&
         e <= (static_cast<std::uint64_t>(1023 + 800) << 52);
}

// True when z = s + e (e the exact error of the moderate double s, |e| at most half a unit)
// lies so far inside the half-unit interval around s that rounding z to 64 bits first cannot
// make it a midpoint; an exact midpoint (|e| = half) survives that rounding unchanged and is
// safe too. Compared as bit patterns, which order positive doubles.
inline bool clearOfMidpoint(double s, double e) {
  const std::uint64_t sb = bitsOf(s), eb = bitsOf(e);
  // half = 2^(k-53) for s in [2^k, 2^(k+1)); the bound is half (1 - 2^-8).
  std::uint64_t exponent = (sb & kExponentMask) - (54ull << 52);
  // Just below a power of two the doubles are twice as dense.
  if ((sb & kFractionMask) == 0 && ((sb ^ eb) & kSignMask) != 0) exponent -= 1ull << 52;
  const std::uint64_t bound = exponent | (0xFFull << 44);
  const std::uint64_t magnitude = eb & ~kSignMask;
  return magnitude < bound || magnitude == exponent + (1ull << 52);
}

[[gnu::noinline]] inline double addSlow(double a, double b) {
  return storeDouble(static_cast<extended>(a) + b);
}
[[gnu::noinline]] inline double mulSlow(double a, double b) {
  return storeDouble(static_cast<extended>(a) * b);
}
[[gnu::noinline]] inline double divSlow(double a, double b) {
  return storeDouble(checkedDivide(a, b));
}
[[gnu::noinline]] inline double sqrtSlow(double v) {
  return static_cast<double>(x87::sqrt(v));
}

[[gnu::always_inline]] inline double add(double a, double b) {
  const double s = a + b;
  // Knuth's two-sum: s + e is exactly a + b.
  const double bb = s - a;
  const double e = (a - (s - bb)) + (b - bb);
  if (__builtin_expect(moderate(s) && clearOfMidpoint(s, e), 1)) return s;
  if (s == 0.0 && e == 0.0) return s;  // an exact zero, signed as the hardware signs it
  return addSlow(a, b);
}

[[gnu::always_inline]] inline double sub(double a, double b) {
  return add(a, -b);
}

// Dekker's exact product without a fused multiply-add: x y = hi + lo exactly.
[[gnu::always_inline]] inline void twoProduct(double x, double y, double& hi, double& lo) {
  constexpr double kSplit = 134217729.0;  // 2^27 + 1
  auto split = [](double v, double& high, double& low) {
    const double c = kSplit * v;
    high = c - (c - v);
    low = v - high;
  };
  double xh, xl, yh, yl;
  split(x, xh, xl);
  split(y, yh, yl);
  hi = x * y;
  lo = ((xh * yh - hi) + xh * yl + xl * yh) + xl * yl;
}

// c - x y exactly, where that difference is small against c (a quotient's or a root's
// remainder): one fused multiply-add, or Dekker's product where there is none.
template <bool Fma>
[[gnu::always_inline]] inline double exactResidual(double c, double x, double y) {
  if constexpr (Fma) {
    return __builtin_fma(-x, y, c);
  } else {
    double hi, lo;
    twoProduct(x, y, hi, lo);
    return (c - hi) - lo;
  }
}

// Fma selects the fused multiply-add for the exact errors; the caller guarantees the processor
// has it (the evaluator is compiled twice and picks its copy at start).
template <bool Fma>
[[gnu::always_inline]] inline double mul(double a, double b) {
  const double p = a * b;
  const std::uint64_t ba = bitsOf(a), bb = bitsOf(b);
  const bool normalOperands = (ba & kExponentMask) != 0 && (bb & kExponentMask) != 0;
  if (__builtin_expect(moderate(p) && normalOperands, 1)) {
    if constexpr (Fma) {
      if (clearOfMidpoint(p, __builtin_fma(a, b, -p))) return p;
    } else {
      // The exact product of the two 53-bit significands has 105 or 106 bits. The 11 bits
      // below the 53 that the double keeps decide: only 0b10000000000 and 0b01111111111, with
      // more bits below them, can meet a midpoint after the rounding to 64 bits.
      const std::uint64_t ma = (ba & kFractionMask) | (1ull << 52);
      const std::uint64_t mb = (bb & kFractionMask) | (1ull << 52);
      const uint128 product = static_cast<uint128>(ma) * mb;
      const int shift = (product >> 105) != 0 ? 42 : 41;
      const auto low = static_cast<std::uint64_t>(product);
      const auto guard = static_cast<std::uint32_t>(product >> shift) & 0x7FFu;
      const bool tail = (low & ((1ull << shift) - 1)) != 0;
      if ((guard != 0x400u && guard != 0x3FFu) || !tail) return p;
    }
    return mulSlow(a, b);
  }
  if (p == 0.0 && (a == 0.0 || b == 0.0)) return p;
  return mulSlow(a, b);
}

// a / b for b not 0 (the evaluator tests the divisor first).
template <bool Fma>
[[gnu::always_inline]] inline double div(double a, double b) {
  const double q = a / b;
  if (__builtin_expect(moderate(q) && moderate(a) && moderate(b), 1)) {
    // A power of two divides exactly.
    if ((bitsOf(b) & kFractionMask) == 0) return q;
    // The exact quotient is q + r / b.
    const double r = exactResidual<Fma>(a, q, b);
    // r / b, rounded, is within a hair of the exact error; the bound's margin covers the hair.
    if (clearOfMidpoint(q, r / b)) return q;
    return divSlow(a, b);
  }
  if (q == 0.0 && a == 0.0) return q;
  return divSlow(a, b);
}

// The square root of v >= 0.
template <bool Fma>
[[gnu::always_inline]] inline double sqrt(double v) {
  const double s = std::sqrt(v);
  if (__builtin_expect(moderate(v), 1)) {
    // The exact root is s + r / (2 s), give or take far less than the margin.
    const double r = exactResidual<Fma>(v, s, s);
    if (clearOfMidpoint(s, r / (2.0 * s))) return s;
    return sqrtSlow(v);
  }
  if (v == 0.0) return v;
  return sqrtSlow(v);
}

}  // namespace paramcurve::arith
