// Converters whose source is RGB: 32-bit (B, G, R, X; X never read), 24-bit
// (B, G, R) and the little-endian 16-bit 565 and 555 words, to planar
// 4:2:0, the four packed 4:2:2 orders and every RGB layout.
//
// Destination first. A negative height converts |height| rows with the
// source read from its last row upward; the destination is always written
// from its first row downward. YUV destinations work on width / 2 pixel
// pairs (and, for planar 4:2:0, |height| / 2 row pairs); an odd last column
// or row is neither read nor written. 32-bit destinations get 0 in the
// fourth byte. No argument is checked: the caller hands in buffers holding
// |height| rows at the given strides.
#pragma once

#include <cstdint>

namespace pelorin {

void ConvertRgb32ToYuv420C(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                           int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height);
void ConvertRgb32ToYuy2C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height);
void ConvertRgb32ToYvyuC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height);
void ConvertRgb32ToUyvyC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height);
void ConvertRgb32ToVyuyC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height);
// A plane copy of 4 * width bytes per row (the fourth byte is kept).
void ConvertRgb32ToRgb32C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height);
void ConvertRgb32ToRgb24C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height);
void ConvertRgb32ToRgb565C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height);
void ConvertRgb32ToRgb555C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height);

void ConvertRgb24ToYuv420C(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                           int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height);
void ConvertRgb24ToYuy2C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height);
void ConvertRgb24ToYvyuC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height);
void ConvertRgb24ToUyvyC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height);
void ConvertRgb24ToVyuyC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height);
void ConvertRgb24ToRgb32C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height);
// A plane copy of 3 * width bytes per row.
void ConvertRgb24ToRgb24C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height);
void ConvertRgb24ToRgb565C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height);
void ConvertRgb24ToRgb555C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height);

// Accelerated members. The planar 4:2:0 members give exactly the portable
// result. The Yuy2 members convert whole groups of eight pixels with each
// pair's chroma taken from its right-hand pixel alone (shift 8), and the
// pairs after the last group as the portable member does; a uniform image
// converts as the portable member converts it. 24-bit sources are never
// read past the last byte of a row.
void ConvertRgb32ToYuv420Mmx(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                             int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                             uint32_t width, int32_t height);
void ConvertRgb24ToYuv420Mmx(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                             int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                             uint32_t width, int32_t height);
void ConvertRgb32ToYuv420Sse2(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                              int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                              uint32_t width, int32_t height);
void ConvertRgb24ToYuv420Sse2(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                              int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                              uint32_t width, int32_t height);
void ConvertRgb32ToYuy2Sse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height);
void ConvertRgb24ToYuy2Sse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height);

// The other MMX entries of the two rows hand their arguments unchanged to
// the portable member of the same name (the SSE2 entries hold them too).
void ConvertRgb32ToYuy2Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height);
void ConvertRgb32ToYvyuMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height);
void ConvertRgb32ToUyvyMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height);
void ConvertRgb32ToVyuyMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height);
void ConvertRgb32ToRgb32Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height);
void ConvertRgb32ToRgb24Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height);
void ConvertRgb32ToRgb565Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                             uint32_t width, int32_t height);
void ConvertRgb32ToRgb555Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                             uint32_t width, int32_t height);
void ConvertRgb24ToYuy2Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height);
void ConvertRgb24ToYvyuMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height);
void ConvertRgb24ToUyvyMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height);
void ConvertRgb24ToVyuyMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height);
void ConvertRgb24ToRgb32Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height);
void ConvertRgb24ToRgb24Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height);
void ConvertRgb24ToRgb565Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                             uint32_t width, int32_t height);
void ConvertRgb24ToRgb555Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                             uint32_t width, int32_t height);

// 16-bit sources widen without replicating high bits: full intensity is
// 248 (252 for 565 green), never 255. The 555 top bit is ignored. The
// same-format copies are the two-bytes-per-pixel plane copy
// ConvertUyvyToUyvyC (pixel/packed/packed_convert.h).
void ConvertRgb565ToYuv420C(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                            int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height);
void ConvertRgb565ToYuy2C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height);
void ConvertRgb565ToYvyuC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height);
void ConvertRgb565ToUyvyC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height);
void ConvertRgb565ToVyuyC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height);
void ConvertRgb565ToRgb32C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height);
void ConvertRgb565ToRgb24C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height);
void ConvertRgb565ToRgb555C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height);

void ConvertRgb555ToYuv420C(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                            int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height);
void ConvertRgb555ToYuy2C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height);
void ConvertRgb555ToYvyuC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height);
void ConvertRgb555ToUyvyC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height);
void ConvertRgb555ToVyuyC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height);
void ConvertRgb555ToRgb32C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height);
void ConvertRgb555ToRgb24C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height);
void ConvertRgb555ToRgb565C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height);

}  // namespace pelorin
