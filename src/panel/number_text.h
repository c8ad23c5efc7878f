// Numbers written back as field texts: the fewest digits that read back close enough, for the
// scale fields that a change of view writes and for the coordinates beside the pointer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "panel/view.h"

namespace paramcurve {

// The shortest decimal text (fewest significant digits, "0" before any other) whose value,
// read through the field reading (FieldNumber, with its 6-byte real), lies within `tolerance`
// of `value`. None when no text does: the field cannot hold the value that closely, or the
// value is beyond the field's range.
std::optional<std::string> FieldText(double value, double tolerance);

// The four scale fields' texts for a view, each within a quarter pixel of its edge.
struct TViewTexts {
  std::string X1, X2, Y1, Y2;
  friend bool operator==(const TViewTexts&, const TViewTexts&) = default;
};
std::optional<TViewTexts> ViewTexts(const TView& v, std::int32_t W, std::int32_t H);

// The shortest text that tells a coordinate from those of its neighbouring pixels: nearer than
// a quarter of `pixel` (the world size of one pixel), read back as a plain decimal, so that the
// texts of two neighbours never meet.
std::string PointerText(double value, double pixel);

}  // namespace paramcurve
