/*
 * Checks the portable converters from 32-bit, 24-bit, 565 and 555 RGB in two ways: a table of
 * members is swept against a model, and worked pixels, bit formulas and symmetries pin down single
 * results. The table also drives the bit 15 and negative height tests, so a new entry is picked up
 * by all three. Those two tests run one converter twice into equally filled buffers and compare
 * the buffers whole, so bytes a converter leaves alone must agree as well.
 */
#include "pixel/rgb/rgb_convert.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "pixel/packed/packed_convert.h"
#include "support/conversion_matrix.h"

namespace pelorin {
namespace {

using test::ConversionMember;
using F = test::Format;

// Each entry sets exactly one of its last two pointers: the first for a three-plane destination,
// the second for a single buffer. The loops below branch on the planar pointer and call the other
// unchecked, so an entry with both null would crash. The two same-format 16-bit entries run the
// Uyvy routine, which also handles two bytes per pixel.
const ConversionMember kRgbMembers[] = {
    {"ConvertRgb32ToYuv420C", F::Rgb32, F::Yuv420, false, ConvertRgb32ToYuv420C, nullptr},
    {"ConvertRgb32ToYuy2C", F::Rgb32, F::Yuy2, false, nullptr, ConvertRgb32ToYuy2C},
    {"ConvertRgb32ToYvyuC", F::Rgb32, F::Yvyu, false, nullptr, ConvertRgb32ToYvyuC},
    {"ConvertRgb32ToUyvyC", F::Rgb32, F::Uyvy, false, nullptr, ConvertRgb32ToUyvyC},
    {"ConvertRgb32ToVyuyC", F::Rgb32, F::Vyuy, false, nullptr, ConvertRgb32ToVyuyC},
    {"ConvertRgb32ToRgb32C", F::Rgb32, F::Rgb32, false, nullptr, ConvertRgb32ToRgb32C},
    {"ConvertRgb32ToRgb24C", F::Rgb32, F::Rgb24, false, nullptr, ConvertRgb32ToRgb24C},
    {"ConvertRgb32ToRgb565C", F::Rgb32, F::Rgb565, false, nullptr, ConvertRgb32ToRgb565C},
    {"ConvertRgb32ToRgb555C", F::Rgb32, F::Rgb555, false, nullptr, ConvertRgb32ToRgb555C},
    {"ConvertRgb24ToYuv420C", F::Rgb24, F::Yuv420, false, ConvertRgb24ToYuv420C, nullptr},
    {"ConvertRgb24ToYuy2C", F::Rgb24, F::Yuy2, false, nullptr, ConvertRgb24ToYuy2C},
    {"ConvertRgb24ToYvyuC", F::Rgb24, F::Yvyu, false, nullptr, ConvertRgb24ToYvyuC},
    {"ConvertRgb24ToUyvyC", F::Rgb24, F::Uyvy, false, nullptr, ConvertRgb24ToUyvyC},
    {"ConvertRgb24ToVyuyC", F::Rgb24, F::Vyuy, false, nullptr, ConvertRgb24ToVyuyC},
    {"ConvertRgb24ToRgb32C", F::Rgb24, F::Rgb32, false, nullptr, ConvertRgb24ToRgb32C},
    {"ConvertRgb24ToRgb24C", F::Rgb24, F::Rgb24, false, nullptr, ConvertRgb24ToRgb24C},
    {"ConvertRgb24ToRgb565C", F::Rgb24, F::Rgb565, false, nullptr, ConvertRgb24ToRgb565C},
    {"ConvertRgb24ToRgb555C", F::Rgb24, F::Rgb555, false, nullptr, ConvertRgb24ToRgb555C},
    {"ConvertRgb565ToYuv420C", F::Rgb565, F::Yuv420, false, ConvertRgb565ToYuv420C, nullptr},
    {"ConvertRgb565ToYuy2C", F::Rgb565, F::Yuy2, false, nullptr, ConvertRgb565ToYuy2C},
    {"ConvertRgb565ToYvyuC", F::Rgb565, F::Yvyu, false, nullptr, ConvertRgb565ToYvyuC},
    {"ConvertRgb565ToUyvyC", F::Rgb565, F::Uyvy, false, nullptr, ConvertRgb565ToUyvyC},
    {"ConvertRgb565ToVyuyC", F::Rgb565, F::Vyuy, false, nullptr, ConvertRgb565ToVyuyC},
    {"ConvertRgb565ToRgb32C", F::Rgb565, F::Rgb32, false, nullptr, ConvertRgb565ToRgb32C},
    {"ConvertRgb565ToRgb24C", F::Rgb565, F::Rgb24, false, nullptr, ConvertRgb565ToRgb24C},
    {"ConvertRgb565ToRgb565 as ConvertUyvyToUyvyC", F::Rgb565, F::Rgb565, false, nullptr,
     ConvertUyvyToUyvyC},
    {"ConvertRgb565ToRgb555C", F::Rgb565, F::Rgb555, false, nullptr, ConvertRgb565ToRgb555C},
    {"ConvertRgb555ToYuv420C", F::Rgb555, F::Yuv420, false, ConvertRgb555ToYuv420C, nullptr},
    {"ConvertRgb555ToYuy2C", F::Rgb555, F::Yuy2, false, nullptr, ConvertRgb555ToYuy2C},
    {"ConvertRgb555ToYvyuC", F::Rgb555, F::Yvyu, false, nullptr, ConvertRgb555ToYvyuC},
    {"ConvertRgb555ToUyvyC", F::Rgb555, F::Uyvy, false, nullptr, ConvertRgb555ToUyvyC},
    {"ConvertRgb555ToVyuyC", F::Rgb555, F::Vyuy, false, nullptr, ConvertRgb555ToVyuyC},
    {"ConvertRgb555ToRgb32C", F::Rgb555, F::Rgb32, false, nullptr, ConvertRgb555ToRgb32C},
    {"ConvertRgb555ToRgb24C", F::Rgb555, F::Rgb24, false, nullptr, ConvertRgb555ToRgb24C},
    {"ConvertRgb555ToRgb565C", F::Rgb555, F::Rgb565, false, nullptr, ConvertRgb555ToRgb565C},
    {"ConvertRgb555ToRgb555 as ConvertUyvyToUyvyC", F::Rgb555, F::Rgb555, false, nullptr,
     ConvertUyvyToUyvyC},
};

TEST(ConvertFromRgb, EveryMemberMatchesTheModelOnEverySizeAndLayout) {
  // EXPECT rather than ASSERT, so one failing member does not hide the results of those after it.
  for (const ConversionMember& m : kRgbMembers) EXPECT_TRUE(test::ConvertsLikeModelEverywhere(m));
}

// One pixel of each colour, repeated over a 2x2 block, gives the same Y, U
// and V as a pair (Yuy2) and as a block (planar).
struct ColourCase {
  const char* name;
  // Blue first, matching the byte order in which the test lays pixels out in memory.
  uint8_t b, g, r;
  uint8_t y, u, v;
};
const ColourCase kColours[] = {
    {"white", 255, 255, 255, 235, 128, 128}, {"black", 0, 0, 0, 16, 128, 128},
    {"blue", 255, 0, 0, 40, 239, 110},       {"red", 0, 0, 255, 81, 90, 239},
    {"green", 0, 255, 0, 144, 54, 34},
};

TEST(ConvertFromRgb, PrimaryColoursGiveTheirStudioRangeValues) {
  for (const ColourCase& c : kColours) {
    SCOPED_TRACE(c.name);
    // Two rows of two pixels; the Rgb32 fourth byte must not matter.
    const uint8_t rgb32[2][8] = {{c.b, c.g, c.r, 0x77, c.b, c.g, c.r, 0x00},
                                 {c.b, c.g, c.r, 0xFF, c.b, c.g, c.r, 0x12}};
    const uint8_t rgb24[2][6] = {{c.b, c.g, c.r, c.b, c.g, c.r}, {c.b, c.g, c.r, c.b, c.g, c.r}};
    uint8_t yuy2[2][4];
    // Both rows go through in one call, with strides of 4 bytes out and 8 in; comparing row 1 with
    // row 0 then shows that the strides were honoured and the differing fourth bytes ignored.
    ConvertRgb32ToYuy2C(yuy2[0], 4, rgb32[0], 8, 2, 2);
    EXPECT_EQ(yuy2[0][0], c.y);
    EXPECT_EQ(yuy2[0][1], c.u);
    EXPECT_EQ(yuy2[0][2], c.y);
    EXPECT_EQ(yuy2[0][3], c.v);
    EXPECT_EQ(std::memcmp(yuy2[0], yuy2[1], 4), 0);
    ConvertRgb24ToYuy2C(yuy2[0], 4, rgb24[0], 6, 2, 1);
    EXPECT_EQ(yuy2[0][1], c.u);
    // A 2x2 block has four luma samples but a single U and a single V, so one byte each is enough,
    // with a luma stride of 2 and a chroma stride of 1.
    uint8_t y[2][2], u = 0, v = 0;
    for (int source = 0; source < 2; ++source) {
      if (source == 0)
        ConvertRgb32ToYuv420C(y[0], &u, &v, 2, 1, rgb32[0], 8, 2, 2);
      else
        ConvertRgb24ToYuv420C(y[0], &u, &v, 2, 1, rgb24[0], 6, 2, 2);
      // Opposite corners of the block, so both rows and both columns are sampled.
      EXPECT_EQ(y[0][0], c.y);
      EXPECT_EQ(y[1][1], c.y);
      EXPECT_EQ(u, c.u);
      EXPECT_EQ(v, c.v);
    }
  }
}

// Reads a word low byte first whatever the host's byte order or the pointer's alignment: bytes E0,
// 07 give 0x07E0.
uint16_t Word16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

TEST(ConvertFromRgb, WhitePacksToFullSixteenBitWords) {
  const uint8_t white32[4] = {255, 255, 255, 0}, white24[3] = {255, 255, 255};
  uint8_t out[2];
  ConvertRgb32ToRgb565C(out, 2, white32, 4, 1, 1);
  EXPECT_EQ(Word16(out), 0xFFFF);
  ConvertRgb24ToRgb555C(out, 2, white24, 3, 1, 1);
  // Three 5-bit fields fill 15 bits, so white leaves bit 15 clear.
  EXPECT_EQ(Word16(out), 0x7FFF);
  // A single Rgb32 pixel would need 4 bytes and the buffer has 2, so even one pixel written here
  // would overrun it. The call only has to return; no value is checked.
  ConvertRgb24ToRgb32C(out, 2, white24, 3, 0, 1);  // width 0 converts nothing
}

// Widening fills the low bits with zeros: full intensity is 248 (252 for
// 565 green), so white is not quite white.
struct SixteenBitColour {
  const char* name;
  bool is565;
  uint16_t word;
  uint8_t b, g, r;  // widened
  uint8_t y, u, v;  // as a 2x2 block
};
// A 5-bit field widens by a shift of 3 (31 becomes 248), 565 green by a shift of 2 (63 becomes
// 252). In 565 white green is therefore slightly stronger than blue and red, which pulls U and V
// from 128 down to 126.
const SixteenBitColour kSixteenBit[] = {
    {"555 white", false, 0x7FFF, 248, 248, 248, 229, 128, 128},
    {"565 white", true, 0xFFFF, 248, 252, 248, 231, 126, 126},
    {"565 green", true, 0x07E0, 0, 252, 0, 142, 55, 35},
    {"555 red", false, 0x7C00, 0, 0, 248, 79, 91, 236},
};

TEST(ConvertFromRgb, SixteenBitSourcesWidenWithoutReplicatingHighBits) {
  for (const SixteenBitColour& c : kSixteenBit) {
    SCOPED_TRACE(c.name);
    uint8_t src[2][4];
    for (auto& row : src)
      for (int x = 0; x < 2; ++x) {
        row[2 * x] = static_cast<uint8_t>(c.word);
        row[2 * x + 1] = static_cast<uint8_t>(c.word >> 8);
      }
    uint8_t rgb32[8];
    (c.is565 ? ConvertRgb565ToRgb32C : ConvertRgb555ToRgb32C)(rgb32, 8, src[0], 4, 2, 1);
    EXPECT_EQ(rgb32[0], c.b);
    EXPECT_EQ(rgb32[1], c.g);
    EXPECT_EQ(rgb32[2], c.r);
    // The source has nothing to put in the fourth byte, and it must be written as zero.
    EXPECT_EQ(rgb32[3], 0);
    uint8_t y[2][2], u = 0, v = 0;
    (c.is565 ? ConvertRgb565ToYuv420C : ConvertRgb555ToYuv420C)(y[0], &u, &v, 2, 1, src[0], 4, 2,
                                                                2);
    // First pixel of the second row, which is right only if the source stride of 4 was applied.
    EXPECT_EQ(y[1][0], c.y);
    EXPECT_EQ(u, c.u);
    EXPECT_EQ(v, c.v);
  }
}

TEST(ConvertFromRgb, SixteenBitDepthChangesMoveRedAndGreenByOneBit) {
  struct Case {
    bool from565;
    uint16_t in, out;
  };
  // Worked through for 0x7FFF from 555: red and green move up one bit to 0xFFC0, blue's 0x1F
  // stays, giving 0xFFDF with green's new low bit zero. In the last case bit 15 is set as well and
  // is shifted out, so the result is the same.
  for (const Case& c : {Case{false, 0x7FFF, 0xFFDF}, Case{true, 0xFFFF, 0x7FFF},
                        Case{true, 0x07E0, 0x03E0}, Case{false, 0xFFFF, 0xFFDF}}) {
    SCOPED_TRACE(c.in);
    const uint8_t src[2] = {static_cast<uint8_t>(c.in), static_cast<uint8_t>(c.in >> 8)};
    uint8_t dst[2];
    (c.from565 ? ConvertRgb565ToRgb555C : ConvertRgb555ToRgb565C)(dst, 2, src, 2, 1, 1);
    EXPECT_EQ(Word16(dst), c.out);
  }
  // Every word: 555 -> 565 -> 555 clears bit 15 only; 565 -> 555 -> 565
  // clears green's low bit only.
  std::vector<uint8_t> words(2 * 65536), there(words.size()), back(words.size());
  // Lays out all 65536 words as one row of pixels; with a height of 1 the calls below can pass
  // strides of 0.
  for (uint32_t w = 0; w < 65536; ++w) {
    words[2 * w] = static_cast<uint8_t>(w);
    words[2 * w + 1] = static_cast<uint8_t>(w >> 8);
  }
  // One way, each word is the bit formula of its direction.
  ConvertRgb555ToRgb565C(there.data(), 0, words.data(), 0, 65536, 1);
  // Blue's five bits stay put while the rest shifts up by one; the final mask drops the old bit
  // 15, which has moved to bit 16. ASSERT stops at the first bad word instead of reporting
  // thousands.
  for (uint32_t w = 0; w < 65536; ++w)
    ASSERT_EQ(Word16(&there[2 * w]), (((w & 0xFFE0) << 1) | (w & 0x1F)) & 0xFFFF) << w;
  // Must run before the next conversion overwrites the intermediate buffer it reads.
  ConvertRgb565ToRgb555C(back.data(), 0, there.data(), 0, 65536, 1);
  for (uint32_t w = 0; w < 65536; ++w) ASSERT_EQ(Word16(&back[2 * w]), w & 0x7FFF) << w;
  ConvertRgb565ToRgb555C(there.data(), 0, words.data(), 0, 65536, 1);
  // Shifting down moves green's low bit into bit 4, where blue belongs, so the mask 0x7FE0 removes
  // it before blue is put back.
  for (uint32_t w = 0; w < 65536; ++w)
    ASSERT_EQ(Word16(&there[2 * w]), ((w >> 1) & 0x7FE0) | (w & 0x1F)) << w;
  ConvertRgb555ToRgb565C(back.data(), 0, there.data(), 0, 65536, 1);
  for (uint32_t w = 0; w < 65536; ++w) ASSERT_EQ(Word16(&back[2 * w]), w & ~0x20u) << w;
}

// Bit 15 of a 555 source reaches no output of any member.
TEST(ConvertFromRgb, Rgb555TopBitChangesNothing) {
  test::Random random;
  const uint32_t width = 6;
  const int32_t height = 4;
  std::vector<uint8_t> low(2 * width * height), high;
  random.Fill(low.data(), low.size());
  // Words are stored low byte first, so bit 15 is the top bit of each odd byte. It is cleared in
  // one image and set in the other, and the two are otherwise identical.
  for (size_t i = 1; i < low.size(); i += 2) low[i] &= 0x7F;
  high = low;
  for (size_t i = 1; i < high.size(); i += 2) high[i] |= 0x80;
  for (const ConversionMember& m : kRgbMembers) {
    // A 555 destination is skipped, so this test makes no demand on bit 15 when the format stays
    // the same.
    if (m.from != F::Rgb555 || m.to == F::Rgb555) continue;
    SCOPED_TRACE(m.name);
    // Four bytes per pixel is room for the widest destination, so one size serves every member.
    std::vector<uint8_t> a(4 * width * height, 0), b(a.size(), 0);
    std::vector<uint8_t> ua(width * height, 0), va(ua), ub(ua), vb(ua);
    const int32_t stride = static_cast<int32_t>(width * test::PixelBytes(m.to));
    if (m.planar) {
      m.planar(a.data(), ua.data(), va.data(), width, width / 2, low.data(), 2 * width, width,
               height);
      m.planar(b.data(), ub.data(), vb.data(), width, width / 2, high.data(), 2 * width, width,
               height);
    } else {
      m.single(a.data(), stride, low.data(), 2 * width, width, height);
      m.single(b.data(), stride, high.data(), 2 * width, width, height);
    }
    EXPECT_EQ(a, b);
    EXPECT_EQ(ua, ub);
    EXPECT_EQ(va, vb);
  }
}

// A negative height is the same conversion of the vertically flipped image.
TEST(ConvertFromRgb, NegativeHeightConvertsTheFlippedImage) {
  test::Random random;
  // Odd width and height leave an unpaired last column and row, so the flip is also tried where
  // chroma has no full 2x2 block.
  const uint32_t width = 9;
  const int32_t height = 5;
  for (const ConversionMember& m : kRgbMembers) {
    SCOPED_TRACE(m.name);
    const int32_t srcStride = static_cast<int32_t>(width * test::PixelBytes(m.from));
    std::vector<uint8_t> src(size_t(srcStride) * height), flipped(src.size());
    random.Fill(src.data(), src.size());
    // Row 0 of the copy is row 4 of the source, row 1 is row 3, and the middle row stays in place.
    for (int32_t r = 0; r < height; ++r)
      std::memcpy(&flipped[size_t(r) * srcStride], &src[size_t(height - 1 - r) * srcStride],
                  srcStride);
    std::vector<uint8_t> a(4 * width * height, 0xCC), b(a), ua(width * height, 0xCC), va(ua),
        ub(ua), vb(ua);
    // The same 36-byte stride for every single-buffer destination; a narrower format such as Rgb24
    // uses 27 and leaves a gap of 9 bytes, which keeps its 0xCC unless something writes there.
    const int32_t dstStride = static_cast<int32_t>(width * 4);
    if (m.planar) {
      // The source pointer and stride stay those of an ordinary call; only the sign of the height
      // asks for the flip.
      m.planar(a.data(), ua.data(), va.data(), width, width, src.data(), srcStride, width, -height);
      m.planar(b.data(), ub.data(), vb.data(), width, width, flipped.data(), srcStride, width,
               height);
    } else {
      m.single(a.data(), dstStride, src.data(), srcStride, width, -height);
      m.single(b.data(), dstStride, flipped.data(), srcStride, width, height);
    }
    EXPECT_EQ(a, b);
    EXPECT_EQ(ua, ub);
    EXPECT_EQ(va, vb);
  }
}

}  // namespace
}  // namespace pelorin
