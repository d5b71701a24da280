// The row walk shared by the CopyPlaneDeinterlace members; each member
// supplies the blend of one inner row. Internal linkage: every instruction
// set's file gets its own copy, built with its own flags.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "pixel/core/field_blend.h"
#include "pixel/core/row_protocol.h"

namespace pelorin {

// The rounding blend on bytes [begin, end) of a row: the whole row in the
// portable member, the leftover bytes in the SIMD members.
static inline void BlendRowRounding(uint8_t* dst, const uint8_t* above, const uint8_t* row,
                                    const uint8_t* below, uint32_t begin, uint32_t end) {
  for (uint32_t x = begin; x < end; ++x) dst[x] = FieldBlend(above[x], row[x], below[x]);
}

// The deinterlacing row rule of every converter: first and last rows copied
// whole, inner rows blended with the rows above and below in reading order.
// One row is copied as it is, none copies nothing, so no row outside the
// image is ever touched.
template <class BlendRow>
static inline void DeinterlaceRows(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                   int32_t srcStride, uint32_t rowBytes, int32_t height,
                                   BlendRow blendRow) {
  const RowWalk rows = SourceRows(src, srcStride, height);
  for (uint32_t r = 0; r < rows.count; ++r) {
    uint8_t* out = dst + static_cast<ptrdiff_t>(r) * dstStride;
    Deinterlaced::View(rows, rows.count, r, [&](const auto& in) {
      if constexpr (std::is_same_v<std::decay_t<decltype(in)>, SourceRow>) {
        std::memcpy(out, in.row, rowBytes);
      } else {
        blendRow(out, in.above, in.centre, in.below, rowBytes);
      }
    });
  }
}

}  // namespace pelorin
