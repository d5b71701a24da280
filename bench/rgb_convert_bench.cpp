// Converters from RGB: the planar and YUY2 outputs the surface asks for and
// the depth changes.
#include "pixel/rgb/rgb_convert.h"
#include "rgb_frame_bench.h"

namespace pelorin::bench {
namespace {

BENCHMARK(BM_FrameToYuv420<ConvertRgb32ToYuv420C, 4>)->ArgName("flip")->Arg(0)->Arg(1);
BENCHMARK(BM_FrameToYuv420<ConvertRgb24ToYuv420C, 3>)->ArgName("flip")->Arg(0);
BENCHMARK(BM_FrameToSingle<ConvertRgb32ToYuy2C, 4, 2>)->ArgName("flip")->Arg(0);
BENCHMARK(BM_FrameToSingle<ConvertRgb24ToRgb32C, 3, 4>)->ArgName("flip")->Arg(0);
BENCHMARK(BM_FrameToSingle<ConvertRgb32ToRgb24C, 4, 3>)->ArgName("flip")->Arg(0);

}  // namespace
}  // namespace pelorin::bench
