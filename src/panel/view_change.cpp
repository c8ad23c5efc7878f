/*
 * Maps pixels and gestures to world windows, writes world values as short texts and keeps a
 * history of views. FieldText and PointerText try one significant digit after another until the
 * text reads back within a quarter of a pixel, so a window is written with only as many digits as
 * its pixels tell apart. TViewHistory holds the current view, a home view and a bounded stack of
 * earlier views: StartFrom resets it, Changed pushes and SteppedBack pops.
 */
#include "panel/view_change.h"

#include <algorithm>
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
  // An empty text when the buffer cannot hold it; shortestText skips an empty text.
  return ec == std::errc{} ? std::string(buffer, end) : std::string();
}

// The value rounded to so many significant digits, in its shortest spelling: "10" where the
// general form would give "1e+01".
std::string roundedText(double value, int digits) {
  const std::string general = generalText(value, digits);
  double rounded = 0.0;
  // The rounded spelling is read back and that double printed in its shortest form: 10 at one
  // digit is "1e+01" in the general form, reads as 10.0 and is written "10".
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
  // `!(tolerance >= 0)` also refuses a NaN tolerance, as a quarter pixel of an infinite window
  // would be.
  if (!std::isfinite(value) || !(tolerance >= 0)) return std::nullopt;
  const auto within = [&](const std::string& text) {
    try {
      const extended off = std::fabs(read(text) - static_cast<extended>(value));
      // Strict leaves out a text exactly one tolerance away; FieldText admits it.
      return strict ? off < tolerance : off <= tolerance;
    } catch (const FloatFault&) {
      return false;  // rounded up beyond what the field can hold
    }
  };
  // "0" is tried first because no rounding is shorter: a value of 0.0001 with tolerance 0.01 gives
  // "0".
  if (within("0")) return std::string("0");
  // The fewest digits first; at 17 significant digits any double reads back to itself as a double.
  for (int digits = 1; digits <= kMaxDigits; ++digits) {
    std::string text = roundedText(value, digits);
    if (!text.empty() && within(text)) return text;
  }
  return std::nullopt;
}

double plainDecimal(const std::string& text) {
  double value = 0.0;
  // A text that from_chars cannot read leaves the value at 0.
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

double WorldX(const TView& v, double col, std::int32_t W) {
  return static_cast<double>(v.X1 + col * (static_cast<extended>(v.X2) - v.X1) / W);
}

double WorldY(const TView& v, double row, std::int32_t H) {
  return static_cast<double>(v.Y2 - row * (static_cast<extended>(v.Y2) - v.Y1) / H);
}

TView ZoomView(const TView& v, double factor, double col, double row, std::int32_t W,
               std::int32_t H) {
  const extended x = WorldX(v, col, W), y = WorldY(v, row, H);
  const extended width = (static_cast<extended>(v.X2) - v.X1) / factor;
  const extended height = (static_cast<extended>(v.Y2) - v.Y1) / factor;
  TView z;
  z.X1 = static_cast<double>(x - col * width / W);
  z.X2 = static_cast<double>(x + (W - col) * width / W);
  z.Y1 = static_cast<double>(y - (H - row) * height / H);
  z.Y2 = static_cast<double>(y + row * height / H);
  return z;
}

TView PanView(const TView& v, double dCol, double dRow, std::int32_t W, std::int32_t H) {
  const extended dx = dCol * (static_cast<extended>(v.X2) - v.X1) / W;
  const extended dy = dRow * (static_cast<extended>(v.Y2) - v.Y1) / H;
  TView p;
  p.X1 = static_cast<double>(v.X1 - dx);
  p.X2 = static_cast<double>(v.X2 - dx);
  p.Y1 = static_cast<double>(v.Y1 + dy);
  p.Y2 = static_cast<double>(v.Y2 + dy);
  return p;
}

TView RectView(const TView& v, double col0, double row0, double col1, double row1, std::int32_t W,
               std::int32_t H) {
  TView r;
  r.X1 = WorldX(v, std::min(col0, col1), W);
  r.X2 = WorldX(v, std::max(col0, col1), W);
  r.Y1 = WorldY(v, std::max(row0, row1), H);
  r.Y2 = WorldY(v, std::min(row0, row1), H);
  return r;
}

std::optional<std::string> FieldText(double value, double tolerance) {
  return shortestText(value, tolerance, false,
                      [](const std::string& text) -> extended { return FieldNumber(text); });
}

std::optional<TViewTexts> ViewTexts(const TView& v, std::int32_t W, std::int32_t H) {
  // One pixel's world width over four: x from 0 to 1 on 500 pixels gives 0.0005, so X1 = 0.123456
  // becomes "0.123", the first rounding within 0.0005.
  const double quarterX =
      static_cast<double>(std::fabs(static_cast<extended>(v.X2) - v.X1) / W / 4);
  const double quarterY =
      static_cast<double>(std::fabs(static_cast<extended>(v.Y2) - v.Y1) / H / 4);
  auto x1 = FieldText(v.X1, quarterX), x2 = FieldText(v.X2, quarterX);
  auto y1 = FieldText(v.Y1, quarterY), y2 = FieldText(v.Y2, quarterY);
  // If any edge has no text (an infinite one, say), the whole view has none.
  if (!x1 || !x2 || !y1 || !y2) return std::nullopt;
  return TViewTexts{*x1, *x2, *y1, *y2};
}

std::string PointerText(double value, double pixel) {
  const auto text = shortestText(value, std::fabs(pixel) / 4, true,
                                 [](const std::string& t) -> extended { return plainDecimal(t); });
  // When no spelling of up to 17 digits fits, the full 17-digit general form is shown.
  return text ? *text : generalText(value, kMaxDigits);
}

void TViewHistory::StartFrom(const TViewEntry& drawn) {
  current_ = drawn;
  home_ = drawn;
  // A fresh start: the drawn view is both current and home, with nothing to step back to.
  steps_.clear();
}

void TViewHistory::Changed(const TViewEntry& drawn) {
  if (current_) steps_.push_back(*current_);
  // Once the stack is past kMaxSteps the oldest view is dropped, so the history stays bounded.
  if (steps_.size() > kMaxSteps) steps_.pop_front();
  current_ = drawn;
  // Sets home only when StartFrom has not set it.
  if (!home_) home_ = drawn;
}

void TViewHistory::SteppedBack() {
  // With no earlier view, stepping back changes nothing.
  if (steps_.empty()) return;
  current_ = steps_.back();
  steps_.pop_back();
}

std::string ShellQuote(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  quoted += '\'';
  return quoted;
}

std::string RenderCommand(const TPanelTexts& fields, std::string_view output) {
  const std::pair<const char*, const std::string*> options[] = {
      {"x", &fields.EditEq1},     {"y", &fields.EditEq2},     {"x-from", &fields.EditX1},
      {"x-to", &fields.EditX2},   {"y-from", &fields.EditY1}, {"y-to", &fields.EditY2},
      {"t-from", &fields.EditT1}, {"t-to", &fields.EditT2},   {"segments", &fields.EditSeg},
  };
  std::string line = "paramcurve render";
  for (const auto& [name, text] : options) {
    line += " --";
    line += name;
    line += '=';
    line += ShellQuote(*text);
  }
  // The axes flag is the only one written, and only when off; the text fields are written every
  // time.
  if (!fields.CheckBox1) line += " --no-axes";
  line += " --output=";
  line += ShellQuote(output);
  return line;
}

void CopyPlaneState(TDraw2D& from, TDraw2D& to) {
  to.TakeState(from);
}

}  // namespace paramcurve
