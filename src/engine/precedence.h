// The operator stack's rules: which pending operators a newly read one pops first.
#pragma once

#include "engine/postfix.h"

namespace paramcurve::precedence {

constexpr bool popsBeforeFunction(unsigned char k) {
  return isFunctionCode(k);
}
constexpr bool popsBeforePower(unsigned char k) {
  return k == '^' || isFunctionCode(k);
}
constexpr bool popsBeforeProduct(unsigned char k) {
  return k == '*' || k == '/' || k == '^' || isFunctionCode(k);
}
constexpr bool popsBeforeSum(unsigned char k) {
  return k != '(';
}

}  // namespace paramcurve::precedence
