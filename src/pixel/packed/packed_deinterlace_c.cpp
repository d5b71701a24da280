// Portable deinterlacing converters from packed 4:2:2.

#include "pixel/core/copy.h"
#include "pixel/packed/packed_convert.h"
#include "pixel/packed/packed_rows.h"

namespace pelorin {

// Converts interlaced packed 4:2:2 sources in Yuy2 or Uyvy order to planar 4:2:0, other packed
// orders or RGB while deinterlacing, in portable code. The templates are those of the progressive
// converters; choosing Deinterlaced as the row policy is what adds the filtering, while lanes and
// pixel types keep their roles. Where source and target order agree, a deinterlacing plane copy
// does the work, and the Uyvy form forwards to the Yuy2 one. Callers choose these functions
// explicitly, as no argument says whether a frame is interlaced.
void ConvertYuy2ToYuv420DeinterlaceC(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV,
                                     int32_t dstStrideY, int32_t dstStrideUV, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height) {
  PackedToYuv420<Deinterlaced, Yuy2Lanes>(dstY, dstU, dstV, dstStrideY, dstStrideUV, src,
                                              srcStride, width, height);
}

// Even with equal byte orders this is no plain copy, because the rows still pass through the
// deinterlacing filter; replacing it with CopyPlaneC would leave the interlacing in the picture.
void ConvertYuy2ToYuy2DeinterlaceC(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                   int32_t srcStride, uint32_t width, int32_t height) {
  // The filter works on bytes, so the pixel width is doubled: 352 pixels make 704 bytes per row.
  CopyPlaneDeinterlaceC(dst, dstStride, src, srcStride, 2 * width, height);
}

void ConvertYuy2ToYvyuDeinterlaceC(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                   int32_t srcStride, uint32_t width, int32_t height) {
  // Deinterlaces and exchanges U with V in one pass over the image, so no intermediate frame is
  // needed. Apart from the filtering, a group 1 2 3 4 is laid out as 1 4 3 2.
  PackedToPacked<Deinterlaced, Yuy2Lanes, YvyuLanes>(dst, dstStride, src, srcStride,
                                                                     width, height);
}

void ConvertYuy2ToUyvyDeinterlaceC(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                   int32_t srcStride, uint32_t width, int32_t height) {
  // The byte movement is the pair swap of the progressive version, 1 2 3 4 to 2 1 4 3, applied to
  // filtered samples.
  PackedToPacked<Deinterlaced, Yuy2Lanes, UyvyLanes>(dst, dstStride, src, srcStride,
                                                                     width, height);
}

void ConvertYuy2ToVyuyDeinterlaceC(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                   int32_t srcStride, uint32_t width, int32_t height) {
  // Places V first, so samples 1 2 3 4 are stored as 4 1 2 3.
  PackedToPacked<Deinterlaced, Yuy2Lanes, VyuyLanes>(dst, dstStride, src, srcStride,
                                                                     width, height);
}

void ConvertYuy2ToRgb32DeinterlaceC(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                    int32_t srcStride, uint32_t width, int32_t height) {
  // The row policy is the sole difference from ConvertYuy2ToRgb32C, so a fix to colour handling in
  // the template reaches both variants.
  PackedToRgb<Deinterlaced, Yuy2Lanes, Rgb32Pixels>(dst, dstStride, src, srcStride,
                                                                    width, height);
}

void ConvertYuy2ToRgb24DeinterlaceC(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                    int32_t srcStride, uint32_t width, int32_t height) {
  // Each output pixel takes three bytes, so 352 pixels fill 1056 bytes of a dst row.
  PackedToRgb<Deinterlaced, Yuy2Lanes, Rgb24Pixels>(dst, dstStride, src, srcStride,
                                                                    width, height);
}

void ConvertYuy2ToRgb565DeinterlaceC(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height) {
  // Colour is cut to 5-6-5 bits, so the filtered values cannot be recovered exactly from dst.
  PackedToRgb<Deinterlaced, Yuy2Lanes, Rgb565Pixels>(dst, dstStride, src, srcStride,
                                                                     width, height);
}

void ConvertYuy2ToRgb555DeinterlaceC(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height) {
  // Two bytes a pixel as with 565, but with five bits for green, so the two outputs are not
  // interchangeable.
  PackedToRgb<Deinterlaced, Yuy2Lanes, Rgb555Pixels>(dst, dstStride, src, srcStride,
                                                                     width, height);
}

void ConvertUyvyToYuv420DeinterlaceC(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV,
                                     int32_t dstStrideY, int32_t dstStrideUV, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height) {
  // UyvyLanes takes luma from the second and fourth bytes and chroma from the first and third.
  // Both chroma planes use the one dstStrideUV, while luma has its own stride.
  PackedToYuv420<Deinterlaced, UyvyLanes>(dstY, dstU, dstV, dstStrideY, dstStrideUV, src,
                                              srcStride, width, height);
}

// Forwarding is correct because each byte keeps its position in the row: U stays in the first byte
// of its group and luma in the second. A filter that treated luma and chroma differently would
// break this, as the callee would then take chroma for luma.
void ConvertUyvyToUyvyDeinterlaceC(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                   int32_t srcStride, uint32_t width, int32_t height) {
  // The filter treats every byte alike, whatever the order.
  ConvertYuy2ToYuy2DeinterlaceC(dst, dstStride, src, srcStride, width, height);
}

void ConvertUyvyToYvyuDeinterlaceC(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                   int32_t srcStride, uint32_t width, int32_t height) {
  // Stores the filtered samples rotated left by one, so U Y0 V Y1 as 1 2 3 4 is written as 2 3 4
  // 1.
  PackedToPacked<Deinterlaced, UyvyLanes, YvyuLanes>(dst, dstStride, src, srcStride,
                                                                     width, height);
}

void ConvertUyvyToVyuyDeinterlaceC(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                   int32_t srcStride, uint32_t width, int32_t height) {
  // Keeps luma in the second and fourth bytes and exchanges the chroma around it, 1 2 3 4 becoming
  // 3 2 1 4.
  PackedToPacked<Deinterlaced, UyvyLanes, VyuyLanes>(dst, dstStride, src, srcStride,
                                                                     width, height);
}

void ConvertUyvyToRgb32DeinterlaceC(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                    int32_t srcStride, uint32_t width, int32_t height) {
  // Two neighbouring pixels share one U and V, so colour detail across the row stays at half
  // resolution even though every output pixel is complete.
  PackedToRgb<Deinterlaced, UyvyLanes, Rgb32Pixels>(dst, dstStride, src, srcStride,
                                                                    width, height);
}

void ConvertUyvyToRgb24DeinterlaceC(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                    int32_t srcStride, uint32_t width, int32_t height) {
  PackedToRgb<Deinterlaced, UyvyLanes, Rgb24Pixels>(dst, dstStride, src, srcStride,
                                                                    width, height);
}

void ConvertUyvyToRgb565DeinterlaceC(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height) {
  // The source lanes and the pixel layout are independent template choices, which is why this
  // differs from the Yuy2 version in one argument.
  PackedToRgb<Deinterlaced, UyvyLanes, Rgb565Pixels>(dst, dstStride, src, srcStride,
                                                                     width, height);
}

void ConvertUyvyToRgb555DeinterlaceC(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                     int32_t srcStride, uint32_t width, int32_t height) {
  // A row takes as many bytes as the source row, 704 for 352 pixels, though each 16-bit unit now
  // holds a whole pixel.
  PackedToRgb<Deinterlaced, UyvyLanes, Rgb555Pixels>(dst, dstStride, src, srcStride,
                                                                     width, height);
}

}  // namespace pelorin
