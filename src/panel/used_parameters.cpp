#include "panel/used_parameters.h"

#include <cstddef>
#include <string>

#include "engine/engine.h"
#include "engine/messages.h"
#include "panel/fields.h"

namespace paramcurve {

namespace {

// The letters used by one translated equation, a bit per parameter row.
std::optional<unsigned> lettersOf(std::string_view equation) {
  const std::string translated = TranslateExpression(equation);
  if (translated == kMsgBadExpression) return std::nullopt;
  unsigned used = 0;
  for (const char c : translated) {
    // Function names are one-byte codes above the letters, so a letter left in the translated
    // text is a variable (or the P of PI, which is no parameter).
    for (std::size_t i = 0; i < kParameterFields.size(); ++i) {
      if (kParameterFields[i].letter == c) used |= 1u << i;
    }
  }
  return used;
}

}  // namespace

std::optional<unsigned> UsedParameters(std::string_view eqX, std::string_view eqY) {
  const std::optional<unsigned> x = lettersOf(eqX), y = lettersOf(eqY);
  if (!x || !y) return std::nullopt;
  return *x | *y;
}

}  // namespace paramcurve
