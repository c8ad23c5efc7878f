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
  return (e >= (static_cast<std::uint64_t>(1023 - 800) << 52)) &
         (e <= (static_cast<std::uint64_t>(1023 + 800) << 52));
}

// The bound below which an error of the moderate double s is clear of the midpoint on its
// side, half (1 - 2^-8), and that half itself: the error's magnitude as a bit pattern, which
// orders positive doubles.
struct MidpointBound {
  std::uint64_t bound;
  std::uint64_t half;
  std::uint64_t magnitude;
};
inline MidpointBound midpointBound(double s, double e) {
  const std::uint64_t sb = bitsOf(s), eb = bitsOf(e);
  // half = 2^(k-53) for s in [2^k, 2^(k+1)); the bound is half (1 - 2^-8).
  // Just below a power of two the doubles are twice as dense. (Written without branches, as
  // the other tests here, so that a loop over a column can run in vector registers.)
  const bool belowPower = ((sb & kFractionMask) == 0) & (((sb ^ eb) & kSignMask) != 0);
  const std::uint64_t exponent =
      (sb & kExponentMask) - (54ull << 52) - (static_cast<std::uint64_t>(belowPower) << 52);
  return {exponent | (0xFFull << 44), exponent + (1ull << 52), eb & ~kSignMask};
}

// True when z = s + e (e the exact error of the moderate double s, |e| at most half a unit)
// lies so far inside the half-unit interval around s that rounding z to 64 bits first cannot
// make it a midpoint; an exact midpoint (|e| = half) survives that rounding unchanged and is
// safe too.
inline bool clearOfMidpoint(double s, double e) {
  const MidpointBound m = midpointBound(s, e);
  return (m.magnitude < m.bound) | (m.magnitude == m.half);
}

// The same for an error e that is only known to within a hair (a quotient's or a root's,
// found by one more rounded division). The margin of the bound covers the hair, but a computed
// error of exactly half a unit may stand for a true one a hair below it, which the rounding to
// 64 bits can turn into a midpoint; the exact quotient or root of doubles is never itself a
// midpoint, so that case takes the extended path.
inline bool clearOfMidpointApprox(double s, double e) {
  const MidpointBound m = midpointBound(s, e);
  return m.magnitude < m.bound;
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

// Each operation comes as a test, "the plain double result s is the model's" (which the block
// evaluator runs over a whole column before it fixes up the rare exceptions), and the operation
// that uses it.

[[gnu::always_inline]] inline bool sumHolds(double a, double b, double s) {
  // Knuth's two-sum: s + e is exactly a + b.
  const double bb = s - a;
  const double e = (a - (s - bb)) + (b - bb);
  // Or an exact zero, signed as the hardware signs it.
  return (moderate(s) & clearOfMidpoint(s, e)) | ((s == 0.0) & (e == 0.0));
}

[[gnu::always_inline]] inline double add(double a, double b) {
  const double s = a + b;
  if (__builtin_expect(sumHolds(a, b, s), 1)) return s;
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
// has it (the evaluators are compiled twice and pick their copy at start).
template <bool Fma>
[[gnu::always_inline]] inline bool productHolds(double a, double b, double p) {
  const std::uint64_t ba = bitsOf(a), bb = bitsOf(b);
  const bool normalOperands = ((ba & kExponentMask) != 0) & ((bb & kExponentMask) != 0);
  const bool analysed = moderate(p) & normalOperands;
  const bool exactZero = (p == 0.0) & ((a == 0.0) | (b == 0.0));
  if constexpr (Fma) {
    return (analysed & clearOfMidpoint(p, __builtin_fma(a, b, -p))) | exactZero;
  } else {
    if (!analysed) return exactZero;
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
    return (guard != 0x400u && guard != 0x3FFu) || !tail;
  }
}

template <bool Fma>
[[gnu::always_inline]] inline double mul(double a, double b) {
  const double p = a * b;
  if (__builtin_expect(productHolds<Fma>(a, b, p), 1)) return p;
  return mulSlow(a, b);
}

// True when c's significand spans at most 11 bits (from its highest set bit to its lowest).
// The exact product of c and any double then fits the 64-bit significand, so the model's first
// rounding changes nothing and its result is the plain product, rounded once; only the
// overflow, which the model faults on, remains to be caught.
inline bool shortSignificand(double c) {
  std::uint64_t m = bitsOf(c) & kFractionMask;
  if ((bitsOf(c) & kExponentMask) != 0) m |= 1ull << 52;
  if (m == 0) return true;
  m >>= std::countr_zero(m);
  return m < (1ull << 11);
}

// a c for a c with shortSignificand(c).
[[gnu::always_inline]] inline bool shortProductHolds(double p) {
  return std::isfinite(p);
}

// True when c is a normal power of two: a double divided by it is exact in 64 bits (the
// extended exponent reaches far beyond the double's), so the model's result is the plain
// quotient, rounded once, and only the overflow remains to be caught, as in shortProductHolds.
inline bool normalPowerOfTwo(double c) {
  const std::uint64_t e = bitsOf(c) & kExponentMask;
  return (bitsOf(c) & kFractionMask) == 0 && e != 0 && e != kExponentMask;
}

// a / b for b not 0 (the evaluator tests the divisor first).
template <bool Fma>
[[gnu::always_inline]] inline bool quotientHolds(double a, double b, double q) {
  const bool analysed = moderate(q) & moderate(a) & moderate(b);
  // A power of two divides exactly.
  const bool powerOfTwo = (bitsOf(b) & kFractionMask) == 0;
  // The exact quotient is q + r / b, and r / b, rounded, is within a hair of the exact error.
  const double r = exactResidual<Fma>(a, q, b);
  const bool clear = clearOfMidpointApprox(q, r / b);
  return (analysed & (powerOfTwo | clear)) | ((q == 0.0) & (a == 0.0));
}

template <bool Fma>
[[gnu::always_inline]] inline double div(double a, double b) {
  const double q = a / b;
  if (__builtin_expect(quotientHolds<Fma>(a, b, q), 1)) return q;
  return divSlow(a, b);
}

// The square root of v >= 0.
template <bool Fma>
[[gnu::always_inline]] inline bool rootHolds(double v, double s) {
  // The exact root is s + r / (2 s), give or take far less than the margin.
  const double r = exactResidual<Fma>(v, s, s);
  return (moderate(v) & clearOfMidpointApprox(s, r / (2.0 * s))) | (v == 0.0);
}

template <bool Fma>
[[gnu::always_inline]] inline double sqrt(double v) {
  const double s = std::sqrt(v);
  if (__builtin_expect(rootHolds<Fma>(v, s), 1)) return s;
  return sqrtSlow(v);
}

}  // namespace paramcurve::arith
