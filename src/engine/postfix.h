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

// The letters an equation reads, each an item kind of its own, with the slot the evaluators
// read it from (TVariableSlots, engine.h). In the order the panel lists them: every letter but
// T is a parameter, which the panel's field table makes three fields of, in this order (the
// fields' order is that of plot files and fuzz seeds). The slots run X Y T R S Z K N, the order
// in which the plane, the tests and the benchmarks write their lists of slots.
struct TVariableLetter {
  char Letter;
  std::uint8_t Slot;
};
inline constexpr std::array<TVariableLetter, 8> kVariableLetters{{
    {'R', 3},
    {'S', 4},
    {'Z', 5},
    {'K', 6},
    {'N', 7},
    {'X', 0},
    {'Y', 1},
    {'T', 2},
}};

// The slot of each byte that is a variable letter, -1 for every other byte.
inline constexpr std::array<std::int8_t, 256> kVariableSlot = [] {
  std::array<std::int8_t, 256> slot{};
  for (std::int8_t& s : slot) s = -1;
  for (const TVariableLetter& v : kVariableLetters)
    slot[static_cast<unsigned char>(v.Letter)] = static_cast<std::int8_t>(v.Slot);
  return slot;
}();

constexpr bool isVariableLetter(unsigned char c) {
  return kVariableSlot[c] >= 0;
}

// The slot of a letter known to be a variable letter.
constexpr std::size_t variableSlot(char letter) {
  return static_cast<std::size_t>(kVariableSlot[static_cast<unsigned char>(letter)]);
}

// Every slot is one letter's, and the letters are capitals (what translation leaves of them).
static_assert(
    [] {
      std::array<bool, kVariableLetters.size()> taken{};
      for (const TVariableLetter& v : kVariableLetters) {
        if (v.Slot >= taken.size() || taken[v.Slot] || v.Letter < 'A' || v.Letter > 'Z')
          return false;
        taken[v.Slot] = true;
      }
      return true;
    }(),
    "one letter a slot");
static_assert(variableSlot('T') == 2 && !isVariableLetter('t') && !isVariableLetter('P'));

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
