// Converters from planar 4:2:0 and from NV12: the SSE2 members beside their
// portable twins at 1920 x 1080 and 3840 x 2160, the MMX and SSE members
// beside theirs at 1920 x 1080, reported in pixels per second.
//   InCache: a strip of 16 rows of the frame's width converted again and
//     again, so source and destination stay in the caches.
//   Streaming: whole frames, taken in turn from a pool larger than the last
//     level cache, so every frame comes from memory and goes back to it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "pixel/core/cpu_features.h"
#include "pixel/planar/nv12_convert.h"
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
  // Room for the plane destinations too (1 byte a pixel: Yv12, I420, Nv12).
  f.dst.resize(size_t(width) * (bytesPerPixel > 2 ? bytesPerPixel : 2) * height);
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

#define PELORIN_PLANAR_BENCH_HD_AT(fn, bpp, where)                     \
  BENCHMARK(BM_ConvertYuv420<fn, bpp, Residence::where>)             \
      ->Name(#fn "/" #where)                                         \
      ->ArgNames({"width", "height"})                                \
      ->Args({1920, 1080})                                           \
      ->Unit(benchmark::kMicrosecond)
#define PELORIN_PLANAR_BENCH_AT(fn, bpp, where) \
  PELORIN_PLANAR_BENCH_HD_AT(fn, bpp, where)->Args({3840, 2160})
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

// The MMX and SSE members, each after its portable twin (those of the
// destinations above are already registered).
#define PELORIN_PLANAR_BENCH_HD(fn, bpp)           \
  PELORIN_PLANAR_BENCH_HD_AT(fn, bpp, InCache);    \
  PELORIN_PLANAR_BENCH_HD_AT(fn, bpp, Streaming)
#define PELORIN_PLANAR_BENCH_ACCEL(dest, bpp)                        \
  PELORIN_PLANAR_BENCH_HD(ConvertYuv420To##dest##Mmx, bpp);          \
  PELORIN_PLANAR_BENCH_HD(ConvertYuv420To##dest##DeinterlaceMmx, bpp); \
  PELORIN_PLANAR_BENCH_HD(ConvertYuv420To##dest##DeinterlaceSse, bpp)
#define PELORIN_PLANAR_BENCH_ACCEL_TWINS(dest, bpp)                  \
  PELORIN_PLANAR_BENCH_HD(ConvertYuv420To##dest##C, bpp);            \
  PELORIN_PLANAR_BENCH_HD(ConvertYuv420To##dest##DeinterlaceC, bpp); \
  PELORIN_PLANAR_BENCH_ACCEL(dest, bpp)

PELORIN_PLANAR_BENCH_ACCEL(Rgb32, 4);
PELORIN_PLANAR_BENCH_ACCEL(Rgb24, 3);
PELORIN_PLANAR_BENCH_ACCEL(Rgb565, 2);
PELORIN_PLANAR_BENCH_ACCEL(Yuy2, 2);
PELORIN_PLANAR_BENCH_ACCEL_TWINS(Yv12, 1);
PELORIN_PLANAR_BENCH_ACCEL_TWINS(I420, 1);
PELORIN_PLANAR_BENCH_ACCEL_TWINS(Yvyu, 2);
PELORIN_PLANAR_BENCH_ACCEL_TWINS(Uyvy, 2);
PELORIN_PLANAR_BENCH_ACCEL_TWINS(Vyuy, 2);
PELORIN_PLANAR_BENCH_ACCEL_TWINS(Rgb555, 2);
PELORIN_PLANAR_BENCH_ACCEL_TWINS(Rgb32Luma, 4);
PELORIN_PLANAR_BENCH_ACCEL_TWINS(Nv12, 1);

// The luma key at threshold 128, through the argument list of the others.
using KeyFn = void (*)(uint8_t*, int32_t, const uint8_t*, const uint8_t*, const uint8_t*, int32_t,
                       int32_t, uint32_t, int32_t, uint32_t);
template <KeyFn Convert>
void AtThreshold128(PELORIN_YUV420_PARAMS) {
  Convert(PELORIN_YUV420_ARGS, 128);
}
#define PELORIN_LUMA_KEY_BENCH(fn, where)                              \
  BENCHMARK(BM_ConvertYuv420<AtThreshold128<fn>, 4, Residence::where>) \
      ->Name(#fn "/" #where)                                           \
      ->ArgNames({"width", "height"})                                  \
      ->Args({1920, 1080})                                             \
      ->Unit(benchmark::kMicrosecond)
PELORIN_LUMA_KEY_BENCH(ConvertYuv420ToRgb32LumaKeyC, InCache);
PELORIN_LUMA_KEY_BENCH(ConvertYuv420ToRgb32LumaKeyC, Streaming);
PELORIN_LUMA_KEY_BENCH(ConvertYuv420ToRgb32LumaKeyMmx, InCache);
PELORIN_LUMA_KEY_BENCH(ConvertYuv420ToRgb32LumaKeyMmx, Streaming);

// From NV12, one picture or two fields, to RGB24.
using Nv12Fn = void (*)(uint8_t*, int32_t, const uint8_t*, int32_t, uint32_t, int32_t);

template <Nv12Fn Convert, Residence kWhere>
void BM_ConvertNv12(benchmark::State& state) {
  InitPixelFunctions();
  const int32_t width = 1920, height = kWhere == Residence::InCache ? 16 : 1080;
  // Two fields' areas reach past 1.5 picture heights of rows.
  const size_t srcBytes = size_t(width) * height * 2, dstBytes = size_t(width) * 3 * height;
  const size_t count =
      kWhere == Residence::InCache ? 1 : (size_t(192) << 20) / (srcBytes + dstBytes) + 1;
  std::vector<std::vector<uint8_t>> sources(count, std::vector<uint8_t>(srcBytes));
  uint32_t seed = 1;
  for (auto& b : sources[0]) b = uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
  for (auto& s : sources) s = sources[0];
  std::vector<std::vector<uint8_t>> outs(count, std::vector<uint8_t>(dstBytes));
  size_t next = 0;
  for (auto _ : state) {
    Convert(outs[next].data(), width * 3, sources[next].data(), width, uint32_t(width), height);
    next = next + 1 == count ? 0 : next + 1;
    benchmark::ClobberMemory();
  }
  state.counters["pixels"] = benchmark::Counter(double(width) * height,
                                                benchmark::Counter::kIsIterationInvariantRate);
}
#define PELORIN_NV12_BENCH(fn, where)                 \
  BENCHMARK(BM_ConvertNv12<fn, Residence::where>)     \
      ->Name(#fn "/" #where "/width:1920/height:1080") \
      ->Unit(benchmark::kMicrosecond)
#define PELORIN_NV12_BENCH_BOTH(fn)    \
  PELORIN_NV12_BENCH(fn, InCache);     \
  PELORIN_NV12_BENCH(fn, Streaming)
PELORIN_NV12_BENCH_BOTH(ConvertNv12ToRgb24C);
PELORIN_NV12_BENCH_BOTH(ConvertNv12ToRgb24Mmx);
PELORIN_NV12_BENCH_BOTH(ConvertNv12FieldsToRgb24C);
PELORIN_NV12_BENCH_BOTH(ConvertNv12FieldsToRgb24Mmx);

}  // namespace
}  // namespace pelorin
