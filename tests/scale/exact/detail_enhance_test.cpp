// Gaussian kernel, blur and detail enhancement: the kernel against its listed
// values, the filters bit for bit against float models written from their
// rules, and the enhancement's extremes and dead zone on small fixtures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "scale/detail_enhance.h"
#include "failed_runs.h"
#include "support/guarded_buffer.h"

namespace pelorin {
namespace {

using test::CanaryImage;
using test::Random;

// The radius is 3 * sigma truncated, so 1.5 gives 4 and nine taps. The mix of float and double
// below matters: the exponent is narrowed to float before exp, and the taps are summed in float
// from left to right. A different order could change the last bits that the tests compare.
std::vector<float> ModelKernel(float sigma) {
  const int r = static_cast<int>(3.0f * sigma);
  const float norm = static_cast<float>(std::sqrt(6.283185005187988)) * sigma;
  std::vector<float> taps;
  float sum = 0.0f;
  for (int i = -r; i <= r; ++i) {
    const float a = static_cast<float>(-0.5 * i * i / (static_cast<double>(sigma) * sigma));
    taps.push_back(static_cast<float>(std::exp(static_cast<double>(a))) / norm);
    sum += taps.back();
  }
  // Dividing by the actual sum makes the taps add up to about 1 despite the cut-off tails.
  for (float& t : taps) t /= sum;
  return taps;
}

// Blur of a contiguous plane, each pixel's sums in tap order.
std::vector<uint8_t> ModelBlur(const std::vector<uint8_t>& src, int w, int h, float sigma) {
  const std::vector<float> k = ModelKernel(sigma);
  // Index of the centre tap, since the count is always odd: 2 * r + 1.
  const int r = static_cast<int>(k.size() / 2);
  std::vector<float> horizontal(src.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float acc = 0.0f, wsum = 0.0f;
      for (int j = -r; j <= r; ++j) {
        // Taps outside the plane are skipped and wsum collects just the used ones, so the division
        // keeps the brightness at the borders.
        if (x + j < 0 || x + j >= w) continue;
        acc += src[y * w + x + j] * k[j + r];
        wsum += k[j + r];
      }
      // Kept as float: rounding between the two passes would change the final bytes.
      horizontal[y * w + x] = acc / wsum;
    }
  std::vector<uint8_t> out(src.size());
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      float acc = 0.0f, wsum = 0.0f;
      for (int j = -r; j <= r; ++j) {
        if (y + j < 0 || y + j >= h) continue;
        acc += horizontal[(y + j) * w + x] * k[j + r];
        wsum += k[j + r];
      }
      // The sum is truncated before the division and the quotient again after it, so the result
      // can fall below the true mean by more than one truncation would explain.
      const int truncated = static_cast<int>(acc) & 0xff;
      out[y * w + x] = static_cast<uint8_t>(static_cast<int>(truncated / wsum) & 0xff);
    }
  return out;
}

// Stretches each pixel away from its blurred value, scaled so that the strongest differences reach
// black and white.
std::vector<uint8_t> ModelSharpen(const std::vector<uint8_t>& plane, int w, int h) {
  const std::vector<uint8_t> blurred = ModelBlur(plane, w, h, 1.5f);
  // Both extremes start from pixel 0, so the plane must not be empty.
  int dMax = plane[0] - blurred[0], dMin = dMax;
  for (size_t i = 0; i < plane.size(); ++i) {
    dMax = std::max(dMax, plane[i] - blurred[i]);
    dMin = std::min(dMin, plane[i] - blurred[i]);
  }
  // Drawing both extremes in by 30 creates the dead zone: with dMax at most 30, hi is not positive
  // and brighter pixels stay as they are; the same holds for lo and darker ones.
  const int hi = dMax - 30, lo = dMin + 30;
  std::vector<uint8_t> out(plane);
  for (size_t i = 0; i < plane.size(); ++i) {
    const int o = plane[i], d = o - blurred[i];
    int v = o;
    // Moves the pixel by d / hi of its distance to 255: for o = 200, d = 20 and hi = 40 that is
    // 200 + 55 * 20 / 40 = 227, in integer division.
    if (d > 0 && hi > 0) v = o + (255 - o) * d / hi;
    // Here d and lo are both negative, so the quotient is positive: o = 100, d = -10 and lo = -40
    // give 100 - 25 = 75.
    if (d < 0 && lo < 0) v = o - o * d / lo;
    // A difference beyond hi or lo overshoots the range, as the extremes themselves do, so the
    // clamp is needed.
    out[i] = static_cast<uint8_t>(std::clamp(v, 0, 255));
  }
  return out;
}

TEST(GaussianKernel, SigmaOneAndAHalfHasTheListedTaps) {
  const double listed[9] = {0.0076144, 0.0360750, 0.1095861, 0.2134445, 0.2665600,
                            0.2134445, 0.1095861, 0.0360750, 0.0076144};
  float* kernel = nullptr;
  int32_t count = 0;
  ASSERT_TRUE(BuildGaussianKernel(1.5f, &kernel, &count));
  // The caller owns the array, and this releases it even when a later assertion leaves the test.
  const std::unique_ptr<float[]> owned(kernel);
  ASSERT_EQ(count, 9);
  const std::vector<float> model = ModelKernel(1.5f);
  for (int i = 0; i < 9; ++i) {
    // The listed values have seven decimals, hence the tolerance; the model must match to the last
    // bit.
    EXPECT_NEAR(kernel[i], listed[i], 1e-7) << "tap " << i;
    EXPECT_EQ(kernel[i], model[i]) << "tap " << i;
    EXPECT_EQ(kernel[i], kernel[8 - i]) << "tap " << i;
  }
}

TEST(GaussianKernel, SizesFollowSigmaAndBadSigmasHaveNone) {
  // The counts follow 2 * trunc(3 * sigma) + 1: 0.6 truncates to 0 and leaves one tap, 3.0 gives
  // 7, and 7.5 gives 15.
  struct Case { float sigma; int32_t count; } cases[] = {{0.2f, 1}, {1.0f, 7}, {2.5f, 15}};
  for (const Case& c : cases) {
    float* kernel = nullptr;
    int32_t count = 0;
    ASSERT_TRUE(BuildGaussianKernel(c.sigma, &kernel, &count));
    const std::unique_ptr<float[]> owned(kernel);
    EXPECT_EQ(count, c.count) << c.sigma;
    EXPECT_EQ(std::vector<float>(kernel, kernel + count), ModelKernel(c.sigma)) << c.sigma;
  }
  for (float bad : {0.0f, -1.5f, NAN, INFINITY}) {
    // Both outputs start with values a refusal must not leave behind, so the test sees that they
    // are reset and not merely untouched.
    float* kernel = reinterpret_cast<float*>(1);
    int32_t count = 5;
    EXPECT_FALSE(BuildGaussianKernel(bad, &kernel, &count)) << bad;
    EXPECT_EQ(kernel, nullptr);
    EXPECT_EQ(count, 0);
  }
}

TEST(GaussianBlur, MatchesTheFloatModel) {
  // At sigma 1.5 the blur reaches four pixels each way. Several sizes are narrower or lower than
  // its nine taps, so some pixels there lose taps on both sides at once.
  struct Size { int w, h; } sizes[] = {{1, 1}, {9, 1}, {1, 12}, {7, 5}, {23, 17}, {3, 40}, {70, 9}};
  Random random(21);
  for (const Size& s : sizes) {
    const size_t n = static_cast<size_t>(s.w) * s.h;
    const std::vector<uint8_t> src = random.Bytes(n);
    // Both planes one byte past an aligned start and flush against a guard page.
    test::GuardedBuffer in(n + 1), out(n + 1);
    std::memcpy(in.data() + 1, src.data(), n);
    ASSERT_TRUE(GaussianBlurPlane(in.data() + 1, s.w, s.h, 1.5f, out.data() + 1));
    EXPECT_EQ(std::vector<uint8_t>(out.data() + 1, out.data() + 1 + n),
              ModelBlur(src, s.w, s.h, 1.5f))
        << s.w << "x" << s.h;
  }
}

TEST(GaussianBlur, OnePixelKeepsOnlyTheCentreTap) {
  // trunc(trunc(200 c) / c) with c = 0.26656: 53 / 0.26656 = 198.8.
  const uint8_t src = 200;
  uint8_t out = 0;
  ASSERT_TRUE(GaussianBlurPlane(&src, 1, 1, 1.5f, &out));
  EXPECT_EQ(out, 198);
}

TEST(GaussianBlur, RefusesEmptyPlanesAndBadSigma) {
  // The nines in out mark an untouched destination: a refusal must come before anything is
  // written.
  uint8_t src[4] = {1, 2, 3, 4}, out[4] = {9, 9, 9, 9};
  EXPECT_FALSE(GaussianBlurPlane(src, 0, 2, 1.5f, out));
  EXPECT_FALSE(GaussianBlurPlane(src, 2, -1, 1.5f, out));
  EXPECT_FALSE(GaussianBlurPlane(src, 2, 2, 0.0f, out));
  EXPECT_EQ(std::vector<uint8_t>(out, out + 4), std::vector<uint8_t>(4, 9));
}

// A plane with rows between canaries, pitch wider than the row.
struct PitchedPlane {
  CanaryImage image;
  PitchedPlane(const std::vector<uint8_t>& pixels, int w, int h) : image(w, h, 5) {
    for (int y = 0; y < h; ++y) std::memcpy(image.row(y), &pixels[y * w], w);
  }
  // Packs the rows without their padding, so that the result compares directly with a contiguous
  // model image.
  std::vector<uint8_t> pixels() const {
    std::vector<uint8_t> v;
    for (size_t y = 0; y < image.rows(); ++y)
      v.insert(v.end(), image.row(y), image.row(y) + image.rowBytes());
    return v;
  }
};

TEST(SharpenPlane, MatchesTheModelOnRandomPlanes) {
  // 512 x 300 is large enough for the stretch to go through its table.
  struct Size { int w, h; } sizes[] = {{1, 1}, {16, 9}, {31, 7}, {5, 33}, {512, 300}};
  Random random(8);
  for (const Size& s : sizes) {
    const std::vector<uint8_t> src = random.Bytes(s.w * s.h);
    PitchedPlane plane(src, s.w, s.h);
    // The plane is changed in place, which is why src is kept apart as input for the model.
    ASSERT_TRUE(SharpenPlane(plane.image.data(), s.w, s.h, plane.image.stride()));
    EXPECT_EQ(plane.pixels(), ModelSharpen(src, s.w, s.h)) << s.w << "x" << s.h;
    EXPECT_TRUE(plane.image.CanariesIntact());
  }
}

TEST(SharpenPlane, StrongestDifferencesReachTheLimits) {
  // A bright and a dark dot on grey: their differences are the extremes
  // (about +85 and -100), so the bright dot goes to 255 and the dark one to 0.
  std::vector<uint8_t> src(9 * 9, 128);
  // With d near 85 and hi near 55, 220 + 35 * 85 / 55 is 274, which the clamp brings to 255.
  src[2 * 9 + 2] = 220;
  // With d near -100 and lo near -70, 20 - 20 * 100 / 70 is -8, which becomes 0.
  src[6 * 9 + 6] = 20;
  PitchedPlane plane(src, 9, 9);
  ASSERT_TRUE(SharpenPlane(plane.image.data(), 9, 9, plane.image.stride()));
  const std::vector<uint8_t> out = plane.pixels();
  EXPECT_EQ(out[2 * 9 + 2], 255);
  EXPECT_EQ(out[6 * 9 + 6], 0);
  EXPECT_EQ(out, ModelSharpen(src, 9, 9));
}

TEST(SharpenPlane, DifferencesWithinThirtyLeaveThePlane) {
  Random random(4);
  std::vector<uint8_t> src(20 * 11);
  // The values span about twenty levels, so even with the blur's truncation no difference exceeds
  // 30, and neither direction is stretched.
  for (uint8_t& v : src) v = static_cast<uint8_t>(100 + random.Below(21));
  PitchedPlane plane(src, 20, 11);
  ASSERT_TRUE(SharpenPlane(plane.image.data(), 20, 11, plane.image.stride()));
  EXPECT_EQ(plane.pixels(), src);
}

TEST(SharpenPlane, FailedAllocationLeavesThePlane) {
  Random random(6);
  const std::vector<uint8_t> src = random.Bytes(12 * 10);
  std::unique_ptr<PitchedPlane> plane;
  bool ok = false;
  const int64_t failedRuns = test::ForEachFailedRun(
      [&](int64_t) {
        // A fresh plane for each run, because a successful call overwrites its input and would
        // spoil the next comparison.
        plane = std::make_unique<PitchedPlane>(src, 12, 10);
        ok = SharpenPlane(plane->image.data(), 12, 10, plane->image.stride());
      },
      [&](int64_t k, bool failed) {
        EXPECT_EQ(ok, !failed) << "allocation " << k;
        if (failed) {
          // The plane doubles as the output, so all allocations that can fail must come before the
          // first pixel is changed.
          EXPECT_EQ(plane->pixels(), src) << "allocation " << k;
        }
      });
  EXPECT_GE(failedRuns, 3);
}

}  // namespace
}  // namespace pelorin
