// The SSE2 converters from planar 4:2:0: every member bit for bit against
// its model (groups by the six-bit arithmetic, pairs left over by the table
// arithmetic, the chroma rows each row pair takes) on widths around every
// group size, heights down to zero and negative, rows at every alignment,
// buffers against guard pages; then against the portable twins where the
// two agree, and on hand-worked frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "pixel/core/cpu_features.h"
#include "planar_fixture.h"
#include "support/mmx_state.h"

namespace pelorin {
namespace {

using namespace test;

const Member& Sse2(const std::string& name) {
  for (const Member& m : Sse2Members()) {
    if (name == m.name) return m;
  }
  ADD_FAILURE() << "no member " << name;
  return Sse2Members().front();
}

const Member& Portable(const Member& sse2) {
  const auto& list = sse2.deinterlace ? DeinterlaceMembers() : ProgressiveMembers();
  for (const Member& m : list) {
    if (m.dest == sse2.dest) return m;
  }
  return list.front();
}

TEST(Yuv420ConvertSse2, EveryMemberMatchesItsModelOnEverySizeAndSign) {
  InitPixelFunctions();
  // Around the groups of 16 and 32 pixels (8 and 16 pixel pairs), and odd.
  const uint32_t widths[] = {0, 1, 2, 3, 13, 14, 15, 16, 17, 18, 19, 30, 31, 32, 33, 34,
                             35, 46, 47, 48, 49, 50, 63, 64, 65, 66, 97};
  const int32_t heights[] = {0, 1, 2, 3, 4, 5, 6, 7, -1, -2, -3, -4, -5, -6, -7};
  Random random(7);
  CheckMembersOnEverySize(Sse2Members(), widths, heights, random);
}

// The members use no MMX register, so floating-point code may follow them.
TEST(Yuv420ConvertSse2, LeavesTheFloatingPointStateUsable) {
  InitPixelFunctions();
  Random random(3);
  const Yuv420Frame f = RandomFrame(40, 6, random);
  std::vector<uint8_t> out(PlaneLayoutBytes(Format::Nv12, 40, 6, 160) + 160 * 6);
  for (const Member& m : Sse2Members()) {
    m(out.data(), 160, f.y.data(), f.u.data(), f.v.data(), 40, 20, 40, 6);
    EXPECT_TRUE(X87ArithmeticWorks()) << m.name;
  }
}

// Runs a member on a frame with tight strides; returns its destination,
// every byte the member leaves alone still 0xEE.
struct Output {
  std::vector<uint8_t> out;
  size_t stride;
  const uint8_t* Pixel(uint32_t row, uint32_t column, size_t bytes) const {
    return out.data() + row * stride + column * bytes;
  }
};

Output Convert(const Member& m, const Yuv420Frame& f, int32_t height, size_t outBytes,
            size_t stride) {
  Output run{std::vector<uint8_t>(outBytes, 0xEE), stride};
  m(run.out.data(), int32_t(stride), f.y.data(), f.u.data(), f.v.data(), int32_t(f.width),
    int32_t(f.chromaWidth()), f.width, height);
  return run;
}

Output ConvertBlocks(const Member& m, const Yuv420Frame& f, int32_t height) {
  const size_t stride = f.width * PixelBytes(m.dest);
  return Convert(m, f, height, stride * f.rows, stride);
}

size_t PlaneBytes(const Member& m, const Yuv420Frame& f) {
  return PlaneLayoutBytes(m.dest, f.width, f.rows, f.width);
}

// Where the two agree the SSE2 member and its portable twin give the same
// bytes: packed and plane destinations always, RGB destinations when no
// row is wide enough for a group.
TEST(Yuv420ConvertSse2, EqualsThePortableTwinWhereTheirRulesAgree) {
  InitPixelFunctions();
  Random random(11);
  for (const Member& m : Sse2Members()) {
    const bool rgb = !IsPacked(m.dest) && !IsPlanes(m.dest);
    const std::vector<uint32_t> widths =
        rgb ? std::vector<uint32_t>{1, 2, 7, 14, 15} : std::vector<uint32_t>{5, 32, 34, 67, 100};
    for (uint32_t width : widths) {
      for (int32_t height : {4, 6, 8, -6}) {
        SCOPED_TRACE(CaseName(m, width, height, false, RowFence::Ends));
        const Yuv420Frame f = RandomFrame(width, uint32_t(height < 0 ? -height : height), random);
        const Member& twin = Portable(m);
        if (IsPlanes(m.dest)) {
          EXPECT_EQ(Convert(m, f, height, PlaneBytes(m, f), width).out,
                    Convert(twin, f, height, PlaneBytes(m, f), width).out);
        } else {
          EXPECT_EQ(ConvertBlocks(m, f, height).out, ConvertBlocks(twin, f, height).out);
        }
      }
    }
  }
}

// The grouped model itself against the portable member: the pairs left
// over agree exactly, the group pixels within 2 per channel.
TEST(Yuv420ConvertSse2, GroupedModelStaysWithinTwoOfThePortableMember) {
  InitPixelFunctions();
  Random random(13);
  const uint32_t width = 38, rows = 6;
  const Yuv420Frame f = RandomFrame(width, rows, random);
  const Member& portable = Portable(Sse2("ConvertYuv420ToRgb32Sse2"));
  const Output twin = ConvertBlocks(portable, f, int32_t(rows));
  std::vector<uint8_t> model(twin.out.size());
  RefBlockWriter(Format::Rgb32, false, f, int32_t(rows), 0,
                 [&](uint32_t row) { return model.data() + row * twin.stride; }, TableColour,
                 SimdGroups{8, true});
  for (uint32_t row = 0; row < rows; ++row) {
    for (uint32_t x = 0; x < width; ++x) {
      for (size_t c = 0; c < 3; ++c) {
        const int a = model[row * twin.stride + 4 * x + c], b = twin.Pixel(row, x, 4)[c];
        if (x >= 32) {
          EXPECT_EQ(a, b) << row << ", " << x;
        } else {
          EXPECT_LE(std::abs(a - b), 2) << row << ", " << x;
        }
      }
    }
  }
}

// Moving every plane and the destination by any byte changes nothing.
TEST(Yuv420ConvertSse2, ResultDoesNotDependOnAlignment) {
  InitPixelFunctions();
  Random random(5);
  const uint32_t width = 70, rows = 6;
  const Yuv420Frame f = RandomFrame(width, rows, random);
  for (const Member& m : Sse2Members()) {
    if (IsPlanes(m.dest)) continue;
    const size_t stride = width * PixelBytes(m.dest);
    std::vector<uint8_t> first;
    for (size_t shift = 0; shift < 16; ++shift) {
      SCOPED_TRACE(std::string(m.name) + " shifted by " + std::to_string(shift));
      std::vector<uint8_t> y(f.y.size() + shift), u(f.u.size() + shift), v(f.v.size() + shift),
          out(stride * rows + shift, 0xEE);
      std::memcpy(y.data() + shift, f.y.data(), f.y.size());
      std::memcpy(u.data() + shift, f.u.data(), f.u.size());
      std::memcpy(v.data() + shift, f.v.data(), f.v.size());
      m(out.data() + shift, int32_t(stride), y.data() + shift, u.data() + shift, v.data() + shift,
        int32_t(width), int32_t(width / 2), width, int32_t(rows));
      std::vector<uint8_t> result(out.begin() + ptrdiff_t(shift), out.end());
      if (shift == 0) first = result;
      EXPECT_EQ(result, first);
    }
  }
}

Yuv420Frame FlatFrame(uint32_t width, uint32_t rows, uint8_t y, uint8_t u, uint8_t v) {
  Yuv420Frame f(width, rows);
  std::fill(f.y.begin(), f.y.end(), y);
  std::fill(f.u.begin(), f.u.end(), u);
  std::fill(f.v.begin(), f.v.end(), v);
  return f;
}

::testing::AssertionResult PixelIs(const Output& run, uint32_t row, uint32_t column, size_t bytes,
                                   std::vector<int> expected) {
  const uint8_t* p = run.Pixel(row, column, bytes);
  for (size_t i = 0; i < expected.size(); ++i) {
    if (p[i] != expected[i]) {
      return ::testing::AssertionFailure()
             << "row " << row << " column " << column << " byte " << i << " is " << int(p[i])
             << ", expected " << expected[i];
    }
  }
  return ::testing::AssertionSuccess();
}

// Y 235 on neutral chroma: 253 by the six-bit arithmetic, 254 by the tables.
TEST(Yuv420ConvertSse2, GroupsTakeTheSixBitArithmeticAndLeftoverPairsTheTables) {
  InitPixelFunctions();
  struct Case {
    const char* member;
    uint32_t width, rows;
    std::vector<uint32_t> tableRows;  // rows converted wholly by the tables
  };
  const Case cases[] = {
      {"ConvertYuv420ToRgb32Sse2", 24, 2, {}},
      {"ConvertYuv420ToRgb32DeinterlaceSse2", 18, 4, {}},
      {"ConvertYuv420ToRgb24Sse2", 20, 3, {}},
      {"ConvertYuv420ToRgb24DeinterlaceSse2", 16, 8, {0, 1, 6, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    const Member& m = Sse2(c.member);
    const Output run = ConvertBlocks(m, FlatFrame(c.width, c.rows, 235, 128, 128), int32_t(c.rows));
    for (uint32_t row = 0; row < c.rows; ++row) {
      const bool table = std::count(c.tableRows.begin(), c.tableRows.end(), row) > 0;
      for (uint32_t x = 0; x < c.width; ++x) {
        const int value = table || x >= 16 ? 254 : 253;
        std::vector<int> pixel{value, value, value};
        if (PixelBytes(m.dest) == 4) pixel.push_back(0);
        EXPECT_TRUE(PixelIs(run, row, x, PixelBytes(m.dest), pixel));
      }
    }
  }
}

// Chroma rows of U 100, 110, 120: the groups of the edge row pairs take the
// average of the two edge rows, their leftover pairs the edge row alone.
TEST(Yuv420ConvertSse2, DeinterlacedGroupsAverageTheEdgeChromaRows) {
  InitPixelFunctions();
  Yuv420Frame f = FlatFrame(18, 6, 128, 0, 128);
  for (uint32_t k = 0; k < 9; ++k) f.U(0, k) = 100, f.U(1, k) = 110, f.U(2, k) = 120;
  const Output run = ConvertBlocks(Sse2("ConvertYuv420ToRgb32DeinterlaceSse2"), f, 6);
  EXPECT_TRUE(PixelIs(run, 0, 0, 4, {83, 138, 129, 0}));   // U 105, six-bit
  EXPECT_TRUE(PixelIs(run, 0, 16, 4, {73, 141, 130, 0}));  // U 100, tables
  EXPECT_TRUE(PixelIs(run, 2, 0, 4, {93, 136, 129, 0}));   // U 110, six-bit
  EXPECT_TRUE(PixelIs(run, 2, 16, 4, {94, 137, 130, 0}));  // U 110, tables
  EXPECT_TRUE(PixelIs(run, 4, 0, 4, {103, 134, 129, 0}));  // U 115, six-bit
  EXPECT_TRUE(PixelIs(run, 4, 16, 4, {94, 137, 130, 0}));  // U 110, second-to-last row
}

// Luma rows alternating 0 and 200: the fourth byte is the filtered luma the
// colour was computed from.
TEST(Yuv420ConvertSse2, LumaByteIsThePixelsOwnFilteredLuma) {
  InitPixelFunctions();
  Yuv420Frame f = FlatFrame(18, 8, 0, 128, 128);
  for (uint32_t i = 1; i < 8; i += 2) std::fill_n(f.y.begin() + i * 18, 18, uint8_t(200));
  const Output deinterlaced = ConvertBlocks(Sse2("ConvertYuv420ToRgb32LumaDeinterlaceSse2"), f, 8);
  for (uint32_t x = 0; x < 18; ++x) {
    EXPECT_TRUE(PixelIs(deinterlaced, 0, x, 4, {0, 0, 0, 0}));
    for (uint32_t row = 1; row < 7; ++row) {
      EXPECT_TRUE(PixelIs(deinterlaced, row, x, 4, {97, 97, 97, 100}));
    }
    const int last = x < 16 ? 212 : 214;
    EXPECT_TRUE(PixelIs(deinterlaced, 7, x, 4, {last, last, last, 200}));
  }
  // Progressive: luma 50 above, 200 below, in groups and leftover pairs.
  Yuv420Frame p = FlatFrame(20, 4, 50, 90, 160);
  for (uint32_t i = 1; i < 4; i += 2) std::fill_n(p.y.begin() + i * 20, 20, uint8_t(200));
  const Output progressive = ConvertBlocks(Sse2("ConvertYuv420ToRgb32LumaSse2"), p, 4);
  for (uint32_t row = 0; row < 4; ++row) {
    for (uint32_t x = 0; x < 20; ++x) {
      EXPECT_EQ(progressive.Pixel(row, x, 4)[3], row % 2 ? 200 : 50) << row << ", " << x;
    }
  }
}

// The row walk converts the last row of an odd height from the last chroma
// row the planes hold, flips with a negative height, and leaves a single
// row (which has no chroma) alone.
TEST(Yuv420ConvertSse2, Rgb24RowWalkConvertsAnOddLastRowFromTheLastChromaRow) {
  InitPixelFunctions();
  const Member& m = Sse2("ConvertYuv420ToRgb24Sse2");
  Yuv420Frame f = FlatFrame(20, 3, 0, 128, 128);
  const uint8_t luma[3] = {60, 120, 180};
  for (uint32_t i = 0; i < 3; ++i) std::fill_n(f.y.begin() + i * 20, 20, luma[i]);
  for (uint32_t k = 0; k < 10; ++k) f.U(0, k) = uint8_t(90 + 7 * k), f.V(0, k) = uint8_t(200 - 9 * k);
  auto expected = [&](uint32_t source, uint32_t x) {
    const int y = luma[source], u = f.U(0, x / 2), v = f.V(0, x / 2);
    const Bgr c = x < 16 ? SixBitModel(y, u, v) : TableModel(y, u, v);
    return std::vector<int>{c.b, c.g, c.r};
  };
  for (int32_t height : {3, -3}) {
    SCOPED_TRACE(height);
    const Output run = ConvertBlocks(m, f, height);
    for (uint32_t source = 0; source < 3; ++source) {
      const uint32_t row = height < 0 ? 2 - source : source;
      for (uint32_t x = 0; x < 20; ++x) EXPECT_TRUE(PixelIs(run, row, x, 3, expected(source, x)));
    }
  }
  Yuv420Frame one = FlatFrame(20, 1, 100, 100, 100);
  EXPECT_EQ(ConvertBlocks(m, one, 1).out, std::vector<uint8_t>(60, 0xEE));
  EXPECT_EQ(ConvertBlocks(m, one, -1).out, std::vector<uint8_t>(60, 0xEE));
}

// The members keep no state: threads converting one source into their own
// destinations all get the single-threaded result.
TEST(Yuv420ConvertSse2Concurrency, ThreadsConvertIntoTheirOwnDestinations) {
  InitPixelFunctions();
  Random random(17);
  const Yuv420Frame f = RandomFrame(66, 10, random);
  for (const char* name : {"ConvertYuv420ToRgb24Sse2", "ConvertYuv420ToRgb32DeinterlaceSse2",
                           "ConvertYuv420ToYuy2DeinterlaceSse2"}) {
    SCOPED_TRACE(name);
    const Member& m = Sse2(name);
    const std::vector<uint8_t> expected = ConvertBlocks(m, f, 10).out;
    std::vector<std::vector<uint8_t>> results(4);
    std::vector<std::thread> threads;
    for (auto& result : results) {
      threads.emplace_back([&] {
        for (int i = 0; i < 50; ++i) result = ConvertBlocks(m, f, 10).out;
      });
    }
    for (auto& t : threads) t.join();
    for (const auto& result : results) EXPECT_EQ(result, expected);
  }
}

}  // namespace
}  // namespace pelorin
