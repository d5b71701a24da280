// SSE2 deinterlacing converters from Yuy2 and Uyvy.

#include "pixel/core/copy.h"
#include "pixel/packed/packed_convert.h"
#include "pixel/packed/packed_groups_sse2.h"

namespace pelorin {

// Deinterlaces and converts Yuy2 and Uyvy frames by handing each call to an SSE2 template chosen
// by filter, source order and destination layout. Unlike the MMX and SSE converters, these pass no
// averaging policy. Uyvy to Yuy2 reuses the Yuy2 to Uyvy conversion, and Uyvy to Uyvy needs no
// reordering, so it goes straight to the plane filter. Strides and the signed height are handed on
// unchanged, so their meaning is settled by the callee and not here.
void ConvertYuy2ToYuv420DeinterlaceSse2(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV,
                                        int32_t dstStrideY, int32_t dstStrideUV, const uint8_t* src,
                                        int32_t srcStride, uint32_t width, int32_t height) {
  // Chroma is halved in both directions while luma keeps its size: a frame of 8 by 4 pixels fills
  // 8 by 4 lumas and 4 by 2 samples in each of U and V, hence the separate chroma stride.
  PackedToYuv420Sse2<Deinterlaced, Yuy2Lanes>(dstY, dstU, dstV, dstStrideY, dstStrideUV, src,
                                              srcStride, width, height);
}

void ConvertYuy2ToYvyuDeinterlaceSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                      int32_t srcStride, uint32_t width, int32_t height) {
  // Lumas keep their places and only U and V trade: 16 128 235 90 becomes 16 90 235 128.
  PackedToPackedSse2<Deinterlaced, Yuy2Lanes, YvyuLanes>(dst, dstStride, src, srcStride, width,
                                                         height);
}

void ConvertYuy2ToUyvyDeinterlaceSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                      int32_t srcStride, uint32_t width, int32_t height) {
  // The bytes of each 16-bit word swap: 16 128 235 90 becomes 128 16 90 235. Uyvy to Yuy2 relies
  // on this being a pure byte swap that treats luma and chroma alike.
  PackedToPackedSse2<Deinterlaced, Yuy2Lanes, UyvyLanes>(dst, dstStride, src, srcStride, width,
                                                         height);
}

void ConvertYuy2ToVyuyDeinterlaceSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                      int32_t srcStride, uint32_t width, int32_t height) {
  // Here the word bytes swap and U and V trade too, so 16 128 235 90 becomes 90 16 128 235.
  PackedToPackedSse2<Deinterlaced, Yuy2Lanes, VyuyLanes>(dst, dstStride, src, srcStride, width,
                                                         height);
}

void ConvertYuy2ToRgb32DeinterlaceSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                       int32_t srcStride, uint32_t width, int32_t height) {
  // Output rows take four bytes per pixel, twice the length of the source rows, so the two strides
  // cannot be assumed equal.
  PackedToRgbSse2<Deinterlaced, Yuy2Lanes, Rgb32Pixels>(dst, dstStride, src,
                                                                         srcStride, width, height);
}

void ConvertYuy2ToRgb24DeinterlaceSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                       int32_t srcStride, uint32_t width, int32_t height) {
  // A row fills 3 * width bytes, 66 for a width of 22, so a dstStride of smaller magnitude would
  // make rows overlap.
  PackedToRgbSse2<Deinterlaced, Yuy2Lanes, Rgb24Pixels>(dst, dstStride, src,
                                                                         srcStride, width, height);
}

void ConvertYuy2ToRgb565DeinterlaceSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                        int32_t srcStride, uint32_t width, int32_t height) {
  PackedToRgbSse2<Deinterlaced, Yuy2Lanes, Rgb565Pixels>(
      dst, dstStride, src, srcStride, width, height);
}

void ConvertYuy2ToRgb555DeinterlaceSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                        int32_t srcStride, uint32_t width, int32_t height) {
  PackedToRgbSse2<Deinterlaced, Yuy2Lanes, Rgb555Pixels>(
      dst, dstStride, src, srcStride, width, height);
}

void ConvertUyvyToYuv420DeinterlaceSse2(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV,
                                        int32_t dstStrideY, int32_t dstStrideUV, const uint8_t* src,
                                        int32_t srcStride, uint32_t width, int32_t height) {
  // UyvyLanes is the only difference from the Yuy2 version; it tells the template that luma sits
  // in the odd bytes.
  PackedToYuv420Sse2<Deinterlaced, UyvyLanes>(dstY, dstU, dstV, dstStrideY, dstStrideUV, src,
                                              srcStride, width, height);
}

// Tracing one pair, 128 16 90 235 becomes 16 128 235 90. The filter can run before the swap
// because it handles each byte position on its own.
void ConvertUyvyToYuy2DeinterlaceSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                      int32_t srcStride, uint32_t width, int32_t height) {
  // Swapping the bytes of every word is its own inverse.
  ConvertYuy2ToUyvyDeinterlaceSse2(dst, dstStride, src, srcStride, width, height);
}

void ConvertUyvyToYvyuDeinterlaceSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                      int32_t srcStride, uint32_t width, int32_t height) {
  PackedToPackedSse2<Deinterlaced, UyvyLanes, YvyuLanes>(dst, dstStride, src, srcStride, width,
                                                         height);
}

void ConvertUyvyToVyuyDeinterlaceSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                      int32_t srcStride, uint32_t width, int32_t height) {
  // Lumas stay in the odd bytes while U and V trade: 128 16 90 235 becomes 90 16 128 235.
  PackedToPackedSse2<Deinterlaced, UyvyLanes, VyuyLanes>(dst, dstStride, src, srcStride, width,
                                                         height);
}

void ConvertUyvyToRgb32DeinterlaceSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                       int32_t srcStride, uint32_t width, int32_t height) {
  PackedToRgbSse2<Deinterlaced, UyvyLanes, Rgb32Pixels>(dst, dstStride, src,
                                                                         srcStride, width, height);
}

void ConvertUyvyToRgb24DeinterlaceSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                       int32_t srcStride, uint32_t width, int32_t height) {
  PackedToRgbSse2<Deinterlaced, UyvyLanes, Rgb24Pixels>(dst, dstStride, src,
                                                                         srcStride, width, height);
}

void ConvertUyvyToRgb565DeinterlaceSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                        int32_t srcStride, uint32_t width, int32_t height) {
  // Rgb565 and Rgb555 both take two bytes per pixel, so a wrong Pixels argument would still fill
  // the rows exactly and show up only as wrong colours.
  PackedToRgbSse2<Deinterlaced, UyvyLanes, Rgb565Pixels>(
      dst, dstStride, src, srcStride, width, height);
}

void ConvertUyvyToRgb555DeinterlaceSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                        int32_t srcStride, uint32_t width, int32_t height) {
  PackedToRgbSse2<Deinterlaced, UyvyLanes, Rgb555Pixels>(
      dst, dstStride, src, srcStride, width, height);
}

// The row length goes in as bytes, two per pixel, so a width of 8 filters 16 bytes. With source
// and destination in the same order, no byte changes its place within the row.
void ConvertUyvyToUyvyDeinterlaceSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                      int32_t srcStride, uint32_t width, int32_t height) {
  // The filter treats every byte alike, whatever the order.
  CopyPlaneDeinterlaceSse2(dst, dstStride, src, srcStride, 2 * width, height);
}

}  // namespace pelorin
