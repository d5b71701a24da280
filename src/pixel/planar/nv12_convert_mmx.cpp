// MMX converters from NV12 to RGB24: groups of 8 pixels of both rows by the
// six-bit arithmetic, the pairs left over by the table arithmetic.
#include "pixel/planar/nv12_convert.h"

#include "pixel/core/mmx_asm.h"
#include "pixel/planar/nv12_rows.h"
#include "pixel/planar/planar_groups_mmx.h"
#include "pixel/planar/planar_rows.h"

namespace pelorin {

namespace {
// No filter: the averaging never acts.
using RgbMmx = RgbGroupMmx<TruncatingAverage>;
}  // namespace

void ConvertNv12ToRgb24Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                           int32_t srcStride, uint32_t width, int32_t height) {
  const mmx::EmmsOnExit emms;
  WalkNv12(Nv12Walk(dst, dstStride, src, srcStride, width, height), Rgb24Writer{}, RgbMmx{});
}
void ConvertNv12FieldsToRgb24Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                 int32_t srcStride, uint32_t width, int32_t height) {
  const mmx::EmmsOnExit emms;
  WalkNv12Fields(Nv12Walk(dst, dstStride, src, srcStride, width, height), Rgb24Writer{},
                 RgbMmx{});
}

}  // namespace pelorin
