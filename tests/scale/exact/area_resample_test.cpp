// Exact area resampler: bit for bit against a float replica of the rule, and
// within 1 of the exact rational area average (which catches a replica that
// is wrong in the same way as the code).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "scale/area_resample.h"
#include "failed_runs.h"
#include "feature_word.h"
#include "support/guarded_buffer.h"

namespace pelorin {
namespace {

using test::CanaryImage;
using test::ForEachKernel;
using test::Random;

struct Image {
  int width, height, pixelSize;
  std::vector<uint8_t> bytes;  // packed rows

  // The cast comes first so that the index is computed in size_t and not in int.
  uint8_t at(int x, int y, int c) const {
    return bytes[(static_cast<size_t>(y) * width + x) * pixelSize + c];
  }
};

// ---- Float replica: footprints and the row walk, every step in float ----

struct Weight {
  // One source column's share in a destination pixel. The weight already holds the vertical scale
  // too, so the row walk adds up rows without a further division.
  int column;
  float weight;
};

// Rounds half up by adding 0.5 and truncating, so 254.5 gives 255. The clamp catches float sums
// that end slightly above 255.
uint8_t Saturate(float v) {
  const int i = static_cast<int>(v + 0.5);
  return static_cast<uint8_t>(i < 0 ? 0 : (i > 255 ? 255 : i));
}

std::vector<uint8_t> ReplicaAreaResample(const Image& src, int dstWidth, int dstHeight) {
  const int ps = src.pixelSize;
  // The ratios are rounded to float before use, and that rounding shifts the footprint edges.
  // Computing them in double would break the bit-for-bit match.
  const float sx = static_cast<float>(src.width) / static_cast<float>(dstWidth);
  const float sy = static_cast<float>(src.height) / static_cast<float>(dstHeight);
  const float ws = 1.0f / (sx * sy);

  // Footprints are the same for all rows, so they are built once. The split into a left part,
  // whole columns and a right part relies on sx being at least 1, so that a footprint reaches at
  // least the next column edge.
  std::vector<std::vector<Weight>> footprint(dstWidth);
  for (int x = 0; x < dstWidth; ++x) {
    // For 3 to 2, sx is 1.5. Pixel 0 spans 0 to 1.5 and takes column 0 whole and half of column 1;
    // pixel 1 spans 1.5 to 3 and takes the other half and column 2.
    const float x0 = static_cast<float>(x) * sx;
    const float x1 = std::fmin(x0 + sx, static_cast<float>(src.width));  // end clamped to the row
    const int c = static_cast<int>(std::ceil(x0));
    const int f = static_cast<int>(std::floor(x1));
    if (x0 < c) footprint[x].push_back({c - 1, (c - x0) * ws});
    for (int j = c; j < f; ++j) footprint[x].push_back({j, ws});
    // Slivers of up to 0.001 of a column are dropped. Together with the clamp of x1 this also
    // keeps f == src.width out of the list, because the remainder is then zero.
    if (x1 - f > 0.001) footprint[x].push_back({f, (x1 - f) * ws});
  }

  const size_t n = static_cast<size_t>(dstWidth) * ps;
  // current holds the horizontal sums of the source row being read; pending holds what earlier
  // rows have already given to the destination row still open.
  std::vector<float> current(n, 0.0f), pending(n, 0.0f);
  std::vector<uint8_t> out;
  // Counts from 1, so that d * sy is the bottom edge of the open destination row, measured in
  // source rows.
  int d = 1;
  for (int y = 0; y < src.height; ++y) {
    for (int x = 0; x < dstWidth; ++x)
      for (const Weight& w : footprint[x])
        for (int c = 0; c < ps; ++c) current[x * ps + c] += src.at(w.column, y, c) * w.weight;
    const bool last = y == src.height - 1;
    // The source row ends above that edge, so it belongs wholly to the open row. The product is
    // taken in double from the float sy; another precision could close a row one step earlier or
    // later.
    if (y + 1 < d * static_cast<double>(sy) && !last) {
      // Adds first and then clears, leaving current at zero for the next source row.
      for (size_t i = 0; i < n; ++i) pending[i] += current[i], current[i] = 0.0f;
      continue;
    }
    // The last source row closes every destination row still open.
    while (d <= dstHeight) {
      // The part of this source row that lies below the edge. For 3 to 2 rows, the second source
      // row ends at 2 and the edge is at 1.5, so half goes to this row and half to the next.
      // Negative values arise on the last source row, when the edge lies beyond it, and count as
      // zero.
      float frac = static_cast<float>((y + 1) - d * static_cast<double>(sy));
      if (frac <= 0.0f) frac = 0.0f;
      for (size_t i = 0; i < n; ++i) {
        // A cut this close to the row's end counts as no cut: the whole row goes to this
        // destination row and nothing is carried over.
        if (frac < 0.001) {
          out.push_back(Saturate(current[i] + pending[i]));
          pending[i] = 0.0f;
        } else {
          out.push_back(Saturate(current[i] * (1.0f - frac) + pending[i]));
          // The rest opens the next destination row. It must be stored after the output was
          // formed, since it overwrites the sum just used.
          pending[i] = current[i] * frac;
        }
        // When the last source row closes several destination rows, the later ones must get only
        // what was carried in pending, not this row again.
        current[i] = 0.0f;
      }
      ++d;
      // With sy at least 1, an ordinary source row closes one destination row; just the last one
      // goes on until all are written.
      if (!last) break;
    }
  }
  return out;
}

// ---- Exact rational area average, rounded half up ----

std::vector<uint8_t> ExactAreaAverage(const Image& src, int dstWidth, int dstHeight) {
  // In units of 1 / (dst side): source column i spans [i * dW, (i + 1) * dW],
  // destination column x spans [x * sW, (x + 1) * sW].
  auto overlap = [](int64_t a0, int64_t a1, int64_t b0, int64_t b1) {
    // Length shared by two intervals, zero when they merely touch or lie apart.
    const int64_t lo = a0 > b0 ? a0 : b0, hi = a1 < b1 ? a1 : b1;
    return hi > lo ? hi - lo : 0;
  };
  // Held in 64 bits because the products of sides, overlaps and pixel values can outgrow int. For
  // 3 to 2, destination column 0 spans 0 to 3 and source columns 0 and 1 span 0 to 2 and 2 to 4,
  // giving overlaps of 2 and 1.
  const int64_t sW = src.width, sH = src.height, dW = dstWidth, dH = dstHeight;
  std::vector<uint8_t> out;
  for (int64_t y = 0; y < dH; ++y)
    for (int64_t x = 0; x < dW; ++x)
      for (int c = 0; c < src.pixelSize; ++c) {
        int64_t num = 0;
        // The integer division finds the first source row that reaches into the destination row;
        // the loop stops at the first one starting at or below its end.
        for (int64_t j = y * sH / dH; j < sH && j * dH < (y + 1) * sH; ++j) {
          const int64_t oy = overlap(j * dH, (j + 1) * dH, y * sH, (y + 1) * sH);
          for (int64_t i = x * sW / dW; i < sW && i * dW < (x + 1) * sW; ++i)
            num += oy * overlap(i * dW, (i + 1) * dW, x * sW, (x + 1) * sW) *
                   src.at(static_cast<int>(i), static_cast<int>(j), c);
        }
        // The area of one destination pixel in these units, which is also the sum of all its
        // overlap weights.
        const int64_t den = sW * sH;
        // Adds one half in integers before the division: a mean of 3 / 2 becomes (6 + 2) / 4 = 2.
        out.push_back(static_cast<uint8_t>((2 * num + den) / (2 * den)));
      }
  return out;
}

// ---- Running the code under test on guarded buffers ----

using Resampler = bool (*)(const uint8_t*, int32_t, int32_t, int32_t, uint8_t* const*, int32_t,
                           int32_t, int32_t);

// Sizes other than 1 and 3 fall through to the 4-byte function, so callers pass just 1, 3 or 4.
Resampler ForPixelSize(int ps) {
  return ps == 1 ? AreaResamplePlane : (ps == 3 ? AreaResampleRgb24 : AreaResampleRgb32);
}

// The pixels are in image order whichever way the buffers ran, so that one expected vector serves
// all orientations.
struct RunResult {
  bool returned;
  bool canariesIntact;
  std::vector<uint8_t> pixels;  // top-down
};

// Source rows packed against a guard page; destination rows between canaries.
// upward: the destination is written from its last row with a negative
// pitch; flippedSource: the source is read through a negative pitch.
RunResult ResampleGuarded(const Image& src, int dstWidth, int dstHeight, bool upward = false,
              bool flippedSource = false) {
  const size_t srcRow = static_cast<size_t>(src.width) * src.pixelSize;
  CanaryImage in(srcRow, src.height, 0);
  for (int y = 0; y < src.height; ++y) {
    // The rows are stored in reverse for a flipped source. Reading from the last row with a
    // negative pitch then yields the same image, and the result must not change.
    const int row = flippedSource ? src.height - 1 - y : y;
    std::memcpy(in.row(row), &src.bytes[y * srcRow], srcRow);
  }
  const size_t dstRow = static_cast<size_t>(dstWidth) * src.pixelSize;
  CanaryImage out(dstRow, dstHeight, 8);
  out.Fill(0x3C);
  // Writing upward starts at the last row in memory, which receives the top row of the image.
  uint8_t* dst = upward ? out.lastRow() : out.data();
  const uint8_t* source = flippedSource ? in.lastRow() : in.data();
  RunResult r;
  r.returned = ForPixelSize(src.pixelSize)(source, src.width, src.height,
                                           flippedSource ? -in.stride() : in.stride(), &dst,
                                           dstWidth, dstHeight,
                                           upward ? -out.stride() : out.stride());
  r.canariesIntact = out.CanariesIntact();
  for (int y = 0; y < dstHeight; ++y) {
    // Undoes the direction, copying just the pixel bytes of each row and leaving out the padding.
    const uint8_t* row = out.row(upward ? dstHeight - 1 - y : y);
    r.pixels.insert(r.pixels.end(), row, row + dstRow);
  }
  return r;
}

Image RandomImage(int width, int height, int ps, uint64_t seed) {
  Random random(seed);
  return {width, height, ps, random.Bytes(static_cast<size_t>(width) * height * ps)};
}

Image Uniform(int width, int height, int ps, uint8_t value) {
  return {width, height, ps, std::vector<uint8_t>(static_cast<size_t>(width) * height * ps, value)};
}

// The bytes are promoted to int before the subtraction, so a negative difference survives. The
// loop runs over a, so b must be at least as long.
int MaxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int worst = 0;
  for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
  return worst;
}

// The sides are signed and unchecked, because the refusal test also uses this type for zero and
// negative sizes.
struct ShrinkCase {
  int srcWidth, srcHeight, dstWidth, dstHeight;
};

// Cases print as their sides, not as raw bytes.
void PrintTo(const ShrinkCase& c, std::ostream* os) {
  *os << c.srcWidth << "x" << c.srcHeight << " to " << c.dstWidth << "x" << c.dstHeight;
}

class AreaResampleShrinkTest
    : public ::testing::TestWithParam<std::tuple<ShrinkCase, int>> {};

// Two links in a chain: the replica is first held to within 1 of the exact average, then the
// resampler has to equal the replica. The expected images are computed once, outside the kernel
// loop, so all kernels and orientations face the same bytes.
TEST_P(AreaResampleShrinkTest, MatchesReplicaAndExactAverage) {
  const ShrinkCase c = std::get<0>(GetParam());
  const int ps = std::get<1>(GetParam());
  // The seed depends on the case alone, so a failing image comes back on the next run; 3x3 to 2x2
  // gives 1 + 21 + 2 = 24.
  const Image src = RandomImage(c.srcWidth, c.srcHeight, ps, 1 + c.srcWidth * 7 + c.dstHeight);
  const std::vector<uint8_t> replica = ReplicaAreaResample(src, c.dstWidth, c.dstHeight);
  const std::vector<uint8_t> exact = ExactAreaAverage(src, c.dstWidth, c.dstHeight);
  ASSERT_LE(MaxDifference(replica, exact), 1) << "replica strays from the area average";
  ForEachKernel([&] {
    for (bool upward : {false, true}) {
      for (bool flippedSource : {false, true}) {
        const RunResult r = ResampleGuarded(src, c.dstWidth, c.dstHeight, upward, flippedSource);
        EXPECT_TRUE(r.returned);
        EXPECT_TRUE(r.canariesIntact);
        EXPECT_EQ(r.pixels, replica) << c.srcWidth << "x" << c.srcHeight << " -> " << c.dstWidth
                                     << "x" << c.dstHeight << " bytes " << ps
                                     << (upward ? " upward" : "")
                                     << (flippedSource ? " flipped" : "");
      }
    }
  });
}

// Seven sizes times three pixel sizes. Two of them leave one side unchanged, 16 to 16 columns and
// 9 to 9 rows, where that ratio is exactly 1 and no source pixel is split along it.
INSTANTIATE_TEST_SUITE_P(
    Sizes, AreaResampleShrinkTest,
    ::testing::Combine(::testing::Values(ShrinkCase{3, 3, 2, 2}, ShrinkCase{7, 5, 3, 2},
                                         ShrinkCase{101, 77, 100, 9}, ShrinkCase{16, 13, 16, 5},
                                         ShrinkCase{9, 9, 4, 9}, ShrinkCase{720, 48, 352, 24},
                                         ShrinkCase{33, 1000, 5, 3}),
                       ::testing::Values(1, 3, 4)),
    [](const ::testing::TestParamInfo<std::tuple<ShrinkCase, int>>& info) {
      // Test names may hold just letters, digits and underscores, so the sides are joined by
      // words, as in 3x3To2x2Bytes1.
      const ShrinkCase& c = std::get<0>(info.param);
      return std::to_string(c.srcWidth) + "x" + std::to_string(c.srcHeight) + "To" +
             std::to_string(c.dstWidth) + "x" + std::to_string(c.dstHeight) + "Bytes" +
             std::to_string(std::get<1>(info.param));
    });

TEST(AreaResample, WorkedFootprints) {
  ForEachKernel([&] {
    // 3 -> 2: column 0 is source 0 and half of source 1, over 1.5.
    Image src{3, 3, 1, {0, 90, 180, 0, 90, 180, 0, 90, 180}};
    // The first pixel is (0 + 90 / 2) / 1.5 = 30, the second (90 / 2 + 180) / 1.5 = 150. The rows
    // are equal, so the vertical split changes nothing.
    EXPECT_EQ(ResampleGuarded(src, 2, 2).pixels, (std::vector<uint8_t>{30, 150, 30, 150}));
    // 4x4 -> 2x2 of columns 1, 2, 1, 2: each block's mean 1.5 rounds up to 2.
    Image blocks{4, 4, 1, {}};
    for (int i = 0; i < 16; ++i) blocks.bytes.push_back(static_cast<uint8_t>(1 + (i & 1)));
    EXPECT_EQ(ResampleGuarded(blocks, 2, 2).pixels, (std::vector<uint8_t>{2, 2, 2, 2}));
  });
}

// In float, 1000 / 3 rounds up and three times it is about 1000.00003. The bottom edge of the
// third row thus lies past the source, and that row appears only because the last source row
// closes whatever is still open.
TEST(AreaResample, ThousandRowsToThreeWritesThreeRows) {
  ForEachKernel([&] {
    Image src{2, 1000, 1, {}};
    for (int y = 0; y < 1000; ++y)
      src.bytes.insert(src.bytes.end(), 2, static_cast<uint8_t>(y / 4));
    const RunResult r = ResampleGuarded(src, 1, 3);
    EXPECT_TRUE(r.canariesIntact);
    EXPECT_EQ(r.pixels, ReplicaAreaResample(src, 1, 3));
    EXPECT_LE(MaxDifference(r.pixels, ExactAreaAverage(src, 1, 3)), 1);
  });
}

// Float weights need not add up to exactly 1, so a flat image shows whether the final rounding
// absorbs the drift. The values 0 and 255 also test both ends of the byte range.
TEST(AreaResample, UniformImagesStayUniform) {
  ForEachKernel([&] {
    for (int ps : {1, 3, 4}) {
      for (uint8_t v : {uint8_t{255}, uint8_t{0}, uint8_t{128}}) {
        const RunResult r = ResampleGuarded(Uniform(97, 31, ps, v), 13, 7);
        EXPECT_EQ(r.pixels, std::vector<uint8_t>(13 * 7 * ps, v)) << int(v) << " bytes " << ps;
      }
    }
  });
}

TEST(AreaResample, WideRowsStayInsideTheRowAndSaturate) {
  ForEachKernel([&] {
    // At 16384 -> 7 the float end of the last footprint lands 0.00195 past the
    // row; unclamped it would read the byte after the row (here a guard page).
    const float sx = 16384.0f / 7.0f;
    // Proves that the fixture does its job: the excess must be above the 0.001 cutoff, or the
    // unclamped column would be dropped anyway and the test would show nothing.
    ASSERT_GT(static_cast<float>(6.0f * sx + sx) - 16384.0f, 0.001f);
    for (int ps : {1, 3, 4}) {
      const RunResult white = ResampleGuarded(Uniform(16384, 2, ps, 255), 7, 1);
      EXPECT_EQ(white.pixels, std::vector<uint8_t>(7 * ps, 255)) << "bytes " << ps;
    }
    // An uneven ratio of about 32.6 over a long row, so nearly all footprints have fractional ends
    // and rounding errors in their positions grow with x.
    const Image src = RandomImage(20001, 3, 3, 99);
    EXPECT_EQ(ResampleGuarded(src, 613, 2).pixels, ReplicaAreaResample(src, 613, 2));
    EXPECT_LE(MaxDifference(ReplicaAreaResample(src, 613, 2), ExactAreaAverage(src, 613, 2)),
              1);
  });
}

TEST(AreaResample, TallImagesWriteEveryRow) {
  ForEachKernel([&] {
    // 16387 -> 16386 rows: float sy leaves the next-to-last row open until the
    // last source row, which must close it and the last one.
    const float sy = 16387.0f / 16386.0f;
    // In exact arithmetic this edge is 16386 - 1 / 16386, just inside the row. Rounding sy to
    // float moves it past 16386, and the check confirms that the fixture really meets this case.
    ASSERT_GT(16385.0 * sy, 16386.0);
    const Image src = RandomImage(2, 16387, 1, 5);
    const RunResult r = ResampleGuarded(src, 1, 16386);
    EXPECT_TRUE(r.canariesIntact);
    EXPECT_EQ(r.pixels, ReplicaAreaResample(src, 1, 16386));
    EXPECT_LE(MaxDifference(r.pixels, ExactAreaAverage(src, 1, 16386)), 1);
  });
}

// Covers a zero and a negative value for each side, and enlargement in either direction, since the
// resampler just shrinks or keeps a side.
TEST(AreaResample, RefusedSizesWriteNothing) {
  const ShrinkCase cases[] = {{0, 4, 2, 2}, {4, 0, 2, 2}, {4, 4, 0, 2}, {4, 4, 2, 0},
                              {-4, 4, 2, 2}, {4, -4, 2, 2}, {4, 4, -2, 2}, {4, 4, 2, -2},
                              {4, 4, 5, 2},  {4, 4, 2, 5}};
  // Enough for 4 x 4 pixels of 4 bytes at the pitch of 16 used below, so a refusal is not owed to
  // a short source.
  const std::vector<uint8_t> src(64, 200);
  for (const ShrinkCase& c : cases) {
    for (int ps : {1, 3, 4}) {
      // Five rows of 20 bytes hold the largest destination asked for along either side, so a stray
      // write would land where the loop below looks.
      CanaryImage out(5 * 4, 5, 8);
      out.Fill(0x3C);
      uint8_t* dst = out.data();
      EXPECT_FALSE(ForPixelSize(ps)(src.data(), c.srcWidth, c.srcHeight, 16, &dst, c.dstWidth,
                                    c.dstHeight, out.stride()));
      for (int y = 0; y < 5; ++y)
        for (int i = 0; i < 20; ++i) ASSERT_EQ(out.row(y)[i], 0x3C);
      EXPECT_TRUE(out.CanariesIntact());
    }
  }
  // Both forms of a missing destination are refused: a valid slot holding null, and no slot at
  // all.
  uint8_t* null = nullptr;
  EXPECT_FALSE(AreaResamplePlane(src.data(), 4, 4, 4, &null, 2, 2, 2));
  EXPECT_FALSE(AreaResamplePlane(src.data(), 4, 4, 4, nullptr, 2, 2, 2));
}

TEST(AreaResample, FailedAllocationWritesNothing) {
  ForEachKernel([&] {
    for (int ps : {1, 4}) {
      const Image src = RandomImage(9, 7, ps, 3);
      std::vector<uint8_t> out;
      bool ok = false;
      const int64_t failedRuns = test::ForEachFailedRun(
          [&](int64_t) {
            // Refilled on each run, so that bytes from an earlier run cannot pass for an untouched
            // or a finished result.
            out.assign(ps * 3 * 2, 0x3C);
            uint8_t* dst = out.data();
            ok = ForPixelSize(ps)(src.bytes.data(), 9, 7, 9 * ps, &dst, 3, 2, 3 * ps);
          },
          [&](int64_t k, bool failed) {
            // Success has to be the exact opposite of an injected failure: a failed allocation may
            // be neither ignored nor reported when there was none.
            EXPECT_EQ(ok, !failed) << "allocation " << k << " bytes " << ps;
            if (failed) {
              EXPECT_EQ(out, std::vector<uint8_t>(out.size(), 0x3C)) << "allocation " << k;
            }
          });
      // Without at least one failing run the checks above would have proved nothing.
      EXPECT_GE(failedRuns, 1);
      // ok and out still hold the state of the last run, so the finished image can be compared
      // here without another call.
      if (!ok) continue;
      EXPECT_EQ(out, ReplicaAreaResample(src, 3, 2)) << "bytes " << ps;
    }
  });
}

}  // namespace
}  // namespace pelorin
