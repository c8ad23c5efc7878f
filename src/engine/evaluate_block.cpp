// The block evaluator: one program over a column of T values, an item at a time across the
// column, so that the dispatch is paid once per item and chunk rather than once per item and
// value. Every value is computed by the same operations as in the scalar evaluator
// (evaluate_ops.h); only the order of the work differs, which no result depends on.
//
// Over a run of T values two shortcuts are proven exact: a product with a constant of at most
// 11 significant bits, and a quotient by a constant power of two, fit the 64-bit significand,
// so the plain result is the model's and only the overflow is checked (arith.h).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_testing.h"
#include "engine/evaluate_ops.h"
#include "engine/operations.h"

namespace paramcurve {
namespace {

using namespace evaluation;

// Every operation of the table has its case in evaluateBlock's switch (a row added there needs
// one).
static_assert(kOperations.size() == 18);
// The values of T are taken this many at a time, so that the columns stay in the first cache.
constexpr int kChunk = 64;

// An operand: a column of values, or one value that holds at every step.
struct Column {
  const double* at;  // nullptr: `value` at every step
  double value;
};

// The depth of stack that the program needs, checked as the scalar loop checks it at every
// step, with each operation's arity from the table; -1 where the scalar loop would end in
// "Chybný výraz" (the same at every step).
int blockDepth(const TPostfixProgram& Program) {
  int depth = 0, most = 0;
  for (const TPostfixItem& item : Program.Items) {
    if (item.Kind == kKindEnd) return depth == 1 ? most : -1;
    const int arity = kArity[item.Kind];
    if (arity < 0) return -1;
    if (arity == 0) {
      if (depth == kProgramSize) return -1;
      if (++depth > most) most = depth;
    } else {
      if (depth < arity) return -1;
      depth -= arity - 1;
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
    refused |= evaluation::refused<'/'>(x, y);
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
    return !evaluation::refused<'/'>(x, y) & arith::quotientHolds<P == EvalPath::Fma>(x, y, r);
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
    refused |= evaluation::refused<kOpLn>(v);
    return refused ? 0.0 : std::log(v);
  }
  if constexpr (Code == kOpSqrt) {
    refused |= evaluation::refused<kOpSqrt>(v);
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
    return !evaluation::refused<kOpSqrt>(v) & arith::rootHolds<P == EvalPath::Fma>(v, r);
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
        if (item->Kind == kKindNumber) {
          push(Column{nullptr, item->Value});
          continue;
        }
        // T runs through the block's values; every other letter stays as its slot holds it.
        if (const std::int8_t slot = kVariableSlot[item->Kind]; slot >= 0) {
          push(static_cast<std::size_t>(slot) == variableSlot('T')
                   ? Column{Ts + base, 0.0}
                   : Column{nullptr, *Slots[static_cast<std::size_t>(slot)]});
          continue;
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
                !evaluation::refused<'/'>(0.0, b.value)) {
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

// The copies, as for the scalar evaluator.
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

}  // namespace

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

}  // namespace paramcurve
