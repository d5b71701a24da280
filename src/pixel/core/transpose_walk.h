// The one walk behind every transpose and mirror member: the SIMD members
// hand it a block (or group) mover for the full blocks, and every member
// moves what is left pixel by pixel, so the edge rules live here alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "pixel/core/signed_rows.h"

namespace pelorin {

template <size_t Pixel>
static inline void MovePixel(uint8_t* dst, const uint8_t* src) {
  std::memcpy(dst, src, Pixel);  // a fixed size: one load and one store
}

// Transposes rows [r0, r1) by columns [c0, c1) of the walk pixel by pixel.
template <size_t Pixel>
static inline void TransposeRect(uint8_t* dst, ptrdiff_t dstStride, const uint8_t* first,
                                 ptrdiff_t step, uint32_t r0, uint32_t r1, uint32_t c0,
                                 uint32_t c1) {
  for (uint32_t c = c0; c < c1; ++c) {
    uint8_t* out = dst + static_cast<ptrdiff_t>(c) * dstStride + size_t{r0} * Pixel;
    const uint8_t* in = first + static_cast<ptrdiff_t>(r0) * step + size_t{c} * Pixel;
    for (uint32_t r = r0; r < r1; ++r, out += Pixel, in += step) MovePixel<Pixel>(out, in);
  }
}

// Bytes of a tile's side: the tile's source and destination rows are four
// cache lines wide, so a line fetched on either side is used whole while it
// is still near, and a tile's rows span few pages.
constexpr uint32_t kTransposeTileBytes = 256;

// block(dst, dstStride, src, srcStride) transposes Block x Block pixels.
// Full blocks go tile by tile; the columns right of the last full block
// and the rows below the last full band of blocks follow pixel by pixel.
template <size_t Pixel, uint32_t Block, typename BlockFn>
static inline void TransposeWalk(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                 int32_t srcStride, uint32_t width, int32_t height,
                                 BlockFn block) {
  constexpr uint32_t tile = kTransposeTileBytes / Pixel / Block * Block;
  static_assert(tile >= Block, "a tile holds at least one block");
  const RowWalk rows = SourceRows(src, srcStride, height);
  const ptrdiff_t out = dstStride;
  const uint32_t fullRows = rows.count - rows.count % Block;
  const uint32_t fullColumns = width - width % Block;
  for (uint32_t r0 = 0; r0 < fullRows; r0 += tile) {
    const uint32_t r1 = r0 + tile < fullRows ? r0 + tile : fullRows;
    for (uint32_t c0 = 0; c0 < fullColumns; c0 += tile) {
      const uint32_t c1 = c0 + tile < fullColumns ? c0 + tile : fullColumns;
      for (uint32_t r = r0; r < r1; r += Block) {
        const uint8_t* band = rows.first + static_cast<ptrdiff_t>(r) * rows.step;
        for (uint32_t c = c0; c < c1; c += Block) {
          block(dst + static_cast<ptrdiff_t>(c) * out + size_t{r} * Pixel, out,
                band + size_t{c} * Pixel, rows.step);
        }
      }
    }
  }
  TransposeRect<Pixel>(dst, out, rows.first, rows.step, 0, rows.count, fullColumns, width);
  TransposeRect<Pixel>(dst, out, rows.first, rows.step, fullRows, rows.count, 0, fullColumns);
}

// group(dst, src) writes Group pixels at dst from the Group pixels at src
// in reverse order. Each row's groups fill it from the left; the pixels
// left over at its right end follow one by one.
template <size_t Pixel, uint32_t Group, typename GroupFn>
static inline void MirrorWalk(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                              int32_t srcStride, uint32_t width, int32_t height, GroupFn group) {
  const RowWalk rows = SourceRows(src, srcStride, height);
  const uint32_t full = width - width % Group;
  for (uint32_t r = 0; r < rows.count; ++r) {
    uint8_t* out = dst + static_cast<ptrdiff_t>(r) * dstStride;
    const uint8_t* in = rows.first + static_cast<ptrdiff_t>(r) * rows.step;
    for (uint32_t x = 0; x < full; x += Group) {
      group(out + size_t{x} * Pixel, in + size_t{width - Group - x} * Pixel);
    }
    for (uint32_t x = full; x < width; ++x) {
      MovePixel<Pixel>(out + size_t{x} * Pixel, in + size_t{width - 1 - x} * Pixel);
    }
  }
}

}  // namespace pelorin
