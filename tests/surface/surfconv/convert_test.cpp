// Conversion of a surface: the member each wrapper picks, the row order of
// every supported pair into the surface and into caller memory, masks from
// alpha, the I420 output and the failure paths.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "component/base/plx_unknown.h"
#include "pixel/packed/packed_convert.h"
#include "pixel/planar/planar_convert.h"
#include "pixel/rgb/rgb_convert.h"
#include "support/failing_alloc.h"
#include "support/guarded_buffer.h"
#include "support/mmx_state.h"
#include "surface/surface_convert.h"
#include "surfconv_fixtures.h"

namespace pelorin {

using namespace surfconv_test;

namespace {

// Which member each wrapper calls under feature words 0, MMX and SSE2. The
// one MMX slot that names a portable member is the 24-bit result from
// planar 4:2:0, which without SSE2 is the portable deinterlacing member's;
// the RGB depth changes have no SSE2 member and keep their MMX one.
TEST(ConversionWrappers, EachBranchCallsItsMember) {
  struct Row {
    const char* wrapper;
    const void* portable;
    const void* mmx;
    const void* sse2;
    const void* (*select)(uint32_t);
  };
#define SEL(expr) [](uint32_t f) { return reinterpret_cast<const void*>(expr); }
#define FN(f) reinterpret_cast<const void*>(f)
  const Row rows[] = {
      {"Yv12ToRgb24", FN(ConvertYuv420ToRgb24DeinterlaceC), FN(ConvertYuv420ToRgb24DeinterlaceC),
       FN(ConvertYuv420ToRgb24Sse2), SEL(SelectYv12ToRgb(24, f))},
      {"Yv12ToRgb32", FN(ConvertYuv420ToRgb32DeinterlaceC), FN(ConvertYuv420ToRgb32DeinterlaceMmx),
       FN(ConvertYuv420ToRgb32DeinterlaceSse2), SEL(SelectYv12ToRgb(32, f))},
      {"Rgb24ToYv12", FN(ConvertRgb24ToYuv420C), FN(ConvertRgb24ToYuv420Mmx),
       FN(ConvertRgb24ToYuv420Sse2), SEL(SelectRgbToYv12(24, f))},
      {"Rgb32ToYv12", FN(ConvertRgb32ToYuv420C), FN(ConvertRgb32ToYuv420Mmx),
       FN(ConvertRgb32ToYuv420Sse2), SEL(SelectRgbToYv12(32, f))},
      {"Yv12ToYuy2", FN(ConvertYuv420ToYuy2DeinterlaceC), FN(ConvertYuv420ToYuy2DeinterlaceMmx),
       FN(ConvertYuv420ToYuy2DeinterlaceSse2), SEL(SelectYv12ToYuy2(f))},
      {"Yuy2ToYv12", FN(ConvertYuy2ToYuv420DeinterlaceC), FN(ConvertYuy2ToYuv420DeinterlaceMmx),
       FN(ConvertYuy2ToYuv420DeinterlaceSse2), SEL(SelectYuy2ToYv12(f))},
      {"Rgb24ToRgb32", FN(ConvertRgb24ToRgb32C), FN(ConvertRgb24ToRgb32Mmx),
       FN(ConvertRgb24ToRgb32Mmx), SEL(SelectRgb24ToRgb32(f))},
      {"Rgb32ToRgb24", FN(ConvertRgb32ToRgb24C), FN(ConvertRgb32ToRgb24Mmx),
       FN(ConvertRgb32ToRgb24Mmx), SEL(SelectRgb32ToRgb24(f))},
      {"Rgb24ToYuy2", FN(ConvertRgb24ToYuy2C), FN(ConvertRgb24ToYuy2Mmx),
       FN(ConvertRgb24ToYuy2Sse2), SEL(SelectRgbToYuy2(24, f))},
      {"Rgb32ToYuy2", FN(ConvertRgb32ToYuy2C), FN(ConvertRgb32ToYuy2Mmx),
       FN(ConvertRgb32ToYuy2Sse2), SEL(SelectRgbToYuy2(32, f))},
      {"Yuy2ToRgb24", FN(ConvertYuy2ToRgb24C), FN(ConvertYuy2ToRgb24Mmx),
       FN(ConvertYuy2ToRgb24Sse2), SEL(SelectYuy2ToRgb(24, f))},
      {"Yuy2ToRgb32", FN(ConvertYuy2ToRgb32C), FN(ConvertYuy2ToRgb32Mmx),
       FN(ConvertYuy2ToRgb32Sse2), SEL(SelectYuy2ToRgb(32, f))},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.wrapper);
    EXPECT_EQ(row.select(0), row.portable);
    EXPECT_EQ(row.select(CpuFeatureSse), row.portable);  // SSE alone picks nothing
    EXPECT_EQ(row.select(kMmxWord), row.mmx);
    EXPECT_EQ(row.select(kMmxWord | CpuFeatureSse), row.mmx);
    EXPECT_EQ(row.select(kSse2Word), row.sse2);
    EXPECT_EQ(row.select(CpuFeatureSse2), row.sse2);  // bit 26 alone decides
  }
#undef SEL
#undef FN
  EXPECT_EQ(SelectYv12ToRgb(16, kSse2Word), nullptr);
  EXPECT_EQ(SelectRgbToYuy2(8, 0), nullptr);
}

// Under an MMX-only feature word the planar wrappers give the MMX members'
// bytes, which differ from the portable ones (truncating blends, six-bit
// arithmetic), for either row order.
TEST(ConversionWrappers, MmxWordGivesTheMmxMembersBytes) {
  const int32_t w = 20, h = 6, pitch = 20;  // groups and a leftover pair
  test::Random random(21);
  const std::vector<uint8_t> planar = random.Bytes(size_t(pitch) * h * 3 / 2);
  const uint8_t* y = planar.data();
  const uint8_t* v = y + pitch * h;
  struct Case {
    const char* name;
    int32_t bytesPerPixel;
    const uint8_t* u;  // where the wrapper puts the U plane
    int32_t (*wrapper)(const uint8_t*, int32_t, uint8_t*, int32_t, int32_t, int32_t, int32_t);
    void (*mmx)(uint8_t*, int32_t, const uint8_t*, const uint8_t*, const uint8_t*, int32_t,
                int32_t, uint32_t, int32_t);
    void (*portable)(uint8_t*, int32_t, const uint8_t*, const uint8_t*, const uint8_t*, int32_t,
                     int32_t, uint32_t, int32_t);
  };
  const Case cases[] = {
      {"Yv12ToRgb32", 4, v + (pitch / 2) * h / 2,
       [](const uint8_t* s, int32_t sp, uint8_t* d, int32_t dp, int32_t wd, int32_t ht,
          int32_t flag) { return SurfaceConvertYv12ToRgb(s, sp, d, dp, wd, ht, 32, kMmxWord, flag); },
       ConvertYuv420ToRgb32DeinterlaceMmx, ConvertYuv420ToRgb32DeinterlaceC},
      {"Yv12ToYuy2", 2, v + pitch * h / 4,
       [](const uint8_t* s, int32_t sp, uint8_t* d, int32_t dp, int32_t wd, int32_t ht,
          int32_t flag) { return SurfaceConvertYv12ToYuy2(s, sp, d, dp, wd, ht, kMmxWord, flag); },
       ConvertYuv420ToYuy2DeinterlaceMmx, ConvertYuv420ToYuy2DeinterlaceC},
  };
  for (const Case& c : cases) {
    for (int32_t flag : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + (flag ? " reversed" : ""));
      const int32_t dstPitch = w * c.bytesPerPixel;
      std::vector<uint8_t> out(size_t(dstPitch) * h, 0xEE), mmx = out, portable = out;
      c.wrapper(planar.data(), pitch, out.data(), dstPitch, w, h, flag);
      const int32_t height = flag ? -h : h;
      c.mmx(mmx.data(), dstPitch, y, c.u, v, pitch, pitch / 2, w, height);
      c.portable(portable.data(), dstPitch, y, c.u, v, pitch, pitch / 2, w, height);
      EXPECT_EQ(out, mmx);
      EXPECT_NE(out, portable);
      EXPECT_TRUE(test::X87ArithmeticWorks());
    }
  }
}

// A Yuy2 surface converted on a processor with MMX and without SSE2 holds
// exactly the bytes of the MMX member the wrapper names, called as the
// wrapper calls it (a top-down source read upward into bottom-up RGB);
// random pixels make that differ from the portable member's bytes.
TEST(ConversionWrappers, Yuy2SurfaceUnderMmxGivesTheMmxMembersBytes) {
  const int32_t w = 22, h = 10;  // two groups of eight pixels and three leftover pairs
  test::Random random(7);
  for (int32_t to : {1, 2, 4}) {
    SCOPED_TRACE(::testing::Message() << "Yuy2 to " << to);
    FeatureWord features(kMmxWord);
    CPelorinBuffer* s = Make(5, w, h, 1);
    ASSERT_NE(s, nullptr);
    PelorinDesc from;
    s->GetDesc(&from);
    random.Fill(s->Buffer(), s->BufferSize());
    const std::vector<uint8_t> src(s->Buffer(), s->Buffer() + s->BufferSize());
    ASSERT_EQ(s->QueueConvert(to), kPelorinOk);
    ASSERT_EQ(s->Flush(), kPelorinOk);
    EXPECT_TRUE(test::X87ArithmeticWorks());
    PelorinDesc d;
    s->GetDesc(&d);
    ASSERT_EQ(d.format, to);
    const std::vector<uint8_t> got(s->Buffer(), s->Buffer() + s->BufferSize());
    std::vector<uint8_t> mmx(got.size(), 0), portable(got.size(), 0);
    if (to == 4) {
      auto run = [&](PlanarDestMember member, std::vector<uint8_t>& out) {
        uint8_t* y = out.data();
        uint8_t* v = y + static_cast<ptrdiff_t>(d.pitch) * h;
        uint8_t* u = v + static_cast<ptrdiff_t>(d.pitch) * h / 4;
        member(y, u, v, d.pitch, d.pitch / 2, src.data(), from.pitch, w, h);
      };
      run(ConvertYuy2ToYuv420DeinterlaceMmx, mmx);
      run(ConvertYuy2ToYuv420DeinterlaceC, portable);
    } else {
      auto run = [&](PackedMember member, std::vector<uint8_t>& out) {
        member(out.data(), d.pitch, src.data(), from.pitch, w, -h);
      };
      run(to == 1 ? ConvertYuy2ToRgb24Mmx : ConvertYuy2ToRgb32Mmx, mmx);
      run(to == 1 ? ConvertYuy2ToRgb24C : ConvertYuy2ToRgb32C, portable);
    }
    EXPECT_EQ(got, mmx);
    EXPECT_NE(got, portable);
    s->Release();
  }
}

TEST(ConversionWrappers, NullPointersAndOtherBitCounts) {
  uint8_t a[64] = {}, b[64] = {};
  EXPECT_EQ(SurfaceConvertYv12ToRgb(nullptr, 4, b, 12, 4, 4, 24, 0, 0), 0);
  EXPECT_EQ(SurfaceConvertRgbToYv12(a, 12, nullptr, 4, 4, 4, 24, 0, 0), 0);
  EXPECT_EQ(SurfaceConvertYuy2ToRgb(nullptr, 8, b, 12, 4, 4, 24, 0, 0), 0);
  std::vector<uint8_t> before(b, b + 64);
  EXPECT_EQ(SurfaceConvertRgbToYuy2(a, 12, b, 8, 4, 4, 16, 0, 1), 1);
  EXPECT_EQ(std::vector<uint8_t>(b, b + 64), before);
}

// Every wrapper under each feature word on an odd width, with the result
// flush against a guard page on either side and the row order checked at
// the first and last picture rows.
TEST(ConversionWrappers, RowOrderAtGuardPagesUnderEveryFeatureWord) {
  struct Case {
    const char* name;
    int32_t from, to;
    int32_t flag;      // the wrapper's last argument
    bool reversed;     // what that flag means for the rows
  };
  const Case cases[] = {
      {"Yv12ToRgb24", 4, 1, 0, false},   {"Yv12ToRgb24Flip", 4, 1, 1, true},
      {"Yv12ToRgb32", 4, 2, 0, false},   {"Yv12ToRgb32Flip", 4, 2, 1, true},
      {"Rgb24ToYv12", 1, 4, 1, false},   {"Rgb24ToYv12Flip", 1, 4, 0, true},
      {"Rgb32ToYv12", 2, 4, 1, false},   {"Rgb32ToYv12Flip", 2, 4, 0, true},
      {"Yv12ToYuy2", 4, 5, 0, false},    {"Yv12ToYuy2Flip", 4, 5, 1, true},
      {"Yuy2ToYv12", 5, 4, 0, false},    {"Yuy2ToYv12Flip", 5, 4, 1, true},
      {"Rgb24ToRgb32", 1, 2, 1, false},  {"Rgb24ToRgb32Flip", 1, 2, 0, true},
      {"Rgb32ToRgb24", 2, 1, 1, false},  {"Rgb32ToRgb24Flip", 2, 1, 0, true},
      {"Rgb24ToYuy2", 1, 5, 1, false},   {"Rgb32ToYuy2Flip", 2, 5, 0, true},
      {"Yuy2ToRgb24", 5, 1, 0, false},   {"Yuy2ToRgb32Flip", 5, 2, 1, true},
  };
  const int32_t w = 19;  // odd, with whole SIMD groups and a leftover pair
  const int32_t h = 10;
  for (uint32_t word : {0u, kMmxWord, kSse2Word}) {
    for (const Case& c : cases) {
      for (test::GuardSide side : {test::GuardSide::After, test::GuardSide::Before}) {
        SCOPED_TRACE(::testing::Message() << c.name << " word 0x" << std::hex << word << " side "
                                          << static_cast<int>(side));
        const int32_t srcPitch = c.from == 4 ? w : w * PixelBytesOf(c.from) + 1;
        const int32_t dstPitch = c.to == 4 ? w : w * PixelBytesOf(c.to) + 3;
        const size_t srcBytes = c.from == 4 ? static_cast<size_t>(w) * h * 3 / 2
                                            : static_cast<size_t>(srcPitch) * h;
        const size_t dstBytes = c.to == 4 ? static_cast<size_t>(w) * h * 3 / 2
                                          : static_cast<size_t>(dstPitch) * h;
        // Odd sizes leave both buffers' starts unaligned.
        test::GuardedBuffer src(srcBytes, side), dst(dstBytes, side);
        std::memset(src.data(), 0, srcBytes);
        PaintRows(src.data(), c.from, w, h, srcPitch, 1);
        std::memset(dst.data(), 0xEE, dstBytes);
        const int32_t bits = c.to == 1 || c.to == 2 ? BitsOf(c.to) : BitsOf(c.from);
        int32_t done = 0;
        switch (c.from * 10 + c.to) {
          case 41: case 42:
            done = SurfaceConvertYv12ToRgb(src.data(), srcPitch, dst.data(), dstPitch, w, h, bits,
                                           word, c.flag);
            break;
          case 14: case 24:
            done = SurfaceConvertRgbToYv12(src.data(), srcPitch, dst.data(), dstPitch, w, h, bits,
                                           word, c.flag);
            break;
          case 45:
            done = SurfaceConvertYv12ToYuy2(src.data(), srcPitch, dst.data(), dstPitch, w, h, word,
                                            c.flag);
            break;
          case 54:
            done = SurfaceConvertYuy2ToYv12(src.data(), srcPitch, dst.data(), dstPitch, w, h, word,
                                            c.flag);
            break;
          case 12:
            done = SurfaceConvertRgb24ToRgb32(src.data(), srcPitch, dst.data(), dstPitch, w, h, word,
                                              c.flag);
            break;
          case 21:
            done = SurfaceConvertRgb32ToRgb24(src.data(), srcPitch, dst.data(), dstPitch, w, h, word,
                                              c.flag);
            break;
          case 15: case 25:
            done = SurfaceConvertRgbToYuy2(src.data(), srcPitch, dst.data(), dstPitch, w, h, bits,
                                           word, c.flag);
            break;
          case 51: case 52:
            done = SurfaceConvertYuy2ToRgb(src.data(), srcPitch, dst.data(), dstPitch, w, h, bits,
                                           word, c.flag);
            break;
        }
        EXPECT_EQ(done, 1);
        EXPECT_TRUE(test::X87ArithmeticWorks());
        const int32_t top = c.reversed ? 0 : 1;  // the result's row order
        const int first = LevelAt(dst.data(), c.to, h, dstPitch, top, 0);
        const int last = LevelAt(dst.data(), c.to, h, dstPitch, top, h - 1);
        EXPECT_GT(first, 120) << "the picture's top row is light";
        EXPECT_LT(last, 120) << "its bottom row is dark";
        if (c.to == 1 || c.to == 2) {
          // The odd last column is left as it was.
          const uint8_t* row = dst.data() + static_cast<ptrdiff_t>(h - 1) * dstPitch;
          if (c.from != 1 && c.from != 2) {
            EXPECT_EQ(row[(w - 1) * PixelBytesOf(c.to)], 0xEE);
          }
        }
      }
    }
  }
}

TEST(ConversionWrappers, RgbToPlanarLumaFollowsTheFormula) {
  // Uniform rows, so every member's luma is the studio-range formula.
  const int32_t w = 10, h = 4;
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * 3 * h);
  for (size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = 30;       // B
    rgb[i + 1] = 140;  // G
    rgb[i + 2] = 220;  // R
  }
  const int luma = ((66 * 220 + 129 * 140 + 25 * 30) >> 8) + 16;
  for (uint32_t word : {0u, kMmxWord, kSse2Word}) {
    std::vector<uint8_t> planar(static_cast<size_t>(w) * h * 3 / 2, 0);
    SurfaceConvertRgbToYv12(rgb.data(), w * 3, planar.data(), w, w, h, 24, word, 1);
    for (int32_t i = 0; i < w * h; ++i) ASSERT_EQ(planar[i], luma) << "word " << word << " " << i;
  }
}

TEST(SwapBytesSse2, ExchangesEveryByteOfUnalignedRuns) {
  test::Random random(7);
  for (int32_t count : {-5, 0, 1, 15, 16, 17, 33, 64, 77}) {
    SCOPED_TRACE(count);
    const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    test::GuardedBuffer a(n + 1), b(n + 3);
    random.Fill(a.data(), n + 1);
    random.Fill(b.data(), n + 3);
    std::vector<uint8_t> wasA(a.data() + 1, a.data() + 1 + n), wasB(b.data() + 3, b.data() + 3 + n);
    EXPECT_EQ(SwapBytesSse2(a.data() + 1, b.data() + 3, count), 1);
    EXPECT_EQ(std::vector<uint8_t>(a.data() + 1, a.data() + 1 + n), wasB);
    EXPECT_EQ(std::vector<uint8_t>(b.data() + 3, b.data() + 3 + n), wasA);
  }
}

struct PairCase {
  int32_t from, to, topDown;
};

// Every supported pair into the surface: the result's description and the
// picture's top row where its row order puts it.
TEST(DoConvert, EverySupportedPairKeepsThePictureUpright) {
  const PairCase cases[] = {
      {1, 2, 0}, {1, 2, 1}, {1, 4, 0}, {1, 4, 1}, {1, 5, 0}, {1, 5, 1}, {2, 1, 0}, {2, 1, 1},
      {2, 4, 0}, {2, 4, 1}, {2, 5, 0}, {2, 5, 1}, {4, 1, 1}, {4, 1, 0}, {4, 2, 1}, {4, 2, 0},
      {4, 5, 1}, {4, 5, 0}, {5, 1, 1}, {5, 1, 0}, {5, 2, 1}, {5, 2, 0}, {5, 4, 1}, {5, 4, 0},
  };
  for (uint32_t word : {0u, kMmxWord, kSse2Word}) {
    FeatureWord features(word);
    for (const PairCase& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to << " topDown " << c.topDown
                                        << " word 0x" << std::hex << word);
      CPelorinBuffer* s = Make(c.from, 8, 10, c.topDown);
      ASSERT_NE(s, nullptr);
      Paint(s);
      ASSERT_EQ(s->QueueConvert(c.to), kPelorinOk);
      ASSERT_EQ(s->Flush(), kPelorinOk);
      PelorinDesc d;
      s->GetDesc(&d);
      const PelorinDesc want = DescOf(c.to, 8, 10, c.to == 4 || c.to == 5 ? 1 : 0);
      EXPECT_EQ(d.format, c.to);
      EXPECT_EQ(d.bitCount, want.bitCount);
      EXPECT_EQ(d.pitch, want.pitch);
      EXPECT_EQ(d.topDown, want.topDown);
      EXPECT_EQ(s->BufferSize(), c.to == 4 ? 8 * 10 * 3 / 2 : want.pitch * 10);
      EXPECT_GT(LevelAt(s->Buffer(), c.to, 10, d.pitch, d.topDown, 0), 120);
      EXPECT_LT(LevelAt(s->Buffer(), c.to, 10, d.pitch, d.topDown, 9), 120);
      s->Release();
    }
  }
}

// The same pairs straight into caller memory of either row order: the
// caller's picture is upright and the surface is left as it was.
TEST(DoConvert, IntoCallerMemoryOfEitherRowOrder) {
  const PairCase cases[] = {
      {1, 2, 0}, {1, 2, 1}, {1, 4, 0}, {1, 5, 1}, {2, 1, 0}, {2, 4, 1}, {2, 5, 0},
      {4, 1, 1}, {4, 2, 0}, {4, 5, 1}, {4, 5, 0}, {5, 1, 1}, {5, 4, 1}, {5, 4, 0},
  };
  for (uint32_t word : {0u, kSse2Word}) {
    FeatureWord features(word);
    for (const PairCase& c : cases) {
      for (int32_t targetTopDown : {0, 1}) {
        SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to << " topDown " << c.topDown
                                          << " into " << targetTopDown << " word " << word);
        CPelorinBuffer* s = Make(c.from, 8, 10, c.topDown);
        ASSERT_NE(s, nullptr);
        Paint(s);
        std::vector<uint8_t> pixels(s->Buffer(), s->Buffer() + s->BufferSize());
        const int32_t stride = 8 * PixelBytesOf(c.to);
        const size_t bytes = static_cast<size_t>(stride) * 10 * (c.to == 4 ? 3 : 2) / 2;
        test::GuardedBuffer memory(bytes);
        std::memset(memory.data(), 0xEE, bytes);
        ASSERT_EQ(s->QueueConvert(c.to), kPelorinOk);
        ASSERT_EQ(s->CopyToMemory(memory.data(), stride, targetTopDown), kPelorinOk);
        EXPECT_GT(LevelAt(memory.data(), c.to, 10, stride, targetTopDown, 0), 120);
        EXPECT_LT(LevelAt(memory.data(), c.to, 10, stride, targetTopDown, 9), 120);
        PelorinDesc d;
        s->GetDesc(&d);
        EXPECT_EQ(d.format, c.from);
        EXPECT_EQ(std::vector<uint8_t>(s->Buffer(), s->Buffer() + s->BufferSize()), pixels);
        IPelorin* mask = nullptr;
        s->GetAlphaMask(&mask);
        EXPECT_EQ(mask, nullptr) << "no mask is made for caller memory";
        if (mask) mask->Release();
        s->Release();
      }
    }
  }
}

TEST(DoConvert, RgbBytesAreCopiedExactly) {
  CPelorinBuffer* s = Make(1, 5, 4, 0);
  ASSERT_NE(s, nullptr);
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t i = 0; i < 15; ++i) s->Buffer()[y * 16 + i] = static_cast<uint8_t>(y * 40 + i);
  }
  ASSERT_EQ(s->QueueConvert(2), kPelorinOk);
  ASSERT_EQ(s->Flush(), kPelorinOk);
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 5; ++x) {
      const uint8_t* p = s->Buffer() + y * 20 + 4 * x;
      EXPECT_EQ(p[0], y * 40 + 3 * x);
      EXPECT_EQ(p[2], y * 40 + 3 * x + 2);
      EXPECT_EQ(p[3], 0);
    }
  }
  s->Release();
}

TEST(DoConvert, RefusedPairsAndTheSameFormat) {
  const int32_t refused[][2] = {{3, 1}, {3, 4}, {1, 3}, {4, 3}, {5, 6}, {1, 6}, {2, 2 + 5},
                                {4, 0}, {1, 1 + 6}};
  for (const auto& pair : refused) {
    SCOPED_TRACE(::testing::Message() << pair[0] << " to " << pair[1]);
    CPelorinBuffer* s = Make(pair[0], 8, 6, 1);
    ASSERT_NE(s, nullptr);
    Paint(s);
    uint8_t* before = s->Buffer();
    s->QueueConvert(pair[1]);
    EXPECT_EQ(s->Flush(), kPelorinNotSupported);
    EXPECT_EQ(s->Buffer(), before);
    PelorinDesc d;
    s->GetDesc(&d);
    EXPECT_EQ(d.format, pair[0]);
    s->Release();
  }
  // The same format: nothing happens, or into memory a plain copy.
  CPelorinBuffer* s = Make(2, 4, 4, 0);
  Paint(s, 9);
  uint8_t* before = s->Buffer();
  s->QueueConvert(2);
  std::vector<uint8_t> memory(16 * 4, 0xEE);
  EXPECT_EQ(s->CopyToMemory(memory.data(), 16, 0), kPelorinOk);
  EXPECT_EQ(std::vector<uint8_t>(s->Buffer(), s->Buffer() + 64), memory);
  s->QueueConvert(2);
  EXPECT_EQ(s->Flush(), kPelorinOk);
  EXPECT_EQ(s->Buffer(), before);
  s->Release();
}

TEST(DoConvert, OddRgbBecomesEvenBeforePlanar) {
  CPelorinBuffer* s = Make(1, 641, 480, 0);
  ASSERT_NE(s, nullptr);
  Paint(s);
  s->QueueConvert(4);
  ASSERT_EQ(s->Flush(), kPelorinOk);
  PelorinDesc d;
  s->GetDesc(&d);
  EXPECT_EQ(d.width, 640);
  EXPECT_EQ(d.height, 480);
  EXPECT_EQ(d.format, 4);
  EXPECT_EQ(d.contentRect.left, 0);
  EXPECT_EQ(d.contentRect.top, 0);
  EXPECT_EQ(d.contentRect.right, 640);
  EXPECT_EQ(d.contentRect.bottom, 479);
  s->Release();

  // Into caller memory the surface is made even and only the conversion
  // writes to the caller: exactly 640 x 480 planar bytes.
  s = Make(2, 9, 7, 0);
  Paint(s);
  s->QueueConvert(4);
  test::GuardedBuffer memory(8 * 6 * 3 / 2);
  std::memset(memory.data(), 0xEE, 8 * 6 * 3 / 2);
  ASSERT_EQ(s->CopyToMemory(memory.data(), 8, 1), kPelorinOk);
  s->GetDesc(&d);
  EXPECT_EQ(d.width, 8);
  EXPECT_EQ(d.height, 6);
  EXPECT_EQ(d.format, 2);
  EXPECT_GT(memory.data()[0], 120);
  EXPECT_LT(memory.data()[8 * 5], 120);
  s->Release();

  // Other conversions keep odd sides.
  s = Make(1, 7, 5, 0);
  s->QueueConvert(5);
  ASSERT_EQ(s->Flush(), kPelorinOk);
  s->GetDesc(&d);
  EXPECT_EQ(d.width, 7);
  EXPECT_EQ(d.height, 5);
  s->Release();
}

TEST(DoConvert, NarrowCallerStrideCutsRows) {
  // 6 x 4 to RGB32 into a stride of 10 bytes: each row holds its first ten
  // bytes, and nothing lands past 10 x 4.
  CPelorinBuffer* s = Make(4, 6, 4, 1);
  ASSERT_NE(s, nullptr);
  Paint(s);
  s->QueueConvert(2);
  test::GuardedBuffer memory(40);
  std::memset(memory.data(), 0xEE, 40);
  ASSERT_EQ(s->CopyToMemory(memory.data(), 10, 1), kPelorinOk);
  for (int32_t i = 0; i < 10; ++i) EXPECT_NE(memory.data()[i], 0xEE) << i;
  EXPECT_GT(memory.data()[1], 120);
  EXPECT_LT(memory.data()[30 + 1], 120);
  s->Release();
}

// The mask an RGB32 surface's conversion made from its alpha, read whole.
struct MadeMask {
  PelorinDesc desc{};
  std::vector<uint8_t> bytes;
};
MadeMask ConvertAndTakeMask(CPelorinBuffer* s, int32_t format) {
  MadeMask made;
  s->QueueConvert(format);
  EXPECT_EQ(s->Flush(), kPelorinOk);
  IPelorin* mask = nullptr;
  EXPECT_EQ(s->GetAlphaMask(&mask), kPelorinOk);
  if (mask == nullptr) return made;
  made.desc.cbSize = 52;
  mask->GetDesc(&made.desc);
  void* bits = nullptr;
  if (mask->GetBuffer(&bits) == kPelorinOk && bits != nullptr) {
    const auto* m = static_cast<const uint8_t*>(bits);
    made.bytes.assign(m, m + static_cast<size_t>(made.desc.pitch) * made.desc.height);
  }
  mask->Release();
  return made;
}

TEST(DoConvert, MaskFromAlphaFollowsThePicture) {
  for (int32_t topDown : {0, 1}) {
    SCOPED_TRACE(topDown);
    CPelorinBuffer* s = Make(2, 4, 5, topDown);
    ASSERT_NE(s, nullptr);
    // Alpha 10 on the picture's top row, 200 elsewhere.
    Paint(s, 200);
    uint8_t* top = s->Buffer() + BufferRow(0, 5, topDown) * 16;
    for (int32_t x = 0; x < 4; ++x) top[4 * x + 3] = 10;
    const MadeMask mask = ConvertAndTakeMask(s, 5);
    EXPECT_EQ(mask.desc.format, 3);
    EXPECT_EQ(mask.desc.width, 4);
    EXPECT_EQ(mask.desc.height, 5);
    EXPECT_EQ(mask.desc.topDown, 1);
    ASSERT_EQ(mask.bytes.size(), 20u);
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(mask.bytes[x], 245);
    for (int32_t i = 4; i < 20; ++i) EXPECT_EQ(mask.bytes[i], 55);
    s->Release();
  }
}

// An odd RGB32 picture is made even before it turns planar, and its alpha
// mask is taken from the even picture: it has the even sides, and a constant
// alpha stays constant (the last row, which the 32-bit bilinear path
// writes on its own, aside).
TEST(DoConvert, MaskFromAlphaOfAnOddPictureHasTheEvenSides) {
  for (int32_t topDown : {0, 1}) {
    SCOPED_TRACE(topDown);
    CPelorinBuffer* s = Make(2, 5, 7, topDown);
    ASSERT_NE(s, nullptr);
    Paint(s, 200);
    const MadeMask mask = ConvertAndTakeMask(s, 4);
    EXPECT_EQ(mask.desc.width, 4);
    EXPECT_EQ(mask.desc.height, 6);
    ASSERT_EQ(mask.bytes.size(), 24u);
    for (int32_t i = 0; i < 4 * 5; ++i) EXPECT_EQ(mask.bytes[i], 55) << i;
    s->Release();
  }
}

TEST(DoConvert, AnAttachedMaskStays) {
  CPelorinBuffer* s = Make(2, 4, 4, 0);
  CPelorinBuffer* mask = Make(3, 4, 4, 1);
  ASSERT_EQ(s->SetAlphaMask(mask), kPelorinOk);
  s->QueueConvert(1);
  ASSERT_EQ(s->Flush(), kPelorinOk);
  IPelorin* now = nullptr;
  s->GetAlphaMask(&now);
  EXPECT_EQ(now, mask);
  if (now) now->Release();
  mask->Release();
  s->Release();
}

TEST(DoConvert, I420ExchangeAndOutput) {
  for (uint32_t word : {0u, kSse2Word}) {
    FeatureWord features(word);
    CPelorinBuffer* s = Make(4, 36, 6, 1);
    ASSERT_NE(s, nullptr);
    const int32_t luma = 36 * 6, chroma = 18 * 3;
    for (int32_t i = 0; i < luma + 2 * chroma; ++i) {
      s->Buffer()[i] = static_cast<uint8_t>(i < luma ? 1 : (i < luma + chroma ? 2 : 3));
    }
    std::vector<uint8_t> yv12(s->Buffer(), s->Buffer() + s->BufferSize());
    s->QueueConvert(6);
    ASSERT_EQ(s->Flush(), kPelorinOk);
    PelorinDesc d;
    s->GetDesc(&d);
    EXPECT_EQ(d.format, 4);
    EXPECT_EQ(s->Buffer()[luma], 3);
    EXPECT_EQ(s->Buffer()[luma + chroma], 2);
    s->QueueConvert(6);
    ASSERT_EQ(s->Flush(), kPelorinOk);
    EXPECT_EQ(std::vector<uint8_t>(s->Buffer(), s->Buffer() + s->BufferSize()), yv12);

    // Into memory: Y, then U (the surface's second plane), then V.
    std::vector<uint8_t> memory(luma + 2 * chroma, 0xEE);
    s->QueueConvert(6);
    ASSERT_EQ(s->CopyToMemory(memory.data(), 36, 1), kPelorinOk);
    EXPECT_EQ(memory[0], 1);
    EXPECT_EQ(memory[luma], 3);
    EXPECT_EQ(memory[luma + chroma], 2);
    EXPECT_EQ(std::vector<uint8_t>(s->Buffer(), s->Buffer() + s->BufferSize()), yv12);
    s->Release();
  }
}

TEST(DoConvert, FailedAllocationLeavesTheSurfaceAsItWas) {
  for (int32_t to : {1, 4, 5}) {
    CPelorinBuffer* s = Make(2, 8, 6, 0);
    ASSERT_NE(s, nullptr);
    Paint(s, 7);
    uint8_t* before = s->Buffer();
    std::vector<uint8_t> pixels(s->Buffer(), s->Buffer() + s->BufferSize());
    s->QueueConvert(to);
    test::FailNthAllocation(1);
    const int32_t status = s->Flush();
    test::FailNthAllocation(0);
    EXPECT_EQ(status, kPelorinOutOfMemory);
    PelorinDesc d;
    s->GetDesc(&d);
    EXPECT_EQ(d.format, 2);
    EXPECT_EQ(s->Buffer(), before);
    EXPECT_EQ(std::vector<uint8_t>(s->Buffer(), s->Buffer() + s->BufferSize()), pixels);
    s->Release();
  }
}

TEST(DoConvert, OddPlanarToRgb24LeavesNoStaleByte) {
  // 7 x 5: the odd last column and row are not converted and read black.
  for (uint32_t word : {0u, kSse2Word}) {
    FeatureWord features(word);
    CPelorinBuffer* s = Make(4, 7, 5, 1);
    ASSERT_NE(s, nullptr);
    Paint(s);
    s->QueueConvert(1);
    ASSERT_EQ(s->Flush(), kPelorinOk);
    PelorinDesc d;
    s->GetDesc(&d);
    // Picture row 4 is buffer row 0 of the bottom-up result.
    for (int32_t i = 0; i < 21; ++i) EXPECT_EQ(s->Buffer()[i], 0) << i;
    for (int32_t y = 0; y < 5; ++y) EXPECT_EQ(s->Buffer()[y * d.pitch + 18], 0) << y;
    s->Release();
  }
}

TEST(DoConvert, NoBufferFails) {
  PelorinDesc d = DescOf(1, 4, 4, 0);
  auto* s = new CPelorinBuffer(&d);
  s->AddRef();
  s->QueueConvert(2);
  EXPECT_EQ(s->Flush(), kPelorinFail);
  s->Release();
}

}  // namespace

namespace {

// Every allocation of an odd RGB32 surface's road to planar (the even-side
// resize, the new buffer, the mask) failing in turn: the status tells what
// happened, the surface stays consistent and nothing leaks.
TEST(DoConvert, EachFailedAllocationOnTheRoadToPlanar) {
  const int32_t alive = Plivox::LiveObjectCount();
  const int64_t runs = test::ForEachAllocationFailure([&] {
    CPelorinBuffer* s = Make(2, 9, 7, 0);
    if (s == nullptr) return;
    Paint(s, 30);
    if (s->QueueConvert(4) != kPelorinOk) {
      s->Release();
      return;
    }
    const int32_t status = s->Flush();
    PelorinDesc d;
    s->GetDesc(&d);
    if (status == kPelorinOk) {
      EXPECT_EQ(d.format, 4);
      EXPECT_EQ(d.width, 8);  // a planar result only ever has even sides
      EXPECT_EQ(d.height, 6);
      EXPECT_EQ(s->BufferSize(), d.width * d.height * 3 / 2);
    } else {
      // The even-side resize answers as a resize of an RGB surface does.
      EXPECT_TRUE(status == kPelorinOutOfMemory || status == kPelorinFail) << status;
      EXPECT_EQ(d.format, 2);
      EXPECT_EQ(s->BufferSize(), d.pitch * d.height);
    }
    s->Release();
  });
  EXPECT_GT(runs, 2);
  EXPECT_EQ(Plivox::LiveObjectCount(), alive);
}

}  // namespace

}  // namespace pelorin
