// How the engine's fuzz targets read their bytes: the first eight (when there are eight) are
// the value of T, taken as 0 when not finite; the rest is the equation text. Every other
// variable is 0. One reading, so that a crashing input replays alike in every target.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/engine.h"

namespace paramcurve::fuzz {

struct FuzzInput {
  FuzzInput(const std::uint8_t* data, std::size_t size) {
    if (size >= 8) {
      std::memcpy(&t, data, 8);
      if (!std::isfinite(t)) t = 0.0;
      data += 8;
      size -= 8;
    }
    text = std::string_view(reinterpret_cast<const char*>(data), size);
  }
  // The slots point into this object.
  FuzzInput(const FuzzInput&) = delete;
  FuzzInput& operator=(const FuzzInput&) = delete;

  double t = 0.0;
  std::string_view text;
  const double zero = 0.0;
  const TVariableSlots slots{&zero, &zero, &t, &zero, &zero, &zero, &zero, &zero};
};

}  // namespace paramcurve::fuzz
