// SSE2 group kernels for the walkers of planar_rows.h: whole groups of
// pixel pairs of both rows of a row pair (or of one row), loaded, filtered,
// converted and stored with unaligned accesses. Only the constant vectors
// are read with aligned loads. SSE2 only: the 24-bit packing is done with
// shifts and ORs, not byte shuffles.
//
// Included only by *_sse2.cpp files; internal linkage throughout.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "pixel/core/memory_sse2.h"
#include "pixel/core/tables.h"
#include "pixel/planar/planar_rows.h"

namespace pelorin {
namespace {

// ---------------------------------------------------------------------------
// Taps in vector form. The SSE2 byte average is RoundedAverage on every
// lane, so these give the scalar taps' bytes exactly.

enum class Width { k8, k16 };

template <Width kWidth>
inline __m128i LoadBytes(const uint8_t* p) {
  if constexpr (kWidth == Width::k16) {
    return LoadU16(p);
  } else {
    return LoadU8(p);
  }
}

template <Width kWidth>
inline __m128i TapBytes(const SourceRow& t, size_t x) {
  return LoadBytes<kWidth>(t.row + x);
}
template <Width kWidth>
inline __m128i TapBytes(const AveragedRows& t, size_t x) {
  return _mm_avg_epu8(LoadBytes<kWidth>(t.first + x), LoadBytes<kWidth>(t.second + x));
}
// Groups of an edge row pair average the edge chroma row with its
// neighbour; only the pairs left over take the edge row alone.
template <Width kWidth>
inline __m128i TapBytes(const EdgeRow& t, size_t x) {
  return _mm_avg_epu8(LoadBytes<kWidth>(t.row + x), LoadBytes<kWidth>(t.neighbour + x));
}
template <Width kWidth>
inline __m128i TapBytes(const BlendedRows& t, size_t x) {
  __m128i outer = _mm_avg_epu8(LoadBytes<kWidth>(t.above + x), LoadBytes<kWidth>(t.below + x));
  return _mm_avg_epu8(outer, LoadBytes<kWidth>(t.centre + x));
}

// Asks for the bytes the next group reads from every row of a tap.
inline void PrefetchTap(const SourceRow& t, size_t x) { PrefetchNta(t.row + x); }
inline void PrefetchTap(const AveragedRows& t, size_t x) {
  PrefetchNta(t.first + x);
  PrefetchNta(t.second + x);
}
inline void PrefetchTap(const EdgeRow& t, size_t x) {
  PrefetchNta(t.row + x);
  PrefetchNta(t.neighbour + x);
}
inline void PrefetchTap(const BlendedRows& t, size_t x) {
  PrefetchNta(t.above + x);
  PrefetchNta(t.centre + x);
  PrefetchNta(t.below + x);
}

// ---------------------------------------------------------------------------
// Packed 4:2:2 groups: 16 pixel pairs (32 pixels) of both rows, byte
// interleaving only, so the result is the portable one.

template <class Writer>
struct PackedOrder;
template <int kY0, int kU, int kY1, int kV>
struct PackedOrder<PackedWriter<kY0, kU, kY1, kV>> {
  static constexpr bool kLumaFirst = kY0 == 0;
  static constexpr bool kUFirst = kU < kV;
};

// 32 luma bytes and the 16 chroma byte pairs that cover them: 64 bytes.
template <bool kLumaFirst>
inline void StorePackedRow(uint8_t* out, __m128i luma0, __m128i luma1, __m128i chroma0,
                           __m128i chroma1) {
  auto mix = [](__m128i luma, __m128i chroma, bool high) {
    if (kLumaFirst) {
      return high ? _mm_unpackhi_epi8(luma, chroma) : _mm_unpacklo_epi8(luma, chroma);
    }
    return high ? _mm_unpackhi_epi8(chroma, luma) : _mm_unpacklo_epi8(chroma, luma);
  };
  StoreU16(out, mix(luma0, chroma0, false));
  StoreU16(out + 16, mix(luma0, chroma0, true));
  StoreU16(out + 32, mix(luma1, chroma1, false));
  StoreU16(out + 48, mix(luma1, chroma1, true));
}

struct PackedGroupSse2 {
  static constexpr uint32_t kPairs = 16;

  template <class Writer, class Luma0, class Luma1, class Chroma>
  void operator()(const Writer&, const RowPair<Luma0, Luma1, Chroma>& rows, size_t k) const {
    using Order = PackedOrder<Writer>;
    PrefetchTap(rows.u, k + kPairs);
    PrefetchTap(rows.v, k + kPairs);
    PrefetchTap(rows.luma0, 2 * (k + kPairs));
    PrefetchTap(rows.luma1, 2 * (k + kPairs));
    const __m128i u = TapBytes<Width::k16>(rows.u, k);
    const __m128i v = TapBytes<Width::k16>(rows.v, k);
    const __m128i first = Order::kUFirst ? u : v;
    const __m128i second = Order::kUFirst ? v : u;
    const __m128i chroma0 = _mm_unpacklo_epi8(first, second);
    const __m128i chroma1 = _mm_unpackhi_epi8(first, second);
    const size_t x = 2 * k;
    StorePackedRow<Order::kLumaFirst>(rows.dst0 + x * 2, TapBytes<Width::k16>(rows.luma0, x),
                                      TapBytes<Width::k16>(rows.luma0, x + 16), chroma0,
                                      chroma1);
    StorePackedRow<Order::kLumaFirst>(rows.dst1 + x * 2, TapBytes<Width::k16>(rows.luma1, x),
                                      TapBytes<Width::k16>(rows.luma1, x + 16), chroma0,
                                      chroma1);
  }
};

// ---------------------------------------------------------------------------
// The six-bit arithmetic on eight 16-bit lanes.

struct SixBitVectors {
  __m128i lumaOffset, chromaOffset, lumaGain, uToG, vToG, uToB, vToR;

  static __m128i Lanes(const int16_t* v) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(v));
  }
  SixBitVectors()
      : lumaOffset(Lanes(YuvToRgbVectorsSse2.lumaOffset)),
        chromaOffset(Lanes(YuvToRgbVectorsSse2.chromaOffset)),
        lumaGain(Lanes(YuvToRgbVectorsSse2.lumaGain)),
        uToG(Lanes(YuvToRgbVectorsSse2.uToG)),
        vToG(Lanes(YuvToRgbVectorsSse2.vToG)),
        uToB(Lanes(YuvToRgbVectorsSse2.uToB)),
        vToR(Lanes(YuvToRgbVectorsSse2.vToR)) {}
};

// The chroma terms of eight samples, each doubled for the two pixels of its
// pair: [0] serves pixels 0-7 of the group, [1] pixels 8-15.
struct ChromaTerms {
  __m128i blue[2], green[2], red[2];
};

inline ChromaTerms ChromaTermsFor(const SixBitVectors& c, __m128i u8, __m128i v8) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i u = _mm_subs_epi16(_mm_unpacklo_epi8(u8, zero), c.chromaOffset);
  const __m128i v = _mm_subs_epi16(_mm_unpacklo_epi8(v8, zero), c.chromaOffset);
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

inline GroupBgr LumaToBgr(const SixBitVectors& c, const ChromaTerms& t, __m128i luma) {
  const __m128i zero = _mm_setzero_si128();
  __m128i y[2] = {_mm_unpacklo_epi8(luma, zero), _mm_unpackhi_epi8(luma, zero)};
  __m128i b[2], g[2], r[2];
  for (int h = 0; h < 2; ++h) {
    const __m128i scaled = _mm_mullo_epi16(_mm_subs_epi16(y[h], c.lumaOffset), c.lumaGain);
    b[h] = _mm_srai_epi16(_mm_adds_epi16(scaled, t.blue[h]), 6);
    g[h] = _mm_srai_epi16(_mm_subs_epi16(scaled, t.green[h]), 6);
    r[h] = _mm_srai_epi16(_mm_adds_epi16(scaled, t.red[h]), 6);
  }
  return {_mm_packus_epi16(b[0], b[1]), _mm_packus_epi16(g[0], g[1]),
          _mm_packus_epi16(r[0], r[1])};
}

// ---------------------------------------------------------------------------
// Group stores, one per pixel packing of planar_rows.h: sixteen pixels.

struct FourPixelVectors {
  __m128i p[4];  // four 32-bit pixels each, B, G, R, fourth byte
};

inline FourPixelVectors InterleaveBgrx(const GroupBgr& c, __m128i fourth) {
  const __m128i bgLow = _mm_unpacklo_epi8(c.b, c.g), bgHigh = _mm_unpackhi_epi8(c.b, c.g);
  const __m128i rxLow = _mm_unpacklo_epi8(c.r, fourth), rxHigh = _mm_unpackhi_epi8(c.r, fourth);
  return {{_mm_unpacklo_epi16(bgLow, rxLow), _mm_unpackhi_epi16(bgLow, rxLow),
           _mm_unpacklo_epi16(bgHigh, rxHigh), _mm_unpackhi_epi16(bgHigh, rxHigh)}};
}

inline void StoreFour(uint8_t* out, const FourPixelVectors& v) {
  for (int i = 0; i < 4; ++i) StoreU16(out + 16 * i, v.p[i]);
}

inline void StoreGroup(const Rgb32Pixel&, uint8_t* out, const GroupBgr& c, __m128i) {
  StoreFour(out, InterleaveBgrx(c, _mm_setzero_si128()));
}

inline void StoreGroup(const Rgb32LumaPixel&, uint8_t* out, const GroupBgr& c, __m128i luma) {
  StoreFour(out, InterleaveBgrx(c, luma));
}

// Four B, G, R, 0 pixels into their twelve bytes at the bottom of the
// register, the top four bytes zero.
inline __m128i SqueezeToTwelve(__m128i pixels) {
  // In each half: the low pixel stays, the high one moves down one byte.
  const __m128i low = _mm_srli_epi64(_mm_slli_epi64(pixels, 32), 32);
  const __m128i high = _mm_slli_epi64(_mm_srli_epi64(pixels, 32), 24);
  const __m128i sixes = _mm_or_si128(low, high);
  return _mm_or_si128(_mm_move_epi64(sixes), _mm_slli_si128(_mm_srli_si128(sixes, 8), 6));
}

// 48 bytes exactly: nothing past the sixteenth pixel is written.
inline void StoreGroup(const Rgb24Pixel&, uint8_t* out, const GroupBgr& c, __m128i) {
  const FourPixelVectors v = InterleaveBgrx(c, _mm_setzero_si128());
  const __m128i t0 = SqueezeToTwelve(v.p[0]), t1 = SqueezeToTwelve(v.p[1]);
  const __m128i t2 = SqueezeToTwelve(v.p[2]), t3 = SqueezeToTwelve(v.p[3]);
  StoreU16(out, _mm_or_si128(t0, _mm_slli_si128(t1, 12)));
  StoreU16(out + 16, _mm_or_si128(_mm_srli_si128(t1, 4), _mm_slli_si128(t2, 8)));
  StoreU16(out + 32, _mm_or_si128(_mm_srli_si128(t2, 8), _mm_slli_si128(t3, 4)));
}

// The top bits of each channel: R from bit 5 + green bits, G from bit 5.
template <int kGreenBits>
inline void StoreGroup(const Rgb16Pixel<kGreenBits>&, uint8_t* out, const GroupBgr& c, __m128i) {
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

// ---------------------------------------------------------------------------
// RGB groups: 8 pixel pairs (16 pixels) of both rows of a row pair, or of a
// single row; the chroma terms are computed once and serve every row.

struct RgbGroupSse2 {
  static constexpr uint32_t kPairs = 8;
  SixBitVectors constants;

  template <class Pixel, class Luma0, class Luma1, class Chroma>
  void operator()(const RgbWriter<Pixel>& writer, const RowPair<Luma0, Luma1, Chroma>& rows,
                  size_t k) const {
    PrefetchTap(rows.luma0, 2 * (k + kPairs));
    PrefetchTap(rows.luma1, 2 * (k + kPairs));
    const ChromaTerms terms = Terms(rows.u, rows.v, k);
    Row(writer, terms, rows.luma0, rows.dst0, k);
    Row(writer, terms, rows.luma1, rows.dst1, k);
  }

  template <class Pixel, class Luma, class Chroma>
  void operator()(const RgbWriter<Pixel>& writer, const SingleRow<Luma, Chroma>& row,
                  size_t k) const {
    PrefetchTap(row.luma, 2 * (k + kPairs));
    Row(writer, Terms(row.u, row.v, k), row.luma, row.dst, k);
  }

 private:
  template <class Chroma>
  ChromaTerms Terms(const Chroma& u, const Chroma& v, size_t k) const {
    PrefetchTap(u, k + kPairs);
    PrefetchTap(v, k + kPairs);
    return ChromaTermsFor(constants, TapBytes<Width::k8>(u, k), TapBytes<Width::k8>(v, k));
  }

  template <class Pixel, class Luma>
  void Row(const RgbWriter<Pixel>& writer, const ChromaTerms& terms, const Luma& luma,
           uint8_t* dst, size_t k) const {
    const __m128i y = TapBytes<Width::k16>(luma, 2 * k);
    StoreGroup(writer.pixel, dst + k * RgbWriter<Pixel>::kPairBytes,
               LumaToBgr(constants, terms, y), y);
  }
};

// Groups only in the inner row pairs of a deinterlaced frame: the edge
// pairs convert wholly as the portable member converts them.
struct InnerRgbGroupSse2 : RgbGroupSse2 {
  template <class Rows>
  static constexpr bool kTakes = !std::is_same_v<decltype(Rows::u), EdgeRow>;
};

}  // namespace
}  // namespace pelorin
