// Arbitrary bytes through compilation and evaluation. The first eight bytes (when there are
// eight) set T; the rest is the equation text. Checks that nothing crashes, that every outcome
// is a value, a known message or a fault, that evaluating again gives the same bits, and that
// every copy of the evaluator (plain, fused multiply-add, over a block of T values) gives the
// model's outcome.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/engine_testing.h"
#include "fuzz_input.h"

namespace {

using namespace paramcurve;

// A message the engine can give: a compile or an evaluation message (sampling is not its).
bool knownMessage(std::string_view m) {
  return IsMessageOfKind(m, MessageKind::Compile) || IsMessageOfKind(m, MessageKind::Evaluation);
}

// Evaluates once: the value's bits, or a distinct tag for a message or a fault.
std::string evaluateOnce(const TPostfixProgram& p, const TVariableSlots& slots,
                         EvalPath path = HasFmaPath() ? EvalPath::Fma : EvalPath::Plain) {
  std::string err;
  try {
    const double v = EvaluateProgramOn(path, p, err, slots);
    if (!err.empty()) {
      if (!knownMessage(err)) std::abort();
      return "message:" + err;
    }
    return "value:" + std::to_string(std::bit_cast<std::uint64_t>(v));
  } catch (const FloatFault& f) {
    return std::string("fault:") + f.what();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::FuzzInput input(data, size);
  const double t = input.t;
  const TVariableSlots& slots = input.slots;
  const double zero = input.zero;

  std::string err;
  TPostfixProgram program;
  try {
    CompileExpression(input.text, err, program);
  } catch (const FloatFault&) {
    return 0;
  }
  if (!err.empty() && !IsCompileMessage(err)) std::abort();
  bool ended = false;
  for (const auto& item : program.Items) {
    if (item.Kind == '(' || item.Kind == 'P' || item.Kind == '#') std::abort();
    ended = ended || item.Kind == '%';
  }
  if (!ended) std::abort();
  if (!err.empty()) return 0;

  const TPostfixProgram copy = program;
  const std::string first = evaluateOnce(program, slots);
  if (first != evaluateOnce(copy, slots)) std::abort();

  // Every copy against the model, one value at a time and over a block of T values around t.
  if (first != evaluateOnce(program, slots, EvalPath::Model)) std::abort();
  if (evaluateOnce(program, slots, EvalPath::Plain) != first) std::abort();
  const double ts[] = {t, -t, t * 0.5, t + 1.0, 0.0};
  double out[std::size(ts)];
  bool allValues = true;
  std::string model[std::size(ts)];
  for (std::size_t i = 0; i < std::size(ts); ++i) {
    const TVariableSlots at{&zero, &zero, &ts[i], &zero, &zero, &zero, &zero, &zero};
    model[i] = evaluateOnce(program, at, EvalPath::Model);
    allValues = allValues && model[i].starts_with("value:");
  }
  for (EvalPath path : {EvalPath::Model, EvalPath::Plain, EvalPath::Fma}) {
    if (path == EvalPath::Fma && !HasFmaPath()) continue;
    const int count = static_cast<int>(std::size(ts));
    if (EvaluateProgramBlockOn(path, program, slots, ts, count, out) != allValues) std::abort();
    for (std::size_t i = 0; allValues && i < std::size(ts); ++i) {
      if (model[i] != "value:" + std::to_string(std::bit_cast<std::uint64_t>(out[i]))) {
        std::abort();
      }
    }
  }
  return 0;
}
