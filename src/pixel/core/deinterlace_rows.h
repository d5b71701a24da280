// The row walk shared by the CopyPlaneDeinterlace members; each member
// supplies the blend of one inner row. Internal linkage: every instruction
// set's file gets its own copy, built with its own flags.
#pragma once

#include <cstdint>
#include <cstring>

#include "pixel/core/signed_rows.h"

namespace pelorin {
namespace {

// The filter primitives of every deinterlacing member but the truncating
// MMX ones.
inline uint8_t RoundedAverage(unsigned a, unsigned b) {
  return static_cast<uint8_t>((a + b + 1) >> 1);
}

// Two rounding averages, the outer rows first: not the same as one
// rounding of (above + 2 * centre + below) / 4.
inline uint8_t FieldBlend(unsigned above, unsigned centre, unsigned below) {
  return RoundedAverage(RoundedAverage(above, below), centre);
}

}  // namespace

// The rounding blend on bytes [begin, end) of a row: the whole row in the
// portable member, the leftover bytes in the SIMD members.
static inline void BlendRowRounding(uint8_t* dst, const uint8_t* above, const uint8_t* row,
                                    const uint8_t* below, uint32_t begin, uint32_t end) {
  for (uint32_t x = begin; x < end; ++x) dst[x] = FieldBlend(above[x], row[x], below[x]);
}

// First and last rows copied whole, inner rows blended with the rows above
// and below in reading order. One row is copied as it is, none copies
// nothing, so no row outside the image is ever touched.
template <class BlendRow>
static inline void DeinterlaceRows(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                   int32_t srcStride, uint32_t rowBytes, int32_t height,
                                   BlendRow blendRow) {
  RowWalk rows = SourceRows(src, srcStride, height);
  if (rows.count == 0) return;
  std::memcpy(dst, rows.first, rowBytes);
  if (rows.count == 1) return;
  const uint8_t* above = rows.first;
  uint8_t* out = dst + dstStride;
  for (uint32_t r = 1; r + 1 < rows.count; ++r) {
    const uint8_t* row = above + rows.step;
    blendRow(out, above, row, row + rows.step, rowBytes);
    above = row;
    out += dstStride;
  }
  std::memcpy(out, above + rows.step, rowBytes);
}

}  // namespace pelorin
