// SSE2 deinterlacing converters from planar 4:2:0 to the plane and packed
// 4:2:2 destinations: the portable result, sixteen or thirty-two pixels at
// a time.
#include "pixel/core/copy.h"
#include "pixel/planar/planar_convert.h"
#include "pixel/planar/planar_groups_sse2.h"
#include "pixel/planar/planar_rows.h"

namespace pelorin {

void ConvertYuv420ToYv12DeinterlaceSse2(PELORIN_YUV420_PARAMS) {
  CopyThreePlanesDeinterlaced<CopyPlaneSse2, CopyPlaneDeinterlaceSse2>(
      dst, dstStride, srcY, srcV, srcU, srcStrideY, srcStrideUV, width, height);
}
void ConvertYuv420ToI420DeinterlaceSse2(PELORIN_YUV420_PARAMS) {
  CopyThreePlanesDeinterlaced<CopyPlaneSse2, CopyPlaneDeinterlaceSse2>(
      dst, dstStride, srcY, srcU, srcV, srcStrideY, srcStrideUV, width, height);
}
void ConvertYuv420ToYuy2DeinterlaceSse2(PELORIN_YUV420_PARAMS) {
  WalkRowPairs<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), Yuy2Writer{}, PackedGroupSse2{});
}
void ConvertYuv420ToYvyuDeinterlaceSse2(PELORIN_YUV420_PARAMS) {
  WalkRowPairs<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), YvyuWriter{}, PackedGroupSse2{});
}
void ConvertYuv420ToUyvyDeinterlaceSse2(PELORIN_YUV420_PARAMS) {
  WalkRowPairs<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), UyvyWriter{}, PackedGroupSse2{});
}
void ConvertYuv420ToVyuyDeinterlaceSse2(PELORIN_YUV420_PARAMS) {
  WalkRowPairs<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), VyuyWriter{}, PackedGroupSse2{});
}
// Nothing to gain over the portable member: it is the portable member.
void ConvertYuv420ToNv12DeinterlaceSse2(PELORIN_YUV420_PARAMS) {
  ConvertYuv420ToNv12DeinterlaceC(PELORIN_YUV420_ARGS);
}

}  // namespace pelorin
