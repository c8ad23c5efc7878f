// The evaluators' copies, for the tests (and the fuzz targets) that hold each to the model:
// Model rounds every operation the model's own way in extended; Plain and Fma take the double
// result where the model's check allows it, finding the exact errors without and with the fused
// multiply-add (Fma only where HasFmaPath()). EvaluateProgram and EvaluateProgramBlock
// (engine.h) take the fastest copy there is; nothing else needs to choose.
#pragma once

#include <cstdint>
#include <string>

#include "engine/engine.h"

namespace paramcurve {

enum class EvalPath : std::uint8_t { Model, Plain, Fma };
bool HasFmaPath();
double EvaluateProgramOn(EvalPath path, const TPostfixProgram& Program, std::string& ErrText,
                         const TVariableSlots& Slots);
bool EvaluateProgramBlockOn(EvalPath path, const TPostfixProgram& Program,
                            const TVariableSlots& Slots, const double* Ts, int Count, double* Out);

}  // namespace paramcurve
