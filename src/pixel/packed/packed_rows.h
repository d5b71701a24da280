// Row kernels of the converters whose source is packed 4:2:2: a source
// lane order, a row filter (progressive or deinterlaced), a pair writer for
// the destination and, for the accelerated twins, a vector-group policy
// that runs before the pairs left over at the end of each row.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pixel/core/yuv_arith.h"
#include "pixel/packed/packed_lanes.h"
#include "pixel/packed/row_frame.h"
#include "pixel/rgb/rgb_pixels.h"

namespace pelorin {
namespace {

// Writes pair j of a row in another packed order.
template <class Lanes>
struct PackedPairs {
  static void Write(uint8_t* row, size_t j, const PairYuv& p) { WritePair<Lanes>(row + 4 * j, p); }
};

// Writes pair j of a row as two RGB pixels through the table arithmetic,
// the left pixel first; both share the pair's chroma.
template <class Pixels>
struct RgbPairs {
  static void Write(uint8_t* row, size_t j, const PairYuv& p) {
    TableChroma chroma = TableChromaFor(p.u, p.v);
    uint8_t bgr[3];
    uint8_t* out = row + 2 * j * Pixels::kBytes;
    TablePixelToBgr(p.y0, chroma, bgr);
    Pixels::Write(out, RgbPixel{bgr[0], bgr[1], bgr[2]});
    TablePixelToBgr(p.y1, chroma, bgr);
    Pixels::Write(out + Pixels::kBytes, RgbPixel{bgr[0], bgr[1], bgr[2]});
  }
};

template <class Filter, class Lanes, class Writer, class Groups = NoGroups>
inline void PackedRowsToPairs(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                              int32_t srcStride, uint32_t width, int32_t height) {
  const size_t pairs = width / 2;
  EachRow<Filter>(dst, dstStride, src, srcStride, height, [&](uint8_t* out, const auto& in) {
    for (size_t j = Groups::Run(out, in, pairs); j < pairs; ++j)
      Writer::Write(out, j, ReadPair<Lanes>(in, j));
  });
}

// Lumas copied row by row; each chroma sample the rounding average of the
// pair's two rows (after the row filter).
template <class Filter, class Lanes, class Groups = NoGroups>
inline void PackedRowsToYuv420(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                               int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                               uint32_t width, int32_t height) {
  const size_t pairs = width / 2;
  EachRowPair<Filter>(dstY, dstU, dstV, dstStrideY, dstStrideUV, src, srcStride, height,
                      [&](const Yuv420Rows& out, const auto& upper, const auto& lower) {
                        for (size_t j = Groups::Run(out, upper, lower, pairs); j < pairs; ++j) {
                          PairYuv a = ReadPair<Lanes>(upper, j), b = ReadPair<Lanes>(lower, j);
                          out.yUpper[2 * j] = a.y0;
                          out.yUpper[2 * j + 1] = a.y1;
                          out.yLower[2 * j] = b.y0;
                          out.yLower[2 * j + 1] = b.y1;
                          out.u[j] = RoundedAverage(a.u, b.u);
                          out.v[j] = RoundedAverage(a.v, b.v);
                        }
                      });
}

}  // namespace
}  // namespace pelorin
