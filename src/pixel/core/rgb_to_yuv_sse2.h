// The RGB-to-YUV arithmetic of the SSE2 members: loads of 32-bit and
// 24-bit pixels that read nothing past a row's converted pixels, the luma
// of sixteen pixels, the chroma of eight 2x2 blocks and the point-sampled
// chroma of four pixel pairs, each equal to the integer formulas of
// rgb_pixels.h. Include only from files built for SSE2; internal linkage.
//
// A pixel's dword B G R X is split into the words B, R and G, X: one
// multiply-add of each half with the matching coefficients and one add give
// the pixel's whole dot product in its own dword, with no horizontal sums.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "pixel/core/memory_sse2.h"
#include "pixel/core/rgb_pixels.h"
#include "pixel/core/tables.h"

namespace pelorin {
namespace {

// Four pixels as B G R X in each dword. Load may read kSpareBytes past the
// four pixels; LoadExact reads their bytes alone.
struct Rgb32Four {
  static constexpr size_t kBytes = 4;
  static constexpr size_t kSpareBytes = 0;
  static __m128i Load(const uint8_t* p) { return LoadU16(p); }
  static __m128i LoadExact(const uint8_t* p) { return LoadU16(p); }
};

// Twelve bytes spread to four dwords with a 0 in every fourth byte: each
// 64-bit half takes two pixels (an 8-byte load at the first, one at the
// third pixel) and its second pixel moves up one byte.
struct Rgb24Four {
  static constexpr size_t kBytes = 3;
  static constexpr size_t kSpareBytes = 2;
  static __m128i Load(const uint8_t* p) {
    return Spread(_mm_castps_si128(
        _mm_loadh_pi(_mm_castsi128_ps(LoadU8(p)), reinterpret_cast<const __m64*>(p + 6))));
  }
  static __m128i LoadExact(const uint8_t* p) {
    const __m128i v = _mm_or_si128(
        LoadU8(p), _mm_slli_si128(_mm_cvtsi32_si128(static_cast<int>(LoadWord32(p + 8))), 8));
    return Spread(_mm_unpacklo_epi64(v, _mm_srli_si128(v, 6)));
  }

 private:
  static __m128i Spread(__m128i halves) {
    const __m128i first = _mm_set_epi32(0, 0x00FFFFFF, 0, 0x00FFFFFF);
    const __m128i second = _mm_set_epi32(0x00FFFFFF, 0, 0x00FFFFFF, 0);
    return _mm_or_si128(_mm_and_si128(halves, first),
                        _mm_and_si128(_mm_slli_epi64(halves, 8), second));
  }
};

// The two ways to load a group's pixels, as a group kernel's argument.
template <class Four>
struct LoadWithSpare {
  static constexpr size_t kBytes = Four::kBytes;
  static __m128i Load(const uint8_t* p) { return Four::Load(p); }
};
template <class Four>
struct LoadExactly {
  static constexpr size_t kBytes = Four::kBytes;
  static __m128i Load(const uint8_t* p) { return Four::LoadExact(p); }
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

// Four pixels as their B, R words and their G, X words.
struct Split4 {
  __m128i br, gx;
};

inline Split4 Split(__m128i pixels) {
  return {_mm_and_si128(pixels, LoadConst(LowByteMaskSse2)), _mm_srli_epi16(pixels, 8)};
}

// One coefficient vector of RgbToYuvVectorsSse2 as its B, R and its G, X
// lanes, every dword alike.
struct SplitVector {
  __m128i br, gx;
};

inline SplitVector SplitLanes(const int16_t* vector) {
  const __m128i v = LoadConst(vector);
  return {_mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 0, 2, 0)),
                              _MM_SHUFFLE(2, 0, 2, 0)),
          _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 1, 3, 1)),
                              _MM_SHUFFLE(3, 1, 3, 1))};
}

// The dot product of each of the four pixels (or block sums) with a vector.
inline __m128i Dot(const Split4& s, const SplitVector& c) {
  return _mm_add_epi32(_mm_madd_epi16(s.br, c.br), _mm_madd_epi16(s.gx, c.gx));
}

// The three vectors, split once per call. `uv` alternates U and V by dword
// for the point-sampled chroma.
struct RgbToYuvSplit {
  SplitVector y, u, v, uv;
  RgbToYuvSplit()
      : y(SplitLanes(RgbToYuvVectorsSse2.y)),
        u(SplitLanes(RgbToYuvVectorsSse2.u)),
        v(SplitLanes(RgbToYuvVectorsSse2.v)),
        uv{_mm_unpacklo_epi32(u.br, v.br), _mm_unpacklo_epi32(u.gx, v.gx)} {}
};

// (dot >> 8) of four pixels: each 0..219, as the dot lies in 0..56100.
inline __m128i LumaLess16(const RgbToYuvSplit& c, const Split4& s) {
  return _mm_srli_epi32(Dot(s, c.y), 8);
}

// The channel sums of the four 2x2 blocks over eight columns of two rows:
// the rows added word by word, then the even and the odd columns.
inline Split4 BlockSums(const Split4& top0, const Split4& top1, const Split4& bottom0,
                        const Split4& bottom1) {
  auto pairs = [](__m128i columns03, __m128i columns47) {
    const __m128 a = _mm_castsi128_ps(columns03), b = _mm_castsi128_ps(columns47);
    return _mm_add_epi16(_mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))),
                         _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))));
  };
  return {pairs(_mm_add_epi16(top0.br, bottom0.br), _mm_add_epi16(top1.br, bottom1.br)),
          pairs(_mm_add_epi16(top0.gx, bottom0.gx), _mm_add_epi16(top1.gx, bottom1.gx))};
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
template <class Loader>
[[gnu::always_inline]] inline EightColumns ConvertEightColumns(const RgbToYuvSplit& c, const uint8_t* upper,
                                        const uint8_t* lower) {
  const Split4 top0 = Split(Loader::Load(upper));
  const Split4 top1 = Split(Loader::Load(upper + 4 * Loader::kBytes));
  const Split4 bottom0 = Split(Loader::Load(lower));
  const Split4 bottom1 = Split(Loader::Load(lower + 4 * Loader::kBytes));
  const Split4 blocks = BlockSums(top0, top1, bottom0, bottom1);
  return {_mm_packs_epi32(LumaLess16(c, top0), LumaLess16(c, top1)),
          _mm_packs_epi32(LumaLess16(c, bottom0), LumaLess16(c, bottom1)),
          _mm_srai_epi32(Dot(blocks, c.u), 10), _mm_srai_epi32(Dot(blocks, c.v), 10)};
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
inline __m128i PointChromaLess128(const RgbToYuvSplit& c, const Split4& s) {
  const Split4 right{_mm_shuffle_epi32(s.br, _MM_SHUFFLE(3, 3, 1, 1)),
                     _mm_shuffle_epi32(s.gx, _MM_SHUFFLE(3, 3, 1, 1))};
  return _mm_srai_epi32(Dot(right, c.uv), 8);
}

// Eight pixels as Y0 U Y1 V: each pixel's own luma in the low byte of its
// word, its pair's point-sampled chroma in the high byte. The chroma less
// 128 (-112..111) shifted up becomes chroma + 128 by adding 0x8000, and
// the luma less 16 (0..219) takes its 16 without a carry.
[[gnu::always_inline]] inline __m128i Yuy2Of8(const RgbToYuvSplit& c, const Split4& first, const Split4& second) {
  const __m128i luma = _mm_packs_epi32(LumaLess16(c, first), LumaLess16(c, second));
  const __m128i chroma =
      _mm_packs_epi32(PointChromaLess128(c, first), PointChromaLess128(c, second));
  return _mm_add_epi16(_mm_add_epi16(luma, _mm_slli_epi16(chroma, 8)), _mm_set1_epi16(-0x7FF0));
}

}  // namespace
}  // namespace pelorin
