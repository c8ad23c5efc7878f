// The coded form of an equation: operation codes, postfix items and programs.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>

namespace paramcurve {

// One byte per operation after translation; the compiler and the evaluator share the codes.
enum OpCode : unsigned char {
  kOpNegate = 0xC7,
  kOpSin = 0xC8,
  kOpCos = 0xC9,
  kOpExp = 0xCA,
  kOpLn = 0xCB,
  kOpArctan = 0xCC,
  kOpTan = 0xCD,
  kOpSqr = 0xCE,
  kOpSqrt = 0xCF,
  kOpAbs = 0xD0,
  kOpArcsin = 0xD1,
  kOpArccos = 0xD2,
  kOpFactorial = 0xD3,
};
static_assert(kOpFactorial - kOpSin == 11, "twelve function codes follow negation");

constexpr bool isFunctionCode(unsigned char c) {
  return c >= kOpSin && c <= kOpFactorial;
}
constexpr bool isOpCode(unsigned char c) {
  return c >= kOpNegate && c <= kOpFactorial;
}

// Item kinds that are not operation codes.
inline constexpr unsigned char kKindNumber = '$';
inline constexpr unsigned char kKindBadNumber = '#';
inline constexpr unsigned char kKindEnd = '%';
inline constexpr unsigned char kKindPi = 'P';

// The number that "PI" compiles to: the double nearest pi.
inline constexpr double kPi = 3.141592653589793;

constexpr bool isVariableLetter(unsigned char c) {
  return c == 'K' || c == 'N' || c == 'R' || c == 'S' || c == 'T' || c == 'X' || c == 'Y' ||
         c == 'Z';
}

struct TPostfixItem {
  unsigned char Kind = kKindEnd;
  double Value = 0.0;
  friend bool operator==(const TPostfixItem&, const TPostfixItem&) = default;
};

inline constexpr int kProgramSize = 256;
// Compiled items fit in 0..254, so at least one end marker always follows them.
inline constexpr int kMaxItems = kProgramSize - 1;

struct TPostfixProgram {
  std::array<TPostfixItem, kProgramSize> Items{};
  TPostfixItem& operator[](int i) { return Items[static_cast<std::size_t>(i)]; }
  const TPostfixItem& operator[](int i) const { return Items[static_cast<std::size_t>(i)]; }
  friend bool operator==(const TPostfixProgram&, const TPostfixProgram&) = default;
};

void PrintTo(const TPostfixItem& item, std::ostream* os);

}  // namespace paramcurve
