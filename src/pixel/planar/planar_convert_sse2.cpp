// SSE2 progressive converters from planar 4:2:0: each names its writer,
// walk and group kernel.
#include "pixel/core/copy.h"
#include "pixel/planar/planar_convert.h"
#include "pixel/planar/planar_groups_sse2.h"
#include "pixel/planar/planar_rows.h"

namespace pelorin {

void ConvertYuv420ToYv12Sse2(PELORIN_YUV420_PARAMS) {
  // V before U again, as in the other Yv12 members; only the plane copier differs.
  CopyThreePlanes<CopyPlaneSse2>(dst, dstStride, srcY, srcV, srcU, srcStrideY, srcStrideUV,
                                 width, height);
}
void ConvertYuv420ToI420Sse2(PELORIN_YUV420_PARAMS) {
  CopyThreePlanes<CopyPlaneSse2>(dst, dstStride, srcY, srcU, srcV, srcStrideY, srcStrideUV,
                                 width, height);
}
void ConvertYuv420ToYuy2Sse2(PELORIN_YUV420_PARAMS) {
  // Groups are 16 pairs, so a 50-pixel row gets one group and leaves 9 of its 25 pairs to the
  // writer. Rows narrower than 32 pixels never reach the kernel.
  WalkRowPairs<Progressive>(PlanarFrame(PELORIN_YUV420_ARGS), Yuy2Writer{}, PackedGroupSse2{});
}
void ConvertYuv420ToYvyuSse2(PELORIN_YUV420_PARAMS) {
  WalkRowPairs<Progressive>(PlanarFrame(PELORIN_YUV420_ARGS), YvyuWriter{}, PackedGroupSse2{});
}
void ConvertYuv420ToUyvySse2(PELORIN_YUV420_PARAMS) {
  WalkRowPairs<Progressive>(PlanarFrame(PELORIN_YUV420_ARGS), UyvyWriter{}, PackedGroupSse2{});
}
void ConvertYuv420ToVyuySse2(PELORIN_YUV420_PARAMS) {
  WalkRowPairs<Progressive>(PlanarFrame(PELORIN_YUV420_ARGS), VyuyWriter{}, PackedGroupSse2{});
}
void ConvertYuv420ToRgb32Sse2(PELORIN_YUV420_PARAMS) {
  // The kernel object carries the arithmetic constants, built once per call. Its groups are 8
  // pairs, half the packed size, and work in XMM registers, so no EmmsOnExit is needed.
  WalkRowPairs<Progressive>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb32Writer{}, RgbGroupSse2{});
}
void ConvertYuv420ToRgb24Sse2(PELORIN_YUV420_PARAMS) {
  // WalkRows selects the kernel's SingleRow overload, so chroma terms are computed afresh for each
  // row instead of being shared by a row pair. It takes no filter argument.
  WalkRows(PlanarFrame(PELORIN_YUV420_ARGS), Rgb24Writer{}, RgbGroupSse2{});
}
void ConvertYuv420ToRgb565Sse2(PELORIN_YUV420_PARAMS) {
  WalkRowPairs<Progressive>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb565Writer{}, RgbGroupSse2{});
}
void ConvertYuv420ToRgb555Sse2(PELORIN_YUV420_PARAMS) {
  WalkRowPairs<Progressive>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb555Writer{}, RgbGroupSse2{});
}
void ConvertYuv420ToRgb32LumaSse2(PELORIN_YUV420_PARAMS) {
  // The store also receives the unconverted luma bytes and writes them as each pixel's fourth
  // byte.
  WalkRowPairs<Progressive>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb32LumaWriter{}, RgbGroupSse2{});
}
// Nothing to gain over the portable member: it is the portable member.
void ConvertYuv420ToNv12Sse2(PELORIN_YUV420_PARAMS) { ConvertYuv420ToNv12C(PELORIN_YUV420_ARGS); }

}  // namespace pelorin
