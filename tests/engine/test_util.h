// Helpers for the engine's tests; those every test program shares are in support/.
#pragma once

#include <string>
#include <string_view>

#include "engine/text.h"
#include "support/test_support.h"

namespace paramcurve::test {

inline std::string showCodes(std::string_view text) {
  return ShowCodes(text);
}
inline std::string g17(double v) {
  return FormatG17(v);
}

}  // namespace paramcurve::test
