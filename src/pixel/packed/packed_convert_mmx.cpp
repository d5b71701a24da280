// MMX progressive converters from Yuy2 and Uyvy.

#include "pixel/core/copy.h"
#include "pixel/packed/packed_convert.h"
#include "pixel/packed/packed_groups_mmx.h"

namespace pelorin {

// Provides the MMX counterparts of the progressive converters for sources in Yuy2 and Uyvy order.
// Most wrappers fix the template arguments, namely Progressive, the source lanes, the target lanes
// or pixel layout and the TruncatingAverage policy, and pass the caller's arguments through
// unchanged. The exceptions are a plane copy and one conversion that forwards to its own inverse.
// MMX registers share storage with the x87 stack, so emms must run before later x87 arithmetic; no
// wrapper here issues it directly.
void ConvertYuy2ToYuv420Mmx(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                            int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height) {
  PackedToYuv420Mmx<Progressive, Yuy2Lanes, TruncatingAverage>(
      dstY, dstU, dstV, dstStrideY, dstStrideUV, src, srcStride, width, height);
}

// The width is doubled because the copy works in bytes, so 640 pixels give 1280 bytes per row. As
// no byte changes its place, the result does not depend on which byte is luma.
void ConvertYuy2ToYuy2Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  // The plane copy of every two-bytes-per-pixel order.
  CopyPlaneMmx(dst, dstStride, src, srcStride, 2 * width, height);
}

void ConvertYuy2ToYvyuMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  // Luma stays put while U and V trade places: a group 1 2 3 4 becomes 1 4 3 2. One eight-byte
  // register spans two such groups, or four pixels.
  PackedToPackedMmx<Progressive, Yuy2Lanes, YvyuLanes, TruncatingAverage>(
      dst, dstStride, src, srcStride, width, height);
}

// Turns 1 2 3 4 into 2 1 4 3 within each group. ConvertUyvyToYuy2Mmx calls this for the opposite
// direction, so any change must keep the operation its own inverse.
void ConvertYuy2ToUyvyMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  PackedToPackedMmx<Progressive, Yuy2Lanes, UyvyLanes, TruncatingAverage>(
      dst, dstStride, src, srcStride, width, height);
}

void ConvertYuy2ToVyuyMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  // Takes Y0 U Y1 V to V Y0 U Y1, so 1 2 3 4 becomes 4 1 2 3 and bytes cross the 16-bit halves.
  PackedToPackedMmx<Progressive, Yuy2Lanes, VyuyLanes, TruncatingAverage>(
      dst, dstStride, src, srcStride, width, height);
}

void ConvertYuy2ToRgb32Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  // The output row is twice the source row, four bytes a pixel against two, so 640 pixels need
  // 2560 bytes in dst.
  PackedToRgbMmx<Progressive, Yuy2Lanes, Rgb32Pixels, TruncatingAverage>(dst, dstStride, src,
                                                                          srcStride, width, height);
}

void ConvertYuy2ToRgb24Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  // Three-byte pixels do not divide an eight-byte register evenly; eight pixels, or 24 bytes, is
  // the smallest run that ends on both boundaries.
  PackedToRgbMmx<Progressive, Yuy2Lanes, Rgb24Pixels, TruncatingAverage>(dst, dstStride, src,
                                                                          srcStride, width, height);
}

void ConvertYuy2ToRgb565Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height) {
  // Packs each pixel into 16 bits as 5-6-5, so green keeps one bit more than red or blue.
  PackedToRgbMmx<Progressive, Yuy2Lanes, Rgb565Pixels, TruncatingAverage>(
      dst, dstStride, src, srcStride, width, height);
}

void ConvertYuy2ToRgb555Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height) {
  // Uses 15 of the 16 bits for colour; a consumer expecting 565 would misread the green and its
  // neighbouring field.
  PackedToRgbMmx<Progressive, Yuy2Lanes, Rgb555Pixels, TruncatingAverage>(
      dst, dstStride, src, srcStride, width, height);
}

void ConvertUyvyToYuv420Mmx(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                            int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height) {
  // Differs from the Yuy2 version in its lanes alone. 4:2:0 keeps half the chroma rows of 4:2:2,
  // so a 640 by 480 image yields U and V planes of 320 by 240.
  PackedToYuv420Mmx<Progressive, UyvyLanes, TruncatingAverage>(
      dstY, dstU, dstV, dstStrideY, dstStrideUV, src, srcStride, width, height);
}

// Tracing one group, U Y0 V Y1 as 2 1 4 3 comes out as 1 2 3 4, the Yuy2 order.
void ConvertUyvyToYuy2Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  // Swapping the bytes of every word is its own inverse.
  ConvertYuy2ToUyvyMmx(dst, dstStride, src, srcStride, width, height);
}

void ConvertUyvyToYvyuMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  // Moves the leading U to the end, so 1 2 3 4 becomes 2 3 4 1.
  PackedToPackedMmx<Progressive, UyvyLanes, YvyuLanes, TruncatingAverage>(
      dst, dstStride, src, srcStride, width, height);
}

void ConvertUyvyToVyuyMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  // Only the first and third bytes trade places, 1 2 3 4 becoming 3 2 1 4, so applying it twice
  // restores the input.
  PackedToPackedMmx<Progressive, UyvyLanes, VyuyLanes, TruncatingAverage>(
      dst, dstStride, src, srcStride, width, height);
}

void ConvertUyvyToRgb32Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  // The lane argument must match the real source order, since nothing in the data reveals it; Uyvy
  // bytes read as Yuy2 would treat chroma as brightness.
  PackedToRgbMmx<Progressive, UyvyLanes, Rgb32Pixels, TruncatingAverage>(dst, dstStride, src,
                                                                          srcStride, width, height);
}

void ConvertUyvyToRgb24Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  PackedToRgbMmx<Progressive, UyvyLanes, Rgb24Pixels, TruncatingAverage>(dst, dstStride, src,
                                                                          srcStride, width, height);
}

void ConvertUyvyToRgb565Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height) {
  PackedToRgbMmx<Progressive, UyvyLanes, Rgb565Pixels, TruncatingAverage>(
      dst, dstStride, src, srcStride, width, height);
}

void ConvertUyvyToRgb555Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height) {
  // The pixel type fixes the output depth, so dst needs two bytes per pixel, the same as the
  // source.
  PackedToRgbMmx<Progressive, UyvyLanes, Rgb555Pixels, TruncatingAverage>(
      dst, dstStride, src, srcStride, width, height);
}

}  // namespace pelorin
