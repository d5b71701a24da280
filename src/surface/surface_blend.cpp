// Overlay blend kernels: portable loops and the kernels' entry points.
#include "surface/surface_blend.h"

#include <cmath>

#include "surface/buffer_layout.h"
#include "surface/surface_blend_steps.h"

namespace pelorin {

namespace {

// Only dr gives the size; sr supplies just an origin, so nothing is scaled.
MaskedBlendJob MaskedJobFor(const uint8_t* mask, ptrdiff_t maskPitch, const RECT* dr,
                            const RECT* sr) {
  return MaskedBlendJob{dr->left, dr->top, sr->left, sr->top, dr->right - dr->left,
                        dr->bottom - dr->top, maskPitch, mask};
}

}  // namespace

// A planar buffer's pitch is its width, so a chroma row holds pitch/2 samples.
PlanarTarget PlanarTargetFor(uint8_t* bits, uint32_t pitch, uint32_t height) {
  return PlanarPlanesOf(bits, static_cast<int32_t>(pitch), static_cast<int32_t>(height));
}

PlanarSource PlanarSourceFor(const uint8_t* bits, uint32_t pitch, uint32_t height) {
  return PlanarPlanesOf(bits, static_cast<int32_t>(pitch), static_cast<int32_t>(height));
}

// Works in blocks of two by two pixels. The SSE2 loop finishes its rows with the same block step:
// at width 19 there are 9 pairs, of which it takes 8 as a group and leaves one to that step.
void BlendYv12WithMaskC(const PlanarTarget& target, const PlanarSource& overlay,
                        const MaskedBlendJob& job) {
  for (int32_t j = 0; j < job.height / 2; ++j) {
    for (int32_t i = 0; i < job.width / 2; ++i) {
      blend_steps::Yv12MaskedBlock(target, overlay, job, i, j);
    }
  }
}

void BlendYuy2WithMaskC(uint8_t* target, size_t targetPitch, const uint8_t* overlay,
                        size_t overlayPitch, const MaskedBlendJob& job) {
  for (int32_t r = 0; r < job.height; ++r) {
    // Starting the tail at pixel 0 makes it cover the whole row; the SSE2 loop starts it after its
    // last full group of eight.
    blend_steps::Yuy2MaskedRowTail(
        blend_steps::Yuy2MaskedRowAt(target, targetPitch, overlay, overlayPitch, job, r), 0,
        job.width);
  }
}

int32_t BlendYv12WithMask(uint8_t* target, const uint8_t* overlay, const uint8_t* mask,
                          uint32_t targetPitch, uint32_t targetHeight, uint32_t overlayPitch,
                          uint32_t overlayHeight, const RECT* dr, const RECT* sr, int useSse2,
                          int32_t maskPitch) {
  PlanarTarget t = PlanarTargetFor(target, targetPitch, targetHeight);
  PlanarSource o = PlanarSourceFor(overlay, overlayPitch, overlayHeight);
  const ptrdiff_t maskStep = maskPitch ? maskPitch : static_cast<ptrdiff_t>(overlayPitch);
  MaskedBlendJob job = MaskedJobFor(mask, maskStep, dr, sr);
  // The flag is taken on trust, so it must be 0 on a processor without SSE2; BlendUsesSse2 derives
  // it from the feature word.
  if (useSse2) {
    BlendYv12WithMaskSse2(t, o, job);
  } else {
    BlendYv12WithMaskC(t, o, job);
  }
  return 0;
}

int32_t BlendYuy2WithMask(uint8_t* target, const uint8_t* overlay, const uint8_t* mask,
                          uint32_t /*targetWidth*/, uint32_t /*targetHeight*/,
                          uint32_t overlayWidth, uint32_t /*overlayHeight*/,
                          uint32_t targetPitch, uint32_t overlayPitch, const RECT* dr,
                          const RECT* sr, int useSse2, int32_t maskPitch) {
  // The fallback is the width, not the overlay's pitch: a YUY2 row holds two bytes a pixel, the
  // mask only one.
  const ptrdiff_t maskStep = maskPitch ? maskPitch : static_cast<ptrdiff_t>(overlayWidth);
  MaskedBlendJob job = MaskedJobFor(mask, maskStep, dr, sr);
  if (useSse2) {
    BlendYuy2WithMaskSse2(target, targetPitch, overlay, overlayPitch, job);
  } else {
    BlendYuy2WithMaskC(target, targetPitch, overlay, overlayPitch, job);
  }
  return 0;
}

// Fractions are cut off, not rounded, and 16 is added to luma after the cut. Pure blue, 255 in the
// low byte, has y = 29.07, cb = 255.5 and cr = 107.345, so its key is (45, 255, 107).
PlanarKey PlanarKeyFor(uint32_t colorKey) {
  if (colorKey == kPelorinNoColorKey) return PlanarKey{-1, -1, -1};
  // The grouping of each sum is part of the result: it decides where the
  // truncation lands for greys such as (195, 195, 195).
  double r = static_cast<double>((colorKey >> 16) & 0xff);
  double g = static_cast<double>((colorKey >> 8) & 0xff);
  double b = static_cast<double>(colorKey & 0xff);
  double y = (0.299 * r + 0.587 * g) + 0.114 * b;
  double cb = (0.5 * b - (0.169 * r + 0.331 * g)) + 128.0;
  double cr = ((0.5 * r - 0.419 * g) - 0.081 * b) + 128.0;
  return PlanarKey{static_cast<int32_t>(std::trunc(y)) + 16, static_cast<int32_t>(std::trunc(cb)),
                   static_cast<int32_t>(std::trunc(cr))};
}

// The key test reads only the overlay, so blending one pixel cannot change the verdict on a later
// one. Chroma mixes repeatedly within a block: with overlay 100, target 200 and transparency 128,
// four drawn pixels take the shared sample to 150, 125, 112 and then 106.
void BlendYv12KeyedC(const KeyedBlendJob& job) {
  int32_t width = job.dr.right - job.dr.left;
  int32_t height = job.dr.bottom - job.dr.top;
  for (int32_t y = 0; y < height; ++y) {
    const blend_steps::KeyedRow row = blend_steps::KeyedRowAt(job, y);
    for (int32_t x = 0; x < width; ++x) {
      blend_steps::KeyedPixel p = blend_steps::KeyedPixelAt(job, row, x);
      // A key pixel skips both steps, so it adds no chroma mix to its block either.
      if (blend_steps::KeyedPixelIsKey(job, p)) continue;
      blend_steps::KeyedLuma(job, p);
      blend_steps::KeyedChroma(job, p);
    }
  }
}

void BlendYv12Keyed(const KeyedBlendJob& job, int useSse2) {
  if (useSse2) {
    BlendYv12KeyedSse2(job);
  } else {
    BlendYv12KeyedC(job);
  }
}

}  // namespace pelorin
