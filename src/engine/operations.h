// The operations of a compiled program, one row each: the code an item carries, the name
// translation recognises (the operator itself for + - * / ^ and negation), the number of
// operands it takes from the stack, the test that refuses an operand outside its domain, and
// the message it then gives. The stack checks (the block evaluator's depth, the tests) read the
// arity here; the evaluators dispatch on the code in switches of their own, which the rows'
// count ties to this table.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/messages.h"
#include "engine/postfix.h"

namespace paramcurve {

namespace domain {

// The system compares with the extended value nearest 10^-15, which lies between the double
// nearest 10^-15 and the double below it: for a double v, "|v| < that value" is "|v| < the
// double nearest 10^-15", and "v <= that value" is "v < the double nearest 10^-15". So the
// tests need no extended compare.
inline constexpr double kTolerance = 1e-15;

// Each test takes the operation's operands as they lie on the stack: `top` is the last pushed
// (the only one of a one-operand operation), `below` the one under it.
inline bool divisorRefused(double /*below*/, double top) {
  return std::fabs(top) < kTolerance;
}
inline bool logRefused(double /*below*/, double top) {
  return top < kTolerance;
}
inline bool rootRefused(double /*below*/, double top) {
  return top < 0.0;
}
inline bool arcRefused(double /*below*/, double top) {
  return !(std::fabs(top) <= 1.0);
}
// Tangent and power are tested with their own arithmetic (evaluate_ops.h), as the evaluators
// run them.
bool tangentRefused(double below, double top);
bool powerRefused(double below, double top);
bool factorialRefused(double below, double top);

}  // namespace domain

struct TOperation {
  unsigned char Code;
  std::string_view Name;
  int Arity;
  // Null where every double is in the domain (and DomainMessage is empty); the tests hold the
  // two together, as the sanitizers' builds do not compare function addresses at compile time.
  bool (*Refused)(double below, double top);
  std::string_view DomainMessage;  // empty where Refused is null
};

inline constexpr std::array<TOperation, 18> kOperations{{
    {'+', "+", 2, nullptr, {}},
    {'-', "-", 2, nullptr, {}},
    {'*', "*", 2, nullptr, {}},
    {'/', "/", 2, domain::divisorRefused, kMsgDivisionByZero},
    {'^', "^", 2, domain::powerRefused, kMsgBadPowerBase},
    {kOpNegate, "-", 1, nullptr, {}},
    // The functions, in the order of their codes.
    {kOpSin, "SIN", 1, nullptr, {}},
    {kOpCos, "COS", 1, nullptr, {}},
    {kOpExp, "EXP", 1, nullptr, {}},
    {kOpLn, "LN", 1, domain::logRefused, kMsgBadLogArgument},
    {kOpArctan, "ARCTAN", 1, nullptr, {}},
    {kOpTan, "TAN", 1, domain::tangentRefused, kMsgUndefinedTangent},
    {kOpSqr, "SQR", 1, nullptr, {}},
    {kOpSqrt, "SQRT", 1, domain::rootRefused, kMsgNegativeSqrtArgument},
    {kOpAbs, "ABS", 1, nullptr, {}},
    {kOpArcsin, "ARCSIN", 1, domain::arcRefused, kMsgBadArcsinArgument},
    {kOpArccos, "ARCCOS", 1, domain::arcRefused, kMsgBadArccosArgument},
    {kOpFactorial, "FA", 1, domain::factorialRefused, kMsgBadFactorialArgument},
}};

// Where the functions begin in kOperations.
inline constexpr std::size_t kFirstFunction = 6;

static_assert(
    [] {
      for (std::size_t i = kFirstFunction; i < kOperations.size(); ++i) {
        if (kOperations[i].Code != kOpSin + (i - kFirstFunction)) return false;
      }
      for (const TOperation& op : kOperations) {
        if (op.Arity != (isOpCode(op.Code) ? 1 : 2)) return false;
      }
      return kOperations.back().Code == kOpFactorial;
    }(),
    "kOperations holds the operators, then negation, then every function code in order; "
    "the codes' own kind agrees with the arity");

// The row of an item kind, or null for an operand (a number or a variable) and anything else.
constexpr const TOperation* FindOperation(unsigned char code) {
  for (const TOperation& op : kOperations) {
    if (op.Code == code) return &op;
  }
  return nullptr;
}

// The row of a whole function name (upper case), or null.
constexpr const TOperation* FindFunction(std::string_view name) {
  for (std::size_t i = kFirstFunction; i < kOperations.size(); ++i) {
    if (kOperations[i].Name == name) return &kOperations[i];
  }
  return nullptr;
}

// The index of an operation's row; the table's size for no operation.
constexpr std::size_t operationIndex(unsigned char code) {
  std::size_t i = 0;
  while (i < kOperations.size() && kOperations[i].Code != code) ++i;
  return i;
}

// The row of an operation code that is known at compile time.
template <unsigned char Code>
constexpr const TOperation& operation() {
  constexpr std::size_t index = operationIndex(Code);
  static_assert(index < kOperations.size(), "no such operation");
  return kOperations[index];
}

// The operands each item kind takes: 0 for a number or a variable, -1 for a kind that is no
// item of a program, in a table read by the item's byte.
inline constexpr std::array<std::int8_t, 256> kArity = [] {
  std::array<std::int8_t, 256> a{};
  for (std::int8_t& v : a) v = -1;
  a[kKindNumber] = 0;
  for (const TVariableLetter& v : kVariableLetters) a[static_cast<unsigned char>(v.Letter)] = 0;
  for (const TOperation& op : kOperations) a[op.Code] = static_cast<std::int8_t>(op.Arity);
  return a;
}();

static_assert(
    [] {
      for (int c = 0; c < 256; ++c) {
        const auto k = static_cast<unsigned char>(c);
        if ((kArity[k] == 0) != (k == kKindNumber || isVariableLetter(k))) return false;
      }
      return true;
    }(),
    "the operands are the number and the variable letters");

}  // namespace paramcurve
