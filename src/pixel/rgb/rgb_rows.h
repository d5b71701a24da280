// The converters whose source is RGB on the row protocol of
// pixel/core/row_protocol.h: a source packer, a destination (planes, a
// packed order or another RGB packer) as a pair writer and, for the
// accelerated twins, a group kernel that converts whole groups before the
// writer finishes the row.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pixel/core/packed_lanes.h"
#include "pixel/core/rgb_pixels.h"
#include "pixel/core/row_protocol.h"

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

template <class Pixels, class Lanes>
struct PackedFromRgbPairs {
  void Pair(uint8_t* dst, const SourceRow& src, size_t j) const {
    WritePair<Lanes>(dst + 4 * j, RgbPairToYuv<Pixels>(src.row, j));
  }
};

// Four lumas and the chroma of the 2x2 block's sums.
template <class Pixels>
struct Yuv420FromRgbPairs {
  void Pair(const Yuv420Rows& out, const SourceRow& upper, const SourceRow& lower,
            size_t j) const {
    const uint8_t* a = upper.row + 2 * j * Pixels::kBytes;
    const uint8_t* b = lower.row + 2 * j * Pixels::kBytes;
    RgbPixel a0 = Pixels::Read(a), a1 = Pixels::Read(a + Pixels::kBytes);
    RgbPixel b0 = Pixels::Read(b), b1 = Pixels::Read(b + Pixels::kBytes);
    out.yUpper[2 * j] = LumaOf(a0);
    out.yUpper[2 * j + 1] = LumaOf(a1);
    out.yLower[2 * j] = LumaOf(b0);
    out.yLower[2 * j + 1] = LumaOf(b1);
    ChromaOfSums<10>(a0 + a1 + b0 + b1, out.u + j, out.v + j);
  }
};

// Pixel x, from one RGB packer to another: the unit of these rows is a
// pixel, so an odd last pixel is converted too.
template <class From, class To>
struct RgbFromRgbPixels {
  void Pair(uint8_t* dst, const SourceRow& src, size_t x) const {
    To::Write(dst + x * To::kBytes, From::Read(src.row + x * From::kBytes));
  }
};

template <class Pixels, class Lanes, class Kernel = NoGroups>
inline void RgbRowsToPacked(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height, const Kernel& kernel = {}) {
  EachRow<Progressive>(dst, dstStride, src, srcStride, height, width / 2,
                       PackedFromRgbPairs<Pixels, Lanes>{}, kernel);
}

template <class Pixels, class Kernel = NoGroups>
inline void RgbRowsToYuv420(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                            int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height, const Kernel& kernel = {}) {
  EachRowPair<Progressive>(dstY, dstU, dstV, dstStrideY, dstStrideUV, src, srcStride, height,
                           width / 2, Yuv420FromRgbPairs<Pixels>{}, kernel);
}

template <class From, class To>
inline void RgbRowsToRgb(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height) {
  EachRow<Progressive>(dst, dstStride, src, srcStride, height, width, RgbFromRgbPixels<From, To>{},
                       NoGroups{});
}

}  // namespace
}  // namespace pelorin
