// MMX group kernels of the converters from packed 4:2:2, plugged into the
// walkers of packed_rows.h: eight pixels per group to planar 4:2:0 and to
// RGB, 32 bytes per block between packed orders, in 64-bit MMX registers
// (pixel/core/mmx_asm.h). The writers then convert the pairs left over at
// the end of each row with the portable code.
//
// One kernel per destination serves the MMX and the SSE members; they
// differ only in their averaging policy (pixel/core/mmx_taps.h):
// TruncatingAverage for the MMX members, so an inner row's blend and a
// filtered row pair's chroma are 0 to 2 below the portable rounding ones;
// ByteAverageSse for the SSE members, bit-exact with the portable blend.
// A row pair read as it stands (progressive, or a frame too short for the
// filter) averages its chroma by rounding in both, as the portable member.
//
// Include only from *_mmx.cpp and *_sse.cpp files (ByteAverageSse only from
// the latter); everything has internal linkage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "pixel/core/mmx_asm.h"
#include "pixel/core/mmx_taps.h"
#include "pixel/core/packed_lanes.h"
#include "pixel/core/rgb_pixels.h"
#include "pixel/core/row_protocol.h"
#include "pixel/core/tables.h"
#include "pixel/core/yuv_to_rgb_mmx.h"
#include "pixel/packed/packed_rows.h"

namespace pelorin {
namespace {

using mmx::Mem;
using mmx::Reg;

// Read as 16-bit words, a packed row has its luma in the low byte (Yuy2)
// or the high byte (Uyvy) of every word, the chroma in the other; the
// first word of each pair carries U, the second V.
template <class Lanes>
struct WordLanesMmx {
  static constexpr bool kLumaLow = Lanes::kY0 % 2 == 0;
  static Reg Luma(Reg words) {
    if constexpr (kLumaLow)
      return mmx::And(words, Mem(LowByteMaskMmx));
    else
      return mmx::ShiftRight16(words, 8);
  }
  static Reg Chroma(Reg words) {
    if constexpr (kLumaLow)
      return mmx::ShiftRight16(words, 8);
    else
      return mmx::And(words, Mem(LowByteMaskMmx));
  }
};

// ---------------------------------------------------------------------------
// To planar 4:2:0: both rows' lumas stored as they are, each chroma sample
// the average of the pair's two rows.

template <class Lanes, class Averages>
struct Yuv420GroupsMmx {
  template <class Writer, class Upper, class Lower>
  size_t operator()(const Writer&, const RowPairToPlanes<Upper, Lower>& rows, size_t pairs) const {
    using W = WordLanesMmx<Lanes>;
    constexpr bool kUnfiltered =
        std::is_same_v<Upper, SourceRow> && std::is_same_v<Lower, SourceRow>;
    // Copies: the stores below may alias any byte, the row set included.
    const Yuv420Rows out = rows.out;
    const Upper upper = rows.upper;
    const Lower lower = rows.lower;
    return EachGroup<4>(pairs, [&](size_t k) {
      const size_t at = 4 * k;
      PrefetchTap<Averages>(upper, at + 16);
      PrefetchTap<Averages>(lower, at + 16);
      const Reg a0 = TapBytes<Averages, 8>(upper, at), a1 = TapBytes<Averages, 8>(upper, at + 8);
      const Reg b0 = TapBytes<Averages, 8>(lower, at), b1 = TapBytes<Averages, 8>(lower, at + 8);
      mmx::Store8(out.yUpper + 2 * k, mmx::PackSatU16To8(W::Luma(a0), W::Luma(a1)));
      mmx::Store8(out.yLower + 2 * k, mmx::PackSatU16To8(W::Luma(b0), W::Luma(b1)));
      Reg c0, c1;  // U V U V words
      if constexpr (kUnfiltered) {
        // (a + b + 1) >> 1 on the chroma words, exactly the portable average.
        auto rounded = [](Reg a, Reg b) {
          return mmx::ShiftRight16(
              mmx::Add16(mmx::Add16(W::Chroma(a), W::Chroma(b)), Mem(RoundOneMmx)), 1);
        };
        c0 = rounded(a0, b0);
        c1 = rounded(a1, b1);
      } else {
        c0 = W::Chroma(Averages::Of(a0, b0));
        c1 = W::Chroma(Averages::Of(a1, b1));
      }
      const Reg chroma = mmx::PackSatU16To8(c0, c1);  // U0 V0 U1 V1 U2 V2 U3 V3
      const Reg zero = mmx::Zero();
      mmx::Store4(out.u + k, mmx::PackSatU16To8(mmx::And(chroma, Mem(LowByteMaskMmx)), zero));
      mmx::Store4(out.v + k, mmx::PackSatU16To8(mmx::ShiftRight16(chroma, 8), zero));
    });
  }
};

// ---------------------------------------------------------------------------
// Between packed orders. Every order keeps Y0 in the first 16-bit word of
// a pair and Y1 in the second, so luma only changes its byte within the
// word; chroma takes the other byte and, where U and V trade words, the
// two words of each 32-bit half exchange places. Shifts fill the vacated
// bytes with zeros, so at most one mask per sample kind is needed.
template <class From, class To, class Averages>
struct WordReorderMmx {
  static constexpr bool kLumaLowFrom = From::kY0 % 2 == 0, kLumaLowTo = To::kY0 % 2 == 0;
  static constexpr bool kUFirstFrom = From::kU < 2, kUFirstTo = To::kU < 2;

  // The bytes of one kind (at the low byte of each word or the high one)
  // moved to the low or high byte.
  template <bool kLowFrom, bool kLowTo>
  static Reg Place(Reg v) {
    if constexpr (kLowFrom && kLowTo) return mmx::And(v, Mem(LowByteMaskMmx));
    if constexpr (kLowFrom && !kLowTo) return mmx::ShiftLeft16(v, 8);
    if constexpr (!kLowFrom && kLowTo) return mmx::ShiftRight16(v, 8);
    if constexpr (!kLowFrom && !kLowTo) return mmx::And(v, Mem(HighByteMaskMmx));
  }
  static Reg Apply(Reg v) {
    const Reg luma = Place<kLumaLowFrom, kLumaLowTo>(v);
    Reg chroma = Place<!kLumaLowFrom, !kLumaLowTo>(v);
    if constexpr (kUFirstFrom != kUFirstTo) chroma = Averages::SwapWordPairs(chroma);
    return mmx::Or(luma, chroma);
  }
};

template <class From, class To, class Averages>
struct ReorderGroupsMmx {
  template <class Writer, class Tap>
  size_t operator()(const Writer&, const RowToRow<Tap>& rows, size_t pairs) const {
    uint8_t* const dst = rows.dst;
    const Tap src = rows.src;
    return EachGroup<8>(pairs, [&](size_t k) {
      PrefetchTap<Averages>(src, 4 * k + 32);
      for (size_t q = 0; q < 4; ++q) {
        const size_t at = 4 * k + 8 * q;
        mmx::Store8(dst + at,
                    WordReorderMmx<From, To, Averages>::Apply(TapBytes<Averages, 8>(src, at)));
      }
    });
  }
};

// ---------------------------------------------------------------------------
// YUV to RGB, eight pixels per group, by the colour kernel of
// pixel/core/yuv_to_rgb_mmx.h.

template <class Lanes, class Pixels, class Averages>
struct RgbGroupsMmx {
  template <class Writer, class Tap>
  size_t operator()(const Writer&, const RowToRow<Tap>& rows, size_t pairs) const {
    using W = WordLanesMmx<Lanes>;
    uint8_t* const dst = rows.dst;
    const Tap src = rows.src;
    return EachGroup<4>(pairs, [&](size_t k) {
      const size_t at = 4 * k;
      if constexpr (std::is_same_v<Tap, BlendedRows>) PrefetchTap<Averages>(src, at + 16);
      const Reg w0 = TapBytes<Averages, 8>(src, at), w1 = TapBytes<Averages, 8>(src, at + 8);
      const Reg c0 = W::Chroma(w0), c1 = W::Chroma(w1);  // U V U V words per load
      // Words 0 and 2 of each load are U, words 1 and 3 V.
      auto evenWords = [](Reg v) { return mmx::ShiftRight32(mmx::ShiftLeft32(v, 16), 16); };
      const Reg uWords = mmx::PackSat32To16(evenWords(c0), evenWords(c1));
      const Reg vWords = mmx::PackSat32To16(mmx::ShiftRight32(c0, 16), mmx::ShiftRight32(c1, 16));
      const Reg luma[2] = {W::Luma(w0), W::Luma(w1)};
      const GroupBgrMmx bgr = GroupBgrOfWords(ChromaTermsOf(uWords, vWords), luma);
      StoreRgbGroupMmx<Pixels>(dst + 2 * k * Pixels::kBytes, bgr);
    });
  }
};

// ---------------------------------------------------------------------------
// The MMX and SSE members: the portable walkers with the kernels above.
// Each member empties the MMX state on every return.

template <class Filter, class Lanes, class Averages>
inline void PackedToYuv420Mmx(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                              int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                              uint32_t width, int32_t height) {
  const mmx::EmmsOnExit emms;
  PackedToYuv420<Filter, Lanes>(dstY, dstU, dstV, dstStrideY, dstStrideUV, src, srcStride, width,
                                height, Yuv420GroupsMmx<Lanes, Averages>{});
}

template <class Filter, class From, class To, class Averages>
inline void PackedToPackedMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                              int32_t srcStride, uint32_t width, int32_t height) {
  const mmx::EmmsOnExit emms;
  PackedToPacked<Filter, From, To>(dst, dstStride, src, srcStride, width, height,
                                   ReorderGroupsMmx<From, To, Averages>{});
}

template <class Filter, class Lanes, class Pixels, class Averages>
inline void PackedToRgbMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  const mmx::EmmsOnExit emms;
  PackedToRgb<Filter, Lanes, Pixels>(dst, dstStride, src, srcStride, width, height,
                                     RgbGroupsMmx<Lanes, Pixels, Averages>{});
}

}  // namespace
}  // namespace pelorin
