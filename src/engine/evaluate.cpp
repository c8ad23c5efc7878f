// The scalar evaluator: postfix evaluation of one value of T on a value stack, with the domain
// tests before the operations they guard, in copies for the model itself, the plain processor
// and the one with the fused multiply-add (evaluate_ops.h gives the operations and where each
// is rounded).
#include <string>

#include "engine/engine.h"
#include "engine/engine_testing.h"
#include "engine/evaluate_ops.h"
#include "engine/operations.h"

namespace paramcurve {
namespace {

using namespace evaluation;

// Every operation of the table has its case in the switch below (a row added there needs one).
static_assert(kOperations.size() == 18);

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
#define PC_LETTER(row)               \
  case kVariableLetters[row].Letter: \
    PC_PUSH(*Slots[kVariableLetters[row].Slot])
// An operation's operands are checked against its arity in the table: the one below the top
// of a two-operand operation is taken off the stack as x.
#define PC_UNARY(code, expr)                     \
  {                                              \
    static_assert(operation<code>().Arity == 1); \
    if (depth < 1) goto malformed;               \
    top = (expr);                                \
    continue;                                    \
  }
#define PC_BINARY(code, expr)                    \
  {                                              \
    static_assert(operation<code>().Arity == 2); \
    if (depth < 2) goto malformed;               \
    const double x = stack[--depth];             \
    top = (expr);                                \
    continue;                                    \
  }

  for (; item != end; ++item) {
    if (At != nullptr) *At = static_cast<int>(item - Program.Items.data());
    switch (item->Kind) {
      case kKindEnd:
        if (depth != 1) goto malformed;
        return top;
      case kKindNumber:
        PC_PUSH(item->Value)
        // A case a row of the letters' table, each reading its constant slot: a letter is the
        // most frequent item, and the jump goes straight to its push.
        PC_LETTER(0)
        PC_LETTER(1)
        PC_LETTER(2)
        PC_LETTER(3)
        PC_LETTER(4)
        PC_LETTER(5)
        PC_LETTER(6)
        PC_LETTER(7)
        static_assert(kVariableLetters.size() == 8, "a case for each row of the letters' table");
      case '+':
        PC_BINARY('+', add<P>(x, top))
      case '-':
        PC_BINARY('-', sub<P>(x, top))
      case '*':
        PC_BINARY('*', mul<P>(x, top))
      case '/':
        if (depth < 2) goto malformed;
        if (refused<'/'>(stack[depth - 1], top)) {
          fail(ErrText, operation<'/'>().DomainMessage);
          return 0.0;
        }
        PC_BINARY('/', div<P>(x, top))
      case '^':
        static_assert(operation<'^'>().Arity == 2);
        if (depth < 2) goto malformed;
        {
          const double x = stack[--depth];
          top = power<P>(x, top, ErrText);
          if (!ErrText.empty()) return 0.0;
        }
        continue;
      case kOpNegate:
        PC_UNARY(kOpNegate, -top)
      case kOpSin:
        PC_UNARY(kOpSin, sine(top))
      case kOpCos:
        PC_UNARY(kOpCos, cosine(top))
      case kOpSqr:
        PC_UNARY(kOpSqr, mul<P>(top, top))
      case kOpAbs:
        PC_UNARY(kOpAbs, std::fabs(top))
      case kOpExp:
        PC_UNARY(kOpExp, exponential(top))
      case kOpLn:
        if (depth < 1) goto malformed;
        if (refused<kOpLn>(top)) {
          fail(ErrText, operation<kOpLn>().DomainMessage);
          return 0.0;
        }
        PC_UNARY(kOpLn, std::log(top))
      case kOpSqrt:
        if (depth < 1) goto malformed;
        if (refused<kOpSqrt>(top)) {
          fail(ErrText, operation<kOpSqrt>().DomainMessage);
          return 0.0;
        }
        PC_UNARY(kOpSqrt, root<P>(top))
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
#undef PC_LETTER
#undef PC_UNARY
#undef PC_BINARY
  if (At != nullptr) *At = kProgramSize;  // no end marker among the items
malformed:
  fail(ErrText, kMsgBadExpressionEval);
  return 0.0;
}

// The evaluator in its copies: the model's own (the tests' reference), one that takes its exact
// errors from the fused multiply-add, for processors that have it and AVX2, and one without.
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

}  // namespace paramcurve
