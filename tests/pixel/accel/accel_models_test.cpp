// The scalar models of the MMX and SSE converters, checked before any
// member exists: the arithmetic against its stated formulas and ranges,
// each family with the portable policy against the landed portable member,
// each accelerated model against its twin where the two agree and apart
// from it exactly where they differ, the worked frames as tables, and the
// models' writes kept inside the destinations.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pixel/core/copy.h"
#include "pixel/core/cpu_features.h"
#include "pixel/core/tables.h"
#include "pixel/packed/packed_convert.h"
#include "pixel/planar/planar_convert.h"
#include "support/accel_models.h"

namespace pelorin {
namespace {

using namespace test::models;

// ---------------------------------------------------------------------------
// Random bytes, the same on every run.

struct Bytes {
  // Must not start at zero: the shifts and exclusive-ors turn zero into zero again, so the buffers
  // would hold zeros alone. The tests below seed it with 11 to 19.
  uint64_t state;
  // A xorshift step that returns bits 29 to 36 of the new state. Each call moves the state on, so
  // the value depends on how many bytes were drawn before it.
  uint8_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return uint8_t(state >> 29);
  }
  // Draws n bytes in order from the shared state. Adding a size or a member to a test's loops
  // therefore changes the input of the cases that follow it, and n = 0 leaves the state alone.
  void Fill(uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) p[i] = Next();
  }
};

// Widens to 64 bits before negating, since the lowest int32_t has no positive counterpart:
// -2147483648 comes out as 2147483648 without signed overflow.
uint32_t Abs(int32_t h) { return h < 0 ? uint32_t(-int64_t(h)) : uint32_t(h); }

// ---------------------------------------------------------------------------
// The arithmetic.

struct ColourCase {
  uint8_t y, u, v;
  int table[3];   // B, G, R; -1 where the worked case states nothing
  // Same order as above, and -1 skips a channel here too. A row of three -1 leaves this arithmetic
  // unchecked for that colour.
  int sixBit[3];
};

TEST(AccelModelArithmetic, WorkedColoursOfBothArithmetics) {
  // The third column follows from 6-bit gains. For (145, 54, 34) the luma term is 74 * 129 = 9546;
  // blue adds 129 * -74 = -9546 and gives 0, green subtracts 25 * -74 + 52 * -94 = -6738 and gives
  // 16284 >> 6 = 254, red is 9546 - 9588 = -42 and clamps to 0.
  const ColourCase cases[] = {
      {16, 128, 128, {0, 0, 0}, {0, 0, 0}},
      {0, 128, 128, {0, 0, 0}, {0, 0, 0}},
      {235, 128, 128, {254, 254, 254}, {253, 253, 253}},
      {255, 128, 128, {255, 255, 255}, {255, 255, 255}},
      {128, 128, 128, {130, 130, 130}, {129, 129, 129}},
      {238, 255, 128, {255, 208, -1}, {255, 207, -1}},
      {145, 54, 34, {0, 255, 0}, {0, 254, 0}},
      {16, 127, 128, {0, -1, -1}, {-1, -1, -1}},
      {81, 90, 240, {0, 0, 254}, {0, 0, 253}},
      {82, 90, 240, {0, 0, 255}, {0, 0, 254}},
      {255, 255, 255, {255, 125, 255}, {255, 123, 255}},
      {16, 0, 128, {0, 50, 0}, {-1, -1, -1}},
      {255, 255, 128, {255, 228, 255}, {-1, -1, -1}},
  };
  for (const ColourCase& c : cases) {
    const Bgr t = TableBgr(c.y, c.u, c.v), s = SixBitBgr(c.y, c.u, c.v);
    const int table[3] = {t.b, t.g, t.r}, six[3] = {s.b, s.g, s.r};
    for (int ch = 0; ch < 3; ++ch) {
      const std::string what = "Y " + std::to_string(c.y) + " U " + std::to_string(c.u) +
                               " V " + std::to_string(c.v) + " channel " + "BGR"[ch];
      if (c.table[ch] >= 0) {
        EXPECT_EQ(table[ch], c.table[ch]) << "table, " << what;
      }
      if (c.sixBit[ch] >= 0) {
        EXPECT_EQ(six[ch], c.sixBit[ch]) << "six-bit, " << what;
      }
    }
  }
}

// The lanes saturate only where the clamp gives 255 anyway, so they equal
// exact arithmetic; the table result lies one below to two above.
TEST(AccelModelArithmetic, SixBitLanesAreTheExactFormulaAndTheTableStaysWithinRange) {
  auto clamp = [](int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); };
  // Both start at 0 and widen as the loops go, so the two equalities at the end show that the
  // limits are reached as well as kept.
  int lowest = 0, highest = 0;
  for (int y = 0; y < 256; ++y) {
    for (int u = 0; u < 256; ++u) {
      for (int v = 0; v < 256; ++v) {
        // Plain int holds sums that 16-bit lanes cannot. With Y = U = 255 blue is 74 * 239 + 129 *
        // 127 = 34069, above 32767; exactly it shifts to 532, saturated to 511, and both clamp to
        // 255.
        const int yy = 74 * (y - 16), uu = u - 128, vv = v - 128;
        const int exact[3] = {clamp((yy + 129 * uu) >> 6), clamp((yy - (25 * uu + 52 * vv)) >> 6),
                              clamp((yy + 102 * vv) >> 6)};
        const Bgr s = SixBitBgr(uint8_t(y), uint8_t(u), uint8_t(v));
        const Bgr t = TableBgr(uint8_t(y), uint8_t(u), uint8_t(v));
        const int six[3] = {s.b, s.g, s.r}, table[3] = {t.b, t.g, t.r};
        for (int ch = 0; ch < 3; ++ch) {
          // Stops at the first mismatch. The loops visit 2^24 colours of three channels, and a
          // wrong gain would otherwise report failures by the million.
          if (six[ch] != exact[ch]) {
            ADD_FAILURE() << "Y " << y << " U " << u << " V " << v << " channel " << ch;
            return;
          }
          lowest = std::min(lowest, table[ch] - six[ch]);
          highest = std::max(highest, table[ch] - six[ch]);
        }
      }
    }
  }
  EXPECT_EQ(lowest, -1);
  EXPECT_EQ(highest, 2);
}

// The models' numbers are the ones the members read.
TEST(AccelModelArithmetic, ModelNumbersAreTheLibrarysTablesAndVectors) {
  // Runs before the tables and vectors are read. The tests that call landed members make the same
  // call first.
  InitPixelFunctions();
  for (int i = 0; i < 256; ++i) {
    // The offsets are built into the entries, so those below 16 for luma and below 128 for chroma
    // are negative: y[0] is -152560. A reader of the table adds entries without subtracting an
    // offset first.
    EXPECT_EQ(YuvToRgbTables.y[i], 9535 * (i - 16));
    EXPECT_EQ(YuvToRgbTables.uToB[i], 16531 * (i - 128));
    EXPECT_EQ(YuvToRgbTables.uToG[i], 3203 * (i - 128));
    EXPECT_EQ(YuvToRgbTables.vToG[i], 6660 * (i - 128));
    EXPECT_EQ(YuvToRgbTables.vToR[i], 13074 * (i - 128));
  }
  const YuvToRgbVectorSetMmx& m = YuvToRgbVectorsMmx;
  for (int lane = 0; lane < 4; ++lane) {
    EXPECT_EQ(m.lumaOffset[lane], 16);
    EXPECT_EQ(m.chromaOffset[lane], 128);
    EXPECT_EQ(m.lumaGain[lane], 74);
    EXPECT_EQ(m.uToG[lane], 25);
    EXPECT_EQ(m.vToG[lane], 52);
    EXPECT_EQ(m.uToB[lane], 129);
    EXPECT_EQ(m.vToR[lane], 102);
    // 0xFE drops a byte's lowest bit, so a wider shift right by one can halve several bytes at
    // once without a bit crossing into the byte below. The index visits the even bytes 0, 2, 4 and
    // 6.
    EXPECT_EQ(HalvingMaskMmx[2 * lane], 0xFE);
  }
}

struct FilterCase {
  uint8_t above, centre, below;
  uint8_t rounding, truncating;
};

TEST(AccelModelArithmetic, BlendsOfTheWorkedCases) {
  // The outer rows are averaged first and the result is then averaged with the centre. For 10, 20,
  // 31 rounding gives (10 + 31 + 1) / 2 = 21, then (21 + 20 + 1) / 2 = 21; truncating halves each
  // input before adding, so 5 + 15 = 20, then 10 + 10 = 20.
  const FilterCase cases[] = {
      {10, 20, 31, 21, 20},  {0, 255, 0, 128, 127},   {255, 0, 255, 128, 127},
      {255, 255, 255, 255, 254}, {0, 100, 201, 101, 100}, {10, 11, 13, 12, 10},
      {0, 1, 3, 2, 0},       {1, 1, 1, 1, 0},         {201, 201, 201, 201, 200},
      {0, 0, 1, 1, 0},       {235, 235, 235, 235, 234}, {21, 10, 21, 16, 15},
  };
  for (const FilterCase& c : cases) {
    const std::string what = std::to_string(c.above) + ", " + std::to_string(c.centre) + ", " +
                             std::to_string(c.below);
    EXPECT_EQ(Blend(Averaging::Rounding, c.above, c.centre, c.below), c.rounding) << what;
    EXPECT_EQ(Blend(Averaging::Truncating, c.above, c.centre, c.below), c.truncating) << what;
  }
  struct AverageCase {
    uint8_t a, b, rounding, truncating;
  };
  // Rounding is (a + b + 1) / 2, truncating is a / 2 + b / 2 with each half cut down. Two equal
  // odd values show the loss: 101 and 101 stay 101 when rounded but become 50 + 50 = 100 when
  // truncated.
  const AverageCase averages[] = {{10, 11, 11, 10}, {10, 12, 11, 11}, {101, 101, 101, 100},
                                  {100, 102, 101, 101}, {1, 2, 2, 1}, {100, 200, 150, 150},
                                  {201, 201, 201, 200}, {100, 110, 105, 105}};
  for (const AverageCase& c : averages) {
    EXPECT_EQ(Average(Averaging::Rounding, c.a, c.b), c.rounding) << int(c.a) << ", " << int(c.b);
    EXPECT_EQ(Average(Averaging::Truncating, c.a, c.b), c.truncating)
        << int(c.a) << ", " << int(c.b);
  }
}

// Over all inputs: the truncating average is one lower exactly when an
// input is odd, and the truncating blend 0, 1 or 2 lower in one, twelve and
// three cases of sixteen.
TEST(AccelModelArithmetic, TruncatingAveragesAgainstRoundingOnes) {
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      const int d = Average(Averaging::Rounding, uint8_t(a), uint8_t(b)) -
                    Average(Averaging::Truncating, uint8_t(a), uint8_t(b));
      // With one odd input, rounding gains a half and truncating loses one. With two odd inputs
      // the sum is even and rounding is exact, but truncating loses two halves. Either way the gap
      // is 1.
      ASSERT_EQ(d, ((a | b) & 1)) << a << ", " << b;
    }
  }
  uint64_t counts[3] = {0, 0, 0};
  for (int p = 0; p < 256; ++p) {
    for (int c = 0; c < 256; ++c) {
      for (int n = 0; n < 256; ++n) {
        const int d = Blend(Averaging::Rounding, uint8_t(p), uint8_t(c), uint8_t(n)) -
                      Blend(Averaging::Truncating, uint8_t(p), uint8_t(c), uint8_t(n));
        // Also guards the next line, where the difference is an index into three counters.
        ASSERT_TRUE(d >= 0 && d <= 2) << p << ", " << c << ", " << n;
        ++counts[d];
      }
    }
  }
  // There are 2^24 triples, so a sixteenth is 1048576. The gap is 0 only if p, c and n are even
  // and (p + n) / 2 is even too, one case in sixteen. It is 2 only if p or n is odd and both the
  // truncated average of p and n and c are odd, 3/4 * 1/2 * 1/2 = 3/16.
  const uint64_t sixteenth = (1u << 24) / 16;
  EXPECT_EQ(counts[0], 1 * sixteenth);
  EXPECT_EQ(counts[1], 12 * sixteenth);
  EXPECT_EQ(counts[2], 3 * sixteenth);
}

// The two byte tests of the MMX luma key together are exactly Y > key.
TEST(AccelModelArithmetic, LumaKeyGroupTestIsLumaAboveThreshold) {
  // Thresholds beyond a byte. No luma is above them, yet the expected group byte is 255 for each,
  // so the equality with Y > key holds for thresholds 0 to 255 only.
  const uint32_t large[] = {256, 257, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};
  for (int y = 0; y < 256; ++y) {
    for (uint32_t key = 0; key < 256; ++key)
      ASSERT_EQ(LumaKeyGroupByte(uint8_t(y), key), uint32_t(y) > key ? 255 : 0)
          << "luma " << y << " threshold " << key;
    for (uint32_t key : large) ASSERT_EQ(LumaKeyGroupByte(uint8_t(y), key), 255) << key;
  }
}

// The table: one entry per member, by argument list, each forwarder
// pointing at a member of the same argument list.
TEST(AccelModelTable, EveryMemberOnceWithOneModel) {
  struct Count {
    Isa isa;
    Format source;
    bool deinterlace;
    int members;
  };
  // The rows do not overlap and add up to 93 members. A new member needs its row raised here, or a
  // new row if its combination is not listed.
  const Count counts[] = {
      {Isa::Mmx, Format::Yuv420, false, 13}, {Isa::Mmx, Format::Yuv420, true, 12},
      {Isa::Sse, Format::Yuv420, true, 12},  {Isa::C, Format::Nv12, false, 1},
      {Isa::C, Format::Nv12Fields, false, 1}, {Isa::Mmx, Format::Nv12, false, 1},
      {Isa::Mmx, Format::Nv12Fields, false, 1}, {Isa::Mmx, Format::Yuy2, false, 9},
      {Isa::Mmx, Format::Yuy2, true, 9},     {Isa::Mmx, Format::Uyvy, false, 8},
      {Isa::Mmx, Format::Uyvy, true, 8},     {Isa::Sse2, Format::Uyvy, true, 1},
      {Isa::Sse, Format::Yuy2, true, 9},     {Isa::Sse, Format::Uyvy, true, 8},
  };
  size_t total = 0;
  for (const Count& c : counts) {
    int found = 0;
    // Each comparison chain is a bool and adds 0 or 1.
    for (const MemberModel& m : MemberModels())
      found += m.isa == c.isa && m.source == c.source && m.deinterlace == c.deinterlace;
    EXPECT_EQ(found, c.members) << FormatName(c.source) << " deinterlace " << c.deinterlace;
    total += size_t(c.members);
  }
  // Catches a member whose instruction set, source and deinterlacing match no row above: the row
  // counts alone would not notice it.
  EXPECT_EQ(MemberModels().size(), total);
  // Gives each function pointer its own bit, so a model with exactly one pointer set yields 1, 2,
  // 4 or 8. None set gives 0, and two set give a mixture such as 9, which the loop below rejects.
  auto kind = [](const MemberModel& m) {
    return (m.fromYuv420 ? 1 : 0) + (m.fromYuv420Key ? 2 : 0) + (m.toYuv420 ? 4 : 0) +
           (m.rows ? 8 : 0);
  };
  for (const MemberModel& m : MemberModels()) {
    const int k = kind(m);
    EXPECT_TRUE(k == 1 || k == 2 || k == 4 || k == 8) << m.name;
    // Compares addresses, not names. If two entries shared a name, the lookup could return only
    // one of them and the other would fail here.
    EXPECT_EQ(FindMemberModel(m.name), &m) << m.name;
    EXPECT_EQ(std::string(m.name).find("Deinterlace") !=
                  std::string::npos,
              m.deinterlace)
        << m.name;
    if (m.forwardsTo) {
      // The target must take the same arguments and agree on deinterlacing, because callers run a
      // forwarder through its own pointer and expect the target's conversion.
      const MemberModel* target = FindMemberModel(m.forwardsTo);
      ASSERT_NE(target, nullptr) << m.name;
      EXPECT_EQ(kind(*target), k) << m.name;
      EXPECT_EQ(target->deinterlace, m.deinterlace) << m.name;
    }
  }
}

// ---------------------------------------------------------------------------
// Running models and members on the same input.

// Landed portable members by name, by argument list.
struct Landed {
  // The key that MemberModel::twin is looked up by, so it has to match the function's name letter
  // for letter. Of the four pointers that follow, one is set in each table row.
  const char* name;
  FromYuv420Model fromYuv420;
  FromYuv420KeyModel fromYuv420Key;
  ToYuv420Model toYuv420;
  RowsModel rows;
};

// The macros make the name from the function itself with #, so the text and the pointer cannot
// drift apart. The position of fn among the null pointers must follow the order of the fields in
// Landed.
#define FROM_YUV420(fn) {#fn, fn, nullptr, nullptr, nullptr}
#define FROM_YUV420_KEY(fn) {#fn, nullptr, fn, nullptr, nullptr}
#define TO_YUV420(fn) {#fn, nullptr, nullptr, fn, nullptr}
#define ROWS(fn) {#fn, nullptr, nullptr, nullptr, fn}
const Landed kLanded[] = {
    FROM_YUV420(ConvertYuv420ToYv12C), FROM_YUV420(ConvertYuv420ToI420C),
    FROM_YUV420(ConvertYuv420ToYuy2C), FROM_YUV420(ConvertYuv420ToYvyuC),
    FROM_YUV420(ConvertYuv420ToUyvyC), FROM_YUV420(ConvertYuv420ToVyuyC),
    FROM_YUV420(ConvertYuv420ToRgb32C), FROM_YUV420(ConvertYuv420ToRgb24C),
    FROM_YUV420(ConvertYuv420ToRgb565C), FROM_YUV420(ConvertYuv420ToRgb555C),
    FROM_YUV420(ConvertYuv420ToRgb32LumaC), FROM_YUV420(ConvertYuv420ToNv12C),
    FROM_YUV420_KEY(ConvertYuv420ToRgb32LumaKeyC),
    FROM_YUV420(ConvertYuv420ToYv12DeinterlaceC), FROM_YUV420(ConvertYuv420ToI420DeinterlaceC),
    FROM_YUV420(ConvertYuv420ToYuy2DeinterlaceC), FROM_YUV420(ConvertYuv420ToYvyuDeinterlaceC),
    FROM_YUV420(ConvertYuv420ToUyvyDeinterlaceC), FROM_YUV420(ConvertYuv420ToVyuyDeinterlaceC),
    FROM_YUV420(ConvertYuv420ToRgb32DeinterlaceC), FROM_YUV420(ConvertYuv420ToRgb24DeinterlaceC),
    FROM_YUV420(ConvertYuv420ToRgb565DeinterlaceC),
    FROM_YUV420(ConvertYuv420ToRgb555DeinterlaceC),
    FROM_YUV420(ConvertYuv420ToRgb32LumaDeinterlaceC),
    FROM_YUV420(ConvertYuv420ToNv12DeinterlaceC),
    TO_YUV420(ConvertYuy2ToYuv420C), TO_YUV420(ConvertUyvyToYuv420C),
    TO_YUV420(ConvertYuy2ToYuv420DeinterlaceC), TO_YUV420(ConvertUyvyToYuv420DeinterlaceC),
    ROWS(ConvertUyvyToUyvyC), ROWS(ConvertYuy2ToYvyuC), ROWS(ConvertYuy2ToUyvyC),
    ROWS(ConvertYuy2ToVyuyC), ROWS(ConvertUyvyToYvyuC), ROWS(ConvertUyvyToVyuyC),
    ROWS(ConvertUyvyToYuy2C), ROWS(ConvertYuy2ToRgb32C), ROWS(ConvertYuy2ToRgb24C),
    ROWS(ConvertYuy2ToRgb565C), ROWS(ConvertYuy2ToRgb555C), ROWS(ConvertUyvyToRgb32C),
    ROWS(ConvertUyvyToRgb24C), ROWS(ConvertUyvyToRgb565C), ROWS(ConvertUyvyToRgb555C),
    ROWS(ConvertYuy2ToYuy2DeinterlaceC), ROWS(ConvertUyvyToUyvyDeinterlaceC),
    ROWS(ConvertYuy2ToYvyuDeinterlaceC), ROWS(ConvertYuy2ToUyvyDeinterlaceC),
    ROWS(ConvertYuy2ToVyuyDeinterlaceC), ROWS(ConvertUyvyToYvyuDeinterlaceC),
    ROWS(ConvertUyvyToVyuyDeinterlaceC), ROWS(ConvertYuy2ToRgb32DeinterlaceC),
    ROWS(ConvertYuy2ToRgb24DeinterlaceC), ROWS(ConvertYuy2ToRgb565DeinterlaceC),
    ROWS(ConvertYuy2ToRgb555DeinterlaceC), ROWS(ConvertUyvyToRgb32DeinterlaceC),
    ROWS(ConvertUyvyToRgb24DeinterlaceC), ROWS(ConvertUyvyToRgb565DeinterlaceC),
    ROWS(ConvertUyvyToRgb555DeinterlaceC),
};
#undef FROM_YUV420
#undef FROM_YUV420_KEY
#undef TO_YUV420
#undef ROWS

// Compares text, not pointers, and returns null for a name that is not in the table. Callers
// assert on the result before using it.
const Landed* FindLanded(std::string_view name) {
  for (const Landed& l : kLanded) {
    if (name == l.name) return &l;
  }
  return nullptr;
}

// A member's whole call: its source (tight strides) and a destination of
// |height| rows (plus what the plane layouts need), prefilled with a canary.
struct Call {
  uint32_t width;
  int32_t height;
  // Read by the luma key converters alone; the other argument lists do not carry it.
  uint32_t threshold = 100;
  std::vector<uint8_t> y, u, v, packed;  // sources
  int32_t dstStride;
  std::vector<uint8_t> dst, dstU, dstV;  // destinations

  // Fills the sources and prefills the destinations, so a copy made before running gives a second
  // side with identical input and canaries. Each buffer in use has one byte more than its image:
  // an empty frame still has a real pointer, and on the destination side the extra byte is a
  // canary after the end.
  Call(Format source, Format dest, uint32_t w, int32_t h, Bytes& random) : width(w), height(h) {
    const uint32_t rows = Abs(h);
    if (source == Format::Yuv420) {
      y.resize(size_t(w) * rows + 1);
      // Chroma sizes round down, so an odd last column or row has no chroma sample of its own: 7
      // by 5 pixels give 3 by 2 samples.
      u.resize(size_t(w / 2) * (rows / 2) + 1);
      v.resize(u.size());
    } else if (source == Format::Nv12 || source == Format::Nv12Fields) {
      packed.resize(size_t(w) * Nv12SourceRows(source, rows) + 1);
    } else {
      packed.resize(size_t(2 * w) * rows + 1);
    }
    // Buffers that this source format does not use are empty and draw nothing from the generator.
    for (auto* s : {&y, &u, &v, &packed}) random.Fill(s->data(), s->size());
    if (dest == Format::Yuv420) {
      // The stride is wider than the row, and the gap keeps its canary. A converter that writes
      // past the row's end then shows up as a difference from its twin.
      dstStride = int32_t(w) + 3;
      dst.assign(size_t(dstStride) * rows + 1, 0xA5);
      dstU.assign(size_t(w / 2 + 2) * (rows / 2) + 1, 0xA5);
      dstV.assign(dstU.size(), 0xA5);
    } else if (dest == Format::Yv12 || dest == Format::I420 || dest == Format::Nv12) {
      dstStride = int32_t(w) + 4;
      dst.assign(PlaneBufferBytes(dest, w, rows, dstStride) + 1, 0xA5);
    } else {
      dstStride = int32_t(RowBytes(dest, w)) + 5;
      dst.assign(size_t(dstStride) * rows + 1, 0xA5);
    }
  }

  // Picks the argument list from the pointer's type. The branches have to be if constexpr, because
  // a call with the wrong arguments would not compile even if it were never reached. Buffers are
  // passed from their start for negative heights too; the sign alone tells the converter to flip.
  template <class Fn>
  void Run(Format source, Fn* fn) {
    const int32_t sY = int32_t(width), sUV = int32_t(width / 2);
    if constexpr (std::is_same_v<Fn*, FromYuv420Model>) {
      fn(dst.data(), dstStride, y.data(), u.data(), v.data(), sY, sUV, width, height);
    } else if constexpr (std::is_same_v<Fn*, FromYuv420KeyModel>) {
      fn(dst.data(), dstStride, y.data(), u.data(), v.data(), sY, sUV, width, height, threshold);
    } else if constexpr (std::is_same_v<Fn*, ToYuv420Model>) {
      // The chroma stride, width / 2 + 2, has to equal the one the constructor sized dstU and dstV
      // with.
      fn(dst.data(), dstU.data(), dstV.data(), dstStride, int32_t(width / 2 + 2), packed.data(),
         int32_t(2 * width), width, height);
    } else {
      // Yuy2 and Uyvy hold two bytes per pixel. The Nv12 sources share this argument list but have
      // one byte per pixel in a row, so their stride is the width.
      const int32_t s = source == Format::Yuy2 || source == Format::Uyvy ? 2 * sY : sY;
      fn(dst.data(), dstStride, packed.data(), s, width, height);
    }
  }
  // Compares destinations only, with the stride gaps and the trailing byte included. Two calls are
  // equal when they wrote the same bytes and also left the same bytes alone.
  bool operator==(const Call& o) const { return dst == o.dst && dstU == o.dstU && dstV == o.dstV; }
};

void RunModel(const MemberModel& m, Call& c) {
  if (m.fromYuv420) c.Run(m.source, m.fromYuv420);
  if (m.fromYuv420Key) c.Run(m.source, m.fromYuv420Key);
  if (m.toYuv420) c.Run(m.source, m.toYuv420);
  if (m.rows) c.Run(m.source, m.rows);
}

// Takes the source format from the model, since a Landed entry holds none and Run needs it for the
// packed stride.
void RunLanded(const MemberModel& m, const Landed& l, Call& c) {
  if (l.fromYuv420) c.Run(m.source, l.fromYuv420);
  if (l.fromYuv420Key) c.Run(m.source, l.fromYuv420Key);
  if (l.toYuv420) c.Run(m.source, l.toYuv420);
  if (l.rows) c.Run(m.source, l.rows);
}

// The family a member's model is made of, with the portable policy.
void RunPortablePolicy(const MemberModel& m, Call& c) {
  const uint32_t w = c.width;
  const int32_t h = c.height;
  const int32_t sY = int32_t(w), sUV = int32_t(w / 2);
  // The order of the tests matters: planar and Nv12 sources are taken first, so that the later
  // test for equal source and destination sees packed formats alone.
  if (m.source == Format::Yuv420) {
    if (m.dest == Format::Yv12 || m.dest == Format::I420 || m.dest == Format::Nv12) {
      Yuv420ToPlanes(m.dest, m.deinterlace, kWholeRows, c.dst.data(), c.dstStride, c.y.data(),
                     c.u.data(), c.v.data(), sY, sUV, w, h);
    } else {
      Yuv420ToBlocks(m.dest, m.deinterlace, kPortable, c.dst.data(), c.dstStride, c.y.data(),
                     c.u.data(), c.v.data(), sY, sUV, w, h, c.threshold);
    }
  } else if (m.source == Format::Nv12 || m.source == Format::Nv12Fields) {
    Nv12ToRgb24(m.source, kPortable, c.dst.data(), c.dstStride, c.packed.data(), sY, w, h);
  } else if (m.dest == Format::Yuv420) {
    PackedToYuv420(m.source, m.deinterlace, kPortable, c.dst.data(), c.dstU.data(),
                   c.dstV.data(), c.dstStride, int32_t(w / 2 + 2), c.packed.data(), 2 * sY, w,
                   h);
  } else if (m.dest == m.source) {
    // No format change, so the packed row is copied as 2 * w plain bytes and filtered as bytes if
    // the member deinterlaces.
    CopyPlane(m.deinterlace, kWholeRows, c.dst.data(), c.dstStride, c.packed.data(), 2 * sY,
              2 * w, h);
  } else {
    // Uyvy to Yuy2 is the Yuy2 to Uyvy swap.
    const Format from = m.forwardsTo ? Format::Yuy2 : m.source;
    // Both directions exchange the bytes of each pair, so one swap undoes the other. Any packed
    // forwarder that gets here is run as this swap; one that forwards to something else would need
    // its own mapping.
    const Format to = m.forwardsTo ? Format::Uyvy : m.dest;
    PackedToRows(from, to, m.deinterlace, kPortable, c.dst.data(), c.dstStride,
                 c.packed.data(), 2 * sY, w, h);
  }
}

// Sits on and around multiples of 8, 16 and 32, where a group loop hands over to its leftover
// pixels, with odd and empty widths added. With the 19 heights below this makes 418 calls for each
// member.
const uint32_t kWidths[] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 14, 15, 16, 17, 18, 23, 31, 32, 33, 34, 40, 63, 66};
const int32_t kHeights[] = {-9, -7, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 17};

std::string Case(const MemberModel& m, uint32_t w, int32_t h) {
  return std::string(m.name) + " width " + std::to_string(w) + " height " + std::to_string(h);
}

bool IsNv12Source(Format f) { return f == Format::Nv12 || f == Format::Nv12Fields; }

// Runs one side of a member (its model, or its family with the portable
// policy) and the landed twin on the same input, on every size and sign.
void ExpectTwinBytes(const MemberModel& m, void (*runSide)(const MemberModel&, Call&),
                     Bytes& random) {
  const Landed* twin = FindLanded(m.twin);
  ASSERT_NE(twin, nullptr) << m.name << " twin " << m.twin;
  for (uint32_t w : kWidths) {
    for (int32_t h : kHeights) {
      // The copy is taken after the random fill and before either side runs, so both see the same
      // sources and the same canaries.
      Call side(m.source, m.dest, w, h, random), landed = side;
      runSide(m, side);
      RunLanded(m, *twin, landed);
      // A failed assertion leaves this helper only, so the caller goes on with the next member and
      // one bad member does not hide the others.
      ASSERT_TRUE(side == landed) << Case(m, w, h);
    }
  }
}

// Every family with the portable policy is the landed portable member: the
// walkers the accelerated models share are right before any policy acts.
TEST(AccelModelFamilies, PortablePolicyIsTheLandedPortableMember) {
  InitPixelFunctions();
  Bytes random{11};
  for (const MemberModel& m : MemberModels()) {
    // No portable Nv12 source member has landed; see AccelModelNv12.
    if (!IsNv12Source(m.source)) ExpectTwinBytes(m, RunPortablePolicy, random);
  }
}

// Members said to give their twin's bytes do so for every size and sign.
TEST(AccelModelMembers, ModelsOfExactMembersAreTheirTwins) {
  InitPixelFunctions();
  Bytes random{12};
  for (const MemberModel& m : MemberModels()) {
    // The Isa::C entries are the Nv12 sources, for which kLanded has no twin to look up.
    if (m.sameAsTwin && m.isa != Isa::C) ExpectTwinBytes(m, RunModel, random);
  }
}

// A frame narrower than one group converts to the twin's bytes; with
// groups, the pixels after the last group still do, and the groups differ.
TEST(AccelModelMembers, OtherModelsLeaveTheirTwinOnlyInsideGroups) {
  InitPixelFunctions();
  Bytes random{13};
  for (const MemberModel& m : MemberModels()) {
    if (m.sameAsTwin || IsNv12Source(m.source)) continue;
    const Landed* twin = FindLanded(m.twin);
    ASSERT_NE(twin, nullptr) << m.name;
    const bool plane = m.dest == Format::Yv12 || m.dest == Format::I420 ||
                       m.dest == Format::Nv12 || m.dest == m.source;
    // Plane copies group bytes: a packed row holds two per pixel.
    const uint32_t groupWidth = m.dest == m.source ? m.groupPixels / 2 : m.groupPixels;
    for (int32_t h : {8, -8, 9, -6}) {
      // One pixel short of a group is the widest frame in which no group fits, so the whole frame
      // goes through the leftover path.
      Call narrowModel(m.source, m.dest, groupWidth - 1, h, random), narrowTwin = narrowModel;
      RunModel(m, narrowModel);
      RunLanded(m, *twin, narrowTwin);
      EXPECT_TRUE(narrowModel == narrowTwin) << Case(m, groupWidth - 1, h);

      // Three groups and a leftover pair; the model differs inside groups.
      const uint32_t w = 3 * groupWidth + 2;
      Call model(m.source, m.dest, w, h, random), landed = model;
      RunModel(m, model);
      RunLanded(m, *twin, landed);
      // Keeps the test from passing on nothing: if the model gave its twin's bytes everywhere, it
      // would belong among the exact members instead.
      EXPECT_FALSE(model == landed) << Case(m, w, h);
      // Plane results are compared no further. In Yv12 and I420 the chroma stride is half of
      // dstStride, so the remainder taken below would not be a column there.
      if (plane) continue;
      const size_t bytes = m.dest == Format::Yuv420 ? 1 : RowBytes(m.dest, 1);
      const size_t groupEnd = 3 * groupWidth * bytes;
      for (size_t i = 0; i < model.dst.size(); ++i) {
        // The remainder is the byte's column in its row. For groups of 8 pixels into Rgb24 the
        // width is 26 and the stride 83: columns 0 to 71 are skipped, 72 to 77 are the leftover
        // pair and 78 to 82 the untouched gap.
        if (i % size_t(model.dstStride) < groupEnd) continue;
        ASSERT_EQ(model.dst[i], landed.dst[i]) << Case(m, w, h) << " byte " << i;
      }
    }
  }
}

// Truncating groups come out 0 to 2 below the twin's rounding, never above,
// in every destination that carries the filtered bytes themselves.
TEST(AccelModelMembers, TruncatingGroupsAreAtMostTwoBelowTheTwin) {
  InitPixelFunctions();
  Bytes random{14};
  int checked = 0;
  for (const MemberModel& m : MemberModels()) {
    // RGB results are left out because a filtered byte reaches them through the colour arithmetic,
    // where a lower U or V raises green, so the sign of the gap is not fixed.
    const bool bytesOut = m.dest != Format::Rgb32 && m.dest != Format::Rgb24 &&
                          m.dest != Format::Rgb565 && m.dest != Format::Rgb555 &&
                          m.dest != Format::Rgb32Luma;
    if (m.isa != Isa::Mmx || !m.deinterlace || !bytesOut || m.forwardsTo) continue;
    const Landed* twin = FindLanded(m.twin);
    ASSERT_NE(twin, nullptr) << m.name;
    for (int32_t h : {4, 7, -8}) {
      Call model(m.source, m.dest, 66, h, random), landed = model;
      RunModel(m, model);
      RunLanded(m, *twin, landed);
      // Planar chroma from packed rows averages two truncated blends: one
      // more below.
      bool lower = false;
      // Returns void because ASSERT_TRUE needs that, and a failure leaves the lambda only. It also
      // notes whether any byte was lower, so a model that merely equals its twin does not pass.
      auto check = [&](const std::vector<uint8_t>& got, const std::vector<uint8_t>& twinBytes,
                       int most) {
        for (size_t i = 0; i < got.size(); ++i) {
          const int d = int(twinBytes[i]) - int(got[i]);
          ASSERT_TRUE(d >= 0 && d <= most) << Case(m, 66, h) << " byte " << i << " " << d;
          lower = lower || d > 0;
        }
      };
      check(model.dst, landed.dst, 2);
      // Empty for destinations other than Yuv420, in which case the loop has nothing to check.
      check(model.dstU, landed.dstU, 3);
      check(model.dstV, landed.dstV, 3);
      EXPECT_TRUE(lower) << Case(m, 66, h);
      ++checked;
    }
  }
  // Three heights for each of 15 members. A change to the filter above that skips members by
  // accident fails here; adding a member that passes the filter means raising the 15.
  EXPECT_EQ(checked, 3 * 15);
}

// Below its minimum a blending member converts as the progressive member
// of its instruction set does (the MMX one for SSE members).
TEST(AccelModelMembers, BelowTheMinimumHeightTheProgressiveConversion) {
  // No landed member runs in this test: both sides are models.
  Bytes random{15};
  for (const MemberModel& m : MemberModels()) {
    if (!m.deinterlace || m.forwardsTo) continue;
    std::string name = m.name;
    // Derives the progressive name: ConvertYuv420ToNv12DeinterlaceSse loses its middle part and
    // then has Sse replaced by Mmx, giving ConvertYuv420ToNv12Mmx. The erase relies on the word
    // being in the name, which EveryMemberOnceWithOneModel checks for deinterlacing members.
    name.erase(name.find("Deinterlace"), std::string("Deinterlace").size());
    if (name.ends_with("Sse")) name.replace(name.size() - 3, 3, "Mmx");
    const MemberModel* progressive = FindMemberModel(name);
    if (progressive == nullptr) continue;  // the Sse2 deinterlacing copy
    // Covers the heights strictly between minus and plus the minimum: a minimum of 4 gives -3 to
    // 3. The cast comes before the minus so that the lower bound is computed as a signed number.
    for (int32_t h = -int32_t(m.minHeight) + 1; h < int32_t(m.minHeight); ++h) {
      for (uint32_t w : {7u, 18u, 40u}) {
        Call deinterlaced(m.source, m.dest, w, h, random), plain = deinterlaced;
        RunModel(m, deinterlaced);
        RunModel(*progressive, plain);
        ASSERT_TRUE(deinterlaced == plain) << Case(m, w, h);
      }
    }
  }
}

// The Nv12 deinterlacing member at a negative height: its luma plane is
// the MMX deinterlacing plane copy walking upward, its chroma plane the
// portable member's.
TEST(AccelModelMembers, Nv12DeinterlacingAtNegativeHeights) {
  InitPixelFunctions();
  Bytes random{16};
  const MemberModel* m = FindMemberModel("ConvertYuv420ToNv12DeinterlaceMmx");
  ASSERT_NE(m, nullptr);
  for (int32_t h : {-4, -5, -9, -17}) {
    // Three copies of one input: the model's own result, the portable member for the chroma, and
    // the MMX plane copy for the luma.
    Call model(m->source, m->dest, 34, h, random), landed = model, luma = model;
    RunModel(*m, model);
    landed.Run(m->source, &ConvertYuv420ToNv12DeinterlaceC);
    // Writes the luma rows alone, so the rest of this buffer still holds canaries and must not be
    // compared. The first 34 is the source stride, the second the bytes per row.
    CopyPlaneDeinterlaceMmx(luma.dst.data(), luma.dstStride, luma.y.data(), 34, 34, h);
    const size_t lumaBytes = size_t(model.dstStride) * Abs(h);
    for (size_t i = 0; i < model.dst.size(); ++i) {
      // Switches reference where the luma plane ends: at height -4 the stride of 38 gives 152
      // bytes. What follows, the trailing canary included, must match the portable member.
      const uint8_t want = i < lumaBytes ? luma.dst[i] : landed.dst[i];
      ASSERT_EQ(model.dst[i], want) << "height " << h << " byte " << i;
    }
  }
}

// The plane copy with each member's byte groups is the landed copy member.
TEST(AccelModelFamilies, PlaneCopyPoliciesAreTheLandedCopyMembers) {
  InitPixelFunctions();
  Bytes random{17};
  struct Copy {
    ByteGroups groups;
    decltype(&CopyPlaneDeinterlaceC) member;
  };
  const Copy copies[] = {{kWholeRows, CopyPlaneDeinterlaceC}, {kMmxBytes, CopyPlaneDeinterlaceMmx},
                         {kSseBytes, CopyPlaneDeinterlaceSse}, {kSse2Bytes, CopyPlaneDeinterlaceSse2}};
  for (const Copy& c : copies) {
    for (uint32_t bytes : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 33u, 66u}) {
      for (int32_t h : {-5, -3, -2, -1, 0, 1, 2, 3, 4, 7}) {
        // Source and destination strides differ, 3 and 5 bytes wider than the row, so a copy that
        // used one for the other would be caught at heights of more than one row.
        std::vector<uint8_t> src(size_t(bytes + 3) * Abs(h) + 1);
        random.Fill(src.data(), src.size());
        std::vector<uint8_t> model(size_t(bytes + 5) * Abs(h) + 1, 0xA5), member = model;
        CopyPlane(true, c.groups, model.data(), int32_t(bytes + 5), src.data(), int32_t(bytes + 3),
                  bytes, h);
        c.member(member.data(), int32_t(bytes + 5), src.data(), int32_t(bytes + 3), bytes, h);
        ASSERT_EQ(model, member) << "group " << c.groups.bytes << " bytes " << bytes << " height "
                                 << h;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// The Nv12 sources against the landed planar converter: the same block
// walk and arithmetic on the chroma pairs taken apart.

TEST(AccelModelNv12, SourceModelsAreThePlanarConversionOfTheSamePlanes) {
  InitPixelFunctions();
  Bytes random{18};
  for (uint32_t w : {0u, 1u, 2u, 7u, 8u, 10u, 17u, 34u}) {
    for (int32_t h : {-7, -4, -2, -1, 0, 1, 2, 3, 4, 5, 8, 9, 12}) {
      const uint32_t rows = Abs(h);
      // Nv12: the chroma plane right after |height| luma rows.
      std::vector<uint8_t> src(size_t(w) * Nv12SourceRows(Format::Nv12, rows) + 1);
      random.Fill(src.data(), src.size());
      std::vector<uint8_t> u(size_t(w / 2) * (rows / 2) + 1), v(u.size());
      for (uint32_t j = 0; j < rows / 2; ++j) {
        for (uint32_t k = 0; k < w / 2; ++k) {
          // Chroma starts after the full number of luma rows, an odd last one included: at height
          // 5 its rows are 5 and 6. Even bytes go to u and odd ones to v.
          u[j * (w / 2) + k] = src[size_t(rows + j) * w + 2 * k];
          v[j * (w / 2) + k] = src[size_t(rows + j) * w + 2 * k + 1];
        }
      }
      const int32_t stride = int32_t(3 * w + 2);
      std::vector<uint8_t> model(size_t(stride) * rows + 1, 0xA5), planar = model;
      // Both conversions read the same luma rows from src and differ only in whether chroma comes
      // interleaved or from the two planes split above.
      ConvertNv12ToRgb24C(model.data(), stride, src.data(), int32_t(w), w, h);
      ConvertYuv420ToRgb24C(planar.data(), stride, src.data(), u.data(), v.data(), int32_t(w),
                            int32_t(w / 2), w, h);
      ASSERT_EQ(model, planar) << "width " << w << " height " << h;
      std::vector<uint8_t> mmx(model.size(), 0xA5), planarMmx = mmx;
      ConvertNv12ToRgb24Mmx(mmx.data(), stride, src.data(), int32_t(w), w, h);
      // Qualified so that the call names the model and not a function of the same name in the
      // enclosing namespace.
      test::models::ConvertYuv420ToRgb24Mmx(planarMmx.data(), stride, src.data(), u.data(), v.data(),
                                            int32_t(w), int32_t(w / 2), w, h);
      ASSERT_EQ(mmx, planarMmx) << "width " << w << " height " << h;
    }
  }
}

// Fields: each field is an Nv12 picture of its own, woven into alternate
// rows.
TEST(AccelModelNv12, FieldsWeaveTwoPlanarConversions) {
  InitPixelFunctions();
  Bytes random{19};
  for (uint32_t w : {2u, 7u, 10u, 18u}) {
    for (int32_t h : {4, 5, 7, 8, 12, 34, -8, -13}) {
      const uint32_t rows = Abs(h);
      const Nv12FieldAreas a = Nv12FieldsLayout(rows);
      std::vector<uint8_t> src(size_t(w) * Nv12SourceRows(Format::Nv12Fields, rows) + 1);
      random.Fill(src.data(), src.size());
      const int32_t stride = int32_t(3 * w + 1);
      std::vector<uint8_t> model(size_t(stride) * rows + 1, 0xA5), woven = model;
      ConvertNv12FieldsToRgb24C(model.data(), stride, src.data(), int32_t(w), w, h);
      for (uint32_t field = 0; field < 2; ++field) {
        // A chroma row serves two luma rows of its field, so each field gives 2 * pairs rows and
        // the frame 4 * pairs. At height 7 that is rows 0 to 3; rows 4 to 6 keep their canaries in
        // both buffers.
        const uint32_t pairs = a.chromaRowsRead;
        std::vector<uint8_t> u(size_t(w / 2) * pairs + 1), v(u.size());
        const uint32_t chroma = field ? a.field2Chroma : a.field1Chroma;
        for (uint32_t j = 0; j < pairs; ++j) {
          for (uint32_t k = 0; k < w / 2; ++k) {
            u[j * (w / 2) + k] = src[size_t(chroma + j) * w + 2 * k];
            v[j * (w / 2) + k] = src[size_t(chroma + j) * w + 2 * k + 1];
          }
        }
        // Output row 4k + field (and 4k + 2 + field) of the walk; upward
        // for a negative height.
        const uint32_t first = h < 0 ? rows - 1 - field : field;
        uint8_t* out = woven.data() + ptrdiff_t(first) * stride;
        // Twice the stride skips the other field's rows. The upward walk is expressed by a
        // negative step, so the height passed below stays positive; a negative one would flip the
        // field a second time.
        const int32_t step = h < 0 ? -2 * stride : 2 * stride;
        // Field 1 luma is taken to start at row 0, which FieldAreasFromTheHeight checks.
        ConvertYuv420ToRgb24C(out, step, src.data() + size_t(field ? a.field2Luma : 0) * w,
                              u.data(), v.data(), int32_t(w), int32_t(w / 2), w,
                              int32_t(2 * pairs));
      }
      ASSERT_EQ(model, woven) << "width " << w << " height " << h;
    }
  }
}

TEST(AccelModelNv12, FieldAreasFromTheHeight) {
  struct AreaCase {
    uint32_t rows, field2Luma, field1Chroma, field2Chroma, pairs;
  };
  // Areas take multiples of 16 rows. At 482 a field's 241 luma rows take 256, so chroma starts at
  // 512, and its 120 rows take 128, putting field 2 chroma at 640. Small frames still get 16 rows
  // an area, even at 3 rows, where no chroma is read.
  const AreaCase cases[] = {{480, 240, 480, 608, 120}, {576, 288, 576, 720, 144},
                            {482, 256, 512, 640, 120}, {4, 16, 32, 48, 1},
                            {7, 16, 32, 48, 1},        {3, 16, 32, 48, 0}};
  for (const AreaCase& c : cases) {
    const Nv12FieldAreas a = Nv12FieldsLayout(c.rows);
    EXPECT_EQ(a.field1Luma, 0u) << c.rows;
    EXPECT_EQ(a.field2Luma, c.field2Luma) << c.rows;
    EXPECT_EQ(a.field1Chroma, c.field1Chroma) << c.rows;
    EXPECT_EQ(a.field2Chroma, c.field2Chroma) << c.rows;
    EXPECT_EQ(a.chromaRowsRead, c.pairs) << c.rows;
  }
}

}  // namespace
}  // namespace pelorin
