// Portable converters from NV12 to RGB24: the table arithmetic throughout.
#include "pixel/planar/nv12_convert.h"

#include "pixel/planar/nv12_rows.h"
#include "pixel/planar/planar_rows.h"

namespace pelorin {

// Both converters gather their arguments in an Nv12Walk and pass no kernel, so the NoGroups
// default leaves the pixel pairs to Rgb24Writer.
void ConvertNv12ToRgb24C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height) {
  WalkNv12(Nv12Walk(dst, dstStride, src, srcStride, width, height), Rgb24Writer{});
}
void ConvertNv12FieldsToRgb24C(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                               int32_t srcStride, uint32_t width, int32_t height) {
  // At height 480, field 2 luma starts at source row 240 and the chroma areas at rows 480 and 608,
  // because 240 rounds up to 256.
  WalkNv12Fields(Nv12Walk(dst, dstStride, src, srcStride, width, height), Rgb24Writer{});
}

}  // namespace pelorin
