// The 8-bit plane resizer: nearest, fields or bilinear, with no background
// (samples beyond the plane take the nearest edge sample).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "pixel/core/cpu_features.h"
#include "scale/resize_image.h"
#include "scale/resize_kernels.h"
#include "scale/resize_rows.h"

namespace pelorin {
namespace {

// Resizes one plane of single-byte samples by turning both directions into tables of source
// indexes and blend weights, then running row kernels over them. Each table build also yields two
// bounds that split its direction into leading, inner and trailing runs, and blending is kept to
// the inner ones, where a following sample exists. ResizeGray8 holds the tables in one allocation,
// must build the row table before CompleteFieldTable extends it, and uses the bounds to choose a
// copy or a kernel for each row.
constexpr double kIndexEpsilon = 1e-9;
constexpr uint32_t kReplicate = 0x01010101u;

// Columns store this weight as one byte; rows repeat it in all four bytes of a word, so 0x40
// becomes 0x40404040.
uint32_t PairWeight(double frac) { return frac <= 0.0 ? 0u : RoundedWeight(frac); }

// One direction's entries: nearest takes the left sample of the bilinear
// pair (with the index slack); bilinear gives it a weight toward the next.
template <class Write>
void PlaneEntries(uint32_t dstCount, int64_t n, double p, double step, bool nearest,
                  uint32_t* firstInside, uint32_t* firstAfter, Write write) {
  // The caller must have set the bounds to 0 and dstCount, since they only move inward here. With
  // dstCount 4, n 2, p -0.25 and step 0.5 the positions are -0.25, 0.25, 0.75 and 1.25: bilinear
  // makes entry 0 leading, 1 and 2 inner and 3 trailing, leaving firstInside 1 and firstAfter 3.
  const double last = static_cast<double>(n - 1);
  for (uint32_t i = 0; i < dstCount; ++i, p += step) {
    if (p < 0.0) {
      write(i, 0, 0u);
      if (*firstInside < i + 1) *firstInside = i + 1;
    } else if (nearest ? p > last : p >= last) {
      // Bilinear already stops at p == last, because a pair there would need sample n; nearest
      // reads one sample, so last itself still counts as inner.
      write(i, n - 1, 0u);
      if (*firstAfter > i) *firstAfter = i;
    } else if (nearest) {
      write(i, TruncateToInt64(p + kIndexEpsilon), 0u);
    } else {
      // No slack here: with n = 4, 2.9999999999 must stay on index 2, as index 3 would put the
      // second sample outside the plane.
      int64_t idx = TruncateToInt64(p);
      write(i, idx, PairWeight(p - static_cast<double>(idx)));
    }
  }
}

}  // namespace

void BuildResampleTableGray8Columns(uint32_t dstCount, uint32_t srcCount, uint8_t* weights,
                                    uint32_t* offsets, double start, double step,
                                    uint32_t* firstInside, uint32_t* firstAfter, uint32_t mode) {
  *firstInside = 0;
  *firstAfter = dstCount;
  const double p = start + 0.5 * step - 0.5;
  const bool nearest = mode == ResizeNearest;
  PlaneEntries(dstCount, srcCount, p, step, nearest, firstInside, firstAfter,
               [&](uint32_t i, int64_t idx, uint32_t w) {
                 offsets[i] = static_cast<uint32_t>(idx);
                 if (!nearest) weights[i] = static_cast<uint8_t>(w);
               });
}

void BuildResampleTableGray8Rows(uint32_t dstCount, uint32_t srcCount, uint32_t* weights,
                                 uint32_t* offsets, uint32_t unitBytes, double start, double step,
                                 uint32_t* firstInside, uint32_t* firstAfter, uint32_t mode) {
  *firstInside = 0;
  *firstAfter = dstCount;
  const int64_t n = srcCount;
  const uint32_t u = unitBytes;
  if (mode == ResizeBilinearFields) {
    const int64_t lastField = n / 2 > 0 ? n / 2 - 1 : 0;
    const double lastPos = static_cast<double>(n / 2 - 1);
    double p = start + 0.5 * step - 0.5;
    // Output rows 2j and 2j + 1 start from source rows of matching parity: field 1 gives source
    // rows 2 and 3.
    auto pair = [&](uint32_t j, int64_t field, uint32_t w) {
      offsets[2 * j] = static_cast<uint32_t>(2 * field) * u;
      offsets[2 * j + 1] = static_cast<uint32_t>(2 * field) * u + u;
      weights[2 * j] = weights[2 * j + 1] = w * kReplicate;
    };
    // Positions count field rows, half the source rows. The bounds move by two so a pair stays in
    // one run, and an odd dstCount leaves its last entry unwritten for CompleteFieldTable.
    for (uint32_t j = 0; j < dstCount / 2; ++j, p += step) {
      if (p < 0.0) {
        pair(j, 0, 0);
        if (*firstInside < 2 * j + 2) *firstInside = 2 * j + 2;
      } else if (p >= lastPos) {
        pair(j, lastField, 0);
        if (*firstAfter > 2 * j) *firstAfter = 2 * j;
      } else {
        int64_t idx = TruncateToInt64(p);
        pair(j, idx, PairWeight(p - static_cast<double>(idx)));
      }
    }
    return;
  }
  // Bilinear rows start at the position itself (row 0 samples source row 0
  // exactly); nearest rows are centred like the columns.
  const bool nearest = mode == ResizeNearest;
  // With start 0 and step 0.5 over two source rows, bilinear positions are 0, 0.5, 1 and 1.5, so
  // firstAfter becomes 2.
  PlaneEntries(dstCount, n, nearest ? start + 0.5 * step - 0.5 : start, step, nearest, firstInside,
               firstAfter, [&](uint32_t i, int64_t idx, uint32_t w) {
                 offsets[i] = static_cast<uint32_t>(idx) * u;
                 if (!nearest) weights[i] = w * kReplicate;
               });
}

bool ResizeGray8(uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, int32_t dstPitch, uint32_t,
                 const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, int32_t srcPitch,
                 uint32_t, double xStart, double xStep, double yStart, double yStep,
                 uint32_t mode, const uint32_t*) {
  // An empty side counts as success; past this point n - 1 cannot be negative in either table.
  if (dstWidth == 0 || dstHeight == 0 || srcWidth == 0 || srcHeight == 0) return true;
  // Column offsets, then row weights and row indexes, then one weight byte
  // per column.
  const size_t words = static_cast<size_t>(dstWidth) + 2 * static_cast<size_t>(dstHeight) +
                       (static_cast<size_t>(dstWidth) + 3) / 4;
  std::unique_ptr<uint32_t[]> block(new (std::nothrow) uint32_t[words]);
  if (!block) return false;
  uint32_t* xOffsets = block.get();
  uint32_t* yWeights = xOffsets + dstWidth;
  uint32_t* yOffsets = yWeights + dstHeight;
  // The byte weights come last so the word tables stay aligned; their space is rounded up, two
  // words for a width of 5.
  uint8_t* xWeights = reinterpret_cast<uint8_t*>(yOffsets + dstHeight);

  uint32_t L, A, T, B;
  BuildResampleTableGray8Columns(dstWidth, srcWidth, xWeights, xOffsets, xStart, xStep, &L, &A,
                                 mode);
  // Row indexes, not byte offsets: a row's address is ptrdiff_t arithmetic.
  BuildResampleTableGray8Rows(dstHeight, srcHeight, yWeights, yOffsets, 1, yStart, yStep, &T, &B,
                              mode);
  if (mode == ResizeBilinearFields)
    CompleteFieldTable(yWeights, yOffsets, dstHeight, srcHeight, 1, &T, &B);
  const uint32_t rightCount = dstWidth - A;
  // Compared before subtracting, since A - L would wrap to a huge count if L passed A.
  const uint32_t innerCount = L + rightCount < dstWidth ? A - L : 0;

  const bool sse2 = (g_cpuFeatures & CpuFeatureSse2) != 0;
  const auto bilinear = sse2 ? ResizeRowBilinearGray8Sse2 : ResizeRowBilinearGray8Mmx;
  const auto vertical = sse2 ? ResizeRowVerticalGray8Sse2 : ResizeRowVerticalGray8Mmx;
  const bool equalWidth = dstWidth == srcWidth;
  // Treats output column i as source column i, which relies on an xStep of 1.
  const bool sameColumns = xStart == 0.0 && equalWidth;
  for (uint32_t r = 0; r < dstHeight; ++r) {
    uint8_t* row = dst + static_cast<ptrdiff_t>(r) * dstPitch;
    const uint8_t* srcRow = src + static_cast<ptrdiff_t>(yOffsets[r]) * srcPitch;
    const uint32_t wy = yWeights[r];
    const bool top = r < T, middle = !top && r < B;
    if (mode == ResizeNearest) {
      if (equalWidth)
        std::memcpy(row, srcRow, dstWidth);
      else
        ResizeRowNearestGray8(row, srcRow, nullptr, xOffsets, dstWidth);
      continue;
    }
    // Leading and trailing rows have no row pair to blend, so each column takes a single sample.
    if (!middle) {
      if (top && sameColumns)
        std::memcpy(row, srcRow, dstWidth);
      else
        ResizeRowNearestGray8(row, srcRow, nullptr, xOffsets, dstWidth);
      continue;
    }
    if (sameColumns && wy == 0) {
      std::memcpy(row, srcRow, dstWidth);
      continue;
    }
    ResizeRowNearestGray8(row, srcRow, nullptr, xOffsets, L);
    // At start 0 and step 1 the first column sits at position 0, so L is 0 and srcRow lines up
    // with row + L.
    if (sameColumns)
      vertical(row + L, srcRow, nullptr, srcPitch, wy, innerCount);
    else
      bilinear(row + L, srcRow, nullptr, xOffsets + L, xWeights + L, srcPitch, wy, innerCount);
    ResizeRowNearestGray8(row + A, srcRow, nullptr, xOffsets + A, rightCount);
  }
  // MMX registers share storage with the x87 stack, so the state is released once the last row is
  // done, before the caller does floating-point work.
  LeaveMmxState();
  return true;
}

}  // namespace pelorin
