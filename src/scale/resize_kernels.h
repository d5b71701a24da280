// Formula pieces shared by the resize drivers and their kernels. Files built
// with different instruction sets include this, so everything here has
// internal linkage.
#pragma once

#include <cstdint>

namespace pelorin {

// Conversion toward zero that stays defined for NaN and huge values.
static inline int64_t TruncateToInt64(double value) {
  if (!(value == value)) return 0;
  if (value >= 9.0e18) return INT64_C(9000000000000000000);
  if (value <= -9.0e18) return -INT64_C(9000000000000000000);
  return static_cast<int64_t>(value);
}

// The rounded 0..255 weight of a fraction: f * 255 + 0.5 toward zero.
static inline uint32_t RoundedWeight(double fraction) {
  int64_t w = TruncateToInt64(fraction * 255.0 + 0.5);
  if (w < 0) return 0;
  if (w > 255) return 255;
  return static_cast<uint32_t>(w);
}

}  // namespace pelorin
