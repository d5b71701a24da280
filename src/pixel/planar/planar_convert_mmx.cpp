// MMX progressive converters from planar 4:2:0: each names its writer and
// group kernel. The plane members are CopyPlaneMmx, which empties the MMX
// state itself.
#include "pixel/core/copy.h"
#include "pixel/planar/planar_convert.h"
#include "pixel/planar/planar_groups_mmx.h"
#include "pixel/planar/planar_rows.h"

namespace pelorin {

namespace {
// Progressive groups take no filter, so their averaging never acts.
using PackedMmx = PackedGroupMmx<TruncatingAverage>;
using RgbMmx = RgbGroupMmx<TruncatingAverage>;
}  // namespace

void ConvertYuv420ToYv12Mmx(PELORIN_YUV420_PARAMS) {
  // CopyPlaneMmx cleans up after each plane, so no guard is needed around the three copies.
  CopyThreePlanes<CopyPlaneMmx>(dst, dstStride, srcY, srcV, srcU, srcStrideY, srcStrideUV, width,
                                height);
}
void ConvertYuv420ToI420Mmx(PELORIN_YUV420_PARAMS) {
  CopyThreePlanes<CopyPlaneMmx>(dst, dstStride, srcY, srcU, srcV, srcStrideY, srcStrideUV, width,
                                height);
}
void ConvertYuv420ToYuy2Mmx(PELORIN_YUV420_PARAMS) {
  // The packed kernel only interleaves bytes, and without a filter its groups match the portable
  // writer exactly, so the place where groups end does not show in the output.
  ConvertBlocksMmx<Progressive>(PlanarFrame(PELORIN_YUV420_ARGS), Yuy2Writer{}, PackedMmx{});
}
void ConvertYuv420ToYvyuMmx(PELORIN_YUV420_PARAMS) {
  ConvertBlocksMmx<Progressive>(PlanarFrame(PELORIN_YUV420_ARGS), YvyuWriter{}, PackedMmx{});
}
void ConvertYuv420ToUyvyMmx(PELORIN_YUV420_PARAMS) {
  ConvertBlocksMmx<Progressive>(PlanarFrame(PELORIN_YUV420_ARGS), UyvyWriter{}, PackedMmx{});
}
void ConvertYuv420ToVyuyMmx(PELORIN_YUV420_PARAMS) {
  ConvertBlocksMmx<Progressive>(PlanarFrame(PELORIN_YUV420_ARGS), VyuyWriter{}, PackedMmx{});
}
void ConvertYuv420ToRgb32Mmx(PELORIN_YUV420_PARAMS) {
  // The chroma terms of four pairs are computed once and used for both rows. The leftover pairs go
  // through the portable writer rather than the group arithmetic.
  ConvertBlocksMmx<Progressive>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb32Writer{}, RgbMmx{});
}
void ConvertYuv420ToRgb24Mmx(PELORIN_YUV420_PARAMS) {
  ConvertBlocksMmx<Progressive>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb24Writer{}, RgbMmx{});
}
void ConvertYuv420ToRgb565Mmx(PELORIN_YUV420_PARAMS) {
  ConvertBlocksMmx<Progressive>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb565Writer{}, RgbMmx{});
}
void ConvertYuv420ToRgb555Mmx(PELORIN_YUV420_PARAMS) {
  ConvertBlocksMmx<Progressive>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb555Writer{}, RgbMmx{});
}
void ConvertYuv420ToRgb32LumaMmx(PELORIN_YUV420_PARAMS) {
  ConvertBlocksMmx<Progressive>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb32LumaWriter{}, RgbMmx{});
}
void ConvertYuv420ToNv12Mmx(PELORIN_YUV420_PARAMS) {
  // Declared before the conversion so that its destructor runs after the last MMX store.
  const mmx::EmmsOnExit emms;
  // Groups are 16 pairs here, two steps of eight, against 8 in the deinterlacing member. A row of
  // 24 pairs gets one group and leaves 8 pairs over.
  ConvertToNv12<CopyPlaneMmx>(PELORIN_YUV420_ARGS, UvGroupMmx<RoundingAverageMmx, 16>{});
}
void ConvertYuv420ToRgb32LumaKeyMmx(PELORIN_YUV420_PARAMS, uint32_t threshold) {
  // The comparison is strict: with a threshold of 100, luma 101 gives key byte 255 and luma 100
  // gives 0. A threshold of 255 therefore clears every key byte in the groups, while 256 sets them
  // all.
  ConvertBlocksMmx<Progressive>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb32LumaKeyWriter{{threshold}},
                                RgbMmx{});
}

}  // namespace pelorin
