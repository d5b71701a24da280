// The RGB-to-YUV arithmetic of the SSE2 members: loads of 32-bit and
// 24-bit pixels that read nothing past a row's converted pixels, the luma
// of sixteen pixels, the chroma of eight 2x2 blocks and the point-sampled
// chroma of four pixel pairs, each equal to the integer formulas of
// rgb_pixels.h. Include only from files built for SSE2; internal linkage.
//
// Four pixels are split into two vectors of 16-bit words, so that one
// multiply-add of each with the matching coefficients and one add give
// every pixel's whole dot product in its own dword, with no horizontal
// sums. A loader says which words hold which channel.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "pixel/core/memory_sse2.h"
#include "pixel/core/rgb_pixels.h"
#include "pixel/core/tables.h"

namespace pelorin {
namespace {

// Four pixels split into two vectors of words, one dword per pixel in
// each.
struct Split4 {
  __m128i first, second;
};

// Four 32-bit pixels: `first` holds B, R of every pixel, `second` G, X.
// Load may read kSpareBytes past the four pixels; LoadExact reads their
// bytes alone.
struct Rgb32Four {
  static constexpr size_t kBytes = 4;
  static constexpr size_t kSpareBytes = 0;
  static constexpr bool kOddSwapped = false;
  static __m128i Load(const uint8_t* p) { return LoadU16(p); }
  static __m128i LoadExact(const uint8_t* p) { return LoadU16(p); }
  static Split4 Split(__m128i pixels) {
    return {_mm_and_si128(pixels, LoadConst(LowByteMaskSse2)), _mm_srli_epi16(pixels, 8)};
  }
};

// Four 24-bit pixels as two 64-bit halves of two pixels each (an 8-byte
// load at the first and one at the third pixel). Read as words a half is
// B0, R0, G1 in the low bytes and G0, B1, R1 in the high bytes, so the even
// pixel's dword of `first` holds its B, R and the odd pixel's its G, 0;
// `second` holds 0, G of the even pixel and B, R of the odd one.
struct Rgb24Four {
  static constexpr size_t kBytes = 3;
  static constexpr size_t kSpareBytes = 2;
  static constexpr bool kOddSwapped = true;
  static __m128i Load(const uint8_t* p) {
    return _mm_castps_si128(
        _mm_loadh_pi(_mm_castsi128_ps(LoadU8(p)), reinterpret_cast<const __m64*>(p + 6)));
  }
  static __m128i LoadExact(const uint8_t* p) {
    const __m128i v = _mm_or_si128(
        LoadU8(p), _mm_slli_si128(_mm_cvtsi32_si128(static_cast<int>(LoadWord32(p + 8))), 8));
    return _mm_unpacklo_epi64(v, _mm_srli_si128(v, 6));
  }
  static Split4 Split(__m128i halves) {
    const __m128i lowBytes = _mm_set_epi16(0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF);
    return {_mm_and_si128(halves, lowBytes),
            _mm_slli_epi64(_mm_srli_epi16(halves, 8), 16)};
  }
};

// The two ways to load a group's pixels, as a group kernel's argument.
template <class Four>
struct LoadWithSpare {
  static constexpr size_t kBytes = Four::kBytes;
  static Split4 Load(const uint8_t* p) { return Four::Split(Four::Load(p)); }
};
template <class Four>
struct LoadExactly {
  static constexpr size_t kBytes = Four::kBytes;
  static Split4 Load(const uint8_t* p) { return Four::Split(Four::LoadExact(p)); }
};

// EachGroup for groups that load with spare bytes: only a group that ends
// the row's converted pixels would read past them, so that one group alone
// loads exactly and no byte after the pixels is ever read.
template <class Four, size_t kGroupPairs, class Group>
inline size_t EachLoadedGroup(size_t pairs, Group&& group) {
  const size_t covered = pairs / kGroupPairs * kGroupPairs;
  const bool lastEndsRow = Four::kSpareBytes != 0 && covered != 0 && covered == pairs;
  const size_t loose = lastEndsRow ? covered - kGroupPairs : covered;
  EachGroup<kGroupPairs>(loose, [&](size_t k) { group(k, LoadWithSpare<Four>{}); });
  if (lastEndsRow) group(loose, LoadExactly<Four>{});
  return covered;
}

// Coefficients for the two vectors of a split, each dword a pair of words.
struct SplitVector {
  __m128i first, second;
};

// The dot product of each of the four pixels (or block sums) with a vector.
inline __m128i Dot(const Split4& s, const SplitVector& c) {
  return _mm_add_epi32(_mm_madd_epi16(s.first, c.first), _mm_madd_epi16(s.second, c.second));
}

template <int kOrder>
inline __m128i ShuffleWords(__m128i v) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, kOrder), kOrder);
}

// A vector of RgbToYuvVectorsSse2 (B, G, R, X lanes) as its B, R and its
// G, X words, every dword alike.
inline SplitVector PixelLanes(const int16_t* vector) {
  const __m128i v = LoadConst(vector);
  return {ShuffleWords<_MM_SHUFFLE(2, 0, 2, 0)>(v), ShuffleWords<_MM_SHUFFLE(3, 1, 3, 1)>(v)};
}

// Dword by dword, even dwords from `even` and odd ones from `odd`, for
// vectors whose dwords are all alike.
inline __m128i Alternate(__m128i even, __m128i odd) { return _mm_unpacklo_epi32(even, odd); }

// The coefficients of one loader, built once per call from
// RgbToYuvVectorsSse2: the luma of each pixel, the chroma of block sums
// (which BlockSums gives as B, R and G words) and the point-sampled U, V of
// a pair's right-hand pixel (split as B, R and G, X), U and V by turns.
template <class Four>
struct RgbToYuvCoefficients {
  SplitVector luma, blockU, blockV, point;
  RgbToYuvCoefficients() {
    const SplitVector y = PixelLanes(RgbToYuvVectorsSse2.y);
    const SplitVector u = PixelLanes(RgbToYuvVectorsSse2.u);
    const SplitVector v = PixelLanes(RgbToYuvVectorsSse2.v);
    point = {Alternate(u.first, v.first), Alternate(u.second, v.second)};
    if constexpr (Four::kOddSwapped) {
      // The even pixel's G word is the high one; a block's two G sums are
      // two words, each with the G coefficient.
      const __m128i yGreenHigh = ShuffleWords<_MM_SHUFFLE(2, 3, 0, 1)>(y.second);
      luma = {Alternate(y.first, y.second), Alternate(yGreenHigh, y.first)};
      blockU = {u.first, ShuffleWords<_MM_SHUFFLE(2, 2, 0, 0)>(u.second)};
      blockV = {v.first, ShuffleWords<_MM_SHUFFLE(2, 2, 0, 0)>(v.second)};
    } else {
      luma = y;
      blockU = u;
      blockV = v;
    }
  }
};

// (dot >> 8) of four pixels: each 0..219, as the dot lies in 0..56100.
template <class Four>
inline __m128i LumaLess16(const RgbToYuvCoefficients<Four>& c, const Split4& s) {
  return _mm_srli_epi32(Dot(s, c.luma), 8);
}

// The even and the odd dwords of eight columns, as four dwords each.
inline __m128i EvenDwords(__m128i columns03, __m128i columns47) {
  return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(columns03),
                                         _mm_castsi128_ps(columns47), _MM_SHUFFLE(2, 0, 2, 0)));
}
inline __m128i OddDwords(__m128i columns03, __m128i columns47) {
  return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(columns03),
                                         _mm_castsi128_ps(columns47), _MM_SHUFFLE(3, 1, 3, 1)));
}

// The channel sums of the four 2x2 blocks over eight columns of two rows:
// the rows added word by word, then each even column with the odd one
// after it.
template <class Four>
inline Split4 BlockSums(const Split4& top0, const Split4& top1, const Split4& bottom0,
                        const Split4& bottom1) {
  const __m128i first0 = _mm_add_epi16(top0.first, bottom0.first);
  const __m128i first1 = _mm_add_epi16(top1.first, bottom1.first);
  const __m128i second0 = _mm_add_epi16(top0.second, bottom0.second);
  const __m128i second1 = _mm_add_epi16(top1.second, bottom1.second);
  if constexpr (Four::kOddSwapped) {
    return {_mm_add_epi16(EvenDwords(first0, first1), OddDwords(second0, second1)),
            _mm_add_epi16(OddDwords(first0, first1), EvenDwords(second0, second1))};
  } else {
    return {_mm_add_epi16(EvenDwords(first0, first1), OddDwords(first0, first1)),
            _mm_add_epi16(EvenDwords(second0, second1), OddDwords(second0, second1))};
  }
}

// Eight columns of a row pair: each row's lumas less 16 as eight words,
// the four blocks' U and V less 128 (shift 10) as four dwords each. The
// luma less 16 lies in 0..219 and the chroma less 128 in -112..111, so no
// pack of them saturates. Half a group at a time keeps every value in a
// register.
struct EightColumns {
  __m128i top, bottom, u, v;
};

// Always inlined: returned through memory, the four vectors would cost
// more than the work.
template <class Four, class Loader>
[[gnu::always_inline]] inline EightColumns ConvertEightColumns(
    const RgbToYuvCoefficients<Four>& c, const uint8_t* upper, const uint8_t* lower) {
  const Split4 top0 = Loader::Load(upper);
  const Split4 top1 = Loader::Load(upper + 4 * Four::kBytes);
  const Split4 bottom0 = Loader::Load(lower);
  const Split4 bottom1 = Loader::Load(lower + 4 * Four::kBytes);
  const Split4 blocks = BlockSums<Four>(top0, top1, bottom0, bottom1);
  return {_mm_packs_epi32(LumaLess16(c, top0), LumaLess16(c, top1)),
          _mm_packs_epi32(LumaLess16(c, bottom0), LumaLess16(c, bottom1)),
          _mm_srai_epi32(Dot(blocks, c.blockU), 10), _mm_srai_epi32(Dot(blocks, c.blockV), 10)};
}

// Sixteen lumas of a row from the words of its two halves.
inline __m128i LumaBytes(__m128i left, __m128i right) {
  return _mm_add_epi8(_mm_packus_epi16(left, right), _mm_set1_epi8(16));
}

// U0..U7 in the low eight bytes, V0..V7 in the high eight: adding 128 is
// flipping the top bit.
inline __m128i ChromaBytes(const EightColumns& left, const EightColumns& right) {
  return _mm_xor_si128(_mm_packs_epi16(_mm_packs_epi32(left.u, right.u),
                                       _mm_packs_epi32(left.v, right.v)),
                       _mm_set1_epi8(static_cast<char>(0x80)));
}

// U and V less 128 of the two pairs of four pixels, each from the pair's
// right-hand pixel alone, shift 8: U0, V0, U1, V1.
template <class Four>
inline __m128i PointChromaLess128(const RgbToYuvCoefficients<Four>& c, const Split4& s) {
  const __m128i brSource = Four::kOddSwapped ? s.second : s.first;
  const __m128i gxSource = Four::kOddSwapped ? s.first : s.second;
  const Split4 right{_mm_shuffle_epi32(brSource, _MM_SHUFFLE(3, 3, 1, 1)),
                     _mm_shuffle_epi32(gxSource, _MM_SHUFFLE(3, 3, 1, 1))};
  return _mm_srai_epi32(Dot(right, c.point), 8);
}

// Eight pixels as Y0 U Y1 V: each pixel's own luma in the low byte of its
// word, its pair's point-sampled chroma in the high byte. The chroma less
// 128 (-112..111) shifted up becomes chroma + 128 by adding 0x8000, and
// the luma less 16 (0..219) takes its 16 without a carry.
template <class Four>
[[gnu::always_inline]] inline __m128i Yuy2Of8(const RgbToYuvCoefficients<Four>& c,
                                              const Split4& first, const Split4& second) {
  const __m128i luma = _mm_packs_epi32(LumaLess16(c, first), LumaLess16(c, second));
  const __m128i chroma =
      _mm_packs_epi32(PointChromaLess128(c, first), PointChromaLess128(c, second));
  return _mm_add_epi16(_mm_add_epi16(luma, _mm_slli_epi16(chroma, 8)), _mm_set1_epi16(-0x7FF0));
}

}  // namespace
}  // namespace pelorin
