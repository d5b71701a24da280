// SSE2 converters from 32-bit and 24-bit RGB to planar 4:2:0 (two 2x2
// blocks per step) and to Yuy2 (eight pixels per step, each pair's chroma
// point-sampled from its right-hand pixel).

#include <emmintrin.h>

#include "pixel/core/memory_sse2.h"
#include "pixel/core/rgb_to_yuv_sse2.h"
#include "pixel/core/tables.h"
#include "pixel/rgb/rgb_convert.h"
#include "pixel/rgb/rgb_rows.h"

namespace pelorin {

namespace {

// Two 2x2 blocks per step from four pixels of each row; an odd last block
// is left to the portable code. Equal to the portable arithmetic.
template <class Four>
struct BlockGroupsSse2 {
  template <class Writer>
  size_t operator()(const Writer&, const RowPairToPlanes<SourceRow, SourceRow>& rows,
                    size_t pairs) const {
    return Run(rows.out, rows.upper.row, rows.lower.row, pairs);
  }

  static uint32_t Run(const Yuv420Rows& out, const uint8_t* upper, const uint8_t* lower,
                      size_t pairs) {
    const uint8_t* upperEnd = upper + 2 * pairs * Four::kBytes;
    const uint8_t* lowerEnd = lower + 2 * pairs * Four::kBytes;
    const size_t steps = pairs / 2;
    for (size_t s = 0; s < steps; ++s) {
      const uint8_t* a = upper + 4 * s * Four::kBytes;
      const uint8_t* b = lower + 4 * s * Four::kBytes;
      PrefetchNta(a + 4 * Four::kBytes);
      PrefetchNta(b + 4 * Four::kBytes);
      Wide4 top = Widen(Four::Load(a, upperEnd)), bottom = Widen(Four::Load(b, lowerEnd));
      StoreBytes(out.yUpper + 4 * s, BytesOf(Luma4(top)), 4);
      StoreBytes(out.yLower + 4 * s, BytesOf(Luma4(bottom)), 4);
      uint32_t chroma = BlockChroma4(top, bottom);
      StoreBytes(out.u + 2 * s, chroma, 2);
      StoreBytes(out.v + 2 * s, chroma >> 16, 2);
    }
    return static_cast<uint32_t>(steps * 2);
  }
};

// Eight pixels per step written as one 16-byte Yuy2 store: each pixel's
// own luma, each pair's chroma from its right-hand pixel.
template <class Four>
struct PointChromaGroupsSse2 {
  template <class Writer>
  size_t operator()(const Writer&, const RowToRow<SourceRow>& rows, size_t pairs) const {
    return Run(rows.dst, rows.src.row, pairs);
  }

  static uint32_t Run(uint8_t* out, const uint8_t* row, size_t pairs) {
    const uint8_t* end = row + 2 * pairs * Four::kBytes;
    const size_t groups = pairs / 4;
    for (size_t g = 0; g < groups; ++g) {
      const uint8_t* p = row + 8 * g * Four::kBytes;
      PrefetchNta(p + 8 * Four::kBytes);
      Wide4 first = Widen(Four::Load(p, end));
      Wide4 second = Widen(Four::Load(p + 4 * Four::kBytes, end));
      __m128i luma = _mm_packs_epi32(Luma4(first), Luma4(second));
      __m128i chroma = _mm_packs_epi32(PointChroma(first), PointChroma(second));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * g),
                       _mm_or_si128(luma, _mm_slli_epi16(chroma, 8)));
    }
    return static_cast<uint32_t>(groups * 4);
  }
};

}  // namespace

void ConvertRgb32ToYuv420Sse2(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                              int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                              uint32_t width, int32_t height) {
  RgbRowsToYuv420<Rgb32Pixels>(dstY, dstU, dstV, dstStrideY, dstStrideUV, src, srcStride, width,
                               height, BlockGroupsSse2<Rgb32Four>{});
}

void ConvertRgb24ToYuv420Sse2(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                              int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                              uint32_t width, int32_t height) {
  RgbRowsToYuv420<Rgb24Pixels>(dstY, dstU, dstV, dstStrideY, dstStrideUV, src, srcStride, width,
                               height, BlockGroupsSse2<Rgb24Four>{});
}

void ConvertRgb32ToYuy2Sse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height) {
  RgbRowsToPacked<Rgb32Pixels, Yuy2Lanes>(dst, dstStride, src, srcStride, width, height,
                                          PointChromaGroupsSse2<Rgb32Four>{});
}

void ConvertRgb24ToYuy2Sse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height) {
  RgbRowsToPacked<Rgb24Pixels, Yuy2Lanes>(dst, dstStride, src, srcStride, width, height,
                                          PointChromaGroupsSse2<Rgb24Four>{});
}

}  // namespace pelorin
