// Overlay blend kernels: an overlay drawn into a target of its own format,
// through an 8-bit mask (planar 4:2:0 and packed 4:2:2) or through a colour
// key and one transparency level (planar 4:2:0). Each has a portable and an
// SSE2 loop; the callers check pointers and rectangles.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pelorin/pelorin.h"
#include "pixel/core/cpu_features.h"
#include "surface/buffer_layout.h"

namespace pelorin {

// The three planes of a planar 4:2:0 buffer in the Yv12 arrangement.
using PlanarTarget = PlanarPlanes<uint8_t>;
using PlanarSource = PlanarPlanes<const uint8_t>;

PlanarTarget PlanarTargetFor(uint8_t* bits, uint32_t pitch, uint32_t height);
PlanarSource PlanarSourceFor(const uint8_t* bits, uint32_t pitch, uint32_t height);

// Mask byte m weights the target: out = ((256 - m) * overlay + m * target) >> 8.
// Planar: dr's pixel pairs and row pairs are drawn (an odd last column or
// row of dr is not); each chroma sample takes the mask byte of its block's
// bottom-right pixel. The mask is stepped by maskPitch, or by overlayPitch
// when maskPitch is 0. Returns 0.
int32_t BlendYv12WithMask(uint8_t* target, const uint8_t* overlay, const uint8_t* mask,
                          uint32_t targetPitch, uint32_t targetHeight, uint32_t overlayPitch,
                          uint32_t overlayHeight, const RECT* dr, const RECT* sr, int useSse2,
                          int32_t maskPitch = 0);
// Packed: every pixel of dr, both of its bytes with the pixel's mask byte.
// The mask is stepped by maskPitch as above, or by overlayWidth when 0.
// Returns 0.
int32_t BlendYuy2WithMask(uint8_t* target, const uint8_t* overlay, const uint8_t* mask,
                          uint32_t targetWidth, uint32_t targetHeight, uint32_t overlayWidth,
                          uint32_t overlayHeight, uint32_t targetPitch, uint32_t overlayPitch,
                          const RECT* dr, const RECT* sr, int useSse2, int32_t maskPitch = 0);

// The colour key as planar values; -1 each (matching nothing) for no key.
struct PlanarKey {
  int32_t y;
  int32_t cb;
  int32_t cr;
};
PlanarKey PlanarKeyFor(uint32_t colorKey);

// The keyed loop: every pixel of dr whose overlay luma and chroma match the
// key stays; every other one is blended with transparency t (0-255):
// out = ((256 - t) * overlay + t * target) >> 8. The portable loop blends a
// chroma sample once per drawn pixel of its block; the SSE2 loop once per
// pair of drawn pixels of a row, so the two agree on luma only.
struct KeyedBlendJob {
  PlanarTarget target;
  PlanarSource overlay;
  RECT dr;
  RECT sr;
  uint32_t transparency;
  PlanarKey key;
};
void BlendYv12KeyedC(const KeyedBlendJob& job);
void BlendYv12KeyedSse2(const KeyedBlendJob& job);
void BlendYv12Keyed(const KeyedBlendJob& job, int useSse2);

// The blend kernels run their SSE2 loops when the feature word has SSE2.
static inline int BlendUsesSse2(uint32_t features) {
  return (features & CpuFeatureSse2) != 0 ? 1 : 0;
}

// The masked loops behind the two kernels, over rectangles already made
// relative: dr's origin in the target, sr's in the overlay and the mask.
struct MaskedBlendJob {
  int32_t dstLeft, dstTop, srcLeft, srcTop;
  int32_t width, height;
  ptrdiff_t maskPitch;
  const uint8_t* mask;
};
void BlendYv12WithMaskC(const PlanarTarget& target, const PlanarSource& overlay,
                        const MaskedBlendJob& job);
void BlendYv12WithMaskSse2(const PlanarTarget& target, const PlanarSource& overlay,
                           const MaskedBlendJob& job);
void BlendYuy2WithMaskC(uint8_t* target, size_t targetPitch, const uint8_t* overlay,
                        size_t overlayPitch, const MaskedBlendJob& job);
void BlendYuy2WithMaskSse2(uint8_t* target, size_t targetPitch, const uint8_t* overlay,
                           size_t overlayPitch, const MaskedBlendJob& job);

}  // namespace pelorin
