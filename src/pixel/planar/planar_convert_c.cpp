// Portable converters from planar 4:2:0: each names its writer and walk.
#include "pixel/planar/planar_convert.h"

#include "pixel/core/copy.h"
#include "pixel/planar/planar_rows.h"

namespace pelorin {

// Progressive.

void ConvertYuv420ToYv12C(PELORIN_YUV420_PARAMS) {
  // The chroma planes are passed in the order the destination stores them, so srcV comes before
  // srcU here. Swapping them still compiles and exchanges the two colour differences in the
  // picture.
  CopyThreePlanes<CopyPlaneC>(dst, dstStride, srcY, srcV, srcU, srcStrideY, srcStrideUV, width,
                              height);
}
// Same copy as the Yv12 member with the U plane ahead of the V plane, the only difference between
// the two layouts.
void ConvertYuv420ToI420C(PELORIN_YUV420_PARAMS) {
  CopyThreePlanes<CopyPlaneC>(dst, dstStride, srcY, srcU, srcV, srcStrideY, srcStrideUV, width,
                              height);
}
void ConvertYuv420ToYuy2C(PELORIN_YUV420_PARAMS) {
  // No group kernel is passed, so the writer converts every pixel pair itself. The vector members
  // hand it just the pairs after their last whole group, which makes its bytes part of their
  // output too.
  WalkRowPairs<Progressive>(PlanarFrame(PELORIN_YUV420_ARGS), Yuy2Writer{});
}
void ConvertYuv420ToYvyuC(PELORIN_YUV420_PARAMS) {
  WalkRowPairs<Progressive>(PlanarFrame(PELORIN_YUV420_ARGS), YvyuWriter{});
}
// Chroma leads each pair here, U Y V Y, where Yuy2 has Y U Y V; the walk is the same and the
// writer type alone fixes the byte order.
void ConvertYuv420ToUyvyC(PELORIN_YUV420_PARAMS) {
  WalkRowPairs<Progressive>(PlanarFrame(PELORIN_YUV420_ARGS), UyvyWriter{});
}
void ConvertYuv420ToVyuyC(PELORIN_YUV420_PARAMS) {
  WalkRowPairs<Progressive>(PlanarFrame(PELORIN_YUV420_ARGS), VyuyWriter{});
}
void ConvertYuv420ToRgb32C(PELORIN_YUV420_PARAMS) {
  WalkRowPairs<Progressive>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb32Writer{});
}
void ConvertYuv420ToRgb24C(PELORIN_YUV420_PARAMS) {
  WalkRowPairs<Progressive>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb24Writer{});
}
void ConvertYuv420ToRgb565C(PELORIN_YUV420_PARAMS) {
  WalkRowPairs<Progressive>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb565Writer{});
}
void ConvertYuv420ToRgb555C(PELORIN_YUV420_PARAMS) {
  WalkRowPairs<Progressive>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb555Writer{});
}
void ConvertYuv420ToRgb32LumaC(PELORIN_YUV420_PARAMS) {
  WalkRowPairs<Progressive>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb32LumaWriter{});
}
// Takes the raw arguments instead of a PlanarFrame and walker. ConvertYuv420ToNv12Sse2 forwards
// here, so a change also alters that member.
void ConvertYuv420ToNv12C(PELORIN_YUV420_PARAMS) {
  ConvertToNv12<CopyPlaneC>(PELORIN_YUV420_ARGS);
}
void ConvertYuv420ToRgb32LumaKeyC(PELORIN_YUV420_PARAMS, uint32_t threshold) {
  // The threshold ends up in writer.fourth.threshold, the field the MMX store reads as well.
  WalkRowPairs<Progressive>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb32LumaKeyWriter{{threshold}});
}

// Deinterlacing.

void ConvertYuv420ToYv12DeinterlaceC(PELORIN_YUV420_PARAMS) {
  // Two copiers are supplied, a plain one and a filtering one. V still precedes U, as in the
  // progressive Yv12 member.
  CopyThreePlanesDeinterlaced<CopyPlaneC, CopyPlaneDeinterlaceC>(
      dst, dstStride, srcY, srcV, srcU, srcStrideY, srcStrideUV, width, height);
}
void ConvertYuv420ToI420DeinterlaceC(PELORIN_YUV420_PARAMS) {
  CopyThreePlanesDeinterlaced<CopyPlaneC, CopyPlaneDeinterlaceC>(
      dst, dstStride, srcY, srcU, srcV, srcStrideY, srcStrideUV, width, height);
}
void ConvertYuv420ToYuy2DeinterlaceC(PELORIN_YUV420_PARAMS) {
  // The filter averages round up: rows above and below of 10 and 13 give 12, and blending that
  // with a centre of 20 gives 16.
  WalkRowPairs<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), Yuy2Writer{});
}
void ConvertYuv420ToYvyuDeinterlaceC(PELORIN_YUV420_PARAMS) {
  WalkRowPairs<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), YvyuWriter{});
}
void ConvertYuv420ToUyvyDeinterlaceC(PELORIN_YUV420_PARAMS) {
  WalkRowPairs<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), UyvyWriter{});
}
void ConvertYuv420ToVyuyDeinterlaceC(PELORIN_YUV420_PARAMS) {
  WalkRowPairs<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), VyuyWriter{});
}
void ConvertYuv420ToRgb32DeinterlaceC(PELORIN_YUV420_PARAMS) {
  // The first and last row pairs carry their chroma as an EdgeRow. Without a group kernel each
  // pixel pair takes that edge row alone, while the SSE2 groups average it with its neighbour.
  WalkRowPairs<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb32Writer{});
}
void ConvertYuv420ToRgb24DeinterlaceC(PELORIN_YUV420_PARAMS) {
  WalkRowPairs<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb24Writer{});
}
void ConvertYuv420ToRgb565DeinterlaceC(PELORIN_YUV420_PARAMS) {
  WalkRowPairs<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb565Writer{});
}
void ConvertYuv420ToRgb555DeinterlaceC(PELORIN_YUV420_PARAMS) {
  WalkRowPairs<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb555Writer{});
}
void ConvertYuv420ToRgb32LumaDeinterlaceC(PELORIN_YUV420_PARAMS) {
  WalkRowPairs<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), Rgb32LumaWriter{});
}
// ConvertYuv420ToNv12DeinterlaceSse2 returns exactly these bytes because it calls this member.
void ConvertYuv420ToNv12DeinterlaceC(PELORIN_YUV420_PARAMS) {
  ConvertToNv12Deinterlaced<CopyPlaneC, CopyPlaneDeinterlaceC>(PELORIN_YUV420_ARGS);
}
void ConvertYuv420ToRgb32LumaKeyDeinterlaceC(PELORIN_YUV420_PARAMS, uint32_t threshold) {
  WalkRowPairs<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS),
                           Rgb32LumaKeyWriter{{threshold}});
}

}  // namespace pelorin
