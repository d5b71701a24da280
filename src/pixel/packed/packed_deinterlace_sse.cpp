// SSE deinterlacing converters from Yuy2 and Uyvy: MMX registers with the
// SSE byte average, so blends and chroma averages round as the portable ones.

#include "pixel/core/copy.h"
#include "pixel/packed/packed_convert.h"
#include "pixel/packed/packed_groups_mmx.h"

namespace pelorin {

// The MMX kernel templates are instantiated again with ByteAverageSse, whose average rounds halves
// up, so filtered output matches the portable code bit for bit. The data still passes through MMX
// registers, so the template entry points empty the MMX state on return here too. Since the
// kernels have internal linkage, this unit compiles its own copies and the linker cannot mix them
// with those of the MMX converters. A processor without SSE cannot run these functions, so callers
// must choose them by CPU support.
void ConvertYuy2ToYuv420DeinterlaceSse(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV,
                                       int32_t dstStrideY, int32_t dstStrideUV, const uint8_t* src,
                                       int32_t srcStride, uint32_t width, int32_t height) {
  // Filtered and unfiltered row pairs round their chroma alike here: 10 and 13 give 12 either way.
  // The filtered path averages whole packed bytes and separates the chroma afterwards, which is
  // sound because each byte is averaged without carrying into its neighbour.
  PackedToYuv420Mmx<Deinterlaced, Yuy2Lanes, ByteAverageSse>(
      dstY, dstU, dstV, dstStrideY, dstStrideUV, src, srcStride, width, height);
}

// Packed 4:2:2 holds two bytes per pixel and the plane filter counts bytes, so a width of 6 is
// passed on as 12.
void ConvertYuy2ToYuy2DeinterlaceSse(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height) {
  // The filter treats every byte alike, whatever the order.
  CopyPlaneDeinterlaceSse(dst, dstStride, src, srcStride, 2 * width, height);
}

void ConvertYuy2ToYvyuDeinterlaceSse(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height) {
  // The exchange of U and V words comes from the averaging policy as well, so ByteAverageSse
  // selects more than the rounding in this conversion.
  PackedToPackedMmx<Deinterlaced, Yuy2Lanes, YvyuLanes, ByteAverageSse>(dst, dstStride, src,
                                                                          srcStride, width, height);
}

void ConvertYuy2ToUyvyDeinterlaceSse(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height) {
  // Two opposite shifts by 8 move luma up and chroma down within each word. Each shift leaves
  // zeros in the byte it vacates, so the halves can be joined with OR and need no mask.
  PackedToPackedMmx<Deinterlaced, Yuy2Lanes, UyvyLanes, ByteAverageSse>(dst, dstStride, src,
                                                                          srcStride, width, height);
}

void ConvertYuy2ToVyuyDeinterlaceSse(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height) {
  PackedToPackedMmx<Deinterlaced, Yuy2Lanes, VyuyLanes, ByteAverageSse>(dst, dstStride, src,
                                                                          srcStride, width, height);
}

void ConvertYuy2ToRgb32DeinterlaceSse(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                      int32_t srcStride, uint32_t width, int32_t height) {
  // Four U and V pairs colour eight pixels per group, each pair serving two neighbouring lumas.
  PackedToRgbMmx<Deinterlaced, Yuy2Lanes, Rgb32Pixels, ByteAverageSse>(dst, dstStride, src,
                                                                         srcStride, width, height);
}

void ConvertYuy2ToRgb24DeinterlaceSse(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                      int32_t srcStride, uint32_t width, int32_t height) {
  // A width of 22 makes 11 pairs: two groups of four pairs cover 16 pixels, and the portable code
  // converts the last three pairs.
  PackedToRgbMmx<Deinterlaced, Yuy2Lanes, Rgb24Pixels, ByteAverageSse>(dst, dstStride, src,
                                                                         srcStride, width, height);
}

void ConvertYuy2ToRgb565DeinterlaceSse(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                       int32_t srcStride, uint32_t width, int32_t height) {
  // Both sides use two bytes per pixel, so read and write offsets stay equal, 16 bytes further
  // with every group.
  PackedToRgbMmx<Deinterlaced, Yuy2Lanes, Rgb565Pixels, ByteAverageSse>(dst, dstStride, src,
                                                                          srcStride, width, height);
}

void ConvertYuy2ToRgb555DeinterlaceSse(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                       int32_t srcStride, uint32_t width, int32_t height) {
  PackedToRgbMmx<Deinterlaced, Yuy2Lanes, Rgb555Pixels, ByteAverageSse>(dst, dstStride, src,
                                                                          srcStride, width, height);
}

void ConvertUyvyToYuv420DeinterlaceSse(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV,
                                       int32_t dstStrideY, int32_t dstStrideUV, const uint8_t* src,
                                       int32_t srcStride, uint32_t width, int32_t height) {
  PackedToYuv420Mmx<Deinterlaced, UyvyLanes, ByteAverageSse>(
      dstY, dstU, dstV, dstStrideY, dstStrideUV, src, srcStride, width, height);
}

// Both orders put U before V, so swapping bytes within words is enough and no chroma words have to
// be exchanged.
void ConvertUyvyToYuy2DeinterlaceSse(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height) {
  // Swapping the bytes of every word is its own inverse.
  ConvertYuy2ToUyvyDeinterlaceSse(dst, dstStride, src, srcStride, width, height);
}

void ConvertUyvyToYvyuDeinterlaceSse(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height) {
  // Luma moves down a byte, chroma moves up, and then U and V trade words: 128 16 90 235 becomes
  // 16 90 235 128.
  PackedToPackedMmx<Deinterlaced, UyvyLanes, YvyuLanes, ByteAverageSse>(dst, dstStride, src,
                                                                          srcStride, width, height);
}

void ConvertUyvyToVyuyDeinterlaceSse(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height) {
  // Luma keeps its high byte and chroma its low one, so this path masks both kinds instead of
  // shifting them.
  PackedToPackedMmx<Deinterlaced, UyvyLanes, VyuyLanes, ByteAverageSse>(dst, dstStride, src,
                                                                          srcStride, width, height);
}

void ConvertUyvyToRgb32DeinterlaceSse(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                      int32_t srcStride, uint32_t width, int32_t height) {
  PackedToRgbMmx<Deinterlaced, UyvyLanes, Rgb32Pixels, ByteAverageSse>(dst, dstStride, src,
                                                                         srcStride, width, height);
}

void ConvertUyvyToRgb24DeinterlaceSse(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                      int32_t srcStride, uint32_t width, int32_t height) {
  PackedToRgbMmx<Deinterlaced, UyvyLanes, Rgb24Pixels, ByteAverageSse>(dst, dstStride, src,
                                                                         srcStride, width, height);
}

void ConvertUyvyToRgb565DeinterlaceSse(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                       int32_t srcStride, uint32_t width, int32_t height) {
  PackedToRgbMmx<Deinterlaced, UyvyLanes, Rgb565Pixels, ByteAverageSse>(dst, dstStride, src,
                                                                          srcStride, width, height);
}

void ConvertUyvyToRgb555DeinterlaceSse(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                       int32_t srcStride, uint32_t width, int32_t height) {
  // Offsets advance as for Rgb565; only the pixel packing chosen by the Pixels argument differs.
  PackedToRgbMmx<Deinterlaced, UyvyLanes, Rgb555Pixels, ByteAverageSse>(dst, dstStride, src,
                                                                          srcStride, width, height);
}

}  // namespace pelorin
