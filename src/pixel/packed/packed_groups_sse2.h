// SSE2 vector groups of the converters from packed 4:2:2, plugged into the
// row kernels of packed_rows.h: sixteen pixels per group to planar 4:2:0
// and to RGB, 64 bytes per block between packed orders. The kernels then
// convert the pairs left over at the end of each row with the portable
// code. Include only from files built for SSE2; everything has internal
// linkage.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "pixel/core/tables.h"
#include "pixel/core/memory_sse2.h"
#include "pixel/packed/packed_lanes.h"
#include "pixel/packed/packed_rows.h"
#include "pixel/packed/row_frame.h"
#include "pixel/rgb/rgb_pixels.h"

namespace pelorin {
namespace {

// Sixteen bytes of a row view at byte offset `at`: as they stand, or
// blended with the rows above and below by two rounding averages, the
// outer rows first, which is exactly FieldBlend.
inline __m128i LoadRow16(const PlainRow& row, size_t at) { return LoadU16(row.bytes + at); }
inline __m128i LoadRow16(const BlendedRow& row, size_t at) {
  __m128i outer = _mm_avg_epu8(LoadU16(row.above + at), LoadU16(row.below + at));
  return _mm_avg_epu8(outer, LoadU16(row.bytes + at));
}
inline void PrefetchRow(const PlainRow& row, size_t at) { PrefetchNta(row.bytes + at); }
inline void PrefetchRow(const BlendedRow& row, size_t at) {
  PrefetchNta(row.above + at);
  PrefetchNta(row.bytes + at);
  PrefetchNta(row.below + at);
}

// Read as 16-bit words, a packed row has its luma in the low byte (Yuy2)
// or the high byte (Uyvy) of every word, the chroma in the other; the
// first word of each pair carries U, the second V.
template <class Lanes>
struct WordLanes {
  static constexpr bool kLumaLow = Lanes::kY0 % 2 == 0;
  static __m128i Luma(__m128i words) {
    if constexpr (kLumaLow)
      return _mm_and_si128(words, LoadConst(LowByteMaskSse2));
    else
      return _mm_srli_epi16(words, 8);
  }
  static __m128i Chroma(__m128i words) {
    if constexpr (kLumaLow)
      return _mm_srli_epi16(words, 8);
    else
      return _mm_and_si128(words, LoadConst(LowByteMaskSse2));
  }
};

// To planar 4:2:0: both rows' lumas stored as they are, the chroma the
// rounding byte average of the two rows.
template <class Lanes>
struct Yuv420GroupsSse2 {
  template <class Upper, class Lower>
  static uint32_t Run(const Yuv420Rows& out, const Upper& upper, const Lower& lower, size_t pairs) {
    using W = WordLanes<Lanes>;
    const size_t groups = pairs / 8;
    const __m128i low = LoadConst(LowByteMaskSse2), zero = _mm_setzero_si128();
    for (size_t g = 0; g < groups; ++g) {
      const size_t at = 32 * g;
      PrefetchRow(upper, at + 32);
      PrefetchRow(lower, at + 32);
      __m128i a0 = LoadRow16(upper, at), a1 = LoadRow16(upper, at + 16);
      __m128i b0 = LoadRow16(lower, at), b1 = LoadRow16(lower, at + 16);
      StoreU16(out.yUpper + 16 * g, _mm_packus_epi16(W::Luma(a0), W::Luma(a1)));
      StoreU16(out.yLower + 16 * g, _mm_packus_epi16(W::Luma(b0), W::Luma(b1)));
      // U0 V0 U1 V1 ... U7 V7
      __m128i chroma =
          _mm_packus_epi16(W::Chroma(_mm_avg_epu8(a0, b0)), W::Chroma(_mm_avg_epu8(a1, b1)));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out.u + 8 * g),
                       _mm_packus_epi16(_mm_and_si128(chroma, low), zero));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out.v + 8 * g),
                       _mm_packus_epi16(_mm_srli_epi16(chroma, 8), zero));
    }
    return static_cast<uint32_t>(groups * 8);
  }
};

// Between packed orders: each output byte of a pair's 4-byte group is the
// input byte holding the same sample. Bytes that move by the same distance
// share one shift and one mask.
template <class From, class To>
struct BytePermutation {
  static constexpr size_t SourceOf(size_t i) {
    return i == To::kY0 ? From::kY0 : i == To::kU ? From::kU : i == To::kY1 ? From::kY1 : From::kV;
  }
  static constexpr uint32_t MaskFor(int distance) {
    uint32_t mask = 0;
    for (size_t i = 0; i < 4; ++i)
      if (static_cast<int>(i) - static_cast<int>(SourceOf(i)) == distance) mask |= 0xFFu << (8 * i);
    return mask;
  }
  template <int kDistance>
  static __m128i Moved(__m128i v) {
    constexpr uint32_t mask = MaskFor(kDistance);
    if constexpr (mask == 0) {
      return _mm_setzero_si128();
    } else {
      __m128i shifted = v;
      if constexpr (kDistance > 0) shifted = _mm_slli_epi32(v, 8 * kDistance);
      if constexpr (kDistance < 0) shifted = _mm_srli_epi32(v, -8 * kDistance);
      return _mm_and_si128(shifted, _mm_set1_epi32(static_cast<int32_t>(mask)));
    }
  }
  static __m128i Apply(__m128i v) {
    return _mm_or_si128(_mm_or_si128(_mm_or_si128(Moved<-3>(v), Moved<-2>(v)),
                                     _mm_or_si128(Moved<-1>(v), Moved<0>(v))),
                        _mm_or_si128(_mm_or_si128(Moved<1>(v), Moved<2>(v)), Moved<3>(v)));
  }
};

template <class From, class To>
struct ReorderGroupsSse2 {
  template <class Row>
  static uint32_t Run(uint8_t* out, const Row& in, size_t pairs) {
    const size_t blocks = pairs / 16;
    for (size_t b = 0; b < blocks; ++b)
      for (size_t q = 0; q < 4; ++q) {
        const size_t at = 64 * b + 16 * q;
        StoreU16(out + at, BytePermutation<From, To>::Apply(LoadRow16(in, at)));
      }
    return static_cast<uint32_t>(blocks * 16);
  }
};

// Sixteen pixels as four vectors of B, G, R, 0 dwords, in pixel order.
struct Bgr0Quads {
  __m128i q[4];
};

inline Bgr0Quads InterleaveBgr0(__m128i b, __m128i g, __m128i r) {
  const __m128i zero = _mm_setzero_si128();
  __m128i bgLow = _mm_unpacklo_epi8(b, g), bgHigh = _mm_unpackhi_epi8(b, g);
  __m128i r0Low = _mm_unpacklo_epi8(r, zero), r0High = _mm_unpackhi_epi8(r, zero);
  return {{_mm_unpacklo_epi16(bgLow, r0Low), _mm_unpackhi_epi16(bgLow, r0Low),
           _mm_unpacklo_epi16(bgHigh, r0High), _mm_unpackhi_epi16(bgHigh, r0High)}};
}

// Writers of sixteen converted pixels given as B, G and R byte vectors in
// pixel order.
struct Rgb32GroupStore {
  static constexpr size_t kBytes = 4;
  static void Store(uint8_t* out, __m128i b, __m128i g, __m128i r) {
    Bgr0Quads pixels = InterleaveBgr0(b, g, r);
    for (int i = 0; i < 4; ++i) StoreU16(out + 16 * i, pixels.q[i]);
  }
};

// Four B, G, R, 0 pixels squeezed into their first twelve bytes.
inline __m128i SqueezeRgb24(__m128i pixels) {
  __m128i even = _mm_and_si128(pixels, _mm_set_epi32(0, -1, 0, -1));
  __m128i odd = _mm_srli_epi64(_mm_and_si128(pixels, _mm_set_epi32(-1, 0, -1, 0)), 8);
  __m128i sixes = _mm_or_si128(even, odd);  // six bytes in each half
  return _mm_or_si128(_mm_move_epi64(sixes), _mm_slli_si128(_mm_srli_si128(sixes, 8), 6));
}

// Exactly 48 bytes, three per pixel.
struct Rgb24GroupStore {
  static constexpr size_t kBytes = 3;
  static void Store(uint8_t* out, __m128i b, __m128i g, __m128i r) {
    Bgr0Quads pixels = InterleaveBgr0(b, g, r);
    __m128i t0 = SqueezeRgb24(pixels.q[0]), t1 = SqueezeRgb24(pixels.q[1]);
    __m128i t2 = SqueezeRgb24(pixels.q[2]), t3 = SqueezeRgb24(pixels.q[3]);
    StoreU16(out, _mm_or_si128(t0, _mm_slli_si128(t1, 12)));
    StoreU16(out + 16, _mm_or_si128(_mm_srli_si128(t1, 4), _mm_slli_si128(t2, 8)));
    StoreU16(out + 32, _mm_or_si128(_mm_srli_si128(t2, 8), _mm_slli_si128(t3, 4)));
  }
};

// 16-bit words from byte channels widened to words: the low bits dropped.
template <int kRedShift, int kGreenMask, int kGreenShift>
struct Rgb16GroupStore {
  static constexpr size_t kBytes = 2;
  static __m128i Words(__m128i b, __m128i g, __m128i r) {
    __m128i red = _mm_slli_epi16(_mm_and_si128(r, _mm_set1_epi16(0xF8)), kRedShift);
    __m128i green = _mm_slli_epi16(_mm_and_si128(g, _mm_set1_epi16(kGreenMask)), kGreenShift);
    return _mm_or_si128(_mm_or_si128(red, green), _mm_srli_epi16(b, 3));
  }
  static void Store(uint8_t* out, __m128i b, __m128i g, __m128i r) {
    const __m128i zero = _mm_setzero_si128();
    StoreU16(out, Words(_mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(g, zero),
                        _mm_unpacklo_epi8(r, zero)));
    StoreU16(out + 16, Words(_mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(g, zero),
                             _mm_unpackhi_epi8(r, zero)));
  }
};
using Rgb565GroupStore = Rgb16GroupStore<8, 0xFC, 3>;
using Rgb555GroupStore = Rgb16GroupStore<7, 0xF8, 2>;

// YUV to RGB, sixteen pixels per group, with six-bit coefficients in
// 16-bit lanes: B = (74 (Y - 16) + 129 u) >> 6, G = (74 (Y - 16) -
// (25 u + 52 v)) >> 6, R = (74 (Y - 16) + 102 v) >> 6, u = U - 128,
// v = V - 128, clamped to 0..255; no rounding term. The only saturation
// that can bite (the blue sum above 32767) lands where the clamp gives 255.
template <class Lanes, class GroupStore>
struct RgbGroupsSse2 {
  template <class Row>
  static uint32_t Run(uint8_t* out, const Row& in, size_t pairs) {
    using W = WordLanes<Lanes>;
    const YuvToRgbVectorSetSse2& k = YuvToRgbVectorsSse2;
    const __m128i lumaOffset = LoadConst(k.lumaOffset), chromaOffset = LoadConst(k.chromaOffset);
    const __m128i lumaGain = LoadConst(k.lumaGain), uToG = LoadConst(k.uToG);
    const __m128i vToG = LoadConst(k.vToG), uToB = LoadConst(k.uToB), vToR = LoadConst(k.vToR);
    const __m128i lowWord = _mm_set1_epi32(0xFFFF);
    const size_t groups = pairs / 8;
    for (size_t g = 0; g < groups; ++g) {
      const size_t at = 32 * g;
      PrefetchRow(in, at + 32);
      __m128i w0 = LoadRow16(in, at), w1 = LoadRow16(in, at + 16);
      __m128i c0 = W::Chroma(w0), c1 = W::Chroma(w1);  // U V U V ... per load
      __m128i u = _mm_sub_epi16(
          _mm_packs_epi32(_mm_and_si128(c0, lowWord), _mm_and_si128(c1, lowWord)), chromaOffset);
      __m128i v = _mm_sub_epi16(_mm_packs_epi32(_mm_srli_epi32(c0, 16), _mm_srli_epi32(c1, 16)),
                                chromaOffset);
      __m128i blue = _mm_mullo_epi16(u, uToB), red = _mm_mullo_epi16(v, vToR);
      __m128i green = _mm_adds_epi16(_mm_mullo_epi16(u, uToG), _mm_mullo_epi16(v, vToG));
      __m128i y0 = _mm_mullo_epi16(_mm_sub_epi16(W::Luma(w0), lumaOffset), lumaGain);
      __m128i y1 = _mm_mullo_epi16(_mm_sub_epi16(W::Luma(w1), lumaOffset), lumaGain);
      // Each pair's terms serve both of its pixels.
      __m128i b =
          _mm_packus_epi16(_mm_srai_epi16(_mm_adds_epi16(y0, _mm_unpacklo_epi16(blue, blue)), 6),
                           _mm_srai_epi16(_mm_adds_epi16(y1, _mm_unpackhi_epi16(blue, blue)), 6));
      __m128i gr =
          _mm_packus_epi16(_mm_srai_epi16(_mm_subs_epi16(y0, _mm_unpacklo_epi16(green, green)), 6),
                           _mm_srai_epi16(_mm_subs_epi16(y1, _mm_unpackhi_epi16(green, green)), 6));
      __m128i r =
          _mm_packus_epi16(_mm_srai_epi16(_mm_adds_epi16(y0, _mm_unpacklo_epi16(red, red)), 6),
                           _mm_srai_epi16(_mm_adds_epi16(y1, _mm_unpackhi_epi16(red, red)), 6));
      GroupStore::Store(out + 16 * g * GroupStore::kBytes, b, gr, r);
    }
    return static_cast<uint32_t>(groups * 8);
  }
};

// The SSE2 kernels: the portable row walkers with the groups above.
template <class Filter, class Lanes>
inline void PackedToYuv420Sse2(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                               int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                               uint32_t width, int32_t height) {
  PackedRowsToYuv420<Filter, Lanes, Yuv420GroupsSse2<Lanes>>(
      dstY, dstU, dstV, dstStrideY, dstStrideUV, src, srcStride, width, height);
}

template <class Filter, class From, class To>
inline void PackedToPackedSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                               int32_t srcStride, uint32_t width, int32_t height) {
  PackedRowsToPairs<Filter, From, PackedPairs<To>, ReorderGroupsSse2<From, To>>(
      dst, dstStride, src, srcStride, width, height);
}

template <class Filter, class Lanes, class Pixels, class GroupStore>
inline void PackedToRgbSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height) {
  static_assert(Pixels::kBytes == GroupStore::kBytes);
  PackedRowsToPairs<Filter, Lanes, RgbPairs<Pixels>, RgbGroupsSse2<Lanes, GroupStore>>(
      dst, dstStride, src, srcStride, width, height);
}

}  // namespace
}  // namespace pelorin
