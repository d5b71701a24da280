// MMX row kernels of the resize drivers: two pixels per loop step, each
// pixel's bytes in four 16-bit lanes; a 4-byte pixel and the one after it
// come in one 8-byte load. lerp(a, b, w) = a + floor((b - a) * w / 256) is a
// multiply, a logical shift and a wrapping byte add, exact in every lane.
// The kernels leave the MMX state to their driver (LeaveMmxState).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "pixel/core/mmx_asm.h"
#include "scale/resize_rows.h"

namespace pelorin {
namespace {

#define PELORIN_INLINE [[gnu::always_inline]] inline

using mmx::Reg;

PELORIN_INLINE Reg Lanes(uint32_t word) { return mmx::UnpackLo8(mmx::FromWord(word), mmx::Zero()); }

PELORIN_INLINE Reg LanesAt(const void* at) { return mmx::UnpackLo8(mmx::Load4(at), mmx::Zero()); }

PELORIN_INLINE uint32_t PackedWord(Reg lanes) {
  return mmx::ToWord(mmx::PackSatU16To8(lanes, lanes));
}

PELORIN_INLINE Reg Lerp(Reg a, Reg b, Reg w) {
  Reg share = mmx::ShiftRight16(mmx::MulLo16(mmx::Sub16(b, a), w), 8);
  Reg lowBytes = mmx::ShiftRight16(mmx::AllOnes(), 8);
  return mmx::And(mmx::Add16(a, share), lowBytes);
}

// Pixel fetches. A 3-byte pixel is fetched as exactly its three bytes, so
// the last pixel of an image never reads past the buffer.
template <int Bytes>
PELORIN_INLINE Reg Pixel(const uint8_t* at) {
  if constexpr (Bytes == 4) {
    return LanesAt(at);
  } else {
    return Lanes(static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                 static_cast<uint32_t>(at[2]) << 16);
  }
}

// The pixel at p and the one after it.
template <int Bytes>
PELORIN_INLINE void PixelAndNext(const uint8_t* p, Reg& at, Reg& next) {
  if constexpr (Bytes == 4) {
    const Reg both = mmx::Load8(p);
    at = mmx::UnpackLo8(both, mmx::Zero());
    next = mmx::UnpackHi8(both, mmx::Zero());
  } else {
    at = Pixel<Bytes>(p);
    next = Pixel<Bytes>(p + Bytes);
  }
}

// lerp(p, p', w)
template <int Bytes>
PELORIN_INLINE Reg LerpNext(const uint8_t* p, Reg w) {
  Reg at, next;
  PixelAndNext<Bytes>(p, at, next);
  return Lerp(at, next, w);
}

// Destination writers: 4 bytes whole, 3 bytes exactly, or 4 bytes from a
// 3-byte source with an opaque fourth byte.
enum class Out { Whole, ThreeBytes, Opaque };

template <Out Kind>
PELORIN_INLINE void StorePixel(uint8_t* at, Reg lanes) {
  uint32_t v = PackedWord(lanes);
  if constexpr (Kind == Out::ThreeBytes) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
    at[2] = static_cast<uint8_t>(v >> 16);
  } else {
    if constexpr (Kind == Out::Opaque) v |= 0xFF000000u;
    std::memcpy(at, &v, 4);
  }
}

// What one destination pixel is made of. p at the offset, the next pixel
// SrcBytes further, q one source row below p.
struct Inputs {
  const uint8_t* p;
  ptrdiff_t pitch;
  Reg bg, wx, wy;
};

// lerp(bg, p, (wx * wy) >> 8)
struct ProductCorner {
  template <int S> PELORIN_INLINE static Reg Apply(const Inputs& in) {
    Reg w = mmx::ShiftRight16(mmx::MulLo16(in.wx, in.wy), 8);
    return Lerp(in.bg, Pixel<S>(in.p), w);
  }
};
// lerp(bg, lerp(bg, p, wx), wy)
struct NestedCorner {
  template <int S> PELORIN_INLINE static Reg Apply(const Inputs& in) {
    return Lerp(in.bg, Lerp(in.bg, Pixel<S>(in.p), in.wx), in.wy);
  }
};
// lerp(bg, lerp(p, p', wx), wy)
struct EdgeRow {
  template <int S> PELORIN_INLINE static Reg Apply(const Inputs& in) {
    return Lerp(in.bg, LerpNext<S>(in.p, in.wx), in.wy);
  }
};
// lerp(lerp(bg, p, wx), lerp(bg, q, wx), wy)
struct BackgroundFirstColumn {
  template <int S> PELORIN_INLINE static Reg Apply(const Inputs& in) {
    return Lerp(Lerp(in.bg, Pixel<S>(in.p), in.wx), Lerp(in.bg, Pixel<S>(in.p + in.pitch), in.wx),
                in.wy);
  }
};
// lerp(bg, lerp(p, q, wy), wx)
struct BackgroundLastColumn {
  template <int S> PELORIN_INLINE static Reg Apply(const Inputs& in) {
    return Lerp(in.bg, Lerp(Pixel<S>(in.p), Pixel<S>(in.p + in.pitch), in.wy), in.wx);
  }
};
// lerp(lerp(p, p', wx), lerp(q, q', wx), wy)
struct Bilinear {
  template <int S> PELORIN_INLINE static Reg Apply(const Inputs& in) {
    return Lerp(LerpNext<S>(in.p, in.wx), LerpNext<S>(in.p + in.pitch, in.wx), in.wy);
  }
};
// lerp(p, p', wx)
struct Horizontal {
  template <int S> PELORIN_INLINE static Reg Apply(const Inputs& in) {
    return LerpNext<S>(in.p, in.wx);
  }
};
// lerp(p, q, wy)
struct Vertical {
  template <int S> PELORIN_INLINE static Reg Apply(const Inputs& in) {
    return Lerp(Pixel<S>(in.p), Pixel<S>(in.p + in.pitch), in.wy);
  }
};

template <class Formula, int SrcBytes, Out Kind>
PELORIN_INLINE void WalkRow(uint8_t* dst, const uint8_t* srcRow, const uint32_t* background,
                            const uint32_t* xOffsets, const uint32_t* xWeights, int32_t srcPitch,
                            uint32_t rowWeight, uint32_t count) {
  constexpr int kDstBytes = Kind == Out::ThreeBytes ? 3 : 4;
  Inputs in{nullptr, srcPitch, Lanes(background ? *background : 0u), mmx::Zero(), Lanes(rowWeight)};
  auto one = [&](uint32_t i) {
    in.p = srcRow + xOffsets[i];
    in.wx = xWeights ? LanesAt(xWeights + i) : mmx::Zero();
    StorePixel<Kind>(dst + static_cast<size_t>(i) * kDstBytes, Formula::template Apply<SrcBytes>(in));
  };
  uint32_t i = 0;
  for (; i + 2 <= count; i += 2) {
    one(i);
    one(i + 1);
  }
  if (i < count) one(i);
}

}  // namespace

#define PELORIN_KERNEL(name, formula, srcBytes, out)                                          \
  void name(uint8_t* dst, const uint8_t* srcRow, const uint32_t* background,                 \
            const uint32_t* xOffsets, const uint32_t* xWeights, int32_t srcPitch,            \
            uint32_t rowWeight, uint32_t count) {                                            \
    WalkRow<formula, srcBytes, out>(dst, srcRow, background, xOffsets, xWeights, srcPitch,   \
                                    rowWeight, count);                                       \
  }

PELORIN_KERNEL(ResizeRowTopLeftRgb32Mmx, ProductCorner, 4, Out::Whole)
PELORIN_KERNEL(ResizeRowTopRightRgb32Mmx, ProductCorner, 4, Out::Whole)
PELORIN_KERNEL(ResizeRowBottomLeftRgb32Mmx, ProductCorner, 4, Out::Whole)
PELORIN_KERNEL(ResizeRowBottomRightRgb32Mmx, ProductCorner, 4, Out::Whole)
PELORIN_KERNEL(ResizeRowTopRgb32Mmx, EdgeRow, 4, Out::Whole)
PELORIN_KERNEL(ResizeRowBottomRgb32Mmx, EdgeRow, 4, Out::Whole)
PELORIN_KERNEL(ResizeRowLeftRgb32Mmx, BackgroundFirstColumn, 4, Out::Whole)
PELORIN_KERNEL(ResizeRowRightRgb32Mmx, BackgroundLastColumn, 4, Out::Whole)
PELORIN_KERNEL(ResizeRowBilinearRgb32Mmx, Bilinear, 4, Out::Whole)

void ResizeRowHorizontalRgb32Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t*,
                                 const uint32_t* xOffsets, const uint32_t* xWeights,
                                 uint32_t count) {
  WalkRow<Horizontal, 4, Out::Whole>(dst, srcRow, nullptr, xOffsets, xWeights, 0, 0, count);
}

void ResizeRowVerticalRgb32Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t*,
                               int32_t srcPitch, uint32_t rowWeight, uint32_t count) {
  Inputs in{srcRow, srcPitch, mmx::Zero(), mmx::Zero(), Lanes(rowWeight)};
  for (uint32_t i = 0; i < count; ++i, dst += 4, in.p += 4)
    StorePixel<Out::Whole>(dst, Vertical::Apply<4>(in));
}

PELORIN_KERNEL(ResizeRowTopLeftRgb24Mmx, ProductCorner, 3, Out::ThreeBytes)
PELORIN_KERNEL(ResizeRowTopRightRgb24Mmx, ProductCorner, 3, Out::ThreeBytes)
PELORIN_KERNEL(ResizeRowBottomLeftRgb24Mmx, ProductCorner, 3, Out::ThreeBytes)
PELORIN_KERNEL(ResizeRowBottomRightRgb24Mmx, ProductCorner, 3, Out::ThreeBytes)
PELORIN_KERNEL(ResizeRowTopRgb24Mmx, EdgeRow, 3, Out::ThreeBytes)
PELORIN_KERNEL(ResizeRowBottomRgb24Mmx, EdgeRow, 3, Out::ThreeBytes)
PELORIN_KERNEL(ResizeRowLeftRgb24Mmx, BackgroundFirstColumn, 3, Out::ThreeBytes)
PELORIN_KERNEL(ResizeRowRightRgb24Mmx, BackgroundLastColumn, 3, Out::ThreeBytes)
PELORIN_KERNEL(ResizeRowBilinearRgb24Mmx, Bilinear, 3, Out::ThreeBytes)
PELORIN_KERNEL(ResizeRowHorizontalRgb24Mmx, Horizontal, 3, Out::ThreeBytes)
PELORIN_KERNEL(ResizeRowVerticalPixelRgb24Mmx, Vertical, 3, Out::ThreeBytes)

// The mixed-size corners nest two blends, and the right edge blends like the left.
PELORIN_KERNEL(ResizeRowTopLeftRgb24ToRgb32Mmx, NestedCorner, 3, Out::Opaque)
PELORIN_KERNEL(ResizeRowBottomLeftRgb24ToRgb32Mmx, NestedCorner, 3, Out::Opaque)
PELORIN_KERNEL(ResizeRowTopRgb24ToRgb32Mmx, EdgeRow, 3, Out::Opaque)
PELORIN_KERNEL(ResizeRowBottomRgb24ToRgb32Mmx, EdgeRow, 3, Out::Opaque)
PELORIN_KERNEL(ResizeRowLeftRgb24ToRgb32Mmx, BackgroundFirstColumn, 3, Out::Opaque)
PELORIN_KERNEL(ResizeRowRightRgb24ToRgb32Mmx, BackgroundFirstColumn, 3, Out::Opaque)
PELORIN_KERNEL(ResizeRowBilinearRgb24ToRgb32Mmx, Bilinear, 3, Out::Opaque)
PELORIN_KERNEL(ResizeRowHorizontalRgb24ToRgb32Mmx, Horizontal, 3, Out::Opaque)
PELORIN_KERNEL(ResizeRowVerticalPixelRgb24ToRgb32Mmx, Vertical, 3, Out::Opaque)

PELORIN_KERNEL(ResizeRowTopLeftRgb32ToRgb24Mmx, NestedCorner, 4, Out::ThreeBytes)
PELORIN_KERNEL(ResizeRowBottomLeftRgb32ToRgb24Mmx, NestedCorner, 4, Out::ThreeBytes)
PELORIN_KERNEL(ResizeRowTopRgb32ToRgb24Mmx, EdgeRow, 4, Out::ThreeBytes)
PELORIN_KERNEL(ResizeRowBottomRgb32ToRgb24Mmx, EdgeRow, 4, Out::ThreeBytes)
PELORIN_KERNEL(ResizeRowLeftRgb32ToRgb24Mmx, BackgroundFirstColumn, 4, Out::ThreeBytes)
PELORIN_KERNEL(ResizeRowRightRgb32ToRgb24Mmx, BackgroundFirstColumn, 4, Out::ThreeBytes)
PELORIN_KERNEL(ResizeRowBilinearRgb32ToRgb24Mmx, Bilinear, 4, Out::ThreeBytes)
PELORIN_KERNEL(ResizeRowHorizontalRgb32ToRgb24Mmx, Horizontal, 4, Out::ThreeBytes)
PELORIN_KERNEL(ResizeRowVerticalPixelRgb32ToRgb24Mmx, Vertical, 4, Out::ThreeBytes)

#undef PELORIN_KERNEL

// 8-bit planes: four samples per step, one per lane.
namespace {

PELORIN_INLINE uint32_t Gather4(const uint8_t* row, const uint32_t* offsets, ptrdiff_t shift) {
  return static_cast<uint32_t>(row[offsets[0] + shift]) |
         static_cast<uint32_t>(row[offsets[1] + shift]) << 8 |
         static_cast<uint32_t>(row[offsets[2] + shift]) << 16 |
         static_cast<uint32_t>(row[offsets[3] + shift]) << 24;
}

PELORIN_INLINE void Store4(uint8_t* at, Reg lanes) {
  uint32_t v = PackedWord(lanes);
  std::memcpy(at, &v, 4);
}

PELORIN_INLINE uint8_t LerpByte(int32_t a, int32_t b, uint32_t w) {
  return static_cast<uint8_t>(a + (((b - a) * static_cast<int32_t>(w)) >> 8));
}

}  // namespace

void ResizeRowBilinearGray8Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t*,
                               const uint32_t* xOffsets, const uint8_t* xWeights,
                               int32_t srcPitch, uint32_t rowWeight, uint32_t count) {
  const ptrdiff_t pitch = srcPitch;
  const uint32_t wy = rowWeight & 0xFF;
  const uint32_t whole = count & ~3u;
  // The leftover samples at the end, one at a time, then groups of four.
  for (uint32_t i = whole; i < count; ++i) {
    const uint8_t* a = srcRow + xOffsets[i];
    uint32_t wx = xWeights[i];
    uint8_t top = LerpByte(a[0], a[1], wx);
    uint8_t bottom = LerpByte(a[pitch], a[pitch + 1], wx);
    dst[i] = LerpByte(top, bottom, wy);
  }
  const Reg wyLanes = Lanes(rowWeight);
  for (uint32_t i = whole; i >= 4;) {
    i -= 4;
    Reg wx = LanesAt(xWeights + i);
    Reg top = Lerp(Lanes(Gather4(srcRow, xOffsets + i, 0)), Lanes(Gather4(srcRow, xOffsets + i, 1)), wx);
    Reg bottom = Lerp(Lanes(Gather4(srcRow, xOffsets + i, pitch)),
                        Lanes(Gather4(srcRow, xOffsets + i, pitch + 1)), wx);
    Store4(dst + i, Lerp(top, bottom, wyLanes));
  }
}

void ResizeRowVerticalGray8Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t*,
                               int32_t srcPitch, uint32_t rowWeight, uint32_t count) {
  const ptrdiff_t pitch = srcPitch;
  const Reg wy = Lanes(rowWeight);
  uint32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    Store4(dst + i, Lerp(LanesAt(srcRow + i), LanesAt(srcRow + i + pitch), wy));
  }
  for (; i < count; ++i) dst[i] = LerpByte(srcRow[i], srcRow[i + pitch], rowWeight & 0xFF);
}

void LeaveMmxState() { mmx::Emms(); }

}  // namespace pelorin
