// The RGB-to-YUV arithmetic of the SSE2 members on four pixels at a time:
// loads of 32-bit and 24-bit pixels that read nothing past a row's
// converted pixels, the per-pixel luma, the chroma of 2x2 blocks and the
// point-sampled chroma of pixel pairs, each equal to the integer formulas
// of rgb_pixels.h. Include only from files built for SSE2; internal
// linkage.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "pixel/core/memory_sse2.h"
#include "pixel/core/rgb_pixels.h"
#include "pixel/core/tables.h"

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

// U0, U1, V0, V1 of the two 2x2 blocks of four pixels of two rows, shift 10.
inline uint32_t BlockChroma4(const Wide4& top, const Wide4& bottom) {
  // Column sums of both rows, then the two columns of each block.
  __m128i columns01 = _mm_add_epi16(top.low, bottom.low);
  __m128i columns23 = _mm_add_epi16(top.high, bottom.high);
  __m128i blocks = _mm_add_epi16(_mm_unpacklo_epi64(columns01, columns23),
                                 _mm_unpackhi_epi64(columns01, columns23));
  __m128i sums = SumAdjacentDwords(_mm_madd_epi16(blocks, LoadConst(RgbToYuvVectorsSse2.u)),
                                   _mm_madd_epi16(blocks, LoadConst(RgbToYuvVectorsSse2.v)));
  return BytesOf(_mm_add_epi32(_mm_srai_epi32(sums, 10), _mm_set1_epi32(128)));
}

// The chroma of pixels 1 and 3 alone, shift 8: U and V of the two pairs.
inline __m128i PointChroma(const Wide4& w) {
  const __m128i offset = _mm_set1_epi32(128);
  __m128i u =
      _mm_add_epi32(_mm_srai_epi32(DotPerPixel(w, LoadConst(RgbToYuvVectorsSse2.u)), 8), offset);
  __m128i v =
      _mm_add_epi32(_mm_srai_epi32(DotPerPixel(w, LoadConst(RgbToYuvVectorsSse2.v)), 8), offset);
  return _mm_or_si128(_mm_srli_epi64(u, 32), _mm_and_si128(v, _mm_set_epi32(-1, 0, -1, 0)));
}

}  // namespace
}  // namespace pelorin
