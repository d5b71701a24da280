// The SSE2 colour kernel of every member that converts YUV to RGB: the
// six-bit arithmetic on 16-bit lanes and the stores of sixteen pixels as
// BGRX, BGR, 565 or 555. With y = 74 (Y - 16), u = U - 128, v = V - 128:
// B = (y + 129 u) >> 6, G = (y - (25 u + 52 v)) >> 6, R = (y + 102 v) >> 6,
// clamped to 0..255, no rounding term. The only saturation that can bite
// (the blue sum above 32767) lands where the clamp gives 255.
//
// Only the constant vectors are read with aligned loads; every store is
// unaligned and writes exactly the group's bytes. SSE2 only: the 24-bit
// packing is done with shifts and ORs, not byte shuffles. Include only from
// files built for SSE2; internal linkage.
#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <type_traits>

#include "pixel/core/memory_sse2.h"
#include "pixel/core/rgb_pixels.h"
#include "pixel/core/tables.h"

namespace pelorin {
namespace {

struct SixBitVectors {
  __m128i lumaOffset, chromaOffset, lumaGain, uToG, vToG, uToB, vToR;

  SixBitVectors()
      : lumaOffset(LoadConst(YuvToRgbVectorsSse2.lumaOffset)),
        chromaOffset(LoadConst(YuvToRgbVectorsSse2.chromaOffset)),
        lumaGain(LoadConst(YuvToRgbVectorsSse2.lumaGain)),
        uToG(LoadConst(YuvToRgbVectorsSse2.uToG)),
        vToG(LoadConst(YuvToRgbVectorsSse2.vToG)),
        uToB(LoadConst(YuvToRgbVectorsSse2.uToB)),
        vToR(LoadConst(YuvToRgbVectorsSse2.vToR)) {}
};

// The chroma terms of eight pixels, each sample's term doubled for the two
// pixels of its pair.
struct ChromaHalf {
  __m128i blue, green, red;
};

// The chroma terms of eight samples: `low` serves pixels 0-7 of the group,
// `high` pixels 8-15. Halves are named, not indexed, so that every term
// stays in a register.
struct ChromaTerms {
  ChromaHalf low, high;
};

// From eight U and eight V samples, one per 16-bit lane.
inline ChromaTerms ChromaTermsFor(const SixBitVectors& c, __m128i uWords, __m128i vWords) {
  const __m128i u = _mm_sub_epi16(uWords, c.chromaOffset);
  const __m128i v = _mm_sub_epi16(vWords, c.chromaOffset);
  const __m128i blue = _mm_mullo_epi16(u, c.uToB);
  const __m128i red = _mm_mullo_epi16(v, c.vToR);
  const __m128i green = _mm_adds_epi16(_mm_mullo_epi16(u, c.uToG), _mm_mullo_epi16(v, c.vToG));
  return {{_mm_unpacklo_epi16(blue, blue), _mm_unpacklo_epi16(green, green),
           _mm_unpacklo_epi16(red, red)},
          {_mm_unpackhi_epi16(blue, blue), _mm_unpackhi_epi16(green, green),
           _mm_unpackhi_epi16(red, red)}};
}

// Sixteen pixels' channels, one saturated byte per lane.
struct GroupBgr {
  __m128i b, g, r;
};

// B, G and R of eight pixels as 16-bit lanes, before saturation.
inline ChromaHalf SixBitHalf(const SixBitVectors& c, const ChromaHalf& t, __m128i luma) {
  const __m128i scaled = _mm_mullo_epi16(_mm_sub_epi16(luma, c.lumaOffset), c.lumaGain);
  return {_mm_srai_epi16(_mm_adds_epi16(scaled, t.blue), 6),
          _mm_srai_epi16(_mm_subs_epi16(scaled, t.green), 6),
          _mm_srai_epi16(_mm_adds_epi16(scaled, t.red), 6)};
}

// Sixteen lumas as two vectors of eight 16-bit lanes, pixels 0-7 first.
inline GroupBgr SixBitBgr(const SixBitVectors& c, const ChromaTerms& t, __m128i lumaLow,
                          __m128i lumaHigh) {
  const ChromaHalf low = SixBitHalf(c, t.low, lumaLow);
  const ChromaHalf high = SixBitHalf(c, t.high, lumaHigh);
  return {_mm_packus_epi16(low.blue, high.blue), _mm_packus_epi16(low.green, high.green),
          _mm_packus_epi16(low.red, high.red)};
}

// ---------------------------------------------------------------------------
// Stores of sixteen pixels.

struct FourPixelVectors {
  __m128i p0, p1, p2, p3;  // four 32-bit pixels each, B, G, R, fourth byte
};

inline FourPixelVectors InterleaveBgrx(const GroupBgr& c, __m128i fourth) {
  const __m128i bgLow = _mm_unpacklo_epi8(c.b, c.g), bgHigh = _mm_unpackhi_epi8(c.b, c.g);
  const __m128i rxLow = _mm_unpacklo_epi8(c.r, fourth), rxHigh = _mm_unpackhi_epi8(c.r, fourth);
  return {_mm_unpacklo_epi16(bgLow, rxLow), _mm_unpackhi_epi16(bgLow, rxLow),
          _mm_unpacklo_epi16(bgHigh, rxHigh), _mm_unpackhi_epi16(bgHigh, rxHigh)};
}

// 64 bytes: B, G, R and the given fourth byte of each pixel.
inline void StoreBgrx(uint8_t* out, const GroupBgr& c, __m128i fourth) {
  const FourPixelVectors v = InterleaveBgrx(c, fourth);
  StoreU16(out, v.p0);
  StoreU16(out + 16, v.p1);
  StoreU16(out + 32, v.p2);
  StoreU16(out + 48, v.p3);
}

// Four B, G, R, 0 pixels as two runs of six bytes, one per 64-bit half,
// each followed by two zero bytes: the high pixel of a half moves down one
// byte over the low pixel's zero.
inline __m128i SqueezeToSixes(__m128i pixels) {
  return _mm_or_si128(_mm_and_si128(pixels, _mm_set_epi32(0, -1, 0, -1)),
                      _mm_slli_epi64(_mm_srli_epi64(pixels, 32), 24));
}

inline void StoreLow8(uint8_t* p, __m128i v) {
  _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
}
inline void StoreHigh8(uint8_t* p, __m128i v) {
  _mm_storeh_pi(reinterpret_cast<__m64*>(p), _mm_castsi128_ps(v));
}

// Twelve bytes at `out` and two zero bytes after them: the second 8-byte
// store overlaps the first's two zero bytes.
inline void StoreSixes(uint8_t* out, __m128i sixes) {
  StoreLow8(out, sixes);
  StoreHigh8(out + 6, sixes);
}

// 48 bytes exactly: nothing past the sixteenth pixel is written. Each run
// of six bytes goes out in an 8-byte store whose two spare bytes the next
// store covers; the last store ends the group, so it takes the two bytes
// before its run with it.
inline void StoreBgr(uint8_t* out, const GroupBgr& c) {
  const FourPixelVectors v = InterleaveBgrx(c, _mm_setzero_si128());
  StoreSixes(out, SqueezeToSixes(v.p0));
  StoreSixes(out + 12, SqueezeToSixes(v.p1));
  StoreSixes(out + 24, SqueezeToSixes(v.p2));
  const __m128i last = SqueezeToSixes(v.p3);
  StoreLow8(out + 36, last);
  StoreLow8(out + 40, _mm_or_si128(_mm_srli_epi64(last, 32),
                                   _mm_slli_epi64(_mm_srli_si128(last, 8), 16)));
}

// The 16-bit words of eight pixels keeping the top bits of each channel:
// R from bit 5 + green bits, G from bit 5, B from bit 0.
template <int kGreenBits>
inline __m128i Rgb16Words(__m128i b, __m128i g, __m128i r) {
  return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(_mm_srli_epi16(r, 3), 5 + kGreenBits),
                                   _mm_slli_epi16(_mm_srli_epi16(g, 8 - kGreenBits), 5)),
                      _mm_srli_epi16(b, 3));
}

// 32 bytes of 16-bit words.
template <int kGreenBits>
inline void StoreRgb16(uint8_t* out, const GroupBgr& c) {
  const __m128i zero = _mm_setzero_si128();
  StoreU16(out, Rgb16Words<kGreenBits>(_mm_unpacklo_epi8(c.b, zero), _mm_unpacklo_epi8(c.g, zero),
                                       _mm_unpacklo_epi8(c.r, zero)));
  StoreU16(out + 16,
           Rgb16Words<kGreenBits>(_mm_unpackhi_epi8(c.b, zero), _mm_unpackhi_epi8(c.g, zero),
                                  _mm_unpackhi_epi8(c.r, zero)));
}

// Sixteen pixels in the layout of a packer of rgb_pixels.h, as its Write
// would store them one by one.
template <class Pixels>
inline void StoreRgbGroup(uint8_t* out, const GroupBgr& c) {
  if constexpr (std::is_same_v<Pixels, Rgb32Pixels>) {
    StoreBgrx(out, c, _mm_setzero_si128());
  } else if constexpr (std::is_same_v<Pixels, Rgb24Pixels>) {
    StoreBgr(out, c);
  } else if constexpr (std::is_same_v<Pixels, Rgb565Pixels>) {
    StoreRgb16<6>(out, c);
  } else {
    static_assert(std::is_same_v<Pixels, Rgb555Pixels>);
    StoreRgb16<5>(out, c);
  }
}

}  // namespace
}  // namespace pelorin
