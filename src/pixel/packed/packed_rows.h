// The converters whose source is packed 4:2:2 on the row protocol of
// pixel/core/row_protocol.h: a source lane order, a row filter (progressive
// or deinterlaced), a pair writer for the destination and, for the
// accelerated twins, a group kernel that converts whole groups before the
// writer finishes the row.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pixel/core/field_blend.h"
#include "pixel/core/packed_lanes.h"
#include "pixel/core/rgb_pixels.h"
#include "pixel/core/row_protocol.h"
#include "pixel/core/yuv_arith.h"

namespace pelorin {
namespace {

// Pair j of a source row in another packed order.
template <class From, class To>
struct PackedPairs {
  template <class Tap>
  void Pair(uint8_t* dst, const Tap& src, size_t j) const {
    WritePair<To>(dst + 4 * j, ReadPair<From>(src, j));
  }
};

// Pair j of a source row as two RGB pixels through the table arithmetic,
// the left pixel first; both share the pair's chroma.
template <class Lanes, class Pixels>
struct RgbPairs {
  template <class Tap>
  void Pair(uint8_t* dst, const Tap& src, size_t j) const {
    const PairYuv p = ReadPair<Lanes>(src, j);
    const TableChroma chroma = TableChromaFor(p.u, p.v);
    uint8_t* out = dst + 2 * j * Pixels::kBytes;
    StoreTablePixel<Pixels>(out, p.y0, chroma);
    StoreTablePixel<Pixels>(out + Pixels::kBytes, p.y1, chroma);
  }
};

// Lumas copied row by row; each chroma sample the rounding average of the
// pair's two rows (after the row filter).
template <class Lanes>
struct Yuv420Pairs {
  template <class Upper, class Lower>
  void Pair(const Yuv420Rows& out, const Upper& upper, const Lower& lower, size_t j) const {
    const PairYuv a = ReadPair<Lanes>(upper, j), b = ReadPair<Lanes>(lower, j);
    out.yUpper[2 * j] = a.y0;
    out.yUpper[2 * j + 1] = a.y1;
    out.yLower[2 * j] = b.y0;
    out.yLower[2 * j + 1] = b.y1;
    out.u[j] = RoundedAverage(a.u, b.u);
    out.v[j] = RoundedAverage(a.v, b.v);
  }
};

template <class Filter, class From, class To, class Kernel = NoGroups>
inline void PackedToPacked(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height, const Kernel& kernel = {}) {
  EachRow<Filter>(dst, dstStride, src, srcStride, height, width / 2, PackedPairs<From, To>{},
                  kernel);
}

template <class Filter, class Lanes, class Pixels, class Kernel = NoGroups>
inline void PackedToRgb(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                        uint32_t width, int32_t height, const Kernel& kernel = {}) {
  EachRow<Filter>(dst, dstStride, src, srcStride, height, width / 2, RgbPairs<Lanes, Pixels>{},
                  kernel);
}

template <class Filter, class Lanes, class Kernel = NoGroups>
inline void PackedToYuv420(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                           int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height, const Kernel& kernel = {}) {
  EachRowPair<Filter>(dstY, dstU, dstV, dstStrideY, dstStrideUV, src, srcStride, height,
                      width / 2, Yuv420Pairs<Lanes>{}, kernel);
}

}  // namespace
}  // namespace pelorin
