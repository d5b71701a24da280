// The SSE2 converters from Yuy2 and Uyvy, progressive and deinterlacing,
// against the scalar model (six-bit groups of sixteen pixels, table
// arithmetic for the pairs after them), and hand-worked values.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pixel/core/cpu_features.h"
#include "pixel/packed/packed_convert.h"
#include "support/conversion_matrix.h"

namespace pelorin {
namespace {

using test::ConversionMember;
using F = test::Format;
using G = test::Groups;

// The trailing G::SixBitRgb16 marks the RGB destinations, where groups of sixteen pixels follow
// different arithmetic from the pairs after them. Planar and packed rows only move or average
// bytes and leave it out. An RGB row without it would be held to the wrong expected values. The
// plain copy serves Uyvy as well, because copying does not depend on the byte order.
const ConversionMember kSse2Members[] = {
    {"ConvertYuy2ToYuv420Sse2", F::Yuy2, F::Yuv420, false, ConvertYuy2ToYuv420Sse2, nullptr},
    {"ConvertYuy2ToYuy2Sse2", F::Yuy2, F::Yuy2, false, nullptr, ConvertYuy2ToYuy2Sse2},
    {"Uyvy to Uyvy as ConvertYuy2ToYuy2Sse2", F::Uyvy, F::Uyvy, false, nullptr,
     ConvertYuy2ToYuy2Sse2},
    {"ConvertYuy2ToYvyuSse2", F::Yuy2, F::Yvyu, false, nullptr, ConvertYuy2ToYvyuSse2},
    {"ConvertYuy2ToUyvySse2", F::Yuy2, F::Uyvy, false, nullptr, ConvertYuy2ToUyvySse2},
    {"ConvertYuy2ToVyuySse2", F::Yuy2, F::Vyuy, false, nullptr, ConvertYuy2ToVyuySse2},
    {"ConvertYuy2ToRgb32Sse2", F::Yuy2, F::Rgb32, false, nullptr, ConvertYuy2ToRgb32Sse2,
     G::SixBitRgb16},
    {"ConvertYuy2ToRgb24Sse2", F::Yuy2, F::Rgb24, false, nullptr, ConvertYuy2ToRgb24Sse2,
     G::SixBitRgb16},
    {"ConvertYuy2ToRgb565Sse2", F::Yuy2, F::Rgb565, false, nullptr, ConvertYuy2ToRgb565Sse2,
     G::SixBitRgb16},
    {"ConvertYuy2ToRgb555Sse2", F::Yuy2, F::Rgb555, false, nullptr, ConvertYuy2ToRgb555Sse2,
     G::SixBitRgb16},
    {"ConvertUyvyToYuv420Sse2", F::Uyvy, F::Yuv420, false, ConvertUyvyToYuv420Sse2, nullptr},
    {"ConvertUyvyToYuy2Sse2", F::Uyvy, F::Yuy2, false, nullptr, ConvertUyvyToYuy2Sse2},
    {"ConvertUyvyToYvyuSse2", F::Uyvy, F::Yvyu, false, nullptr, ConvertUyvyToYvyuSse2},
    {"ConvertUyvyToVyuySse2", F::Uyvy, F::Vyuy, false, nullptr, ConvertUyvyToVyuySse2},
    {"ConvertUyvyToRgb32Sse2", F::Uyvy, F::Rgb32, false, nullptr, ConvertUyvyToRgb32Sse2,
     G::SixBitRgb16},
    {"ConvertUyvyToRgb24Sse2", F::Uyvy, F::Rgb24, false, nullptr, ConvertUyvyToRgb24Sse2,
     G::SixBitRgb16},
    {"ConvertUyvyToRgb565Sse2", F::Uyvy, F::Rgb565, false, nullptr, ConvertUyvyToRgb565Sse2,
     G::SixBitRgb16},
    {"ConvertUyvyToRgb555Sse2", F::Uyvy, F::Rgb555, false, nullptr, ConvertUyvyToRgb555Sse2,
     G::SixBitRgb16},
    {"ConvertYuy2ToYuv420DeinterlaceSse2", F::Yuy2, F::Yuv420, true,
     ConvertYuy2ToYuv420DeinterlaceSse2, nullptr},
    {"ConvertYuy2ToYvyuDeinterlaceSse2", F::Yuy2, F::Yvyu, true, nullptr,
     ConvertYuy2ToYvyuDeinterlaceSse2},
    {"ConvertYuy2ToUyvyDeinterlaceSse2", F::Yuy2, F::Uyvy, true, nullptr,
     ConvertYuy2ToUyvyDeinterlaceSse2},
    {"ConvertYuy2ToVyuyDeinterlaceSse2", F::Yuy2, F::Vyuy, true, nullptr,
     ConvertYuy2ToVyuyDeinterlaceSse2},
    {"ConvertYuy2ToRgb32DeinterlaceSse2", F::Yuy2, F::Rgb32, true, nullptr,
     ConvertYuy2ToRgb32DeinterlaceSse2, G::SixBitRgb16},
    {"ConvertYuy2ToRgb24DeinterlaceSse2", F::Yuy2, F::Rgb24, true, nullptr,
     ConvertYuy2ToRgb24DeinterlaceSse2, G::SixBitRgb16},
    {"ConvertYuy2ToRgb565DeinterlaceSse2", F::Yuy2, F::Rgb565, true, nullptr,
     ConvertYuy2ToRgb565DeinterlaceSse2, G::SixBitRgb16},
    {"ConvertYuy2ToRgb555DeinterlaceSse2", F::Yuy2, F::Rgb555, true, nullptr,
     ConvertYuy2ToRgb555DeinterlaceSse2, G::SixBitRgb16},
    {"ConvertUyvyToYuv420DeinterlaceSse2", F::Uyvy, F::Yuv420, true,
     ConvertUyvyToYuv420DeinterlaceSse2, nullptr},
    {"ConvertUyvyToYuy2DeinterlaceSse2", F::Uyvy, F::Yuy2, true, nullptr,
     ConvertUyvyToYuy2DeinterlaceSse2},
    {"ConvertUyvyToYvyuDeinterlaceSse2", F::Uyvy, F::Yvyu, true, nullptr,
     ConvertUyvyToYvyuDeinterlaceSse2},
    {"ConvertUyvyToVyuyDeinterlaceSse2", F::Uyvy, F::Vyuy, true, nullptr,
     ConvertUyvyToVyuyDeinterlaceSse2},
    {"ConvertUyvyToRgb32DeinterlaceSse2", F::Uyvy, F::Rgb32, true, nullptr,
     ConvertUyvyToRgb32DeinterlaceSse2, G::SixBitRgb16},
    {"ConvertUyvyToRgb24DeinterlaceSse2", F::Uyvy, F::Rgb24, true, nullptr,
     ConvertUyvyToRgb24DeinterlaceSse2, G::SixBitRgb16},
    {"ConvertUyvyToRgb565DeinterlaceSse2", F::Uyvy, F::Rgb565, true, nullptr,
     ConvertUyvyToRgb565DeinterlaceSse2, G::SixBitRgb16},
    {"ConvertUyvyToRgb555DeinterlaceSse2", F::Uyvy, F::Rgb555, true, nullptr,
     ConvertUyvyToRgb555DeinterlaceSse2, G::SixBitRgb16},
};

TEST(ConvertFromPackedSse2, EveryMemberMatchesTheModelOnEverySizeAndLayout) {
  for (const ConversionMember& m : kSse2Members) EXPECT_TRUE(test::ConvertsLikeModelEverywhere(m));
}

// The groups of both lane orders give the six-bit formula, and the lane
// model the RGB tests use, for every Y, U and V; and the worked values.
TEST(ConvertFromPackedSse2, GroupsGiveTheSixBitFormulaForEveryInput) {
  InitPixelFunctions();
  // One row per U: every V with every Y, two Y per pair; all in groups.
  const uint32_t pairs = 256 * 128, width = 2 * pairs;
  // The row is 65536 pixels wide, a multiple of 16, so no leftover pair brings in the table
  // arithmetic. Four source bytes make a pair and four destination bytes a pixel.
  std::vector<uint8_t> src(4 * pairs), dst(4 * width);
  for (bool uyvy : {false, true}) {
    for (int u = 0; u < 256; ++u) {
      for (uint32_t j = 0; j < pairs; ++j) {
        // The low seven bits of j choose an even Y and its odd successor, the rest choose V. For j
        // = 130 the pair is Y 4 and 5 with V 1.
        const uint8_t y0 = uint8_t(2 * (j % 128)), y1 = uint8_t(y0 + 1), v = uint8_t(j / 128);
        const uint8_t uu = uint8_t(u);
        // The same samples in both byte orders; the flag picks the row, false for Yuy2 and true
        // for Uyvy.
        const uint8_t group[2][4] = {{y0, uu, y1, v}, {uu, y0, v, y1}};
        std::copy(group[uyvy], group[uyvy] + 4, &src[4 * j]);
      }
      (uyvy ? ConvertUyvyToRgb32Sse2 : ConvertYuy2ToRgb32Sse2)(dst.data(), 0, src.data(), 0, width,
                                                                1);
      for (uint32_t x = 0; x < width; ++x) {
        // Recovers the inputs from the pixel's position: pixels 260 and 261 come from pair 130 and
        // give Y 4 and 5 with V 1, as stored above.
        const int y = int(x % 256), v = int(x / 256);
        const test::Bgr got{dst[4 * x], dst[4 * x + 1], dst[4 * x + 2]};
        // ASSERT stops at the first mismatch; with over 33 million pixels in the two orders, an
        // EXPECT could flood the log.
        ASSERT_EQ(got, test::SixBitFormulaModel(y, u, v))
            << (uyvy ? "Uyvy" : "Yuy2") << " Y " << y << " U " << u << " V " << v;
        ASSERT_EQ(got, test::SixBitModel(y, u, v)) << y << " " << u << " " << v;
      }
    }
  }
  // The loop only shows that converter and models agree. These fixed values anchor the formula
  // itself; Y 235 gives 253 here, where the table arithmetic gives 254.
  EXPECT_EQ(test::SixBitFormulaModel(235, 128, 128), (test::Bgr{253, 253, 253}));
  EXPECT_EQ(test::SixBitFormulaModel(81, 90, 240), (test::Bgr{0, 0, 253}));
  EXPECT_EQ(test::SixBitFormulaModel(255, 255, 255), (test::Bgr{255, 123, 255}));
}

// One pixel value in every pair of an 18-pixel row: the first sixteen
// pixels take the six-bit arithmetic, the last pair the tables.
TEST(ConvertFromPackedSse2, GroupsAndLeftoverPairsGiveTheirWorkedValues) {
  struct Case {
    uint8_t y, u, v;
    test::Bgr group, leftover;
  };
  // Five of the six cases differ between the two arithmetics, so a switch from group to leftover
  // at the wrong pixel shows up. Only black gives the same result in both.
  const Case cases[] = {
      {235, 128, 128, {253, 253, 253}, {254, 254, 254}},
      {126, 128, 128, {127, 127, 127}, {128, 128, 128}},
      {128, 128, 128, {129, 129, 129}, {130, 130, 130}},
      {16, 128, 128, {0, 0, 0}, {0, 0, 0}},
      {81, 90, 240, {0, 0, 253}, {0, 0, 254}},
      {255, 255, 255, {255, 123, 255}, {255, 125, 255}},
  };
  struct Member {
    const char* name;
    test::ToSingleFn fn;
    // Tells the test which byte order to build the source row in.
    bool uyvy;
  };
  const Member members[] = {
      {"ConvertYuy2ToRgb32Sse2", ConvertYuy2ToRgb32Sse2, false},
      {"ConvertUyvyToRgb32Sse2", ConvertUyvyToRgb32Sse2, true},
      {"ConvertYuy2ToRgb32DeinterlaceSse2", ConvertYuy2ToRgb32DeinterlaceSse2, false},
      {"ConvertUyvyToRgb32DeinterlaceSse2", ConvertUyvyToRgb32DeinterlaceSse2, true},
  };
  const uint32_t width = 18;
  for (const Member& m : members)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(m.name) + " Y " + std::to_string(c.y));
      std::vector<uint8_t> row;
      // Nine identical pairs: eight fill the group of sixteen pixels and the ninth is the
      // leftover.
      for (uint32_t j = 0; j < width / 2; ++j) {
        if (m.uyvy)
          row.insert(row.end(), {c.u, c.y, c.v, c.y});
        else
          row.insert(row.end(), {c.y, c.u, c.y, c.v});
      }
      // Three equal rows: the inner one blends to itself.
      std::vector<uint8_t> src;
      // The third row gives the deinterlacing members an inner row, so their filtered path is run
      // too, while one expected value still serves all rows.
      for (int r = 0; r < 3; ++r) src.insert(src.end(), row.begin(), row.end());
      std::vector<uint8_t> dst(3 * 4 * width, 0xEE);
      m.fn(dst.data(), 4 * width, src.data(), 2 * width, width, 3);
      for (uint32_t r = 0; r < 3; ++r)
        for (uint32_t x = 0; x < width; ++x) {
          // Rows are packed without padding: pixel 17 of row 1 starts at byte (18 + 17) * 4 = 140.
          const uint8_t* p = &dst[(r * width + x) * 4];
          const test::Bgr want = x < 16 ? c.group : c.leftover;
          EXPECT_EQ((test::Bgr{p[0], p[1], p[2]}), want) << "row " << r << " pixel " << x;
          // The fill was 0xEE, so a 0 here shows that the fourth byte was really written.
          EXPECT_EQ(p[3], 0);
        }
    }
}

TEST(ConvertFromPackedSse2, SixteenBitWordsOfAGroup) {
  // Y 81, U 90, V 240 is pure red, 0, 0, 253, in a group.
  std::vector<uint8_t> src;
  // Eight pairs make exactly one group, so every pixel takes the six-bit arithmetic.
  for (int j = 0; j < 8; ++j) src.insert(src.end(), {81, 90, 81, 240});
  std::vector<uint8_t> out565(32), out555(32);
  ConvertYuy2ToRgb565Sse2(out565.data(), 0, src.data(), 0, 16, 1);
  ConvertYuy2ToRgb555Sse2(out555.data(), 0, src.data(), 0, 16, 1);
  for (int x = 0; x < 16; ++x) {
    // Red 253 keeps its top five bits, 0xF8, which land at the top of the 565 word as 0xF800 and
    // one bit lower in the 555 word as 0x7C00. The low byte comes first in memory.
    EXPECT_EQ(out565[2 * x] | (out565[2 * x + 1] << 8), 0xF800);
    EXPECT_EQ(out555[2 * x] | (out555[2 * x + 1] << 8), 0x7C00);
  }
}

// Rows 0, 100, 201 blend to 101 in a group and in a leftover pair alike;
// 0, 0, 1 to 1; 255, 255, 255 to 255.
TEST(ConvertFromPackedSse2, InnerRowsBlendAsTheRoundingFormula) {
  struct Case {
    uint8_t above, row, below, blended;
  };
  // The outer rows are averaged first: (0 + 201 + 1) / 2 = 101, then (101 + 100 + 1) / 2 = 101,
  // where a single rounding gives 100. Likewise 0, 0, 1 gives 1 and not 0. With 255 throughout,
  // the sum of 511 does not fit a byte, so an average that lost the carry would fail.
  const Case cases[] = {{0, 100, 201, 101}, {0, 0, 1, 1}, {255, 255, 255, 255}};
  const uint32_t width = 66;  // two blocks of 32 pixels and one pair
  for (const Case& c : cases) {
    std::vector<uint8_t> src(3 * 2 * width);
    // Every byte of a row has one value, so the change to Uyvy order cannot be seen and only the
    // blending is tested.
    for (uint32_t x = 0; x < 2 * width; ++x) {
      src[x] = c.above;
      src[2 * width + x] = c.row;
      src[4 * width + x] = c.below;
    }
    std::vector<uint8_t> dst(src.size(), 0xEE);
    ConvertYuy2ToUyvyDeinterlaceSse2(dst.data(), 2 * width, src.data(), 2 * width, width, 3);
    for (uint32_t x = 0; x < 2 * width; ++x) {
      // The first and last rows lack a neighbour on one side and must come through unblended.
      ASSERT_EQ(dst[x], c.above) << x;
      ASSERT_EQ(dst[2 * width + x], c.blended) << x;
      ASSERT_EQ(dst[4 * width + x], c.below) << x;
    }
  }
}

// The planar chroma of two rows is their rounding average: 10 and 11 give
// 11, 10 and 12 give 11; in a group and in a leftover pair.
TEST(ConvertFromPackedSse2, PlanarChromaRoundsTheAverageOfTwoRows) {
  // One group of sixteen pixels and one leftover pair, so nine chroma samples per plane.
  const uint32_t width = 18;
  // (10 + 11 + 1) / 2 = 11 fails if the average truncates, and (10 + 12 + 1) / 2 = 11 fails if it
  // rounds an exact result upward.
  for (auto [upper, lower] : {std::pair<uint8_t, uint8_t>{10, 11}, {10, 12}}) {
    std::vector<uint8_t> src(2 * 2 * width);
    for (uint32_t j = 0; j < width / 2; ++j) {
      // U and V share one value, and the luma values are far from it, so a luma byte that strayed
      // into a chroma plane would be noticed.
      const uint8_t a[4] = {50, upper, 60, upper}, b[4] = {70, lower, 80, lower};
      std::copy(a, a + 4, &src[4 * j]);
      std::copy(b, b + 4, &src[2 * width + 4 * j]);
    }
    std::vector<uint8_t> y(2 * width), u(width / 2), v(width / 2);
    ConvertYuy2ToYuv420Sse2(y.data(), u.data(), v.data(), width, width / 2, src.data(), 2 * width,
                            width, 2);
    // Comparing the whole plane covers both paths: the first eight samples come from the group,
    // the ninth from the leftover pair.
    EXPECT_EQ(u, std::vector<uint8_t>(width / 2, 11));
    EXPECT_EQ(v, std::vector<uint8_t>(width / 2, 11));
  }
}

}  // namespace
}  // namespace pelorin
