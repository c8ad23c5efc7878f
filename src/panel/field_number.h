// number(edit), in its three stages, for the panel and its tests. FieldNumber is the whole of
// it; the stages are exposed so that each can be tested at its own edges.
#pragma once

#include <string_view>

#include "engine/fpu.h"

namespace paramcurve {

// number(edit): a field's text through the decimal conversion and the 6-byte real.
// A magnitude of 2^127 or more is the overflow fault.
double FieldNumber(std::string_view text);

// Stages 1 and 2: the decimal conversion of a field's text, with a 64-bit significand.
// A text in the form (optional leading spaces, an optional sign, digits with at most one point,
// an optional exponent of E or e, an optional sign and digits, then the end) gives the number it
// denotes, 0 when its mantissa has no digit; any other text gives the whole number of the
// digits read before the character that broke the form. Magnitudes far outside the 6-byte
// real's range are settled here without converting them: 10^39 or more is the overflow fault,
// below 10^-39 gives 0. `wellFormed`, when given, is told (before any fault) whether the text
// was a number as written: in the form, with at least one mantissa digit.
extended DecimalFieldValue(std::string_view text, bool* wellFormed = nullptr);

// Whether the field reading takes the text whole as the number it denotes (DecimalFieldValue's
// `wellFormed`), for a number however large. Any other text is read without a message.
bool FieldTextWellFormed(std::string_view text);

// Stage 3: the value as a 6-byte real (40-bit significand rounded on the first dropped bit,
// ties away from zero), returned as the double that holds it exactly. Below 2^-128 it is +0.0;
// 2^127 or more after rounding is the overflow fault.
double StoreReal48(extended value);

}  // namespace paramcurve
