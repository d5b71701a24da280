// Copy members against memcpy on whole frames, in cache and streaming.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "pixel/core/copy.h"

namespace pelorin {
namespace {

// Times the library's block and plane copies at two frame sizes, each with a small working set and
// a large one. This wrapper gives std::memcpy the three-argument shape of the CopyMemory members,
// so it can be the template argument of the same harness and serve as the baseline row.
void Memcpy(void* dst, const void* src, uint32_t n) { std::memcpy(dst, src, n); }

// Frames of 32-bit pixels. "Streaming" cycles through enough frames to
// leave the caches; "cached" reuses one small frame band.
template <void (*Copy)(void*, const void*, uint32_t)>
void BM_CopyMemory(benchmark::State& state) {
  // The third factor is bytes per pixel: 1920 x 1080 x 4 = 8,294,400 bytes.
  const size_t bytes = size_t(state.range(0)) * state.range(1) * 4;
  const bool streaming = state.range(2) != 0;
  const size_t frames = streaming ? 8 : 1;
  // Both registered frame sizes exceed 256 KiB, so their cached rows copy the same 262,144 bytes.
  const size_t used = streaming ? bytes : std::min<size_t>(bytes, 256 * 1024);
  std::vector<uint8_t> src(used * frames, 1), dst(used * frames);
  size_t frame = 0;
  for (auto _ : state) {
    Copy(dst.data() + frame * used, src.data() + frame * used, static_cast<uint32_t>(used));
    // Makes the compiler assume the destination is read, so the copy cannot be dropped as dead
    // stores.
    benchmark::ClobberMemory();
    frame = (frame + 1) % frames;
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(used));
}

template <void (*Copy)(uint8_t*, int32_t, const uint8_t*, int32_t, uint32_t, int32_t)>
void BM_CopyPlane(benchmark::State& state) {
  // Width is in bytes from here on, 1920 pixels giving 7680, and doubles as both strides, so rows
  // lie without gaps.
  const int32_t width = int32_t(state.range(0)) * 4, height = int32_t(state.range(1));
  const bool streaming = state.range(2) != 0;
  // The cached band is 64 rows: 7680 x 64 = 491,520 bytes per buffer at 1920 pixels.
  const int32_t rows = streaming ? height : 64;
  std::vector<uint8_t> src(size_t(width) * rows, 3), dst(size_t(width) * rows);
  for (auto _ : state) {
    Copy(dst.data(), width, src.data(), width, width, rows);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * width * rows);
}

// Starts with an arrow because it continues the BENCHMARK expression before it; the semicolon
// comes from the line that uses it.
#define PELORIN_FRAME_ARGS                                                                     \
  ->ArgNames({"width", "height", "streaming"})                                                 \
  ->Args({1920, 1080, 0})->Args({1920, 1080, 1})->Args({3840, 2160, 0})->Args({3840, 2160, 1})

BENCHMARK(BM_CopyMemory<Memcpy>) PELORIN_FRAME_ARGS;
BENCHMARK(BM_CopyMemory<CopyMemoryC>) PELORIN_FRAME_ARGS;
BENCHMARK(BM_CopyMemory<CopyMemoryMmx>) PELORIN_FRAME_ARGS;
BENCHMARK(BM_CopyMemory<CopyMemorySse>) PELORIN_FRAME_ARGS;
BENCHMARK(BM_CopyMemory<CopyMemorySse2>) PELORIN_FRAME_ARGS;
BENCHMARK(BM_CopyPlane<CopyPlaneC>) PELORIN_FRAME_ARGS;
BENCHMARK(BM_CopyPlane<CopyPlaneMmx>) PELORIN_FRAME_ARGS;
BENCHMARK(BM_CopyPlane<CopyPlaneSse2>) PELORIN_FRAME_ARGS;
BENCHMARK(BM_CopyPlane<CopyPlaneDeinterlaceC>) PELORIN_FRAME_ARGS;
BENCHMARK(BM_CopyPlane<CopyPlaneDeinterlaceMmx>) PELORIN_FRAME_ARGS;
BENCHMARK(BM_CopyPlane<CopyPlaneDeinterlaceSse>) PELORIN_FRAME_ARGS;
BENCHMARK(BM_CopyPlane<CopyPlaneDeinterlaceSse2>) PELORIN_FRAME_ARGS;

}  // namespace
}  // namespace pelorin
