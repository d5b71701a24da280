// Converters from planar 4:2:0 on 1920 x 1080 frames, into the destinations
// the surface asks for: Rgb32, Rgb24 and Yuy2, progressive and deinterlacing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "pixel/core/cpu_features.h"
#include "pixel/planar/planar_convert.h"

namespace pelorin {
namespace {

using ConvertFn = void (*)(uint8_t*, int32_t, const uint8_t*, const uint8_t*, const uint8_t*,
                           int32_t, int32_t, uint32_t, int32_t);

template <ConvertFn Convert, int kBytesPerPixel>
void BM_ConvertYuv420(benchmark::State& state) {
  InitPixelFunctions();
  const int32_t width = int32_t(state.range(0)), height = int32_t(state.range(1));
  std::vector<uint8_t> y(size_t(width) * height), u(size_t(width / 2) * (height / 2)),
      v(u.size());
  uint32_t seed = 1;
  for (auto* plane : {&y, &u, &v}) {
    for (auto& b : *plane) b = uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
  }
  const int32_t dstStride = width * kBytesPerPixel;
  std::vector<uint8_t> dst(size_t(dstStride) * height);
  for (auto _ : state) {
    Convert(dst.data(), dstStride, y.data(), u.data(), v.data(), width, width / 2, uint32_t(width),
            height);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * width * height);
}

#define PELORIN_PLANAR_BENCH(fn, bpp) \
  BENCHMARK(BM_ConvertYuv420<fn, bpp>)->Args({1920, 1080})->Unit(benchmark::kMillisecond)

PELORIN_PLANAR_BENCH(ConvertYuv420ToRgb32C, 4);
PELORIN_PLANAR_BENCH(ConvertYuv420ToRgb24C, 3);
PELORIN_PLANAR_BENCH(ConvertYuv420ToYuy2C, 2);
PELORIN_PLANAR_BENCH(ConvertYuv420ToRgb32DeinterlaceC, 4);
PELORIN_PLANAR_BENCH(ConvertYuv420ToRgb24DeinterlaceC, 3);
PELORIN_PLANAR_BENCH(ConvertYuv420ToYuy2DeinterlaceC, 2);

}  // namespace
}  // namespace pelorin
