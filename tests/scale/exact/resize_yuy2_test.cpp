// Packed 4:2:2 bilinear resize: luma against the exact bilinear value at
// dyadic ratios (where every weight is exact), chroma resampled per component
// on the pixel-pair grid, and the clamped edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "failed_runs.h"
#include "feature_word.h"
#include "scale/resize_yuv.h"
#include "support/guarded_buffer.h"

namespace pelorin {
namespace {

using test::CanaryImage;
using test::ForEachKernel;
using test::Random;

// A YUY2 picture held as its three components.
struct Yuy2Picture {
  int width, height;
  std::vector<uint8_t> bytes;  // packed, pitch 2 * width

  uint8_t luma(int x, int y) const { return bytes[y * 2 * width + 2 * x]; }
  uint8_t chroma(int x, int y) const { return bytes[y * 2 * width + 2 * x + 1]; }
};

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Exact bilinear sample of a grid at (fx, fy), neighbours clamped, truncated.
template <class Sample>
int ExactBilinear(Sample sample, int count, int rows, double fx, double fy) {
  const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  const double tx = fx - ix, ty = fy - iy;
  auto s = [&](int x, int y) {
    return static_cast<double>(sample(Clamp(x, 0, count - 1), Clamp(y, 0, rows - 1)));
  };
  const double top = s(ix, iy) + (s(ix + 1, iy) - s(ix, iy)) * tx;
  const double bottom = s(ix, iy + 1) + (s(ix + 1, iy + 1) - s(ix, iy + 1)) * tx;
  return static_cast<int>(top + (bottom - top) * ty);
}

// Expected output: luma at the pixel's edge position; chroma of the pixel's
// parity (U even, V odd) from that component's samples, at the position of
// the pixel's pair in source pairs.
std::vector<uint8_t> ExpectedResize(const Yuy2Picture& src, int dstWidth, int dstHeight) {
  const double sx = static_cast<double>(src.width) / dstWidth;
  const double sy = static_cast<double>(src.height) / dstHeight;
  std::vector<uint8_t> out(2 * dstWidth * dstHeight);
  for (int y = 0; y < dstHeight; ++y) {
    for (int x = 0; x < dstWidth; ++x) {
      const double fx = x * sx, fy = y * sy;
      out[y * 2 * dstWidth + 2 * x] = static_cast<uint8_t>(ExactBilinear(
          [&](int cx, int cy) { return src.luma(cx, cy); }, src.width, src.height, fx, fy));
      const int parity = x & 1;
      // A one-pixel row has no V sample and reuses its only chroma byte.
      const int pairs = std::max(parity == 0 ? (src.width + 1) / 2 : src.width / 2, 1);
      const double pairPosition = (x - parity) * sx / 2;
      out[y * 2 * dstWidth + 2 * x + 1] = static_cast<uint8_t>(ExactBilinear(
          [&](int p, int cy) { return src.chroma(std::min(2 * p + parity, src.width - 1), cy); }, pairs, src.height,
          pairPosition, fy));
    }
  }
  return out;
}

Yuy2Picture RandomPicture(int width, int height, uint64_t seed) {
  Random random(seed);
  return {width, height, random.Bytes(2 * width * height)};
}

// Runs the resize from a source whose rows sit between canaries, into a
// destination whose last row touches a guard page; optionally written upward.
std::vector<uint8_t> ResizeGuarded(const Yuy2Picture& src, int dstWidth, int dstHeight, bool upward = false,
                         bool* intact = nullptr) {
  CanaryImage in(2 * src.width, src.height, 0);
  for (int y = 0; y < src.height; ++y)
    std::memcpy(in.row(y), &src.bytes[y * 2 * src.width], 2 * src.width);
  CanaryImage out(2 * dstWidth, dstHeight, 8);
  if (upward) {
    BilinearResizeYuy2(in.data(), src.width, src.height, in.stride(), out.lastRow(), dstWidth,
                       dstHeight, -out.stride());
  } else {
    BilinearResizeYuy2(in.data(), src.width, src.height, in.stride(), out.data(), dstWidth,
                       dstHeight, out.stride());
  }
  if (intact) *intact = out.CanariesIntact();
  std::vector<uint8_t> result(2 * dstWidth * dstHeight);
  for (int y = 0; y < dstHeight; ++y) {
    const int row = upward ? dstHeight - 1 - y : y;
    std::memcpy(&result[y * 2 * dstWidth], out.row(row), 2 * dstWidth);
  }
  return result;
}

struct SizeCase {
  int srcWidth, srcHeight, dstWidth, dstHeight;
};

// Cases print as their sides, not as raw bytes.
void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << c.srcWidth << "x" << c.srcHeight << " to " << c.dstWidth << "x" << c.dstHeight;
}

class Yuy2DyadicTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(Yuy2DyadicTest, MatchesExactBilinearWithChromaPerComponent) {
  const SizeCase c = GetParam();
  const Yuy2Picture src = RandomPicture(c.srcWidth, c.srcHeight, 7 + c.srcWidth * 31 + c.dstWidth);
  const std::vector<uint8_t> expected = ExpectedResize(src, c.dstWidth, c.dstHeight);
  ForEachKernel([&] {
    for (bool upward : {false, true}) {
      bool intact = false;
      EXPECT_EQ(ResizeGuarded(src, c.dstWidth, c.dstHeight, upward, &intact), expected)
          << c.srcWidth << "x" << c.srcHeight << " -> " << c.dstWidth << "x" << c.dstHeight
          << (upward ? " upward" : "");
      EXPECT_TRUE(intact);
    }
  });
}

// The row resize against the per-pixel one, byte for byte: ratios whose
// positions lie on the integer grids (3:2 both ways, 8:3 up, odd sides) and
// ratios that leave rows, columns or both to the double blend.
TEST(Yuy2Resize, RowResizeGivesThePerPixelBytes) {
  const SizeCase cases[] = {{1920 / 4, 1080 / 4, 1280 / 4, 720 / 4},  // both on the grid
                            {15, 9, 10, 6},     // 3:2 with odd sides
                            {9, 7, 24, 7},      // 8:3 across, equal rows
                            {13, 11, 9, 5},     // neither
                            {16, 10, 8, 6},     // columns on the grid, rows not
                            {21, 8, 9, 4},      // rows on the grid, columns not
                            {1, 3, 5, 2},       // one-pixel rows, no V
                            {2, 1, 7, 4},       // one row, one pair
                            {720 / 8, 576 / 8, 1920 / 8, 1080 / 8}};
  for (const SizeCase& c : cases) {
    const Yuy2Picture src = RandomPicture(c.srcWidth, c.srcHeight, 3 + c.dstWidth * 5);
    for (bool upward : {false, true}) {
      const auto perPixel = test::WithFeatureWord(
          0, [&] { return ResizeGuarded(src, c.dstWidth, c.dstHeight, upward); });
      bool intact = false;
      const auto rows = test::WithFeatureWord(test::kSse2FeatureWord, [&] {
        return ResizeGuarded(src, c.dstWidth, c.dstHeight, upward, &intact);
      });
      EXPECT_EQ(rows, perPixel) << c.srcWidth << "x" << c.srcHeight << " -> " << c.dstWidth
                                << "x" << c.dstHeight << (upward ? " upward" : "");
      EXPECT_TRUE(intact);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Ratios, Yuy2DyadicTest,
                         ::testing::Values(SizeCase{7, 5, 7, 5},     // equal, odd sizes
                                           SizeCase{4, 3, 8, 6},     // doubling
                                           SizeCase{5, 3, 10, 12},   // odd width, x2 and x4
                                           SizeCase{16, 8, 8, 4},    // halving
                                           SizeCase{12, 9, 3, 9},    // quarter width only
                                           SizeCase{8, 8, 32, 2},    // x4 across, /4 down
                                           SizeCase{1, 1, 4, 2}),    // one pixel, no V
                         [](const ::testing::TestParamInfo<SizeCase>& info) {
                           const SizeCase& c = info.param;
                           return std::to_string(c.srcWidth) + "x" + std::to_string(c.srcHeight) +
                                  "To" + std::to_string(c.dstWidth) + "x" +
                                  std::to_string(c.dstHeight);
                         });

TEST(Yuy2Resize, RowResizeWithoutMemoryStillResizes) {
  // The row resize's tables are its own: without them the per-pixel resize
  // does the frame, and the call still succeeds.
  const Yuy2Picture src = RandomPicture(12, 6, 9);
  const auto expected = test::WithFeatureWord(0, [&] { return ResizeGuarded(src, 8, 4); });
  std::vector<uint8_t> out;
  bool ok = false;
  const int64_t failedRuns = test::WithFeatureWord(test::kSse2FeatureWord, [&] {
    return test::ForEachFailedRun(
        [&](int64_t) {
          out.assign(2 * 8 * 4, 0);
          ok = BilinearResizeYuy2(src.bytes.data(), 12, 6, 24, out.data(), 8, 4, 16);
        },
        [&](int64_t k, bool) {
          EXPECT_TRUE(ok) << "allocation " << k;
          EXPECT_EQ(out, expected) << "allocation " << k;
        });
  });
  EXPECT_GE(failedRuns, 1);
}

TEST(Yuy2Resize, EqualSizesCopyEveryByte) {
  ForEachKernel([&] {
    const Yuy2Picture src = RandomPicture(9, 4, 3);
    EXPECT_EQ(ResizeGuarded(src, 9, 4), src.bytes);
  });
}

TEST(Yuy2Resize, LastColumnReadsTheClampedNeighbour) {
  ForEachKernel([&] {
    // Width 4 to 8: pixel 7 samples 3.5, both neighbours are pixel 3.
    Yuy2Picture src{4, 1, {10, 0, 20, 0, 30, 0, 40, 0}};
    const std::vector<uint8_t> out = ResizeGuarded(src, 8, 1);
    const uint8_t expectedLuma[8] = {10, 15, 20, 25, 30, 35, 40, 40};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(out[2 * x], expectedLuma[x]) << "pixel " << x;
  });
}

TEST(Yuy2Resize, ComponentsNeverMixAtAnyRatio) {
  ForEachKernel([&] {
    // U everywhere 0 and V everywhere 255: any mixing shows at once.
    const SizeCase cases[] = {{1920 / 8, 1080 / 8, 1280 / 8, 720 / 8}, {90, 72, 240, 135},
                              {13, 7, 5, 11}, {2, 2, 17, 3}};
    for (const SizeCase& c : cases) {
      Yuy2Picture src = RandomPicture(c.srcWidth, c.srcHeight, 11);
      for (int i = 0; i < c.srcWidth * c.srcHeight; ++i)
        src.bytes[2 * i + 1] = (i % c.srcWidth) & 1 ? 255 : 0;
      const std::vector<uint8_t> out = ResizeGuarded(src, c.dstWidth, c.dstHeight);
      for (int i = 0; i < c.dstWidth * c.dstHeight; ++i) {
        ASSERT_EQ(out[2 * i + 1], (i % c.dstWidth) & 1 ? 255 : 0)
            << c.srcWidth << " -> " << c.dstWidth << " pixel " << i;
      }
    }
  });
}

TEST(Yuy2Resize, AnyRatioStaysWithinOneOfTheExactBilinear) {
  ForEachKernel([&] {
    // Non-dyadic steps round in float; the result still tracks the exact value.
    const Yuy2Picture src = RandomPicture(48, 27, 5);
    const std::vector<uint8_t> expected = ExpectedResize(src, 32, 18);
    const std::vector<uint8_t> out = ResizeGuarded(src, 32, 18);
    for (size_t i = 0; i < out.size(); ++i)
      ASSERT_LE(std::abs(out[i] - expected[i]), 1) << "byte " << i;
  });
}

TEST(Yuy2Resize, NonPositiveSidesWriteNothing) {
  ForEachKernel([&] {
    const SizeCase cases[] = {{4, 4, 0, 4}, {4, 4, 4, 0}, {4, 4, -2, 4}, {4, 4, 4, -1},
                              {0, 4, 4, 4}, {4, 0, 4, 4}, {-4, 4, 4, 4}, {4, -4, 4, 4}};
    std::vector<uint8_t> src(2 * 4 * 4, 77);
    for (const SizeCase& c : cases) {
      CanaryImage out(2 * 4, 4, 8);
      out.Fill(0x5A);
      BilinearResizeYuy2(src.data(), c.srcWidth, c.srcHeight, 8, out.data(), c.dstWidth,
                         c.dstHeight, out.stride());
      for (int y = 0; y < 4; ++y)
        for (int i = 0; i < 8; ++i) ASSERT_EQ(out.row(y)[i], 0x5A);
      EXPECT_TRUE(out.CanariesIntact());
    }
  });
}

TEST(Yuy2Resize, ClampedFetchStaysInsideTheImage) {
  const uint8_t image[2 * 3 * 2] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  struct Case { int x, y, first, second; } cases[] = {
      {-5, -5, 1, 2}, {1, 0, 3, 4}, {9, 0, 5, 6}, {0, 7, 7, 8}, {2, 1, 11, 12}, {-1, 3, 7, 8}};
  for (const Case& c : cases) {
    int32_t first = -1, second = -1;
    FetchYuy2PairClamped(image, c.x, c.y, 3, 2, 6, &first, &second);
    EXPECT_EQ(first, c.first) << c.x << "," << c.y;
    EXPECT_EQ(second, c.second) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace pelorin
