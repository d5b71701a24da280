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
// The six-bit arithmetic on four 16-bit lanes. With y = 74 (Y - 16),
// u = U - 128, v = V - 128: B = (y + 129 u) >> 6, G = (y - (25 u + 52 v)) >> 6,
// R = (y + 102 v) >> 6, saturating sums, clamped to a byte.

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

// The chroma terms of four pixel pairs, each lane doubled for the two
// pixels of its pair: [0] serves pixels 0-3 of the group, [1] pixels 4-7.
struct ChromaTermsMmx {
  Reg blue[2], green[2], red[2];
};

[[gnu::always_inline]] inline ChromaTermsMmx ChromaTermsOf(const ChromaWordsMmx& c) {
  const YuvToRgbVectorSetMmx& k = YuvToRgbVectorsMmx;
  const Reg u = mmx::Sub16(c.u, mmx::Mem(k.chromaOffset));
  const Reg v = mmx::Sub16(c.v, mmx::Mem(k.chromaOffset));
  const Reg blue = mmx::MulLo16(u, mmx::Mem(k.uToB));
  const Reg red = mmx::MulLo16(v, mmx::Mem(k.vToR));
  const Reg green = mmx::AddSat16(mmx::MulLo16(u, mmx::Mem(k.uToG)), mmx::MulLo16(v, mmx::Mem(k.vToG)));
  return {{mmx::UnpackLo16(blue, blue), mmx::UnpackHi16(blue, blue)},
          {mmx::UnpackLo16(green, green), mmx::UnpackHi16(green, green)},
          {mmx::UnpackLo16(red, red), mmx::UnpackHi16(red, red)}};
}

// Eight pixels' channels, one saturated byte per lane.
struct GroupBgrMmx {
  Reg b, g, r;
};

[[gnu::always_inline]] inline GroupBgrMmx GroupBgrOf(const ChromaTermsMmx& t, Reg luma) {
  const YuvToRgbVectorSetMmx& k = YuvToRgbVectorsMmx;
  const Reg zero = mmx::Zero();
  const Reg halves[2] = {mmx::UnpackLo8(luma, zero), mmx::UnpackHi8(luma, zero)};
  Reg b[2], g[2], r[2];
  for (int h = 0; h < 2; ++h) {
    const Reg y = mmx::MulLo16(mmx::Sub16(halves[h], mmx::Mem(k.lumaOffset)), mmx::Mem(k.lumaGain));
    b[h] = mmx::ShiftRightArith16(mmx::AddSat16(y, t.blue[h]), 6);
    g[h] = mmx::ShiftRightArith16(mmx::SubSat16(y, t.green[h]), 6);
    r[h] = mmx::ShiftRightArith16(mmx::AddSat16(y, t.red[h]), 6);
  }
  return {mmx::PackSatU16To8(b[0], b[1]), mmx::PackSatU16To8(g[0], g[1]),
          mmx::PackSatU16To8(r[0], r[1])};
}

// ---------------------------------------------------------------------------
// Stores of eight pixels, one per RGB writer of planar_rows.h.

// 32 bytes: B, G, R and the given fourth byte of each pixel.
[[gnu::always_inline]] inline void StoreBgrxMmx(uint8_t* out, const GroupBgrMmx& c, Reg fourth) {
  const Reg bgLow = mmx::UnpackLo8(c.b, c.g), bgHigh = mmx::UnpackHi8(c.b, c.g);
  const Reg rxLow = mmx::UnpackLo8(c.r, fourth), rxHigh = mmx::UnpackHi8(c.r, fourth);
  mmx::Store8(out, mmx::UnpackLo16(bgLow, rxLow));
  mmx::Store8(out + 8, mmx::UnpackHi16(bgLow, rxLow));
  mmx::Store8(out + 16, mmx::UnpackLo16(bgHigh, rxHigh));
  mmx::Store8(out + 24, mmx::UnpackHi16(bgHigh, rxHigh));
}

// Two B, G, R, 0 pixels into their six bytes at the bottom, the top two
// bytes zero.
[[gnu::always_inline]] inline Reg SqueezeToSix(Reg twoPixels) {
  const Reg low = mmx::And(twoPixels, mmx::Mem(Rgb24PixelMaskMmx));
  return mmx::Or(low, mmx::ShiftLeft64(mmx::ShiftRight64(twoPixels, 32), 24));
}

// 24 bytes exactly: nothing past the eighth pixel is written.
[[gnu::always_inline]] inline void StoreBgrMmx(uint8_t* out, const GroupBgrMmx& c) {
  const Reg zero = mmx::Zero();
  const Reg bgLow = mmx::UnpackLo8(c.b, c.g), bgHigh = mmx::UnpackHi8(c.b, c.g);
  const Reg rxLow = mmx::UnpackLo8(c.r, zero), rxHigh = mmx::UnpackHi8(c.r, zero);
  const Reg s0 = SqueezeToSix(mmx::UnpackLo16(bgLow, rxLow));
  const Reg s1 = SqueezeToSix(mmx::UnpackHi16(bgLow, rxLow));
  const Reg s2 = SqueezeToSix(mmx::UnpackLo16(bgHigh, rxHigh));
  const Reg s3 = SqueezeToSix(mmx::UnpackHi16(bgHigh, rxHigh));
  mmx::Store8(out, mmx::Or(s0, mmx::ShiftLeft64(s1, 48)));
  mmx::Store8(out + 8, mmx::Or(mmx::ShiftRight64(s1, 16), mmx::ShiftLeft64(s2, 32)));
  mmx::Store8(out + 16, mmx::Or(mmx::ShiftRight64(s2, 32), mmx::ShiftLeft64(s3, 16)));
}

// 16 bytes of 16-bit words keeping the top bits of each channel.
template <int kGreenBits>
[[gnu::always_inline]] inline void StoreRgb16Mmx(uint8_t* out, const GroupBgrMmx& c) {
  const Reg zero = mmx::Zero();
  for (int h = 0; h < 2; ++h) {
    const Reg b = h ? mmx::UnpackHi8(c.b, zero) : mmx::UnpackLo8(c.b, zero);
    const Reg g = h ? mmx::UnpackHi8(c.g, zero) : mmx::UnpackLo8(c.g, zero);
    const Reg r = h ? mmx::UnpackHi8(c.r, zero) : mmx::UnpackLo8(c.r, zero);
    const Reg word =
        mmx::Or(mmx::Or(mmx::ShiftLeft16(mmx::ShiftRight16(r, 3), 5 + kGreenBits),
                        mmx::ShiftLeft16(mmx::ShiftRight16(g, 8 - kGreenBits), 5)),
                mmx::ShiftRight16(b, 3));
    mmx::Store8(out + 8 * h, word);
  }
}

template <class Pixels>
[[gnu::always_inline]] inline void StoreGroupMmx(const RgbWriter<Pixels>&, uint8_t* out,
                                                 const GroupBgrMmx& c, Reg) {
  if constexpr (std::is_same_v<Pixels, Rgb32Pixels>) {
    StoreBgrxMmx(out, c, mmx::Zero());
  } else if constexpr (std::is_same_v<Pixels, Rgb24Pixels>) {
    StoreBgrMmx(out, c);
  } else if constexpr (std::is_same_v<Pixels, Rgb565Pixels>) {
    StoreRgb16Mmx<6>(out, c);
  } else {
    static_assert(std::is_same_v<Pixels, Rgb555Pixels>);
    StoreRgb16Mmx<5>(out, c);
  }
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
      const ChromaTermsMmx terms = ChromaTermsOf(ChromaWordsOf<Avg>(rows.u, rows.v, k));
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
