#include "engine/diagnose.h"

#include <string>

namespace paramcurve {

TCompileDiagnosis DiagnoseCompile(std::string_view text) {
  TCompileDiagnosis d;
  try {
    CompileExpression(text, d.ErrText, d.Program, &d);
  } catch (const FloatFault& fault) {
    d.Fault = fault.kind();
  }
  return d;
}

TEvaluationDiagnosis DiagnoseEvaluation(const TPostfixProgram& Program,
                                        const TVariableSlots& Slots) {
  TEvaluationDiagnosis d;
  try {
    EvaluateProgram(Program, d.ErrText, Slots, &d);
  } catch (const FloatFault& fault) {
    d.Fault = fault.kind();
  }
  return d;
}

std::string_view MessageMeaning(std::string_view message) {
  const TMessage* m = FindMessage(message);
  return m != nullptr ? m->Meaning : std::string_view{};
}

std::string_view CompileHint(TCompileCause cause) {
  return cause == TCompileCause::None ? std::string_view{} : compileCauseRow(cause).Hint;
}

std::string_view EvaluationHint(std::string_view message) {
  const TMessage* m = FindMessage(message);
  return m != nullptr && m->Kind == MessageKind::Evaluation ? m->Hint : std::string_view{};
}

}  // namespace paramcurve
