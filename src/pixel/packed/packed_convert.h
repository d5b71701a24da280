// Converters whose source is packed 4:2:2 (Yuy2 Y0 U Y1 V, Yvyu Y0 V Y1 U,
// Uyvy U Y0 V Y1, Vyuy V Y0 U Y1), to planar 4:2:0, to each other and to
// every RGB layout, progressive and deinterlacing.
//
// Destination first. A negative height converts |height| rows with the
// source read from its last row upward; the destination is always written
// from its first row downward. Every member works on width / 2 pixel pairs
// per row (and, to planar 4:2:0, on |height| / 2 row pairs): an odd last
// pixel or row is neither read nor written, except by the plane copies
// (ConvertUyvyToUyvyC, ConvertYuy2ToYuy2DeinterlaceC), which take whole
// rows of 2 * width bytes. RGB comes from the table arithmetic of
// YuvToRgbTables; 32-bit pixels get 0 in the fourth byte. No argument is
// checked: the caller hands in buffers holding |height| rows at the given
// strides.
//
// Conversions between packed orders without a name of their own are the
// same byte permutation as a named one: Yvyu to Uyvy is
// ConvertYuy2ToVyuyC; Yvyu to Vyuy and Vyuy to Yvyu are ConvertUyvyToYuy2C;
// every order to itself is ConvertUyvyToUyvyC.
#pragma once

#include <cstdint>

namespace pelorin {

void ConvertYuy2ToYuv420C(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                          int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height);
void ConvertUyvyToYuv420C(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                          int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height);
void ConvertYvyuToYuv420C(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                          int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height);
void ConvertVyuyToYuv420C(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                          int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height);
// Source bytes 0 3 2 1 of each group.
void ConvertYuy2ToYvyuC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                        uint32_t width, int32_t height);
// Source bytes 1 0 3 2 of each group.
void ConvertYuy2ToUyvyC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                        uint32_t width, int32_t height);
// Source bytes 3 0 1 2 of each group.
void ConvertYuy2ToVyuyC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                        uint32_t width, int32_t height);
// Source bytes 1 2 3 0 of each group.
void ConvertUyvyToYvyuC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                        uint32_t width, int32_t height);
// Source bytes 2 1 0 3 of each group.
void ConvertUyvyToVyuyC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                        uint32_t width, int32_t height);
void ConvertYvyuToYuy2C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                        uint32_t width, int32_t height);
void ConvertUyvyToYuy2C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                        uint32_t width, int32_t height);
void ConvertVyuyToYuy2C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                        uint32_t width, int32_t height);
void ConvertVyuyToUyvyC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                        uint32_t width, int32_t height);
void ConvertYuy2ToRgb32C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height);
void ConvertYuy2ToRgb24C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height);
void ConvertYuy2ToRgb565C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height);
void ConvertYuy2ToRgb555C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height);
void ConvertUyvyToRgb32C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height);
void ConvertUyvyToRgb24C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height);
void ConvertUyvyToRgb565C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height);
void ConvertUyvyToRgb555C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height);
void ConvertYvyuToRgb32C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height);
void ConvertYvyuToRgb24C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height);
void ConvertYvyuToRgb565C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height);
void ConvertYvyuToRgb555C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height);
void ConvertVyuyToRgb32C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height);
void ConvertVyuyToRgb24C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height);
void ConvertVyuyToRgb565C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height);
void ConvertVyuyToRgb555C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height);
// The plane copy of every two-bytes-per-pixel format: 2 * width bytes per
// row, the odd last pixel included.
void ConvertUyvyToUyvyC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                        uint32_t width, int32_t height);

// Deinterlacing: every inner row is replaced byte by byte by
// (((above + below + 1) >> 1) + row + 1) >> 1 of its neighbours in reading
// order before it converts; the first and last rows convert as they are.
// To planar 4:2:0 the rows used are the 2 * (|height| / 2) of the row
// pairs, so the last used row is raw and an odd last row is untouched.
// A frame too short for the filter (one or two rows, one row pair)
// converts as the progressive member does; a height of 0 writes nothing.
// Uyvy to Yuy2 is ConvertYuy2ToUyvyDeinterlaceC (the same swap).
void ConvertYuy2ToYuv420DeinterlaceC(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV,
                                     int32_t dstStrideY, int32_t dstStrideUV, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height);
void ConvertYuy2ToYuy2DeinterlaceC(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                   int32_t srcStride, uint32_t width, int32_t height);
void ConvertYuy2ToYvyuDeinterlaceC(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                   int32_t srcStride, uint32_t width, int32_t height);
void ConvertYuy2ToUyvyDeinterlaceC(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                   int32_t srcStride, uint32_t width, int32_t height);
void ConvertYuy2ToVyuyDeinterlaceC(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                   int32_t srcStride, uint32_t width, int32_t height);
void ConvertYuy2ToRgb32DeinterlaceC(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                    int32_t srcStride, uint32_t width, int32_t height);
void ConvertYuy2ToRgb24DeinterlaceC(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                    int32_t srcStride, uint32_t width, int32_t height);
void ConvertYuy2ToRgb565DeinterlaceC(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height);
void ConvertYuy2ToRgb555DeinterlaceC(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height);
void ConvertUyvyToYuv420DeinterlaceC(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV,
                                     int32_t dstStrideY, int32_t dstStrideUV, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height);
void ConvertUyvyToUyvyDeinterlaceC(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                   int32_t srcStride, uint32_t width, int32_t height);
void ConvertUyvyToYvyuDeinterlaceC(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                   int32_t srcStride, uint32_t width, int32_t height);
void ConvertUyvyToVyuyDeinterlaceC(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                   int32_t srcStride, uint32_t width, int32_t height);
void ConvertUyvyToRgb32DeinterlaceC(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                    int32_t srcStride, uint32_t width, int32_t height);
void ConvertUyvyToRgb24DeinterlaceC(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                    int32_t srcStride, uint32_t width, int32_t height);
void ConvertUyvyToRgb565DeinterlaceC(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height);
void ConvertUyvyToRgb555DeinterlaceC(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height);

// SSE2 members. Planar 4:2:0 and the byte reorderings give exactly the
// portable results. To RGB, whole groups of sixteen pixels take the six-bit
// arithmetic, B = (74 (Y - 16) + 129 (U - 128)) >> 6, G = (74 (Y - 16) -
// 25 (U - 128) - 52 (V - 128)) >> 6, R = (74 (Y - 16) + 102 (V - 128)) >> 6,
// clamped, and the pairs after the last group the table arithmetic, so
// equal pixels of one row may differ by their column (the table result is
// one below to two above). Deinterlacing blends with the portable rounding
// blend everywhere; frames too short for it convert as the progressive
// member does. Uyvy to Yuy2 is the same swap as Yuy2 to Uyvy, and the
// plane copy of either order is ConvertYuy2ToYuy2Sse2.
void ConvertYuy2ToYuv420Sse2(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                             int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                             uint32_t width, int32_t height);
void ConvertYuy2ToYuy2Sse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height);
void ConvertYuy2ToYvyuSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height);
void ConvertYuy2ToUyvySse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height);
void ConvertYuy2ToVyuySse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height);
void ConvertYuy2ToRgb32Sse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height);
void ConvertYuy2ToRgb24Sse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height);
void ConvertYuy2ToRgb565Sse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                             uint32_t width, int32_t height);
void ConvertYuy2ToRgb555Sse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                             uint32_t width, int32_t height);
void ConvertUyvyToYuv420Sse2(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                             int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                             uint32_t width, int32_t height);
void ConvertUyvyToYuy2Sse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height);
void ConvertUyvyToYvyuSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height);
void ConvertUyvyToVyuySse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height);
void ConvertUyvyToRgb32Sse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height);
void ConvertUyvyToRgb24Sse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height);
void ConvertUyvyToRgb565Sse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                             uint32_t width, int32_t height);
void ConvertUyvyToRgb555Sse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                             uint32_t width, int32_t height);
void ConvertYuy2ToYuv420DeinterlaceSse2(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV,
                                        int32_t dstStrideY, int32_t dstStrideUV, const uint8_t* src,
                                        int32_t srcStride, uint32_t width, int32_t height);
void ConvertYuy2ToYvyuDeinterlaceSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                      int32_t srcStride, uint32_t width, int32_t height);
void ConvertYuy2ToUyvyDeinterlaceSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                      int32_t srcStride, uint32_t width, int32_t height);
void ConvertYuy2ToVyuyDeinterlaceSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                      int32_t srcStride, uint32_t width, int32_t height);
void ConvertYuy2ToRgb32DeinterlaceSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                       int32_t srcStride, uint32_t width, int32_t height);
void ConvertYuy2ToRgb24DeinterlaceSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                       int32_t srcStride, uint32_t width, int32_t height);
void ConvertYuy2ToRgb565DeinterlaceSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                        int32_t srcStride, uint32_t width, int32_t height);
void ConvertYuy2ToRgb555DeinterlaceSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                        int32_t srcStride, uint32_t width, int32_t height);
void ConvertUyvyToYuv420DeinterlaceSse2(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV,
                                        int32_t dstStrideY, int32_t dstStrideUV, const uint8_t* src,
                                        int32_t srcStride, uint32_t width, int32_t height);
void ConvertUyvyToYuy2DeinterlaceSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                      int32_t srcStride, uint32_t width, int32_t height);
void ConvertUyvyToYvyuDeinterlaceSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                      int32_t srcStride, uint32_t width, int32_t height);
void ConvertUyvyToVyuyDeinterlaceSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                      int32_t srcStride, uint32_t width, int32_t height);
void ConvertUyvyToRgb32DeinterlaceSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                       int32_t srcStride, uint32_t width, int32_t height);
void ConvertUyvyToRgb24DeinterlaceSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                       int32_t srcStride, uint32_t width, int32_t height);
void ConvertUyvyToRgb565DeinterlaceSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                        int32_t srcStride, uint32_t width, int32_t height);
void ConvertUyvyToRgb555DeinterlaceSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                        int32_t srcStride, uint32_t width, int32_t height);

// MMX members, in 64-bit MMX registers only. Planar 4:2:0 and the byte
// reorderings of the progressive members give exactly the portable
// results. To RGB, whole groups of eight pixels take the six-bit
// arithmetic of the SSE2 members and the pairs after the last group the
// table arithmetic. Deinterlacing blends the groups with truncating
// averages, (((above >> 1) + (below >> 1)) >> 1) + (row >> 1), 0 to 2
// below the portable blend, and averages a filtered row pair's chroma
// as (a >> 1) + (b >> 1); the pairs after the last group blend and
// average as the portable members. Frames too short for the filter (one
// or two rows, one row pair) convert as the progressive member does.
// Uyvy to Yuy2 is the same swap as Yuy2 to Uyvy, and the plane copy of
// either order is ConvertYuy2ToYuy2Mmx (ConvertYuy2ToYuy2DeinterlaceMmx).
void ConvertYuy2ToYuv420Mmx(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                            int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height);
void ConvertYuy2ToYuy2Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height);
void ConvertYuy2ToYvyuMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height);
void ConvertYuy2ToUyvyMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height);
void ConvertYuy2ToVyuyMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height);
void ConvertYuy2ToRgb32Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height);
void ConvertYuy2ToRgb24Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height);
void ConvertYuy2ToRgb565Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height);
void ConvertYuy2ToRgb555Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height);
void ConvertUyvyToYuv420Mmx(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                            int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height);
void ConvertUyvyToYuy2Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height);
void ConvertUyvyToYvyuMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height);
void ConvertUyvyToVyuyMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height);
void ConvertUyvyToRgb32Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height);
void ConvertUyvyToRgb24Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height);
void ConvertUyvyToRgb565Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height);
void ConvertUyvyToRgb555Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height);
void ConvertYuy2ToYuv420DeinterlaceMmx(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV,
                                       int32_t dstStrideY, int32_t dstStrideUV, const uint8_t* src,
                                       int32_t srcStride, uint32_t width, int32_t height);
void ConvertYuy2ToYuy2DeinterlaceMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height);
void ConvertYuy2ToYvyuDeinterlaceMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height);
void ConvertYuy2ToUyvyDeinterlaceMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height);
void ConvertYuy2ToVyuyDeinterlaceMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height);
void ConvertYuy2ToRgb32DeinterlaceMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                      int32_t srcStride, uint32_t width, int32_t height);
void ConvertYuy2ToRgb24DeinterlaceMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                      int32_t srcStride, uint32_t width, int32_t height);
void ConvertYuy2ToRgb565DeinterlaceMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                       int32_t srcStride, uint32_t width, int32_t height);
void ConvertYuy2ToRgb555DeinterlaceMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                       int32_t srcStride, uint32_t width, int32_t height);
void ConvertUyvyToYuv420DeinterlaceMmx(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV,
                                       int32_t dstStrideY, int32_t dstStrideUV, const uint8_t* src,
                                       int32_t srcStride, uint32_t width, int32_t height);
void ConvertUyvyToYuy2DeinterlaceMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height);
void ConvertUyvyToYvyuDeinterlaceMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height);
void ConvertUyvyToVyuyDeinterlaceMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height);
void ConvertUyvyToRgb32DeinterlaceMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                      int32_t srcStride, uint32_t width, int32_t height);
void ConvertUyvyToRgb24DeinterlaceMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                      int32_t srcStride, uint32_t width, int32_t height);
void ConvertUyvyToRgb565DeinterlaceMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                       int32_t srcStride, uint32_t width, int32_t height);
void ConvertUyvyToRgb555DeinterlaceMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                       int32_t srcStride, uint32_t width, int32_t height);

// SSE members: deinterlacing in MMX registers with the SSE byte average,
// so planar 4:2:0, the reorderings and the plane copy give exactly the
// portable results and RGB the six-bit groups and table leftovers of the
// MMX members. Uyvy to Yuy2 is ConvertYuy2ToUyvyDeinterlaceSse; the plane
// copy of either order is ConvertYuy2ToYuy2DeinterlaceSse.
void ConvertYuy2ToYuv420DeinterlaceSse(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV,
                                       int32_t dstStrideY, int32_t dstStrideUV, const uint8_t* src,
                                       int32_t srcStride, uint32_t width, int32_t height);
void ConvertYuy2ToYuy2DeinterlaceSse(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height);
void ConvertYuy2ToYvyuDeinterlaceSse(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height);
void ConvertYuy2ToUyvyDeinterlaceSse(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height);
void ConvertYuy2ToVyuyDeinterlaceSse(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height);
void ConvertYuy2ToRgb32DeinterlaceSse(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                      int32_t srcStride, uint32_t width, int32_t height);
void ConvertYuy2ToRgb24DeinterlaceSse(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                      int32_t srcStride, uint32_t width, int32_t height);
void ConvertYuy2ToRgb565DeinterlaceSse(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                       int32_t srcStride, uint32_t width, int32_t height);
void ConvertYuy2ToRgb555DeinterlaceSse(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                       int32_t srcStride, uint32_t width, int32_t height);
void ConvertUyvyToYuv420DeinterlaceSse(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV,
                                       int32_t dstStrideY, int32_t dstStrideUV, const uint8_t* src,
                                       int32_t srcStride, uint32_t width, int32_t height);
void ConvertUyvyToYuy2DeinterlaceSse(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height);
void ConvertUyvyToYvyuDeinterlaceSse(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height);
void ConvertUyvyToVyuyDeinterlaceSse(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height);
void ConvertUyvyToRgb32DeinterlaceSse(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                      int32_t srcStride, uint32_t width, int32_t height);
void ConvertUyvyToRgb24DeinterlaceSse(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                      int32_t srcStride, uint32_t width, int32_t height);
void ConvertUyvyToRgb565DeinterlaceSse(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                       int32_t srcStride, uint32_t width, int32_t height);
void ConvertUyvyToRgb555DeinterlaceSse(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                       int32_t srcStride, uint32_t width, int32_t height);

// The SSE2 deinterlacing plane copy of either 16-bit order, the rounding
// blend on all 2 * width bytes of every inner row.
void ConvertUyvyToUyvyDeinterlaceSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                      int32_t srcStride, uint32_t width, int32_t height);

}  // namespace pelorin
