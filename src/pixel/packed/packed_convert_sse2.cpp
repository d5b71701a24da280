// SSE2 progressive converters from Yuy2 and Uyvy.

#include "pixel/core/copy.h"
#include "pixel/packed/packed_convert.h"
#include "pixel/packed/packed_groups_sse2.h"

namespace pelorin {

// Provides the SSE2 counterparts of the progressive converters for Yuy2 and Uyvy sources. Calls go
// straight to a template that is specialised on the row policy, the source lanes and the target,
// except for a byte-wise plane copy and a Uyvy to Yuy2 conversion that reuses the opposite
// direction. Unlike the MMX templates, these take no averaging policy. The wrappers hold no state,
// and they forward pointers, strides and dimensions without checking or adjusting them, apart from
// doubling the width for the copy.
void ConvertYuy2ToYuv420Sse2(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                             int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                             uint32_t width, int32_t height) {
  PackedToYuv420Sse2<Progressive, Yuy2Lanes>(dstY, dstU, dstV, dstStrideY, dstStrideUV, src,
                                             srcStride, width, height);
}

void ConvertYuy2ToYuy2Sse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  // Source and target order agree, so this is a copy of two bytes per pixel; passing width alone
  // would move just the left half of each row.
  CopyPlaneSse2(dst, dstStride, src, srcStride, 2 * width, height);
}

void ConvertYuy2ToYvyuSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  // Exchanges the chroma bytes around fixed luma: 5 6 7 8 becomes 5 8 7 6. A 16-byte register
  // spans four groups, or eight pixels.
  PackedToPackedSse2<Progressive, Yuy2Lanes, YvyuLanes>(dst, dstStride, src, srcStride, width,
                                                        height);
}

// Swaps the two bytes of each 16-bit word, 5 6 7 8 becoming 6 5 8 7. ConvertUyvyToYuy2Sse2 relies
// on this for its own result, so the two directions cannot be changed apart.
void ConvertYuy2ToUyvySse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  PackedToPackedSse2<Progressive, Yuy2Lanes, UyvyLanes>(dst, dstStride, src, srcStride, width,
                                                        height);
}

void ConvertYuy2ToVyuySse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  // Carries the last byte to the front, 5 6 7 8 becoming 8 5 6 7. This equals the Uyvy swap
  // followed by an exchange of the first and third bytes.
  PackedToPackedSse2<Progressive, Yuy2Lanes, VyuyLanes>(dst, dstStride, src, srcStride, width,
                                                        height);
}

void ConvertYuy2ToRgb32Sse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height) {
  // A row of 1920 pixels grows from 3840 source bytes to 7680, so dst and its stride must be sized
  // for the output rather than the input.
  PackedToRgbSse2<Progressive, Yuy2Lanes, Rgb32Pixels>(dst, dstStride, src,
                                                                        srcStride, width, height);
}

void ConvertYuy2ToRgb24Sse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height) {
  // At three bytes a pixel, 16 pixels fill 48 bytes, the shortest run that ends on both a pixel
  // and a 16-byte register boundary.
  PackedToRgbSse2<Progressive, Yuy2Lanes, Rgb24Pixels>(dst, dstStride, src,
                                                                        srcStride, width, height);
}

void ConvertYuy2ToRgb565Sse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                             uint32_t width, int32_t height) {
  // Output and source both take two bytes per pixel, but the meaning changes from shared chroma to
  // a complete colour in every pixel.
  PackedToRgbSse2<Progressive, Yuy2Lanes, Rgb565Pixels>(dst, dstStride, src,
                                                                          srcStride, width, height);
}

void ConvertYuy2ToRgb555Sse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                             uint32_t width, int32_t height) {
  // Each colour gets five bits, or 32 levels, which leaves one bit of the 16 without colour.
  PackedToRgbSse2<Progressive, Yuy2Lanes, Rgb555Pixels>(dst, dstStride, src,
                                                                          srcStride, width, height);
}

void ConvertUyvyToYuv420Sse2(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                             int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                             uint32_t width, int32_t height) {
  // Luma keeps full resolution while chroma, already halved across, is also halved down: 1920 by
  // 1080 gives U and V planes of 960 by 540, both laid out with dstStrideUV.
  PackedToYuv420Sse2<Progressive, UyvyLanes>(dstY, dstU, dstV, dstStrideY, dstStrideUV, src,
                                             srcStride, width, height);
}

// The callee's lane names are reversed for this input, yet the byte swap is symmetric: 6 5 8 7
// comes out as 5 6 7 8.
void ConvertUyvyToYuy2Sse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  // Swapping the bytes of every word is its own inverse.
  ConvertYuy2ToUyvySse2(dst, dstStride, src, srcStride, width, height);
}

void ConvertUyvyToYvyuSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  // Carries the first byte to the end, 5 6 7 8 becoming 6 7 8 5. It is a rotation, so running it
  // again does not return the input.
  PackedToPackedSse2<Progressive, UyvyLanes, YvyuLanes>(dst, dstStride, src, srcStride, width,
                                                        height);
}

void ConvertUyvyToVyuySse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  // Exchanges U and V in the first and third bytes, 5 6 7 8 becoming 7 6 5 8, with luma untouched.
  PackedToPackedSse2<Progressive, UyvyLanes, VyuyLanes>(dst, dstStride, src, srcStride, width,
                                                        height);
}

void ConvertUyvyToRgb32Sse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height) {
  // Shares its pixel layout with the Yuy2 converter, so callers can switch source order without
  // changing how they read dst.
  PackedToRgbSse2<Progressive, UyvyLanes, Rgb32Pixels>(dst, dstStride, src,
                                                                        srcStride, width, height);
}

void ConvertUyvyToRgb24Sse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height) {
  PackedToRgbSse2<Progressive, UyvyLanes, Rgb24Pixels>(dst, dstStride, src,
                                                                        srcStride, width, height);
}

void ConvertUyvyToRgb565Sse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                             uint32_t width, int32_t height) {
  // The layout must agree with what the reader of dst expects, since 565 and 555 pixels have the
  // same size and a mismatch shows up only as wrong colours.
  PackedToRgbSse2<Progressive, UyvyLanes, Rgb565Pixels>(dst, dstStride, src,
                                                                          srcStride, width, height);
}

void ConvertUyvyToRgb555Sse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                             uint32_t width, int32_t height) {
  PackedToRgbSse2<Progressive, UyvyLanes, Rgb555Pixels>(dst, dstStride, src,
                                                                          srcStride, width, height);
}

}  // namespace pelorin
