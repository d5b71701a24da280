// The area-average set drivers on a 1920x1080 to 480x270 shrink (4 x 4
// blocks through the MMX kernels), plain and with edge coverage, and a
// shrink by 20 that takes the portable filter.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "scale/area_average.h"
#include "scale/resize_image.h"

namespace pelorin {
namespace {

using Driver = void (*)(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*,
                        const uint32_t*, const uint32_t*, uint32_t, uint32_t, int32_t, int32_t,
                        uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                        uint32_t, uint32_t, int32_t, uint32_t, uint32_t, uint32_t);

// Builds the column and row tables once with BuildResampleTable, then times only the driver that
// averages through them. The driver and its pixel sizes are fixed at compile time, while shrink
// and mode come from the arguments. Both tables and the driver must get the same maxStep, and the
// limits the tables return are handed on to the driver. Throughput counts source pixels, so
// different shrinks compare by the input they read.
template <Driver D, uint32_t SrcBytes, uint32_t DstBytes>
void BM_AreaScale(benchmark::State& state) {
  const uint32_t srcW = 1920, srcH = 1080;
  const uint32_t factor = static_cast<uint32_t>(state.range(0));
  // Both factors divide the frame exactly, giving 480x270 for 4 and 96x54 for 20, so the steps
  // below are whole numbers.
  const uint32_t dstW = srcW / factor, dstH = srcH / factor;
  const uint32_t mode = static_cast<uint32_t>(state.range(1));
  const int32_t srcPitch = static_cast<int32_t>(srcW * SrcBytes);
  const int32_t dstPitch = static_cast<int32_t>(dstW * DstBytes);
  std::vector<uint8_t> src(size_t(srcPitch) * srcH), dst(size_t(dstPitch) * dstH);
  // The shifted term changes the pattern along the frame; without it all 7680-byte rows would be
  // identical, as 7680 is a multiple of 256.
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i * 131 + (i >> 9));
  const double xStep = double(srcW) / dstW, yStep = double(srcH) / dstH;
  const int32_t maxStep = std::max(int32_t(xStep), int32_t(yStep));
  std::vector<uint32_t> xCounts(dstW), xOffsets(dstW), yCounts(dstH), yOffsets(dstH);
  uint32_t left, right, top, bottom;
  // One builder serves both axes: the unit is a pixel's bytes along a row and srcPitch down the
  // rows.
  BuildResampleTable(dstW, srcW, xCounts.data(), xOffsets.data(), SrcBytes, 0.0, xStep, &left,
                     &right, maxStep, mode);
  BuildResampleTable(dstH, srcH, yCounts.data(), yOffsets.data(), uint32_t(srcPitch), 0.0, yStep,
                     &top, &bottom, maxStep, mode);
  // The subtraction is unsigned, so limits that cross would otherwise wrap to a huge column count.
  const uint32_t inner = right > left ? right - left : 0;
  for (auto _ : state) {
    D(dst.data(), src.data(), xCounts.data(), xOffsets.data(), yCounts.data(), yOffsets.data(),
      dstW, dstH, dstPitch, maxStep, 0, right, bottom, left, top, inner, dstW - right,
      left * DstBytes, right * DstBytes, srcPitch, 0, 0, mode == ResizeAreaAverageEdge ? 1 : 0);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * srcW * srcH);
}

// Arguments: shrink factor, mode (3 plain, 4 edge coverage).
#define AREA_BENCH(D, S, T) \
  BENCHMARK_TEMPLATE(BM_AreaScale, D, S, T)->ArgNames({"shrink", "mode"}) \
      ->Args({4, 3})->Args({4, 4})->Args({20, 3})

// The two sizes must match the driver's formats, because the buffers and pitches are computed from
// them.
AREA_BENCH(AreaScaleRgb24Rows, 3, 3);
AREA_BENCH(AreaScaleRgb24ToRgb32Rows, 3, 4);
AREA_BENCH(AreaScaleRgb32ToRgb24Rows, 4, 3);
AREA_BENCH(AreaScaleRgb32Rows, 4, 4);

}  // namespace
}  // namespace pelorin
