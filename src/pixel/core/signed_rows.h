// The signed-height rule of the pixel library: a negative height walks the
// source from its last row upward. Offsets are ptrdiff_t so that a negative
// stride never turns into a huge unsigned step.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pelorin {

struct RowWalk {
  const uint8_t* first;  // the row read first
  ptrdiff_t step;        // from one row read to the next
  uint32_t count;        // |height|
};

static inline uint32_t RowCount(int32_t height) {
  return height < 0 ? 0u - static_cast<uint32_t>(height) : static_cast<uint32_t>(height);
}

static inline RowWalk SourceRows(const uint8_t* src, int32_t stride, int32_t height) {
  uint32_t count = RowCount(height);
  if (height >= 0) return {src, stride, count};
  return {src + static_cast<ptrdiff_t>(count - 1) * stride, -static_cast<ptrdiff_t>(stride), count};
}

}  // namespace pelorin
