// Arbitrary bytes through the place-finding routines and the engine's own, read as every engine
// target reads them (a leading 8-byte T when there are eight bytes, then the equation). Aborts
// when the two disagree on whether, with which message or fault, compiling or evaluating fails,
// or when a place lies outside the text.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/diagnose.h"
#include "engine/engine.h"
#include "fuzz_input.h"

namespace {

using namespace paramcurve;

void check(bool condition) {
  if (!condition) std::abort();
}

bool inside(TTextSpan s, std::size_t size) {
  return s.First >= 0 && s.Length >= 0 && static_cast<std::size_t>(s.First + s.Length) <= size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::FuzzInput input(data, size);
  const std::string_view text = input.text;
  const TVariableSlots& slots = input.slots;

  std::string err;
  TPostfixProgram program;
  std::optional<FaultKind> fault;
  try {
    CompileExpression(text, err, program);
  } catch (const FloatFault& f) {
    fault = f.kind();
  }
  const TCompileDiagnosis compiled = DiagnoseCompile(text);
  check(compiled.Fault == fault && compiled.ErrText == err);
  if (compiled.failed()) {
    check(inside(compiled.Place, text.size()));
    return 0;
  }
  int items = 0;
  while (program[items].Kind != kKindEnd) ++items;
  check(static_cast<int>(compiled.ItemPlaces.size()) == items);
  for (const TTextSpan& s : compiled.ItemPlaces) check(inside(s, text.size()) && s.Length > 0);

  std::string evalErr;
  std::optional<FaultKind> evalFault;
  try {
    EvaluateProgram(program, evalErr, slots);
  } catch (const FloatFault& f) {
    evalFault = f.kind();
  }
  const TEvaluationDiagnosis d = DiagnoseEvaluation(program, slots);
  check(d.Fault == evalFault && d.ErrText == evalErr);
  check(d.Item < items);
  return 0;
}
