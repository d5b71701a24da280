// MMX deinterlacing converters from Yuy2 and Uyvy: truncating blends and
// chroma averages in the groups.

#include "pixel/core/copy.h"
#include "pixel/packed/packed_convert.h"
#include "pixel/packed/packed_groups_mmx.h"

namespace pelorin {

// Converters here fix the deinterlacing filter, the source byte order and the destination layout
// as template arguments, and the shared row walkers run the MMX kernels over the frame. Two take
// another route: Yuy2 to Yuy2 is a filtered plane copy, and Uyvy to Yuy2 borrows the opposite
// conversion. No state is kept between calls, and the template entry points empty the MMX state on
// return, so x87 floating point can follow. TruncatingAverage does their blending, so filtered
// results can lie slightly below those of the SSE converters.
void ConvertYuy2ToYuv420DeinterlaceMmx(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV,
                                       int32_t dstStrideY, int32_t dstStrideUV, const uint8_t* src,
                                       int32_t srcStride, uint32_t width, int32_t height) {
  // One group reads 16 bytes from each row of a pair and stores 8 lumas per row, but only 4 U and
  // 4 V for both rows together. A pair read unfiltered averages its chroma as (a + b + 1) >> 1, so
  // 10 and 13 give 12; a filtered pair uses the truncating average instead.
  PackedToYuv420Mmx<Deinterlaced, Yuy2Lanes, TruncatingAverage>(
      dstY, dstU, dstV, dstStrideY, dstStrideUV, src, srcStride, width, height);
}

void ConvertYuy2ToYuy2DeinterlaceMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height) {
  // The filter treats every byte alike, whatever the order.
  CopyPlaneDeinterlaceMmx(dst, dstStride, src, srcStride, 2 * width, height);
}

void ConvertYuy2ToYvyuDeinterlaceMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height) {
  // Luma stays in the low byte of each word and chroma in the high one, so both are only masked
  // before U and V trade words.
  PackedToPackedMmx<Deinterlaced, Yuy2Lanes, YvyuLanes, TruncatingAverage>(
      dst, dstStride, src, srcStride, width, height);
}

void ConvertYuy2ToUyvyDeinterlaceMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height) {
  PackedToPackedMmx<Deinterlaced, Yuy2Lanes, UyvyLanes, TruncatingAverage>(
      dst, dstStride, src, srcStride, width, height);
}

void ConvertYuy2ToVyuyDeinterlaceMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height) {
  // Only the chroma words are exchanged; exchanging whole words would also trade Y0 for Y1.
  PackedToPackedMmx<Deinterlaced, Yuy2Lanes, VyuyLanes, TruncatingAverage>(
      dst, dstStride, src, srcStride, width, height);
}

void ConvertYuy2ToRgb32DeinterlaceMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                      int32_t srcStride, uint32_t width, int32_t height) {
  // Blending works on the packed bytes before the colour kernel sees them, so the averaging policy
  // never touches RGB values.
  PackedToRgbMmx<Deinterlaced, Yuy2Lanes, Rgb32Pixels, TruncatingAverage>(
      dst, dstStride, src, srcStride, width, height);
}

void ConvertYuy2ToRgb24DeinterlaceMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                      int32_t srcStride, uint32_t width, int32_t height) {
  PackedToRgbMmx<Deinterlaced, Yuy2Lanes, Rgb24Pixels, TruncatingAverage>(
      dst, dstStride, src, srcStride, width, height);
}

void ConvertYuy2ToRgb565DeinterlaceMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                       int32_t srcStride, uint32_t width, int32_t height) {
  PackedToRgbMmx<Deinterlaced, Yuy2Lanes, Rgb565Pixels, TruncatingAverage>(
      dst, dstStride, src, srcStride, width, height);
}

void ConvertYuy2ToRgb555DeinterlaceMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                       int32_t srcStride, uint32_t width, int32_t height) {
  PackedToRgbMmx<Deinterlaced, Yuy2Lanes, Rgb555Pixels, TruncatingAverage>(
      dst, dstStride, src, srcStride, width, height);
}

void ConvertUyvyToYuv420DeinterlaceMmx(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV,
                                       int32_t dstStrideY, int32_t dstStrideUV, const uint8_t* src,
                                       int32_t srcStride, uint32_t width, int32_t height) {
  PackedToYuv420Mmx<Deinterlaced, UyvyLanes, TruncatingAverage>(
      dstY, dstU, dstV, dstStrideY, dstStrideUV, src, srcStride, width, height);
}

// The borrowed kernel takes chroma for luma and luma for chroma, which changes nothing as long as
// filter and shifts treat both alike: U Y0 V Y1 comes out as Y0 U Y1 V. Any luma-only step added
// to the Yuy2 to Uyvy path would break this direction.
void ConvertUyvyToYuy2DeinterlaceMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height) {
  // Swapping the bytes of every word is its own inverse.
  ConvertYuy2ToUyvyDeinterlaceMmx(dst, dstStride, src, srcStride, width, height);
}

void ConvertUyvyToYvyuDeinterlaceMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height) {
  PackedToPackedMmx<Deinterlaced, UyvyLanes, YvyuLanes, TruncatingAverage>(
      dst, dstStride, src, srcStride, width, height);
}

void ConvertUyvyToVyuyDeinterlaceMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height) {
  PackedToPackedMmx<Deinterlaced, UyvyLanes, VyuyLanes, TruncatingAverage>(
      dst, dstStride, src, srcStride, width, height);
}

void ConvertUyvyToRgb32DeinterlaceMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                      int32_t srcStride, uint32_t width, int32_t height) {
  PackedToRgbMmx<Deinterlaced, UyvyLanes, Rgb32Pixels, TruncatingAverage>(
      dst, dstStride, src, srcStride, width, height);
}

void ConvertUyvyToRgb24DeinterlaceMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                      int32_t srcStride, uint32_t width, int32_t height) {
  // Source and destination advance at different rates: the group at pair 4 reads from byte 16 and
  // writes from byte 2 * 4 * 3 = 24.
  PackedToRgbMmx<Deinterlaced, UyvyLanes, Rgb24Pixels, TruncatingAverage>(
      dst, dstStride, src, srcStride, width, height);
}

void ConvertUyvyToRgb565DeinterlaceMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                       int32_t srcStride, uint32_t width, int32_t height) {
  PackedToRgbMmx<Deinterlaced, UyvyLanes, Rgb565Pixels, TruncatingAverage>(
      dst, dstStride, src, srcStride, width, height);
}

void ConvertUyvyToRgb555DeinterlaceMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                       int32_t srcStride, uint32_t width, int32_t height) {
  PackedToRgbMmx<Deinterlaced, UyvyLanes, Rgb555Pixels, TruncatingAverage>(
      dst, dstStride, src, srcStride, width, height);
}

}  // namespace pelorin
