// Rectangle fills of whole surface buffers. Rectangles are in buffer rows
// (right and bottom exclusive); null means the whole buffer. Each returns 1
// when done or for an empty rectangle, 0 for a null buffer or a rectangle
// outside the buffer.
#pragma once

#include <cstdint>

#include "pelorin/pelorin.h"

namespace pelorin {

// The luma and chroma of a 0x00RRGGBB colour (studio range).
struct FillYuv {
  uint8_t y, cb, cr;
};
FillYuv FillYuvFor(uint32_t colour);

// 24- and 32-bit buffers: byte 0 of each pixel gets bits 16-23 of the
// colour, byte 1 bits 8-15, byte 2 bits 0-7, byte 3 (32-bit) 0.
int32_t FillRectRgb(uint8_t* buffer, uint32_t width, uint32_t height, int32_t pitch,
                    const RECT* rect, int32_t bitCount, uint32_t colour);
// Planar 4:2:0: Cb into the plane after the luma, Cr into the one after it.
int32_t FillRectYv12(uint8_t* buffer, int32_t width, int32_t height, int32_t pitch,
                     const RECT* rect, uint32_t colour);
// Packed YUY2: pairs Y, Cb, Y, Cr; an odd last pixel gets Y, Cr.
int32_t FillRectYuy2(uint8_t* buffer, int32_t width, int32_t height, int32_t pitch,
                     const RECT* rect, uint32_t colour);

// rows x width pixels from start, rows pitch bytes apart; bytesPerPixel 2
// (or 102), 3 or 4, anything else writes nothing.
void FillRowsWithPixel(uint8_t* start, int32_t pitch, uint32_t bytesPerPixel, uint32_t width,
                       int32_t rows, uint32_t pixel);
void FillPixels32(uint8_t* dst, const uint32_t* pixel, uint32_t count);
void FillPixels24(uint8_t* dst, const uint32_t* pixel, uint32_t count);
void FillPixels16(uint8_t* dst, const uint32_t* pixel, uint32_t count);

}  // namespace pelorin
