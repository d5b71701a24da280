// Exact area resampler. Every sum is a float rounded after each step, taps
// added in table order (destination column, then source order), so results
// are reproducible bit for bit. Where the feature word has SSE2, the front
// routines hand the walk to the SSE2 kernels, which give the same bytes.
#include "scale/area_resample.h"

#include <cmath>
#include <cstddef>
#include <memory>
#include <new>

#include "pixel/core/cpu_features.h"
#include "scale/area_resample_walk.h"

namespace pelorin {

namespace {

using area_walk::kSliverThreshold;

// Whole source columns of different destination columns never repeat, and
// each destination column adds at most one cut on each side.
size_t MaxColumnTaps(int32_t srcWidth, int32_t dstWidth) {
  return static_cast<size_t>(srcWidth) + 2 * static_cast<size_t>(dstWidth);
}

// Fills the column taps; returns their count.
uint32_t BuildColumnTaps(AreaTap* taps, int32_t srcWidth, int32_t dstWidth, uint32_t pixelSize,
                         float sx, float ws) {
  const float sourceEnd = static_cast<float>(srcWidth);
  uint32_t count = 0;
  auto add = [&](int32_t column, int32_t x, float weight) {
    taps[count++] = {static_cast<uint32_t>(column) * pixelSize,
                     static_cast<uint32_t>(x) * pixelSize, weight};
  };
  for (int32_t x = 0; x < dstWidth; ++x) {
    const float x0 = static_cast<float>(x) * sx;
    float x1 = x0 + sx;
    // At large widths float rounding can put x1 more than the threshold past
    // the row's end, which would make a tap on the column after the last one.
    if (x1 > sourceEnd) x1 = sourceEnd;
    const int32_t c = static_cast<int32_t>(std::ceil(x0));
    const int32_t f = static_cast<int32_t>(std::floor(x1));
    if (x0 < static_cast<float>(c)) add(c - 1, x, (static_cast<float>(c) - x0) * ws);
    for (int32_t j = c; j < f; ++j) add(j, x, ws);
    const float last = x1 - static_cast<float>(f);
    if (last > kSliverThreshold) add(f, x, last * ws);
  }
  return count;
}

uint8_t StoreRounded(float value) {
  const int32_t v = static_cast<int32_t>(value + 0.5);
  return static_cast<uint8_t>(v > 255 ? 255 : (v < 0 ? 0 : v));
}

// The rule as written: one multiply-add per tap and byte into a current row
// that the passes over the accumulator rows leave at zero, then one pass.
template <uint32_t kPixelSize>
struct TapTableKernel {
  const uint8_t* src;
  int32_t srcPitch;
  const AreaTap* taps;
  uint32_t tapCount;
  float* current;
  float* pending;
  size_t entries;

  void Accumulate(int32_t y) const {
    const uint8_t* row = src + static_cast<ptrdiff_t>(y) * srcPitch;
    for (uint32_t t = 0; t < tapCount; ++t) {
      const uint8_t* s = row + taps[t].offset;
      float* acc = current + taps[t].index;
      const float w = taps[t].weight;
      for (uint32_t c = 0; c < kPixelSize; ++c) acc[c] += static_cast<float>(s[c]) * w;
    }
  }
  void Carry() const {
    for (size_t i = 0; i < entries; ++i) {
      pending[i] += current[i];
      current[i] = 0.0f;
    }
  }
  void EmitWhole(uint8_t* out) const {
    for (size_t i = 0; i < entries; ++i) {
      out[i] = StoreRounded(current[i] + pending[i]);
      pending[i] = 0.0f;
      current[i] = 0.0f;
    }
  }
  void EmitSplit(uint8_t* out, float frac) const {
    const float keep = 1.0f - frac;
    for (size_t i = 0; i < entries; ++i) {
      out[i] = StoreRounded(current[i] * keep + pending[i]);
      pending[i] = current[i] * frac;
      current[i] = 0.0f;
    }
  }
  void ClearCurrent() const {}  // every pass above has done it
};

template <uint32_t kPixelSize>
void WalkTapTable(const uint8_t* src, int32_t srcPitch, int32_t srcHeight, uint8_t* dst,
                  int32_t dstPitch, int32_t dstWidth, int32_t dstHeight, const AreaTap* taps,
                  uint32_t tapCount, float* current, float* pending) {
  TapTableKernel<kPixelSize> kernel{
      src,     srcPitch, taps, tapCount, current,
      pending, static_cast<size_t>(kPixelSize) * static_cast<size_t>(dstWidth)};
  area_walk::WalkRows(srcHeight, dst, dstPitch, dstHeight, kernel);
}

using RowKernel = void (*)(const uint8_t*, int32_t, int32_t, int32_t, uint8_t*, int32_t, int32_t,
                           int32_t, uint32_t, const AreaTap*, uint32_t, float*, float*);

template <uint32_t kPixelSize>
bool AreaResample(const uint8_t* src, int32_t srcWidth, int32_t srcHeight, int32_t srcPitch,
                  uint8_t* const* dstVariable, int32_t dstWidth, int32_t dstHeight,
                  int32_t dstPitch, RowKernel rows) {
  if (src == nullptr || dstVariable == nullptr || *dstVariable == nullptr) return false;
  if (srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0) return false;
  // The walk lets at most one destination row end per source row and every
  // column's footprint cover at least one source column: no enlargement.
  if (srcWidth < dstWidth || srcHeight < dstHeight) return false;
  // Tap offsets are 32-bit words.
  if (static_cast<uint64_t>(srcWidth) * kPixelSize > UINT32_MAX) return false;

  const float sx = static_cast<float>(srcWidth) / static_cast<float>(dstWidth);
  const float sy = static_cast<float>(srcHeight) / static_cast<float>(dstHeight);
  const float ws = 1.0f / (sx * sy);

  const size_t entries = static_cast<size_t>(kPixelSize) * static_cast<size_t>(dstWidth) + 4;
  const size_t maxTaps = MaxColumnTaps(srcWidth, dstWidth);
  std::unique_ptr<float[]> accumulators(new (std::nothrow) float[2 * entries]());
  std::unique_ptr<AreaTap[]> taps(new (std::nothrow) AreaTap[maxTaps]);
  if (!accumulators || !taps) return false;

  const uint32_t tapCount = BuildColumnTaps(taps.get(), srcWidth, dstWidth, kPixelSize, sx, ws);
  float* const current = accumulators.get();
  float* const pending = current + entries;
  if ((g_cpuFeatures & CpuFeatureSse2) != 0) {
    return AreaResampleRowsSse2(src, srcPitch, srcWidth, srcHeight, *dstVariable, dstPitch,
                                dstWidth, dstHeight, kPixelSize, taps.get(), tapCount, current,
                                pending);
  }
  rows(src, srcPitch, srcWidth, srcHeight, *dstVariable, dstPitch, dstWidth, dstHeight,
       kPixelSize, taps.get(), tapCount, current, pending);
  return true;
}

}  // namespace

void AreaResampleRowsPlane(const uint8_t* src, int32_t srcPitch, int32_t, int32_t srcHeight,
                           uint8_t* dst, int32_t dstPitch, int32_t dstWidth, int32_t dstHeight,
                           uint32_t, const AreaTap* taps, uint32_t tapCount, float* current,
                           float* pending) {
  WalkTapTable<1>(src, srcPitch, srcHeight, dst, dstPitch, dstWidth, dstHeight, taps, tapCount,
                  current, pending);
}

void AreaResampleRowsRgb24(const uint8_t* src, int32_t srcPitch, int32_t, int32_t srcHeight,
                           uint8_t* dst, int32_t dstPitch, int32_t dstWidth, int32_t dstHeight,
                           uint32_t, const AreaTap* taps, uint32_t tapCount, float* current,
                           float* pending) {
  WalkTapTable<3>(src, srcPitch, srcHeight, dst, dstPitch, dstWidth, dstHeight, taps, tapCount,
                  current, pending);
}

void AreaResampleRowsRgb32(const uint8_t* src, int32_t srcPitch, int32_t, int32_t srcHeight,
                           uint8_t* dst, int32_t dstPitch, int32_t dstWidth, int32_t dstHeight,
                           uint32_t, const AreaTap* taps, uint32_t tapCount, float* current,
                           float* pending) {
  WalkTapTable<4>(src, srcPitch, srcHeight, dst, dstPitch, dstWidth, dstHeight, taps, tapCount,
                  current, pending);
}

bool AreaResamplePlane(const uint8_t* src, int32_t srcWidth, int32_t srcHeight, int32_t srcPitch,
                       uint8_t* const* dst, int32_t dstWidth, int32_t dstHeight, int32_t dstPitch) {
  return AreaResample<1>(src, srcWidth, srcHeight, srcPitch, dst, dstWidth, dstHeight, dstPitch,
                         AreaResampleRowsPlane);
}

bool AreaResampleRgb24(const uint8_t* src, int32_t srcWidth, int32_t srcHeight, int32_t srcPitch,
                       uint8_t* const* dst, int32_t dstWidth, int32_t dstHeight, int32_t dstPitch) {
  return AreaResample<3>(src, srcWidth, srcHeight, srcPitch, dst, dstWidth, dstHeight, dstPitch,
                         AreaResampleRowsRgb24);
}

bool AreaResampleRgb32(const uint8_t* src, int32_t srcWidth, int32_t srcHeight, int32_t srcPitch,
                       uint8_t* const* dst, int32_t dstWidth, int32_t dstHeight, int32_t dstPitch) {
  return AreaResample<4>(src, srcWidth, srcHeight, srcPitch, dst, dstWidth, dstHeight, dstPitch,
                         AreaResampleRowsRgb32);
}

}  // namespace pelorin
