#include "panel/field_number.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

namespace paramcurve {

namespace {

// 10^39 exceeds 2^127 and 10^-39 lies below 2^-128, so a decimal order outside these bounds
// settles the 6-byte real's outcome (overflow or zero) without converting the digits at all.
// This also keeps every text that reaches the conversion within the extended range.
constexpr std::int64_t kOrderOverflow = 39;
constexpr std::int64_t kOrderZero = -40;
constexpr std::int64_t kExponentCap = std::int64_t{1} << 40;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Converts a text that is known to be a decimal number within the extended range, correctly
// rounded to a 64-bit significand and independent of the locale.
extended convertDecimal(std::string_view text) {
  extended value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The callers have checked the form and the magnitude; the conversion cannot fail.
  if (ec != std::errc{} || end != text.data() + text.size())
    raiseFault(FaultKind::InvalidOperation);
  return value;
}

// Stage 2: the digits read before the break, as one whole number, converted exactly.
extended wholeNumber(const std::string& digits) {
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return 0;
  const std::string_view significant = std::string_view(digits).substr(first);
  if (static_cast<std::int64_t>(significant.size()) - 1 >= kOrderOverflow) {
    raiseFault(FaultKind::Overflow);
  }
  return convertDecimal(significant);
}

// Reads the exponent's digits, saturating far beyond any order that matters.
std::int64_t exponentValue(std::string_view text) {
  bool negative = false;
  std::size_t i = 0;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  std::int64_t e = 0;
  for (; i < text.size(); ++i) {
    if (e < kExponentCap) e = e * 10 + (text[i] - '0');
  }
  return negative ? -e : e;
}

}  // namespace

extended DecimalFieldValue(std::string_view text, bool* wellFormed) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && text[i] == ' ') ++i;
  const std::size_t signAt = i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t mantissaAt = i;

  std::string digits;  // every mantissa digit read, the point left out
  std::size_t digitsBeforePoint = 0;
  bool point = false;
  for (; i < n; ++i) {
    if (isDigit(text[i])) {
      digits.push_back(text[i]);
      if (!point) ++digitsBeforePoint;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }

  bool inForm = i == n;
  std::size_t exponentAt = n;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    std::size_t j = i + 1;
    exponentAt = j;
    if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t exponentDigitsAt = j;
    while (j < n && isDigit(text[j])) ++j;
    inForm = j > exponentDigitsAt && j == n;
  }
  if (wellFormed != nullptr) *wellFormed = inForm && !digits.empty();
  if (!inForm) return wholeNumber(digits);

  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return 0;  // no digits, or only zeros
  // The value lies in [10^order, 10^(order + 1)).
  const std::int64_t exponent = exponentAt < n ? exponentValue(text.substr(exponentAt)) : 0;
  const std::int64_t order = static_cast<std::int64_t>(digitsBeforePoint) - 1 -
                             static_cast<std::int64_t>(first) + exponent;
  if (order >= kOrderOverflow) raiseFault(FaultKind::Overflow);
  if (order <= kOrderZero) return 0;
  // std::from_chars takes a leading "-" but no "+".
  return convertDecimal(text.substr(negative ? signAt : mantissaAt));
}

double StoreReal48(extended value) {
  if (!std::isfinite(value)) raiseFault(FaultKind::Overflow);
  const extended magnitude = std::fabs(value);
  // The 6-byte real has no denormals and no signed zero: its smallest magnitude is 2^-128, and
  // what lies below it is taken as zero before any rounding.
  if (magnitude < 0x1p-128L) return 0.0;
  int exponent = 0;
  const extended fraction = std::frexp(magnitude, &exponent);  // in [0.5, 1)
  const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  // Keep 40 of the 64 bits; the first dropped bit decides, so a tie goes away from zero.
  std::uint64_t kept = significand >> 24;
  if ((significand >> 23) & 1U) ++kept;  // a carry to 2^40 only moves the exponent up
  const extended rounded = std::ldexp(static_cast<extended>(kept), exponent - 40);
  if (rounded >= 0x1p127L) raiseFault(FaultKind::Overflow);
  return static_cast<double>(value < 0 ? -rounded : rounded);
}

bool FieldTextWellFormed(std::string_view text) {
  bool wellFormed = false;
  try {
    DecimalFieldValue(text, &wellFormed);
  } catch (const FloatFault&) {
    // Too large a number is still a number as written; the Draw command reports its fault.
  }
  return wellFormed;
}

double FieldNumber(std::string_view text) {
  return StoreReal48(DecimalFieldValue(text));
}

}  // namespace paramcurve
