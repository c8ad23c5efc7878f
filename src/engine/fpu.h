// The checked arithmetic of the x87 model: values are formed in long double (a 64-bit
// significand on x86-64) and rounded to double where they are stored. The faults that the
// hardware would raise with its exceptions unmasked (invalid operation, division by zero,
// overflow) are explicit checks that throw FloatFault; underflow, denormals and inexact
// results are never faults.
#pragma once

#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <string_view>

#include "engine/messages.h"

namespace paramcurve {

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 80-bit extended format");

using extended = long double;

enum class FaultKind : std::uint8_t { DivisionByZero, InvalidOperation, Overflow };

// The platform's own text of a fault: a row of messages.h of its own kind, apart from the
// engine's Czech messages, since a fault is an exception that ends the running command where a
// message is an error text.
constexpr std::string_view faultText(FaultKind kind) {
  switch (kind) {
    case FaultKind::DivisionByZero:
      return kFaultDivisionByZero;
    case FaultKind::InvalidOperation:
      return kFaultInvalidOperation;
    case FaultKind::Overflow:
      return kFaultOverflow;
  }
  return kFaultInvalidOperation;
}

class FloatFault : public std::exception {
 public:
  explicit FloatFault(FaultKind kind) : kind_(kind) {}
  FaultKind kind() const noexcept { return kind_; }
  const char* what() const noexcept override { return faultText(kind_).data(); }

 private:
  FaultKind kind_;
};

[[noreturn]] void raiseFault(FaultKind kind);

// Rounds an extended value to the double that stores it. A finite value that rounds beyond
// the double range is the overflow fault, as the store instruction would report it.
inline double storeDouble(extended v) {
  const double d = static_cast<double>(v);
  if (__builtin_expect(!std::isfinite(d), 0)) {
    raiseFault(std::isnan(v) ? FaultKind::InvalidOperation : FaultKind::Overflow);
  }
  return d;
}

// a / b in extended. 0 / 0 is the invalid operation, any other x / 0 the division by zero.
inline extended checkedDivide(extended a, extended b) {
  if (__builtin_expect(b == 0, 0)) {
    raiseFault(a == 0 || std::isnan(a) ? FaultKind::InvalidOperation : FaultKind::DivisionByZero);
  }
  return a / b;
}

// Rounds to the nearest 32-bit signed integer, ties to even. A rounding outside the 32-bit
// range is the invalid operation, whether or not the value was integral already.
inline std::int32_t roundToInt32(extended v) {
  const extended r = __builtin_rintl(v);
  if (!(r >= -2147483648.0L && r <= 2147483647.0L)) raiseFault(FaultKind::InvalidOperation);
  return static_cast<std::int32_t>(r);
}

// Truncates toward zero to a 32-bit signed integer; outside the range, the invalid operation.
inline std::int32_t truncToInt32(extended v) {
  const extended r = __builtin_truncl(v);
  if (!(r >= -2147483648.0L && r <= 2147483647.0L)) raiseFault(FaultKind::InvalidOperation);
  return static_cast<std::int32_t>(r);
}

}  // namespace paramcurve
