// Planar 4:2:0 resizes per mode and preset, and the packed 4:2:2 bilinear
// resize, at a broadcast shrink and an SD-to-HD enlargement.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "scale/resize_yuv.h"

namespace pelorin {
namespace {

// Times the planar resizer over a grid of sizes and modes, and the packed one over the same sizes.
// Yuv420Frame owns three tightly packed planes, so each width doubles as the luma pitch the
// resizer is given. Buffers are filled before the timed loops, and both benchmarks count
// destination pixels, which makes their rates comparable.
struct Yuv420Frame {
  int width, height;
  std::vector<uint8_t> y, a, b;
  // Chroma sides are halved rounding down, 720x576 giving 360x288, so frame sides should be even.
  Yuv420Frame(int w, int h, uint8_t seed)
      : width(w), height(h), y(size_t(w) * h), a(size_t(w / 2) * (h / 2)),
        b(size_t(w / 2) * (h / 2)) {
    uint32_t s = seed * 2654435761u + 1;
    // The generator runs on from plane to plane, so the chroma planes do not repeat the luma; its
    // top byte is used because the high bits vary best.
    for (auto* plane : {&y, &a, &b})
      for (uint8_t& v : *plane) v = uint8_t((s = s * 1664525u + 1013904223u) >> 24);
  }
};

// Args: source width, height, destination width, height, mode.
void BM_ResizeYuv420Planes(benchmark::State& state) {
  Yuv420Frame src(int(state.range(0)), int(state.range(1)), 1);
  Yuv420Frame dst(int(state.range(2)), int(state.range(3)), 2);
  const uint32_t mode = uint32_t(state.range(4));
  for (auto _ : state) {
    ResizeYuv420Planes(src.y.data(), src.a.data(), src.b.data(), src.width, src.height,
                       src.width, dst.y.data(), dst.a.data(), dst.b.data(), dst.width,
                       dst.height, dst.width, mode);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * dst.width * dst.height);
}

void Yuv420Cases(benchmark::internal::Benchmark* b) {
  // Ten modes at two size changes make twenty runs. The argument order has to follow the range
  // indices read above.
  for (int64_t mode : {0, 1, 2, 3, 4, 5, 6, 0xff00, 0xff01, 0xff02}) {
    b->Args({1920, 1080, 1280, 720, mode});
    b->Args({720, 576, 1920, 1080, mode});
  }
  b->ArgNames({"sw", "sh", "dw", "dh", "mode"});
}
BENCHMARK(BM_ResizeYuv420Planes)->Apply(Yuv420Cases)->Unit(benchmark::kMillisecond);

void BM_BilinearResizeYuy2(benchmark::State& state) {
  const int sw = int(state.range(0)), sh = int(state.range(1));
  const int dw = int(state.range(2)), dh = int(state.range(3));
  std::vector<uint8_t> src(size_t(sw) * sh * 2), dst(size_t(dw) * dh * 2);
  // A 1920-pixel row is 3840 bytes, a multiple of 256, so without the shifted term every such row
  // would be the same.
  for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(i * 37 + (i >> 11));
  for (auto _ : state) {
    BilinearResizeYuy2(src.data(), sw, sh, sw * 2, dst.data(), dw, dh, dw * 2);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * dw * dh);
}
BENCHMARK(BM_BilinearResizeYuy2)
    ->Args({1920, 1080, 1280, 720})
    ->Args({720, 576, 1920, 1080})
    ->ArgNames({"sw", "sh", "dw", "dh"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelorin
