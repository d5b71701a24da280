// Every MMX row kernel against the model, on random pixels: every column
// count 0..16, odd pixel counts, unaligned rows, both pitch signs, images
// flush against guard pages.
#include <gtest/gtest.h>
#include <mmintrin.h>

#include <algorithm>
#include <vector>

#include "scale/area_average.h"
#include "support/guarded_buffer.h"
#include "area_model.h"

namespace pelorin {
namespace {

using Kernel = void (*)(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t,
                        int32_t, const uint8_t*);
using Switch = void (*)(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t,
                        int32_t, uint32_t, const uint8_t*);

#define AREA_KERNELS(Name)                                                                    \
  {                                                                                           \
    AreaAverageRow##Name##Rows1Mmx, AreaAverageRow##Name##Rows2Mmx,                           \
        AreaAverageRow##Name##Rows3Mmx, AreaAverageRow##Name##Rows4Mmx,                       \
        AreaAverageRow##Name##Rows5Mmx, AreaAverageRow##Name##Rows6Mmx,                       \
        AreaAverageRow##Name##Rows7Mmx, AreaAverageRow##Name##Rows8Mmx,                       \
        AreaAverageRow##Name##Rows9Mmx, AreaAverageRow##Name##Rows10Mmx,                      \
        AreaAverageRow##Name##Rows11Mmx, AreaAverageRow##Name##Rows12Mmx,                     \
        AreaAverageRow##Name##Rows13Mmx, AreaAverageRow##Name##Rows14Mmx,                     \
        AreaAverageRow##Name##Rows15Mmx, AreaAverageRow##Name##Rows16Mmx                      \
  }

struct KernelSet {
  const char* name;
  uint32_t srcBytes, dstBytes;
  Kernel kernels[16];  // none for a path reached through its switch alone
  Switch kernelSwitch;
  bool pairsOnly = false;  // takes rows of side-by-side two-column blocks alone

  void Row(uint32_t k, uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
           const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
           const uint8_t* srcEnd) const {
    if (kernels[k - 1])
      kernels[k - 1](dst, srcRow, xOffsets, xCounts, pixelCount, srcPitch, srcEnd);
    else
      kernelSwitch(dst, srcRow, xOffsets, xCounts, pixelCount, srcPitch, k, srcEnd);
  }
};

const KernelSet kSets[] = {
    {"Rgb24", 3, 3, AREA_KERNELS(Rgb24), AreaScaleRgb24KernelSwitch},
    {"Rgb24ToRgb32", 3, 4, AREA_KERNELS(Rgb24ToRgb32), AreaScaleRgb24ToRgb32KernelSwitch},
    {"Rgb32ToRgb24", 4, 3, AREA_KERNELS(Rgb32ToRgb24), AreaScaleRgb32ToRgb24KernelSwitch},
    {"Rgb32", 4, 4, AREA_KERNELS(Rgb32), AreaScaleRgb32KernelSwitch},
    {"Rgb32 SSE2", 4, 4, {}, AreaScaleRgb32KernelSwitchSse2},
    {"Rgb32 SSE2 pairs", 4, 4, {}, AreaScaleRgb32PairsSwitchSse2, true},
};

struct Layout {
  const char* what;
  bool upward;       // source walked with a negative pitch
  size_t padding;    // canary bytes around the rows (0: packed, against the guard page)
  uint32_t lead;     // bytes before the first block in a row
};

const Layout kLayouts[] = {
    {"packed, downward", false, 0, 0},
    {"packed, upward", true, 0, 0},
    {"unaligned, downward", false, 5, 1},
    {"unaligned, upward", true, 3, 3},
};

enum class RowShape { Scrambled, PairRuns, Pairs };

// A row of blocks as a table would lay them out, each starting where the
// previous ended. Scrambled: every width 0..16 in a scrambled order, ending in
// a full block whose last pixel meets the end. PairRuns: runs of two-column
// blocks of every length, broken by other widths and by a block that leaves
// a gap, ending in a run of eight that meets the end. Pairs: two-column
// blocks only, side by side up to the end.
void BlockRow(test::Random& random, RowShape shape, uint32_t pixels, uint32_t srcBytes,
              uint32_t lead, std::vector<uint32_t>& offsets, std::vector<uint32_t>& counts,
              uint32_t& rowBytes) {
  offsets.assign(pixels, 0);
  counts.assign(pixels, 0);
  uint32_t at = lead;
  uint32_t runLeft = 1;
  for (uint32_t i = 0; i < pixels; ++i) {
    if (shape == RowShape::Scrambled) {
      counts[i] = (i * 7 + random.Below(3)) % 17;
    } else if (shape == RowShape::Pairs || i + 8 >= pixels || --runLeft > 0) {
      counts[i] = 2;
    } else {
      runLeft = 1 + random.Below(10);
      counts[i] = random.Below(4) == 0 ? 2 : random.Below(17);
      if (counts[i] == 2) at += srcBytes;  // two columns, but not after the previous block
    }
    offsets[i] = at;
    at += counts[i] * srcBytes;
  }
  if (shape == RowShape::Scrambled) {
    counts[pixels - 1] = 16;
    at += 16 * srcBytes;
  }
  rowBytes = at;
}

TEST(AreaKernels, MatchTheModelBitForBit) {
  test::Random random(0x5EED);
  for (const KernelSet& set : kSets)
    for (RowShape shape : {RowShape::Scrambled, RowShape::PairRuns, RowShape::Pairs})
      for (const Layout& layout : kLayouts)
        for (uint32_t k = 1; k <= 16; ++k) {
          if (set.pairsOnly && shape != RowShape::Pairs) continue;
          SCOPED_TRACE(testing::Message() << set.name << " k=" << k << " " << layout.what
                                          << (shape == RowShape::PairRuns ? ", runs of pairs"
                                              : shape == RowShape::Pairs  ? ", pairs"
                                                                          : ""));
          const uint32_t pixels = 37;
          std::vector<uint32_t> offsets, counts;
          uint32_t rowBytes;
          BlockRow(random, shape, pixels, set.srcBytes, layout.lead, offsets, counts, rowBytes);
          test::CanaryImage src(rowBytes, k, layout.padding);
          src.FillRandom(random);
          const uint8_t* srcRow = layout.upward ? src.lastRow() : src.data();
          const int32_t pitch = layout.upward ? -src.stride() : src.stride();
          // The highest row in memory is the last one either way.
          const uint8_t* srcEnd = src.lastRow() + rowBytes;

          test::CanaryImage dst(pixels * set.dstBytes + layout.lead, 1, layout.padding + 1);
          dst.FillRandom(random);
          std::vector<uint8_t> expected(dst.data(), dst.data() + dst.rowBytes());
          for (uint32_t i = 0; i < pixels; ++i)
            test::KernelPixel(expected.data() + layout.lead + i * set.dstBytes,
                              srcRow + offsets[i], counts[i], k, pitch, set.srcBytes, set.dstBytes,
                              srcEnd);

          set.Row(k, dst.data() + layout.lead, srcRow, offsets.data(), counts.data(), pixels,
                  pitch, srcEnd);
          _mm_empty();
          EXPECT_TRUE(std::equal(expected.begin(), expected.end(), dst.data()));
          EXPECT_TRUE(dst.CanariesIntact());

          // The switch reaches the same kernel.
          dst.FillRandom(random);
          std::copy(dst.data(), dst.data() + layout.lead, expected.begin());
          set.kernelSwitch(dst.data() + layout.lead, srcRow, offsets.data(), counts.data(), pixels,
                           pitch, k, srcEnd);
          _mm_empty();
          EXPECT_TRUE(std::equal(expected.begin(), expected.end(), dst.data()));
        }
}

TEST(AreaKernels, SwitchIgnoresRowCountsOutsideOneToSixteen) {
  for (const KernelSet& set : kSets) {
    test::CanaryImage src(16 * 4 + 1, 17, 0);
    src.Fill(200);
    test::CanaryImage dst(set.dstBytes, 1, 0);
    for (uint32_t k : {0u, 17u, 0x10001u}) {
      dst.Fill(7);
      const uint32_t offset = 0, count = 4;
      set.kernelSwitch(dst.data(), src.data(), &offset, &count, 1, src.stride(), k, nullptr);
      _mm_empty();
      for (uint32_t b = 0; b < set.dstBytes; ++b) EXPECT_EQ(dst.data()[b], 7) << set.name << " k=" << k;
    }
  }
}

TEST(AreaKernels, ColumnCountAboveSixteenGivesThePlainAverage) {
  // 20 columns by 2 rows of a ramp: the exact average instead of a jump
  // outside the block table.
  for (const KernelSet& set : kSets) {
    if (set.pairsOnly) continue;
    test::CanaryImage src(20 * set.srcBytes, 2, 0);
    for (uint32_t r = 0; r < 2; ++r)
      for (uint32_t i = 0; i < 20 * set.srcBytes; ++i) src.row(r)[i] = static_cast<uint8_t>(i * 3 + r);
    test::CanaryImage dst(set.dstBytes, 1, 0);
    dst.Fill(9);
    std::vector<uint8_t> expected(set.dstBytes, 9);
    test::PlainAveragePixel(expected.data(), src.data(), 20, 2, src.stride(), set.srcBytes);
    const uint32_t offset = 0, count = 20;
    set.Row(2, dst.data(), src.data(), &offset, &count, 1, src.stride(), nullptr);
    _mm_empty();
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), dst.data())) << set.name;
  }
}

TEST(AreaKernels, SetTwoFourthByteAveragesTheFollowingBytes) {
  // 2 x 2 block of 3-byte pixels; the fourth lane reads the byte after each.
  const uint8_t rows[2][7] = {{1, 2, 3, 40, 5, 6, 60}, {7, 8, 9, 80, 11, 12, 100}};
  test::CanaryImage src(7, 2, 0);
  for (int r = 0; r < 2; ++r) std::copy(rows[r], rows[r] + 7, src.row(r));
  test::CanaryImage dst(4, 1, 0);
  const uint32_t offset = 0, count = 2;
  AreaAverageRowRgb24ToRgb32Rows2Mmx(dst.data(), src.data(), &offset, &count, 1, src.stride(),
                                     nullptr);
  _mm_empty();
  // 2 x 2 is a power of two: plain truncated averages.
  EXPECT_EQ(dst.data()[0], (1 + 40 + 7 + 80) / 4);
  EXPECT_EQ(dst.data()[1], (2 + 5 + 8 + 11) / 4);
  EXPECT_EQ(dst.data()[2], (3 + 6 + 9 + 12) / 4);
  EXPECT_EQ(dst.data()[3], (40 + 60 + 80 + 100) / 4);
}

}  // namespace
}  // namespace pelorin
