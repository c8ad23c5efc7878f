// Arbitrary bytes through the engine's routines with and without their observers, read as every
// engine target reads them (a leading 8-byte T when there are eight bytes, then the equation).
// Aborts when an observer changes what a routine gives (the translation, the message, the
// program, the value's bits or the fault), or when what it was told does not fit: a place
// outside the text, a translated character or a compiled item without its place, a failing
// item that is no operation of the program.
#include <bit>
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

// What an evaluation gives: the value's bits, the message, the fault.
struct Evaluated {
  std::uint64_t bits = 0;
  std::string err;
  std::optional<FaultKind> fault;
  bool operator==(const Evaluated&) const = default;
};

Evaluated evaluate(const TPostfixProgram& program, const TVariableSlots& slots,
                   TEvaluationObserver* observer) {
  Evaluated e;
  try {
    e.bits = std::bit_cast<std::uint64_t>(EvaluateProgram(program, e.err, slots, observer));
  } catch (const FloatFault& f) {
    e.fault = f.kind();
  }
  return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::FuzzInput input(data, size);
  const std::string_view text = input.text;
  const TVariableSlots& slots = input.slots;

  TCompileObserver translating;
  const std::string translated = TranslateExpression(text, &translating);
  check(translated == TranslateExpression(text));
  if (translating.Cause == TCompileCause::None) {
    check(translating.TranslatedPlaces.size() == translated.size());
    for (const TTextSpan& s : translating.TranslatedPlaces) check(inside(s, text.size()));
  } else {
    check(translated == kMsgBadExpression && inside(translating.Place, text.size()));
  }

  std::string err;
  TPostfixProgram program;
  std::optional<FaultKind> fault;
  try {
    CompileExpression(text, err, program);
  } catch (const FloatFault& f) {
    fault = f.kind();
  }
  const TCompileDiagnosis compiled = DiagnoseCompile(text);
  check(compiled.Fault == fault && compiled.ErrText == err && compiled.Program == program);
  check(compiled.failed() == (compiled.Cause != TCompileCause::None));
  if (compiled.failed()) {
    check(inside(compiled.Place, text.size()));
    return 0;
  }
  int items = 0;
  while (program[items].Kind != kKindEnd) ++items;
  check(static_cast<int>(compiled.ItemPlaces.size()) == items);
  for (const TTextSpan& s : compiled.ItemPlaces) check(inside(s, text.size()) && s.Length > 0);

  TEvaluationObserver observer;
  const Evaluated observed = evaluate(program, slots, &observer);
  check(observed == evaluate(program, slots, nullptr));
  const bool failed = !observed.err.empty() || observed.fault;
  check(observer.Item < items && (failed || observer.Item == -1));
  if (observer.Item >= 0) {
    const unsigned char kind = program[observer.Item].Kind;
    check(kind != kKindNumber && !isVariableLetter(kind));
  }
  return 0;
}
