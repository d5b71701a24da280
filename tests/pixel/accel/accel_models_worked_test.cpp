// The worked frames of the accelerated converters, through the models by
// member name: each case a small frame, the member, and the bytes it must
// leave, worked by hand from the rules.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/accel_models.h"

namespace pelorin {
namespace {

using namespace test::models;

using Fill = std::function<uint8_t(uint32_t row, uint32_t column)>;

// Gives every sample of a plane the same value, so an expected byte depends only on the member's
// arithmetic and not on which source row or column it read.
Fill Flat(uint8_t value) {
  return [value](uint32_t, uint32_t) { return value; };
}
// Gives each row one value, ignoring the column. The lambda keeps its own copy of the list, so the
// Fill may outlive the argument. The list needs an entry for every row asked for: the frame height
// for luma, half of it for chroma.
Fill ByRow(std::vector<uint8_t> rows) {
  return [rows](uint32_t row, uint32_t) { return rows[row]; };
}

// A planar 4:2:0 frame with tight strides.
struct Planar {
  // The declaration order matters below: u must be built before v, because v takes its size from
  // u.
  uint32_t width, rows;
  std::vector<uint8_t> y, u, v;
  // Samples every plane once through its fill. Chroma dimensions are halved rounding down, so a
  // frame 17 wide has 8 chroma columns and its last luma column has no chroma sample of its own.
  // The luma fill sees luma coordinates, the two chroma fills see chroma coordinates.
  Planar(uint32_t w, uint32_t r, const Fill& luma, const Fill& cu, const Fill& cv)
      : width(w), rows(r), y(size_t(w) * r), u(size_t(w / 2) * (r / 2)), v(u.size()) {
    for (uint32_t i = 0; i < r; ++i)
      for (uint32_t x = 0; x < w; ++x) y[i * w + x] = luma(i, x);
    for (uint32_t j = 0; j < r / 2; ++j) {
      for (uint32_t k = 0; k < w / 2; ++k) {
        u[j * (w / 2) + k] = cu(j, k);
        v[j * (w / 2) + k] = cv(j, k);
      }
    }
  }
};

// A destination of `rows` rows of `stride` bytes, every byte 0xEE before.
struct Out {
  // May be longer than stride times the picture rows, which leaves room for guard bytes or for
  // chroma planes after the luma.
  std::vector<uint8_t> bytes;
  size_t stride;
  const uint8_t* At(uint32_t row, size_t offset) const { return &bytes[row * stride + offset]; }
  // Reads two bytes low byte first, whatever the byte order of the host. The offset is in bytes,
  // so pixel 7 of a 16-bit row is at offset 14.
  uint16_t Word(uint32_t row, size_t offset) const {
    return uint16_t(At(row, offset)[0] | (At(row, offset)[1] << 8));
  }
};

// An unknown name fails the test but does not stop it. The first model stands in so that the
// returned reference is valid, and any later mismatches then follow from that first failure.
const MemberModel& Model(const char* name) {
  const MemberModel* m = FindMemberModel(name);
  EXPECT_NE(m, nullptr) << name;
  return m ? *m : MemberModels().front();
}

// Runs one planar member over a fresh buffer of 0xEE and returns it. The height is passed apart
// from the frame because a negative one asks for a bottom-up picture, while f.rows stays positive.
// The source strides are the tight ones of the frame, and bytes sets the buffer size independently
// of stride.
Out RunPlanar(const char* name, const Planar& f, int32_t height, size_t stride, size_t bytes,
              uint32_t threshold = 0) {
  Out out{std::vector<uint8_t>(bytes, 0xEE), stride};
  const MemberModel& m = Model(name);
  const int32_t s = int32_t(stride), sY = int32_t(f.width), sUV = int32_t(f.width / 2);
  // Only the keyed signature takes a threshold; for the other members the argument has no effect.
  if (m.fromYuv420Key) {
    m.fromYuv420Key(out.bytes.data(), s, f.y.data(), f.u.data(), f.v.data(), sY, sUV, f.width,
                    height, threshold);
  } else {
    m.fromYuv420(out.bytes.data(), s, f.y.data(), f.u.data(), f.v.data(), sY, sUV, f.width,
                 height);
  }
  return out;
}

// Rows of a packed 4:2:2 frame, each pair's four bytes from `pair`.
std::vector<uint8_t> PackedFrame(uint32_t width, uint32_t rows,
                                 const std::function<void(uint32_t row, uint8_t*)>& pair) {
  // Starts as zeros, and the callback is handed the address of each pair's four bytes, so it alone
  // decides the byte order. For an odd width the last two bytes of a row would stay zero.
  std::vector<uint8_t> src(size_t(2 * width) * rows);
  for (uint32_t r = 0; r < rows; ++r)
    for (uint32_t k = 0; k < width / 2; ++k) pair(r, &src[r * 2 * width + 4 * k]);
  return src;
}

// The counterpart of RunPlanar for members that read a single packed source. The source stride is
// given by the caller in bytes, which is 2 * width for a PackedFrame.
Out RunRows(const char* name, const std::vector<uint8_t>& src, int32_t srcStride, uint32_t width,
            int32_t height, size_t stride, size_t bytes) {
  Out out{std::vector<uint8_t>(bytes, 0xEE), stride};
  Model(name).rows(out.bytes.data(), int32_t(stride), src.data(), srcStride, width, height);
  return out;
}

// ---------------------------------------------------------------------------
// From planar 4:2:0.

TEST(AccelModelWorked, FlatFrameOf201ThroughTheTruncatingPackedWriter) {
  // An odd value exposes truncation: halving before adding gives (201 >> 1) + (201 >> 1) = 200,
  // while a rounding average keeps 201. Width 24 makes one group of 16 pixels and four pairs left
  // over.
  const Planar f(24, 4, Flat(201), Flat(201), Flat(201));
  for (const char* name : {"ConvertYuv420ToYuy2DeinterlaceMmx", "ConvertYuv420ToYuy2DeinterlaceSse"}) {
    const bool mmx = std::string(name).ends_with("Mmx");
    const Out out = RunPlanar(name, f, 4, 48, 4 * 48);
    for (uint32_t r = 0; r < 4; ++r) {
      for (uint32_t x = 0; x < 24; ++x) {
        // Two pixels share four bytes, Y U Y V, so an even pixel has its luma in byte 0 and an odd
        // one in byte 2.
        const uint8_t* pair = out.At(r, 4 * (x / 2));
        const bool group = mmx && x < 16;
        // Luma is blended only in the inner rows 1 and 2; rows 0 and 3 are copied and keep 201.
        // Chroma is filtered in all four rows, so the two checks below have no row condition.
        EXPECT_EQ(pair[x % 2 ? 2 : 0], (r == 1 || r == 2) && group ? 200 : 201)
            << name << " luma row " << r << " pixel " << x;
        EXPECT_EQ(pair[1], group ? 200 : 201) << name << " U row " << r << " pixel " << x;
        EXPECT_EQ(pair[3], group ? 200 : 201) << name << " V row " << r << " pixel " << x;
      }
    }
  }
}

struct RgbCase {
  const char* member;
  uint32_t width;
  int32_t height;
  Fill luma, u, v;
  // Expected B, G, R of destination row r, pixel x.
  std::function<Bgr(uint32_t r, uint32_t x)> expected;
};

// The same colour gives slightly different bytes in a group and in the pairs left over, so each
// case has a width one pair beyond a whole number of groups: 10 = 8 + 2 for Mmx, 18 = 16 + 2 for
// Sse.
TEST(AccelModelWorked, RgbGroupsAndLeftoverPairs) {
  const RgbCase cases[] = {
      // Groups average the two chroma rows of the edge pairs by truncation
      // (150 by the six-bit arithmetic); the pairs left over take row 0.
      {"ConvertYuv420ToRgb32DeinterlaceMmx", 10, 4, Flat(128), ByRow({100, 200}),
       ByRow({100, 200}),
       [](uint32_t, uint32_t x) { return x < 8 ? Bgr{173, 103, 164} : Bgr{73, 164, 85}; }},
      // Rounding edge averages (105, 115) and the middle blend 110.
      {"ConvertYuv420ToRgb32DeinterlaceSse", 18, 6, Flat(128), ByRow({100, 110, 120}), Flat(128),
       [](uint32_t r, uint32_t x) {
         // The edge rows use (100 + 110 + 1) >> 1 = 105 in groups, and the last two rows use (110
         // + 120 + 1) >> 1 = 115. The middle rows blend ((100 + 120 + 1) >> 1) = 110 with 110. The
         // leftover pair has the same colour in the last rows as in the middle ones.
         if (r < 2) return x < 16 ? Bgr{83, 138, 129} : Bgr{73, 141, 130};
         if (r < 4) return x < 16 ? Bgr{93, 136, 129} : Bgr{94, 137, 130};
         return x < 16 ? Bgr{103, 134, 129} : Bgr{94, 137, 130};
       }},
      {"ConvertYuv420ToRgb32Mmx", 10, 2, Flat(235), Flat(128), Flat(128),
       [](uint32_t, uint32_t x) { return x < 8 ? Bgr{253, 253, 253} : Bgr{254, 254, 254}; }},
      {"ConvertYuv420ToRgb32DeinterlaceSse", 18, -4, Flat(235), Flat(128), Flat(128),
       [](uint32_t, uint32_t x) { return x < 16 ? Bgr{253, 253, 253} : Bgr{254, 254, 254}; }},
  };
  for (const RgbCase& c : cases) {
    // The frame is sized by the absolute height, while the signed one goes to the member to choose
    // the direction.
    const Planar f(c.width, uint32_t(std::abs(c.height)), c.luma, c.u, c.v);
    const size_t stride = 4 * c.width;
    const Out out = RunPlanar(c.member, f, c.height, stride, stride * f.rows);
    for (uint32_t r = 0; r < f.rows; ++r) {
      for (uint32_t x = 0; x < c.width; ++x) {
        const uint8_t* p = out.At(r, 4 * x);
        const Bgr want = c.expected(r, x);
        EXPECT_EQ((Bgr{p[0], p[1], p[2]}), want) << c.member << " row " << r << " pixel " << x;
        // These members leave the fourth byte at zero; the Luma and LumaKey members tested further
        // down put a value there.
        EXPECT_EQ(p[3], 0) << c.member;
      }
    }
  }
}

// The number of lumaRows is the frame height, so height must be that number or its negative.
struct FourthByteCase {
  const char* member;
  uint32_t width;
  int32_t height;
  std::vector<uint8_t> lumaRows;
  uint32_t threshold;
  // Expected fourth byte of destination row r, pixel x.
  std::function<int(uint32_t r, uint32_t x)> expected;
};

// With 21, 10, 21 a group truncates to ((10 + 10) >> 1) + 5 = 15 and the leftover pair rounds to
// (21 + 10 + 1) >> 1 = 16. In the Sse case row 2 averages its neighbours 10 and 20 to 15, then
// blends with 20 to 18. The ramp 50 to 200 is unchanged by blending, so the case with height -4
// shows the reversed row order alone.
TEST(AccelModelWorked, FourthBytesOfLumaAndKey) {
  const FourthByteCase cases[] = {
      {"ConvertYuv420ToRgb32LumaDeinterlaceMmx", 10, 4, {21, 10, 21, 21}, 0,
       [](uint32_t r, uint32_t x) { return r == 1 ? (x < 8 ? 15 : 16) : (r == 2 ? -1 : 21); }},
      {"ConvertYuv420ToRgb32LumaDeinterlaceSse", 18, 4, {20, 10, 20, 20}, 0,
       [](uint32_t r, uint32_t) { return std::vector<int>{20, 15, 18, 20}[r]; }},
      {"ConvertYuv420ToRgb32LumaDeinterlaceSse", 16, -4, {50, 100, 150, 200}, 0,
       [](uint32_t r, uint32_t) { return std::vector<int>{200, 150, 100, 50}[r]; }},
      {"ConvertYuv420ToRgb32LumaMmx", 10, 4, {50, 200, 50, 200}, 0,
       [](uint32_t r, uint32_t) { return r % 2 ? 200 : 50; }},
      {"ConvertYuv420ToRgb32LumaKeyMmx", 10, 4, {50, 200, 50, 200}, 100,
       [](uint32_t r, uint32_t) { return r % 2 ? 255 : 0; }},
  };
  for (const FourthByteCase& c : cases) {
    const Planar f(c.width, uint32_t(c.lumaRows.size()), ByRow(c.lumaRows), Flat(128), Flat(128));
    const size_t stride = 4 * c.width;
    const Out out = RunPlanar(c.member, f, c.height, stride, stride * f.rows, c.threshold);
    for (uint32_t r = 0; r < f.rows; ++r) {
      for (uint32_t x = 0; x < c.width; ++x) {
        // A negative expectation marks a byte the case makes no claim about, such as row 2 of the
        // first case.
        if (c.expected(r, x) < 0) continue;
        EXPECT_EQ(out.At(r, 4 * x)[3], c.expected(r, x)) << c.member << " row " << r << " pixel " << x;
      }
    }
  }
}

// The key is the luma above the threshold in groups and leftover pairs.
TEST(AccelModelWorked, LumaKeyThresholds) {
  // The first eight values form a group and the last two the leftover pair. 16 and 17 lie on
  // either side of the threshold 16, and 254 and 255 do the same at the top of the range.
  const std::vector<uint8_t> lumas = {0, 1, 16, 17, 254, 255, 16, 17, 0, 17};
  const Planar f(10, 2, [&](uint32_t, uint32_t x) { return lumas[x]; }, Flat(128), Flat(128));
  for (uint32_t threshold : {0u, 16u, 254u, 255u, 256u, 0xFFFFFFFFu}) {
    const Out out = RunPlanar("ConvertYuv420ToRgb32LumaKeyMmx", f, 2, 40, 80, threshold);
    for (uint32_t x = 0; x < 10; ++x) {
      // The comparison is strict: at threshold 16, luma 16 gives 0 and 17 gives 255, and at 255 no
      // pixel passes. A threshold above 255 does not fit a byte and turns every pixel to 255,
      // which is why 256 and 0xFFFFFFFF are tried as well.
      const int want = threshold > 255 || lumas[x] > threshold ? 255 : 0;
      EXPECT_EQ(out.At(0, 4 * x)[3], want) << "threshold " << threshold << " pixel " << x;
      EXPECT_EQ(out.At(1, 4 * x)[3], want) << "threshold " << threshold << " pixel " << x;
    }
  }
}

// The frame height comes from the number of lumaRows, and these cases use positive heights only.
struct LumaRowsCase {
  const char* member;
  uint32_t width;
  std::vector<uint8_t> lumaRows;
  // Expected luma of output row r, pixel x; -1 where not stated.
  std::function<int(uint32_t r, uint32_t x)> expected;
};

// Each inner row is ((above + below + 1) >> 1) averaged with itself, rounding again. For 0, 0, 255
// that is 128 and then (128 + 0 + 1) >> 1 = 64; for 0, 255, 255 it is 192. The first and last rows
// are copied. Truncating groups turn constant 255 into 127 + 127 = 254.
TEST(AccelModelWorked, PackedWriterLumaRows) {
  const LumaRowsCase cases[] = {
      {"ConvertYuv420ToYuy2DeinterlaceSse", 18, {0, 0, 255, 255, 0, 0, 255, 255},
       [](uint32_t r, uint32_t) { return std::vector<int>{0, 64, 192, 192, 64, 64, 192, 255}[r]; }},
      // A thin line blends to 127 in groups and 128 in the pair left over.
      {"ConvertYuv420ToYuy2DeinterlaceMmx", 18, {0, 255, 0, 0},
       [](uint32_t r, uint32_t x) { return r == 1 ? (x < 16 ? 127 : 128) : (r == 0 ? 0 : -1); }},
      {"ConvertYuv420ToUyvyDeinterlaceMmx", 18, {255, 255, 255, 255},
       [](uint32_t r, uint32_t x) { return (r == 0 || r == 3 || x >= 16) ? 255 : 254; }},
  };
  for (const LumaRowsCase& c : cases) {
    const Planar f(c.width, uint32_t(c.lumaRows.size()), ByRow(c.lumaRows), Flat(90), Flat(160));
    const size_t stride = 2 * c.width;
    const Out out = RunPlanar(c.member, f, int32_t(f.rows), stride, stride * f.rows);
    // Uyvy puts luma in the odd bytes, the other order in the even ones.
    const bool uyvy = std::string(c.member).find("Uyvy") != std::string::npos;
    for (uint32_t r = 0; r < f.rows; ++r) {
      for (uint32_t x = 0; x < c.width; ++x) {
        if (c.expected(r, x) < 0) continue;
        EXPECT_EQ(out.At(r, 2 * x + (uyvy ? 1 : 0))[0], c.expected(r, x))
            << c.member << " row " << r << " pixel " << x;
      }
    }
  }
}

// Distinct U and V values show a swap of the two at once. Both are even, so halving first loses
// nothing: 50 gives 25 + 25 = 50.
TEST(AccelModelWorked, PackedByteOrdersCarryTheChroma) {
  const Planar f(18, 8, [](uint32_t r, uint32_t x) { return uint8_t(r * 20 + x); }, Flat(50),
                 Flat(200));
  for (const char* name : {"ConvertYuv420ToYvyuDeinterlaceSse", "ConvertYuv420ToVyuyDeinterlaceSse",
                           "ConvertYuv420ToYvyuDeinterlaceMmx"}) {
    // Vyuy has V in byte 0 and U in byte 2; Yvyu has them in bytes 1 and 3.
    const bool vyuy = std::string(name).find("Vyuy") != std::string::npos;
    const Out out = RunPlanar(name, f, 8, 36, 36 * 8);
    for (uint32_t r = 0; r < 8; ++r) {
      for (uint32_t k = 0; k < 9; ++k) {
        const uint8_t* p = out.At(r, 4 * k);
        // Flat chroma of even values: the truncating filters keep it too.
        EXPECT_EQ(p[vyuy ? 0 : 1], 200) << name << " row " << r << " pair " << k;
        EXPECT_EQ(p[vyuy ? 2 : 3], 50) << name << " row " << r << " pair " << k;
      }
    }
  }
}

TEST(AccelModelWorked, PlaneMembersBlendGroupsByTruncation) {
  // Yv12, width 12: luma bytes 0-7 of inner rows truncate, 8-11 round; the
  // six-byte chroma rows have no group and round.
  const Planar f(12, 4, [](uint32_t r, uint32_t x) { return uint8_t(r % 2 ? 10 + x : 31 + 3 * x); },
                 [](uint32_t j, uint32_t k) { return uint8_t(j ? 7 : 100 + k); },
                 [](uint32_t j, uint32_t k) { return uint8_t(j ? 201 : 3 * k); });
  // Six rows of 12 bytes hold the whole picture: 48 of luma, then 12 of V and 12 of U.
  const Out out = RunPlanar("ConvertYuv420ToYv12DeinterlaceMmx", f, 4, 12, 12 * 6);
  auto luma = [&](uint32_t r, uint32_t x) { return f.y[r * 12 + x]; };
  for (uint32_t r = 1; r < 3; ++r) {
    for (uint32_t x = 0; x < 12; ++x) {
      const int p = luma(r - 1, x), c = luma(r, x), n = luma(r + 1, x);
      // Row 1, byte 0 has 31 above and below and 10 itself: the group form gives ((15 + 15) >> 1)
      // + 5 = 20, where the rounding form would give 21. Byte 8 has 55, 18, 55 and rounds to 37.
      const int want = x < 8 ? (((p >> 1) + (n >> 1)) >> 1) + (c >> 1)
                             : ((((p + n + 1) >> 1) + c + 1) >> 1);
      EXPECT_EQ(*out.At(r, x), want) << "row " << r << " byte " << x;
    }
  }
  // Two chroma rows: both copied; V first, at 4 x 12 bytes, stride 6.
  for (uint32_t k = 0; k < 6; ++k) {
    EXPECT_EQ(out.bytes[48 + k], f.v[k]);
    EXPECT_EQ(out.bytes[48 + 6 + k], f.v[6 + k]);
    EXPECT_EQ(out.bytes[48 + 12 + k], f.u[k]);
  }
}

// The UV plane starts at the height rounded up to a multiple of 16, so heights 4 and 6 both put it
// at row 16 and height 270 puts it at row 272. U comes first in each pair.
TEST(AccelModelWorked, Nv12PlanesOfTheMmxMembers) {
  {
    // Width 6, height 4: UV rows are the chroma rows unfiltered.
    const Planar f(6, 4, Flat(9), [](uint32_t j, uint32_t k) { return uint8_t(10 * j + k); },
                   [](uint32_t j, uint32_t k) { return uint8_t(100 + 10 * j + k); });
    // The stride of 8 leaves two bytes beyond the six of a row, and the 0xEE check below shows
    // that the first of them is not written.
    const Out out = RunPlanar("ConvertYuv420ToNv12DeinterlaceMmx", f, 4, 8, 8 * 18);
    for (uint32_t j = 0; j < 2; ++j) {
      for (uint32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(*out.At(16 + j, 2 * k), 10 * j + k);
        EXPECT_EQ(*out.At(16 + j, 2 * k + 1), 100 + 10 * j + k);
      }
      EXPECT_EQ(*out.At(16 + j, 6), 0xEE);
    }
  }
  {
    // Width 20, height 6: every pair of UV row 1 is the rounding blend.
    const Planar f(20, 6, Flat(9), [](uint32_t j, uint32_t k) { return uint8_t(j == 1 ? 0 : 1 + k); },
                   [](uint32_t j, uint32_t k) { return uint8_t(j * 101 + k); });
    const Out out = RunPlanar("ConvertYuv420ToNv12DeinterlaceMmx", f, 6, 20, 20 * 19);
    for (uint32_t k = 0; k < 10; ++k) {
      // U has 1 + k in the outer chroma rows and 0 in the middle, so pair 0 is (1 + 0 + 1) >> 1 =
      // 1, where truncation would give 0. V climbs by 101 a row, so its blend is the middle row
      // itself, 101 + k.
      const int u = (((1 + k + 1 + k + 1) >> 1) + 0 + 1) >> 1;
      const int v = (((k + 202 + k + 1) >> 1) + 101 + k + 1) >> 1;
      EXPECT_EQ(*out.At(16 + 1, 2 * k), u) << "pair " << k;
      EXPECT_EQ(*out.At(16 + 1, 2 * k + 1), v) << "pair " << k;
    }
  }
  {
    // Width 40, height 270: 135 UV rows of 20 pairs at row 272.
    const Planar f(40, 270, Flat(5), Flat(6), Flat(7));
    // 408 rows are one more than the 272 + 135 = 407 the picture needs, so the last row serves as
    // a guard.
    const Out out = RunPlanar("ConvertYuv420ToNv12Mmx", f, 270, 48, 48 * 408);
    for (uint32_t row = 270; row < 408; ++row) {
      for (uint32_t b = 0; b < 48; ++b) {
        // Everything from row 270 that is not chroma must stay 0xEE: the two rows between the
        // planes, the eight bytes of padding in each row, and the guard row.
        const bool uv = row >= 272 && row < 272 + 135 && b < 40;
        EXPECT_EQ(*out.At(row, b), uv ? (b % 2 ? 7 : 6) : 0xEE) << "row " << row << " byte " << b;
      }
    }
  }
}

// Nothing past a row's last pixel, even with rows that touch.
TEST(AccelModelWorked, Rgb24WritesExactlyItsPixels) {
  const Planar f(8, 2, Flat(100), Flat(90), Flat(140));
  // Two rows of 24 bytes fill 48, and byte 48 is a guard. Byte 47 must have changed, so a member
  // that stops short of the last pixel fails as well.
  const Out out = RunPlanar("ConvertYuv420ToRgb24Mmx", f, 2, 24, 49);
  EXPECT_EQ(out.bytes[48], 0xEE);
  EXPECT_NE(out.bytes[47], 0xEE);
  // Of 17 pixels only 16 are written, as eight whole pairs. Bytes 48 to 50 of the odd pixel and
  // the padding byte 51 therefore stay untouched, in both directions.
  const Planar g(17, 4, Flat(100), Flat(90), Flat(140));
  for (int32_t h : {4, -4}) {
    const Out odd = RunPlanar("ConvertYuv420ToRgb24DeinterlaceMmx", g, h, 52, 52 * 4);
    for (uint32_t r = 0; r < 4; ++r)
      for (size_t b = 48; b < 52; ++b) EXPECT_EQ(*odd.At(r, b), 0xEE) << "row " << r << " byte " << b;
  }
}

// ---------------------------------------------------------------------------
// From packed 4:2:2.

TEST(AccelModelWorked, PackedSourceGroupsAndLeftoverPairs) {
  // Expected colours are in B, G, R order. Groups are the first eight pixels and the leftover is
  // the single pair after them.
  struct Case {
    const char* member;
    uint8_t y, u, v;
    Bgr group, leftover;
  };
  const Case cases[] = {
      {"ConvertYuy2ToRgb32Mmx", 235, 128, 128, {253, 253, 253}, {254, 254, 254}},
      {"ConvertYuy2ToRgb32Mmx", 128, 128, 128, {129, 129, 129}, {130, 130, 130}},
      {"ConvertUyvyToRgb32Mmx", 16, 128, 128, {0, 0, 0}, {0, 0, 0}},
      {"ConvertUyvyToRgb32Mmx", 82, 90, 240, {0, 0, 254}, {0, 0, 255}},
      {"ConvertYuy2ToRgb32DeinterlaceSse", 255, 255, 255, {255, 123, 255}, {255, 125, 255}},
  };
  for (const Case& c : cases) {
    const bool uyvy = std::string(c.member).find("Uyvy") != std::string::npos;
    const auto src = PackedFrame(10, 2, [&](uint32_t, uint8_t* p) {
      const uint8_t yuy2[4] = {c.y, c.u, c.y, c.v}, uyvyBytes[4] = {c.u, c.y, c.v, c.y};
      // Both source orders are built from the same Y, U, V, so a case differs between them only in
      // the member it names.
      for (int i = 0; i < 4; ++i) p[i] = uyvy ? uyvyBytes[i] : yuy2[i];
    });
    const Out out = RunRows(c.member, src, 20, 10, 2, 40, 80);
    for (uint32_t x = 0; x < 10; ++x) {
      const uint8_t* p = out.At(1, 4 * x);
      EXPECT_EQ((Bgr{p[0], p[1], p[2]}), x < 8 ? c.group : c.leftover) << c.member << " pixel " << x;
    }
  }
  // 16-bit words of a group.
  const auto red = PackedFrame(8, 1, [](uint32_t, uint8_t* p) { p[0] = 81, p[1] = 90, p[2] = 81, p[3] = 240; });
  // Pure red fills just the red field: the top five bits in 565, and the five below a clear top
  // bit in 555. The 555 check reads offset 14, the last pixel of the group.
  EXPECT_EQ(RunRows("ConvertYuy2ToRgb565Mmx", red, 16, 8, 1, 16, 16).Word(0, 0), 0xF800);
  EXPECT_EQ(RunRows("ConvertYuy2ToRgb555Mmx", red, 16, 8, 1, 16, 16).Word(0, 14), 0x7C00);
  const auto white = PackedFrame(8, 2, [](uint32_t, uint8_t* p) { p[0] = 255, p[1] = 128, p[2] = 255, p[3] = 128; });
  EXPECT_EQ(RunRows("ConvertYuy2ToRgb565DeinterlaceSse", white, 16, 8, 2, 16, 32).Word(1, 0), 0xFFFF);
  EXPECT_EQ(RunRows("ConvertYuy2ToRgb555DeinterlaceSse", white, 16, 8, 2, 16, 32).Word(1, 2), 0x7FFF);
}

// Rows 0, 100, 201 give ((0 + 100) >> 1) + 50 = 100 in a truncating group, and 101 when rounded:
// (0 + 201 + 1) >> 1 = 101, then (101 + 100 + 1) >> 1 = 101. Constant rows of 1 even drop to 0,
// because each half is 0. Filling all four bytes alike makes the result independent of the byte
// order.
TEST(AccelModelWorked, PackedSourceBlendsOfGroupsAndLeftoverPairs) {
  struct Case {
    const char* member;
    std::vector<uint8_t> rows;  // every byte of source row r
    int group, leftover;        // every byte of the inner row
  };
  const Case cases[] = {
      {"ConvertYuy2ToYvyuDeinterlaceMmx", {0, 100, 201}, 100, 101},
      {"ConvertYuy2ToYvyuDeinterlaceMmx", {255, 255, 255}, 254, 255},
      {"ConvertUyvyToVyuyDeinterlaceMmx", {255, 255, 255}, 254, 255},
      {"ConvertUyvyToYvyuDeinterlaceSse", {0, 100, 201}, 101, 101},
      {"ConvertYuy2ToYuy2DeinterlaceMmx", {1, 1, 1}, 0, 1},
  };
  for (const Case& c : cases) {
    const auto src = PackedFrame(18, 3, [&](uint32_t r, uint8_t* p) {
      for (int i = 0; i < 4; ++i) p[i] = c.rows[r];
    });
    const Out out = RunRows(c.member, src, 36, 18, 3, 36, 108);
    // A copy groups 8 bytes, a reorder 32: either way 32 of the 36.
    const size_t groupEnd = 32;
    for (size_t b = 0; b < 36; ++b) {
      // The first and last rows have a neighbour on one side only and are copied exactly, groups
      // included.
      EXPECT_EQ(*out.At(0, b), c.rows[0]) << c.member;
      EXPECT_EQ(*out.At(2, b), c.rows[2]) << c.member;
      EXPECT_EQ(*out.At(1, b), b < groupEnd ? c.group : c.leftover) << c.member << " byte " << b;
    }
  }
}

// The blend comes before the colour conversion, so its loss carries through: luma 235 becomes
// ((117 + 117) >> 1) + 117 = 234 in the inner rows, and the group's blue falls from 253 to 252.
// Chroma 128 is even and survives. The leftover pair rounds, so it is 254 in every row.
TEST(AccelModelWorked, PackedSourceWhiteFrameToRgb) {
  const auto src = PackedFrame(10, 4, [](uint32_t, uint8_t* p) { p[0] = 128, p[1] = 235, p[2] = 128, p[3] = 235; });
  const Out out = RunRows("ConvertUyvyToRgb32DeinterlaceMmx", src, 20, 10, 4, 40, 160);
  for (uint32_t r = 0; r < 4; ++r) {
    const bool inner = r == 1 || r == 2;
    for (uint32_t x = 0; x < 10; ++x)
      EXPECT_EQ(*out.At(r, 4 * x), x < 8 ? (inner ? 252 : 253) : 254) << "row " << r << " pixel " << x;
  }
}

// Each output chroma row averages two source rows. The plain members round up: 10 and 11 give 11,
// 1 and 2 give 2. The Mmx deinterlacing groups truncate, so 101 with 101 gives 50 + 50 = 100.
TEST(AccelModelWorked, PackedSourceToPlanarChroma) {
  struct Case {
    const char* member;
    int32_t height;
    std::vector<uint8_t> uRows;
    uint8_t group, leftover;
  };
  const Case cases[] = {
      {"ConvertYuy2ToYuv420Mmx", 2, {10, 11}, 11, 11},
      {"ConvertYuy2ToYuv420Mmx", 2, {10, 12}, 11, 11},
      {"ConvertUyvyToYuv420Mmx", 2, {1, 2}, 2, 2},
      // The blended second row is 101 as well: 100 in groups, 101 after.
      {"ConvertYuy2ToYuv420DeinterlaceMmx", 4, {101, 101, 101, 101}, 100, 101},
      {"ConvertYuy2ToYuv420DeinterlaceSse", 4, {101, 101, 101, 101}, 101, 101},
  };
  for (const Case& c : cases) {
    const bool uyvy = std::string(c.member).find("Uyvy") != std::string::npos;
    const uint32_t rows = uint32_t(c.uRows.size());
    const auto src = PackedFrame(10, rows, [&](uint32_t r, uint8_t* p) {
      // Places U, V and the two lumas for either order. The last index is 3 for Uyvy and 2 for
      // Yuy2, the second luma byte in both.
      p[uyvy ? 0 : 1] = c.uRows[r], p[uyvy ? 1 : 0] = 30, p[uyvy ? 2 : 3] = 60, p[3 - (uyvy ? 0 : 1)] = 30;
    });
    std::vector<uint8_t> y(10 * rows, 0xEE), u(5 * rows / 2, 0xEE), v(u.size(), 0xEE);
    Model(c.member).toYuv420(y.data(), u.data(), v.data(), 10, 5, src.data(), 20, 10, c.height);
    // Only the first chroma row is compared: four pairs from the group of eight pixels, then the
    // one left over.
    for (uint32_t k = 0; k < 5; ++k) EXPECT_EQ(u[k], k < 4 ? c.group : c.leftover) << c.member << " pair " << k;
  }
  // Height 5: four rows read, Y rows 0-3 and chroma rows 0 and 1 written.
  const auto src = PackedFrame(4, 5, [](uint32_t r, uint8_t* p) { p[0] = uint8_t(r), p[1] = 1, p[2] = 2, p[3] = 3; });
  // Five rows of luma and one spare chroma byte are allocated, so a write for the fifth source row
  // would show as a changed 0xEE.
  std::vector<uint8_t> y(20, 0xEE), u(5, 0xEE), v(5, 0xEE);
  Model("ConvertYuy2ToYuv420Mmx").toYuv420(y.data(), u.data(), v.data(), 4, 2, src.data(), 8, 4, 5);
  // The source luma of a pair is its row number and then 2, so even columns identify the source
  // row and odd ones are constant.
  for (uint32_t x = 0; x < 20; ++x) EXPECT_EQ(y[x], x < 16 ? (x % 2 ? 2 : x / 4) : 0xEE) << x;
  EXPECT_EQ(u, (std::vector<uint8_t>{1, 1, 1, 1, 0xEE}));
  EXPECT_EQ(v, (std::vector<uint8_t>{3, 3, 3, 3, 0xEE}));
}

// ---------------------------------------------------------------------------
// From Nv12.

TEST(AccelModelWorked, Nv12SourceRows) {
  // Width 10, height -4: six-bit groups of 8, then a table pair; luma row
  // 0 lands on the last destination row.
  std::vector<uint8_t> src(10 * 6);
  // Only source row 0 is bright, so finding it in destination row 3 proves the reversal. The
  // source chroma follows the four luma rows directly, from byte 40, and is neutral.
  for (uint32_t r = 0; r < 4; ++r)
    for (uint32_t x = 0; x < 10; ++x) src[r * 10 + x] = r == 0 ? 235 : 16;
  for (uint32_t b = 40; b < 60; ++b) src[b] = 128;
  std::vector<uint8_t> out(30 * 4, 0xEE);
  ConvertNv12ToRgb24Mmx(out.data(), 30, src.data(), 10, 10, -4);
  for (uint32_t x = 0; x < 10; ++x) {
    EXPECT_EQ(out[3 * 30 + 3 * x], x < 8 ? 253 : 254) << x;
    EXPECT_EQ(out[3 * x], 0) << x;
  }
  // Height 1 writes nothing; width 7 writes six pixels a row.
  std::vector<uint8_t> one(30, 0xEE);
  ConvertNv12ToRgb24C(one.data(), 30, src.data(), 10, 10, 1);
  EXPECT_EQ(one, std::vector<uint8_t>(30, 0xEE));
  std::vector<uint8_t> seven(21 * 2, 0xEE);
  // The same bytes are read again with a stride of 7, so the colours mean nothing here; only which
  // bytes get written is tested. The seventh pixel has no partner and keeps its 0xEE.
  ConvertNv12ToRgb24C(seven.data(), 21, src.data(), 7, 7, 2);
  for (uint32_t r = 0; r < 2; ++r) {
    EXPECT_NE(seven[r * 21 + 17], 0xEE);
    for (uint32_t b = 18; b < 21; ++b) EXPECT_EQ(seven[r * 21 + b], 0xEE);
  }
}

// The two fields are stored apart and must come out interleaved. Rows are produced in whole fours:
// 482 gives 480 rows and leaves the last two alone, while heights 2 and 3 write nothing.
TEST(AccelModelWorked, Nv12FieldsWeaveTheirRows) {
  for (int32_t h : {480, 482, 2, 3}) {
    const uint32_t rows = uint32_t(h);
    const Nv12FieldAreas a = Nv12FieldsLayout(rows);
    // Starts as neutral 128 so that chroma adds no colour. At least one row is allocated, which
    // keeps the buffer from being empty at the smallest heights.
    std::vector<uint8_t> src(4 * std::max(Nv12SourceRows(Format::Nv12Fields, rows), 1u), 128);
    // Luma of buffer row b is b mod 200 + 16: each output row shows which
    // row it came from.
    for (uint32_t b = 0; b < a.field1Chroma && b * 4 < src.size(); ++b)
      for (uint32_t x = 0; x < 4; ++x) src[b * 4 + x] = uint8_t(b % 200 + 16);
    std::vector<uint8_t> out(12 * rows, 0xEE);
    ConvertNv12FieldsToRgb24C(out.data(), 12, src.data(), 4, 4, h);
    for (uint32_t r = 0; r < rows; ++r) {
      const uint8_t* p = &out[r * 12];
      if (r >= 4 * (rows / 4)) {
        EXPECT_EQ(p[0], 0xEE) << "height " << h << " row " << r;
        continue;
      }
      // Even output rows come from the first field and odd ones from the second, so output row 5
      // is row 2 of the second field, at buffer row field2Luma + 2.
      const uint32_t fieldRow = r / 2, buffer = (r % 2 ? a.field2Luma : 0) + fieldRow;
      EXPECT_EQ(p[0], TableBgr(uint8_t(buffer % 200 + 16), 128, 128).b) << "height " << h << " row " << r;
    }
  }
}

}  // namespace
}  // namespace pelorin
