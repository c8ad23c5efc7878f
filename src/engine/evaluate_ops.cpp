#include "engine/evaluate_ops.h"

namespace paramcurve {

using namespace evaluation;

namespace {

// arctan(v / sqrt(1 - v v)) with every inner value in extended; |v| < 1.
extended arcsinInner(double v) {
  const extended ev = v;
  return x87::atan(ev / x87::sqrt(1.0L - ev * ev));
}

[[gnu::target("fma,avx2")]] double intPowerFma(double x, std::int32_t n) {
  return intPower<EvalPath::Fma>(x, n);
}

}  // namespace

namespace domain {

bool tangentRefused(double /*below*/, double top) {
  return std::fabs(x87::cos(top)) <= evaluation::kTolerance;
}

bool powerRefused(double below, double top) {
  return static_cast<double>(roundDouble(top)) != top &&
         !(static_cast<extended>(below) > evaluation::kTolerance);
}

bool factorialRefused(double /*below*/, double top) {
  return top < 0.0 || static_cast<double>(roundDouble(top)) != top;
}

}  // namespace domain

namespace evaluation {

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

double unaryRare(unsigned char code, double v, std::string& ErrText) {
  switch (code) {
    case kOpArctan:
      return std::atan(v);
    case kOpTan: {
      // The sine is divided unrounded, so both are taken in extended; the cosine once, for the
      // test (domain::tangentRefused) and the quotient.
      const extended c = x87::cos(v);
      if (std::fabs(c) <= kTolerance) break;
      return storeDouble(x87::sin(v) / c);
    }
    case kOpArcsin:
      if (refused<kOpArcsin>(v)) break;
      if (std::fabs(v) < 1.0) return storeDouble(arcsinInner(v));
      return v < 0.0 ? -kHalfPi : kHalfPi;
    case kOpArccos:
      if (refused<kOpArccos>(v)) break;
      if (std::fabs(v) < 1.0) return storeDouble(kHalfPiExtended - arcsinInner(v));
      return v < 0.0 ? kPi : 0.0;
    case kOpFactorial:
      if (refused<kOpFactorial>(v)) break;
      return static_cast<double>(Factorial(roundDouble(v)));
    default:
      break;
  }
  fail(ErrText, FindOperation(code)->DomainMessage);
  return 0.0;
}

}  // namespace evaluation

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
