// Arbitrary bytes through compilation and evaluation. The first eight bytes (when there are
// eight) set T; the rest is the equation text. Checks that nothing crashes, that every outcome
// is a value, a known message or a fault, and that evaluating again gives the same bits.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/engine.h"

namespace {

using namespace paramcurve;

// A message the engine can give: a compile or an evaluation message (sampling is not its).
bool knownMessage(std::string_view m) {
  return IsMessageOfKind(m, MessageKind::Compile) || IsMessageOfKind(m, MessageKind::Evaluation);
}

// Evaluates once: the value's bits, or a distinct tag for a message or a fault.
std::string evaluateOnce(const TPostfixProgram& p, const TVariableSlots& slots) {
  std::string err;
  try {
    const double v = EvaluateProgram(p, err, slots);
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
  double t = 0.0;
  if (size >= 8) {
    std::memcpy(&t, data, 8);
    if (!std::isfinite(t)) t = 0.0;
    data += 8;
    size -= 8;
  }
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const double zero = 0.0;
  const TVariableSlots slots{&zero, &zero, &t, &zero, &zero, &zero, &zero, &zero};

  std::string err;
  TPostfixProgram program;
  try {
    CompileExpression(text, err, program);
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
  if (evaluateOnce(program, slots) != evaluateOnce(copy, slots)) std::abort();
  return 0;
}
