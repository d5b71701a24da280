// Converters from planar 4:2:0, the SSE2 members beside their portable
// twins, at 1920 x 1080 and 3840 x 2160, reported in pixels per second.
//   InCache: a strip of 16 rows of the frame's width converted again and
//     again, so source and destination stay in the caches.
//   Streaming: whole frames, taken in turn from a pool larger than the last
//     level cache, so every frame comes from memory and goes back to it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "pixel/core/cpu_features.h"
#include "pixel/planar/planar_convert.h"

namespace pelorin {
namespace {

using ConvertFn = void (*)(uint8_t*, int32_t, const uint8_t*, const uint8_t*, const uint8_t*,
                           int32_t, int32_t, uint32_t, int32_t);

struct Frame {
  std::vector<uint8_t> y, u, v, dst;
};

Frame MakeFrame(int32_t width, int32_t height, int bytesPerPixel, uint32_t seed) {
  Frame f;
  f.y.resize(size_t(width) * height);
  f.u.resize(size_t(width / 2) * (height / 2));
  f.v.resize(f.u.size());
  f.dst.resize(size_t(width) * bytesPerPixel * height);
  for (auto* plane : {&f.y, &f.u, &f.v}) {
    for (auto& b : *plane) b = uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
  }
  return f;
}

enum class Residence { InCache, Streaming };

template <ConvertFn Convert, int kBytesPerPixel, Residence kWhere>
void BM_ConvertYuv420(benchmark::State& state) {
  InitPixelFunctions();
  const int32_t width = int32_t(state.range(0));
  const int32_t height = kWhere == Residence::InCache ? 16 : int32_t(state.range(1));
  const size_t frameBytes = size_t(width) * height * (kBytesPerPixel + 2);
  const size_t poolBytes = size_t(192) << 20;
  const size_t count =
      kWhere == Residence::InCache ? 1 : (poolBytes + frameBytes - 1) / frameBytes + 1;
  // Copies of one frame: the pool only has to defeat the caches.
  std::vector<Frame> frames(count, MakeFrame(width, height, kBytesPerPixel, 1));
  const int32_t dstStride = width * kBytesPerPixel;
  size_t next = 0;
  for (auto _ : state) {
    Frame& f = frames[next];
    next = next + 1 == count ? 0 : next + 1;
    Convert(f.dst.data(), dstStride, f.y.data(), f.u.data(), f.v.data(), width, width / 2,
            uint32_t(width), height);
    benchmark::ClobberMemory();
  }
  const double pixels = double(width) * height;
  state.counters["pixels"] =
      benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate);
}

#define PELORIN_PLANAR_BENCH_AT(fn, bpp, where)                        \
  BENCHMARK(BM_ConvertYuv420<fn, bpp, Residence::where>)             \
      ->Name(#fn "/" #where)                                         \
      ->ArgNames({"width", "height"})                                \
      ->Args({1920, 1080})                                           \
      ->Args({3840, 2160})                                           \
      ->Unit(benchmark::kMicrosecond)
#define PELORIN_PLANAR_BENCH(fn, bpp)            \
  PELORIN_PLANAR_BENCH_AT(fn, bpp, InCache);     \
  PELORIN_PLANAR_BENCH_AT(fn, bpp, Streaming)
#define PELORIN_PLANAR_BENCH_TWINS(dest, bpp)                       \
  PELORIN_PLANAR_BENCH(ConvertYuv420To##dest##C, bpp);              \
  PELORIN_PLANAR_BENCH(ConvertYuv420To##dest##Sse2, bpp);           \
  PELORIN_PLANAR_BENCH(ConvertYuv420To##dest##DeinterlaceC, bpp);   \
  PELORIN_PLANAR_BENCH(ConvertYuv420To##dest##DeinterlaceSse2, bpp)

PELORIN_PLANAR_BENCH_TWINS(Rgb32, 4);
PELORIN_PLANAR_BENCH_TWINS(Rgb24, 3);
PELORIN_PLANAR_BENCH_TWINS(Rgb565, 2);
PELORIN_PLANAR_BENCH_TWINS(Yuy2, 2);

}  // namespace
}  // namespace pelorin
