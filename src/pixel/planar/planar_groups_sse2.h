// SSE2 group kernels for the walkers of planar_rows.h: whole groups of
// pixel pairs of both rows of a row pair (or of one row), loaded and
// filtered with unaligned accesses, converted by the colour kernel of
// pixel/core/yuv_to_rgb_sse2.h.
//
// Included only by *_sse2.cpp files; internal linkage throughout.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "pixel/core/memory_sse2.h"
#include "pixel/core/row_protocol.h"
#include "pixel/core/yuv_to_rgb_sse2.h"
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
  static constexpr size_t kGroupPairs = 16;

  template <class Writer, class Luma0, class Luma1, class Chroma>
  size_t operator()(const Writer&, const RowPair<Luma0, Luma1, Chroma>& rows,
                    size_t pairs) const {
    return EachGroup<kGroupPairs>(pairs, [&](size_t k) { Group<PackedOrder<Writer>>(rows, k); });
  }

 private:
  template <class Order, class Rows>
  static void Group(const Rows& rows, size_t k) {
    PrefetchTap(rows.u, k + kGroupPairs);
    PrefetchTap(rows.v, k + kGroupPairs);
    PrefetchTap(rows.luma0, 2 * (k + kGroupPairs));
    PrefetchTap(rows.luma1, 2 * (k + kGroupPairs));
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
// Group stores, one per RGB writer of planar_rows.h: sixteen pixels.

template <class Pixels>
inline void StoreGroup(const RgbWriter<Pixels>&, uint8_t* out, const GroupBgr& c, __m128i) {
  StoreRgbGroup<Pixels>(out, c);
}

// The fourth byte of the Luma writer is the pixel's luma sample.
inline void StoreGroup(const Rgb32LumaWriter&, uint8_t* out, const GroupBgr& c, __m128i luma) {
  StoreBgrx(out, c, luma);
}

// ---------------------------------------------------------------------------
// RGB groups: 8 pixel pairs (16 pixels) of both rows of a row pair, or of a
// single row; the chroma terms are computed once and serve every row.

struct RgbGroupSse2 {
  static constexpr size_t kGroupPairs = 8;
  SixBitVectors constants;

  template <class Writer, class Luma0, class Luma1, class Chroma>
  size_t operator()(const Writer& writer, const RowPair<Luma0, Luma1, Chroma>& rows,
                    size_t pairs) const {
    return EachGroup<kGroupPairs>(pairs, [&](size_t k) {
      PrefetchTap(rows.luma0, 2 * (k + kGroupPairs));
      PrefetchTap(rows.luma1, 2 * (k + kGroupPairs));
      const ChromaTerms terms = Terms(rows.u, rows.v, k);
      Row(writer, terms, rows.luma0, rows.dst0, k);
      Row(writer, terms, rows.luma1, rows.dst1, k);
    });
  }

  template <class Writer, class Luma, class Chroma>
  size_t operator()(const Writer& writer, const SingleRow<Luma, Chroma>& row, size_t pairs) const {
    return EachGroup<kGroupPairs>(pairs, [&](size_t k) {
      PrefetchTap(row.luma, 2 * (k + kGroupPairs));
      Row(writer, Terms(row.u, row.v, k), row.luma, row.dst, k);
    });
  }

 private:
  template <class Chroma>
  ChromaTerms Terms(const Chroma& u, const Chroma& v, size_t k) const {
    PrefetchTap(u, k + kGroupPairs);
    PrefetchTap(v, k + kGroupPairs);
    const __m128i zero = _mm_setzero_si128();
    return ChromaTermsFor(constants, _mm_unpacklo_epi8(TapBytes<Width::k8>(u, k), zero),
                          _mm_unpacklo_epi8(TapBytes<Width::k8>(v, k), zero));
  }

  template <class Writer, class Luma>
  void Row(const Writer& writer, const ChromaTerms& terms, const Luma& luma, uint8_t* dst,
           size_t k) const {
    const __m128i y = TapBytes<Width::k16>(luma, 2 * k);
    const __m128i zero = _mm_setzero_si128();
    const GroupBgr bgr =
        SixBitBgr(constants, terms, _mm_unpacklo_epi8(y, zero), _mm_unpackhi_epi8(y, zero));
    StoreGroup(writer, dst + k * Writer::kPairBytes, bgr, y);
  }
};

// Groups only in the inner row pairs of a deinterlaced frame: the edge
// pairs, whose chroma is an EdgeRow, convert wholly as the portable member
// converts them.
struct InnerRgbGroupSse2 : RgbGroupSse2 {
  template <class Writer, class Luma0, class Luma1, class Chroma>
  size_t operator()(const Writer& writer, const RowPair<Luma0, Luma1, Chroma>& rows,
                    size_t pairs) const {
    if constexpr (std::is_same_v<Chroma, EdgeRow>) {
      return 0;
    } else {
      return RgbGroupSse2::operator()(writer, rows, pairs);
    }
  }
};

}  // namespace
}  // namespace pelorin
