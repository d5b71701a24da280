// Per-pixel steps shared by the portable and SSE2 blend loops. Included by
// files built with different instruction sets, so everything is static.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "surface/surface_blend.h"

namespace pelorin {

namespace blend_steps {

// w weights the target: ((256 - w) * overlay + w * target) >> 8.
static inline uint8_t Mix(uint8_t overlay, uint8_t target, uint32_t w) {
  return static_cast<uint8_t>(((256u - w) * overlay + w * target) >> 8);
}

// One 2x2 block (i, j) of the masked planar loop: the four luma pixels with
// their own mask bytes, both chroma samples with the bottom-right one.
static inline void Yv12MaskedBlock(const PlanarTarget& t, const PlanarSource& o,
                                   const MaskedBlendJob& job, int32_t i, int32_t j) {
  size_t tx = static_cast<size_t>(job.dstLeft + 2 * i);
  size_t ty = static_cast<size_t>(job.dstTop + 2 * j);
  size_t ox = static_cast<size_t>(job.srcLeft + 2 * i);
  size_t oy = static_cast<size_t>(job.srcTop + 2 * j);
  uint8_t* t0 = t.luma + ty * t.pitch + tx;
  uint8_t* t1 = t0 + t.pitch;
  const uint8_t* o0 = o.luma + oy * o.pitch + ox;
  const uint8_t* o1 = o0 + o.pitch;
  const uint8_t* m0 =
      job.mask + static_cast<ptrdiff_t>(oy) * job.maskPitch + static_cast<ptrdiff_t>(ox);
  const uint8_t* m1 = m0 + job.maskPitch;
  size_t tc = static_cast<size_t>(job.dstTop / 2 + j) * t.chromaPitch +
              static_cast<size_t>(job.dstLeft / 2 + i);
  size_t oc = static_cast<size_t>(job.srcTop / 2 + j) * o.chromaPitch +
              static_cast<size_t>(job.srcLeft / 2 + i);
  uint8_t chromaWeight = m1[1];
  t0[0] = Mix(o0[0], t0[0], m0[0]);
  t0[1] = Mix(o0[1], t0[1], m0[1]);
  t.firstChroma[tc] = Mix(o.firstChroma[oc], t.firstChroma[tc], chromaWeight);
  t.secondChroma[tc] = Mix(o.secondChroma[oc], t.secondChroma[tc], chromaWeight);
  t1[0] = Mix(o1[0], t1[0], m1[0]);
  t1[1] = Mix(o1[1], t1[1], m1[1]);
}

// Where row r of the masked packed loop starts in target, overlay and mask.
struct Yuy2MaskedRow {
  uint8_t* target;
  const uint8_t* overlay;
  const uint8_t* mask;
};

static inline Yuy2MaskedRow Yuy2MaskedRowAt(uint8_t* target, size_t targetPitch,
                                            const uint8_t* overlay, size_t overlayPitch,
                                            const MaskedBlendJob& job, int32_t r) {
  return Yuy2MaskedRow{
      target + static_cast<size_t>(job.dstTop + r) * targetPitch +
          2 * static_cast<size_t>(job.dstLeft),
      overlay + static_cast<size_t>(job.srcTop + r) * overlayPitch +
          2 * static_cast<size_t>(job.srcLeft),
      job.mask + static_cast<ptrdiff_t>(job.srcTop + r) * job.maskPitch +
          static_cast<ptrdiff_t>(job.srcLeft)};
}

// Pixels [from, width) of a row of the masked packed loop.
static inline void Yuy2MaskedRowTail(const Yuy2MaskedRow& row, int32_t from, int32_t width) {
  for (int32_t x = from; x < width; ++x) {
    row.target[2 * x] = Mix(row.overlay[2 * x], row.target[2 * x], row.mask[x]);
    row.target[2 * x + 1] = Mix(row.overlay[2 * x + 1], row.target[2 * x + 1], row.mask[x]);
  }
}

// The keyed loop's addresses of pixel (x, y) of dr.
struct KeyedPixel {
  uint8_t* targetLuma;
  const uint8_t* overlayLuma;
  size_t targetChroma;
  size_t overlayChroma;
};

// One row y of dr: where its luma rows start and which chroma rows it reads
// (top/2 + y/2, kept inside the planes so that an odd last row reads its
// neighbour's samples instead of the bytes past the plane).
struct KeyedRow {
  uint8_t* targetLuma;
  const uint8_t* overlayLuma;
  size_t targetChromaRow;
  size_t overlayChromaRow;
};

static inline KeyedRow KeyedRowAt(const KeyedBlendJob& job, int32_t y) {
  const PlanarTarget& t = job.target;
  const PlanarSource& o = job.overlay;
  int32_t tRow = std::min(job.dr.top / 2 + y / 2, t.chromaRows - 1);
  int32_t oRow = std::min(job.sr.top / 2 + y / 2, o.chromaRows - 1);
  return KeyedRow{
      t.luma + static_cast<size_t>(job.dr.top + y) * t.pitch + static_cast<size_t>(job.dr.left),
      o.luma + static_cast<size_t>(job.sr.top + y) * o.pitch + static_cast<size_t>(job.sr.left),
      static_cast<size_t>(tRow) * t.chromaPitch, static_cast<size_t>(oRow) * o.chromaPitch};
}

// Pixel x of a row; its chroma column (left/2 + x/2) is kept inside the
// planes as the row is.
static inline KeyedPixel KeyedPixelAt(const KeyedBlendJob& job, const KeyedRow& row,
                                      int32_t x) {
  int32_t tCol = std::min(job.dr.left / 2 + x / 2, job.target.chromaPitch - 1);
  int32_t oCol = std::min(job.sr.left / 2 + x / 2, job.overlay.chromaPitch - 1);
  return KeyedPixel{row.targetLuma + x, row.overlayLuma + x,
                    row.targetChromaRow + static_cast<size_t>(tCol),
                    row.overlayChromaRow + static_cast<size_t>(oCol)};
}

// True when the overlay pixel matches the key and is left out.
static inline bool KeyedPixelIsKey(const KeyedBlendJob& job, const KeyedPixel& p) {
  return *p.overlayLuma == job.key.y && job.overlay.firstChroma[p.overlayChroma] == job.key.cb &&
         job.overlay.secondChroma[p.overlayChroma] == job.key.cr;
}

static inline void KeyedLuma(const KeyedBlendJob& job, const KeyedPixel& p) {
  *p.targetLuma = Mix(*p.overlayLuma, *p.targetLuma, job.transparency);
}

static inline void KeyedChroma(const KeyedBlendJob& job, const KeyedPixel& p) {
  uint8_t* t1 = job.target.firstChroma + p.targetChroma;
  uint8_t* t2 = job.target.secondChroma + p.targetChroma;
  *t1 = Mix(job.overlay.firstChroma[p.overlayChroma], *t1, job.transparency);
  *t2 = Mix(job.overlay.secondChroma[p.overlayChroma], *t2, job.transparency);
}

}  // namespace blend_steps

}  // namespace pelorin
