// The filter primitives of every deinterlacing member but the truncating
// MMX ones. Internal linkage: each instruction set's file gets its own copy.
#pragma once

#include <cstdint>

namespace pelorin {
namespace {

inline uint8_t RoundedAverage(unsigned a, unsigned b) {
  return static_cast<uint8_t>((a + b + 1) >> 1);
}

// Two rounding averages, the outer rows first: not the same as one
// rounding of (above + 2 * centre + below) / 4.
inline uint8_t FieldBlend(unsigned above, unsigned centre, unsigned below) {
  return RoundedAverage(RoundedAverage(above, below), centre);
}

}  // namespace
}  // namespace pelorin
