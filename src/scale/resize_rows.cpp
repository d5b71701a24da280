// The resize kernels that only move bytes: nearest and copy kernels and the
// whole-row pixel-size conversions.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "scale/resize_rows.h"

namespace pelorin {
namespace {

// Copies the SrcBytes-byte pixel at each offset into DstBytes-byte pixels;
// a 4-byte destination from a 3-byte pixel gets an opaque fourth byte.
template <int SrcBytes, int DstBytes>
void CopyOffsetPixels(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
                      uint32_t count) {
  // Only dst advances steadily; the source position comes from the table, so offsets may repeat or
  // skip. A count of zero writes nothing.
  for (uint32_t i = 0; i < count; ++i, dst += DstBytes) {
    const uint8_t* p = srcRow + xOffsets[i];
    // The fourth byte cannot be read from the source: p[3] belongs to the next pixel, or lies past
    // the row after the last one.
    if constexpr (SrcBytes == 3 && DstBytes == 4) {
      dst[0] = p[0];
      dst[1] = p[1];
      dst[2] = p[2];
      dst[3] = 0xFF;
    } else {
      // From 4 to 3 bytes this copies the first three and drops the fourth; between equal sizes it
      // copies the whole pixel.
      std::memcpy(dst, p, DstBytes);
    }
  }
}

}  // namespace

void ResizeRowNearestRgb32(uint8_t* dst, const uint8_t* srcRow, const uint32_t*,
                           const uint32_t* xOffsets, uint32_t count) {
  CopyOffsetPixels<4, 4>(dst, srcRow, xOffsets, count);
}

void ResizeRowNearestRgb24(uint8_t* dst, const uint8_t* srcRow, const uint32_t*,
                           const uint32_t* xOffsets, uint32_t count) {
  CopyOffsetPixels<3, 3>(dst, srcRow, xOffsets, count);
}

// Same work as the nearest kernel, but with the eight-parameter shape, so it fits a RowKernel slot
// without the adapter.
void ResizeRowCopyPixelRgb24(uint8_t* dst, const uint8_t* srcRow, const uint32_t*,
                             const uint32_t* xOffsets, const uint32_t*, int32_t, uint32_t,
                             uint32_t count) {
  CopyOffsetPixels<3, 3>(dst, srcRow, xOffsets, count);
}

void ResizeRowNearestRgb24ToRgb32(uint8_t* dst, const uint8_t* srcRow, const uint32_t*,
                                  const uint32_t* xOffsets, uint32_t count) {
  CopyOffsetPixels<3, 4>(dst, srcRow, xOffsets, count);
}

void ResizeRowCopyPixelRgb32ToRgb24(uint8_t* dst, const uint8_t* srcRow, const uint32_t*,
                                    const uint32_t* xOffsets, const uint32_t*, int32_t, uint32_t,
                                    uint32_t count) {
  CopyOffsetPixels<4, 3>(dst, srcRow, xOffsets, count);
}

void ResizeRowNearestRgb32ToRgb24(uint8_t* dst, const uint8_t* srcRow, const uint32_t*,
                                  const uint32_t* xOffsets, uint32_t count) {
  CopyOffsetPixels<4, 3>(dst, srcRow, xOffsets, count);
}

// Offsets are sample indexes here. A count of 6 is written as one group of four and two single
// samples.
void ResizeRowNearestGray8(uint8_t* dst, const uint8_t* srcRow, const uint32_t*,
                           const uint32_t* xOffsets, uint32_t count) {
  uint32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    uint8_t group[4] = {srcRow[xOffsets[i]], srcRow[xOffsets[i + 1]], srcRow[xOffsets[i + 2]],
                        srcRow[xOffsets[i + 3]]};
    std::memcpy(dst + i, group, 4);
  }
  for (; i < count; ++i) dst[i] = srcRow[xOffsets[i]];
}

void ExpandRowRgb24ToRgb32(uint8_t* dst, const uint8_t* src, uint32_t count) {
  uint32_t i = 0;
  // Four pixels as three words: reads exactly 3 * count bytes.
  for (; i + 4 <= count; i += 4, src += 12, dst += 16) {
    uint32_t w[3];
    std::memcpy(w, src, 12);
    // Relies on little-endian words. With source bytes b0 to b11, the second word takes b3 from
    // the top of w[0] and b4, b5 from w[1], giving b3 b4 b5 FF. The OR overwrites whatever stray
    // byte the shifts leave on top.
    uint32_t out[4] = {w[0] | 0xFF000000u, (w[0] >> 24 | w[1] << 8) | 0xFF000000u,
                       (w[1] >> 16 | w[2] << 16) | 0xFF000000u, (w[2] >> 8) | 0xFF000000u};
    std::memcpy(dst, out, 16);
  }
  // The last one to three pixels go byte by byte, because a 12-byte load would run past the source
  // row.
  for (; i < count; ++i, src += 3, dst += 4) {
    dst[0] = src[0];
    dst[1] = src[1];
    dst[2] = src[2];
    dst[3] = 0xFF;
  }
}

void PackRowRgb32ToRgb24(uint8_t* dst, const uint8_t* src, uint32_t count) {
  uint32_t i = 0;
  // The odd pixels first, then groups of four as three words: writes exactly
  // 3 * count bytes.
  for (; i < count % 4; ++i, src += 4, dst += 3) std::memcpy(dst, src, 3);
  // What remains is a multiple of four, so i ends exactly on count: 7 pixels are three singles and
  // one group.
  for (; i < count; i += 4, src += 16, dst += 12) {
    uint32_t p[4];
    std::memcpy(p, src, 16);
    // Little-endian packing: each word joins the rest of one pixel to the start of the next, so
    // the second holds bytes 1 and 2 of p[1] and bytes 0 and 1 of p[2]. The masks and left shifts
    // discard each fourth byte.
    uint32_t out[3] = {(p[0] & 0xFFFFFFu) | p[1] << 24, (p[1] >> 8 & 0xFFFFu) | p[2] << 16,
                       (p[2] >> 16 & 0xFFu) | p[3] << 8};
    std::memcpy(dst, out, 12);
  }
}

}  // namespace pelorin
