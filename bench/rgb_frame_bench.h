// Whole-frame benchmarks of the converters: one 1920x1080 frame per
// iteration, in cache-resident order, read top-down or (range(0) = 1)
// flipped by a negative height.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace pelorin::bench {

inline constexpr uint32_t kFrameWidth = 1920;
inline constexpr int32_t kFrameHeight = 1080;

using ToPlanar = void (*)(uint8_t*, uint8_t*, uint8_t*, int32_t, int32_t, const uint8_t*, int32_t,
                          uint32_t, int32_t);
using ToSingle = void (*)(uint8_t*, int32_t, const uint8_t*, int32_t, uint32_t, int32_t);

// Varied bytes, so no branch of the arithmetic is always taken.
inline std::vector<uint8_t> FramePattern(size_t bytes) {
  std::vector<uint8_t> v(bytes);
  for (size_t i = 0; i < bytes; ++i) v[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
  return v;
}

// One conversion of a width x rows frame per iteration, flipped by a
// negative height when `flip` is set.
template <ToPlanar Convert, uint32_t kSourceBytes>
void RunToYuv420(benchmark::State& state, uint32_t width, size_t rows, bool flip) {
  const int32_t stride = static_cast<int32_t>(width * kSourceBytes);
  const int32_t height = flip ? -static_cast<int32_t>(rows) : static_cast<int32_t>(rows);
  std::vector<uint8_t> src = FramePattern(size_t(stride) * rows);
  std::vector<uint8_t> y(size_t(width) * rows), u(y.size() / 4), v(y.size() / 4);
  for (auto _ : state) {
    Convert(y.data(), u.data(), v.data(), static_cast<int32_t>(width),
            static_cast<int32_t>(width / 2), src.data(), stride, width, height);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * width * rows);
}

template <ToSingle Convert, uint32_t kSourceBytes, uint32_t kOutBytes>
void RunToSingle(benchmark::State& state, uint32_t width, size_t rows, bool flip) {
  const int32_t stride = static_cast<int32_t>(width * kSourceBytes);
  const int32_t height = flip ? -static_cast<int32_t>(rows) : static_cast<int32_t>(rows);
  std::vector<uint8_t> src = FramePattern(size_t(stride) * rows);
  std::vector<uint8_t> dst(size_t(width) * kOutBytes * rows);
  for (auto _ : state) {
    Convert(dst.data(), static_cast<int32_t>(width * kOutBytes), src.data(), stride, width, height);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * width * rows);
}

template <ToPlanar Convert, uint32_t kSourceBytes>
void BM_FrameToYuv420(benchmark::State& state) {
  RunToYuv420<Convert, kSourceBytes>(state, kFrameWidth, kFrameHeight, state.range(0) != 0);
}

template <ToSingle Convert, uint32_t kSourceBytes, uint32_t kOutBytes>
void BM_FrameToSingle(benchmark::State& state) {
  RunToSingle<Convert, kSourceBytes, kOutBytes>(state, kFrameWidth, kFrameHeight,
                                                state.range(0) != 0);
}

// Sized runs: range(0) flips, range(1) x range(2) is the frame. A frame of
// a few rows stays in cache across iterations; a whole 1080p or 2160p
// frame streams through memory.
template <ToPlanar Convert, uint32_t kSourceBytes>
void BM_SizedToYuv420(benchmark::State& state) {
  RunToYuv420<Convert, kSourceBytes>(state, static_cast<uint32_t>(state.range(1)),
                                     static_cast<size_t>(state.range(2)), state.range(0) != 0);
}

template <ToSingle Convert, uint32_t kSourceBytes, uint32_t kOutBytes>
void BM_SizedToSingle(benchmark::State& state) {
  RunToSingle<Convert, kSourceBytes, kOutBytes>(state, static_cast<uint32_t>(state.range(1)),
                                                static_cast<size_t>(state.range(2)),
                                                state.range(0) != 0);
}

// In cache (eight rows) and streaming (the whole frame), 1080p and 2160p.
inline void FrameSizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"flip", "width", "rows"});
  for (int64_t width : {1920, 3840}) {
    b->Args({0, width, 8});
    b->Args({0, width, width == 1920 ? 1080 : 2160});
  }
}

}  // namespace pelorin::bench
