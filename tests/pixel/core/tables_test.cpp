#include <gtest/gtest.h>

#include <cstdint>

#include "pixel/core/tables.h"
#include "pixel/core/yuv_arith.h"
#include "support/yuv_models.h"

namespace pelorin {
namespace {

using test::Bgr;

TEST(YuvToRgbTables, EveryEntryIsItsProduct) {
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(YuvToRgbTables.y[i], 9535 * (i - 16)) << i;
    EXPECT_EQ(YuvToRgbTables.uToB[i], 16531 * (i - 128)) << i;
    EXPECT_EQ(YuvToRgbTables.uToG[i], 3203 * (i - 128)) << i;
    EXPECT_EQ(YuvToRgbTables.vToG[i], 6660 * (i - 128)) << i;
    EXPECT_EQ(YuvToRgbTables.vToR[i], 13074 * (i - 128)) << i;
  }
  EXPECT_EQ(YuvToRgbTables.y[0], -152560);
  EXPECT_EQ(YuvToRgbTables.uToB[0], -2115968);
  EXPECT_EQ(YuvToRgbTables.vToR[0], -1673472);
}

Bgr Table(int y, int u, int v) {
  uint8_t out[3];
  TablePixelToBgr(static_cast<uint8_t>(y), TableChromaFor(static_cast<uint8_t>(u),
                                                           static_cast<uint8_t>(v)), out);
  return {out[0], out[1], out[2]};
}

struct ArithmeticCase {
  int y, u, v;
  Bgr table, sixBit;
};

// Worked values of the two arithmetics.
const ArithmeticCase kCases[] = {
    {16, 128, 128, {0, 0, 0}, {0, 0, 0}},
    {0, 128, 128, {0, 0, 0}, {0, 0, 0}},
    {235, 128, 128, {254, 254, 254}, {253, 253, 253}},
    {255, 128, 128, {255, 255, 255}, {255, 255, 255}},
    {128, 128, 128, {130, 130, 130}, {129, 129, 129}},
    {145, 54, 34, {0, 255, 0}, {0, 254, 0}},
};

TEST(YuvArithmetic, WorkedValues) {
  for (const auto& c : kCases) {
    EXPECT_EQ(Table(c.y, c.u, c.v), c.table) << c.y << "," << c.u << "," << c.v;
    EXPECT_EQ(test::TableModel(c.y, c.u, c.v), c.table);
    EXPECT_EQ(test::SixBitModel(c.y, c.u, c.v), c.sixBit);
  }
  // Blue saturates rather than wraps for the brightest luma with high U.
  EXPECT_EQ(Table(238, 255, 128).b, 255);
  EXPECT_EQ(Table(238, 255, 128).g, 208);
  EXPECT_EQ(test::SixBitModel(238, 255, 128).b, 255);
  EXPECT_EQ(test::SixBitModel(238, 255, 128).g, 207);
  // A negative sum clamps to 0.
  EXPECT_EQ(Table(16, 127, 128).b, 0);
}

TEST(YuvArithmetic, TableFormMatchesItsFormulaAndStaysWithinTwoOfSixBit) {
  for (int y = 0; y < 256; y += 3) {
    for (int u = 0; u < 256; u += 5) {
      for (int v = 0; v < 256; v += 7) {
        Bgr t = Table(y, u, v);
        ASSERT_EQ(t, test::TableModel(y, u, v));
        Bgr s = test::SixBitModel(y, u, v);
        ASSERT_LE(std::abs(t.b - s.b), 2);
        ASSERT_LE(std::abs(t.g - s.g), 2);
        ASSERT_LE(std::abs(t.r - s.r), 2);
      }
    }
  }
}

// The constant vectors a member reads are pinned where it reads them: a
// wrong lane changes that member's output in its own tests
// (YuvToRgbVectorsSse2 by the SSE2 YUV-to-RGB groups over every input,
// LowByteMaskSse2 by the packed SSE2 members, RgbToYuvVectors* and the
// 24-bit masks by the RGB MMX and SSE2 members, HalvingMaskMmx by
// CopyPlaneDeinterlaceMmx). Beside that, lane for lane: the MMX vectors
// below, read by the planar and packed MMX members, match the SSE2 vectors
// they mirror (RoundOneMmx holds ones), and HighByteMaskSse2, which no
// member reads, is the complement of LowByteMaskSse2.
TEST(ConstantVectors, MirroredVectorsHoldTheSameLanes) {
  const int16_t* mmx[7] = {YuvToRgbVectorsMmx.lumaOffset, YuvToRgbVectorsMmx.chromaOffset,
                           YuvToRgbVectorsMmx.lumaGain,   YuvToRgbVectorsMmx.uToG,
                           YuvToRgbVectorsMmx.vToG,       YuvToRgbVectorsMmx.uToB,
                           YuvToRgbVectorsMmx.vToR};
  const int16_t* sse2[7] = {YuvToRgbVectorsSse2.lumaOffset, YuvToRgbVectorsSse2.chromaOffset,
                            YuvToRgbVectorsSse2.lumaGain,   YuvToRgbVectorsSse2.uToG,
                            YuvToRgbVectorsSse2.vToG,       YuvToRgbVectorsSse2.uToB,
                            YuvToRgbVectorsSse2.vToR};
  for (int f = 0; f < 7; ++f) {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(mmx[f][i], sse2[f][i]) << "field " << f << " lane " << i;
  }
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(LowByteMaskMmx[i], LowByteMaskSse2[i]) << i;
    EXPECT_EQ(HighByteMaskMmx[i], uint16_t(~LowByteMaskSse2[i])) << i;
    // The rounding term of a two-row average: (a + b + 1) >> 1.
    EXPECT_EQ(RoundOneMmx[i], 1) << i;
  }
  for (int i = 0; i < 8; ++i) EXPECT_EQ(HighByteMaskSse2[i], uint16_t(~LowByteMaskSse2[i])) << i;
  // Laid out for aligned 16-byte loads, as the other SSE2 vectors are.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(HighByteMaskSse2) % 16, 0u);
}

}  // namespace
}  // namespace pelorin
