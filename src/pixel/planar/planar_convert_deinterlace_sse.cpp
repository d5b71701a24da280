// SSE deinterlacing converters from planar 4:2:0: MMX registers with the
// rounding byte average (PAVGB, exactly the portable filters) and
// non-temporal prefetches of the next group; the RGB groups by the six-bit
// arithmetic, the pairs left over as the portable members convert them.
#include "pixel/core/copy.h"
#include "pixel/planar/planar_convert.h"
#include "pixel/planar/planar_groups_mmx.h"
#include "pixel/planar/planar_rows.h"

namespace pelorin {

namespace {
using PackedSse = PackedGroupMmx<ByteAverageSse>;
using RgbSse = RgbGroupMmx<ByteAverageSse>;
}  // namespace

void ConvertYuv420ToYv12DeinterlaceSse(PELORIN_YUV420_PARAMS) {
  CopyThreePlanesDeinterlaced<CopyPlaneMmx, CopyPlaneDeinterlaceSse>(
      dst, dstStride, srcY, srcV, srcU, srcStrideY, srcStrideUV, width, height);
}
void ConvertYuv420ToI420DeinterlaceSse(PELORIN_YUV420_PARAMS) {
  CopyThreePlanesDeinterlaced<CopyPlaneMmx, CopyPlaneDeinterlaceSse>(
      dst, dstStride, srcY, srcU, srcV, srcStrideY, srcStrideUV, width, height);
}
void ConvertYuv420ToYuy2DeinterlaceSse(PELORIN_YUV420_PARAMS) {
  ConvertBlocksMmx<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), Yuy2Writer{}, PackedSse{});
}
void ConvertYuv420ToYvyuDeinterlaceSse(PELORIN_YUV420_PARAMS) {
  ConvertBlocksMmx<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), YvyuWriter{}, PackedSse{});
}
void ConvertYuv420ToUyvyDeinterlaceSse(PELORIN_YUV420_PARAMS) {
  ConvertBlocksMmx<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), UyvyWriter{}, PackedSse{});
}
void ConvertYuv420ToVyuyDeinterlaceSse(PELORIN_YUV420_PARAMS) {
  ConvertBlocksMmx<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), VyuyWriter{}, PackedSse{});
}
void ConvertYuv420ToRgb32DeinterlaceSse(PELORIN_YUV420_PARAMS) {
  ConvertBlocksMmx<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb32Writer{}, RgbSse{});
}
void ConvertYuv420ToRgb24DeinterlaceSse(PELORIN_YUV420_PARAMS) {
  ConvertBlocksMmx<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb24Writer{}, RgbSse{});
}
void ConvertYuv420ToRgb565DeinterlaceSse(PELORIN_YUV420_PARAMS) {
  ConvertBlocksMmx<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb565Writer{}, RgbSse{});
}
void ConvertYuv420ToRgb555DeinterlaceSse(PELORIN_YUV420_PARAMS) {
  ConvertBlocksMmx<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb555Writer{}, RgbSse{});
}
void ConvertYuv420ToRgb32LumaDeinterlaceSse(PELORIN_YUV420_PARAMS) {
  ConvertBlocksMmx<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb32LumaWriter{}, RgbSse{});
}
// The MMX member's bytes under the SSE slot.
void ConvertYuv420ToNv12DeinterlaceSse(PELORIN_YUV420_PARAMS) {
  ConvertYuv420ToNv12DeinterlaceMmx(PELORIN_YUV420_ARGS);
}

}  // namespace pelorin
