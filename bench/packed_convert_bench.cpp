// Converters from YUY2 on whole 1920x1080 frames: to planar (progressive
// and deinterlacing, the surface's path) and to RGB32.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "pixel/packed/packed_convert.h"

namespace pelorin {
namespace {

constexpr uint32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;

std::vector<uint8_t> Pattern(size_t bytes) {
  std::vector<uint8_t> v(bytes);
  for (size_t i = 0; i < bytes; ++i) v[i] = static_cast<uint8_t>(i * 13 + (i >> 11));
  return v;
}

using ToPlanar = void (*)(uint8_t*, uint8_t*, uint8_t*, int32_t, int32_t, const uint8_t*, int32_t,
                          uint32_t, int32_t);
using ToSingle = void (*)(uint8_t*, int32_t, const uint8_t*, int32_t, uint32_t, int32_t);

template <ToPlanar Convert>
void BM_PackedToYuv420(benchmark::State& state) {
  const int32_t stride = static_cast<int32_t>(2 * kWidth);
  std::vector<uint8_t> src = Pattern(size_t(stride) * kHeight);
  std::vector<uint8_t> y(size_t(kWidth) * kHeight), u(y.size() / 4), v(y.size() / 4);
  for (auto _ : state) {
    Convert(y.data(), u.data(), v.data(), kWidth, kWidth / 2, src.data(), stride, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}

template <ToSingle Convert, uint32_t kOutBytes>
void BM_PackedToSingle(benchmark::State& state) {
  const int32_t stride = static_cast<int32_t>(2 * kWidth);
  std::vector<uint8_t> src = Pattern(size_t(stride) * kHeight);
  std::vector<uint8_t> dst(size_t(kWidth) * kOutBytes * kHeight);
  for (auto _ : state) {
    Convert(dst.data(), kWidth * kOutBytes, src.data(), stride, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}

BENCHMARK(BM_PackedToYuv420<ConvertYuy2ToYuv420C>);
BENCHMARK(BM_PackedToYuv420<ConvertYuy2ToYuv420DeinterlaceC>);
BENCHMARK(BM_PackedToSingle<ConvertYuy2ToRgb32C, 4>);
BENCHMARK(BM_PackedToSingle<ConvertYuy2ToRgb32DeinterlaceC, 4>);
BENCHMARK(BM_PackedToSingle<ConvertYuy2ToUyvyC, 2>);

}  // namespace
}  // namespace pelorin
