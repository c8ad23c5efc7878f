// Postfix evaluation on a value stack, with the domain tests before the operations they guard.
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "engine/x87.h"

namespace paramcurve {
namespace {

// The extended value nearest 10^-15. It lies below the double nearest 10^-15, so that double
// passes every "at or below the tolerance" test.
constexpr extended kTolerance = 1e-15L;
constexpr extended kHalfPiExtended = 1.5707963267948966192313216916397514L;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;

// Below this many multiplications IntPower runs its loop exactly. Beyond, a base so close to 1
// that neither an overflow nor a fixed point has stopped the loop yet takes the extended power.
constexpr std::int64_t kExactPowerSteps = 1 << 16;
constexpr extended kSmallestNormal = 2.2250738585072013830902327173324041e-308L;  // 2^-1022

void fail(std::string& ErrText, std::string_view message) {
  ErrText.assign(message);
}

// "^": an integral exponent takes IntPower for every base; otherwise a base above the tolerance
// takes exp(y ln x) with the product kept in extended; otherwise the power is refused.
bool power(double x, double y, double& result, std::string& ErrText) {
  const std::int32_t n = roundToInt32(y);
  if (static_cast<double>(n) == y) {
    result = IntPower(x, n);
    return true;
  }
  if (static_cast<extended>(x) > kTolerance) {
    result = storeDouble(x87::exp(static_cast<extended>(y) * x87::ln(x)));
    return true;
  }
  fail(ErrText, kMsgBadPowerBase);
  return false;
}

// arctan(v / sqrt(1 - v v)) with every inner value in extended; |v| < 1.
extended arcsinInner(double v) {
  const extended ev = v;
  return x87::atan(ev / x87::sqrt(1.0L - ev * ev));
}

// One-operand codes: v is replaced by the result. False with ErrText set on a domain failure.
bool unary(unsigned char code, double& v, std::string& ErrText) {
  switch (code) {
    case kOpNegate:
      v = -v;
      return true;
    case kOpSin:
      v = storeDouble(x87::sin(v));
      return true;
    case kOpCos:
      v = storeDouble(x87::cos(v));
      return true;
    case kOpExp:
      v = storeDouble(x87::exp(v));
      return true;
    case kOpLn:
      if (static_cast<extended>(v) <= kTolerance) break;
      v = storeDouble(x87::ln(v));
      return true;
    case kOpArctan:
      v = storeDouble(x87::atan(v));
      return true;
    case kOpTan: {
      // The sine is divided unrounded; a cosine of magnitude 2^63 or more counts as 0.
      const extended c = x87::cos(v);
      if (std::fabs(c) <= kTolerance) break;
      v = storeDouble(x87::sin(v) / c);
      return true;
    }
    case kOpSqr:
      v = storeDouble(static_cast<extended>(v) * v);
      return true;
    case kOpSqrt:
      if (v < 0.0) break;
      v = storeDouble(x87::sqrt(v));
      return true;
    case kOpAbs:
      v = std::fabs(v);
      return true;
    case kOpArcsin:
      if (std::fabs(v) < 1.0) {
        v = storeDouble(arcsinInner(v));
        return true;
      }
      if (v == -1.0 || v == 1.0) {
        v = v < 0 ? -kHalfPi : kHalfPi;
        return true;
      }
      break;
    case kOpArccos:
      if (std::fabs(v) < 1.0) {
        v = storeDouble(kHalfPiExtended - arcsinInner(v));
        return true;
      }
      if (v == -1.0 || v == 1.0) {
        v = v < 0 ? kPi : 0.0;
        return true;
      }
      break;
    case kOpFactorial: {
      if (v < 0.0) break;
      const std::int32_t n = roundToInt32(v);
      if (static_cast<double>(n) != v) break;
      v = static_cast<double>(Factorial(n));
      return true;
    }
    default:
      fail(ErrText, kMsgBadExpressionEval);
      return false;
  }
  switch (code) {
    case kOpLn:
      fail(ErrText, kMsgBadLogArgument);
      break;
    case kOpTan:
      fail(ErrText, kMsgUndefinedTangent);
      break;
    case kOpSqrt:
      fail(ErrText, kMsgNegativeSqrtArgument);
      break;
    case kOpArcsin:
      fail(ErrText, kMsgBadArcsinArgument);
      break;
    case kOpArccos:
      fail(ErrText, kMsgBadArccosArgument);
      break;
    default:
      fail(ErrText, kMsgBadFactorialArgument);
      break;
  }
  return false;
}

// Two-operand operators: x is the entry below the top, y the top.
bool binary(unsigned char op, double& x, double y, std::string& ErrText) {
  switch (op) {
    case '+':
      x = storeDouble(static_cast<extended>(x) + y);
      return true;
    case '-':
      x = storeDouble(static_cast<extended>(x) - y);
      return true;
    case '*':
      x = storeDouble(static_cast<extended>(x) * y);
      return true;
    case '/':
      if (std::fabs(static_cast<extended>(y)) < kTolerance) {
        fail(ErrText, kMsgDivisionByZero);
        return false;
      }
      x = storeDouble(static_cast<extended>(x) / y);
      return true;
    case '^':
      return power(x, y, x, ErrText);
    default:
      fail(ErrText, kMsgBadExpressionEval);
      return false;
  }
}

const double* slotOf(unsigned char kind, const TVariableSlots& s) {
  switch (kind) {
    case 'X':
      return s.X;
    case 'Y':
      return s.Y;
    case 'T':
      return s.T;
    case 'R':
      return s.R;
    case 'S':
      return s.S;
    case 'Z':
      return s.Z;
    case 'K':
      return s.K;
    case 'N':
      return s.N;
    default:
      return nullptr;
  }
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

}  // namespace

// Runs the program from item 0 to its first end marker. The program is only read, so it is not
// copied. A program that lacks an operand, or leaves no value or more than one, ends with
// "Chybný výraz"; nothing is read or written outside the 256-entry stack.
double EvaluateProgram(const TPostfixProgram& Program, std::string& ErrText,
                       const TVariableSlots& Slots) {
  if (!ErrText.empty()) {
    if (ErrText == kMsgBadExpression || ErrText == kMsgBadNumber) return 0.0;
    ErrText.clear();
  }
  double stack[kProgramSize];
  int top = -1;
  for (int i = 0; i < kProgramSize; ++i) {
    const TPostfixItem& item = Program[i];
    const unsigned char kind = item.Kind;
    if (kind == kKindEnd) break;
    if (kind == kKindNumber || isVariableLetter(kind)) {
      if (top + 1 >= kProgramSize) break;
      stack[++top] = kind == kKindNumber ? item.Value : *slotOf(kind, Slots);
    } else if (isOpCode(kind)) {
      if (top < 0) break;
      if (!unary(kind, stack[top], ErrText)) return 0.0;
    } else {
      if (top < 1) {
        top = -1;
        break;
      }
      --top;
      if (!binary(kind, stack[top], stack[top + 1], ErrText)) return 0.0;
    }
    if (i + 1 == kProgramSize) top = -1;  // no end marker: not a program of the compiler's
  }
  if (top != 0) {
    fail(ErrText, kMsgBadExpressionEval);
    return 0.0;
  }
  return stack[0];
}

// r := r x, rounded to double after each of the |n| multiplications; then 1 / r for a negative
// n. The loop stops early where the rest cannot change the magnitude (zero, one, a denormal that
// the base no longer moves) and the sign is then settled by the parity of the steps left; an
// overflow faults at the step where it happens, as the multiplication loop would.
double IntPower(double x, std::int32_t n) {
  const std::int64_t m = n < 0 ? -static_cast<std::int64_t>(n) : n;
  double r = 1.0;
  std::int64_t done = 0;
  const std::int64_t exactSteps = m < kExactPowerSteps ? m : kExactPowerSteps;
  while (done < exactSteps) {
    const double next = storeDouble(static_cast<extended>(r) * x);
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
    // reasonable time, so the remaining factor is taken at once in extended. The result may
    // differ from the loop's in its last bits.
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

// n (n - 1) ... 2 in 32-bit arithmetic keeping the low 32 bits; 1 for n at most 1. From 34 on
// the product holds 2^32 and is 0, so the loop stops there whatever n is.
std::int32_t Factorial(std::int32_t n) {
  std::uint32_t product = 1;
  for (std::int32_t k = 2; k <= n && product != 0; ++k) product *= static_cast<std::uint32_t>(k);
  return static_cast<std::int32_t>(product);
}

}  // namespace paramcurve
