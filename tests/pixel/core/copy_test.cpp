/*
 * Checks the memory and plane copies, plain and deinterlacing, one table of function pointers per
 * group. Memory copies run between guard pages, and plane copies run inside canary images and are
 * compared with a scalar reference that handles negative heights and two blend formulas. Worked
 * values and a sweep then pin the rounding blend and the lower results of the Mmx member. The last
 * tests probe whether x87 arithmetic still works after a call. They depend on order: the state is
 * filled or used, probed, and emptied again before gtest reports anything.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pixel/core/copy.h"
#include "support/guarded_buffer.h"
#include "support/mmx_state.h"

namespace pelorin {
namespace {

using test::CanaryImage;
using test::GuardedBuffer;
using test::GuardSide;
using test::Random;

using CopyMemoryFn = void (*)(void*, const void*, uint32_t);
using CopyPlaneFn = void (*)(uint8_t*, int32_t, const uint8_t*, int32_t, uint32_t, int32_t);

// The name serves the failure trace only. A new member needs just a table row to run through every
// length, misalignment and guard side.
struct MemoryMember {
  const char* name;
  CopyMemoryFn fn;
};
const MemoryMember kMemoryMembers[] = {{"C", CopyMemoryC},
                                       {"Mmx", CopyMemoryMmx},
                                       {"Sse", CopyMemorySse},
                                       {"Sse2", CopyMemorySse2}};

TEST(CopyMemory, EveryMemberCopiesExactlyTheBytesAgainstGuardPages) {
  Random random;
  for (const auto& m : kMemoryMembers) {
    // The lengths bracket one and two 64-byte blocks by a byte on either side. 4099 is 64 whole
    // blocks and 3 leftover bytes, and 0 must touch nothing.
    for (uint32_t n : {0u, 1u, 7u, 63u, 64u, 65u, 127u, 128u, 129u, 200u, 1000u, 4099u}) {
      for (uint32_t misalign : {0u, 1u, 3u}) {
        for (GuardSide side : {GuardSide::After, GuardSide::Before}) {
          // The source sits flush against one guard page, the destination
          // against the other end, shifted by the misalignment.
          GuardedBuffer src(n + misalign, side);
          // Looping over both sides gives each buffer a turn at each end, so stepping outside is
          // tried before the first byte and after the last, for reads and for writes.
          GuardedBuffer dst(n + misalign,
                            side == GuardSide::After ? GuardSide::Before : GuardSide::After);
          random.Fill(src.data(), src.size());
          std::memset(dst.data(), 0xEE, dst.size());
          m.fn(dst.data() + misalign, src.data() + misalign, n);
          SCOPED_TRACE(std::string(m.name) + " n=" + std::to_string(n));
          EXPECT_EQ(std::memcmp(dst.data() + misalign, src.data() + misalign, n), 0);
          // The bytes skipped for misalignment lie inside the buffer, where no guard page can
          // notice a write. They must still hold the fill value.
          for (uint32_t i = 0; i < misalign; ++i) EXPECT_EQ(dst.data()[i], 0xEE);
        }
      }
    }
  }
}

// Reference copy written from the signed-height rule.
std::vector<uint8_t> ReferenceRows(const CanaryImage& src, uint32_t rowBytes, int32_t height,
                                   bool blend, bool truncating) {
  uint32_t n = height < 0 ? -height : height;
  // For a negative height, output row 0 is the source's last row. With height -3 the rows are read
  // in the order 2, 1, 0, and the neighbours in the blend follow that same order.
  auto read = [&](uint32_t r) { return src.row(height < 0 ? n - 1 - r : r); };
  std::vector<uint8_t> out(size_t(n) * rowBytes);
  for (uint32_t r = 0; r < n; ++r) {
    for (uint32_t x = 0; x < rowBytes; ++x) {
      int c = read(r)[x];
      int v = c;
      // The first and last rows lack a neighbour and are copied as they are, so heights of 1 or 2
      // never blend.
      if (blend && r > 0 && r + 1 < n) {
        int p = read(r - 1)[x], q = read(r + 1)[x];
        // Only whole groups of 8 bytes truncate. A 20-byte row has 16 truncating bytes and 4 that
        // round.
        bool inGroup = truncating && x < rowBytes / 8 * 8;
        // With p=10, c=11, q=13 the truncating form gives ((5+6)>>1)+5 = 10, and the rounding form
        // gives (10+13+1)>>1 = 12, then (12+11+1)>>1 = 12.
        v = inGroup ? (((p >> 1) + (q >> 1)) >> 1) + (c >> 1) : (((p + q + 1) >> 1) + c + 1) >> 1;
      }
      out[size_t(r) * rowBytes + x] = static_cast<uint8_t>(v);
    }
  }
  return out;
}

// The two flags choose the formula ReferenceRows applies. Without blend, truncating has no effect.
struct PlaneMember {
  const char* name;
  CopyPlaneFn fn;
  bool blend;
  bool truncating;
};
const PlaneMember kPlaneMembers[] = {
    {"CopyPlaneC", CopyPlaneC, false, false},
    {"CopyPlaneMmx", CopyPlaneMmx, false, false},
    {"CopyPlaneSse2", CopyPlaneSse2, false, false},
    {"CopyPlaneDeinterlaceC", CopyPlaneDeinterlaceC, true, false},
    {"CopyPlaneDeinterlaceMmx", CopyPlaneDeinterlaceMmx, true, true},
    {"CopyPlaneDeinterlaceSse", CopyPlaneDeinterlaceSse, true, false},
    {"CopyPlaneDeinterlaceSse2", CopyPlaneDeinterlaceSse2, true, false},
};

TEST(CopyPlane, EveryMemberMatchesItsReferenceInsideCanariesAndGuards) {
  Random random(7);
  for (const auto& m : kPlaneMembers) {
    for (uint32_t rowBytes : {0u, 1u, 5u, 8u, 15u, 16u, 17u, 20u, 63u, 64u, 65u, 130u, 257u}) {
      for (int32_t height : {0, 1, 2, 3, 5, -1, -2, -3, -5}) {
        for (size_t padding : {size_t(0), size_t(9)}) {
          uint32_t n = height < 0 ? -height : height;
          // Unaligned rows: padding 9 shifts every row start.
          CanaryImage src(rowBytes, n, padding);
          // The destination gets 3 more bytes of padding than the source, so the two images do not
          // share a row layout and a member has to keep their strides apart.
          CanaryImage dst(rowBytes, n, padding + 3);
          src.FillRandom(random);
          m.fn(dst.data(), dst.stride(), src.data(), src.stride(), rowBytes, height);
          auto expected = ReferenceRows(src, rowBytes, height, m.blend, m.truncating);
          SCOPED_TRACE(std::string(m.name) + " rowBytes=" + std::to_string(rowBytes) +
                       " height=" + std::to_string(height));
          // At rowBytes 0 there is nothing to compare, but the canary checks below still run.
          for (uint32_t r = 0; r < n && rowBytes > 0; ++r) {
            ASSERT_EQ(std::memcmp(dst.row(r), expected.data() + size_t(r) * rowBytes, rowBytes),
                      0)
                << "row " << r;
          }
          EXPECT_TRUE(dst.CanariesIntact());
          EXPECT_TRUE(src.CanariesIntact());
        }
      }
    }
  }
}

// Three rows p, c, q of equal bytes through one member.
int BlendOf(CopyPlaneFn fn, uint8_t p, uint8_t c, uint8_t q, uint32_t rowBytes = 16) {
  // Of three rows only the middle one has both neighbours, so its first byte is the blend. The
  // default of 16 bytes is two whole 8-byte groups; a width below 8 leaves only leftover bytes.
  std::vector<uint8_t> src(3 * rowBytes), dst(3 * rowBytes);
  std::memset(src.data(), p, rowBytes);
  std::memset(src.data() + rowBytes, c, rowBytes);
  std::memset(src.data() + 2 * rowBytes, q, rowBytes);
  fn(dst.data(), rowBytes, src.data(), rowBytes, rowBytes, 3);
  return dst[rowBytes];
}

TEST(CopyPlaneDeinterlace, WorkedBlendValues) {
  for (CopyPlaneFn fn : {CopyPlaneDeinterlaceC, CopyPlaneDeinterlaceSse, CopyPlaneDeinterlaceSse2}) {
    EXPECT_EQ(BlendOf(fn, 10, 11, 13), 12);
    // 255 in all three rows must stay 255: the intermediate sum is 511, which would wrap in 8-bit
    // arithmetic.
    EXPECT_EQ(BlendOf(fn, 255, 255, 255), 255);
    EXPECT_EQ(BlendOf(fn, 0, 1, 3), 2);
  }
  EXPECT_EQ(BlendOf(CopyPlaneDeinterlaceMmx, 10, 11, 13), 10);
  EXPECT_EQ(BlendOf(CopyPlaneDeinterlaceMmx, 255, 255, 255), 254);
  // Halving before adding drops the low bits: ((0>>1)+(3>>1))>>1 is 0 and 1>>1 is 0, two below the
  // rounding result. This is the largest gap the sweep below allows.
  EXPECT_EQ(BlendOf(CopyPlaneDeinterlaceMmx, 0, 1, 3), 0);
  // Leftover bytes of the Mmx member use the rounding blend.
  EXPECT_EQ(BlendOf(CopyPlaneDeinterlaceMmx, 10, 11, 13, 7), 12);
}

TEST(CopyPlaneDeinterlace, MmxIsNeverAboveAndAtMostTwoBelowTheRoundingBlend) {
  // Odd steps bring in both even and odd values of each input, which matters because the lost low
  // bits make the difference. Eight bytes per row keep the sampled byte inside a whole group.
  for (int p = 0; p < 256; p += 3) {
    for (int c = 0; c < 256; c += 5) {
      for (int q = 0; q < 256; q += 7) {
        int exact = (((p + q + 1) >> 1) + c + 1) >> 1;
        int mmx = BlendOf(CopyPlaneDeinterlaceMmx, p, c, q, 8);
        ASSERT_LE(mmx, exact);
        ASSERT_GE(mmx, exact - 2);
      }
    }
  }
}

// Leaves the MMX state full, as any MMX instruction does until emms.
void FillMmxState() { __asm__ volatile("pxor %%mm0, %%mm0" ::: "mm0"); }
void EmptyMmxState() { __asm__ volatile("emms"); }

TEST(MmxState, TheProbeSeesAFullState) {
  FillMmxState();
  // The result is saved and the state emptied before any expectation, so gtest never runs with the
  // MMX state full.
  const bool works = test::X87ArithmeticWorks();
  EmptyMmxState();
  EXPECT_FALSE(works);
  EXPECT_TRUE(test::X87ArithmeticWorks());
}

// Each call runs the member's MMX code: whole 64-byte blocks, whole 8-byte
// groups of inner rows.
struct MmxStateCase {
  const char* name;
  void (*call)(uint8_t* dst, const uint8_t* src);
};
// 200 bytes are three 64-byte blocks and 8 more. Rows of 100 bytes hold twelve 8-byte groups and 4
// leftover bytes, and three rows give the deinterlacing members one inner row. The buffers must
// hold 3 * 100 bytes.
const MmxStateCase kMmxStateCases[] = {
    {"CopyMemoryMmx", [](uint8_t* d, const uint8_t* s) { CopyMemoryMmx(d, s, 200); }},
    {"CopyMemorySse", [](uint8_t* d, const uint8_t* s) { CopyMemorySse(d, s, 200); }},
    {"CopyPlaneMmx", [](uint8_t* d, const uint8_t* s) { CopyPlaneMmx(d, 100, s, 100, 100, 3); }},
    {"CopyPlaneMmx upward",
     [](uint8_t* d, const uint8_t* s) { CopyPlaneMmx(d, 100, s, 100, 100, -3); }},
    {"CopyPlaneDeinterlaceMmx",
     [](uint8_t* d, const uint8_t* s) { CopyPlaneDeinterlaceMmx(d, 100, s, 100, 100, 3); }},
    {"CopyPlaneDeinterlaceSse",
     [](uint8_t* d, const uint8_t* s) { CopyPlaneDeinterlaceSse(d, 100, s, 100, 100, 3); }},
};

TEST(MmxState, EveryMmxAndSseCopyMemberEmptiesItAfterItsMmxCode) {
  uint8_t src[300] = {}, dst[300];
  for (const auto& c : kMmxStateCases) {
    c.call(dst, src);
    EXPECT_TRUE(test::X87ArithmeticWorks()) << c.name;
  }
}

// A member empties the state on every return, also when it copies nothing:
// entered with a full state, it must leave it empty.
const MmxStateCase kNothingToCopyCases[] = {
    {"CopyMemoryMmx", [](uint8_t* d, const uint8_t* s) { CopyMemoryMmx(d, s, 0); }},
    {"CopyMemorySse", [](uint8_t* d, const uint8_t* s) { CopyMemorySse(d, s, 0); }},
    {"CopyPlaneMmx", [](uint8_t* d, const uint8_t* s) { CopyPlaneMmx(d, 100, s, 100, 100, 0); }},
    {"CopyPlaneDeinterlaceMmx",
     [](uint8_t* d, const uint8_t* s) { CopyPlaneDeinterlaceMmx(d, 100, s, 100, 100, 0); }},
    {"CopyPlaneDeinterlaceSse",
     [](uint8_t* d, const uint8_t* s) { CopyPlaneDeinterlaceSse(d, 100, s, 100, 100, 0); }},
};

TEST(MmxState, EveryMmxAndSseCopyMemberEmptiesItWhenNothingIsCopied) {
  // Eight bytes are enough, as every case passes a length or a height of 0.
  uint8_t src[8] = {}, dst[8];
  for (const auto& c : kNothingToCopyCases) {
    // A call that copies nothing may run no MMX code at all, so starting from an empty state would
    // prove nothing. Filled first, the state is empty afterwards only if the member emptied it.
    FillMmxState();
    c.call(dst, src);
    const bool works = test::X87ArithmeticWorks();
    // Emptied here whatever the member did, so one that fails cannot disturb the report or the
    // next case.
    EmptyMmxState();
    EXPECT_TRUE(works) << c.name;
  }
}

}  // namespace
}  // namespace pelorin
