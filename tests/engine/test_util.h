// Shared helpers for the engine's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/text.h"

namespace paramcurve::test {

inline std::string showCodes(std::string_view text) {
  return ShowCodes(text);
}
inline std::string g17(double v) {
  return FormatG17(v);
}

// Names a value-parameterised case by its table entry's `name`.
struct CaseName {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

}  // namespace paramcurve::test
