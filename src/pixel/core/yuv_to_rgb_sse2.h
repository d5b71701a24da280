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

// The chroma terms of eight samples, each doubled for the two pixels of its
// pair: [0] serves pixels 0-7 of the group, [1] pixels 8-15.
struct ChromaTerms {
  __m128i blue[2], green[2], red[2];
};

// From eight U and eight V samples, one per 16-bit lane.
inline ChromaTerms ChromaTermsFor(const SixBitVectors& c, __m128i uWords, __m128i vWords) {
  const __m128i u = _mm_sub_epi16(uWords, c.chromaOffset);
  const __m128i v = _mm_sub_epi16(vWords, c.chromaOffset);
  const __m128i blue = _mm_mullo_epi16(u, c.uToB);
  const __m128i red = _mm_mullo_epi16(v, c.vToR);
  const __m128i green = _mm_adds_epi16(_mm_mullo_epi16(u, c.uToG), _mm_mullo_epi16(v, c.vToG));
  return {{_mm_unpacklo_epi16(blue, blue), _mm_unpackhi_epi16(blue, blue)},
          {_mm_unpacklo_epi16(green, green), _mm_unpackhi_epi16(green, green)},
          {_mm_unpacklo_epi16(red, red), _mm_unpackhi_epi16(red, red)}};
}

// Sixteen pixels' channels, one saturated byte per lane.
struct GroupBgr {
  __m128i b, g, r;
};

// Sixteen lumas as two vectors of eight 16-bit lanes, pixels 0-7 first.
inline GroupBgr SixBitBgr(const SixBitVectors& c, const ChromaTerms& t, __m128i lumaLow,
                          __m128i lumaHigh) {
  const __m128i y[2] = {lumaLow, lumaHigh};
  __m128i b[2], g[2], r[2];
  for (int h = 0; h < 2; ++h) {
    const __m128i scaled = _mm_mullo_epi16(_mm_sub_epi16(y[h], c.lumaOffset), c.lumaGain);
    b[h] = _mm_srai_epi16(_mm_adds_epi16(scaled, t.blue[h]), 6);
    g[h] = _mm_srai_epi16(_mm_subs_epi16(scaled, t.green[h]), 6);
    r[h] = _mm_srai_epi16(_mm_adds_epi16(scaled, t.red[h]), 6);
  }
  return {_mm_packus_epi16(b[0], b[1]), _mm_packus_epi16(g[0], g[1]),
          _mm_packus_epi16(r[0], r[1])};
}

// ---------------------------------------------------------------------------
// Stores of sixteen pixels.

struct FourPixelVectors {
  __m128i p[4];  // four 32-bit pixels each, B, G, R, fourth byte
};

inline FourPixelVectors InterleaveBgrx(const GroupBgr& c, __m128i fourth) {
  const __m128i bgLow = _mm_unpacklo_epi8(c.b, c.g), bgHigh = _mm_unpackhi_epi8(c.b, c.g);
  const __m128i rxLow = _mm_unpacklo_epi8(c.r, fourth), rxHigh = _mm_unpackhi_epi8(c.r, fourth);
  return {{_mm_unpacklo_epi16(bgLow, rxLow), _mm_unpackhi_epi16(bgLow, rxLow),
           _mm_unpacklo_epi16(bgHigh, rxHigh), _mm_unpackhi_epi16(bgHigh, rxHigh)}};
}

// 64 bytes: B, G, R and the given fourth byte of each pixel.
inline void StoreBgrx(uint8_t* out, const GroupBgr& c, __m128i fourth) {
  const FourPixelVectors v = InterleaveBgrx(c, fourth);
  for (int i = 0; i < 4; ++i) StoreU16(out + 16 * i, v.p[i]);
}

// Four B, G, R, 0 pixels into their twelve bytes at the bottom of the
// register, the top four bytes zero.
inline __m128i SqueezeToTwelve(__m128i pixels) {
  // In each half: the low pixel stays, the high one moves down one byte.
  const __m128i low = _mm_and_si128(pixels, _mm_set_epi32(0, -1, 0, -1));
  const __m128i high = _mm_srli_epi64(_mm_and_si128(pixels, _mm_set_epi32(-1, 0, -1, 0)), 8);
  const __m128i sixes = _mm_or_si128(low, high);
  return _mm_or_si128(_mm_move_epi64(sixes), _mm_slli_si128(_mm_srli_si128(sixes, 8), 6));
}

// 48 bytes exactly: nothing past the sixteenth pixel is written.
inline void StoreBgr(uint8_t* out, const GroupBgr& c) {
  const FourPixelVectors v = InterleaveBgrx(c, _mm_setzero_si128());
  const __m128i t0 = SqueezeToTwelve(v.p[0]), t1 = SqueezeToTwelve(v.p[1]);
  const __m128i t2 = SqueezeToTwelve(v.p[2]), t3 = SqueezeToTwelve(v.p[3]);
  StoreU16(out, _mm_or_si128(t0, _mm_slli_si128(t1, 12)));
  StoreU16(out + 16, _mm_or_si128(_mm_srli_si128(t1, 4), _mm_slli_si128(t2, 8)));
  StoreU16(out + 32, _mm_or_si128(_mm_srli_si128(t2, 8), _mm_slli_si128(t3, 4)));
}

// 32 bytes of 16-bit words keeping the top bits of each channel: R from
// bit 5 + green bits, G from bit 5, B from bit 0.
template <int kGreenBits>
inline void StoreRgb16(uint8_t* out, const GroupBgr& c) {
  const __m128i zero = _mm_setzero_si128();
  for (int h = 0; h < 2; ++h) {
    const __m128i b = h ? _mm_unpackhi_epi8(c.b, zero) : _mm_unpacklo_epi8(c.b, zero);
    const __m128i g = h ? _mm_unpackhi_epi8(c.g, zero) : _mm_unpacklo_epi8(c.g, zero);
    const __m128i r = h ? _mm_unpackhi_epi8(c.r, zero) : _mm_unpacklo_epi8(c.r, zero);
    const __m128i word =
        _mm_or_si128(_mm_or_si128(_mm_slli_epi16(_mm_srli_epi16(r, 3), 5 + kGreenBits),
                                  _mm_slli_epi16(_mm_srli_epi16(g, 8 - kGreenBits), 5)),
                     _mm_srli_epi16(b, 3));
    StoreU16(out + 16 * h, word);
  }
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
