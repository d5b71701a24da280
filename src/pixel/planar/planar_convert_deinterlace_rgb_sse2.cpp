// SSE2 deinterlacing converters from planar 4:2:0 to RGB: groups of 16
// pixels of both rows by the six-bit arithmetic, the pairs left over as the
// portable members convert them.
#include "pixel/planar/planar_convert.h"
#include "pixel/planar/planar_groups_sse2.h"
#include "pixel/planar/planar_rows.h"

namespace pelorin {

void ConvertYuv420ToRgb32DeinterlaceSse2(PELORIN_YUV420_PARAMS) {
  WalkRowPairsDeinterlaced(PlanarFrame(PELORIN_YUV420_ARGS), RgbWriter<Rgb32Pixel>{},
                           RgbGroupSse2{});
}
// The first and last row pairs stay wholly portable for this writer.
void ConvertYuv420ToRgb24DeinterlaceSse2(PELORIN_YUV420_PARAMS) {
  WalkRowPairsDeinterlaced(PlanarFrame(PELORIN_YUV420_ARGS), RgbWriter<Rgb24Pixel>{},
                           InnerRgbGroupSse2{});
}
void ConvertYuv420ToRgb565DeinterlaceSse2(PELORIN_YUV420_PARAMS) {
  WalkRowPairsDeinterlaced(PlanarFrame(PELORIN_YUV420_ARGS), RgbWriter<Rgb565Pixel>{},
                           RgbGroupSse2{});
}
void ConvertYuv420ToRgb555DeinterlaceSse2(PELORIN_YUV420_PARAMS) {
  WalkRowPairsDeinterlaced(PlanarFrame(PELORIN_YUV420_ARGS), RgbWriter<Rgb555Pixel>{},
                           RgbGroupSse2{});
}
void ConvertYuv420ToRgb32LumaDeinterlaceSse2(PELORIN_YUV420_PARAMS) {
  WalkRowPairsDeinterlaced(PlanarFrame(PELORIN_YUV420_ARGS), RgbWriter<Rgb32LumaPixel>{},
                           RgbGroupSse2{});
}

}  // namespace pelorin
