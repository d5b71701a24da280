// The MMX and SSE2 converters from 32-bit and 24-bit RGB against the scalar
// model, worked values of the point-sampled chroma, and the MMX state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pixel/rgb/rgb_convert.h"
#include "support/conversion_matrix.h"
#include "support/fenced_image.h"
#include "support/mmx_state.h"

namespace pelorin {
namespace {

using test::ConversionMember;
using F = test::Format;
using G = test::Groups;

const ConversionMember kAcceleratedMembers[] = {
    {"ConvertRgb32ToYuv420Mmx", F::Rgb32, F::Yuv420, false, ConvertRgb32ToYuv420Mmx, nullptr},
    {"ConvertRgb24ToYuv420Mmx", F::Rgb24, F::Yuv420, false, ConvertRgb24ToYuv420Mmx, nullptr},
    {"ConvertRgb32ToYuv420Sse2", F::Rgb32, F::Yuv420, false, ConvertRgb32ToYuv420Sse2, nullptr},
    {"ConvertRgb24ToYuv420Sse2", F::Rgb24, F::Yuv420, false, ConvertRgb24ToYuv420Sse2, nullptr},
    {"ConvertRgb32ToYuy2Sse2", F::Rgb32, F::Yuy2, false, nullptr, ConvertRgb32ToYuy2Sse2,
     G::PointChroma8},
    {"ConvertRgb24ToYuy2Sse2", F::Rgb24, F::Yuy2, false, nullptr, ConvertRgb24ToYuy2Sse2,
     G::PointChroma8},
    // The forwarding entries give the portable result.
    {"ConvertRgb32ToYuy2Mmx", F::Rgb32, F::Yuy2, false, nullptr, ConvertRgb32ToYuy2Mmx},
    {"ConvertRgb32ToYvyuMmx", F::Rgb32, F::Yvyu, false, nullptr, ConvertRgb32ToYvyuMmx},
    {"ConvertRgb32ToUyvyMmx", F::Rgb32, F::Uyvy, false, nullptr, ConvertRgb32ToUyvyMmx},
    {"ConvertRgb32ToVyuyMmx", F::Rgb32, F::Vyuy, false, nullptr, ConvertRgb32ToVyuyMmx},
    {"ConvertRgb32ToRgb32Mmx", F::Rgb32, F::Rgb32, false, nullptr, ConvertRgb32ToRgb32Mmx},
    {"ConvertRgb32ToRgb24Mmx", F::Rgb32, F::Rgb24, false, nullptr, ConvertRgb32ToRgb24Mmx},
    {"ConvertRgb32ToRgb565Mmx", F::Rgb32, F::Rgb565, false, nullptr, ConvertRgb32ToRgb565Mmx},
    {"ConvertRgb32ToRgb555Mmx", F::Rgb32, F::Rgb555, false, nullptr, ConvertRgb32ToRgb555Mmx},
    {"ConvertRgb24ToYuy2Mmx", F::Rgb24, F::Yuy2, false, nullptr, ConvertRgb24ToYuy2Mmx},
    {"ConvertRgb24ToYvyuMmx", F::Rgb24, F::Yvyu, false, nullptr, ConvertRgb24ToYvyuMmx},
    {"ConvertRgb24ToUyvyMmx", F::Rgb24, F::Uyvy, false, nullptr, ConvertRgb24ToUyvyMmx},
    {"ConvertRgb24ToVyuyMmx", F::Rgb24, F::Vyuy, false, nullptr, ConvertRgb24ToVyuyMmx},
    {"ConvertRgb24ToRgb32Mmx", F::Rgb24, F::Rgb32, false, nullptr, ConvertRgb24ToRgb32Mmx},
    {"ConvertRgb24ToRgb24Mmx", F::Rgb24, F::Rgb24, false, nullptr, ConvertRgb24ToRgb24Mmx},
    {"ConvertRgb24ToRgb565Mmx", F::Rgb24, F::Rgb565, false, nullptr, ConvertRgb24ToRgb565Mmx},
    {"ConvertRgb24ToRgb555Mmx", F::Rgb24, F::Rgb555, false, nullptr, ConvertRgb24ToRgb555Mmx},
};

// Every width around the group sizes, heights 0 to 5 and 9 with both
// signs, rows packed against a guard page on either side (so a 24-bit
// load one byte past a row faults), unaligned rows between canaries.
TEST(ConvertFromRgbAccelerated, EveryMemberMatchesTheModelOnEverySizeAndLayout) {
  for (const ConversionMember& m : kAcceleratedMembers)
    EXPECT_TRUE(test::ConvertsLikeModelEverywhere(m));
}

// The model's point-sampled chroma, by hand: blue (B 255) then black gives
// U 128, V 128 inside a group; black then blue 239, 110; the pair sums of
// a leftover pair give 183, 119 either way.
TEST(ConvertFromRgbAccelerated, YuyGroupsSampleChromaFromTheRightHandPixel) {
  struct Case {
    bool blueFirst;
    uint32_t width;
    uint8_t u, v;
  };
  const Case cases[] = {{true, 8, 128, 128},
                        {false, 8, 239, 110},
                        {true, 2, 183, 119},
                        {false, 2, 183, 119},
                        {true, 10, 128, 128}};
  struct Member {
    const char* name;
    test::ToSingleFn fn;
    size_t bytes;
  };
  const Member members[] = {{"ConvertRgb32ToYuy2Sse2", ConvertRgb32ToYuy2Sse2, 4},
                            {"ConvertRgb24ToYuy2Sse2", ConvertRgb24ToYuy2Sse2, 3}};
  for (const Member& m : members)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(m.name) + " width " + std::to_string(c.width) +
                   (c.blueFirst ? " blue, black" : " black, blue"));
      std::vector<uint8_t> src(c.width * m.bytes, 0);
      for (uint32_t x = c.blueFirst ? 0 : 1; x < c.width; x += 2) src[x * m.bytes] = 255;
      std::vector<uint8_t> dst(2 * c.width, 0xEE);
      m.fn(dst.data(), 0, src.data(), 0, c.width, 1);
      // First pair: Y of blue is 40, of black 16.
      const uint8_t y0 = c.blueFirst ? 40 : 16, y1 = c.blueFirst ? 16 : 40;
      EXPECT_EQ(dst[0], y0);
      EXPECT_EQ(dst[1], c.u);
      EXPECT_EQ(dst[2], y1);
      EXPECT_EQ(dst[3], c.v);
    }
}

// Where every pair holds two equal pixels, the groups agree with the
// portable member.
TEST(ConvertFromRgbAccelerated, UniformPairsConvertAsThePortableMember) {
  test::Random random;
  const uint32_t width = 37;
  struct Twins {
    test::ToSingleFn accelerated, portable;
    uint32_t bytes;
  };
  for (const Twins& t : {Twins{ConvertRgb32ToYuy2Sse2, ConvertRgb32ToYuy2C, 4},
                         Twins{ConvertRgb24ToYuy2Sse2, ConvertRgb24ToYuy2C, 3}}) {
    const uint32_t bytes = t.bytes;
    std::vector<uint8_t> src(width * bytes);
    for (uint32_t x = 0; x + 1 < width; x += 2)
      for (uint32_t c = 0; c < bytes; ++c)
        src[x * bytes + c] = src[(x + 1) * bytes + c] = random.Byte();
    std::vector<uint8_t> want(2 * width, 0), got(2 * width, 0);
    t.portable(want.data(), 0, src.data(), 0, width, 1);
    t.accelerated(got.data(), 0, src.data(), 0, width, 1);
    EXPECT_EQ(got, want);
  }
}

TEST(ConvertFromRgbAccelerated, MmxMembersLeaveTheFloatingPointUnitUsable) {
  const uint32_t width = 6;
  std::vector<uint8_t> src(4 * width * 4, 0x40), y(width * 4), u(width), v(width);
  for (auto fn : {ConvertRgb32ToYuv420Mmx, ConvertRgb24ToYuv420Mmx})
    for (int32_t height : {4, -3, 1, 0}) {
      fn(y.data(), u.data(), v.data(), int32_t(width), int32_t(width / 2), src.data(),
         int32_t(4 * width), width, height);
      EXPECT_TRUE(test::X87ArithmeticWorks()) << "height " << height;
    }
}

}  // namespace
}  // namespace pelorin
