// The new objects a surface hands to its host: a packed bitmap in a global
// memory block, or a DirectDraw 7 off-screen surface.
#pragma once

#include <cstdint>

#include "ddraw7/ddraw7.h"
#include "plxwin/plxwin.h"

namespace pelorin {

inline constexpr int32_t kDibHeaderSize = 40;

// Bytes of a packed bitmap's pixels: width x height x 3/2 for 12 bits,
// otherwise rows of ((width x bitCount + 31) / 32) x 4 bytes. -1 when the
// sides are not positive or the block would not fit 32 bits.
int64_t DibImageSize(int32_t width, int32_t height, int32_t bitCount);

// A movable, zeroed block holding the 40-byte header and room for the
// pixels, which stay zero; null when it cannot be had.
HGLOBAL AllocDibGlobal(int32_t width, int32_t height, int32_t bitCount);

// layout 1: a width x height RGB surface of bitCount bits; layout 2: the
// 24-bit container of a planar frame, height/2 rows rounded up so that an
// odd height's last row fits. 0 on success.
HRESULT CreateDirectDrawSurface7(IDirectDrawSurface7** out, int32_t width, int32_t height,
                                 int32_t bitCount, int32_t layout, int32_t systemMemory);

}  // namespace pelorin
