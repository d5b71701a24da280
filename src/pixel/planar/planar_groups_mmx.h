// The MMX group kernels of the converters from planar 4:2:0 and NV12 on the
// row protocol of pixel/core/row_protocol.h: packed 4:2:2 groups of 8 pixel
// pairs, RGB groups of 4 pixel pairs by the six-bit arithmetic, and U, V
// interleaving for the Nv12 plane.
//
// One kernel serves the MMX and the SSE members; an averaging policy of
// pixel/core/mmx_taps.h says how the deinterlacing filters average bytes
// inside a group and whether the group prefetches.
// The pairs after the last whole group are the portable writer's. Include
// only from *_mmx.cpp and *_sse.cpp files; internal linkage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "pixel/core/mmx_asm.h"
#include "pixel/core/mmx_taps.h"
#include "pixel/core/row_protocol.h"
#include "pixel/core/tables.h"
#include "pixel/core/yuv_to_rgb_mmx.h"
#include "pixel/planar/planar_rows.h"

namespace pelorin {
namespace {

using mmx::Reg;

template <class Avg>
inline void PrefetchTap(const InterleavedChroma& t, size_t k) {
  Avg::Prefetch(t.row + 2 * k);
}

// ---------------------------------------------------------------------------
// Packed 4:2:2 groups: 8 pixel pairs (16 pixels) of both rows, byte
// interleaving only, so the result is the portable one for the same taps.

template <bool kLumaFirst>
[[gnu::always_inline]] inline Reg MixLuma(Reg luma, Reg chroma, bool high) {
  if (kLumaFirst) return high ? mmx::UnpackHi8(luma, chroma) : mmx::UnpackLo8(luma, chroma);
  return high ? mmx::UnpackHi8(chroma, luma) : mmx::UnpackLo8(chroma, luma);
}

template <class Avg>
struct PackedGroupMmx {
  static constexpr size_t kGroupPairs = 8;

  template <class Writer, class Luma0, class Luma1, class Chroma>
  size_t operator()(const Writer&, const RowPair<Luma0, Luma1, Chroma>& rows,
                    size_t pairs) const {
    using Order = PackedOrder<Writer>;
    return EachGroup<kGroupPairs>(pairs, [&](size_t k) {
      PrefetchTap<Avg>(rows.u, k + kGroupPairs);
      PrefetchTap<Avg>(rows.v, k + kGroupPairs);
      PrefetchTap<Avg>(rows.luma0, 2 * (k + kGroupPairs));
      PrefetchTap<Avg>(rows.luma1, 2 * (k + kGroupPairs));
      const Reg u = TapBytes<Avg, 8>(rows.u, k), v = TapBytes<Avg, 8>(rows.v, k);
      const Reg first = Order::kUFirst ? u : v, second = Order::kUFirst ? v : u;
      const Reg chroma0 = mmx::UnpackLo8(first, second), chroma1 = mmx::UnpackHi8(first, second);
      Row<Order::kLumaFirst>(rows.dst0 + 4 * k, rows.luma0, 2 * k, chroma0, chroma1);
      Row<Order::kLumaFirst>(rows.dst1 + 4 * k, rows.luma1, 2 * k, chroma0, chroma1);
    });
  }

 private:
  // 16 luma bytes and the 8 chroma pairs that cover them: 32 bytes.
  template <bool kLumaFirst, class Luma>
  static void Row(uint8_t* out, const Luma& luma, size_t x, Reg chroma0, Reg chroma1) {
    const Reg low = TapBytes<Avg, 8>(luma, x), high = TapBytes<Avg, 8>(luma, x + 8);
    mmx::Store8(out, MixLuma<kLumaFirst>(low, chroma0, false));
    mmx::Store8(out + 8, MixLuma<kLumaFirst>(low, chroma0, true));
    mmx::Store8(out + 16, MixLuma<kLumaFirst>(high, chroma1, false));
    mmx::Store8(out + 24, MixLuma<kLumaFirst>(high, chroma1, true));
  }
};

// ---------------------------------------------------------------------------
// The chroma of a group for the colour kernel of pixel/core/yuv_to_rgb_mmx.h,
// and the stores of each RGB writer.

// Four U and four V samples, one per 16-bit lane.
struct ChromaWordsMmx {
  Reg u, v;
};

template <class Avg, class Tap>
[[gnu::always_inline]] inline ChromaWordsMmx ChromaWordsOf(const Tap& u, const Tap& v, size_t k) {
  const Reg zero = mmx::Zero();
  return {mmx::UnpackLo8(TapBytes<Avg, 4>(u, k), zero), mmx::UnpackLo8(TapBytes<Avg, 4>(v, k), zero)};
}
// Four U, V byte pairs in one load, split by their byte positions.
template <class Avg>
[[gnu::always_inline]] inline ChromaWordsMmx ChromaWordsOf(const InterleavedChroma& u,
                                                           const InterleavedChroma&, size_t k) {
  const Reg pairs = mmx::Load8(u.row + 2 * k);
  return {mmx::And(pairs, mmx::Mem(LowByteMaskMmx)),
          mmx::ShiftRight16(mmx::And(pairs, mmx::Mem(HighByteMaskMmx)), 8)};
}

// Stores of eight pixels, one per RGB writer of planar_rows.h.
template <class Pixels>
[[gnu::always_inline]] inline void StoreGroupMmx(const RgbWriter<Pixels>&, uint8_t* out,
                                                 const GroupBgrMmx& c, Reg) {
  StoreRgbGroupMmx<Pixels>(out, c);
}

// The fourth byte of the Luma writer is the pixel's luma sample.
[[gnu::always_inline]] inline void StoreGroupMmx(const Rgb32LumaWriter&, uint8_t* out,
                                                 const GroupBgrMmx& c, Reg luma) {
  StoreBgrxMmx(out, c, luma);
}

// The key byte: 255 where luma exceeds the threshold (Y - key saturated
// at 0 is not 0), everywhere for a threshold past 255.
[[gnu::always_inline]] inline void StoreGroupMmx(const Rgb32LumaKeyWriter& writer, uint8_t* out,
                                                 const GroupBgrMmx& c, Reg luma) {
  const uint32_t threshold = writer.fourth.threshold;
  if (threshold > 255) {
    StoreBgrxMmx(out, c, mmx::AllOnes());
    return;
  }
  const Reg word = mmx::FromWord(threshold * 0x01010101u);
  const Reg above = mmx::SubSatU8(luma, mmx::UnpackLo32(word, word));
  StoreBgrxMmx(out, c, mmx::AndNot(mmx::CmpEq8(above, mmx::Zero()), mmx::AllOnes()));
}

// ---------------------------------------------------------------------------
// RGB groups: 4 pixel pairs (8 pixels) of both rows of a row pair; the
// chroma terms are computed once and serve both rows.

template <class Avg>
struct RgbGroupMmx {
  static constexpr size_t kGroupPairs = 4;

  template <class Writer, class Luma0, class Luma1, class Chroma>
  size_t operator()(const Writer& writer, const RowPair<Luma0, Luma1, Chroma>& rows,
                    size_t pairs) const {
    return EachGroup<kGroupPairs>(pairs, [&](size_t k) {
      // Chroma two groups ahead, luma one group.
      PrefetchTap<Avg>(rows.u, k + 2 * kGroupPairs);
      PrefetchTap<Avg>(rows.v, k + 2 * kGroupPairs);
      PrefetchTap<Avg>(rows.luma0, 2 * (k + kGroupPairs));
      PrefetchTap<Avg>(rows.luma1, 2 * (k + kGroupPairs));
      const ChromaWordsMmx chroma = ChromaWordsOf<Avg>(rows.u, rows.v, k);
      const ChromaTermsMmx terms = ChromaTermsOf(chroma.u, chroma.v);
      Row(writer, terms, rows.luma0, rows.dst0, k);
      Row(writer, terms, rows.luma1, rows.dst1, k);
    });
  }

 private:
  template <class Writer, class Luma>
  static void Row(const Writer& writer, const ChromaTermsMmx& terms, const Luma& luma,
                  uint8_t* dst, size_t k) {
    const Reg y = TapBytes<Avg, 8>(luma, 2 * k);
    StoreGroupMmx(writer, dst + k * Writer::kPairBytes, GroupBgrOf(terms, y), y);
  }
};

// ---------------------------------------------------------------------------
// The Nv12 plane: U, V byte pairs, eight pairs per step.

template <class Avg, size_t kPairs>
struct UvGroupMmx {
  static constexpr size_t kGroupPairs = kPairs;

  template <class Writer, class UTap, class VTap>
  size_t operator()(const Writer&, const UvRow<UTap, VTap>& row, size_t pairs) const {
    return EachGroup<kGroupPairs>(pairs, [&](size_t k) {
      for (size_t x = k; x < k + kGroupPairs; x += 8) {
        const Reg u = TapBytes<Avg, 8>(row.u, x), v = TapBytes<Avg, 8>(row.v, x);
        mmx::Store8(row.out + 2 * x, mmx::UnpackLo8(u, v));
        mmx::Store8(row.out + 2 * x + 8, mmx::UnpackHi8(u, v));
      }
    });
  }
};

// ---------------------------------------------------------------------------
// A block writer's member: the walk, with the MMX state emptied on every
// return.
template <class Filter, class Writer, class Kernel>
inline void ConvertBlocksMmx(const PlanarFrame& frame, const Writer& writer, const Kernel& kernel) {
  const mmx::EmmsOnExit emms;
  WalkRowPairs<Filter>(frame, writer, kernel);
}

}  // namespace
}  // namespace pelorin
