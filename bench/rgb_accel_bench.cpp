// The accelerated converters from RGB beside their portable twins.
#include "pixel/rgb/rgb_convert.h"
#include "rgb_frame_bench.h"

namespace pelorin::bench {
namespace {

// Each converter is a template argument, with its bytes per source pixel and, for the YUY2 pairs,
// per output pixel; these must match the converter, because the runners size buffers and strides
// from them. FrameSizes gives every row the same four unflipped frames, so versions compare
// directly.
BENCHMARK(BM_SizedToYuv420<ConvertRgb32ToYuv420C, 4>)->Apply(FrameSizes);
BENCHMARK(BM_SizedToYuv420<ConvertRgb32ToYuv420Mmx, 4>)->Apply(FrameSizes);
BENCHMARK(BM_SizedToYuv420<ConvertRgb32ToYuv420Sse2, 4>)->Apply(FrameSizes);
BENCHMARK(BM_SizedToYuv420<ConvertRgb24ToYuv420C, 3>)->Apply(FrameSizes);
BENCHMARK(BM_SizedToYuv420<ConvertRgb24ToYuv420Mmx, 3>)->Apply(FrameSizes);
BENCHMARK(BM_SizedToYuv420<ConvertRgb24ToYuv420Sse2, 3>)->Apply(FrameSizes);
BENCHMARK(BM_SizedToSingle<ConvertRgb32ToYuy2C, 4, 2>)->Apply(FrameSizes);
BENCHMARK(BM_SizedToSingle<ConvertRgb32ToYuy2Sse2, 4, 2>)->Apply(FrameSizes);
BENCHMARK(BM_SizedToSingle<ConvertRgb24ToYuy2C, 3, 2>)->Apply(FrameSizes);
BENCHMARK(BM_SizedToSingle<ConvertRgb24ToYuy2Sse2, 3, 2>)->Apply(FrameSizes);

}  // namespace
}  // namespace pelorin::bench
