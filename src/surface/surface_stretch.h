// The stretch routines: a rectangle of one buffer resampled into a
// rectangle of another through the scaling engine, optionally with the
// destination outside its rectangle painted black (the letterbox bands).
// Rectangles are in buffer rows; null means the whole buffer. Each returns
// 0 for a null buffer or when the engine could not allocate its tables (the
// bands are then left unpainted), and 1 otherwise.
#pragma once

#include <cstdint>

#include "pelorin/pelorin.h"

namespace pelorin {

// 8-, 24- and 32-bit buffers. When exactly one side is top-down the
// destination window is walked upward (the rows are reversed).
int32_t StretchRectRgb(uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, const RECT* dstRect,
                       int32_t dstPitch, int32_t dstBitCount, uint32_t dstTopDown,
                       const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight,
                       const RECT* srcRect, int32_t srcPitch, int32_t srcBitCount,
                       uint32_t srcTopDown, uint32_t fillBorders, uint32_t mode);

// Planar 4:2:0 buffers in the surface layout; rectangle sides are rounded
// down to even.
int32_t StretchRectYv12(const uint8_t* src, int32_t srcWidth, int32_t srcHeight,
                        int32_t srcPitch, const RECT* srcRect, uint8_t* dst, int32_t dstWidth,
                        int32_t dstHeight, int32_t dstPitch, const RECT* dstRect,
                        uint32_t fillBorders, uint32_t mode, uint32_t colour);

// Packed YUY2 buffers, always bilinear (mode is not used); a rectangle's
// left edge is taken down to its pixel pair.
int32_t StretchRectYuy2(const uint8_t* src, int32_t srcWidth, int32_t srcHeight,
                        int32_t srcPitch, const RECT* srcRect, uint8_t* dst, int32_t dstWidth,
                        int32_t dstHeight, int32_t dstPitch, const RECT* dstRect,
                        uint32_t fillBorders, uint32_t mode, uint32_t colour);

}  // namespace pelorin
