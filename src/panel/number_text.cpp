#include "panel/number_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/fpu.h"
#include "panel/field_number.h"

namespace paramcurve {

namespace {

// The digits of a double are exhausted at 17 significant digits.
constexpr int kMaxDigits = 17;

std::string generalText(double value, int digits) {
  char buffer[64];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
  return ec == std::errc{} ? std::string(buffer, end) : std::string();
}

// The value rounded to so many significant digits, in its shortest spelling: "10" where the
// general form would give "1e+01".
std::string roundedText(double value, int digits) {
  const std::string general = generalText(value, digits);
  double rounded = 0.0;
  const auto [ptr, ec] = std::from_chars(general.data(), general.data() + general.size(), rounded);
  if (ec != std::errc{} || ptr != general.data() + general.size()) return general;
  char buffer[64];
  const auto [end, ec2] = std::to_chars(buffer, buffer + sizeof buffer, rounded);
  return ec2 == std::errc{} ? std::string(buffer, end) : general;
}

// The shortest text whose value, as `read` gives it, lies within the tolerance; `read` may throw
// a FloatFault for a text the reading cannot hold.
template <typename Read>
std::optional<std::string> shortestText(double value, double tolerance, bool strict, Read read) {
  if (!std::isfinite(value) || !(tolerance >= 0)) return std::nullopt;
  const auto within = [&](const std::string& text) {
    try {
      const extended off = std::fabs(read(text) - static_cast<extended>(value));
      return strict ? off < tolerance : off <= tolerance;
    } catch (const FloatFault&) {
      return false;  // rounded up beyond what the field can hold
    }
  };
  if (within("0")) return std::string("0");
  for (int digits = 1; digits <= kMaxDigits; ++digits) {
    std::string text = roundedText(value, digits);
    if (!text.empty() && within(text)) return text;
  }
  return std::nullopt;
}

double plainDecimal(const std::string& text) {
  double value = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

std::optional<std::string> FieldText(double value, double tolerance) {
  return shortestText(value, tolerance, false,
                      [](const std::string& text) -> extended { return FieldNumber(text); });
}

std::optional<TViewTexts> ViewTexts(const TView& v, std::int32_t W, std::int32_t H) {
  const double quarterX =
      static_cast<double>(std::fabs(static_cast<extended>(v.X2) - v.X1) / W / 4);
  const double quarterY =
      static_cast<double>(std::fabs(static_cast<extended>(v.Y2) - v.Y1) / H / 4);
  auto x1 = FieldText(v.X1, quarterX), x2 = FieldText(v.X2, quarterX);
  auto y1 = FieldText(v.Y1, quarterY), y2 = FieldText(v.Y2, quarterY);
  if (!x1 || !x2 || !y1 || !y2) return std::nullopt;
  return TViewTexts{*x1, *x2, *y1, *y2};
}

std::string PointerText(double value, double pixel) {
  const auto text = shortestText(value, std::fabs(pixel) / 4, true,
                                 [](const std::string& t) -> extended { return plainDecimal(t); });
  return text ? *text : generalText(value, kMaxDigits);
}

}  // namespace paramcurve
