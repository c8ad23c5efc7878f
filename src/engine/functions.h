// The twelve functions: one row each with the name that translation recognises, the code it
// becomes, and the message the evaluator gives outside the function's domain.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/messages.h"
#include "engine/postfix.h"

namespace paramcurve {

struct TFunction {
  std::string_view Name;
  OpCode Code;
  std::string_view DomainMessage;  // empty: defined for every double
};

// In the order of the codes, so that a code finds its row by subtraction.
inline constexpr std::array<TFunction, 12> kFunctions{{
    {"SIN", kOpSin, {}},
    {"COS", kOpCos, {}},
    {"EXP", kOpExp, {}},
    {"LN", kOpLn, kMsgBadLogArgument},
    {"ARCTAN", kOpArctan, {}},
    {"TAN", kOpTan, kMsgUndefinedTangent},
    {"SQR", kOpSqr, {}},
    {"SQRT", kOpSqrt, kMsgNegativeSqrtArgument},
    {"ABS", kOpAbs, {}},
    {"ARCSIN", kOpArcsin, kMsgBadArcsinArgument},
    {"ARCCOS", kOpArccos, kMsgBadArccosArgument},
    {"FA", kOpFactorial, kMsgBadFactorialArgument},
}};

static_assert(
    [] {
      for (std::size_t i = 0; i < kFunctions.size(); ++i) {
        if (kFunctions[i].Code != kOpSin + i) return false;
      }
      return kFunctions.back().Code == kOpFactorial;
    }(),
    "kFunctions lists every function code in order");

// The row of a whole function name (upper case), or null.
constexpr const TFunction* FindFunction(std::string_view name) {
  for (const TFunction& f : kFunctions) {
    if (f.Name == name) return &f;
  }
  return nullptr;
}

// The row of a function code (isFunctionCode(code) holds).
constexpr const TFunction& FunctionOf(unsigned char code) {
  return kFunctions[static_cast<std::size_t>(code - kOpSin)];
}

}  // namespace paramcurve
