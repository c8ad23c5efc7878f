// Postfix evaluation on a value stack, with the domain tests before the operations they guard:
// one value of T at a time (evaluate), or a whole run of T values at once (evaluateBlock), each
// in copies for the model itself, the plain processor and the one with the fused multiply-add.
// Both evaluators take every value from the same operations below.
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
// Over a run of T values two shortcuts are proven exact: a product with a constant of at most
// 11 significant bits, and a quotient by a constant power of two, fit the 64-bit significand,
// so the plain result is the model's and only the overflow is checked (arith.h).
#include <emmintrin.h>
// The C library's view of the processor. Its header is written for C and GCC's C++: clang's C++
// knows no _Bool, so it is spelt bool while the header is read.
#if defined(__clang__)
#define _Bool bool
#include <sys/platform/x86.h>
#undef _Bool
#else
#include <sys/platform/x86.h>
#endif

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

// The domain tests, each before the operation it guards. The system compares with the
// extended value nearest 10^-15, which lies between the double nearest 10^-15 and the double
// below it: for a double v, "|v| < that value" is "|v| < the double nearest 10^-15", and
// "v <= that value" is "v < the double nearest 10^-15". So the tests need no extended compare.
constexpr double kToleranceDouble = 1e-15;
static_assert(kToleranceDouble > kTolerance &&
              std::bit_cast<double>(std::bit_cast<std::uint64_t>(kToleranceDouble) - 1) <
                  kTolerance);
inline bool divisorRefused(double b) {
  return std::fabs(b) < kToleranceDouble;
}
inline bool logRefused(double v) {
  return v < kToleranceDouble;
}
inline bool rootRefused(double v) {
  return v < 0.0;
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

// "^": an integral exponent takes IntPower for every base; otherwise a base above the tolerance
// takes exp(y ln x) with the product kept in extended; otherwise the power is refused.
template <EvalPath P>
[[gnu::always_inline]] inline double intPower(double x, std::int32_t n);

template <EvalPath P>
[[gnu::always_inline]] inline double power(double x, double y, std::string& ErrText) {
  const std::int32_t n = roundDouble(y);
  if (static_cast<double>(n) == y) return intPower<P>(x, n);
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
//
// With At, each item's index is stored there before the item runs, so that a fault leaves it
// at the item that raised it. The fast copies are given a constant null and keep no trace.
template <EvalPath P>
[[gnu::always_inline]] inline double evaluate(const TPostfixProgram& Program, std::string& ErrText,
                                              const TVariableSlots& Slots, int* At = nullptr) {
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
    if (At != nullptr) *At = static_cast<int>(item - Program.Items.data());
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
        PC_BINARY(add<P>(x, top))
      case '-':
        PC_BINARY(sub<P>(x, top))
      case '*':
        PC_BINARY(mul<P>(x, top))
      case '/':
        if (depth < 2) goto malformed;
        if (divisorRefused(top)) {
          fail(ErrText, kMsgDivisionByZero);
          return 0.0;
        }
        PC_BINARY(div<P>(x, top))
      case '^':
        if (depth < 2) goto malformed;
        {
          const double x = stack[--depth];
          top = power<P>(x, top, ErrText);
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
        PC_UNARY(mul<P>(top, top))
      case kOpAbs:
        PC_UNARY(std::fabs(top))
      case kOpExp:
        PC_UNARY(exponential(top))
      case kOpLn:
        if (depth < 1) goto malformed;
        if (logRefused(top)) {
          fail(ErrText, FunctionOf(kOpLn).DomainMessage);
          return 0.0;
        }
        PC_UNARY(std::log(top))
      case kOpSqrt:
        if (depth < 1) goto malformed;
        if (rootRefused(top)) {
          fail(ErrText, FunctionOf(kOpSqrt).DomainMessage);
          return 0.0;
        }
        PC_UNARY(root<P>(top))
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
  if (At != nullptr) *At = kProgramSize;  // no end marker among the items
malformed:
  fail(ErrText, kMsgBadExpressionEval);
  return 0.0;
}

// r := r x, rounded to double after each of the |n| multiplications; then 1 / r for a negative
// n. The loop stops early where the rest cannot change the magnitude (zero, one, a denormal that
// the base no longer moves) and the sign is then settled by the parity of the steps left; an
// overflow faults at the step where it happens, as the multiplication loop would.
template <EvalPath P>
[[gnu::always_inline]] inline double intPower(double x, std::int32_t n) {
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

// The block evaluator: one program over a column of T values, an item at a time across the
// column, so that the dispatch is paid once per item and chunk rather than once per item and
// value. Every value is computed by the same operations as in evaluate(); only the order of
// the work differs, which no result depends on.

// The values of T are taken this many at a time, so that the columns stay in the first cache.
constexpr int kChunk = 64;

// An operand: a column of values, or one value that holds at every step.
struct Column {
  const double* at;  // nullptr: `value` at every step
  double value;
};

// The depth of stack that the program needs, checked as the scalar loop checks it at every
// step; -1 where the scalar loop would end in "Chybný výraz" (the same at every step).
int blockDepth(const TPostfixProgram& Program) {
  int depth = 0, most = 0;
  for (const TPostfixItem& item : Program.Items) {
    const unsigned char k = item.Kind;
    if (k == kKindEnd) return depth == 1 ? most : -1;
    if (k == kKindNumber || isVariableLetter(k)) {
      if (depth == kProgramSize) return -1;
      if (++depth > most) most = depth;
    } else if (k == '+' || k == '-' || k == '*' || k == '/' || k == '^') {
      if (depth < 2) return -1;
      --depth;
    } else if (isOpCode(k)) {
      if (depth < 1) return -1;
    } else {
      return -1;
    }
  }
  return -1;
}

enum class Binary : std::uint8_t { Add, Sub, Mul, MulShort, Div, DivShort, Power, IntPower };

// One step of a two-operand item. `refused` is set where the scalar loop would give a message.
template <EvalPath P, Binary Op>
[[gnu::always_inline]] inline double binaryStep(double x, double y, std::int32_t n, bool& refused) {
  if constexpr (Op == Binary::Add) return add<P>(x, y);
  if constexpr (Op == Binary::Sub) return sub<P>(x, y);
  if constexpr (Op == Binary::Mul) return mul<P>(x, y);
  if constexpr (Op == Binary::MulShort) {
    const double p = x * y;
    if (__builtin_expect(arith::shortProductHolds(p), 1)) return p;
    return arith::mulSlow(x, y);
  }
  if constexpr (Op == Binary::Div || Op == Binary::DivShort) {
    refused |= divisorRefused(y);
    return refused ? 0.0 : div<P>(x, y);
  }
  if constexpr (Op == Binary::IntPower) return intPower<P>(x, n);
  if constexpr (Op == Binary::Power) {
    std::string err;
    const double v = power<P>(x, y, err);
    refused |= !err.empty();
    return v;
  }
}

// The operations whose plain double result the model's check can accept: over a column they
// run in two passes, the plain results with the check for all (a loop the compiler can run in
// vector registers), and only where some check failed the whole operation again.
template <Binary Op>
constexpr bool checkedInTwoPasses() {
  return Op == Binary::Add || Op == Binary::Sub || Op == Binary::Mul || Op == Binary::MulShort ||
         Op == Binary::Div || Op == Binary::DivShort;
}

template <EvalPath P, Binary Op>
[[gnu::always_inline]] inline bool plainStep(double x, double y, double& r) {
  if constexpr (Op == Binary::Add) {
    r = x + y;
    return arith::sumHolds(x, y, r);
  }
  if constexpr (Op == Binary::Sub) {
    r = x - y;
    return arith::sumHolds(x, -y, r);
  }
  if constexpr (Op == Binary::Mul) {
    r = x * y;
    return arith::productHolds<P == EvalPath::Fma>(x, y, r);
  }
  if constexpr (Op == Binary::MulShort) {
    r = x * y;
    return arith::shortProductHolds(r);
  }
  if constexpr (Op == Binary::Div) {
    r = x / y;
    return !divisorRefused(y) & arith::quotientHolds<P == EvalPath::Fma>(x, y, r);
  }
  if constexpr (Op == Binary::DivShort) {
    r = x / y;
    return arith::shortProductHolds(r);
  }
  return false;
}

template <EvalPath P, Binary Op, bool XColumn, bool YColumn>
[[gnu::always_inline]] inline void binaryLoop(const Column& a, const Column& b, double* out, int n,
                                              std::int32_t exponent, bool& refused) {
  auto x = [&](int i) { return XColumn ? a.at[i] : a.value; };
  auto y = [&](int i) { return YColumn ? b.at[i] : b.value; };
  if constexpr (P != EvalPath::Model && checkedInTwoPasses<Op>()) {
    std::uint64_t holds = 1;  // as wide as the values, so that the loop vectorises
    for (int i = 0; i < n; ++i) {
      double r;
      holds &= static_cast<std::uint64_t>(plainStep<P, Op>(x(i), y(i), r));
      out[i] = r;
    }
    if (__builtin_expect(holds != 0, 1)) return;
  }
  for (int i = 0; i < n; ++i) out[i] = binaryStep<P, Op>(x(i), y(i), exponent, refused);
}

template <EvalPath P, Binary Op>
[[gnu::always_inline]] inline void binaryColumns(Column& a, const Column& b, double* out, int n,
                                                 std::int32_t exponent, bool& refused) {
  if (a.at == nullptr && b.at == nullptr) {
    a.value = binaryStep<P, Op>(a.value, b.value, exponent, refused);
    return;
  }
  if (a.at != nullptr && b.at != nullptr) {
    binaryLoop<P, Op, true, true>(a, b, out, n, exponent, refused);
  } else if (a.at != nullptr) {
    binaryLoop<P, Op, true, false>(a, b, out, n, exponent, refused);
  } else {
    binaryLoop<P, Op, false, true>(a, b, out, n, exponent, refused);
  }
  a = Column{out, 0.0};
}

// One step of a one-operand item.
template <EvalPath P, unsigned char Code>
[[gnu::always_inline]] inline double unaryStep(double v, bool& refused) {
  if constexpr (Code == kOpNegate) return -v;
  if constexpr (Code == kOpSin) return sine(v);
  if constexpr (Code == kOpCos) return cosine(v);
  if constexpr (Code == kOpSqr) return mul<P>(v, v);
  if constexpr (Code == kOpAbs) return std::fabs(v);
  if constexpr (Code == kOpExp) return exponential(v);
  if constexpr (Code == kOpLn) {
    refused |= logRefused(v);
    return refused ? 0.0 : std::log(v);
  }
  if constexpr (Code == kOpSqrt) {
    refused |= rootRefused(v);
    return refused ? 0.0 : root<P>(v);
  }
}

// The square and the root, like the two-operand operations above, in two passes.
template <EvalPath P, unsigned char Code>
[[gnu::always_inline]] inline bool plainUnaryStep(double v, double& r) {
  if constexpr (Code == kOpSqr) {
    r = v * v;
    return arith::productHolds<P == EvalPath::Fma>(v, v, r);
  }
  if constexpr (Code == kOpSqrt) {
    r = std::sqrt(v);
    return !rootRefused(v) & arith::rootHolds<P == EvalPath::Fma>(v, r);
  }
  return false;
}

template <EvalPath P, unsigned char Code>
[[gnu::always_inline]] inline void unaryColumn(Column& a, double* out, int n, bool& refused) {
  if (a.at == nullptr) {
    a.value = unaryStep<P, Code>(a.value, refused);
    return;
  }
  const double* const in = a.at;
  a = Column{out, 0.0};
  if constexpr (P != EvalPath::Model && (Code == kOpSqr || Code == kOpSqrt)) {
    std::uint64_t holds = 1;  // as wide as the values, so that the loop vectorises
    for (int i = 0; i < n; ++i) {
      double r;
      holds &= static_cast<std::uint64_t>(plainUnaryStep<P, Code>(in[i], r));
      out[i] = r;
    }
    if (__builtin_expect(holds != 0, 1)) return;
  }
  for (int i = 0; i < n; ++i) out[i] = unaryStep<P, Code>(in[i], refused);
}

[[gnu::noinline]] void rareColumn(unsigned char code, Column& a, double* out, int n,
                                  bool& refused) {
  std::string err;
  if (a.at == nullptr) {
    a.value = unaryRare(code, a.value, err);
  } else {
    for (int i = 0; i < n && err.empty(); ++i) out[i] = unaryRare(code, a.at[i], err);
    a = Column{out, 0.0};
  }
  refused |= !err.empty();
}

// The program at Ts[0..Count-1] into Out. False as soon as any step would end in a message or a
// fault; which one comes first in the scalar order is left to the scalar evaluator.
template <EvalPath P>
[[gnu::always_inline]] inline bool evaluateBlock(const TPostfixProgram& Program,
                                                 const TVariableSlots& Slots, const double* Ts,
                                                 int Count, double* Out) {
  const int most = blockDepth(Program);
  if (most < 0) return false;
  std::vector<double> columns(static_cast<std::size_t>(2 * most) * kChunk);
  std::array<Column, kProgramSize> stack;
  try {
    for (int base = 0; base < Count; base += kChunk) {
      const int n = Count - base < kChunk ? Count - base : kChunk;
      int depth = 0;
      bool refused = false;
      for (const TPostfixItem* item = Program.Items.data(); item->Kind != kKindEnd; ++item) {
        auto push = [&](Column c) { stack[static_cast<std::size_t>(depth++)] = c; };
        switch (item->Kind) {
          case kKindNumber:
            push(Column{nullptr, item->Value});
            continue;
          case 'T':
            push(Column{Ts + base, 0.0});
            continue;
          case 'X':
            push(Column{nullptr, *Slots.X});
            continue;
          case 'Y':
            push(Column{nullptr, *Slots.Y});
            continue;
          case 'R':
            push(Column{nullptr, *Slots.R});
            continue;
          case 'S':
            push(Column{nullptr, *Slots.S});
            continue;
          case 'Z':
            push(Column{nullptr, *Slots.Z});
            continue;
          case 'K':
            push(Column{nullptr, *Slots.K});
            continue;
          case 'N':
            push(Column{nullptr, *Slots.N});
            continue;
          default:
            break;
        }
        // blockDepth has checked the operands: one or two values lie on the stack. Each level
        // of the stack has two columns; an item leaves its result in the one of its level that
        // its operand does not occupy, so that the operands stay whole until it is done.
        Column& b = stack[static_cast<std::size_t>(depth - 1)];
        Column& a = stack[static_cast<std::size_t>(depth > 1 ? depth - 2 : 0)];
        auto freeColumn = [&](int level, const Column& operand) {
          double* const first = columns.data() + static_cast<std::ptrdiff_t>(2 * level) * kChunk;
          return operand.at == first ? first + kChunk : first;
        };
        double* const inPlace = freeColumn(depth - 1, b);
        double* const result = freeColumn(depth > 1 ? depth - 2 : 0, a);
        switch (item->Kind) {
          case '+':
            binaryColumns<P, Binary::Add>(a, b, result, n, 0, refused);
            --depth;
            break;
          case '-':
            binaryColumns<P, Binary::Sub>(a, b, result, n, 0, refused);
            --depth;
            break;
          case '*':
            // A factor with a short significand makes the product exact in 64 bits: the plain
            // product is the model's (not on the model's own path, which is the reference).
            if (P != EvalPath::Model && b.at == nullptr && arith::shortSignificand(b.value)) {
              binaryColumns<P, Binary::MulShort>(a, b, result, n, 0, refused);
            } else if (P != EvalPath::Model && a.at == nullptr &&
                       arith::shortSignificand(a.value)) {
              binaryColumns<P, Binary::MulShort>(b, a, result, n, 0, refused);
              a = b;
            } else {
              binaryColumns<P, Binary::Mul>(a, b, result, n, 0, refused);
            }
            --depth;
            break;
          case '/':
            // A divisor that is a power of two (and passes the test) makes the quotient exact
            // in 64 bits, as a short factor does a product.
            if (P != EvalPath::Model && b.at == nullptr && arith::normalPowerOfTwo(b.value) &&
                !divisorRefused(b.value)) {
              binaryColumns<P, Binary::DivShort>(a, b, result, n, 0, refused);
            } else {
              binaryColumns<P, Binary::Div>(a, b, result, n, 0, refused);
            }
            --depth;
            break;
          case '^':
            if (b.at == nullptr) {
              // One exponent for every step: its rounding is done once.
              const std::int32_t e = roundDouble(b.value);
              if (e == 2 && static_cast<double>(e) == b.value) {
                // IntPower's square is the product x x (see intPower).
                const Column factor = a;
                binaryColumns<P, Binary::Mul>(a, factor, result, n, 0, refused);
                --depth;
                break;
              }
              if (static_cast<double>(e) == b.value) {
                binaryColumns<P, Binary::IntPower>(a, b, result, n, e, refused);
                --depth;
                break;
              }
            }
            binaryColumns<P, Binary::Power>(a, b, result, n, 0, refused);
            --depth;
            break;
          case kOpNegate:
            unaryColumn<P, kOpNegate>(b, inPlace, n, refused);
            break;
          case kOpSin:
            unaryColumn<P, kOpSin>(b, inPlace, n, refused);
            break;
          case kOpCos:
            unaryColumn<P, kOpCos>(b, inPlace, n, refused);
            break;
          case kOpSqr:
            unaryColumn<P, kOpSqr>(b, inPlace, n, refused);
            break;
          case kOpAbs:
            unaryColumn<P, kOpAbs>(b, inPlace, n, refused);
            break;
          case kOpExp:
            unaryColumn<P, kOpExp>(b, inPlace, n, refused);
            break;
          case kOpLn:
            unaryColumn<P, kOpLn>(b, inPlace, n, refused);
            break;
          case kOpSqrt:
            unaryColumn<P, kOpSqrt>(b, inPlace, n, refused);
            break;
          default:  // the rarer function codes; blockDepth let no other kind through
            rareColumn(item->Kind, b, inPlace, n, refused);
            break;
        }
        if (refused) return false;
      }
      const Column& r = stack[0];
      for (int i = 0; i < n; ++i) Out[base + i] = r.at != nullptr ? r.at[i] : r.value;
    }
  } catch (const FloatFault&) {
    return false;
  }
  return true;
}

// Each evaluator in its copies: the model's own (the tests' reference), one that takes its
// exact errors from the fused multiply-add, for processors that have it and AVX2 (whose four
// 64-bit lanes the column checks run in), and one without.
// The model's copy also serves an observer (At): it gives the fast copies' bits, messages and
// faults, as the agreement tests hold, and it runs only where a failure is being placed.
double evaluateModel(const TPostfixProgram& Program, std::string& ErrText,
                     const TVariableSlots& Slots, int* At = nullptr) {
  return evaluate<EvalPath::Model>(Program, ErrText, Slots, At);
}
double evaluatePlain(const TPostfixProgram& Program, std::string& ErrText,
                     const TVariableSlots& Slots) {
  return evaluate<EvalPath::Plain>(Program, ErrText, Slots);
}
[[gnu::target("fma,avx2")]] double evaluateFma(const TPostfixProgram& Program, std::string& ErrText,
                                               const TVariableSlots& Slots) {
  return evaluate<EvalPath::Fma>(Program, ErrText, Slots);
}

bool evaluateBlockModel(const TPostfixProgram& Program, const TVariableSlots& Slots,
                        const double* Ts, int Count, double* Out) {
  return evaluateBlock<EvalPath::Model>(Program, Slots, Ts, Count, Out);
}
bool evaluateBlockPlain(const TPostfixProgram& Program, const TVariableSlots& Slots,
                        const double* Ts, int Count, double* Out) {
  return evaluateBlock<EvalPath::Plain>(Program, Slots, Ts, Count, Out);
}
[[gnu::target("fma,avx2")]] bool evaluateBlockFma(const TPostfixProgram& Program,
                                                  const TVariableSlots& Slots, const double* Ts,
                                                  int Count, double* Out) {
  return evaluateBlock<EvalPath::Fma>(Program, Slots, Ts, Count, Out);
}

[[gnu::target("fma,avx2")]] double intPowerFma(double x, std::int32_t n) {
  return intPower<EvalPath::Fma>(x, n);
}

// Asked on first use, not at start-up, so that commands that never evaluate pay nothing; and
// asked of the C library, which reads what the loader already learnt of the processor, where
// the compiler's own query runs cpuid again and costs a measurable part of a whole command.
bool hasFma() {
  static const bool has = CPU_FEATURE_ACTIVE(FMA) && CPU_FEATURE_ACTIVE(AVX2);
  return has;
}

}  // namespace

bool HasFmaPath() {
  return hasFma();
}

double EvaluateProgram(const TPostfixProgram& Program, std::string& ErrText,
                       const TVariableSlots& Slots, TEvaluationObserver* observer) {
  if (__builtin_expect(observer == nullptr, 1)) {
    return hasFma() ? evaluateFma(Program, ErrText, Slots) : evaluatePlain(Program, ErrText, Slots);
  }
  // The index reached, kept through a fault; an end marker, or the end of the items, is the
  // program as a whole.
  int& at = observer->Item;
  at = -1;
  const double value = evaluateModel(Program, ErrText, Slots, &at);
  const bool onItem = at >= 0 && at < kProgramSize && Program[at].Kind != kKindEnd;
  if (ErrText.empty() || !onItem) at = -1;
  return value;
}

double EvaluateProgramOn(EvalPath path, const TPostfixProgram& Program, std::string& ErrText,
                         const TVariableSlots& Slots) {
  switch (path) {
    case EvalPath::Model:
      return evaluateModel(Program, ErrText, Slots);
    case EvalPath::Plain:
      return evaluatePlain(Program, ErrText, Slots);
    case EvalPath::Fma:
      break;
  }
  return evaluateFma(Program, ErrText, Slots);
}

bool EvaluateProgramBlock(const TPostfixProgram& Program, const TVariableSlots& Slots,
                          const double* Ts, int Count, double* Out) {
  return hasFma() ? evaluateBlockFma(Program, Slots, Ts, Count, Out)
                  : evaluateBlockPlain(Program, Slots, Ts, Count, Out);
}

bool EvaluateProgramBlockOn(EvalPath path, const TPostfixProgram& Program,
                            const TVariableSlots& Slots, const double* Ts, int Count, double* Out) {
  switch (path) {
    case EvalPath::Model:
      return evaluateBlockModel(Program, Slots, Ts, Count, Out);
    case EvalPath::Plain:
      return evaluateBlockPlain(Program, Slots, Ts, Count, Out);
    case EvalPath::Fma:
      break;
  }
  return evaluateBlockFma(Program, Slots, Ts, Count, Out);
}

double IntPower(double x, std::int32_t n) {
  return hasFma() ? intPowerFma(x, n) : intPower<EvalPath::Plain>(x, n);
}

// n (n - 1) ... 2 in 32-bit arithmetic keeping the low 32 bits; 1 for n at most 1. From 34 on
// the product holds 2^32 and is 0, so the loop stops there whatever n is.
std::int32_t Factorial(std::int32_t n) {
  std::uint32_t product = 1;
  for (std::int32_t k = 2; k <= n && product != 0; ++k) product *= static_cast<std::uint32_t>(k);
  return static_cast<std::int32_t>(product);
}

}  // namespace paramcurve
