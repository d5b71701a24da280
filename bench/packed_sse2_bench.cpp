// The SSE2 converters from YUY2 and UYVY beside their portable twins.
#include "pixel/packed/packed_convert.h"
#include "rgb_frame_bench.h"

namespace pelorin::bench {
namespace {

// Times SSE2 converters from packed 4:2:2 next to portable ones, over the sizes that FrameSizes
// adds to each registration. A portable row is followed by the SSE2 row for the same conversion,
// and the template numbers give bytes per pixel for the source and, with single-buffer output, the
// destination.
BENCHMARK(BM_SizedToYuv420<ConvertYuy2ToYuv420C, 2>)->Apply(FrameSizes);
BENCHMARK(BM_SizedToYuv420<ConvertYuy2ToYuv420Sse2, 2>)->Apply(FrameSizes);
BENCHMARK(BM_SizedToYuv420<ConvertYuy2ToYuv420DeinterlaceC, 2>)->Apply(FrameSizes);
BENCHMARK(BM_SizedToYuv420<ConvertYuy2ToYuv420DeinterlaceSse2, 2>)->Apply(FrameSizes);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToRgb32C, 2, 4>)->Apply(FrameSizes);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToRgb32Sse2, 2, 4>)->Apply(FrameSizes);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToRgb24C, 2, 3>)->Apply(FrameSizes);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToRgb24Sse2, 2, 3>)->Apply(FrameSizes);
// Registered without a portable row, so this list gives its speed but no ratio.
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToRgb565Sse2, 2, 2>)->Apply(FrameSizes);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToRgb32DeinterlaceC, 2, 4>)->Apply(FrameSizes);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToRgb32DeinterlaceSse2, 2, 4>)->Apply(FrameSizes);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToRgb32C, 2, 4>)->Apply(FrameSizes);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToRgb32Sse2, 2, 4>)->Apply(FrameSizes);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToUyvyC, 2, 2>)->Apply(FrameSizes);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToUyvySse2, 2, 2>)->Apply(FrameSizes);
// Also stands alone: a deinterlacing byte reordering with 2 bytes per pixel on both sides.
BENCHMARK(BM_SizedToSingle<ConvertUyvyToYvyuDeinterlaceSse2, 2, 2>)->Apply(FrameSizes);

}  // namespace
}  // namespace pelorin::bench
