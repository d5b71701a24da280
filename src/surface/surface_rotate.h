// Rotation glue: the surface's own buffers described to the image kit and
// turned by it; at right angles onto a destination of the turned sides the
// pixel library's transposes and mirrors move the pixels instead, to the
// places the kit's relation gives. Each routine returns 1 when the pixels
// were turned, 0 for a null buffer or a header the kit refused (the
// destination untouched).
#pragma once

#include <cstdint>

// The image kit's own header type.
struct IplImageHeader;

namespace pelorin {

// 8-, 24- and 32-bit buffers as one image, turned by +degrees in buffer
// coordinates (y downward from the row at the lowest address).
int32_t RotateRgbIpl(uint8_t* dst, int32_t dstWidth, int32_t dstHeight, int32_t dstPitch,
                     int32_t dstBitCount, const uint8_t* src, int32_t srcWidth, int32_t srcHeight,
                     int32_t srcPitch, int32_t srcBitCount, int32_t degrees);
// Planar 4:2:0 buffers (Yv12 layout) as three 8-bit planes, turned by
// -degrees in buffer coordinates.
int32_t RotateYv12Ipl(uint8_t* dst, int32_t dstWidth, int32_t dstHeight, int32_t dstPitch,
                      const uint8_t* src, int32_t srcWidth, int32_t srcHeight, int32_t srcPitch,
                      int32_t degrees);

// A kit header for an image of 1, 8, 24 or 32 bits a pixel; null for other
// bit counts or when the kit makes none.
IplImageHeader* CreateIplHeaderForBits(int32_t width, int32_t height, uint32_t bitCount);
void FreeIplHeader(IplImageHeader* header);

// Where the kit's shifts put a picture turned by `degrees` (any whole
// number; reduced modulo 360 first) of width x height, when the canvas is
// the turned picture's bounding box. Right angles use exact shifts that map
// the picture onto its canvas pixel for pixel.
struct RotationShift {
  double x;
  double y;
};
RotationShift RgbRotationShift(int32_t degrees, int32_t width, int32_t height);
RotationShift Yv12RotationShift(int32_t degrees, int32_t width, int32_t height);

// The canvas of a picture turned by a non-right angle (degrees in 1-359):
// the bounding box's sides truncated and made even.
void RotatedCanvasSides(int32_t degrees, int32_t width, int32_t height, int32_t* newWidth,
                        int32_t* newHeight);

}  // namespace pelorin
