/*
 * Checks the tables that steer the resizer: for a destination index, a source offset in bytes and
 * a blend weight, plus the bounds of the run inside the source. Small hand-worked cases pin the
 * rounding and the edges, and a sweep compares many size pairs with an entry-by-entry reference.
 * Build marks its output buffers and calls the general builder, while the gray tests call the
 * column and row builders directly. The last tests run the blend step, scalar and MMX, through its
 * whole input range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "scale/resize_image.h"
#include "scale/resize_rows.h"
#include "scale/resize/reference.h"

namespace pelorin {
namespace {

using test::RefBuildTable;
using test::Side;

struct Built {
  std::vector<uint32_t> weights, offsets;
  uint32_t firstInside = 0xDEAD, firstAfter = 0xBEEF;
};

constexpr uint32_t kUnset = 0xCCCCCCCC;

// Both tables hold exactly dstCount marked entries, so an entry the builder skips can be told from
// one it sets to 0.
Built Build(uint32_t dstCount, uint32_t n, uint32_t unit, double start, double step, uint32_t mode) {
  Built b;
  b.weights.assign(dstCount, kUnset);
  b.offsets.assign(dstCount, kUnset);
  BuildResampleTable(dstCount, n, b.weights.data(), b.offsets.data(), unit, start, step,
                     &b.firstInside, &b.firstAfter, 0, mode);
  return b;
}

// Entry i reads pixel floor(i * 0.5): entry 5 gives pixel 2, offset 8. Entry 6 is the first to
// reach the last pixel, which has no right neighbour, so the inner run ends there.
TEST(ResampleTable, NearestHalfStepRepeatsEachSourcePixel) {
  Built b = Build(8, 4, 4, 0.0, 0.5, ResizeNearest);
  EXPECT_EQ(b.offsets, (std::vector<uint32_t>{0, 0, 4, 4, 8, 8, 12, 12}));
  EXPECT_EQ(b.firstInside, 0u);
  EXPECT_EQ(b.firstAfter, 6u);
  EXPECT_EQ(b.weights, std::vector<uint32_t>(8, kUnset));  // not written in mode 0
}

// Position p is (i + 0.5) * 0.5 - 0.5, giving -0.25, 0.25, 0.75 and 1.25. The fraction is scaled
// by 255 and rounded, 0.25 to 0x40 and 0.75 to 0xBF, then repeated in four bytes.
TEST(ResampleTable, BilinearEnlargingTwoPixels) {
  Built b = Build(4, 2, 4, 0.0, 0.5, ResizeBilinear);
  EXPECT_EQ(b.offsets, (std::vector<uint32_t>{0, 0, 0, 4}));
  EXPECT_EQ(b.weights, (std::vector<uint32_t>{0, 0x40404040, 0xBFBFBFBF, 0xFFFFFFFF}));
  EXPECT_EQ(b.firstInside, 0u);
  EXPECT_EQ(b.firstAfter, 3u);

  // Three-byte pixels keep the last pair out of the inner run.
  Built rgb24 = Build(4, 2, 3, 0.0, 0.5, ResizeBilinear);
  // With two source pixels the one pair is also the last, so no inner run remains and the four
  // entries read pixel 1 at full weight.
  EXPECT_EQ(rgb24.offsets, (std::vector<uint32_t>{3, 3, 3, 3}));
  EXPECT_EQ(rgb24.weights, std::vector<uint32_t>(4, 0xFFFFFFFF));
  EXPECT_EQ(rgb24.firstAfter, 0u);
}

TEST(ResampleTable, BackgroundFadeOverOneStep) {
  Built b = Build(8, 2, 4, 0.0, 0.25, ResizeBilinearBackground);
  EXPECT_EQ(b.weights[0], 0u);            // p = -0.375, beyond one step
  // 0.125 outside is half of the 0.25 step, and 127.5 rounds up to 128. The trailing side takes
  // the complement, hence 127 at entry 6.
  EXPECT_EQ(b.weights[1], 0x80808080u);   // p = -0.125, half-way
  EXPECT_EQ(b.firstInside, 2u);
  EXPECT_EQ(b.weights[6], 0x7F7F7F7Fu);   // p = 1.125: 255 - 128
  EXPECT_EQ(b.weights[7], 0u);            // p = 1.375
  EXPECT_EQ(b.firstAfter, 6u);
}

TEST(ResampleTable, AreaAverageCounts) {
  // Weights are pixel counts here. The bounds 0, 3.33, 6.67 and 10 cut down to 0, 3, 6 and 10, so
  // the counts add up to the 10 source pixels.
  Built b = Build(3, 10, 4, 0.0, 10.0 / 3.0, ResizeAreaAverage);
  EXPECT_EQ(b.weights, (std::vector<uint32_t>{3, 3, 4}));
  EXPECT_EQ(b.offsets, (std::vector<uint32_t>{0, 12, 24}));
  EXPECT_EQ(b.firstAfter, 2u);
}

TEST(ResampleTable, FieldsBuildWholePairsOnly) {
  Built b = Build(5, 10, 100, 0.0, 2.0, ResizeBilinearFields);
  EXPECT_EQ(b.offsets[4], kUnset);
  EXPECT_EQ(b.weights[4], kUnset);
  // Pair 0: field position 0.5, rows 0 and 1 blended half-way with the next row.
  EXPECT_EQ(b.offsets[0], 0u);
  EXPECT_EQ(b.offsets[1], 100u);
  EXPECT_EQ(b.weights[0], 0x80808080u);
  EXPECT_EQ(b.weights[1], 0x80808080u);
}

TEST(ResampleTable, ModeAboveSixWritesNothing) {
  for (uint32_t mode : {7u, ResizePresetNearest, ResizePresetSharpen, ResizePresetArea}) {
    Built b = Build(4, 4, 4, 0.0, 1.0, mode);
    EXPECT_EQ(b.firstInside, 0xDEADu);
    EXPECT_EQ(b.firstAfter, 0xBEEFu);
    EXPECT_EQ(b.offsets, std::vector<uint32_t>(4, kUnset));
  }
}

// Every entry of many size pairs against the rules evaluated one entry at a time.
TEST(ResampleTable, SweepMatchesPerEntryRules) {
  const uint32_t sizes[] = {2, 3, 4, 5, 7, 8, 10, 16, 33, 64, 100, 241};
  for (uint32_t mode = 0; mode <= 5; ++mode)
    for (uint32_t unit : {3u, 4u, 1000u})
      for (uint32_t n : sizes)
        for (uint32_t d : sizes) {
          const double step = static_cast<double>(n) / d;
          Built b = Build(d, n, unit, 0.0, step, mode);
          test::RefTable r = RefBuildTable(d, n, unit, 0.0, step, mode);
          // The fields mode fills whole pairs, so for d = 7 six entries are compared.
          const uint32_t built = mode == 5 ? d / 2 * 2 : d;
          SCOPED_TRACE(testing::Message() << "mode " << mode << " unit " << unit << " " << n << "->" << d);
          ASSERT_EQ(b.firstInside, r.firstInside);
          ASSERT_EQ(b.firstAfter, r.firstAfter);
          for (uint32_t i = 0; i < built; ++i) {
            ASSERT_EQ(b.offsets[i], r.entries[i].offset) << "entry " << i;
            // Nearest leaves the weights unwritten, so there is nothing to compare.
            if (r.entries[i].hasWeight) {
              ASSERT_EQ(b.weights[i], r.entries[i].weight) << "entry " << i;
            }
          }
        }
}

TEST(Gray8Table, NearestTakesTheLeftSampleOfThePair) {
  std::vector<uint32_t> offsets(8);
  std::vector<uint8_t> weights(8, 0xCC);
  uint32_t first, after;
  BuildResampleTableGray8Columns(4, 8, weights.data(), offsets.data(), 0.0, 2.0, &first, &after, 0);
  EXPECT_EQ(std::vector<uint32_t>(offsets.begin(), offsets.begin() + 4), (std::vector<uint32_t>{0, 2, 4, 6}));
  BuildResampleTableGray8Columns(8, 4, weights.data(), offsets.data(), 0.0, 0.5, &first, &after, 0);
  // The positions -0.25, 0.25, 0.75, 1.25 and so on are cut down, not rounded, so pixel 0 appears
  // three times, unlike in the general nearest table.
  EXPECT_EQ(offsets, (std::vector<uint32_t>{0, 0, 0, 1, 1, 2, 2, 3}));
  EXPECT_EQ(first, 1u);  // -0.25 is leading
  EXPECT_EQ(after, 7u);  // 3.25 is trailing
  EXPECT_EQ(weights, std::vector<uint8_t>(8, 0xCC));
}

TEST(Gray8Table, HalvingBlendsPairsAcrossAndTakesEvenRowsDown) {
  std::vector<uint32_t> offsets(360), rowWeights(240), rowOffsets(240);
  std::vector<uint8_t> weights(360);
  uint32_t first, after;
  BuildResampleTableGray8Columns(360, 720, weights.data(), offsets.data(), 0.0, 2.0, &first, &after, 1);
  for (uint32_t i = 0; i + 1 < 360; ++i) {
    ASSERT_EQ(offsets[i], 2 * i);
    ASSERT_EQ(weights[i], 128);
  }
  BuildResampleTableGray8Rows(240, 480, rowWeights.data(), rowOffsets.data(), 1000, 0.0, 2.0, &first,
                              &after, 1);
  for (uint32_t r = 0; r < 240; ++r) {
    ASSERT_EQ(rowOffsets[r], 2 * r * 1000);
    ASSERT_EQ(rowWeights[r], 0u);
  }
  // Fields: pair j at field position 2j + 0.5, base rows 4j and 4j + 1.
  BuildResampleTableGray8Rows(240, 480, rowWeights.data(), rowOffsets.data(), 1000, 0.0, 2.0, &first,
                              &after, ResizeBilinearFields);
  // For j = 3 the field position is 6.5: field row 6 is frame row 12 in one field and 13 in the
  // other.
  for (uint32_t j = 0; j + 1 < 120; ++j) {
    ASSERT_EQ(rowOffsets[2 * j], 4 * j * 1000);
    ASSERT_EQ(rowOffsets[2 * j + 1], (4 * j + 1) * 1000);
    ASSERT_EQ(rowWeights[2 * j], 0x80808080u);
    ASSERT_EQ(rowWeights[2 * j + 1], 0x80808080u);
  }
}

TEST(Lerp, MatchesFloorFormulaForEveryInput) {
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b)
      for (int w = 0; w < 256; ++w)
        ASSERT_EQ(lerp(static_cast<uint8_t>(a), static_cast<uint8_t>(b), static_cast<uint32_t>(w)),
                  test::RefLerp(a, b, w))
            << a << " " << b << " " << w;
  // The product is divided by 256 and floored: 190 * 255 / 256 gives 189, one short of b, while
  // -189.26 floors to -190 and reaches b.
  EXPECT_EQ(lerp(10, 200, 255), 199);
  EXPECT_EQ(lerp(200, 10, 255), 10);
}

// The MMX lanes compute the same step: every (a, b, w) through the
// horizontal kernel, four lanes of one pixel at a time.
TEST(Lerp, MmxLanesMatchFormulaForEveryInput) {
  std::vector<uint8_t> row(64 * 8);
  std::vector<uint32_t> offsets(64), weights(64);
  std::vector<uint8_t> out(64 * 4);
  // Each pixel has its own 8-byte pair, a on the left and 4k + lane on the right, so one call
  // covers all 256 values of b and out[b] is the result for b.
  for (uint32_t k = 0; k < 64; ++k) offsets[k] = 8 * k;
  for (int w = 0; w < 256; ++w) {
    for (auto& x : weights) x = static_cast<uint32_t>(w) * 0x01010101u;
    for (int a = 0; a < 256; ++a) {
      for (int k = 0; k < 64; ++k)
        for (int lane = 0; lane < 4; ++lane) {
          row[8 * k + lane] = static_cast<uint8_t>(a);
          row[8 * k + 4 + lane] = static_cast<uint8_t>(4 * k + lane);
        }
      ResizeRowHorizontalRgb32Mmx(out.data(), row.data(), nullptr, offsets.data(), weights.data(), 64);
      for (int b = 0; b < 256; ++b) ASSERT_EQ(out[b], test::RefLerp(a, b, w)) << a << " " << b << " " << w;
    }
  }
  // MMX registers share the x87 stack, so the state must be cleared before later x87 arithmetic.
  LeaveMmxState();
}

}  // namespace
}  // namespace pelorin
