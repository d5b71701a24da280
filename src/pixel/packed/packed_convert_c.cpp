// Portable progressive converters from packed 4:2:2.

#include "pixel/core/copy.h"
#include "pixel/packed/packed_convert.h"
#include "pixel/packed/packed_rows.h"

namespace pelorin {

void ConvertYuy2ToYuv420C(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                          int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  PackedRowsToYuv420<Progressive, Yuy2Lanes>(dstY, dstU, dstV, dstStrideY, dstStrideUV, src,
                                             srcStride, width, height);
}

void ConvertUyvyToYuv420C(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                          int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  PackedRowsToYuv420<Progressive, UyvyLanes>(dstY, dstU, dstV, dstStrideY, dstStrideUV, src,
                                             srcStride, width, height);
}

void ConvertYvyuToYuv420C(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                          int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  // The byte Yuy2 calls U holds V here.
  ConvertYuy2ToYuv420C(dstY, dstV, dstU, dstStrideY, dstStrideUV, src, srcStride, width, height);
}

void ConvertVyuyToYuv420C(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                          int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  // The byte Uyvy calls U holds V here.
  ConvertUyvyToYuv420C(dstY, dstV, dstU, dstStrideY, dstStrideUV, src, srcStride, width, height);
}

void ConvertYuy2ToYvyuC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                        uint32_t width, int32_t height) {
  PackedRowsToPairs<Progressive, Yuy2Lanes, PackedPairs<YvyuLanes>>(dst, dstStride, src, srcStride,
                                                                    width, height);
}

void ConvertYuy2ToUyvyC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                        uint32_t width, int32_t height) {
  PackedRowsToPairs<Progressive, Yuy2Lanes, PackedPairs<UyvyLanes>>(dst, dstStride, src, srcStride,
                                                                    width, height);
}

void ConvertYuy2ToVyuyC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                        uint32_t width, int32_t height) {
  PackedRowsToPairs<Progressive, Yuy2Lanes, PackedPairs<VyuyLanes>>(dst, dstStride, src, srcStride,
                                                                    width, height);
}

void ConvertUyvyToYvyuC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                        uint32_t width, int32_t height) {
  PackedRowsToPairs<Progressive, UyvyLanes, PackedPairs<YvyuLanes>>(dst, dstStride, src, srcStride,
                                                                    width, height);
}

void ConvertUyvyToVyuyC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                        uint32_t width, int32_t height) {
  PackedRowsToPairs<Progressive, UyvyLanes, PackedPairs<VyuyLanes>>(dst, dstStride, src, srcStride,
                                                                    width, height);
}

void ConvertYvyuToYuy2C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                        uint32_t width, int32_t height) {
  // Exchanging U and V is its own inverse.
  ConvertYuy2ToYvyuC(dst, dstStride, src, srcStride, width, height);
}

void ConvertUyvyToYuy2C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                        uint32_t width, int32_t height) {
  // Swapping within 16-bit halves is its own inverse.
  ConvertYuy2ToUyvyC(dst, dstStride, src, srcStride, width, height);
}

void ConvertVyuyToYuy2C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                        uint32_t width, int32_t height) {
  // The same rotation of the four bytes.
  ConvertUyvyToYvyuC(dst, dstStride, src, srcStride, width, height);
}

void ConvertVyuyToUyvyC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                        uint32_t width, int32_t height) {
  // Exchanging U and V.
  ConvertUyvyToVyuyC(dst, dstStride, src, srcStride, width, height);
}

void ConvertYuy2ToRgb32C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height) {
  PackedRowsToPairs<Progressive, Yuy2Lanes, RgbPairs<Rgb32Pixels>>(dst, dstStride, src, srcStride,
                                                                   width, height);
}

void ConvertYuy2ToRgb24C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height) {
  PackedRowsToPairs<Progressive, Yuy2Lanes, RgbPairs<Rgb24Pixels>>(dst, dstStride, src, srcStride,
                                                                   width, height);
}

void ConvertYuy2ToRgb565C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  PackedRowsToPairs<Progressive, Yuy2Lanes, RgbPairs<Rgb565Pixels>>(dst, dstStride, src, srcStride,
                                                                    width, height);
}

void ConvertYuy2ToRgb555C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  PackedRowsToPairs<Progressive, Yuy2Lanes, RgbPairs<Rgb555Pixels>>(dst, dstStride, src, srcStride,
                                                                    width, height);
}

void ConvertUyvyToRgb32C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height) {
  PackedRowsToPairs<Progressive, UyvyLanes, RgbPairs<Rgb32Pixels>>(dst, dstStride, src, srcStride,
                                                                   width, height);
}

void ConvertUyvyToRgb24C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height) {
  PackedRowsToPairs<Progressive, UyvyLanes, RgbPairs<Rgb24Pixels>>(dst, dstStride, src, srcStride,
                                                                   width, height);
}

void ConvertUyvyToRgb565C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  PackedRowsToPairs<Progressive, UyvyLanes, RgbPairs<Rgb565Pixels>>(dst, dstStride, src, srcStride,
                                                                    width, height);
}

void ConvertUyvyToRgb555C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  PackedRowsToPairs<Progressive, UyvyLanes, RgbPairs<Rgb555Pixels>>(dst, dstStride, src, srcStride,
                                                                    width, height);
}

void ConvertYvyuToRgb32C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height) {
  PackedRowsToPairs<Progressive, YvyuLanes, RgbPairs<Rgb32Pixels>>(dst, dstStride, src, srcStride,
                                                                   width, height);
}

void ConvertYvyuToRgb24C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height) {
  PackedRowsToPairs<Progressive, YvyuLanes, RgbPairs<Rgb24Pixels>>(dst, dstStride, src, srcStride,
                                                                   width, height);
}

void ConvertYvyuToRgb565C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  PackedRowsToPairs<Progressive, YvyuLanes, RgbPairs<Rgb565Pixels>>(dst, dstStride, src, srcStride,
                                                                    width, height);
}

void ConvertYvyuToRgb555C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  PackedRowsToPairs<Progressive, YvyuLanes, RgbPairs<Rgb555Pixels>>(dst, dstStride, src, srcStride,
                                                                    width, height);
}

void ConvertVyuyToRgb32C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height) {
  PackedRowsToPairs<Progressive, VyuyLanes, RgbPairs<Rgb32Pixels>>(dst, dstStride, src, srcStride,
                                                                   width, height);
}

void ConvertVyuyToRgb24C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height) {
  PackedRowsToPairs<Progressive, VyuyLanes, RgbPairs<Rgb24Pixels>>(dst, dstStride, src, srcStride,
                                                                   width, height);
}

void ConvertVyuyToRgb565C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  PackedRowsToPairs<Progressive, VyuyLanes, RgbPairs<Rgb565Pixels>>(dst, dstStride, src, srcStride,
                                                                    width, height);
}

void ConvertVyuyToRgb555C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  PackedRowsToPairs<Progressive, VyuyLanes, RgbPairs<Rgb555Pixels>>(dst, dstStride, src, srcStride,
                                                                    width, height);
}

void ConvertUyvyToUyvyC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                        uint32_t width, int32_t height) {
  CopyPlaneC(dst, dstStride, src, srcStride, 2 * width, height);
}

}  // namespace pelorin
