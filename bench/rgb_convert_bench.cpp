// Converters from RGB on whole 1920x1080 frames: the planar and YUY2
// outputs the surface asks for, top-down and flipped.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "pixel/rgb/rgb_convert.h"

namespace pelorin {
namespace {

constexpr uint32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;

std::vector<uint8_t> Pattern(size_t bytes) {
  std::vector<uint8_t> v(bytes);
  for (size_t i = 0; i < bytes; ++i) v[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
  return v;
}

using ToPlanar = void (*)(uint8_t*, uint8_t*, uint8_t*, int32_t, int32_t, const uint8_t*, int32_t,
                          uint32_t, int32_t);
using ToSingle = void (*)(uint8_t*, int32_t, const uint8_t*, int32_t, uint32_t, int32_t);

// range(0): 1 flips the frame (a negative height).
template <ToPlanar Convert, uint32_t kPixelBytes>
void BM_RgbToYuv420(benchmark::State& state) {
  const int32_t height = state.range(0) ? -kHeight : kHeight;
  const int32_t stride = static_cast<int32_t>(kWidth * kPixelBytes);
  std::vector<uint8_t> src = Pattern(size_t(stride) * kHeight);
  std::vector<uint8_t> y(size_t(kWidth) * kHeight), u(y.size() / 4), v(y.size() / 4);
  for (auto _ : state) {
    Convert(y.data(), u.data(), v.data(), kWidth, kWidth / 2, src.data(), stride, kWidth, height);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}

template <ToSingle Convert, uint32_t kPixelBytes, uint32_t kOutBytes>
void BM_RgbToSingle(benchmark::State& state) {
  const int32_t height = state.range(0) ? -kHeight : kHeight;
  const int32_t stride = static_cast<int32_t>(kWidth * kPixelBytes);
  std::vector<uint8_t> src = Pattern(size_t(stride) * kHeight);
  std::vector<uint8_t> dst(size_t(kWidth) * kOutBytes * kHeight);
  for (auto _ : state) {
    Convert(dst.data(), kWidth * kOutBytes, src.data(), stride, kWidth, height);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}

BENCHMARK(BM_RgbToYuv420<ConvertRgb32ToYuv420C, 4>)->Arg(0)->Arg(1);
BENCHMARK(BM_RgbToYuv420<ConvertRgb24ToYuv420C, 3>)->Arg(0);
BENCHMARK(BM_RgbToSingle<ConvertRgb32ToYuy2C, 4, 2>)->Arg(0);
BENCHMARK(BM_RgbToSingle<ConvertRgb24ToRgb32C, 3, 4>)->Arg(0);
BENCHMARK(BM_RgbToSingle<ConvertRgb32ToRgb24C, 4, 3>)->Arg(0);

}  // namespace
}  // namespace pelorin
