// The fast operations must give the x87 model's bits (and faults) for every operand pair.
#include "engine/arith.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "support/test_support.h"

namespace paramcurve {
namespace {

using test::PrintTo;

// The model itself: the exact result rounded to 64 bits, then to double.
double model(char op, double a, double b) {
  const extended x = a;
  switch (op) {
    case '+':
      return storeDouble(x + b);
    case '-':
      return storeDouble(x - b);
    case '*':
      return storeDouble(x * b);
    default:
      return storeDouble(checkedDivide(x, b));
  }
}

template <bool Fma>
[[gnu::always_inline]] inline double fastOp(char op, double a, double b) {
  switch (op) {
    case '+':
      return arith::add(a, b);
    case '-':
      return arith::sub(a, b);
    case '*':
      return arith::mul<Fma>(a, b);
    default:
      return arith::div<Fma>(a, b);
  }
}

// Without the fused multiply-add, and with it where the processor has one.
double fast(char op, double a, double b) {
  return fastOp<false>(op, a, b);
}
[[gnu::target("fma")]] double fastFma(char op, double a, double b) {
  return fastOp<true>(op, a, b);
}
const bool kHasFma = __builtin_cpu_supports("fma") != 0;

std::string bits(char op, double a, double b, double (*f)(char, double, double)) {
  try {
    return std::to_string(std::bit_cast<std::uint64_t>(f(op, a, b)));
  } catch (const FloatFault& e) {
    return e.what();
  }
}

// Doubles whose significands hold few set bits, so that sums, products and quotients often
// land exactly on or next to a midpoint, plus ordinary random doubles.
class Operands {
 public:
  explicit Operands(std::uint64_t seed) : rng_(seed) {}
  double next(int exponentSpread) {
    std::uint64_t frac = 0;
    switch (rng_() % 3) {
      case 0:
        frac = rng_() & ((1ull << 52) - 1);
        break;
      case 1:
        for (int i = 0; i < 3; ++i) frac |= 1ull << (rng_() % 52);
        break;
      default:
        frac = ((1ull << 52) - 1) ^ (1ull << (rng_() % 52));  // all ones but one
        break;
    }
    const auto spread =
        static_cast<std::int64_t>(rng_() % static_cast<std::uint64_t>(2 * exponentSpread + 1)) -
        exponentSpread;
    const std::uint64_t exponent = static_cast<std::uint64_t>(1023 + spread);
    const std::uint64_t sign = (rng_() & 1) << 63;
    return std::bit_cast<double>(sign | (exponent << 52) | frac);
  }

 private:
  std::mt19937_64 rng_;
};

struct SpreadCase {
  const char* name;
  int exponentSpread;
};

class FastArithmetic : public testing::TestWithParam<SpreadCase> {};

TEST_P(FastArithmetic, GivesTheModelsBitsAndFaults) {
  Operands gen(42 + static_cast<std::uint64_t>(GetParam().exponentSpread));
  int mismatches = 0;
  int doubleRoundingCases = 0;  // where one rounding differs from two: the cases that matter
  for (int i = 0; i < 300000 && mismatches < 5; ++i) {
    const double a = gen.next(GetParam().exponentSpread);
    double b = gen.next(GetParam().exponentSpread);
    if (i % 7 == 0) b = -a * 0.5;  // cancellation
    for (char op : {'+', '-', '*', '/'}) {
      const std::string want = bits(op, a, b, model);
      const std::string got = bits(op, a, b, fast);
      if (kHasFma) {
        const std::string gotFma = bits(op, a, b, fastFma);
        if (want != gotFma) {
          ++mismatches;
          ADD_FAILURE() << a << ' ' << op << ' ' << b << ": model " << want << ", fma " << gotFma;
        }
      }
      if (want != bits(op, a, b, [](char o, double x, double y) {
            return o == '+' ? x + y : o == '-' ? x - y : o == '*' ? x * y : x / y;
          })) {
        ++doubleRoundingCases;
      }
      if (want != got) {
        ++mismatches;
        ADD_FAILURE() << a << ' ' << op << ' ' << b << ": model " << want << ", fast " << got;
      }
    }
  }
  if (GetParam().exponentSpread < 100) {
    EXPECT_GT(doubleRoundingCases, 20);
  }
  std::printf("double-rounding cases met: %d\n", doubleRoundingCases);
}

INSTANTIATE_TEST_SUITE_P(Ranges, FastArithmetic,
                         testing::Values(SpreadCase{"Near", 4}, SpreadCase{"Wide", 60},
                                         SpreadCase{"Extreme", 1023}),
                         test::CaseName());

[[gnu::target("fma")]] double sqrtFma(double v) {
  return arith::sqrt<true>(v);
}

TEST(FastSqrtTest, GivesTheModelsBits) {
  Operands gen(7);
  int checked = 0;
  for (int i = 0; i < 300000; ++i) {
    const double v = std::fabs(gen.next(i % 2 ? 8 : 1023));
    long double root;
    __asm__("fsqrt" : "=t"(root) : "0"(static_cast<long double>(v)));
    const auto want = std::bit_cast<std::uint64_t>(static_cast<double>(root));
    ASSERT_EQ(std::bit_cast<std::uint64_t>(arith::sqrt<false>(v)), want) << "sqrt(" << v << ")";
    if (kHasFma) {
      ASSERT_EQ(std::bit_cast<std::uint64_t>(sqrtFma(v)), want) << "fma sqrt(" << v << ")";
    }
    ++checked;
  }
  EXPECT_EQ(arith::sqrt<false>(0.0), 0.0);
  EXPECT_EQ(arith::sqrt<false>(4.0), 2.0);
  EXPECT_EQ(checked, 300000);
}

// Just below 1 (or 1 scaled by a power of four) the root lies a hair below the midpoint under
// the next power of two: the one rounding gives the double below, the model's two give the
// power of two. The computed error there is exactly half a unit, which is no exact midpoint.
TEST(FastSqrtTest, RootsAHairBelowAMidpointTakeTheModelsRounding) {
  const struct {
    double v, root;
  } cases[] = {
      {0x1.fffffffffffffp-1, 1.0}, {0x1.fffffffffffffp+1, 2.0}, {0x1.fffffffffffffp-101, 0x1p-50}};
  for (const auto& c : cases) {
    long double root;
    __asm__("fsqrt" : "=t"(root) : "0"(static_cast<long double>(c.v)));
    EXPECT_EQ(static_cast<double>(root), c.root) << "the model's sqrt(" << c.v << ")";
    EXPECT_EQ(arith::sqrt<false>(c.v), c.root) << "sqrt(" << c.v << ")";
    if (kHasFma) {
      EXPECT_EQ(sqrtFma(c.v), c.root) << "fma sqrt(" << c.v << ")";
    }
  }
}

// A factor whose significand spans at most 11 bits, or a divisor that is a power of two, makes
// the exact result fit 64 bits: the plain result, or the overflow fault, is the model's.
TEST(ExactShortcutsTest, ShortFactorsAndPowerOfTwoDivisorsGiveTheModelsBits) {
  Operands gen(11);
  std::mt19937_64 rng(5);
  int shortFactors = 0;
  for (int i = 0; i < 200000; ++i) {
    const double a = gen.next(i % 2 ? 6 : 1023);
    // A random 1..11-bit odd significand at a random scale, or a random power of two.
    const int bitsWide = 1 + static_cast<int>(rng() % 11);
    const auto odd = static_cast<double>((rng() & ((1ull << bitsWide) - 1)) | 1ull);
    const int scale = static_cast<int>(rng() % 2100) - 1080;
    const double c = std::ldexp(odd, scale);
    if (c == 0.0 || !std::isfinite(c)) continue;
    ASSERT_TRUE(arith::shortSignificand(c)) << c;
    ++shortFactors;
    const std::string want = bits('*', a, c, model);
    const std::string got = bits('*', a, c, [](char, double x, double y) {
      const double p = x * y;
      return arith::shortProductHolds(p) ? p : arith::mulSlow(x, y);
    });
    ASSERT_EQ(got, want) << a << " * " << c;
    const double d = std::ldexp(1.0, scale / 2);
    if (arith::normalPowerOfTwo(d)) {
      const std::string wantQ = bits('/', a, d, model);
      const std::string gotQ = bits('/', a, d, [](char, double x, double y) {
        const double q = x / y;
        return arith::shortProductHolds(q) ? q : arith::divSlow(x, y);
      });
      ASSERT_EQ(gotQ, wantQ) << a << " / " << d;
    }
  }
  EXPECT_GT(shortFactors, 150000);
  EXPECT_FALSE(arith::shortSignificand(1.1));
  EXPECT_FALSE(arith::shortSignificand(4097.0));  // 13 bits
  EXPECT_TRUE(arith::shortSignificand(2047.0));   // 11 bits
  EXPECT_FALSE(arith::shortSignificand(2049.0));  // 12 bits
  EXPECT_FALSE(arith::normalPowerOfTwo(3.0));
  EXPECT_FALSE(arith::normalPowerOfTwo(0x1p-1074));  // a denormal
}

struct PairCase {
  const char* name;
  char op;
  double a, b;
};

class KnownTies : public testing::TestWithParam<PairCase> {};

TEST_P(KnownTies, TakeTheModelsRounding) {
  const auto& c = GetParam();
  EXPECT_EQ(bits(c.op, c.a, c.b, fast), bits(c.op, c.a, c.b, model));
  if (kHasFma) {
    EXPECT_EQ(bits(c.op, c.a, c.b, fastFma), bits(c.op, c.a, c.b, model));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, KnownTies,
    testing::Values(
        // 1 + (2^-53 + 2^-64): a tie after the first rounding, so the model gives 1.
        PairCase{"SumTie", '+', 1.0, 0x1p-53 + 0x1p-64},
        PairCase{"SumBelowPowerOfTwo", '+', 2.0, -(0x1p-54 + 0x1p-65)},
        // (1 + 2^-26)(1 + 2^-27 + 2^-38): 2^-53 + 2^-64 + ... in the product's tail.
        PairCase{"ProductTie", '*', 1.0 + 0x1p-26, 1.0 + 0x1p-27 + 0x1p-38},
        PairCase{"ProductOverflow", '*', 0x1p1000, 0x1p24},
        PairCase{"ProductAtTheTop", '*', 0x1.fffffffffffffp1023, 1.0},
        PairCase{"ProductUnderflow", '*', 0x1p-1000, 0x1p-60},
        PairCase{"DenormalOperand", '*', 0x1p-1070, 0x1p+600},
        PairCase{"ZeroTimesNegative", '*', 0.0, -3.0}, PairCase{"NegativeZeroSum", '+', -0.0, -0.0},
        PairCase{"ExactCancellation", '-', 0.1, 0.1},
        PairCase{"QuotientOverflow", '/', 0x1p1000, 0x1p-100},
        PairCase{"QuotientOfZero", '/', -0.0, 5.0}, PairCase{"Third", '/', 1.0, 3.0}),
    test::CaseName());

}  // namespace
}  // namespace paramcurve
