// Portable converters from 16-bit RGB. The 565 <-> 555 members widen and
// repack, which moves red and green by one bit and drops or adds green's
// low bit.

#include "pixel/rgb/rgb_convert.h"
#include "pixel/rgb/rgb_rows.h"

namespace pelorin {

// Turns rows of 16-bit 565 or 555 pixels into planar 4:2:0, packed 4:2:2 or another RGB layout.
// Each function does no pixel work itself but hands its arguments, in the same order, to one of
// three row templates; the template arguments choose the source unpacker and either the packed
// byte order or the destination packer. The caller must pick the function that matches the
// source's bit layout, since both formats take two bytes per pixel and nothing here can tell them
// apart.
void ConvertRgb565ToYuv420C(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                            int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height) {
  RgbRowsToYuv420<Rgb565Pixels>(dstY, dstU, dstV, dstStrideY, dstStrideUV, src, srcStride, width,
                                height);
}

// Two pixels share one U and one V and become four bytes, Y0 U Y1 V, so a row of width 5 writes 8
// bytes and leaves out the fifth pixel.
void ConvertRgb565ToYuy2C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  RgbRowsToPacked<Rgb565Pixels, Yuy2Lanes>(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb565ToYvyuC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  RgbRowsToPacked<Rgb565Pixels, YvyuLanes>(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb565ToUyvyC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  RgbRowsToPacked<Rgb565Pixels, UyvyLanes>(dst, dstStride, src, srcStride, width, height);
}

// Chroma leads and V comes before U: V Y0 U Y1.
void ConvertRgb565ToVyuyC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  RgbRowsToPacked<Rgb565Pixels, VyuyLanes>(dst, dstStride, src, srcStride, width, height);
}

// Rows double in size, so dstStride must leave room for 4 * width bytes. The word 0xFFFF becomes
// the bytes 248, 252, 248, 0.
void ConvertRgb565ToRgb32C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  RgbRowsToRgb<Rgb565Pixels, Rgb32Pixels>(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb565ToRgb24C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  RgbRowsToRgb<Rgb565Pixels, Rgb24Pixels>(dst, dstStride, src, srcStride, width, height);
}

// Green loses precision: level 33 of 63 widens to 132 and repacks as 132 >> 3 = 16, the same
// result as level 32.
void ConvertRgb565ToRgb555C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height) {
  RgbRowsToRgb<Rgb565Pixels, Rgb555Pixels>(dst, dstStride, src, srcStride, width, height);
}

// The unpacker must be the 555 one: 0x7FFF is white here, but read as 565 its red would be only 15
// of 31.
void ConvertRgb555ToYuv420C(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                            int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height) {
  RgbRowsToYuv420<Rgb555Pixels>(dstY, dstU, dstV, dstStrideY, dstStrideUV, src, srcStride, width,
                                height);
}

void ConvertRgb555ToYuy2C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  RgbRowsToPacked<Rgb555Pixels, Yuy2Lanes>(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb555ToYvyuC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  RgbRowsToPacked<Rgb555Pixels, YvyuLanes>(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb555ToUyvyC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  RgbRowsToPacked<Rgb555Pixels, UyvyLanes>(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb555ToVyuyC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  RgbRowsToPacked<Rgb555Pixels, VyuyLanes>(dst, dstStride, src, srcStride, width, height);
}

// The words 0x7FFF and 0xFFFF both become 248, 248, 248, 0.
void ConvertRgb555ToRgb32C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  RgbRowsToRgb<Rgb555Pixels, Rgb32Pixels>(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb555ToRgb24C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  RgbRowsToRgb<Rgb555Pixels, Rgb24Pixels>(dst, dstStride, src, srcStride, width, height);
}

// Green level 31 widens to 248 and repacks as 248 >> 2 = 62, not 63, so white 0x7FFF becomes
// 0xFFDF. Converting back restores 31.
void ConvertRgb555ToRgb565C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height) {
  RgbRowsToRgb<Rgb555Pixels, Rgb565Pixels>(dst, dstStride, src, srcStride, width, height);
}

}  // namespace pelorin
