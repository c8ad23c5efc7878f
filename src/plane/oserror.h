// The platform's error for a failed system call: the system's error code and its text.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace paramcurve {

// The text of a failed call that left no error code of its own behind.
inline constexpr const char* kOSErrorUnknown = "A call to an OS function failed";

class EOSError : public std::runtime_error {
 public:
  EOSError(std::uint32_t code, const std::string& text)
      : std::runtime_error(text), ErrorCode(code) {}
  std::uint32_t ErrorCode;
};

}  // namespace paramcurve
