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

template <class T, size_t N>
void ExpectLanes(const T (&lanes)[N], int value, const char* what) {
  for (size_t i = 0; i < N; ++i) EXPECT_EQ(lanes[i], value) << what << " lane " << i;
}

TEST(ConstantVectors, HoldTheirValues) {
  const int values[7] = {16, 128, 74, 25, 52, 129, 102};
  const int16_t* mmx[7] = {YuvToRgbVectorsMmx.lumaOffset, YuvToRgbVectorsMmx.chromaOffset,
                           YuvToRgbVectorsMmx.lumaGain,   YuvToRgbVectorsMmx.uToG,
                           YuvToRgbVectorsMmx.vToG,       YuvToRgbVectorsMmx.uToB,
                           YuvToRgbVectorsMmx.vToR};
  const int16_t* sse2[7] = {YuvToRgbVectorsSse2.lumaOffset, YuvToRgbVectorsSse2.chromaOffset,
                            YuvToRgbVectorsSse2.lumaGain,   YuvToRgbVectorsSse2.uToG,
                            YuvToRgbVectorsSse2.vToG,       YuvToRgbVectorsSse2.uToB,
                            YuvToRgbVectorsSse2.vToR};
  for (int f = 0; f < 7; ++f) {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(mmx[f][i], values[f]) << f;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(sse2[f][i], values[f]) << f;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(sse2[f]) % 16, 0u) << f;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(mmx[f]) % 8, 0u) << f;
  }
  ExpectLanes(RoundOneMmx, 1, "RoundOneMmx");
  ExpectLanes(LowByteMaskMmx, 0x00FF, "LowByteMaskMmx");
  ExpectLanes(HighByteMaskMmx, 0xFF00, "HighByteMaskMmx");
  ExpectLanes(HalvingMaskMmx, 0xFE, "HalvingMaskMmx");
  ExpectLanes(LowByteMaskSse2, 0x00FF, "LowByteMaskSse2");
  ExpectLanes(HighByteMaskSse2, 0xFF00, "HighByteMaskSse2");

  const int y[4] = {25, 129, 66, 0}, u[4] = {112, -74, -38, 0}, v[4] = {-18, -94, 112, 0};
  for (int i = 0; i < 8; ++i) {
    if (i < 4) {
      EXPECT_EQ(RgbToYuvVectorsMmx.y[i], y[i]);
      EXPECT_EQ(RgbToYuvVectorsMmx.u[i], u[i]);
      EXPECT_EQ(RgbToYuvVectorsMmx.v[i], v[i]);
    }
    EXPECT_EQ(RgbToYuvVectorsSse2.y[i], y[i % 4]);
    EXPECT_EQ(RgbToYuvVectorsSse2.u[i], u[i % 4]);
    EXPECT_EQ(RgbToYuvVectorsSse2.v[i], v[i % 4]);
  }
  const uint8_t pixel[8] = {0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Rgb24PixelMaskMmx[i], pixel[i]);
  for (int k = 0; k < 4; ++k) {
    for (int b = 0; b < 16; ++b) {
      EXPECT_EQ(Rgb24RegroupMasksSse2[k][b], (b / 3 == k) ? 0xFF : 0x00) << k << "," << b;
    }
  }
  EXPECT_EQ(reinterpret_cast<uintptr_t>(LowByteMaskSse2) % 16, 0u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(HighByteMaskSse2) % 16, 0u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(Rgb24RegroupMasksSse2) % 16, 0u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(RgbToYuvVectorsSse2.u) % 16, 0u);
}

}  // namespace
}  // namespace pelorin
