// Shared helpers for the engine's tests.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <string>
#include <string_view>

namespace paramcurve::test {

// Writes code bytes as <C7> ... <D3>, so a translated text reads in a failure message.
inline std::string showCodes(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x80) {
      out += '<';
      out += kHex[c >> 4];
      out += kHex[c & 15];
      out += '>';
    } else {
      out += ch;
    }
  }
  return out;
}

// "%.17g" as the C locale writes it: the exact text the tables hold.
inline std::string g17(double v) {
  std::array<char, 64> buf{};
  const auto res =
      std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::general, 17);
  return std::string(buf.data(), res.ptr);
}

// Names a value-parameterised case by its table entry's `name`.
struct CaseName {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

}  // namespace paramcurve::test
