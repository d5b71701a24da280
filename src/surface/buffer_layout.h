// How a surface's pixels lie in its one buffer, and the one place where a
// buffer's size is worked out from numbers a host may have given.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pelorin/pelorin.h"

// Bytes per pixel of a packed row (1, 2 and 3: the pixel; 5: two bytes per
// pixel of a pair; 4: the luma plane's byte); 0 for an unknown format.
int32_t SurfaceBytesPerPixel(int32_t format);

// The bit count that goes with a surface format, 0 for an unknown format.
int32_t SurfaceBitCount(int32_t format);

// The size of a surface's buffer, in 64-bit arithmetic. Formats 1, 2, 3 and
// 5: pitch x height, with pitch at least the row's bytes; format 4:
// width x height x 3/2 (its pitch is the width). Answers kPelorinOk with
// *size set, kPelorinNotSupported for an unknown format, and
// kPelorinInvalidArgument for a side below 1, a pitch below the row or a
// size that does not fit a 32-bit signed count. *size is the product when it
// fits in 32 bits (also when the pitch is refused), else 0.
int32_t CheckedBufferSize(int32_t format, int64_t width, int64_t height, int64_t pitch,
                          int32_t* size);

// A row's bytes in 64-bit arithmetic (width x bytes per pixel).
int64_t SurfaceRowBytes(int32_t format, int64_t width);

// Paints the whole buffer black for its format: 0 for RGB and masks; luma 16
// and chroma 128 for planar 4:2:0 (every byte after the luma plane); the
// pairs 16, 128 along every YUY2 row, padding included.
void FillBlack(uint8_t* buffer, int32_t format, int32_t width, int32_t height, int32_t pitch,
               int32_t size);

// Where the two chroma planes of a planar 4:2:0 buffer start.
struct PlanarLayout {
  size_t lumaBytes;     // width x height
  size_t firstChroma;   // the V plane, right after the luma plane
  size_t secondChroma;  // the U plane, at width x height x 5/4
  int32_t chromaRowBytes;
  int32_t chromaRows;
};
PlanarLayout PlanarLayoutFor(int32_t width, int32_t height);
