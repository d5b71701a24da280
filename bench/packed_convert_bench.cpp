// Converters from YUY2: to planar (progressive and deinterlacing, the
// surface's path), to RGB32 and a byte reordering.
#include "pixel/packed/packed_convert.h"
#include "rgb_frame_bench.h"

namespace pelorin::bench {
namespace {

BENCHMARK(BM_FrameToYuv420<ConvertYuy2ToYuv420C, 2>)->ArgName("flip")->Arg(0);
BENCHMARK(BM_FrameToYuv420<ConvertYuy2ToYuv420DeinterlaceC, 2>)->ArgName("flip")->Arg(0)->Arg(1);
BENCHMARK(BM_FrameToSingle<ConvertYuy2ToRgb32C, 2, 4>)->ArgName("flip")->Arg(0);
BENCHMARK(BM_FrameToSingle<ConvertYuy2ToRgb32DeinterlaceC, 2, 4>)->ArgName("flip")->Arg(0);
BENCHMARK(BM_FrameToSingle<ConvertYuy2ToUyvyC, 2, 2>)->ArgName("flip")->Arg(0);

}  // namespace
}  // namespace pelorin::bench
