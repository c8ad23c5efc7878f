// Postfix evaluation on a value stack, with the domain tests before the operations they guard.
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
#include <emmintrin.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/arith.h"
#include "engine/engine.h"
#include "engine/functions.h"
#include "engine/x87.h"

namespace paramcurve {
namespace {

// The extended value nearest 10^-15. It lies below the double nearest 10^-15, so that double
// passes every "at or below the tolerance" test.
constexpr extended kTolerance = 1e-15L;
constexpr extended kHalfPiExtended = 1.5707963267948966192313216916397514L;
constexpr double kHalfPi = 1.5707963267948966;

// Up to this many multiplications IntPower runs its loop exactly. Beyond, a base so close to 1
// that neither an overflow nor a fixed point has stopped the loop yet takes the extended power:
// 2^31 exact steps take many seconds, and a Draw evaluates a program 1002 times.
constexpr std::int64_t kExactPowerSteps = 1 << 16;
constexpr extended kSmallestNormal = 2.2250738585072013830902327173324041e-308L;  // 2^-1022

void fail(std::string& ErrText, std::string_view message) {
  ErrText.assign(message);
}

// Rounding a double to a 32-bit integer, ties to even, by the SSE conversion; its one
// out-of-range answer (INT32_MIN) goes to the checked rounding, which faults where it must.
inline std::int32_t roundDouble(double v) {
  const std::int32_t n = _mm_cvtsd_si32(_mm_set_sd(v));
  if (__builtin_expect(n == INT32_MIN, 0)) return roundToInt32(v);
  return n;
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

// "^": an integral exponent takes IntPower for every base; otherwise a base above the tolerance
// takes exp(y ln x) with the product kept in extended; otherwise the power is refused.
template <bool Fma>
[[gnu::always_inline]] inline double intPower(double x, std::int32_t n);

template <bool Fma>
[[gnu::always_inline]] inline double power(double x, double y, std::string& ErrText) {
  const std::int32_t n = roundDouble(y);
  if (static_cast<double>(n) == y) return intPower<Fma>(x, n);
  if (static_cast<extended>(x) > kTolerance) {
    return storeDouble(x87::exp(static_cast<extended>(y) * x87::ln(x)));
  }
  fail(ErrText, kMsgBadPowerBase);
  return 0.0;
}

// arctan(v / sqrt(1 - v v)) with every inner value in extended; |v| < 1.
extended arcsinInner(double v) {
  const extended ev = v;
  return x87::atan(ev / x87::sqrt(1.0L - ev * ev));
}

// The rarer one-operand codes. On a domain failure ErrText takes the function's message and the
// result is meaningless.
[[gnu::noinline]] double unaryRare(unsigned char code, double v, std::string& ErrText) {
  switch (code) {
    case kOpArctan:
      return std::atan(v);
    case kOpTan: {
      // The sine is divided unrounded, so both are taken in extended.
      const extended c = x87::cos(v);
      if (std::fabs(c) <= kTolerance) break;
      return storeDouble(x87::sin(v) / c);
    }
    case kOpArcsin:
      if (std::fabs(v) < 1.0) return storeDouble(arcsinInner(v));
      if (v == -1.0) return -kHalfPi;
      if (v == 1.0) return kHalfPi;
      break;
    case kOpArccos:
      if (std::fabs(v) < 1.0) return storeDouble(kHalfPiExtended - arcsinInner(v));
      if (v == -1.0) return kPi;
      if (v == 1.0) return 0.0;
      break;
    case kOpFactorial: {
      if (v < 0.0) break;
      const std::int32_t n = roundDouble(v);
      if (static_cast<double>(n) != v) break;
      return static_cast<double>(Factorial(n));
    }
    default:
      break;
  }
  fail(ErrText, FunctionOf(code).DomainMessage);
  return 0.0;
}

// The largest multiple of the smallest denormal that r := r ax, rounded to double, leaves
// unchanged; 0 < ax < 1.
extended denormalFixedPoint(double ax) {
  constexpr extended kUnit = 4.9406564584124654417656879286822137e-324L;  // 2^-1074
  auto moves = [&](extended k) {
    const double v = static_cast<double>(k * kUnit);
    return static_cast<double>(static_cast<extended>(v) * ax) != v;
  };
  extended k = std::floor(0.5L / (1.0L - ax)) + 2.0L;
  if (k > 4503599627370496.0L) k = 4503599627370496.0L;  // 2^52 units: the normal range
  while (k > 0.0L && moves(k)) k -= 1.0L;
  return k * kUnit;
}

// Runs the program from item 0 to its first end marker. The program is only read, so it is not
// copied. A program that lacks an operand, or leaves no value or more than one, ends with
// "Chybný výraz"; nothing is read or written outside the stack.
//
// The top of the stack lives in a local (`top`); below it, stack[1..depth-1] hold the other
// values, and stack[0] takes the spill of an empty stack's meaningless top.
template <bool Fma>
[[gnu::always_inline]] inline double evaluate(const TPostfixProgram& Program, std::string& ErrText,
                                              const TVariableSlots& Slots) {
  if (!ErrText.empty()) {
    if (IsCompileMessage(ErrText)) return 0.0;
    ErrText.clear();
  }
  double stack[kProgramSize + 1];
  int depth = 0;
  double top = 0.0;
  const TPostfixItem* item = Program.Items.data();
  const TPostfixItem* const end = item + kProgramSize;

#define PC_PUSH(value)                         \
  {                                            \
    if (depth == kProgramSize) goto malformed; \
    stack[depth] = top;                        \
    top = (value);                             \
    ++depth;                                   \
    continue;                                  \
  }
#define PC_UNARY(expr)             \
  {                                \
    if (depth < 1) goto malformed; \
    top = (expr);                  \
    continue;                      \
  }
#define PC_BINARY(expr)              \
  {                                  \
    if (depth < 2) goto malformed;   \
    const double x = stack[--depth]; \
    top = (expr);                    \
    continue;                        \
  }

  for (; item != end; ++item) {
    switch (item->Kind) {
      case kKindEnd:
        if (depth != 1) goto malformed;
        return top;
      case kKindNumber:
        PC_PUSH(item->Value)
      case 'T':
        PC_PUSH(*Slots.T)
      case 'X':
        PC_PUSH(*Slots.X)
      case 'Y':
        PC_PUSH(*Slots.Y)
      case 'R':
        PC_PUSH(*Slots.R)
      case 'S':
        PC_PUSH(*Slots.S)
      case 'Z':
        PC_PUSH(*Slots.Z)
      case 'K':
        PC_PUSH(*Slots.K)
      case 'N':
        PC_PUSH(*Slots.N)
      case '+':
        PC_BINARY(arith::add(x, top))
      case '-':
        PC_BINARY(arith::sub(x, top))
      case '*':
        PC_BINARY(arith::mul<Fma>(x, top))
      case '/':
        if (depth < 2) goto malformed;
        if (std::fabs(static_cast<extended>(top)) < kTolerance) {
          fail(ErrText, kMsgDivisionByZero);
          return 0.0;
        }
        PC_BINARY(arith::div<Fma>(x, top))
      case '^':
        if (depth < 2) goto malformed;
        {
          const double x = stack[--depth];
          top = power<Fma>(x, top, ErrText);
          if (!ErrText.empty()) return 0.0;
        }
        continue;
      case kOpNegate:
        PC_UNARY(-top)
      case kOpSin:
        PC_UNARY(sine(top))
      case kOpCos:
        PC_UNARY(cosine(top))
      case kOpSqr:
        PC_UNARY(arith::mul<Fma>(top, top))
      case kOpAbs:
        PC_UNARY(std::fabs(top))
      case kOpExp:
        PC_UNARY(storeDouble(std::exp(top)))
      case kOpLn:
        if (depth < 1) goto malformed;
        if (static_cast<extended>(top) <= kTolerance) {
          fail(ErrText, FunctionOf(kOpLn).DomainMessage);
          return 0.0;
        }
        PC_UNARY(std::log(top))
      case kOpSqrt:
        if (depth < 1) goto malformed;
        if (top < 0.0) {
          fail(ErrText, FunctionOf(kOpSqrt).DomainMessage);
          return 0.0;
        }
        PC_UNARY(arith::sqrt<Fma>(top))
      case kOpArctan:
      case kOpTan:
      case kOpArcsin:
      case kOpArccos:
      case kOpFactorial:
        if (depth < 1) goto malformed;
        top = unaryRare(item->Kind, top, ErrText);
        if (!ErrText.empty()) return 0.0;
        continue;
      default:
        goto malformed;
    }
  }
#undef PC_PUSH
#undef PC_UNARY
#undef PC_BINARY
malformed:
  fail(ErrText, kMsgBadExpressionEval);
  return 0.0;
}

// r := r x, rounded to double after each of the |n| multiplications; then 1 / r for a negative
// n. The loop stops early where the rest cannot change the magnitude (zero, one, a denormal that
// the base no longer moves) and the sign is then settled by the parity of the steps left; an
// overflow faults at the step where it happens, as the multiplication loop would.
template <bool Fma>
[[gnu::always_inline]] inline double intPower(double x, std::int32_t n) {
  const std::int64_t m = n < 0 ? -static_cast<std::int64_t>(n) : n;
  double r = 1.0;
  std::int64_t done = 0;
  const std::int64_t exactSteps = m < kExactPowerSteps ? m : kExactPowerSteps;
  while (done < exactSteps) {
    const double next = arith::mul<Fma>(r, x);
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

// The evaluator in two copies: one that takes its exact errors from the fused multiply-add,
// for processors that have it, and one without.
double evaluateDefault(const TPostfixProgram& Program, std::string& ErrText,
                       const TVariableSlots& Slots) {
  return evaluate<false>(Program, ErrText, Slots);
}

[[gnu::target("fma")]] double evaluateFma(const TPostfixProgram& Program, std::string& ErrText,
                                          const TVariableSlots& Slots) {
  return evaluate<true>(Program, ErrText, Slots);
}

[[gnu::target("fma")]] double intPowerFma(double x, std::int32_t n) {
  return intPower<true>(x, n);
}

const bool kHasFma = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("fma") != 0;
}();

}  // namespace

double EvaluateProgram(const TPostfixProgram& Program, std::string& ErrText,
                       const TVariableSlots& Slots) {
  return kHasFma ? evaluateFma(Program, ErrText, Slots) : evaluateDefault(Program, ErrText, Slots);
}

double IntPower(double x, std::int32_t n) {
  return kHasFma ? intPowerFma(x, n) : intPower<false>(x, n);
}

// n (n - 1) ... 2 in 32-bit arithmetic keeping the low 32 bits; 1 for n at most 1. From 34 on
// the product holds 2^32 and is 0, so the loop stops there whatever n is.
std::int32_t Factorial(std::int32_t n) {
  std::uint32_t product = 1;
  for (std::int32_t k = 2; k <= n && product != 0; ++k) product *= static_cast<std::uint32_t>(k);
  return static_cast<std::int32_t>(product);
}

}  // namespace paramcurve
