// MMX converters from 32-bit and 24-bit RGB to planar 4:2:0, one 2x2 block
// per step, and the MMX entries that hand their arguments to the portable
// members.

#include <mmintrin.h>

#include <cstring>

#include "pixel/core/tables.h"
#include "pixel/rgb/rgb_convert.h"
#include "pixel/rgb/rgb_rows.h"

namespace pelorin {

namespace {

[[gnu::always_inline]] inline __m64 LoadConst8(const void* p) {
  __m64 v;
  std::memcpy(&v, p, 8);
  return v;
}

// A 32-bit word in the low half of an MMX register, moved over from a
// general register (the compiler would otherwise route it through xmm).
[[gnu::always_inline]] inline __m64 FromWord(uint64_t word) {
  __m64 v;
  std::memcpy(&v, &word, 8);
  return v;
}

// One pixel in the low four bytes, B G R X. A 32-bit pixel is one 4-byte
// load (X reaches no result: its coefficients are 0).
struct Rgb32PixelMmx {
  static constexpr size_t kBytes = 4;
  [[gnu::always_inline]] static __m64 Load(const uint8_t* p, bool /*lastOfRow*/) {
    return FromWord(LoadWord32(p));
  }
};

// A 24-bit pixel is a 4-byte load masked to three bytes, except the last
// pixel of a row, read byte by byte so that nothing after the row is
// touched.
struct Rgb24PixelMmx {
  static constexpr size_t kBytes = 3;
  [[gnu::always_inline]] static __m64 Load(const uint8_t* p, bool lastOfRow) {
    if (lastOfRow) return FromWord(p[0] | (p[1] << 8) | (p[2] << 16));
    return _mm_and_si64(FromWord(LoadWord32(p)), LoadConst8(Rgb24PixelMaskMmx));
  }
};

// The low dword of a vector of two dwords plus its high dword.
[[gnu::always_inline]] inline int32_t SumOfDwords(__m64 v) {
  return _mm_cvtsi64_si32(_mm_add_pi32(v, _mm_srli_si64(v, 32)));
}

[[gnu::always_inline]] inline uint8_t Luma(__m64 lanes, __m64 lumaVector) {
  return static_cast<uint8_t>((SumOfDwords(_mm_madd_pi16(lanes, lumaVector)) >> 8) + 16);
}

// Chroma of the lane sums of a 2x2 block.
[[gnu::always_inline]] inline uint8_t BlockChroma(__m64 sums, __m64 vector) {
  return static_cast<uint8_t>((SumOfDwords(_mm_madd_pi16(sums, vector)) >> 10) + 128);
}

// Every pair of a row pair: four lumas by a multiply-add with the luma
// vector, the block's chroma from the lane sums of its four pixels. Equal
// to the portable arithmetic for every pixel.
template <class Pixel>
struct BlockGroupsMmx {
  template <class Writer>
  size_t operator()(const Writer&, const RowPairToPlanes<SourceRow, SourceRow>& rows,
                    size_t pairs) const {
    return Run(rows.out, rows.upper.row, rows.lower.row, pairs);
  }

  static uint32_t Run(const Yuv420Rows& out, const uint8_t* upper, const uint8_t* lower,
                      size_t pairs) {
    const __m64 zero = _mm_setzero_si64();
    const __m64 lumaVector = LoadConst8(RgbToYuvVectorsMmx.y);
    const __m64 uVector = LoadConst8(RgbToYuvVectorsMmx.u);
    const __m64 vVector = LoadConst8(RgbToYuvVectorsMmx.v);
    for (size_t j = 0; j < pairs; ++j) {
      const bool last = j + 1 == pairs;
      const uint8_t* a = upper + 2 * j * Pixel::kBytes;
      const uint8_t* b = lower + 2 * j * Pixel::kBytes;
      __m64 a0 = _mm_unpacklo_pi8(Pixel::Load(a, false), zero);
      __m64 a1 = _mm_unpacklo_pi8(Pixel::Load(a + Pixel::kBytes, last), zero);
      __m64 b0 = _mm_unpacklo_pi8(Pixel::Load(b, false), zero);
      __m64 b1 = _mm_unpacklo_pi8(Pixel::Load(b + Pixel::kBytes, last), zero);
      out.yUpper[2 * j] = Luma(a0, lumaVector);
      out.yUpper[2 * j + 1] = Luma(a1, lumaVector);
      out.yLower[2 * j] = Luma(b0, lumaVector);
      out.yLower[2 * j + 1] = Luma(b1, lumaVector);
      __m64 sums = _mm_add_pi16(_mm_add_pi16(a0, a1), _mm_add_pi16(b0, b1));
      out.u[j] = BlockChroma(sums, uVector);
      out.v[j] = BlockChroma(sums, vVector);
    }
    return static_cast<uint32_t>(pairs);
  }
};

}  // namespace

void ConvertRgb32ToYuv420Mmx(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                             int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                             uint32_t width, int32_t height) {
  RgbRowsToYuv420<Rgb32Pixels>(dstY, dstU, dstV, dstStrideY, dstStrideUV, src, srcStride, width,
                               height, BlockGroupsMmx<Rgb32PixelMmx>{});
  _mm_empty();
}

void ConvertRgb24ToYuv420Mmx(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                             int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                             uint32_t width, int32_t height) {
  RgbRowsToYuv420<Rgb24Pixels>(dstY, dstU, dstV, dstStrideY, dstStrideUV, src, srcStride, width,
                               height, BlockGroupsMmx<Rgb24PixelMmx>{});
  _mm_empty();
}

void ConvertRgb32ToYuy2Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  ConvertRgb32ToYuy2C(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb32ToYvyuMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  ConvertRgb32ToYvyuC(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb32ToUyvyMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  ConvertRgb32ToUyvyC(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb32ToVyuyMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  ConvertRgb32ToVyuyC(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb32ToRgb32Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height) {
  ConvertRgb32ToRgb32C(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb32ToRgb24Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height) {
  ConvertRgb32ToRgb24C(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb32ToRgb565Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                             uint32_t width, int32_t height) {
  ConvertRgb32ToRgb565C(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb32ToRgb555Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                             uint32_t width, int32_t height) {
  ConvertRgb32ToRgb555C(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb24ToYuy2Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  ConvertRgb24ToYuy2C(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb24ToYvyuMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  ConvertRgb24ToYvyuC(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb24ToUyvyMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  ConvertRgb24ToUyvyC(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb24ToVyuyMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  ConvertRgb24ToVyuyC(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb24ToRgb32Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height) {
  ConvertRgb24ToRgb32C(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb24ToRgb24Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height) {
  ConvertRgb24ToRgb24C(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb24ToRgb565Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                             uint32_t width, int32_t height) {
  ConvertRgb24ToRgb565C(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb24ToRgb555Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                             uint32_t width, int32_t height) {
  ConvertRgb24ToRgb555C(dst, dstStride, src, srcStride, width, height);
}

}  // namespace pelorin
