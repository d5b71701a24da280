// SSE2 deinterlacing converters from planar 4:2:0 to RGB: groups of 16
// pixels of both rows by the six-bit arithmetic, the pairs left over as the
// portable members convert them.
#include "pixel/planar/planar_convert.h"
#include "pixel/planar/planar_groups_sse2.h"
#include "pixel/planar/planar_rows.h"

namespace pelorin {

void ConvertYuv420ToRgb32DeinterlaceSse2(PELORIN_YUV420_PARAMS) {
  WalkRowPairs<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb32Writer{},
                           RgbGroupSse2{});
}
// The first and last row pairs stay wholly portable for this writer.
void ConvertYuv420ToRgb24DeinterlaceSse2(PELORIN_YUV420_PARAMS) {
  WalkRowPairs<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb24Writer{},
                           InnerRgbGroupSse2{});
}
void ConvertYuv420ToRgb565DeinterlaceSse2(PELORIN_YUV420_PARAMS) {
  WalkRowPairs<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb565Writer{},
                           RgbGroupSse2{});
}
void ConvertYuv420ToRgb555DeinterlaceSse2(PELORIN_YUV420_PARAMS) {
  WalkRowPairs<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb555Writer{},
                           RgbGroupSse2{});
}
void ConvertYuv420ToRgb32LumaDeinterlaceSse2(PELORIN_YUV420_PARAMS) {
  WalkRowPairs<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb32LumaWriter{},
                           RgbGroupSse2{});
}

}  // namespace pelorin
