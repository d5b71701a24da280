// Area-average set drivers and portable row filters.
#include "scale/area_average.h"

#include <algorithm>
#include <cstddef>

#include "pixel/core/cpu_features.h"
#include "pixel/core/mmx_asm.h"
#include "scale/area_block.h"

namespace pelorin {

namespace {

constexpr uint32_t kCountMask = 0xFFFF;
// The largest block side the MMX kernels handle.
constexpr uint32_t kKernelMaxCount = 16;

struct AreaSet {
  uint32_t srcBytes;
  uint32_t dstBytes;
  AreaScaleKernelSwitch* kernels;
  // The same results faster where the processor has SSE2: any row, and a row
  // of side-by-side two-column blocks.
  AreaScaleKernelSwitch* kernelsSse2;
  AreaScaleKernelSwitch* pairsSse2;
};

// Row offsets are row index times the pitch in a 32-bit word; with an upward
// pitch that word is a negative offset, not one near +4 GB.
ptrdiff_t RowOffset(uint32_t word, int32_t srcPitch) {
  return srcPitch < 0 ? static_cast<ptrdiff_t>(static_cast<int32_t>(word))
                      : static_cast<ptrdiff_t>(word);
}

// Whether every column word of the range is a count the kernels can take.
bool KernelsTakeColumns(const uint32_t* xCounts, uint32_t begin, uint32_t end) {
  for (uint32_t i = begin; i < end; ++i)
    if (xCounts[i] > kKernelMaxCount) return false;
  return true;
}

// Whether every block of the range has two columns and starts where the one
// before ends.
bool SideBySidePairs(const uint32_t* xCounts, const uint32_t* xOffsets, uint32_t begin,
                     uint32_t end) {
  for (uint32_t i = begin; i < end; ++i)
    if (xCounts[i] != 2 || (i > begin && xOffsets[i] != xOffsets[i - 1] + 8)) return false;
  return true;
}

// The kernel switch for the plain columns [begin, end) of every row; none
// when a block there is beyond the kernels.
AreaScaleKernelSwitch* KernelsFor(const AreaSet& set, const uint32_t* xCounts,
                                  const uint32_t* xOffsets, uint32_t begin, uint32_t end,
                                  int32_t maxStep) {
  if (maxStep > 15 || !KernelsTakeColumns(xCounts, begin, end)) return nullptr;
  if (!set.kernelsSse2 || (g_cpuFeatures & CpuFeatureSse2) == 0) return set.kernels;
  if (set.srcBytes == 4 && SideBySidePairs(xCounts, xOffsets, begin, end)) return set.pairsSse2;
  return set.kernelsSse2;
}

// One past the last source byte any block of the call reaches: the kernels
// read a 3-byte pixel as four bytes only where that stays inside it.
const uint8_t* SourceEnd(const uint8_t* src, const uint32_t* xCounts, const uint32_t* xOffsets,
                         const uint32_t* yCounts, const uint32_t* yOffsets, uint32_t dstWidth,
                         uint32_t dstHeight, int32_t srcPitch, uint32_t srcBytes) {
  ptrdiff_t columnsEnd = 0;
  for (uint32_t i = 0; i < dstWidth; ++i) {
    const uint32_t n = xCounts[i] & kCountMask;
    if (n) columnsEnd = std::max(columnsEnd, static_cast<ptrdiff_t>(xOffsets[i]) +
                                                 static_cast<ptrdiff_t>(n) * srcBytes);
  }
  ptrdiff_t lastRow = 0;
  for (uint32_t r = 0; r < dstHeight; ++r) {
    const uint32_t k = yCounts[r] & kCountMask;
    if (!k) continue;
    ptrdiff_t row = RowOffset(yOffsets[r], srcPitch);
    if (srcPitch > 0) row += static_cast<ptrdiff_t>(k - 1) * srcPitch;
    lastRow = std::max(lastRow, row);
  }
  return src + lastRow + columnsEnd;
}

struct Rows {
  const AreaSet& set;
  const uint8_t* src;
  const uint32_t* xCounts;
  const uint32_t* xOffsets;
  const uint32_t* yCounts;
  const uint32_t* yOffsets;
  int32_t srcPitch;
  const uint8_t* srcEnd;
  uint32_t background;

  const uint8_t* SourceRow(uint32_t r) const { return src + RowOffset(yOffsets[r], srcPitch); }

  // Plain averages of columns [from, from + count) of row r, through the
  // kernels when they may take the row, else the portable filter.
  void Plain(uint8_t* dstRow, uint32_t r, uint32_t from, uint32_t count,
             AreaScaleKernelSwitch* kernels) const {
    uint8_t* d = dstRow + static_cast<ptrdiff_t>(from) * set.dstBytes;
    const uint32_t k = yCounts[r];
    if (kernels && k >= 1 && k <= kKernelMaxCount)
      kernels(d, SourceRow(r), xOffsets + from, xCounts + from, count, srcPitch, k, srcEnd);
    else
      AreaAverageRowC(d, SourceRow(r), xOffsets + from, xCounts + from, count, srcPitch,
                      static_cast<int32_t>(k & kCountMask), set.dstBytes, set.srcBytes);
  }

  void Edge(uint8_t* dstRow, uint32_t r, uint32_t from, uint32_t count) const {
    AreaAverageRowEdgeC(dstRow + static_cast<ptrdiff_t>(from) * set.dstBytes, SourceRow(r),
                        xOffsets + from, xCounts + from, count, srcPitch, yCounts[r], 0,
                        set.dstBytes, set.srcBytes, &background);
  }
};

void AreaScaleRows(const AreaSet& set, uint8_t* dst, const uint8_t* src, const uint32_t* xCounts,
                   const uint32_t* xOffsets, const uint32_t* yCounts, const uint32_t* yOffsets,
                   uint32_t dstWidth, uint32_t dstHeight, int32_t dstPitch, int32_t maxStep,
                   uint32_t xFirstAfter, uint32_t yFirstAfter, uint32_t xFirstInside,
                   uint32_t yFirstInside, uint32_t innerCount, uint32_t rightCount,
                   int32_t srcPitch, uint32_t edgeBackground, uint32_t edgeMode) {
  if (dstWidth == 0 || dstHeight == 0) return;
  const uint8_t* srcEnd =
      set.srcBytes == 3 ? SourceEnd(src, xCounts, xOffsets, yCounts, yOffsets, dstWidth,
                                    dstHeight, srcPitch, set.srcBytes)
                        : nullptr;
  const Rows rows{set, src, xCounts, xOffsets, yCounts, yOffsets, srcPitch, srcEnd,
                  edgeBackground};
  const ptrdiff_t pitch = dstPitch;
  uint8_t* dstRow = dst;

  if (edgeMode == 0) {
    AreaScaleKernelSwitch* const kernels = KernelsFor(set, xCounts, xOffsets, 0, dstWidth, maxStep);
    for (uint32_t r = 0; r < dstHeight; ++r, dstRow += pitch)
      rows.Plain(dstRow, r, 0, dstWidth, kernels);
  } else {
    // The edge indexes come from the caller: keep every segment inside the row.
    const uint32_t top = std::min(yFirstInside, dstHeight);
    const uint32_t bottom = std::min(yFirstAfter, dstHeight);
    const uint32_t left = std::min(xFirstInside, dstWidth);
    const uint32_t right = std::min(xFirstAfter, dstWidth);
    const uint32_t inner = std::min(innerCount, dstWidth - left);
    const uint32_t rightEdge = std::min(rightCount, dstWidth - right);
    AreaScaleKernelSwitch* const kernels =
        KernelsFor(set, xCounts, xOffsets, left, left + inner, maxStep);
    uint32_t r = 0;
    for (; r < top; ++r, dstRow += pitch) rows.Edge(dstRow, r, 0, dstWidth);
    for (; r < bottom; ++r, dstRow += pitch) {
      rows.Edge(dstRow, r, 0, left);
      rows.Plain(dstRow, r, left, inner, kernels);
      rows.Edge(dstRow, r, right, rightEdge);
    }
    for (; r < dstHeight; ++r, dstRow += pitch) rows.Edge(dstRow, r, 0, dstWidth);
  }
  // The kernels leave the MMX state in use.
  mmx::Emms();
}

const AreaSet kRgb24Set{3, 3, AreaScaleRgb24KernelSwitch, nullptr, nullptr};
const AreaSet kRgb24ToRgb32Set{3, 4, AreaScaleRgb24ToRgb32KernelSwitch, nullptr, nullptr};
const AreaSet kRgb32ToRgb24Set{4, 3, AreaScaleRgb32ToRgb24KernelSwitch, nullptr, nullptr};
const AreaSet kRgb32Set{4, 4, AreaScaleRgb32KernelSwitch, AreaScaleRgb32KernelSwitchSse2,
                        AreaScaleRgb32PairsSwitchSse2};

}  // namespace

void AreaAverageRowC(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
                     const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch, int32_t k,
                     uint32_t dstPixelBytes, uint32_t srcPixelBytes) {
  if (k <= 0) return;
  for (uint32_t i = 0; i < pixelCount; ++i, dst += dstPixelBytes)
    WriteBlockAverageBgr(dst, srcRow + xOffsets[i], xCounts[i] & kCountMask,
                         static_cast<uint32_t>(k), srcPitch, srcPixelBytes);
}

void AreaAverageRowEdgeC(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
                         const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
                         uint32_t rowCountWord, int32_t /*maxStep*/, uint32_t dstPixelBytes,
                         uint32_t srcPixelBytes, const uint32_t* edgeBackground) {
  const uint32_t k = rowCountWord & kCountMask;
  const uint32_t cy = 255 - std::min<uint32_t>(rowCountWord >> 16, 255);
  uint8_t background[4];
  __builtin_memcpy(background, edgeBackground, 4);
  for (uint32_t i = 0; i < pixelCount; ++i, dst += dstPixelBytes) {
    const uint32_t n = xCounts[i] & kCountMask;
    const uint32_t ux = std::min<uint32_t>(xCounts[i] >> 16, 255);
    const uint32_t w = ((255 - ux) * cy) >> 8;
    const uint64_t area = uint64_t{n} * k;
    if (area == 0) {
      for (int c = 0; c < 3; ++c) dst[c] = background[c];
      continue;
    }
    const BgrSums s = SumBlockBgr(srcRow + xOffsets[i], n, k, srcPitch, srcPixelBytes);
    for (int c = 0; c < 3; ++c)
      dst[c] = static_cast<uint8_t>((s.c[c] * w / area + uint64_t{background[c]} * (255 - w)) /
                                    255);
  }
}

// The 23-word driver calls; words 11, 18, 19 and 21 are not used.
#define PELORIN_AREA_SCALE_DRIVER(Name, set)                                                    \
  void Name(uint8_t* dst, const uint8_t* src, const uint32_t* xCounts, const uint32_t* xOffsets, \
            const uint32_t* yCounts, const uint32_t* yOffsets, uint32_t dstWidth,               \
            uint32_t dstHeight, int32_t dstPitch, int32_t maxStep, uint32_t, uint32_t xFirstAfter, \
            uint32_t yFirstAfter, uint32_t xFirstInside, uint32_t yFirstInside,                  \
            uint32_t innerCount, uint32_t rightCount, uint32_t, uint32_t, int32_t srcPitch,      \
            uint32_t, uint32_t edgeBackground, uint32_t edgeMode) {                              \
    AreaScaleRows(set, dst, src, xCounts, xOffsets, yCounts, yOffsets, dstWidth, dstHeight,     \
                  dstPitch, maxStep, xFirstAfter, yFirstAfter, xFirstInside, yFirstInside,      \
                  innerCount, rightCount, srcPitch, edgeBackground, edgeMode);                  \
  }

PELORIN_AREA_SCALE_DRIVER(AreaScaleRgb24Rows, kRgb24Set)
PELORIN_AREA_SCALE_DRIVER(AreaScaleRgb24ToRgb32Rows, kRgb24ToRgb32Set)
PELORIN_AREA_SCALE_DRIVER(AreaScaleRgb32ToRgb24Rows, kRgb32ToRgb24Set)
PELORIN_AREA_SCALE_DRIVER(AreaScaleRgb32Rows, kRgb32Set)

#undef PELORIN_AREA_SCALE_DRIVER

}  // namespace pelorin
