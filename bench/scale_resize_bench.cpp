// ResizeImage per mode on three common frame changes, for 4-byte, 3-byte
// and 8-bit pixels; and the 4-byte bilinear and area-average halving under
// the MMX and the SSE2 feature words, the paths the drivers choose between.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pixel/core/cpu_features.h"
#include "scale/resize_image.h"

namespace pelorin {
namespace {

// Times ResizeImage over a full grid of changes, modes and pixel sizes, then two 4-byte resizes
// with the CPU feature word switched by hand. The grid leaves g_cpuFeatures alone and so measures
// the path this machine selects. The path benchmark overwrites that global, which all benchmarks
// in the process share, and must put it back before it returns.
struct Change {
  uint32_t sw, sh, dw, dh;
};
constexpr Change kChanges[] = {{1920, 1080, 1280, 720}, {720, 576, 1920, 1080}, {1920, 1080, 480, 270}};

// Arguments: change index, mode, bytes per pixel.
void BM_ResizeImage(benchmark::State& state) {
  // The index is not range-checked, so the loop limit in AllCases has to follow the length of
  // kChanges.
  const Change c = kChanges[state.range(0)];
  const uint32_t mode = static_cast<uint32_t>(state.range(1));
  const uint32_t bytes = static_cast<uint32_t>(state.range(2));
  std::vector<uint8_t> src(size_t(c.sw) * c.sh * bytes), dst(size_t(c.dw) * c.dh * bytes);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
  const int32_t srcPitch = static_cast<int32_t>(c.sw * bytes);
  const int32_t dstPitch = static_cast<int32_t>(c.dw * bytes);
  for (auto _ : state) {
    ResizeImage(dst.data(), c.dw, c.dh, dstPitch, bytes, src.data(), c.sw, c.sh, srcPitch, bytes,
                0.0, double(c.sw) / c.dw, 0.0, double(c.sh) / c.dh, mode, nullptr);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * c.dw * c.dh);
  state.SetLabel(std::to_string(c.sw) + "x" + std::to_string(c.sh) + "->" + std::to_string(c.dw) +
                 "x" + std::to_string(c.dh) + " mode " + std::to_string(mode) + " bpp " +
                 std::to_string(bytes));
}

// Three changes, seven modes and three pixel sizes make 63 runs.
void AllCases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"change", "mode", "bytes"});
  for (int change = 0; change < 3; ++change)
    for (int mode = 0; mode <= 6; ++mode)
      for (int bytes : {4, 3, 1}) b->Args({change, mode, bytes});
}
BENCHMARK(BM_ResizeImage)->Apply(AllCases)->Unit(benchmark::kMillisecond);

// Arguments: mode (1 bilinear to 1280x720, 3 area average to 960x540), SSE2
// path (0 or 1).
void BM_ResizeRgb32Path(benchmark::State& state) {
  const uint32_t mode = static_cast<uint32_t>(state.range(0));
  const bool sse2 = state.range(1) != 0;
  // Mode 1 steps 1.5 source pixels per output pixel; the other choice halves both sides, a step of
  // exactly 2.
  const uint32_t sw = 1920, sh = 1080, dw = mode == 1 ? 1280 : 960, dh = mode == 1 ? 720 : 540;
  std::vector<uint8_t> src(size_t(sw) * sh * 4), dst(size_t(dw) * dh * 4);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
  const uint32_t saved = g_cpuFeatures;
  // The SSE2 run adds its bit to the detected features, so the processor must really have it. The
  // other run replaces the whole word, which turns off every feature but MMX and not just SSE2.
  g_cpuFeatures = sse2 ? saved | CpuFeatureSse2 : CpuFeatureMmx;
  for (auto _ : state) {
    ResizeImage(dst.data(), dw, dh, int32_t(dw * 4), 4, src.data(), sw, sh, int32_t(sw * 4), 4,
                0.0, double(sw) / dw, 0.0, double(sh) / dh, mode, nullptr);
    benchmark::ClobberMemory();
  }
  // Restored only after the loop, because the drivers read the word while the resizes run.
  g_cpuFeatures = saved;
  state.SetItemsProcessed(int64_t(state.iterations()) * dw * dh);
  state.SetLabel(std::string(mode == 1 ? "bilinear" : "area average") +
                 (sse2 ? ", SSE2 path" : ", MMX kernels"));
}
BENCHMARK(BM_ResizeRgb32Path)
    ->ArgNames({"mode", "sse2"})
    ->ArgsProduct({{1, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelorin
