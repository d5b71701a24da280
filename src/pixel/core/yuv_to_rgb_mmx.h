// The MMX colour kernel of every member that converts YUV to RGB: the
// six-bit arithmetic on 16-bit lanes, eight pixels a group, and the stores
// of a group as BGRX, BGR, 565 or 555. With y = 74 (Y - 16), u = U - 128,
// v = V - 128: B = (y + 129 u) >> 6, G = (y - (25 u + 52 v)) >> 6,
// R = (y + 102 v) >> 6, saturated to bytes. Shared by the converters from
// planar 4:2:0 and from packed 4:2:2, as the SSE2 kernel is.
//
// Include only from *_mmx.cpp and *_sse.cpp files; internal linkage.
#pragma once

#include <cstdint>
#include <type_traits>

#include "pixel/core/mmx_asm.h"
#include "pixel/core/rgb_pixels.h"
#include "pixel/core/tables.h"

namespace pelorin {
namespace {

// The chroma terms of four pixel pairs, each lane doubled for the two
// pixels of its pair: [0] serves pixels 0-3 of the group, [1] pixels 4-7.
struct ChromaTermsMmx {
  mmx::Reg blue[2], green[2], red[2];
};

// From four U and four V samples, one per 16-bit lane.
[[gnu::always_inline]] inline ChromaTermsMmx ChromaTermsOf(mmx::Reg uWords, mmx::Reg vWords) {
  const YuvToRgbVectorSetMmx& k = YuvToRgbVectorsMmx;
  const mmx::Reg u = mmx::Sub16(uWords, mmx::Mem(k.chromaOffset));
  const mmx::Reg v = mmx::Sub16(vWords, mmx::Mem(k.chromaOffset));
  const mmx::Reg blue = mmx::MulLo16(u, mmx::Mem(k.uToB));
  const mmx::Reg red = mmx::MulLo16(v, mmx::Mem(k.vToR));
  const mmx::Reg green =
      mmx::AddSat16(mmx::MulLo16(u, mmx::Mem(k.uToG)), mmx::MulLo16(v, mmx::Mem(k.vToG)));
  return {{mmx::UnpackLo16(blue, blue), mmx::UnpackHi16(blue, blue)},
          {mmx::UnpackLo16(green, green), mmx::UnpackHi16(green, green)},
          {mmx::UnpackLo16(red, red), mmx::UnpackHi16(red, red)}};
}

// Eight pixels' channels, one saturated byte per lane.
struct GroupBgrMmx {
  mmx::Reg b, g, r;
};

// From the luma of pixels 0-3 and 4-7, one sample per 16-bit lane.
[[gnu::always_inline]] inline GroupBgrMmx GroupBgrOfWords(const ChromaTermsMmx& t,
                                                          const mmx::Reg (&luma)[2]) {
  const YuvToRgbVectorSetMmx& k = YuvToRgbVectorsMmx;
  mmx::Reg b[2], g[2], r[2];
  for (int h = 0; h < 2; ++h) {
    const mmx::Reg y =
        mmx::MulLo16(mmx::Sub16(luma[h], mmx::Mem(k.lumaOffset)), mmx::Mem(k.lumaGain));
    b[h] = mmx::ShiftRightArith16(mmx::AddSat16(y, t.blue[h]), 6);
    g[h] = mmx::ShiftRightArith16(mmx::SubSat16(y, t.green[h]), 6);
    r[h] = mmx::ShiftRightArith16(mmx::AddSat16(y, t.red[h]), 6);
  }
  return {mmx::PackSatU16To8(b[0], b[1]), mmx::PackSatU16To8(g[0], g[1]),
          mmx::PackSatU16To8(r[0], r[1])};
}

// From eight luma bytes.
[[gnu::always_inline]] inline GroupBgrMmx GroupBgrOf(const ChromaTermsMmx& t, mmx::Reg luma) {
  const mmx::Reg zero = mmx::Zero();
  const mmx::Reg halves[2] = {mmx::UnpackLo8(luma, zero), mmx::UnpackHi8(luma, zero)};
  return GroupBgrOfWords(t, halves);
}

// 32 bytes: B, G, R and the given fourth byte of each pixel.
[[gnu::always_inline]] inline void StoreBgrxMmx(uint8_t* out, const GroupBgrMmx& c,
                                                mmx::Reg fourth) {
  const mmx::Reg bgLow = mmx::UnpackLo8(c.b, c.g), bgHigh = mmx::UnpackHi8(c.b, c.g);
  const mmx::Reg rxLow = mmx::UnpackLo8(c.r, fourth), rxHigh = mmx::UnpackHi8(c.r, fourth);
  mmx::Store8(out, mmx::UnpackLo16(bgLow, rxLow));
  mmx::Store8(out + 8, mmx::UnpackHi16(bgLow, rxLow));
  mmx::Store8(out + 16, mmx::UnpackLo16(bgHigh, rxHigh));
  mmx::Store8(out + 24, mmx::UnpackHi16(bgHigh, rxHigh));
}

// Two B, G, R, 0 pixels into their six bytes at the bottom, the top two
// bytes zero.
[[gnu::always_inline]] inline mmx::Reg SqueezeToSix(mmx::Reg twoPixels) {
  const mmx::Reg low = mmx::And(twoPixels, mmx::Mem(Rgb24PixelMaskMmx));
  return mmx::Or(low, mmx::ShiftLeft64(mmx::ShiftRight64(twoPixels, 32), 24));
}

// 24 bytes exactly: nothing past the eighth pixel is written.
[[gnu::always_inline]] inline void StoreBgrMmx(uint8_t* out, const GroupBgrMmx& c) {
  const mmx::Reg zero = mmx::Zero();
  const mmx::Reg bgLow = mmx::UnpackLo8(c.b, c.g), bgHigh = mmx::UnpackHi8(c.b, c.g);
  const mmx::Reg rxLow = mmx::UnpackLo8(c.r, zero), rxHigh = mmx::UnpackHi8(c.r, zero);
  const mmx::Reg s0 = SqueezeToSix(mmx::UnpackLo16(bgLow, rxLow));
  const mmx::Reg s1 = SqueezeToSix(mmx::UnpackHi16(bgLow, rxLow));
  const mmx::Reg s2 = SqueezeToSix(mmx::UnpackLo16(bgHigh, rxHigh));
  const mmx::Reg s3 = SqueezeToSix(mmx::UnpackHi16(bgHigh, rxHigh));
  mmx::Store8(out, mmx::Or(s0, mmx::ShiftLeft64(s1, 48)));
  mmx::Store8(out + 8, mmx::Or(mmx::ShiftRight64(s1, 16), mmx::ShiftLeft64(s2, 32)));
  mmx::Store8(out + 16, mmx::Or(mmx::ShiftRight64(s2, 32), mmx::ShiftLeft64(s3, 16)));
}

// 16 bytes of 16-bit words keeping the top bits of each channel.
template <int kGreenBits>
[[gnu::always_inline]] inline void StoreRgb16Mmx(uint8_t* out, const GroupBgrMmx& c) {
  const mmx::Reg zero = mmx::Zero();
  for (int h = 0; h < 2; ++h) {
    const mmx::Reg b = h ? mmx::UnpackHi8(c.b, zero) : mmx::UnpackLo8(c.b, zero);
    const mmx::Reg g = h ? mmx::UnpackHi8(c.g, zero) : mmx::UnpackLo8(c.g, zero);
    const mmx::Reg r = h ? mmx::UnpackHi8(c.r, zero) : mmx::UnpackLo8(c.r, zero);
    const mmx::Reg red = mmx::ShiftLeft16(mmx::ShiftRight16(r, 3), 5 + kGreenBits);
    const mmx::Reg green = mmx::ShiftLeft16(mmx::ShiftRight16(g, 8 - kGreenBits), 5);
    mmx::Store8(out + 8 * h, mmx::Or(mmx::Or(red, green), mmx::ShiftRight16(b, 3)));
  }
}

// Eight pixels in the layout of a packer of rgb_pixels.h, as its Write
// would store them one by one (RGB32 with a fourth byte of 0).
template <class Pixels>
[[gnu::always_inline]] inline void StoreRgbGroupMmx(uint8_t* out, const GroupBgrMmx& c) {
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

}  // namespace
}  // namespace pelorin
