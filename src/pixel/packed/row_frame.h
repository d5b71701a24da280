// The row frame of every converter from RGB and packed 4:2:2: which source
// row feeds which destination row, how a negative height flips, which rows
// a deinterlacing filter blends. Row kernels only see row views.
//
// A negative height reads the source from its last row upward; every
// destination is written from its first row downward. Rows and row pairs
// start one stride apart whatever the width. Offsets are ptrdiff_t so that
// a negative stride stays a step backwards.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pixel/core/signed_rows.h"
#include "pixel/packed/packed_lanes.h"

namespace pelorin {
namespace {

// A source row as it stands.
struct PlainRow {
  const uint8_t* bytes;
  uint8_t operator[](size_t i) const { return bytes[i]; }
};

// An inner row of an interlaced frame, blended with the rows above and
// below it in reading order, byte by byte at the same positions.
struct BlendedRow {
  const uint8_t* above;
  const uint8_t* bytes;
  const uint8_t* below;
  uint8_t operator[](size_t i) const { return FieldBlend(above[i], bytes[i], below[i]); }
};

inline const uint8_t* RowAt(const RowWalk& rows, uint32_t r) {
  return rows.first + static_cast<ptrdiff_t>(r) * rows.step;
}

// Row filters: hand row r of the `used` rows to `fn` as a view.
struct Progressive {
  template <class Fn>
  static void View(const RowWalk& rows, uint32_t /*used*/, uint32_t r, Fn&& fn) {
    fn(PlainRow{RowAt(rows, r)});
  }
};

// The first and last used rows pass as they are, so a frame too short for
// the filter (one or two rows, or one row pair) converts unblended and no
// row outside the image is ever read.
struct Deinterlaced {
  template <class Fn>
  static void View(const RowWalk& rows, uint32_t used, uint32_t r, Fn&& fn) {
    const uint8_t* row = RowAt(rows, r);
    if (r == 0 || r + 1 >= used) {
      fn(PlainRow{row});
    } else {
      fn(BlendedRow{row - rows.step, row, row + rows.step});
    }
  }
};

// Vector groups of an accelerated twin: Run converts whole groups at the
// start of a row and returns how many pixel pairs it did; the kernel does
// the rest one pair at a time with the portable arithmetic. It is called
// as Run(dstRow, sourceView, pairs) per row, or, to planar 4:2:0, as
// Run(const Yuv420Rows&, upperView, lowerView, pairs) per row pair (the
// RGB kernels pass the row pointers instead of views). The portable
// members have none.
struct NoGroups {
  template <class... Args>
  static uint32_t Run(Args&&...) {
    return 0;
  }
};

// Calls rowFn(dstRow, sourceView) for each of the |height| rows.
template <class Filter, class RowFn>
inline void EachRow(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                    int32_t height, RowFn&& rowFn) {
  RowWalk rows = SourceRows(src, srcStride, height);
  for (uint32_t r = 0; r < rows.count; ++r) {
    uint8_t* out = dst + static_cast<ptrdiff_t>(r) * dstStride;
    Filter::View(rows, rows.count, r, [&](const auto& in) { rowFn(out, in); });
  }
}

// The destination rows of one row pair of a planar 4:2:0 image.
struct Yuv420Rows {
  uint8_t* yUpper;
  uint8_t* yLower;
  uint8_t* u;
  uint8_t* v;
};

// Calls pairFn(planes, upperView, lowerView) for each of the |height| / 2
// row pairs; an odd last source row is neither read nor written.
template <class Filter, class PairFn>
inline void EachRowPair(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                        int32_t dstStrideUV, const uint8_t* src, int32_t srcStride, int32_t height,
                        PairFn&& pairFn) {
  RowWalk rows = SourceRows(src, srcStride, height);
  uint32_t used = rows.count & ~1u;
  for (uint32_t k = 0; 2 * k < used; ++k) {
    ptrdiff_t lumaOffset = static_cast<ptrdiff_t>(2 * k) * dstStrideY;
    ptrdiff_t chromaOffset = static_cast<ptrdiff_t>(k) * dstStrideUV;
    Yuv420Rows out{dstY + lumaOffset, dstY + lumaOffset + dstStrideY, dstU + chromaOffset,
                   dstV + chromaOffset};
    Filter::View(rows, used, 2 * k, [&](const auto& upper) {
      Filter::View(rows, used, 2 * k + 1, [&](const auto& lower) { pairFn(out, upper, lower); });
    });
  }
}

}  // namespace
}  // namespace pelorin
