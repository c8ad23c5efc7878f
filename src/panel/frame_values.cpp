#include "panel/frame_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/fpu.h"
#include "panel/field_number.h"

namespace paramcurve {

namespace {

// The texts the field is offered are cut at 17 significant digits, which tell every double
// from its neighbours. 21 digits lie nearer to a double than half the extended format's unit
// (a relative 5e-21 against 2^-65), so their reading is the double itself: that many always
// serve.
constexpr int kTextDigits = 17;
constexpr int kExactDigits = 21;

// The plain-decimal range of the texts, in powers of ten: [1e-5, 1e15).
constexpr int kPlainLowest = -5;
constexpr int kPlainBeyond = 15;

// A finite value rounded to `digits` (1 to 21) significant digits, as its digits and the power of
// ten of the first: 0.0123 to two digits is "12" and -2.
struct TDigits {
  bool Negative = false;
  std::string Digits;
  int Exponent = 0;
};

TDigits roundedDigits(double value, int digits) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                       std::chars_format::scientific, digits - 1);
  // 21 digits, a sign, a point and a three-digit exponent always fit.
  if (ec != std::errc{}) raiseFault(FaultKind::InvalidOperation);
  const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  TDigits d;
  std::size_t i = 0;
  if (text[i] == '-') {
    d.Negative = true;
    ++i;
  }
  const std::size_t e = text.find('e');
  for (; i < e; ++i) {
    if (text[i] != '.') d.Digits += text[i];
  }
  std::size_t at = e + 1;
  if (text[at] == '+') ++at;
  std::from_chars(text.data() + at, text.data() + text.size(), d.Exponent);
  // A rounded text never needs its trailing zeros: fewer digits write the same number.
  const std::size_t last = d.Digits.find_last_not_of('0');
  d.Digits.erase(last == std::string::npos ? 1 : last + 1);
  return d;
}

std::string layOut(const TDigits& d) {
  std::string text = d.Negative ? "-" : "";
  const int count = static_cast<int>(d.Digits.size());
  if (d.Digits == "0") return "0";
  if (d.Exponent < kPlainLowest || d.Exponent >= kPlainBeyond) {
    text += d.Digits[0];
    if (count > 1) {
      text += '.';
      text.append(d.Digits, 1);
    }
    text += 'e';
    text += std::to_string(d.Exponent);
  } else if (d.Exponent < 0) {
    text += "0.";
    text.append(static_cast<std::size_t>(-d.Exponent - 1), '0');
    text += d.Digits;
  } else {
    const auto whole = static_cast<std::size_t>(d.Exponent + 1);
    text.append(d.Digits, 0, whole);
    if (static_cast<std::size_t>(count) < whole) text.append(whole - d.Digits.size(), '0');
    if (static_cast<std::size_t>(count) > whole) {
      text += '.';
      text.append(d.Digits, whole);
    }
  }
  return text;
}

std::string textWithDigits(double value, int digits) {
  return layOut(roundedDigits(value, digits));
}

// Whether the field reading of the text gives this 6-byte real; a text that the reading
// refuses gives none.
bool readsAs(const std::string& text, double real48) {
  try {
    return FieldNumber(text) == real48;
  } catch (const FloatFault&) {
    return false;
  }
}

}  // namespace

double FrameValue(double from, double to, std::int32_t frames, std::int32_t k) {
  if (frames <= 1) return from;
  const extended span = static_cast<extended>(to) - from;
  const extended step = static_cast<extended>(k) * span / static_cast<extended>(frames - 1);
  return storeDouble(from + step);
}

double FrameValue(std::string_view fromText, std::string_view toText, std::int32_t frames,
                  std::int32_t k) {
  const double from = FieldNumber(fromText);
  const double to = FieldNumber(toText);
  return FrameValue(from, to, frames, k);
}

std::string FrameText(double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
  // The value's exact decimal expansion reads as the value itself in extended precision (a
  // double is one), so its reading is the value's 6-byte real.
  double real48 = 0.0;
  try {
    real48 = StoreReal48(value);
  } catch (const FloatFault&) {
    return textWithDigits(value, kTextDigits);
  }
  for (int digits = 1; digits <= kExactDigits; ++digits) {
    std::string text = textWithDigits(value, digits);
    if (readsAs(text, real48)) return text;
  }
  return textWithDigits(value, kExactDigits);  // not reached: 21 digits read as the value
}

std::string FrameFieldText(std::string_view fromText, std::string_view toText, std::int32_t frames,
                           std::int32_t k) {
  return FrameText(FrameValue(fromText, toText, frames, k));
}

double SliderValue(double from, double to, std::int32_t step) {
  return FrameValue(from, to, kSliderSteps + 1, step);
}

std::int32_t SliderStep(double from, double to, double value) {
  if (from == to || !std::isfinite(value)) return 0;
  const extended place =
      (static_cast<extended>(value) - from) * kSliderSteps / (static_cast<extended>(to) - from);
  if (!(place > 0)) return 0;
  if (place >= kSliderSteps) return kSliderSteps;
  // The estimate may lie a step off the rounded values; the two steps around it decide.
  const auto below = static_cast<std::int32_t>(std::floor(place));
  const extended offBelow = std::fabs(static_cast<extended>(SliderValue(from, to, below)) - value);
  const extended offAbove =
      std::fabs(static_cast<extended>(SliderValue(from, to, below + 1)) - value);
  return offAbove < offBelow ? below + 1 : below;
}

std::string_view LoopName(TLoop loop) {
  switch (loop) {
    case TLoop::Once:
      return "once";
    case TLoop::Loop:
      return "loop";
    case TLoop::Bounce:
      return "bounce";
  }
  return "once";
}

std::optional<TLoop> LoopFromName(std::string_view name) {
  for (const TLoop loop : {TLoop::Once, TLoop::Loop, TLoop::Bounce}) {
    if (name == LoopName(loop)) return loop;
  }
  return std::nullopt;
}

std::int32_t PassLength(std::int32_t frames, TLoop loop) {
  if (frames <= 0) return 0;
  if (loop != TLoop::Bounce || frames <= 2) return frames;
  return 2 * frames - 2;
}

std::int32_t PassFrame(std::int32_t frames, TLoop loop, std::int32_t i) {
  if (loop != TLoop::Bounce || i < frames) return i;
  return 2 * (frames - 1) - i;
}

}  // namespace paramcurve
