// The operation table against the engine that reads it: each row's name translates to its code,
// each operation takes exactly its arity from the stack in every copy of both evaluators, and
// its domain test is what decides its message.
#include "engine/operations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_testing.h"
#include "support/slots.h"

namespace paramcurve {
namespace {

using test::Slots;

// Model and Plain run everywhere; Fma joins only where HasFmaPath reports it, so each agreement
// check below compares two or three paths. Model stays first, which the checks rely on.
std::vector<EvalPath> paths() {
  std::vector<EvalPath> all{EvalPath::Model, EvalPath::Plain};
  if (HasFmaPath()) all.push_back(EvalPath::Fma);
  return all;
}

// The operands (bottom first), then the operation, then the end marker.
TPostfixProgram program(const std::vector<double>& operands, unsigned char code) {
  // Items are written from index 0: operands {2, 3} with code c give number 2, number 3, then c at
  // index 2.
  TPostfixProgram p;
  int i = 0;
  for (double v : operands) p[i++] = TPostfixItem{kKindNumber, v};
  p[i] = TPostfixItem{code, 0.0};
  return p;
}

// The message of each copy of the scalar evaluator, or "fault"; they must agree.
std::string message(const TPostfixProgram& p) {
  std::string first;
  for (EvalPath path : paths()) {
    std::string err;
    try {
      EvaluateProgramOn(path, p, err, Slots{}.view());
    } catch (const FloatFault&) {
      err = "fault";
    }
    // Model comes first in paths(), so its message is set before any comparison and every later
    // path is held to it.
    if (path == EvalPath::Model) first = err;
    EXPECT_EQ(err, first) << "path " << static_cast<int>(path);
  }
  return first;
}

// Evaluates the program at the parameter values 0, 1 and 2 in one call and reports only whether
// each path succeeded, with Model as the reference; the values written to out are not examined.
bool blockGivesValues(const TPostfixProgram& p) {
  const double ts[3] = {0.0, 1.0, 2.0};
  double out[3];
  bool first = false;
  for (EvalPath path : paths()) {
    const bool ok = EvaluateProgramBlockOn(path, p, Slots{}.view(), ts, 3, out);
    if (path == EvalPath::Model) first = ok;
    EXPECT_EQ(ok, first) << "path " << static_cast<int>(path);
  }
  return first;
}

TEST(Operations, EachTakesItsArityFromTheStack) {
  for (const TOperation& op : kOperations) {
    SCOPED_TRACE(std::string(op.Name) + " code " + std::to_string(op.Code));
    // 1 lies in every operation's domain.
    const std::vector<double> exact(static_cast<std::size_t>(op.Arity), 1.0);
    EXPECT_EQ(message(program(exact, op.Code)), "");
    EXPECT_TRUE(blockGivesValues(program(exact, op.Code)));
    // One operand short leaves the operation without enough values. For an arity of 1 this vector
    // is empty, and the program is the bare operation.
    const std::vector<double> fewer(static_cast<std::size_t>(op.Arity - 1), 1.0);
    EXPECT_EQ(message(program(fewer, op.Code)), kMsgBadExpressionEval);
    EXPECT_FALSE(blockGivesValues(program(fewer, op.Code)));
    // One operand extra leaves a value on the stack after the operation, which must be refused the
    // same way as one too few.
    const std::vector<double> more(static_cast<std::size_t>(op.Arity + 1), 1.0);
    EXPECT_EQ(message(program(more, op.Code)), kMsgBadExpressionEval);
    EXPECT_FALSE(blockGivesValues(program(more, op.Code)));
  }
}

TEST(Operations, TheDomainTestDecidesTheMessage) {
  const double values[] = {-3.0,
                           -1.5,
                           -1.0,
                           -0.5,
                           -1e-16,
                           0.0,
                           1e-16,
                           9.9999999999999998e-16,
                           1e-15,
                           0.5,
                           1.0,
                           1.5,
                           2.0,
                           3.0,
                           1.5707963267948966,
                           4.71238898038469,
                           10.0,
                           12.5};
  for (const TOperation& op : kOperations) {
    // An operation has a refusal predicate exactly when it has a domain message; operations with
    // neither are skipped.
    EXPECT_EQ(op.Refused == nullptr, op.DomainMessage.empty()) << op.Name;
    if (op.Refused == nullptr) continue;
    SCOPED_TRACE(std::string(op.Name));
    int refusals = 0;
    for (double below : values) {
      for (double top : values) {
        // Operands go in bottom first, so for a binary operation Refused(below, top) sees them in
        // the order the evaluator pops them. A unary operation gets only top.
        const std::vector<double> operands =
            op.Arity == 2 ? std::vector<double>{below, top} : std::vector<double>{top};
        const bool refused = op.Refused(below, top);
        refusals += refused;
        const std::string got = message(program(operands, op.Code));
        if (refused) {
          EXPECT_EQ(got, op.DomainMessage) << below << " " << top;
        } else {
          EXPECT_NE(got, op.DomainMessage) << below << " " << top;
        }
        // Block evaluation must succeed exactly when the scalar message is empty. This ties block
        // failure to every message, domain, arity or "fault" alike.
        EXPECT_EQ(blockGivesValues(program(operands, op.Code)), got.empty()) << below << " " << top;
      }
      // For a unary operation, below stays at the first value, -3, while top runs over the whole
      // grid.
      if (op.Arity == 1) break;  // one pass over the operand
    }
    // At least one grid point must be refused, so a predicate that never fires on these values
    // fails instead of passing unchecked.
    EXPECT_GT(refusals, 0);
  }
}

TEST(Operations, EachFunctionNameTranslatesToItsCode) {
  // Rows from kFirstFunction on are the named functions. FindFunction must return the row itself,
  // compared by address. Translating "NAME(T)" must give the single code byte followed by "(T)".
  for (std::size_t i = kFirstFunction; i < kOperations.size(); ++i) {
    const TOperation& op = kOperations[i];
    EXPECT_EQ(FindFunction(op.Name), &op);
    EXPECT_EQ(TranslateExpression(std::string(op.Name) + "(T)"),
              std::string(1, static_cast<char>(op.Code)) + "(T)");
  }
  // PI translates to the constant P, not to a function, so the function lookup must not find it.
  EXPECT_EQ(FindFunction("PI"), nullptr);
}

}  // namespace
}  // namespace paramcurve
