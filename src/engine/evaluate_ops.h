// The operations that both evaluators (evaluate.cpp one value of T at a time, evaluate_block.cpp
// a whole run of T values) take every value from, in the evaluators' copies: the model itself,
// the plain processor and the one with the fused multiply-add. Internal to the engine.
//
// Where each operation is rounded, and why:
//
//   operation              path                                  why
//   + - * / SQR SQRT       double, with the model's check        one rounding equals the model's
//                          (arith.h); extended where it fails    two except near a midpoint, which
//                                                                the exact error detects
//   SIN COS ARCTAN LN      C library double routine              correctly reduced and rounded to
//   EXP (store checked)                                          within the last bit, which the
//                                                                system allows other routines
//   TAN                    sinl / cosl, divided unrounded        the quotient must see the
//                                                                unrounded sine and cosine
//   ARCSIN ARCCOS          fsqrt and fpatan in extended          the inner values keep 64 bits
//   ^ real exponent        expl(y logl x) in extended            y ln x keeps 64 bits
//   ^ integral exponent    the * rule at every step;             the model multiplies step by
//                          powl beyond 65536 steps               step (see intPower for the cut)
//   ABS, negation          exact                                 no rounding happens
//   FA                     32-bit integer product                the system keeps the low 32 bits
//
// The domain tests are the operation table's (operations.h); where a test shares its arithmetic
// with the operation (the tangent's cosine, the power's rounded exponent), the operation runs it
// once inline, and the row's test is the same rule for the others to read.
#pragma once

#include <emmintrin.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/arith.h"
#include "engine/engine_testing.h"
#include "engine/operations.h"
#include "engine/processor.h"
#include "engine/x87.h"

namespace paramcurve::evaluation {

// The extended value nearest 10^-15. It lies below the double nearest 10^-15, so that double
// passes every "at or below the tolerance" test.
inline constexpr extended kTolerance = 1e-15L;
static_assert(domain::kTolerance > kTolerance &&
              std::bit_cast<double>(std::bit_cast<std::uint64_t>(domain::kTolerance) - 1) <
                  kTolerance);
inline constexpr extended kHalfPiExtended = 1.5707963267948966192313216916397514L;
inline constexpr double kHalfPi = 1.5707963267948966;

// Up to this many multiplications IntPower runs its loop exactly. Beyond, a base so close to 1
// that neither an overflow nor a fixed point has stopped the loop yet takes the extended power:
// 2^31 exact steps take many seconds, and a Draw evaluates a program 1002 times.
inline constexpr std::int64_t kExactPowerSteps = 1 << 16;

// Asked on first use, not at start-up, so that commands that never evaluate pay nothing.
inline bool hasFma() {
  static const bool has = ProcessorHasFma();
  return has;
}

inline void fail(std::string& ErrText, std::string_view message) {
  ErrText.assign(message);
}

// Rounding a double to a 32-bit integer, ties to even, by the SSE conversion; its one
// out-of-range answer (INT32_MIN) goes to the checked rounding, which faults where it must.
inline std::int32_t roundDouble(double v) {
  const std::int32_t n = _mm_cvtsd_si32(_mm_set_sd(v));
  if (__builtin_expect(n == INT32_MIN, 0)) return roundToInt32(v);
  return n;
}

// The four operations and the square root on each path: the model itself (the reference the
// tests hold the others to), or the plain double result with the model's check (arith.h),
// without or with the fused multiply-add.
template <EvalPath P>
[[gnu::always_inline]] inline double add(double a, double b) {
  if constexpr (P == EvalPath::Model) return arith::addSlow(a, b);
  return arith::add(a, b);
}
template <EvalPath P>
[[gnu::always_inline]] inline double sub(double a, double b) {
  return add<P>(a, -b);
}
template <EvalPath P>
[[gnu::always_inline]] inline double mul(double a, double b) {
  if constexpr (P == EvalPath::Model) return arith::mulSlow(a, b);
  return arith::mul<P == EvalPath::Fma>(a, b);
}
template <EvalPath P>
[[gnu::always_inline]] inline double div(double a, double b) {
  if constexpr (P == EvalPath::Model) return arith::divSlow(a, b);
  return arith::div<P == EvalPath::Fma>(a, b);
}
template <EvalPath P>
[[gnu::always_inline]] inline double root(double v) {
  if constexpr (P == EvalPath::Model) return arith::sqrtSlow(v);
  return arith::sqrt<P == EvalPath::Fma>(v);
}

// The row's domain test of an operation, read at compile time, so that the call is inlined.
template <unsigned char Code>
[[gnu::always_inline]] inline bool refused(double below, double top) {
  static_assert(!operation<Code>().DomainMessage.empty(), "the operation has no domain test");
  constexpr auto test = operation<Code>().Refused;
  return test(below, top);
}
template <unsigned char Code>
[[gnu::always_inline]] inline bool refused(double top) {
  static_assert(operation<Code>().Arity == 1);
  return refused<Code>(top, top);
}

inline double exponential(double v) {
  return storeDouble(std::exp(v));
}

// Sine and cosine take the C library's double routines: correctly reduced, they differ from the
// extended sine and cosine rounded to double at most in the last bit, at a fraction of the cost.
// Beyond 2^63 the system defines both as 0.
inline double sine(double v) {
  return std::fabs(v) < x87::kTrigLimit ? std::sin(v) : 0.0;
}
inline double cosine(double v) {
  return std::fabs(v) < x87::kTrigLimit ? std::cos(v) : 0.0;
}

// The largest multiple of the smallest denormal that r := r ax, rounded to double, leaves
// unchanged; 0 < ax < 1.
extended denormalFixedPoint(double ax);

// r := r x, rounded to double after each of the |n| multiplications; then 1 / r for a negative
// n. The loop stops early where the rest cannot change the magnitude (zero, one, a denormal that
// the base no longer moves) and the sign is then settled by the parity of the steps left; an
// overflow faults at the step where it happens, as the multiplication loop would.
template <EvalPath P>
[[gnu::always_inline]] inline double intPower(double x, std::int32_t n) {
  constexpr extended kSmallestNormal = 2.2250738585072013830902327173324041e-308L;  // 2^-1022
  // The commonest power: the loop's first step gives x exactly (or stops there for |x| = 1,
  // with the sign that x x has), so the square is its one rounded step.
  if (n == 2) return mul<P>(x, x);
  const std::int64_t m = n < 0 ? -static_cast<std::int64_t>(n) : n;
  double r = 1.0;
  std::int64_t done = 0;
  const std::int64_t exactSteps = m < kExactPowerSteps ? m : kExactPowerSteps;
  while (done < exactSteps) {
    const double next = mul<P>(r, x);
    ++done;
    if (std::fabs(next) == std::fabs(r)) {
      r = next;
      const std::int64_t left = m - done;
      if (std::signbit(x) && (left & 1)) r = -r;
      done = m;
      break;
    }
    r = next;
  }
  if (done < m) {
    // A base within a hair of 1 and a huge exponent: the rest of the loop cannot be replayed in
    // reasonable time, so the remaining factor is taken at once in extended. The loop rounds to
    // double at every step and so drifts by up to half a unit each time, while powl rounds
    // once: the results differ by that drift, at most (n - 65536) 2^-53 relatively, and
    // measured for 1.0000001 about 2e-15 at n = 10^6 and 8e-12 at n = 2^31 - 1.
    const std::int64_t left = m - done;
    const extended ax = std::fabs(static_cast<extended>(x));
    extended magnitude =
        std::fabs(static_cast<extended>(r)) * powl(ax, static_cast<extended>(left));
    if (ax < 1.0L && magnitude < kSmallestNormal) {
      // Shrinking into the denormals, the loop steps down one unit at a time near the end and
      // so settles on the largest denormal the base no longer moves, wherever it came from.
      const extended settled = denormalFixedPoint(static_cast<double>(ax));
      if (magnitude < settled) magnitude = settled;
    }
    if (std::signbit(r) != (std::signbit(x) && (left & 1))) magnitude = -magnitude;
    r = storeDouble(magnitude);
  }
  if (n < 0) r = storeDouble(checkedDivide(1.0L, r));
  return r;
}

// "^": an integral exponent takes IntPower for every base; otherwise a base above the tolerance
// takes exp(y ln x) with the product kept in extended; otherwise the power is refused (the
// rule of domain::powerRefused, with the exponent rounded once).
template <EvalPath P>
[[gnu::always_inline]] inline double power(double x, double y, std::string& ErrText) {
  const std::int32_t n = roundDouble(y);
  if (static_cast<double>(n) == y) return intPower<P>(x, n);
  if (static_cast<extended>(x) > kTolerance) {
    return storeDouble(x87::exp(static_cast<extended>(y) * x87::ln(x)));
  }
  fail(ErrText, operation<'^'>().DomainMessage);
  return 0.0;
}

// The rarer one-operand codes (ARCTAN, TAN, ARCSIN, ARCCOS, FA). On a domain failure ErrText
// takes the operation's message and the result is meaningless.
[[gnu::noinline]] double unaryRare(unsigned char code, double v, std::string& ErrText);

}  // namespace paramcurve::evaluation
