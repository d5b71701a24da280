// Row kernels of the converters whose source is RGB: a source layout, a
// destination (planes, a packed order or an RGB layout) and, for the
// accelerated twins, a vector-group policy that runs before the pixel
// pairs left over at the end of each row.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pixel/packed/packed_lanes.h"
#include "pixel/packed/row_frame.h"
#include "pixel/rgb/rgb_pixels.h"

namespace pelorin {
namespace {

// Pair j of an RGB row as a packed group: each pixel's own luma, the
// chroma of the pair's sums.
template <class Pixels>
inline PairYuv RgbPairToYuv(const uint8_t* row, size_t j) {
  RgbPixel left = Pixels::Read(row + 2 * j * Pixels::kBytes);
  RgbPixel right = Pixels::Read(row + (2 * j + 1) * Pixels::kBytes);
  PairYuv out{LumaOf(left), 0, LumaOf(right), 0};
  ChromaOfSums<9>(left + right, &out.u, &out.v);
  return out;
}

template <class Pixels, class Lanes, class Groups = NoGroups>
inline void RgbRowsToPacked(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height) {
  const size_t pairs = width / 2;
  EachRow<Progressive>(dst, dstStride, src, srcStride, height,
                       [&](uint8_t* out, const PlainRow& in) {
                         for (size_t j = Groups::Run(out, in.bytes, pairs); j < pairs; ++j)
                           WritePair<Lanes>(out + 4 * j, RgbPairToYuv<Pixels>(in.bytes, j));
                       });
}

template <class Pixels, class Groups = NoGroups>
inline void RgbRowsToYuv420(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                            int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height) {
  const size_t pairs = width / 2;
  EachRowPair<Progressive>(
      dstY, dstU, dstV, dstStrideY, dstStrideUV, src, srcStride, height,
      [&](const Yuv420Rows& out, const PlainRow& upper, const PlainRow& lower) {
        for (size_t j = Groups::Run(out, upper.bytes, lower.bytes, pairs); j < pairs; ++j) {
          const uint8_t* a = upper.bytes + 2 * j * Pixels::kBytes;
          const uint8_t* b = lower.bytes + 2 * j * Pixels::kBytes;
          RgbPixel a0 = Pixels::Read(a), a1 = Pixels::Read(a + Pixels::kBytes);
          RgbPixel b0 = Pixels::Read(b), b1 = Pixels::Read(b + Pixels::kBytes);
          out.yUpper[2 * j] = LumaOf(a0);
          out.yUpper[2 * j + 1] = LumaOf(a1);
          out.yLower[2 * j] = LumaOf(b0);
          out.yLower[2 * j + 1] = LumaOf(b1);
          ChromaOfSums<10>(a0 + a1 + b0 + b1, out.u + j, out.v + j);
        }
      });
}

// Every pixel of every row, from one RGB layout to another.
template <class From, class To>
inline void RgbRowsToRgb(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height) {
  EachRow<Progressive>(dst, dstStride, src, srcStride, height,
                       [&](uint8_t* out, const PlainRow& in) {
                         for (size_t x = 0; x < width; ++x)
                           To::Write(out + x * To::kBytes, From::Read(in.bytes + x * From::kBytes));
                       });
}

}  // namespace
}  // namespace pelorin
