// MMX deinterlacing converters from planar 4:2:0: truncating averages in
// groups (each filtered byte 0 to 2 below the portable one), the pairs left
// over as the portable members convert them. The Nv12 plane rounds, as the
// portable member does.
#include "pixel/core/copy.h"
#include "pixel/planar/planar_convert.h"
#include "pixel/planar/planar_groups_mmx.h"
#include "pixel/planar/planar_rows.h"

namespace pelorin {

namespace {
using PackedMmx = PackedGroupMmx<TruncatingAverage>;
using RgbMmx = RgbGroupMmx<TruncatingAverage>;
}  // namespace

// There is no EmmsOnExit in this member or the I420 one, so both copiers must leave the MMX state
// empty themselves.
void ConvertYuv420ToYv12DeinterlaceMmx(PELORIN_YUV420_PARAMS) {
  CopyThreePlanesDeinterlaced<CopyPlaneMmx, CopyPlaneDeinterlaceMmx>(
      dst, dstStride, srcY, srcV, srcU, srcStrideY, srcStrideUV, width, height);
}
void ConvertYuv420ToI420DeinterlaceMmx(PELORIN_YUV420_PARAMS) {
  CopyThreePlanesDeinterlaced<CopyPlaneMmx, CopyPlaneDeinterlaceMmx>(
      dst, dstStride, srcY, srcU, srcV, srcStrideY, srcStrideUV, width, height);
}
void ConvertYuv420ToYuy2DeinterlaceMmx(PELORIN_YUV420_PARAMS) {
  // A group is 8 pairs, so a 50-pixel row has 25 pairs: three groups and one pair for the writer.
  // Averaging 10 and 13 gives 11 inside a group but 12 in that last pair.
  ConvertBlocksMmx<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), Yuy2Writer{}, PackedMmx{});
}
void ConvertYuv420ToYvyuDeinterlaceMmx(PELORIN_YUV420_PARAMS) {
  ConvertBlocksMmx<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), YvyuWriter{}, PackedMmx{});
}
void ConvertYuv420ToUyvyDeinterlaceMmx(PELORIN_YUV420_PARAMS) {
  ConvertBlocksMmx<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), UyvyWriter{}, PackedMmx{});
}
void ConvertYuv420ToVyuyDeinterlaceMmx(PELORIN_YUV420_PARAMS) {
  ConvertBlocksMmx<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), VyuyWriter{}, PackedMmx{});
}
void ConvertYuv420ToRgb32DeinterlaceMmx(PELORIN_YUV420_PARAMS) {
  // RGB groups hold 4 pairs, half a packed group; 25 pairs make six groups and one left over.
  // ConvertBlocksMmx empties the MMX state when the walk returns.
  ConvertBlocksMmx<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb32Writer{}, RgbMmx{});
}
void ConvertYuv420ToRgb24DeinterlaceMmx(PELORIN_YUV420_PARAMS) {
  ConvertBlocksMmx<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb24Writer{}, RgbMmx{});
}
void ConvertYuv420ToRgb565DeinterlaceMmx(PELORIN_YUV420_PARAMS) {
  ConvertBlocksMmx<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb565Writer{}, RgbMmx{});
}
void ConvertYuv420ToRgb555DeinterlaceMmx(PELORIN_YUV420_PARAMS) {
  ConvertBlocksMmx<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb555Writer{}, RgbMmx{});
}
void ConvertYuv420ToRgb32LumaDeinterlaceMmx(PELORIN_YUV420_PARAMS) {
  ConvertBlocksMmx<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb32LumaWriter{}, RgbMmx{});
}
void ConvertYuv420ToNv12DeinterlaceMmx(PELORIN_YUV420_PARAMS) {
  // UvGroupMmx leaves the MMX registers in use, and they alias the x87 stack. The guard must
  // outlive the conversion, or later floating-point code could fail.
  const mmx::EmmsOnExit emms;
  // The group size must be a multiple of 8, since the kernel stores eight pairs per step.
  // ConvertYuv420ToNv12DeinterlaceSse calls this member and shares its bytes.
  ConvertToNv12Deinterlaced<CopyPlaneMmx, CopyPlaneDeinterlaceMmx>(
      PELORIN_YUV420_ARGS, UvGroupMmx<RoundingAverageMmx, 8>{});
}

}  // namespace pelorin
