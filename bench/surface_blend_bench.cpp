// Overlay blend kernels, portable beside SSE2, on a 720x576 overlay drawn
// into a 1280x720 planar target (and a packed one for the packed kernel).
#include <benchmark/benchmark.h>

#include <vector>

#include "surface/surface_blend.h"

namespace pelorin {
namespace {

// Blends a flat overlay into a flat target, varying only the mask or the keyed luma, with the last
// argument choosing the portable or the SSE2 kernel. The target is not refilled between
// iterations, so each blend after the first starts from the previous result. Throughput counts the
// 414,720 overlay pixels, not the target's.
constexpr uint32_t kTargetW = 1280, kTargetH = 720, kOverW = 720, kOverH = 576;

void BM_BlendYv12WithMask(benchmark::State& state) {
  const int sse2 = static_cast<int>(state.range(0));
  std::vector<uint8_t> target(kTargetW * kTargetH * 3 / 2, 100);
  std::vector<uint8_t> overlay(kOverW * kOverH * 3 / 2, 200), mask(kOverW * kOverH);
  // As 7 is odd, the mask runs through all 256 values, both extremes included, before it repeats.
  for (size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<uint8_t>(i * 7);
  // The target rectangle ends at 820 x 636, inside the frame, and has the overlay's size, so
  // nothing is clipped. Its even corner falls on whole chroma samples.
  const RECT dr = {100, 60, 100 + kOverW, 60 + kOverH}, sr = {0, 0, kOverW, kOverH};
  for (auto _ : state) {
    BlendYv12WithMask(target.data(), overlay.data(), mask.data(), kTargetW, kTargetH, kOverW,
                      kOverH, &dr, &sr, sse2);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kOverW * kOverH);
}
BENCHMARK(BM_BlendYv12WithMask)->ArgName("sse2")->Arg(0)->Arg(1);

void BM_BlendYuy2WithMask(benchmark::State& state) {
  const int sse2 = static_cast<int>(state.range(0));
  std::vector<uint8_t> target(2 * kTargetW * kTargetH, 100);
  std::vector<uint8_t> overlay(2 * kOverW * kOverH, 200), mask(kOverW * kOverH);
  for (size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<uint8_t>(i * 7);
  const RECT dr = {100, 60, 100 + kOverW, 60 + kOverH}, sr = {0, 0, kOverW, kOverH};
  for (auto _ : state) {
    // Packed pixels take two bytes, so the pitches are 2560 and 1440.
    BlendYuy2WithMask(target.data(), overlay.data(), mask.data(), kTargetW, kTargetH, kOverW,
                      kOverH, 2 * kTargetW, 2 * kOverW, &dr, &sr, sse2);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kOverW * kOverH);
}
BENCHMARK(BM_BlendYuy2WithMask)->ArgName("sse2")->Arg(0)->Arg(1);

// Keyed: range(1) is the share of keyed pixels in percent.
void BM_BlendYv12Keyed(benchmark::State& state) {
  const int sse2 = static_cast<int>(state.range(0));
  std::vector<uint8_t> target(kTargetW * kTargetH * 3 / 2, 100);
  std::vector<uint8_t> overlay(kOverW * kOverH * 3 / 2, 128);
  for (size_t i = 0; i < size_t(kOverW) * kOverH; ++i) {
    // Since 37 and 100 share no factor, each 100 consecutive pixels hit every remainder once: 30
    // percent gives exactly 30 scattered keyed pixels, and 0 gives none. Luma 16 with the
    // untouched chroma of 128 is video-range black, the key colour below.
    overlay[i] = (i * 37) % 100 < size_t(state.range(1)) ? 16 : 180;
  }
  // Built once, so preparing the planes and the key is not timed.
  KeyedBlendJob job{PlanarTargetFor(target.data(), kTargetW, kTargetH),
                    PlanarSourceFor(overlay.data(), kOverW, kOverH),
                    {100, 60, 100 + kOverW, 60 + kOverH},
                    {0, 0, kOverW, kOverH},
                    64,
                    PlanarKeyFor(0x000000)};
  for (auto _ : state) {
    BlendYv12Keyed(job, sse2);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kOverW * kOverH);
}
BENCHMARK(BM_BlendYv12Keyed)->ArgNames({"sse2", "keyed%"})->ArgsProduct({{0, 1}, {0, 30}});

}  // namespace
}  // namespace pelorin
