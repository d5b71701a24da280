// SSE2 converters from 32-bit and 24-bit RGB to planar 4:2:0 (two 2x2
// blocks per step) and to Yuy2 (eight pixels per step, each pair's chroma
// point-sampled from its right-hand pixel).

#include <emmintrin.h>

#include <cstring>

#include "pixel/core/tables.h"
#include "pixel/core/memory_sse2.h"
#include "pixel/rgb/rgb_convert.h"
#include "pixel/rgb/rgb_rows.h"

namespace pelorin {

namespace {

// Four pixels as B G R X in each dword. `end` is the end of the row's
// converted pixels: no byte at or after it is read.
struct Rgb32Four {
  static constexpr size_t kBytes = 4;
  static __m128i Load(const uint8_t* p, const uint8_t* /*end*/) { return LoadU16(p); }
};

// Twelve bytes spread to four dwords with a 0 in every fourth byte. A
// 16-byte load is taken where its four spare bytes still lie inside the
// row; at the end of a row the twelve bytes are read exactly.
struct Rgb24Four {
  static constexpr size_t kBytes = 3;
  static __m128i Load(const uint8_t* p, const uint8_t* end) {
    __m128i v;
    if (end - p >= 16) {
      v = LoadU16(p);
    } else {
      v = _mm_or_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                       _mm_slli_si128(_mm_cvtsi32_si128(static_cast<int>(LoadWord32(p + 8))), 8));
    }
    const __m128i m0 = LoadConst(Rgb24RegroupMasksSse2[0]),
                  m1 = LoadConst(Rgb24RegroupMasksSse2[1]);
    const __m128i m2 = LoadConst(Rgb24RegroupMasksSse2[2]),
                  m3 = LoadConst(Rgb24RegroupMasksSse2[3]);
    return _mm_or_si128(_mm_or_si128(_mm_and_si128(v, m0), _mm_slli_si128(_mm_and_si128(v, m1), 1)),
                        _mm_or_si128(_mm_slli_si128(_mm_and_si128(v, m2), 2),
                                     _mm_slli_si128(_mm_and_si128(v, m3), 3)));
  }
};

// Four pixels widened to 16-bit lanes: pixels 0 and 1, pixels 2 and 3.
struct Wide4 {
  __m128i low, high;
};

inline Wide4 Widen(__m128i pixels) {
  const __m128i zero = _mm_setzero_si128();
  return {_mm_unpacklo_epi8(pixels, zero), _mm_unpackhi_epi8(pixels, zero)};
}

// [a0 + a1, a2 + a3, b0 + b1, b2 + b3] of two vectors of dwords.
inline __m128i SumAdjacentDwords(__m128i a, __m128i b) {
  a = _mm_shuffle_epi32(a, _MM_SHUFFLE(3, 1, 2, 0));
  b = _mm_shuffle_epi32(b, _MM_SHUFFLE(3, 1, 2, 0));
  return _mm_add_epi32(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b));
}

// The dot product of each of the four pixels with a B G R X vector.
inline __m128i DotPerPixel(const Wide4& w, __m128i vector) {
  return SumAdjacentDwords(_mm_madd_epi16(w.low, vector), _mm_madd_epi16(w.high, vector));
}

// Four dwords of 0..255 as four bytes, the first in the low byte.
inline uint32_t BytesOf(__m128i dwords) {
  return static_cast<uint32_t>(
      _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(dwords, dwords), dwords)));
}

inline void StoreBytes(uint8_t* p, uint32_t bytes, size_t count) { std::memcpy(p, &bytes, count); }

inline __m128i Luma4(const Wide4& w) {
  return _mm_add_epi32(_mm_srai_epi32(DotPerPixel(w, LoadConst(RgbToYuvVectorsSse2.y)), 8),
                       _mm_set1_epi32(16));
}

// Two 2x2 blocks per step from four pixels of each row; an odd last block
// is left to the portable code. Equal to the portable arithmetic.
template <class Four>
struct BlockGroupsSse2 {
  static uint32_t Run(const Yuv420Rows& out, const uint8_t* upper, const uint8_t* lower,
                      size_t pairs) {
    const __m128i uVector = LoadConst(RgbToYuvVectorsSse2.u);
    const __m128i vVector = LoadConst(RgbToYuvVectorsSse2.v);
    const __m128i chromaOffset = _mm_set1_epi32(128);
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
      // Column sums of both rows, then the two columns of each block.
      __m128i columns01 = _mm_add_epi16(top.low, bottom.low);
      __m128i columns23 = _mm_add_epi16(top.high, bottom.high);
      __m128i blocks = _mm_add_epi16(_mm_unpacklo_epi64(columns01, columns23),
                                     _mm_unpackhi_epi64(columns01, columns23));
      // U and V of both blocks: U0, U1, V0, V1.
      __m128i sums =
          SumAdjacentDwords(_mm_madd_epi16(blocks, uVector), _mm_madd_epi16(blocks, vVector));
      uint32_t chroma = BytesOf(_mm_add_epi32(_mm_srai_epi32(sums, 10), chromaOffset));
      StoreBytes(out.u + 2 * s, chroma, 2);
      StoreBytes(out.v + 2 * s, chroma >> 16, 2);
    }
    return static_cast<uint32_t>(steps * 2);
  }
};

// The chroma of pixels 1 and 3 alone, shift 8: U and V of the two pairs.
inline __m128i PointChroma(const Wide4& w) {
  const __m128i offset = _mm_set1_epi32(128);
  __m128i u =
      _mm_add_epi32(_mm_srai_epi32(DotPerPixel(w, LoadConst(RgbToYuvVectorsSse2.u)), 8), offset);
  __m128i v =
      _mm_add_epi32(_mm_srai_epi32(DotPerPixel(w, LoadConst(RgbToYuvVectorsSse2.v)), 8), offset);
  return _mm_or_si128(_mm_srli_epi64(u, 32), _mm_and_si128(v, _mm_set_epi32(-1, 0, -1, 0)));
}

// Eight pixels per step written as one 16-byte Yuy2 store: each pixel's
// own luma, each pair's chroma from its right-hand pixel.
template <class Four>
struct PointChromaGroupsSse2 {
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
  RgbRowsToYuv420<Rgb32Pixels, BlockGroupsSse2<Rgb32Four>>(
      dstY, dstU, dstV, dstStrideY, dstStrideUV, src, srcStride, width, height);
}

void ConvertRgb24ToYuv420Sse2(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                              int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                              uint32_t width, int32_t height) {
  RgbRowsToYuv420<Rgb24Pixels, BlockGroupsSse2<Rgb24Four>>(
      dstY, dstU, dstV, dstStrideY, dstStrideUV, src, srcStride, width, height);
}

void ConvertRgb32ToYuy2Sse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height) {
  RgbRowsToPacked<Rgb32Pixels, Yuy2Lanes, PointChromaGroupsSse2<Rgb32Four>>(
      dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb24ToYuy2Sse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height) {
  RgbRowsToPacked<Rgb24Pixels, Yuy2Lanes, PointChromaGroupsSse2<Rgb24Four>>(
      dst, dstStride, src, srcStride, width, height);
}

}  // namespace pelorin
