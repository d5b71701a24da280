// The packed 4:2:2 bilinear resize by whole rows: each destination column's
// samples and weights worked out once per call, for the SSE2 resize and the
// portable row it falls back on.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pelorin {

// Where destination column x samples the source: byte offsets within a row
// of its two luma bytes and of the two chroma bytes of its own component
// (clamped as the per-pixel fetches clamp them), and the weights of the
// second of each pair. lumaPixel and chromaPair index the same samples in
// the per-component rows of Yuy2ComponentLayout.
struct Yuy2Column {
  uint32_t luma0, luma1;
  uint32_t chroma0, chroma1;
  uint32_t lumaPixel, chromaPair;
  float tx, tp;
};

// Fills dstWidth columns for a srcWidth-pixel source (both at least 1).
void BuildYuy2Columns(Yuy2Column* columns, int32_t srcWidth, int32_t dstWidth);

// One destination row from source rows top and bottom at weight ty, exactly
// as the per-pixel resize computes it.
void BlendYuy2Row(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                  const Yuy2Column* columns, int32_t dstWidth, float ty);

// A source row split by component, each padded with a copy of its last
// sample so that a sample's right neighbour can always be read: luma in
// pixels [0, srcWidth], U (even pixels) from uStart, V (odd pixels, or the
// only chroma byte of a one-pixel row) from vStart, each pair count + 1 long.
struct Yuy2ComponentLayout {
  size_t uStart, uPairs, vStart, vPairs, chromaEntries;
  explicit Yuy2ComponentLayout(int32_t srcWidth)
      : uStart(0),
        uPairs(static_cast<size_t>(srcWidth + 1) / 2),
        vStart(uPairs + 1),
        vPairs(srcWidth > 1 ? static_cast<size_t>(srcWidth) / 2 : 1),
        chromaEntries(vStart + vPairs + 1) {}
};

// Resizes with SSE2 where the sample positions allow exact integer weights,
// and row by row through BlendYuy2Row elsewhere: the bytes of the per-pixel
// resize either way. Expects sides of at least 1 and non-null images.
// Returns false, nothing written, when its tables cannot be had.
bool BilinearResizeYuy2Sse2(const uint8_t* src, int32_t srcWidth, int32_t srcHeight,
                            int32_t srcPitch, uint8_t* dst, int32_t dstWidth, int32_t dstHeight,
                            int32_t dstPitch);

}  // namespace pelorin
