// Portable converters from 32-bit and 24-bit RGB.

#include "pixel/core/copy.h"
#include "pixel/rgb/rgb_convert.h"
#include "pixel/rgb/rgb_rows.h"

namespace pelorin {

// Converts 32-bit and 24-bit RGB rows to planar 4:2:0, to packed pairs in four byte orders, or to
// another RGB layout. Each function only picks a source packer and a destination; the row
// templates of rgb_rows.h do the work, and the two same-format cases are plane copies instead. No
// group kernel is passed, so the pair writers convert every pair themselves. The functions share
// no state. The Mmx entries for packed and RGB output call straight into them, so a change here
// changes those results too.
void ConvertRgb32ToYuv420C(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                           int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  // Works in 2x2 blocks and passes on width / 2 pairs: width 5 gives two pairs, covering columns 0
  // to 3. Chroma comes from the sum of four pixels.
  RgbRowsToYuv420<Rgb32Pixels>(dstY, dstU, dstV, dstStrideY, dstStrideUV, src, srcStride, width,
                               height);
}

void ConvertRgb32ToYuy2C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height) {
  // Chroma comes from the sum of both pixels of a pair, whereas the Sse2 twin takes it from the
  // right-hand pixel, so the two can differ where neighbours differ in colour.
  RgbRowsToPacked<Rgb32Pixels, Yuy2Lanes>(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb32ToYvyuC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height) {
  // Same luma and chroma values as the Yuy2 case; only the lane order written into each 4-byte
  // group changes.
  RgbRowsToPacked<Rgb32Pixels, YvyuLanes>(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb32ToUyvyC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height) {
  RgbRowsToPacked<Rgb32Pixels, UyvyLanes>(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb32ToVyuyC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height) {
  RgbRowsToPacked<Rgb32Pixels, VyuyLanes>(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb32ToRgb32C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  // Copied as bytes, so the fourth byte of each pixel goes along unchanged. The row size is a
  // 32-bit product, so width must stay below 2^30.
  CopyPlaneC(dst, dstStride, src, srcStride, 4 * width, height);
}

void ConvertRgb32ToRgb24C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  // The unit here is one pixel, not a pair, so an odd last pixel is converted too.
  RgbRowsToRgb<Rgb32Pixels, Rgb24Pixels>(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb32ToRgb565C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  RgbRowsToRgb<Rgb32Pixels, Rgb565Pixels>(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb32ToRgb555C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  RgbRowsToRgb<Rgb32Pixels, Rgb555Pixels>(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb24ToYuv420C(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                           int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  RgbRowsToYuv420<Rgb24Pixels>(dstY, dstU, dstV, dstStrideY, dstStrideUV, src, srcStride, width,
                               height);
}

void ConvertRgb24ToYuy2C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height) {
  // Pair j is read from byte 6 * j and written at byte 4 * j: pair 2 goes from byte 12 to byte 8.
  RgbRowsToPacked<Rgb24Pixels, Yuy2Lanes>(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb24ToYvyuC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height) {
  RgbRowsToPacked<Rgb24Pixels, YvyuLanes>(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb24ToUyvyC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height) {
  RgbRowsToPacked<Rgb24Pixels, UyvyLanes>(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb24ToVyuyC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height) {
  RgbRowsToPacked<Rgb24Pixels, VyuyLanes>(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb24ToRgb32C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  // Pixel x moves from byte 3 * x to byte 4 * x, so a destination row needs a third more bytes
  // than its source.
  RgbRowsToRgb<Rgb24Pixels, Rgb32Pixels>(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb24ToRgb24C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  // The row size counts pixel bytes only: width 5 gives 15, whatever the strides are.
  CopyPlaneC(dst, dstStride, src, srcStride, 3 * width, height);
}

void ConvertRgb24ToRgb565C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  RgbRowsToRgb<Rgb24Pixels, Rgb565Pixels>(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb24ToRgb555C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  // Differs from the 565 conversion only in the destination packer.
  RgbRowsToRgb<Rgb24Pixels, Rgb555Pixels>(dst, dstStride, src, srcStride, width, height);
}

}  // namespace pelorin
