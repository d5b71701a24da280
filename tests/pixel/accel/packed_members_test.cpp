// The MMX, SSE and SSE2 converters from Yuy2 and Uyvy against their scalar
// models, bit for bit: every width around the group sizes, both height
// signs (the minimum heights and below them included), unaligned rows
// with canaries between them, every row against a guard page, negative
// strides; the source unchanged and the x87 unit usable after every call.
// Then the worked values of the truncating and rounding members.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pixel/core/cpu_features.h"
#include "pixel/packed/packed_convert.h"
#include "support/accel_models.h"
#include "support/conversion_matrix.h"
#include "support/fenced_image.h"
#include "support/guarded_buffer.h"
#include "support/mmx_state.h"

namespace pelorin {
namespace {

using test::FencedImage;
using test::GuardSide;
using test::Random;
using test::RowFence;
namespace models = test::models;

using ToPlanesFn = void (*)(uint8_t*, uint8_t*, uint8_t*, int32_t, int32_t, const uint8_t*, int32_t,
                            uint32_t, int32_t);
using ToRowsFn = void (*)(uint8_t*, int32_t, const uint8_t*, int32_t, uint32_t, int32_t);

struct Member {
  const char* name;
  ToPlanesFn planes;
  ToRowsFn rows;
};

#define PLANES(fn) \
  { #fn, fn, nullptr }
#define ROWS(fn) \
  { #fn, nullptr, fn }

const Member kMembers[] = {
    // Yuy2, MMX, progressive.
    PLANES(ConvertYuy2ToYuv420Mmx),
    ROWS(ConvertYuy2ToYuy2Mmx),
    ROWS(ConvertYuy2ToYvyuMmx),
    ROWS(ConvertYuy2ToUyvyMmx),
    ROWS(ConvertYuy2ToVyuyMmx),
    ROWS(ConvertYuy2ToRgb32Mmx),
    ROWS(ConvertYuy2ToRgb24Mmx),
    ROWS(ConvertYuy2ToRgb565Mmx),
    ROWS(ConvertYuy2ToRgb555Mmx),
    // Yuy2, MMX, deinterlacing.
    PLANES(ConvertYuy2ToYuv420DeinterlaceMmx),
    ROWS(ConvertYuy2ToYuy2DeinterlaceMmx),
    ROWS(ConvertYuy2ToYvyuDeinterlaceMmx),
    ROWS(ConvertYuy2ToUyvyDeinterlaceMmx),
    ROWS(ConvertYuy2ToVyuyDeinterlaceMmx),
    ROWS(ConvertYuy2ToRgb32DeinterlaceMmx),
    ROWS(ConvertYuy2ToRgb24DeinterlaceMmx),
    ROWS(ConvertYuy2ToRgb565DeinterlaceMmx),
    ROWS(ConvertYuy2ToRgb555DeinterlaceMmx),
    // Uyvy, MMX, progressive.
    PLANES(ConvertUyvyToYuv420Mmx),
    ROWS(ConvertUyvyToYuy2Mmx),
    ROWS(ConvertUyvyToYvyuMmx),
    ROWS(ConvertUyvyToVyuyMmx),
    ROWS(ConvertUyvyToRgb32Mmx),
    ROWS(ConvertUyvyToRgb24Mmx),
    ROWS(ConvertUyvyToRgb565Mmx),
    ROWS(ConvertUyvyToRgb555Mmx),
    // Uyvy, MMX, deinterlacing, and the SSE2 deinterlacing copy.
    PLANES(ConvertUyvyToYuv420DeinterlaceMmx),
    ROWS(ConvertUyvyToYuy2DeinterlaceMmx),
    ROWS(ConvertUyvyToYvyuDeinterlaceMmx),
    ROWS(ConvertUyvyToVyuyDeinterlaceMmx),
    ROWS(ConvertUyvyToRgb32DeinterlaceMmx),
    ROWS(ConvertUyvyToRgb24DeinterlaceMmx),
    ROWS(ConvertUyvyToRgb565DeinterlaceMmx),
    ROWS(ConvertUyvyToRgb555DeinterlaceMmx),
    ROWS(ConvertUyvyToUyvyDeinterlaceSse2),
    // Yuy2 and Uyvy, SSE, deinterlacing.
    PLANES(ConvertYuy2ToYuv420DeinterlaceSse),
    ROWS(ConvertYuy2ToYuy2DeinterlaceSse),
    ROWS(ConvertYuy2ToYvyuDeinterlaceSse),
    ROWS(ConvertYuy2ToUyvyDeinterlaceSse),
    ROWS(ConvertYuy2ToVyuyDeinterlaceSse),
    ROWS(ConvertYuy2ToRgb32DeinterlaceSse),
    ROWS(ConvertYuy2ToRgb24DeinterlaceSse),
    ROWS(ConvertYuy2ToRgb565DeinterlaceSse),
    ROWS(ConvertYuy2ToRgb555DeinterlaceSse),
    PLANES(ConvertUyvyToYuv420DeinterlaceSse),
    ROWS(ConvertUyvyToYuy2DeinterlaceSse),
    ROWS(ConvertUyvyToYvyuDeinterlaceSse),
    ROWS(ConvertUyvyToVyuyDeinterlaceSse),
    ROWS(ConvertUyvyToRgb32DeinterlaceSse),
    ROWS(ConvertUyvyToRgb24DeinterlaceSse),
    ROWS(ConvertUyvyToRgb565DeinterlaceSse),
    ROWS(ConvertUyvyToRgb555DeinterlaceSse),
};

#undef PLANES
#undef ROWS

void PrintTo(const Member& m, std::ostream* os) { *os << m.name; }

struct Layout {
  size_t padding;
  bool guardBefore;
  bool reverseSource, reverseDestination;
  RowFence fence;
};

const Layout kLayouts[] = {
    {0, false, false, false, RowFence::Ends},  // packed rows, the last byte on the guard page
    {0, true, true, true, RowFence::Ends},     // walked backwards, the first byte on it
    {5, false, true, false, RowFence::Ends},   // canaries between unaligned rows
    {3, true, false, true, RowFence::Ends},
    // Every row's last byte, then its first, on a guard page: a read or a
    // write one byte past a row faults.
    {0, false, false, false, RowFence::EveryRow},
    {0, true, true, true, RowFence::EveryRow},
};

uint32_t Abs(int32_t h) { return h < 0 ? uint32_t(-int64_t(h)) : uint32_t(h); }

// The destination planes of one run, filled alike for the member and its
// model so that untouched bytes compare equal too.
struct Destination {
  FencedImage y, u, v;
  Destination(const models::MemberModel& m, uint32_t width, size_t rows, const Layout& l,
              uint64_t seed)
      : Destination(m.dest == models::Format::Yuv420, models::RowBytes(m.dest, width), width, rows,
                    l, seed) {}
  Destination(bool planes, size_t rowBytes, uint32_t width, size_t rows, const Layout& l,
              uint64_t seed)
      : y(planes ? width : rowBytes, rows, l.padding, Side(l), l.fence),
        u(planes ? width / 2 : 0, planes ? rows / 2 : 0, l.padding, Side(l), l.fence),
        v(planes ? width / 2 : 0, planes ? rows / 2 : 0, l.padding, Side(l), l.fence) {
    Random random(seed);
    y.FillRandom(random);
    u.FillRandom(random);
    v.FillRandom(random);
  }
  static GuardSide Side(const Layout& l) {
    return l.guardBefore ? GuardSide::Before : GuardSide::After;
  }
  bool CanariesIntact() const {
    return y.CanariesIntact() && u.CanariesIntact() && v.CanariesIntact();
  }
};

std::string FirstDifference(const char* plane, const FencedImage& got, const FencedImage& want) {
  const auto g = got.Read(false), w = want.Read(false);
  for (size_t r = 0; r < w.size(); ++r)
    for (size_t x = 0; x < w[r].size(); ++x)
      if (g[r][x] != w[r][x])
        return std::string(plane) + " row " + std::to_string(r) + " byte " + std::to_string(x) +
               ": got " + std::to_string(g[r][x]) + ", want " + std::to_string(w[r][x]);
  return {};
}

// One run of a member and of its model on the same source.
::testing::AssertionResult MatchesModel(const Member& member, const models::MemberModel& model,
                                        uint32_t width, int32_t height, const Layout& l,
                                        Random& random) {
  const size_t rows = Abs(height);
  const GuardSide side = l.guardBefore ? GuardSide::Before : GuardSide::After;
  FencedImage src(2 * size_t(width), rows, l.padding, side, l.fence);
  src.FillRandom(random);
  const auto untouched = src.Read(false);
  const uint64_t seed = random.Next();
  Destination got(model, width, rows, l, seed), want(model, width, rows, l, seed);

  const bool rs = l.reverseSource, rd = l.reverseDestination;
  const uint8_t* in = src.Origin(rs);
  const int32_t inStride = src.Stride(rs);
  if (member.planes) {
    model.toYuv420(want.y.Origin(rd), want.u.Origin(rd), want.v.Origin(rd), want.y.Stride(rd),
                   want.u.Stride(rd), in, inStride, width, height);
    member.planes(got.y.Origin(rd), got.u.Origin(rd), got.v.Origin(rd), got.y.Stride(rd),
                  got.u.Stride(rd), in, inStride, width, height);
  } else {
    model.rows(want.y.Origin(rd), want.y.Stride(rd), in, inStride, width, height);
    member.rows(got.y.Origin(rd), got.y.Stride(rd), in, inStride, width, height);
  }
  const bool x87 = test::X87ArithmeticWorks();

  std::string fault;
  if (!x87) fault = "the MMX state was left full";
  if (fault.empty() && !got.CanariesIntact()) fault = "a byte around the rows changed";
  if (fault.empty() && src.Read(false) != untouched) fault = "the source changed";
  if (fault.empty()) fault = FirstDifference(member.planes ? "Y" : "destination", got.y, want.y);
  if (fault.empty()) fault = FirstDifference("U", got.u, want.u);
  if (fault.empty()) fault = FirstDifference("V", got.v, want.v);
  if (fault.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << member.name << " width " << width << " height " << height << " padding " << l.padding
         << (l.fence == RowFence::EveryRow ? " every row fenced" : "")
         << (rs ? " source stride < 0" : "") << (rd ? " destination stride < 0" : "") << ": "
         << fault;
}

class PackedAcceleratedMember : public ::testing::TestWithParam<Member> {};

TEST_P(PackedAcceleratedMember, IsItsModelOnEverySizeAndLayout) {
  InitPixelFunctions();
  const Member& member = GetParam();
  const models::MemberModel* model = models::FindMemberModel(member.name);
  ASSERT_NE(model, nullptr) << member.name;
  ASSERT_EQ(member.planes != nullptr, model->toYuv420 != nullptr) << member.name;
  const int32_t heights[] = {0, 1, 2, 3, 4, 5, 9};
  Random random;
  for (const Layout& l : kLayouts)
    for (uint32_t width : test::kMatrixWidths)
      for (int32_t h : heights)
        for (int32_t sign : {1, -1}) {
          if (h == 0 && sign < 0) continue;
          auto r = MatchesModel(member, *model, width, sign * h, l, random);
          ASSERT_TRUE(r);
        }
}

INSTANTIATE_TEST_SUITE_P(FromYuy2AndUyvy, PackedAcceleratedMember, ::testing::ValuesIn(kMembers),
                         [](const ::testing::TestParamInfo<Member>& info) {
                           return std::string(info.param.name);
                         });

// Every Y, U and V through the groups of each byte order: the six-bit
// arithmetic of the models, saturation included. One row per U, every V
// with every Y, all in whole groups.
TEST(PackedAcceleratedMembers, GroupsGiveTheSixBitArithmeticForEveryInput) {
  InitPixelFunctions();
  const uint32_t pairs = 256 * 128, width = 2 * pairs;
  std::vector<uint8_t> src(4 * pairs), dst(4 * width);
  const Member members[] = {
      {"ConvertYuy2ToRgb32Mmx", nullptr, ConvertYuy2ToRgb32Mmx},
      {"ConvertUyvyToRgb32Mmx", nullptr, ConvertUyvyToRgb32Mmx},
      {"ConvertYuy2ToRgb32DeinterlaceSse", nullptr, ConvertYuy2ToRgb32DeinterlaceSse},
      {"ConvertUyvyToRgb32DeinterlaceSse", nullptr, ConvertUyvyToRgb32DeinterlaceSse}};
  for (const Member& m : members) {
    const bool uyvy = std::string(m.name).find("Uyvy") != std::string::npos;
    for (int u = 0; u < 256; ++u) {
      for (uint32_t j = 0; j < pairs; ++j) {
        const uint8_t y0 = uint8_t(2 * (j % 128)), y1 = uint8_t(y0 + 1), v = uint8_t(j / 128);
        const uint8_t group[2][4] = {{y0, uint8_t(u), y1, v}, {uint8_t(u), y0, v, y1}};
        std::copy(group[uyvy], group[uyvy] + 4, &src[4 * j]);
      }
      // One row: nothing to blend.
      m.rows(dst.data(), 0, src.data(), 0, width, 1);
      for (uint32_t x = 0; x < width; ++x) {
        const uint8_t y = uint8_t(x % 256), v = uint8_t(x / 256);
        const models::Bgr got{dst[4 * x], dst[4 * x + 1], dst[4 * x + 2]};
        ASSERT_EQ(got, models::SixBitBgr(y, uint8_t(u), v))
            << m.name << " Y " << int(y) << " U " << u << " V " << int(v);
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Worked values.

// Three source rows, each byte of row r equal to rowValues[r].
std::vector<uint8_t> ThreeRows(uint32_t width, const uint8_t (&rowValues)[3]) {
  std::vector<uint8_t> src;
  for (uint8_t value : rowValues) src.insert(src.end(), 2 * size_t(width), value);
  return src;
}

// Rows 0, 100, 201 blend to 100 in a group of the MMX members and to 101
// in a leftover pair; 255, 255, 255 to 254 and 255; 1, 1, 1 to 0 and 1.
// The SSE members round everywhere.
TEST(PackedAcceleratedMembers, InnerRowsBlendTruncatedInMmxGroupsAndRoundedElsewhere) {
  struct Case {
    uint8_t rows[3];
    uint8_t mmxGroup, rounded;
  };
  const Case cases[] = {{{0, 100, 201}, 100, 101}, {{255, 255, 255}, 254, 255}, {{1, 1, 1}, 0, 1}};
  struct Reorder {
    const char* name;
    ToRowsFn fn;
    bool truncates;
  };
  const Reorder members[] = {
      {"ConvertYuy2ToVyuyDeinterlaceMmx", ConvertYuy2ToVyuyDeinterlaceMmx, true},
      {"ConvertUyvyToYvyuDeinterlaceMmx", ConvertUyvyToYvyuDeinterlaceMmx, true},
      {"ConvertYuy2ToVyuyDeinterlaceSse", ConvertYuy2ToVyuyDeinterlaceSse, false},
      {"ConvertUyvyToYvyuDeinterlaceSse", ConvertUyvyToYvyuDeinterlaceSse, false},
  };
  const uint32_t width = 18;  // one block of 16 pixels and one pair
  for (const Reorder& m : members)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(m.name) + " centre row " + std::to_string(c.rows[1]));
      const std::vector<uint8_t> src = ThreeRows(width, c.rows);
      std::vector<uint8_t> dst(src.size(), 0xEE);
      m.fn(dst.data(), 2 * width, src.data(), 2 * width, width, 3);
      for (uint32_t x = 0; x < 2 * width; ++x) {
        EXPECT_EQ(dst[x], c.rows[0]) << "first row byte " << x;
        EXPECT_EQ(dst[2 * width + x], x < 32 && m.truncates ? c.mmxGroup : c.rounded)
            << "inner row byte " << x;
        EXPECT_EQ(dst[4 * width + x], c.rows[2]) << "last row byte " << x;
      }
    }
}

// A white frame (Y 235, U = V 128), ten pixels wide, three rows, to Rgb32:
// the first and last rows 253 in the group and 254 in the leftover pair;
// the inner row 252 in an MMX group (the truncating blend gives luma 234,
// chroma 128), 253 in an SSE group, 254 in the leftover pair.
TEST(PackedAcceleratedMembers, WhiteFrameToRgb32) {
  struct Rgb32Member {
    const char* name;
    ToRowsFn fn;
    bool uyvy;
    uint8_t innerGroup;
  };
  const Rgb32Member members[] = {
      {"ConvertYuy2ToRgb32DeinterlaceMmx", ConvertYuy2ToRgb32DeinterlaceMmx, false, 252},
      {"ConvertUyvyToRgb32DeinterlaceMmx", ConvertUyvyToRgb32DeinterlaceMmx, true, 252},
      {"ConvertYuy2ToRgb32DeinterlaceSse", ConvertYuy2ToRgb32DeinterlaceSse, false, 253},
      {"ConvertUyvyToRgb32DeinterlaceSse", ConvertUyvyToRgb32DeinterlaceSse, true, 253},
  };
  const uint32_t width = 10;
  for (const Rgb32Member& m : members) {
    SCOPED_TRACE(m.name);
    std::vector<uint8_t> src;
    for (int r = 0; r < 3; ++r)
      for (uint32_t j = 0; j < width / 2; ++j) {
        if (m.uyvy)
          src.insert(src.end(), {128, 235, 128, 235});
        else
          src.insert(src.end(), {235, 128, 235, 128});
      }
    std::vector<uint8_t> dst(3 * 4 * width, 0xEE);
    m.fn(dst.data(), 4 * width, src.data(), 2 * width, width, 3);
    for (uint32_t r = 0; r < 3; ++r)
      for (uint32_t x = 0; x < width; ++x) {
        const uint8_t want = x >= 8 ? 254 : r == 1 ? m.innerGroup : 253;
        const uint8_t* p = &dst[(r * width + x) * 4];
        EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}),
                  (std::vector<int>{want, want, want, 0}))
            << "row " << r << " pixel " << x;
      }
  }
}

// The chroma of a row pair whose rows carry U 10 and 11 (or 10 and 12) is
// 11 in a progressive group and leftover pair alike. In a filtered frame
// of four rows all of U 101, an MMX group gives 100 (the truncating blend
// and average) and the leftover pair 101; the SSE member 101 in both.
TEST(PackedAcceleratedMembers, ChromaAveragesOfARowPair) {
  struct Case {
    ToPlanesFn fn;
    const char* name;
    uint8_t upperU, lowerU, group, leftover;
  };
  const Case cases[] = {
      {ConvertYuy2ToYuv420Mmx, "ConvertYuy2ToYuv420Mmx", 10, 11, 11, 11},
      {ConvertYuy2ToYuv420Mmx, "ConvertYuy2ToYuv420Mmx", 10, 12, 11, 11},
      {ConvertYuy2ToYuv420DeinterlaceMmx, "ConvertYuy2ToYuv420DeinterlaceMmx", 101, 101, 100, 101},
      {ConvertYuy2ToYuv420DeinterlaceSse, "ConvertYuy2ToYuv420DeinterlaceSse", 101, 101, 101, 101},
  };
  const uint32_t width = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + std::string(" U ") + std::to_string(c.upperU) + " over " +
                 std::to_string(c.lowerU));
    // Rows 0 and 2 carry the upper U, rows 1 and 3 the lower.
    std::vector<uint8_t> src;
    for (int r = 0; r < 4; ++r)
      for (uint32_t j = 0; j < width / 2; ++j)
        src.insert(src.end(), {50, uint8_t(r % 2 ? c.lowerU : c.upperU), 60, 128});
    std::vector<uint8_t> y(4 * width), u(2 * width / 2, 0xEE), v(2 * width / 2, 0xEE);
    c.fn(y.data(), u.data(), v.data(), width, width / 2, src.data(), 2 * width, width, 4);
    for (uint32_t j = 0; j < width / 2; ++j)
      EXPECT_EQ(u[j], j < 4 ? c.group : c.leftover) << "pair " << j;
  }
}

}  // namespace
}  // namespace pelorin
