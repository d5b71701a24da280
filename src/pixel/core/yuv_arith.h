// The table arithmetic from YUV to RGB, for the portable members and the
// leftover pixel pairs of the SIMD members. Internal linkage on purpose:
// files built for different instruction sets must not share one copy.
#pragma once

#include <cstdint>

#include "pixel/core/rgb_pixels.h"
#include "pixel/core/tables.h"

namespace pelorin {

static inline uint8_t ClampToByte(int32_t value) {
  return static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

// The chroma sums of one chroma sample, shared by every luma sample it covers.
struct TableChroma {
  int32_t blue;   // uToB[U]
  int32_t green;  // uToG[U] + vToG[V], subtracted
  int32_t red;    // vToR[V]
};

static inline TableChroma TableChromaFor(uint8_t u, uint8_t v) {
  return {YuvToRgbTables.uToB[u], YuvToRgbTables.uToG[u] + YuvToRgbTables.vToG[v],
          YuvToRgbTables.vToR[v]};
}

// Writes B, G, R at out[0..2]. The shifts are arithmetic, no rounding term.
static inline void TablePixelToBgr(uint8_t y, const TableChroma& chroma, uint8_t* out) {
  int32_t t = YuvToRgbTables.y[y];
  out[0] = ClampToByte((t + chroma.blue) >> 13);
  out[1] = ClampToByte((t - chroma.green) >> 13);
  out[2] = ClampToByte((t + chroma.red) >> 13);
}

// One pixel by the table arithmetic, stored through a packer of
// rgb_pixels.h.
template <class Pixels>
inline void StoreTablePixel(uint8_t* out, uint8_t y, const TableChroma& chroma) {
  uint8_t bgr[3];
  TablePixelToBgr(y, chroma, bgr);
  Pixels::Write(out, RgbPixel{bgr[0], bgr[1], bgr[2]});
}

}  // namespace pelorin
