// SSE2 converters from 32-bit and 24-bit RGB to planar 4:2:0 (eight 2x2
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

// Sixteen pixels of each row of a row pair per group: sixteen lumas per
// row and eight 2x2 blocks; the pairs left over are the portable code's.
// Equal to the portable arithmetic.
template <class Four>
struct BlockGroupsSse2 {
  static constexpr size_t kGroupPairs = 8;

  template <class Writer>
  size_t operator()(const Writer&, const RowPairToPlanes<SourceRow, SourceRow>& rows,
                    size_t pairs) const {
    // Copies: the stores below may alias any byte, the row set included.
    const Yuv420Rows out = rows.out;
    const uint8_t* upper = rows.upper.row;
    const uint8_t* lower = rows.lower.row;
    const RgbToYuvCoefficients<Four> c;
    return EachLoadedGroup<Four, kGroupPairs>(pairs, [&](size_t k, auto loader) {
      using Loader = decltype(loader);
      const uint8_t* a = upper + 2 * k * Four::kBytes;
      const uint8_t* b = lower + 2 * k * Four::kBytes;
      PrefetchNta(a + 16 * Four::kBytes);
      PrefetchNta(b + 16 * Four::kBytes);
      const EightColumns left = ConvertEightColumns<Four, Loader>(c, a, b);
      const EightColumns right =
          ConvertEightColumns<Four, Loader>(c, a + 8 * Four::kBytes, b + 8 * Four::kBytes);
      StoreU16(out.yUpper + 2 * k, LumaBytes(left.top, right.top));
      StoreU16(out.yLower + 2 * k, LumaBytes(left.bottom, right.bottom));
      const __m128i chroma = ChromaBytes(left, right);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out.u + k), chroma);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out.v + k), _mm_srli_si128(chroma, 8));
    });
  }
};

// Eight pixels per step written as one 16-byte Yuy2 store: each pixel's
// own luma, each pair's chroma from its right-hand pixel.
template <class Four>
struct PointChromaGroupsSse2 {
  template <class Writer>
  size_t operator()(const Writer&, const RowToRow<SourceRow>& rows, size_t pairs) const {
    uint8_t* out = rows.dst;
    const uint8_t* row = rows.src.row;
    const RgbToYuvCoefficients<Four> c;
    return EachLoadedGroup<Four, 4>(pairs, [&](size_t k, auto loader) {
      using Loader = decltype(loader);
      const uint8_t* p = row + 2 * k * Four::kBytes;
      PrefetchNta(p + 8 * Four::kBytes);
      const Split4 first = Loader::Load(p);
      const Split4 second = Loader::Load(p + 4 * Four::kBytes);
      StoreU16(out + 4 * k, Yuy2Of8(c, first, second));
    });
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
