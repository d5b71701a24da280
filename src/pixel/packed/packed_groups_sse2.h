// SSE2 group kernels of the converters from packed 4:2:2, plugged into the
// walkers of packed_rows.h: sixteen pixels per group to planar 4:2:0 and to
// RGB (the colour kernel of pixel/core/yuv_to_rgb_sse2.h), 64 bytes per
// block between packed orders. The writers then convert the pairs left
// over at the end of each row with the portable code. Include only from
// files built for SSE2; everything has internal linkage.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "pixel/core/memory_sse2.h"
#include "pixel/core/packed_lanes.h"
#include "pixel/core/row_protocol.h"
#include "pixel/core/tables.h"
#include "pixel/core/yuv_to_rgb_sse2.h"
#include "pixel/packed/packed_rows.h"

namespace pelorin {
namespace {

// Sixteen bytes of a tap at byte offset `at`: as they stand, or blended
// with the rows above and below by two rounding averages, the outer rows
// first, which is exactly FieldBlend.
inline __m128i LoadRow16(const SourceRow& row, size_t at) { return LoadU16(row.row + at); }
inline __m128i LoadRow16(const BlendedRows& row, size_t at) {
  __m128i outer = _mm_avg_epu8(LoadU16(row.above + at), LoadU16(row.below + at));
  return _mm_avg_epu8(outer, LoadU16(row.centre + at));
}
inline void PrefetchRow(const SourceRow& row, size_t at) { PrefetchNta(row.row + at); }
inline void PrefetchRow(const BlendedRows& row, size_t at) {
  PrefetchNta(row.above + at);
  PrefetchNta(row.centre + at);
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
  template <class Writer, class Upper, class Lower>
  size_t operator()(const Writer&, const RowPairToPlanes<Upper, Lower>& rows, size_t pairs) const {
    using W = WordLanes<Lanes>;
    // Copies: the stores below may alias any byte, the row set included.
    const Yuv420Rows out = rows.out;
    const Upper upper = rows.upper;
    const Lower lower = rows.lower;
    const __m128i low = LoadConst(LowByteMaskSse2), zero = _mm_setzero_si128();
    return EachGroup<8>(pairs, [&](size_t k) {
      const size_t at = 4 * k;
      PrefetchRow(upper, at + 32);
      PrefetchRow(lower, at + 32);
      __m128i a0 = LoadRow16(upper, at), a1 = LoadRow16(upper, at + 16);
      __m128i b0 = LoadRow16(lower, at), b1 = LoadRow16(lower, at + 16);
      StoreU16(out.yUpper + 2 * k, _mm_packus_epi16(W::Luma(a0), W::Luma(a1)));
      StoreU16(out.yLower + 2 * k, _mm_packus_epi16(W::Luma(b0), W::Luma(b1)));
      // U0 V0 U1 V1 ... U7 V7
      __m128i chroma =
          _mm_packus_epi16(W::Chroma(_mm_avg_epu8(a0, b0)), W::Chroma(_mm_avg_epu8(a1, b1)));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out.u + k),
                       _mm_packus_epi16(_mm_and_si128(chroma, low), zero));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out.v + k),
                       _mm_packus_epi16(_mm_srli_epi16(chroma, 8), zero));
    });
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
  template <class Writer, class Tap>
  size_t operator()(const Writer&, const RowToRow<Tap>& rows, size_t pairs) const {
    return EachGroup<16>(pairs, [&](size_t k) {
      for (size_t q = 0; q < 4; ++q) {
        const size_t at = 4 * k + 16 * q;
        StoreU16(rows.dst + at, BytePermutation<From, To>::Apply(LoadRow16(rows.src, at)));
      }
    });
  }
};

// YUV to RGB, sixteen pixels per group: the words of two loads split into
// luma and chroma lanes for the colour kernel.
template <class Lanes, class Pixels>
struct RgbGroupsSse2 {
  template <class Writer, class Tap>
  size_t operator()(const Writer&, const RowToRow<Tap>& rows, size_t pairs) const {
    using W = WordLanes<Lanes>;
    const SixBitVectors constants;
    const __m128i lowWord = _mm_set1_epi32(0xFFFF);
    return EachGroup<8>(pairs, [&](size_t k) {
      const size_t at = 4 * k;
      PrefetchRow(rows.src, at + 32);
      const __m128i w0 = LoadRow16(rows.src, at), w1 = LoadRow16(rows.src, at + 16);
      const __m128i c0 = W::Chroma(w0), c1 = W::Chroma(w1);  // U V U V ... per load
      const __m128i u = _mm_packs_epi32(_mm_and_si128(c0, lowWord), _mm_and_si128(c1, lowWord));
      const __m128i v = _mm_packs_epi32(_mm_srli_epi32(c0, 16), _mm_srli_epi32(c1, 16));
      const ChromaTerms terms = ChromaTermsFor(constants, u, v);
      StoreRgbGroup<Pixels>(rows.dst + 2 * k * Pixels::kBytes,
                            SixBitBgr(constants, terms, W::Luma(w0), W::Luma(w1)));
    });
  }
};

// The SSE2 members: the portable walkers with the kernels above.
template <class Filter, class Lanes>
inline void PackedToYuv420Sse2(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                               int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                               uint32_t width, int32_t height) {
  PackedToYuv420<Filter, Lanes>(dstY, dstU, dstV, dstStrideY, dstStrideUV, src, srcStride, width,
                                height, Yuv420GroupsSse2<Lanes>{});
}

template <class Filter, class From, class To>
inline void PackedToPackedSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                               int32_t srcStride, uint32_t width, int32_t height) {
  PackedToPacked<Filter, From, To>(dst, dstStride, src, srcStride, width, height,
                                   ReorderGroupsSse2<From, To>{});
}

template <class Filter, class Lanes, class Pixels>
inline void PackedToRgbSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height) {
  PackedToRgb<Filter, Lanes, Pixels>(dst, dstStride, src, srcStride, width, height,
                                     RgbGroupsSse2<Lanes, Pixels>{});
}

}  // namespace
}  // namespace pelorin
