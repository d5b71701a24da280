// Worked values and structural rules of the converters from planar 4:2:0,
// each expected value derived by hand from the conversion rules.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pixel/core/cpu_features.h"
#include "planar_fixture.h"

namespace pelorin {
namespace {

using namespace test;

class Yuv420Rules : public ::testing::Test {
 protected:
  void SetUp() override { InitPixelFunctions(); }
};

// A packed frame in plain memory, for the hand-worked cases.
struct SmallFrame {
  uint32_t width;
  uint32_t rows;
  std::vector<uint8_t> y, u, v;
  SmallFrame(uint32_t w, uint32_t r, uint8_t luma = 16, uint8_t chroma = 128)
      : width(w), rows(r), y(size_t(w) * r, luma), u(size_t(w / 2) * (r / 2), chroma),
        v(size_t(w / 2) * (r / 2), chroma) {}
  int32_t strideY() const { return int32_t(width); }
  int32_t strideUV() const { return int32_t(width / 2); }
  void Convert(const Member& m, uint8_t* dst, int32_t dstStride, int32_t height,
               uint32_t threshold = 128) const {
    m(dst, dstStride, y.data(), u.data(), v.data(), strideY(), strideUV(), width, height,
      threshold);
  }
};

const Member& Find(const char* name) {
  static const std::vector<Member> all = AllMembers();
  for (const Member& m : all) {
    if (std::strcmp(m.name, name) == 0) return m;
  }
  ADD_FAILURE() << "no member " << name;
  return all.front();
}

TEST_F(Yuv420Rules, TableArithmeticWorkedValuesInEveryPacking) {
  struct Case {
    uint8_t y, u, v;
    uint8_t b, g, r;
    uint16_t word565, word555;
  };
  // 565: R >> 3 << 11 | G >> 2 << 5 | B >> 3; 555: R >> 3 << 10 | G >> 3 << 5 | B >> 3.
  const Case cases[] = {
      {235, 128, 128, 254, 254, 254, 0xFFFF, 0x7FFF},
      {240, 128, 128, 255, 255, 255, 0xFFFF, 0x7FFF},
      {16, 128, 128, 0, 0, 0, 0x0000, 0x0000},
      {81, 90, 240, 0, 0, 254, 0xF800, 0x7C00},
      {128, 128, 128, 130, 130, 130, 0x8410, 0x4210},
  };
  for (bool deint : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "Y " << int(c.y) << " U " << int(c.u) << " V "
                                        << int(c.v) << (deint ? " deinterlacing" : ""));
      SmallFrame f(2, 4, c.y, 0);
      std::fill(f.u.begin(), f.u.end(), c.u);
      std::fill(f.v.begin(), f.v.end(), c.v);
      const char* suffix = deint ? "DeinterlaceC" : "C";
      auto name = [&](const char* dest) { return std::string("ConvertYuv420To") + dest + suffix; };

      uint8_t rgb32[4 * 8], rgb24[3 * 8], w565[2 * 8], w555[2 * 8], luma[4 * 8];
      f.Convert(Find(name("Rgb32").c_str()), rgb32, 8, 4);
      f.Convert(Find(name("Rgb24").c_str()), rgb24, 6, 4);
      f.Convert(Find(name("Rgb565").c_str()), w565, 4, 4);
      f.Convert(Find(name("Rgb555").c_str()), w555, 4, 4);
      f.Convert(Find(name("Rgb32Luma").c_str()), luma, 8, 4);
      for (int p = 0; p < 8; ++p) {
        EXPECT_EQ(rgb32[4 * p + 0], c.b);
        EXPECT_EQ(rgb32[4 * p + 1], c.g);
        EXPECT_EQ(rgb32[4 * p + 2], c.r);
        EXPECT_EQ(rgb32[4 * p + 3], 0);
        EXPECT_EQ(rgb24[3 * p + 0], c.b);
        EXPECT_EQ(rgb24[3 * p + 1], c.g);
        EXPECT_EQ(rgb24[3 * p + 2], c.r);
        EXPECT_EQ(w565[2 * p] | w565[2 * p + 1] << 8, c.word565);
        EXPECT_EQ(w555[2 * p] | w555[2 * p + 1] << 8, c.word555);
        EXPECT_EQ(luma[4 * p + 2], c.r);
        EXPECT_EQ(luma[4 * p + 3], c.y);
      }
    }
  }
}

TEST_F(Yuv420Rules, LumaKeyThresholds) {
  struct Case {
    uint32_t threshold;
    uint8_t luma;
    uint8_t key;
  };
  const Case cases[] = {{16, 16, 0},   {16, 17, 255},         {0, 0, 0},   {0, 1, 255},
                        {255, 255, 0}, {256, 0, 255},         {256, 255, 255},
                        {0xFFFFFFFFu, 0, 255}, {0x80000000u, 0, 255}};
  for (const char* name :
       {"ConvertYuv420ToRgb32LumaKeyC", "ConvertYuv420ToRgb32LumaKeyDeinterlaceC"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << name << " threshold " << c.threshold << " luma "
                                        << int(c.luma));
      SmallFrame f(2, 4, c.luma);
      uint8_t out[4 * 8];
      f.Convert(Find(name), out, 8, 4, c.threshold);
      for (int p = 0; p < 8; ++p) EXPECT_EQ(out[4 * p + 3], c.key);
    }
  }
}

// Rows 20, 10, 20, 20 blend to 20, 15, 18, 20: row 1 keys on its filtered
// luma 15, above 12, although its own sample 10 is not.
TEST_F(Yuv420Rules, DeinterlacedLumaKeyComparesTheFilteredSample) {
  SmallFrame f(2, 4);
  const uint8_t column[4] = {20, 10, 20, 20};
  for (int r = 0; r < 4; ++r) f.y[2 * r] = f.y[2 * r + 1] = column[r];
  uint8_t key[4 * 8], luma[4 * 8];
  f.Convert(Find("ConvertYuv420ToRgb32LumaKeyDeinterlaceC"), key, 8, 4, 12);
  f.Convert(Find("ConvertYuv420ToRgb32LumaDeinterlaceC"), luma, 8, 4);
  const uint8_t filtered[4] = {20, 15, 18, 20};
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(key[8 * r + 3], 255) << "row " << r;
    EXPECT_EQ(luma[8 * r + 3], filtered[r]) << "row " << r;
  }
}

TEST_F(Yuv420Rules, PackedByteOrders) {
  // Rows 0 and 1: luma 10, 11 and 20, 21; U 30, V 40.
  SmallFrame f(2, 2);
  f.y = {10, 11, 20, 21};
  f.u = {30};
  f.v = {40};
  struct Case {
    const char* name;
    uint8_t row0[4];
  };
  const Case cases[] = {{"ConvertYuv420ToYuy2C", {10, 30, 11, 40}},
                        {"ConvertYuv420ToYvyuC", {10, 40, 11, 30}},
                        {"ConvertYuv420ToUyvyC", {30, 10, 40, 11}},
                        {"ConvertYuv420ToVyuyC", {40, 10, 30, 11}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint8_t out[8];
    f.Convert(Find(c.name), out, 4, 2);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), std::vector<uint8_t>(c.row0, c.row0 + 4));
    // Row 1 carries its own luma with the same chroma.
    for (int b = 0; b < 4; ++b) {
      uint8_t e = c.row0[b] == 10 ? 20 : c.row0[b] == 11 ? 21 : c.row0[b];
      EXPECT_EQ(out[4 + b], e);
    }
  }
  // Height -2 with stride 4: source row 0 lands at dst + 4, row 1 at dst.
  uint8_t flipped[8];
  f.Convert(Find("ConvertYuv420ToYuy2C"), flipped, 4, -2);
  EXPECT_EQ(std::vector<uint8_t>(flipped, flipped + 8),
            (std::vector<uint8_t>{20, 30, 21, 40, 10, 30, 11, 40}));
}

// Odd sizes: width 5 into Rgb32 writes 16 bytes per row; height 5 leaves the
// bottom row alone, height -5 the top one.
TEST_F(Yuv420Rules, OddLastColumnAndRowStayUntouched) {
  SmallFrame f(5, 5, 100, 100);
  for (int32_t height : {5, -5}) {
    std::vector<uint8_t> out(20 * 5 + 4, 0xEE);
    f.Convert(Find("ConvertYuv420ToRgb32C"), out.data(), 20, height);
    const int untouchedRow = height > 0 ? 4 : 0;
    for (int r = 0; r < 5; ++r) {
      for (int x = 0; x < 20; ++x) {
        bool written = r != untouchedRow && x < 16;
        EXPECT_EQ(out[20 * r + x] != 0xEE, written)
            << "height " << height << " row " << r << " byte " << x;
      }
    }
  }
}

// 4 x 4 with stride 8: V plane at 32 and U at 40 for Yv12 (the reverse for
// I420), both two rows at stride 4; every other byte untouched.
TEST_F(Yuv420Rules, PlaneLayoutsOfYv12AndI420) {
  SmallFrame f(4, 4);
  for (size_t i = 0; i < f.y.size(); ++i) f.y[i] = uint8_t(i);
  f.u = {100, 101, 102, 103};
  f.v = {200, 201, 202, 203};
  for (bool i420 : {false, true}) {
    for (bool deint : {false, true}) {
      std::vector<uint8_t> out(48, 0xEE);
      std::string name = std::string("ConvertYuv420To") + (i420 ? "I420" : "Yv12") +
                         (deint ? "DeinterlaceC" : "C");
      SCOPED_TRACE(name);
      // Flat chroma rows would hide the filter; these two rows are only copied.
      f.Convert(Find(name.c_str()), out.data(), 8, 4);
      const uint8_t* first = i420 ? f.u.data() : f.v.data();
      const uint8_t* second = i420 ? f.v.data() : f.u.data();
      std::vector<uint8_t> expected(48, 0xEE);
      for (int r = 0; r < 4; ++r) {
        for (int x = 0; x < 4; ++x) {
          int c = f.y[4 * r + x];
          if (deint && (r == 1 || r == 2)) {
            int p = f.y[4 * (r - 1) + x], q = f.y[4 * (r + 1) + x];
            c = (((p + q + 1) >> 1) + c + 1) >> 1;
          }
          expected[8 * r + x] = uint8_t(c);
        }
      }
      for (int j = 0; j < 2; ++j) {
        for (int k = 0; k < 2; ++k) {
          expected[32 + 4 * j + k] = first[2 * j + k];
          expected[40 + 4 * j + k] = second[2 * j + k];
        }
      }
      EXPECT_EQ(out, expected);
    }
  }
}

// The UV plane starts at the luma height rounded up to 16 rows: 270 -> 272,
// 16 -> 16, 17 -> 32; with width 6 each UV row is U0 V0 U1 V1 U2 V2.
TEST_F(Yuv420Rules, Nv12PlacesItsUvPlaneAtSixteenRowMultiples) {
  struct Case {
    int32_t height;
    uint32_t uvStartRow;
  };
  for (const Case c : {Case{270, 272}, Case{16, 16}, Case{17, 32}, Case{-270, 272}, Case{-17, 32}}) {
    for (bool deint : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "height " << c.height << (deint ? " deinterlacing" : ""));
      const uint32_t rows = uint32_t(c.height < 0 ? -c.height : c.height), uvRows = rows / 2;
      SmallFrame f(6, rows);
      for (uint32_t j = 0; j < uvRows; ++j) {
        for (int k = 0; k < 3; ++k) {
          // Equal chroma rows: the filter leaves them as they are.
          f.u[3 * j + k] = uint8_t(10 + k);
          f.v[3 * j + k] = uint8_t(20 + k);
        }
      }
      const size_t stride = 8;
      GuardedBuffer out((c.uvStartRow + uvRows) * stride);
      std::memset(out.data(), 0xEE, out.size());
      f.Convert(Find(deint ? "ConvertYuv420ToNv12DeinterlaceC" : "ConvertYuv420ToNv12C"),
                out.data(), int32_t(stride), c.height);
      for (uint32_t r = rows; r < c.uvStartRow + uvRows; ++r) {
        const uint8_t* row = out.data() + r * stride;
        bool uvRow = r >= c.uvStartRow;
        const uint8_t expected[8] = {uint8_t(uvRow ? 10 : 0xEE), uint8_t(uvRow ? 20 : 0xEE),
                                     uint8_t(uvRow ? 11 : 0xEE), uint8_t(uvRow ? 21 : 0xEE),
                                     uint8_t(uvRow ? 12 : 0xEE), uint8_t(uvRow ? 22 : 0xEE),
                                     0xEE, 0xEE};
        ASSERT_EQ(std::memcmp(row, expected, 8), 0) << "row " << r;
      }
    }
  }
}

// A flipped Nv12 frame flips its UV rows too, the plane still after the luma.
TEST_F(Yuv420Rules, Nv12NegativeHeightFlipsTheUvRows) {
  SmallFrame f(2, 4);
  f.u = {1, 2};
  f.v = {3, 4};
  for (const char* name : {"ConvertYuv420ToNv12C", "ConvertYuv420ToNv12DeinterlaceC"}) {
    SCOPED_TRACE(name);
    GuardedBuffer out(18 * 2);
    std::memset(out.data(), 0xEE, out.size());
    f.Convert(Find(name), out.data(), 2, -4);
    EXPECT_EQ(out.data()[32], 2);
    EXPECT_EQ(out.data()[33], 4);
    EXPECT_EQ(out.data()[34], 1);
    EXPECT_EQ(out.data()[35], 3);
  }
}

// Height 4: luma rows Y0, FieldBlend(Y0, Y1, Y2), FieldBlend(Y1, Y2, Y3), Y3.
// Column 0 is 10, 20, 31, 31 -> 10, 21, 29, 31; column 1 is 0, 0, 1, 1 ->
// 0, 1, 1, 1. Both pairs take RoundedAverage(C0, C1) in the packed writers
// (100, 111 -> 106) and C0 in the RGB writers.
TEST_F(Yuv420Rules, DeinterlacingFourRows) {
  SmallFrame f(2, 4);
  f.y = {10, 0, 20, 0, 31, 1, 31, 1};
  f.u = {100, 111};
  f.v = {50, 61};
  uint8_t yuy2[16];
  f.Convert(Find("ConvertYuv420ToYuy2DeinterlaceC"), yuy2, 4, 4);
  EXPECT_EQ(std::vector<uint8_t>(yuy2, yuy2 + 16),
            (std::vector<uint8_t>{10, 106, 0, 56, 21, 106, 1, 56, 29, 106, 1, 56, 31, 106, 1, 56}));
  uint8_t luma[32];
  f.Convert(Find("ConvertYuv420ToRgb32LumaDeinterlaceC"), luma, 8, 4);
  const uint8_t filtered[8] = {10, 0, 21, 1, 29, 1, 31, 1};
  for (int p = 0; p < 8; ++p) {
    Bgr c = TableModel(filtered[p], 100, 50);
    EXPECT_EQ(luma[4 * p + 0], c.b) << "pixel " << p;
    EXPECT_EQ(luma[4 * p + 2], c.r) << "pixel " << p;
    EXPECT_EQ(luma[4 * p + 3], filtered[p]) << "pixel " << p;
  }
  // Height -4: the row built from source row 0 lands on destination row 3.
  uint8_t flipped[16];
  f.Convert(Find("ConvertYuv420ToYuy2DeinterlaceC"), flipped, 4, -4);
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(std::memcmp(flipped + 4 * r, yuy2 + 4 * (3 - r), 4), 0) << "row " << r;
  }
}

// With two row pairs the RGB writers never use chroma row 1.
TEST_F(Yuv420Rules, RgbDeinterlacingIgnoresTheLastChromaRowOfTwoPairs) {
  Random random;
  for (const Member& m : DeinterlaceMembers()) {
    if (IsPlanes(m.dest) || IsPacked(m.dest)) continue;
    SCOPED_TRACE(m.name);
    SmallFrame f(6, 4);
    random.Fill(f.y.data(), f.y.size());
    random.Fill(f.u.data(), f.u.size());
    random.Fill(f.v.data(), f.v.size());
    std::vector<uint8_t> a(6 * 4 * 4), b(6 * 4 * 4);
    f.Convert(m, a.data(), 24, 4);
    for (int k = 3; k < 6; ++k) f.u[k] ^= 0x55, f.v[k] ^= 0xAA;
    f.Convert(m, b.data(), 24, 4);
    EXPECT_EQ(a, b);
  }
}

// Every deinterlacing member against its progressive twin: equal when the
// frame has fewer than two row pairs (nothing to blend across) and when all
// rows are equal (every blend gives its inputs back).
TEST_F(Yuv420Rules, DeinterlacingEqualsProgressiveBelowTwoRowPairsAndOnFlatFrames) {
  Random random;
  const auto& progressive = ProgressiveMembers();
  const auto& deinterlace = DeinterlaceMembers();
  for (size_t i = 0; i < progressive.size(); ++i) {
    for (int32_t height : {0, 1, 2, 3, -1, -2, -3, 6, -9}) {
      const uint32_t rows = uint32_t(height < 0 ? -height : height);
      SCOPED_TRACE(::testing::Message() << deinterlace[i].name << " height " << height);
      SmallFrame f(7, rows);
      random.Fill(f.y.data(), f.y.size());
      random.Fill(f.u.data(), f.u.size());
      random.Fill(f.v.data(), f.v.size());
      if (rows >= 4) {
        for (uint32_t r = 1; r < rows; ++r) std::memcpy(&f.y[7 * r], &f.y[0], 7);
        for (uint32_t j = 1; j < rows / 2; ++j) {
          std::memcpy(&f.u[3 * j], &f.u[0], 3);
          std::memcpy(&f.v[3 * j], &f.v[0], 3);
        }
      }
      const size_t bytes = 40 * 64;
      std::vector<uint8_t> a(bytes, 0xEE), b(bytes, 0xEE);
      f.Convert(progressive[i], a.data(), 40, height);
      f.Convert(deinterlace[i], b.data(), 40, height);
      EXPECT_EQ(a, b);
    }
  }
}

// A negative height is a vertical flip: the block writers' destination rows
// reversed, the plane writers' result from the source planes reversed.
TEST_F(Yuv420Rules, NegativeHeightIsTheFlippedPositiveHeight) {
  Random random;
  for (const Member& m : AllMembers()) {
    for (int32_t rows : {2, 4, 5, 6, 9}) {
      SCOPED_TRACE(::testing::Message() << m.name << " height " << -rows);
      SmallFrame f(9, uint32_t(rows));
      random.Fill(f.y.data(), f.y.size());
      random.Fill(f.u.data(), f.u.size());
      random.Fill(f.v.data(), f.v.size());
      const int32_t stride = 40;
      const size_t bytes = size_t(stride) * 48;
      std::vector<uint8_t> up(bytes, 0xEE), down(bytes, 0xEE);
      f.Convert(m, up.data(), stride, -rows);
      if (!IsPlanes(m.dest)) {
        f.Convert(m, down.data(), stride, rows);
        for (int r = 0; r < rows; ++r) {
          EXPECT_EQ(std::memcmp(&up[size_t(r) * stride], &down[size_t(rows - 1 - r) * stride], stride), 0)
              << "row " << r;
        }
        continue;
      }
      SmallFrame flipped = f;
      for (int r = 0; r < rows; ++r) std::memcpy(&flipped.y[9 * r], &f.y[9 * (rows - 1 - r)], 9);
      for (int j = 0; j < rows / 2; ++j) {
        std::memcpy(&flipped.u[4 * j], &f.u[4 * (rows / 2 - 1 - j)], 4);
        std::memcpy(&flipped.v[4 * j], &f.v[4 * (rows / 2 - 1 - j)], 4);
      }
      flipped.Convert(m, down.data(), stride, rows);
      EXPECT_EQ(up, down);
    }
  }
}

}  // namespace
}  // namespace pelorin
