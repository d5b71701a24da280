/*
 * Checks the scalar converters from the four packed byte orders to planar, packed and RGB output,
 * progressive and deinterlacing. The table kPackedMembers ties each function to its source and
 * destination formats; the model sweep, the round trips and the deinterlacing comparison walk it,
 * so a new row joins all the tests whose filter admits it. The other tests call chosen converters
 * directly on small inputs with results worked out by hand, which pin the arithmetic without
 * leaning on the shared model. The tests share only constant tables, so they can run in any order.
 */
#include "pixel/packed/packed_convert.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/conversion_matrix.h"

namespace pelorin {
namespace {

using test::ConversionMember;
using test::Random;
using F = test::Format;

// Each row fills exactly one of the two function slots: the first for a Yuv420 destination, the
// second for all others, and the tests choose the slot by destination format. Rows named "X to Y
// as Z" reuse a function whose byte permutation fits another pair of orders too.
// ConvertYuy2ToVyuyC moves the last byte to the front, so Y V Y U becomes U Y V Y, which is Yvyu
// to Uyvy.
const ConversionMember kPackedMembers[] = {
    {"ConvertYuy2ToYuv420C", F::Yuy2, F::Yuv420, false, ConvertYuy2ToYuv420C, nullptr},
    {"ConvertUyvyToYuv420C", F::Uyvy, F::Yuv420, false, ConvertUyvyToYuv420C, nullptr},
    {"ConvertYvyuToYuv420C", F::Yvyu, F::Yuv420, false, ConvertYvyuToYuv420C, nullptr},
    {"ConvertVyuyToYuv420C", F::Vyuy, F::Yuv420, false, ConvertVyuyToYuv420C, nullptr},
    {"ConvertYuy2ToYvyuC", F::Yuy2, F::Yvyu, false, nullptr, ConvertYuy2ToYvyuC},
    {"ConvertYuy2ToUyvyC", F::Yuy2, F::Uyvy, false, nullptr, ConvertYuy2ToUyvyC},
    {"ConvertYuy2ToVyuyC", F::Yuy2, F::Vyuy, false, nullptr, ConvertYuy2ToVyuyC},
    {"ConvertUyvyToYvyuC", F::Uyvy, F::Yvyu, false, nullptr, ConvertUyvyToYvyuC},
    {"ConvertUyvyToVyuyC", F::Uyvy, F::Vyuy, false, nullptr, ConvertUyvyToVyuyC},
    {"ConvertYvyuToYuy2C", F::Yvyu, F::Yuy2, false, nullptr, ConvertYvyuToYuy2C},
    {"ConvertUyvyToYuy2C", F::Uyvy, F::Yuy2, false, nullptr, ConvertUyvyToYuy2C},
    {"ConvertVyuyToYuy2C", F::Vyuy, F::Yuy2, false, nullptr, ConvertVyuyToYuy2C},
    {"ConvertVyuyToUyvyC", F::Vyuy, F::Uyvy, false, nullptr, ConvertVyuyToUyvyC},
    {"Yvyu to Uyvy as ConvertYuy2ToVyuyC", F::Yvyu, F::Uyvy, false, nullptr, ConvertYuy2ToVyuyC},
    {"Yvyu to Vyuy as ConvertUyvyToYuy2C", F::Yvyu, F::Vyuy, false, nullptr, ConvertUyvyToYuy2C},
    {"Vyuy to Yvyu as ConvertUyvyToYuy2C", F::Vyuy, F::Yvyu, false, nullptr, ConvertUyvyToYuy2C},
    {"Yuy2 to Yuy2 as ConvertUyvyToUyvyC", F::Yuy2, F::Yuy2, false, nullptr, ConvertUyvyToUyvyC},
    {"Yvyu to Yvyu as ConvertUyvyToUyvyC", F::Yvyu, F::Yvyu, false, nullptr, ConvertUyvyToUyvyC},
    {"Uyvy to Uyvy as ConvertUyvyToUyvyC", F::Uyvy, F::Uyvy, false, nullptr, ConvertUyvyToUyvyC},
    {"Vyuy to Vyuy as ConvertUyvyToUyvyC", F::Vyuy, F::Vyuy, false, nullptr, ConvertUyvyToUyvyC},
    {"ConvertYuy2ToRgb32C", F::Yuy2, F::Rgb32, false, nullptr, ConvertYuy2ToRgb32C},
    {"ConvertYuy2ToRgb24C", F::Yuy2, F::Rgb24, false, nullptr, ConvertYuy2ToRgb24C},
    {"ConvertYuy2ToRgb565C", F::Yuy2, F::Rgb565, false, nullptr, ConvertYuy2ToRgb565C},
    {"ConvertYuy2ToRgb555C", F::Yuy2, F::Rgb555, false, nullptr, ConvertYuy2ToRgb555C},
    {"ConvertUyvyToRgb32C", F::Uyvy, F::Rgb32, false, nullptr, ConvertUyvyToRgb32C},
    {"ConvertUyvyToRgb24C", F::Uyvy, F::Rgb24, false, nullptr, ConvertUyvyToRgb24C},
    {"ConvertUyvyToRgb565C", F::Uyvy, F::Rgb565, false, nullptr, ConvertUyvyToRgb565C},
    {"ConvertUyvyToRgb555C", F::Uyvy, F::Rgb555, false, nullptr, ConvertUyvyToRgb555C},
    {"ConvertYvyuToRgb32C", F::Yvyu, F::Rgb32, false, nullptr, ConvertYvyuToRgb32C},
    {"ConvertYvyuToRgb24C", F::Yvyu, F::Rgb24, false, nullptr, ConvertYvyuToRgb24C},
    {"ConvertYvyuToRgb565C", F::Yvyu, F::Rgb565, false, nullptr, ConvertYvyuToRgb565C},
    {"ConvertYvyuToRgb555C", F::Yvyu, F::Rgb555, false, nullptr, ConvertYvyuToRgb555C},
    {"ConvertVyuyToRgb32C", F::Vyuy, F::Rgb32, false, nullptr, ConvertVyuyToRgb32C},
    {"ConvertVyuyToRgb24C", F::Vyuy, F::Rgb24, false, nullptr, ConvertVyuyToRgb24C},
    {"ConvertVyuyToRgb565C", F::Vyuy, F::Rgb565, false, nullptr, ConvertVyuyToRgb565C},
    {"ConvertVyuyToRgb555C", F::Vyuy, F::Rgb555, false, nullptr, ConvertVyuyToRgb555C},
    {"ConvertYuy2ToYuv420DeinterlaceC", F::Yuy2, F::Yuv420, true, ConvertYuy2ToYuv420DeinterlaceC,
     nullptr},
    {"ConvertYuy2ToYuy2DeinterlaceC", F::Yuy2, F::Yuy2, true, nullptr,
     ConvertYuy2ToYuy2DeinterlaceC},
    {"ConvertYuy2ToYvyuDeinterlaceC", F::Yuy2, F::Yvyu, true, nullptr,
     ConvertYuy2ToYvyuDeinterlaceC},
    {"ConvertYuy2ToUyvyDeinterlaceC", F::Yuy2, F::Uyvy, true, nullptr,
     ConvertYuy2ToUyvyDeinterlaceC},
    {"ConvertYuy2ToVyuyDeinterlaceC", F::Yuy2, F::Vyuy, true, nullptr,
     ConvertYuy2ToVyuyDeinterlaceC},
    {"ConvertYuy2ToRgb32DeinterlaceC", F::Yuy2, F::Rgb32, true, nullptr,
     ConvertYuy2ToRgb32DeinterlaceC},
    {"ConvertYuy2ToRgb24DeinterlaceC", F::Yuy2, F::Rgb24, true, nullptr,
     ConvertYuy2ToRgb24DeinterlaceC},
    {"ConvertYuy2ToRgb565DeinterlaceC", F::Yuy2, F::Rgb565, true, nullptr,
     ConvertYuy2ToRgb565DeinterlaceC},
    {"ConvertYuy2ToRgb555DeinterlaceC", F::Yuy2, F::Rgb555, true, nullptr,
     ConvertYuy2ToRgb555DeinterlaceC},
    {"ConvertUyvyToYuv420DeinterlaceC", F::Uyvy, F::Yuv420, true, ConvertUyvyToYuv420DeinterlaceC,
     nullptr},
    {"ConvertUyvyToUyvyDeinterlaceC", F::Uyvy, F::Uyvy, true, nullptr,
     ConvertUyvyToUyvyDeinterlaceC},
    {"ConvertUyvyToYvyuDeinterlaceC", F::Uyvy, F::Yvyu, true, nullptr,
     ConvertUyvyToYvyuDeinterlaceC},
    {"ConvertUyvyToVyuyDeinterlaceC", F::Uyvy, F::Vyuy, true, nullptr,
     ConvertUyvyToVyuyDeinterlaceC},
    {"ConvertUyvyToRgb32DeinterlaceC", F::Uyvy, F::Rgb32, true, nullptr,
     ConvertUyvyToRgb32DeinterlaceC},
    {"ConvertUyvyToRgb24DeinterlaceC", F::Uyvy, F::Rgb24, true, nullptr,
     ConvertUyvyToRgb24DeinterlaceC},
    {"ConvertUyvyToRgb565DeinterlaceC", F::Uyvy, F::Rgb565, true, nullptr,
     ConvertUyvyToRgb565DeinterlaceC},
    {"ConvertUyvyToRgb555DeinterlaceC", F::Uyvy, F::Rgb555, true, nullptr,
     ConvertUyvyToRgb555DeinterlaceC},
    {"Uyvy to Yuy2 deinterlacing as ConvertYuy2ToUyvyDeinterlaceC", F::Uyvy, F::Yuy2, true, nullptr,
     ConvertYuy2ToUyvyDeinterlaceC},
};

TEST(ConvertFromPacked, EveryMemberMatchesTheModelOnEverySizeAndLayout) {
  // EXPECT lets the loop go on to the remaining members after one fails, so a single run reports
  // every broken converter.
  for (const ConversionMember& m : kPackedMembers)
    EXPECT_TRUE(test::ConvertsLikeModelEverywhere(m));
}

// Worked values of the table arithmetic, 13-bit products and a floor
// shift: Y 235 is 254, not 255.
struct TableCase {
  // The input sample, then the expected 8-bit channels in the byte order blue, green, red, before
  // any packing into a 16-bit word.
  uint8_t y, u, v;
  uint8_t b, g, r;
};
// Besides the greys, the rows reach both clamps: Y 10 lies below black and stays 0, Y 236 reaches
// 255. The two with extreme U drive blue to a limit while green stays in range, 228 for U 255 at Y
// 255 and 50 for U 0 at Y 16, so a wrong chroma term is not hidden by clamping.
const TableCase kTableCases[] = {
    {16, 128, 128, 0, 0, 0},        {128, 128, 128, 130, 130, 130}, {235, 128, 128, 254, 254, 254},
    {236, 128, 128, 255, 255, 255}, {10, 128, 128, 0, 0, 0},        {255, 255, 128, 255, 228, 255},
    {16, 0, 128, 0, 50, 0},
};

// One RGB layout with the three converters that must agree on it for a single row.
struct RgbWriter {
  const char* name;
  test::ToSingleFn yuy2, uyvy, yuy2Deinterlace;
  // Bytes per output pixel. Rgb565 and Rgb555 both have 2, so the test tells those two apart by
  // name.
  size_t bytes;
};
const RgbWriter kRgbWriters[] = {
    {"Rgb32", ConvertYuy2ToRgb32C, ConvertUyvyToRgb32C, ConvertYuy2ToRgb32DeinterlaceC, 4},
    {"Rgb24", ConvertYuy2ToRgb24C, ConvertUyvyToRgb24C, ConvertYuy2ToRgb24DeinterlaceC, 3},
    {"Rgb565", ConvertYuy2ToRgb565C, ConvertUyvyToRgb565C, ConvertYuy2ToRgb565DeinterlaceC, 2},
    {"Rgb555", ConvertYuy2ToRgb555C, ConvertUyvyToRgb555C, ConvertYuy2ToRgb555DeinterlaceC, 2},
};

TEST(ConvertFromPacked, TableArithmeticGivesItsWorkedValues) {
  for (const TableCase& c : kTableCases) {
    for (const RgbWriter& w : kRgbWriters) {
      SCOPED_TRACE(std::string(w.name) + " Y " + std::to_string(c.y) + " U " + std::to_string(c.u) +
                   " V " + std::to_string(c.v));
      std::vector<uint8_t> want(w.bytes);
      if (w.bytes >= 3) {
        want = {c.b, c.g, c.r};
        // The fourth byte of an Rgb32 pixel is written as 0, so the expected pixel includes it.
        if (w.bytes == 4) want.push_back(0);
      } else {
        // Channels are cut to their top bits, not rounded. For 130, 130, 130 the 565 word is
        // 0x8000 | 0x0400 | 0x0010 = 0x8410, and the 555 word is 0x4000 | 0x0200 | 0x0010 =
        // 0x4210.
        unsigned word = w.bytes == 2 && std::string(w.name) == "Rgb565"
                            ? ((c.r & 0xF8u) << 8) | ((c.g & 0xFCu) << 3) | (c.b >> 3)
                            : ((c.r & 0xF8u) << 7) | ((c.g & 0xF8u) << 2) | (c.b >> 3);
        // The word is stored low byte first.
        want = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8)};
      }
      // Both pixels of the pair get the same Y and share U and V, so both output pixels must equal
      // the one expected value.
      const uint8_t yuy2[4] = {c.y, c.u, c.y, c.v}, uyvy[4] = {c.u, c.y, c.v, c.y};
      // The deinterlacing converter belongs here because a lone row has no neighbours to blend
      // with and must come out as the progressive one does. std::pair turns the arrays into
      // pointers, which gives the three entries one common type.
      for (auto [fn, src] :
           {std::pair{w.yuy2, yuy2}, std::pair{w.uyvy, uyvy}, std::pair{w.yuy2Deinterlace, yuy2}}) {
        // The 0xEE fill makes a byte that a converter skips stand out from the expected values.
        std::vector<uint8_t> out(2 * w.bytes, 0xEE);
        // With a height of 1 there is no second row to step to, so both strides can be 0.
        fn(out.data(), 0, src, 0, 2, 1);
        EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + w.bytes), want);
        EXPECT_EQ(std::vector<uint8_t>(out.begin() + w.bytes, out.end()), want);
      }
    }
  }
}

// Four distinct byte values make each result show directly where every source byte went: {10, 40,
// 30, 20} means bytes 1 and 3 traded places and the luma bytes stayed.
TEST(ConvertFromPacked, ReorderingMembersPermuteTheBytesOfEachPair) {
  struct Case {
    const char* name;
    test::ToSingleFn fn;
    std::array<uint8_t, 4> out;  // from the group 10 20 30 40
  };
  const Case cases[] = {
      {"Yuy2ToYvyu", ConvertYuy2ToYvyuC, {10, 40, 30, 20}},
      {"Yuy2ToUyvy", ConvertYuy2ToUyvyC, {20, 10, 40, 30}},
      {"Yuy2ToVyuy", ConvertYuy2ToVyuyC, {40, 10, 20, 30}},
      {"UyvyToYvyu", ConvertUyvyToYvyuC, {20, 30, 40, 10}},
      {"UyvyToVyuy", ConvertUyvyToVyuyC, {30, 20, 10, 40}},
      {"Yuy2ToYvyuDeinterlace", ConvertYuy2ToYvyuDeinterlaceC, {10, 40, 30, 20}},
      {"UyvyToVyuyDeinterlace", ConvertUyvyToVyuyDeinterlaceC, {30, 20, 10, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two equal rows leave the deinterlacing members no inner row to filter, so they must give the
    // plain permutation on both rows.
    const uint8_t src[2][4] = {{10, 20, 30, 40}, {10, 20, 30, 40}};
    uint8_t dst[2][4] = {};
    c.fn(dst[0], 4, src[0], 4, 2, 2);
    for (const auto& row : dst) EXPECT_EQ(std::to_array(row), c.out);
  }
}

// Any packed order converted to another and back is the input exactly.
TEST(ConvertFromPacked, ByteOrderRoundTripsGiveTheInputBack) {
  Random random;
  // An odd width gives 16 whole pairs and one single pixel in each 66-byte row.
  const uint32_t width = 33;
  const int32_t height = 3, stride = 2 * width;
  std::vector<uint8_t> src(size_t(stride) * height);
  random.Fill(src.data(), src.size());
  // Gives the first progressive row for a pair of formats, or null when the table has none. The
  // caller asserts on null before using the result, so a missing inverse fails by name.
  auto find = [](F from, F to) -> test::ToSingleFn {
    for (const ConversionMember& m : kPackedMembers)
      if (m.from == from && m.to == to && !m.deinterlace) return m.single;
    return nullptr;
  };
  int trips = 0;
  for (const ConversionMember& there : kPackedMembers) {
    // A packed destination guarantees that the single-destination slot is set, which the two calls
    // below rely on.
    if (there.deinterlace || !test::IsPacked(there.to)) continue;
    // A conversion between equal orders finds itself here and is simply applied twice.
    test::ToSingleFn back = find(there.to, there.from);
    ASSERT_NE(back, nullptr) << there.name;
    SCOPED_TRACE(there.name);
    std::vector<uint8_t> mid(src.size()), out(src.size());
    there.single(mid.data(), stride, src.data(), stride, width, height);
    back(out.data(), stride, mid.data(), stride, width, height);
    // The odd last pixel's bytes are not converted; compare pairs only.
    for (int32_t r = 0; r < height; ++r)
      EXPECT_EQ(std::memcmp(&out[size_t(r) * stride], &src[size_t(r) * stride], 4 * (width / 2)),
                0);
    ++trips;
  }
  // Conversions from an order to itself count, hence 4 * 4 and not 4 * 3. The exact number also
  // guards the filter above: a lost row, or a second progressive row for the same pair, changes
  // it.
  EXPECT_EQ(trips, 16);  // every ordered pair of the four orders
}

// The orders that name V first carry the same samples: converting them to
// planar gives the U plane from the byte that holds U.
TEST(ConvertFromPacked, VFirstOrdersToPlanarSwapTheChromaPlanes) {
  Random random;
  const uint32_t width = 17;
  const int32_t height = 6, stride = 2 * width;
  std::vector<uint8_t> src(size_t(stride) * height), swapped(src.size());
  random.Fill(src.data(), src.size());
  struct Case {
    const char* name;
    // The two members read luma from the same bytes and differ only in which chroma byte they take
    // for U.
    test::ToPlanarFn base, swappedOrder;
    test::ToSingleFn toSwappedOrder;
  };
  for (const Case& c :
       {Case{"Yvyu", ConvertYuy2ToYuv420C, ConvertYvyuToYuv420C, ConvertYuy2ToYvyuC},
        Case{"Vyuy", ConvertUyvyToYuv420C, ConvertVyuyToYuv420C, ConvertUyvyToVyuyC}}) {
    SCOPED_TRACE(c.name);
    // Both halves round down: 17 x 6 gives 8 x 3 = 24 chroma samples, so the odd last column has
    // none.
    const size_t chroma = (width / 2) * (height / 2);
    // The second set of planes starts as copies of the zeroed first set, so a byte that both
    // converters leave alone still compares equal.
    std::vector<uint8_t> y(width * height), u(chroma), v(chroma), y2(y), u2(u), v2(v);
    c.base(y.data(), u.data(), v.data(), width, width / 2, src.data(), stride, width, height);
    // The same bytes read as the V-first order: the planes trade places.
    c.swappedOrder(y2.data(), u2.data(), v2.data(), width, width / 2, src.data(), stride, width,
                   height);
    EXPECT_EQ(y2, y);
    EXPECT_EQ(u2, v);
    EXPECT_EQ(v2, u);
    // The same picture stored in the V-first order: the same planes.
    c.toSwappedOrder(swapped.data(), stride, src.data(), stride, width, height);
    // u2 and v2 come into this call holding the traded planes, so a converter that left them
    // unwritten would fail the checks on U and V.
    c.swappedOrder(y2.data(), u2.data(), v2.data(), width, width / 2, swapped.data(), stride, width,
                   height);
    EXPECT_EQ(y2, y);
    EXPECT_EQ(u2, u);
    EXPECT_EQ(v2, v);
  }
}

TEST(ConvertFromPacked, DeinterlacingBlendsInnerRowsWithTwoRoundingAverages) {
  // Three rows of one pair: Y0 10 20 31 gives 21 where one rounding of
  // (p + 2c + n) / 4 would give 20; a lone line or gap gives 128.
  const uint8_t src[3][4] = {{10, 0, 255, 7}, {20, 255, 0, 7}, {31, 0, 255, 7}};
  // The first average takes the outer rows, the second adds the row itself: for Y0, (10 + 31 + 1)
  // / 2 = 21, then (21 + 20 + 1) / 2 = 21. A single rounding, (10 + 40 + 31 + 2) / 4, stops at 20.
  uint8_t dst[3][4];
  ConvertYuy2ToYvyuDeinterlaceC(dst[0], 4, src[0], 4, 2, 3);
  // The first row has no row above it, so it is only reordered: Y0 10, V 7, Y1 255, U 0. The last
  // row is treated alike.
  EXPECT_EQ(std::to_array(dst[0]), (std::array<uint8_t, 4>{10, 7, 255, 0}));
  EXPECT_EQ(std::to_array(dst[1]), (std::array<uint8_t, 4>{21, 7, 128, 128}));
  EXPECT_EQ(std::to_array(dst[2]), (std::array<uint8_t, 4>{31, 7, 255, 0}));

  // Four rows to planar: raw first and last rows, each pair's chroma the
  // rounding average of its two (filtered) rows.
  const uint8_t frame[4][4] = {
      {10, 0, 10, 0}, {20, 100, 20, 100}, {31, 200, 31, 200}, {40, 50, 40, 50}};
  // A picture of 2 x 4 pixels has a single chroma column of two rows, hence the luma stride of 2
  // and the chroma stride of 1.
  uint8_t y[4][2], u[2], v[2];
  ConvertYuy2ToYuv420DeinterlaceC(y[0], u, v, 2, 1, frame[0], 4, 2, 4);
  EXPECT_EQ(y[0][0], 10);
  EXPECT_EQ(y[1][0], 21);  // FieldBlend(10, 20, 31)
  EXPECT_EQ(y[2][1], 31);  // FieldBlend(20, 31, 40)
  EXPECT_EQ(y[3][1], 40);
  EXPECT_EQ(u[0], 50);  // average of raw 0 and FieldBlend(0, 100, 200) = 100
  // The filter runs before the vertical chroma average: (100 + 50 + 1) / 2 = 75, (75 + 200 + 1) /
  // 2 = 138, then (138 + 50 + 1) / 2 = 94. Averaging the raw rows 200 and 50 would give 125.
  EXPECT_EQ(u[1], 94);  // average of FieldBlend(100, 200, 50) = 138 and raw 50
  EXPECT_EQ(v[1], 94);

  // Read bottom-up, the last buffer row is the first output row, raw.
  ConvertYuy2ToYuv420DeinterlaceC(y[0], u, v, 2, 1, frame[0], 4, 2, -4);
  EXPECT_EQ(y[0][0], 40);
  EXPECT_EQ(y[1][0], 31);  // FieldBlend(40, 31, 20)
  EXPECT_EQ(y[3][0], 10);
}

// Where the filter has nothing to blend (a frame too short for it, or all
// rows equal) a deinterlacing member gives its progressive twin's result,
// and a height of 0 writes nothing.
TEST(ConvertFromPacked, DeinterlacingMatchesProgressiveWhereNothingIsBlended) {
  Random random;
  const uint32_t width = 7;
  for (const ConversionMember& m : kPackedMembers) {
    if (!m.deinterlace) continue;
    const ConversionMember* twin = nullptr;
    // The first match is kept, so with several progressive rows for one pair of formats the
    // earliest in the table is the reference.
    for (const ConversionMember& p : kPackedMembers)
      if (!p.deinterlace && p.from == m.from && p.to == m.to && !twin) twin = &p;
    ASSERT_NE(twin, nullptr) << m.name;
    const bool planar = m.to == F::Yuv420;
    for (int32_t height : {0, 1, -1, 2, -2, 3, -3, 4, 9, -9}) {
      const int32_t rows = height < 0 ? -height : height;
      // A packed destination has a blended row from three rows on, a planar one only from four.
      // Below that the rows stay random and must come through unfiltered; from there on they are
      // made equal, and blending equal values c gives (2c + 1) / 2 = c.
      const bool still = rows > (planar ? 3 : 2);
      SCOPED_TRACE(std::string(m.name) + " height " + std::to_string(height));
      // Four bytes per pixel fit the widest destination, Rgb32; narrower ones leave the rest of
      // each row as padding.
      const int32_t srcStride = 2 * width, dstStride = int32_t(width * 4);
      std::vector<uint8_t> src(size_t(srcStride) * rows);
      random.Fill(src.data(), src.size());
      if (still)
        for (int32_t r = 1; r < rows; ++r)
          std::memcpy(&src[size_t(r) * srcStride], src.data(), srcStride);
      // The extra byte keeps the buffers from being empty at height 0, so there is still something
      // to check for stray writes.
      std::vector<uint8_t> a(size_t(dstStride) * rows + 1, 0xCC), b(a), ua(width * rows + 1, 0xCC),
          ub(ua), va(ua), vb(ua);
      if (planar) {
        m.planar(a.data(), ua.data(), va.data(), width, width, src.data(), srcStride, width,
                 height);
        twin->planar(b.data(), ub.data(), vb.data(), width, width, src.data(), srcStride, width,
                     height);
      } else {
        m.single(a.data(), dstStride, src.data(), srcStride, width, height);
        twin->single(b.data(), dstStride, src.data(), srcStride, width, height);
      }
      // Whole buffers are compared, so the padding and the final byte must match as well. For a
      // packed or RGB destination the chroma buffers keep their fill and compare equal.
      EXPECT_EQ(a, b);
      EXPECT_EQ(ua, ub);
      EXPECT_EQ(va, vb);
      if (height == 0) {
        // Comparing with the twin would pass if both wrote the same bytes, so height 0 is checked
        // against the fill itself.
        EXPECT_EQ(a, std::vector<uint8_t>(a.size(), 0xCC));
      }
    }
  }
}

// The converters keep no state: threads converting one source into their
// own destinations all get the single-threaded result.
TEST(ConvertFromPackedConcurrency, ThreadsOnSeparateDestinationsAgree) {
  Random random;
  const uint32_t width = 64;
  const int32_t height = 16, stride = 2 * width;
  std::vector<uint8_t> src(size_t(stride) * height);
  random.Fill(src.data(), src.size());
  std::vector<uint8_t> want(size_t(width) * 4 * height);
  // The reference is computed before any thread starts.
  ConvertYuy2ToRgb32DeinterlaceC(want.data(), width * 4, src.data(), stride, width, height);
  // All four buffers exist before the first thread starts and the outer vector never grows, so the
  // references the threads hold stay valid.
  std::vector<std::vector<uint8_t>> got(4, std::vector<uint8_t>(want.size()));
  std::vector<std::thread> threads;
  // Each thread writes only its own buffer and shares the source for reading. The lambda captures
  // just src and out; width, height and stride are constants that it may read without capture,
  // which would end if one became a run-time value.
  for (auto& out : got)
    threads.emplace_back([&src, &out] {
      // Repeating the conversion makes it likely that the threads really overlap.
      for (int i = 0; i < 50; ++i)
        ConvertYuy2ToRgb32DeinterlaceC(out.data(), width * 4, src.data(), stride, width, height);
    });
  // All threads are joined before the buffers are read, since a comparison during a write would be
  // a data race.
  for (auto& t : threads) t.join();
  for (const auto& out : got) EXPECT_EQ(out, want);
}

}  // namespace
}  // namespace pelorin
