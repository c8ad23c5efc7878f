// 128-bit integers for the pixel walks that clip by arithmetic: their end points span the whole
// 32-bit range, so the products that find the first visible step reach about 2^66.
#pragma once

namespace paramcurve {

__extension__ typedef __int128 int128;

// Floor and ceiling of n / d for d > 0.
inline int128 floorDiv(int128 n, int128 d) {
  return n >= 0 ? n / d : -((-n + d - 1) / d);
}
inline int128 ceilDiv(int128 n, int128 d) {
  return n >= 0 ? (n + d - 1) / d : -(-n / d);
}

}  // namespace paramcurve
