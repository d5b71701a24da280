// Rectangles as a host gives them: every edge may lie anywhere in 32 bits,
// so a side (right - left, bottom - top) is worked out in 64 bits, where no
// difference of two 32-bit edges overflows, and an edge worked out from
// others is kept to what a RECT holds.
#pragma once

#include <cstdint>

#include "pelorin/pelorin.h"

namespace pelorin {

inline int64_t RectWidth(const RECT& r) { return int64_t{r.right} - r.left; }
inline int64_t RectHeight(const RECT& r) { return int64_t{r.bottom} - r.top; }

// The nearest value a 32-bit edge can hold.
inline int32_t ClampToInt32(int64_t v) {
  return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v));
}

// Whether a rectangle lies inside width x height: -1 outside (a negative
// origin, or right or bottom past the sides as unsigned numbers, so a
// negative one is outside too), 0 narrower or lower than 2 pixels (an
// inverted rectangle included), 1 usable.
inline int32_t CheckSurfaceRect(const RECT& r, int32_t width, int32_t height) {
  if (r.left < 0 || r.top < 0 || static_cast<uint32_t>(r.right) > static_cast<uint32_t>(width) ||
      static_cast<uint32_t>(r.bottom) > static_cast<uint32_t>(height)) {
    return -1;
  }
  if (RectHeight(r) < 2 || RectWidth(r) < 2) return 0;
  return 1;
}

}  // namespace pelorin
