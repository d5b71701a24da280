// Every allocation of a scaling surface operation failed in turn: the call
// either succeeds with the right pixels or answers a negative status with
// the surface as it was, and nothing leaks.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "../surface_fixtures.h"
#include "component/base/plx_unknown.h"
#include "support/failing_alloc.h"

namespace pelorin {

namespace {

using test::AllocationsSeen;
using test::FailNthAllocation;
using surface_test::Desc;
using surface_test::DescOf;
using surface_test::MakeSurface;

// Runs a queued resize, a scaling blit, a stretch into caller memory and a composition over and
// over, failing a later allocation each time until a run finishes with none failed. Each test
// hands SweepOperationAllocations a body that builds fresh surfaces, records their state, arms the
// failure, makes the call and disarms before it checks. A negative status is held against the
// state from before the call, any other status against known pixels. Live object counts taken
// around the whole sweep show whether a failed run left an object behind.
constexpr uint8_t kColour[4] = {10, 120, 230, 40};

// As ForEachAllocationFailure, with the fixtures made before the failure is
// armed: body(arm, disarm) builds its surfaces, calls arm(), runs the
// operation, calls disarm(), then checks. Returns how many runs failed one.
template <class Body>
int64_t SweepOperationAllocations(Body body) {
  // An operation that makes three allocations runs four times: k = 1, 2 and 3 each fail one, k = 4
  // is not reached, so the sweep ends and returns 3. A body that returns before it calls disarm
  // also leaves reached false and ends the sweep.
  for (int64_t k = 1;; ++k) {
    bool reached = false;
    body([k] { FailNthAllocation(k); },
         [k, &reached] {
           // The count is read before the failure is disarmed and before the body's checks, whose
           // own vectors allocate too and would otherwise count as the operation's.
           reached = AllocationsSeen() >= k;
           FailNthAllocation(0);
         });
    FailNthAllocation(0);
    if (!reached) return k - 1;
  }
}

std::vector<uint8_t> Bytes(CPelorinBuffer* s) {
  return std::vector<uint8_t>(s->Buffer(), s->Buffer() + s->BufferSize());
}

// Compares whole structs byte by byte. DescOf starts from a zeroed descriptor, so a field that
// GetDesc leaves alone is equal on both sides.
bool SameDesc(const PelorinDesc& a, const PelorinDesc& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A top-down RGB32 surface of one colour: nearest resampling of it gives
// that colour again, so a success is checked without a model of the filter
// (the filtering modes' weights need not keep a flat colour exactly).
CPelorinBuffer* UniformRgb32(int32_t w, int32_t h) {
  CPelorinBuffer* s = MakeSurface(Desc(SurfaceFormatRgb32, w, h));
  // Desc gives RGB32 a pitch of exactly 4 x width, so i % 4 is the byte's place within its pixel
  // on every row.
  for (int32_t i = 0; i < s->BufferSize(); ++i) s->Buffer()[i] = kColour[i % 4];
  return s;
}

CPelorinBuffer* UniformMask(int32_t w, int32_t h, uint8_t value) {
  CPelorinBuffer* m = MakeSurface(Desc(SurfaceFormatGray8, w, h, (w + 3) / 4 * 4));
  std::memset(m->Buffer(), value, static_cast<size_t>(m->BufferSize()));
  return m;
}

bool RgbPixelIs(const uint8_t* p) { return std::memcmp(p, kColour, 4) == 0; }

// Holds copies and no reference, so the surface must still be alive when Matches reads it again.
struct Snapshot {
  std::vector<uint8_t> bytes;
  PelorinDesc desc;
  explicit Snapshot(CPelorinBuffer* s) : bytes(Bytes(s)), desc(DescOf(s)) {}
  bool Matches(CPelorinBuffer* s) const { return bytes == Bytes(s) && SameDesc(desc, DescOf(s)); }
};

TEST(ScaledOperationFailure, QueuedResizeKeepsSurfaceAndMask) {
  for (int32_t keepAspect : {0, 1}) {
    for (int32_t mode : {ResizeBilinear, ResizeAreaAverage, ResizeNearest}) {
      SCOPED_TRACE(testing::Message() << "keepAspect " << keepAspect << " mode " << mode);
      const int64_t live = Plivox::LiveObjectCount();
      int64_t failures = 0, successes = 0;
      SweepOperationAllocations([&](auto arm, auto disarm) {
        CPelorinBuffer* s = UniformRgb32(16, 12);
        CPelorinBuffer* m = UniformMask(16, 12, 77);
        ASSERT_EQ(kPelorinOk, s->SetAlphaMask(m));
        // Taken before arm(), because copying the bytes allocates and would shift which allocation
        // of the resize is the k-th.
        const Snapshot before(s), maskBefore(m);
        // Area averaging gets a shrink in both directions, 16 x 12 to 5 x 4; the other modes widen
        // to 23 and lower to 9 in one call.
        const int32_t w = mode == ResizeAreaAverage ? 5 : 23, h = mode == ResizeAreaAverage ? 4 : 9;
        arm();
        int32_t status = s->QueueResize(w, h, keepAspect, mode);
        // Either step may hit the failed allocation, so the two share one status and Flush runs
        // only if the resize was queued.
        if (status >= 0) status = s->Flush();
        disarm();
        if (status < 0) {
          ++failures;
          EXPECT_TRUE(before.Matches(s));
          // The mask is resized along with its picture, so a failure must leave both at their old
          // size, not just one of them.
          EXPECT_TRUE(maskBefore.Matches(m));
        } else {
          const PelorinDesc d = DescOf(s);
          ASSERT_EQ(w, d.width);
          ASSERT_EQ(h, d.height);
          const PelorinDesc md = DescOf(m);
          EXPECT_EQ(w, md.width);
          EXPECT_EQ(h, md.height);
          // With keepAspect the picture fills only contentRect, so the loops stay inside it and
          // leave the bars around it unchecked.
          const RECT c = d.contentRect;
          for (int32_t y = c.top; y < c.bottom && mode == ResizeNearest; ++y)
            for (int32_t x = c.left; x < c.right; ++x) {
              ASSERT_TRUE(RgbPixelIs(s->Buffer() + y * d.pitch + 4 * x)) << x << "," << y;
              // Picture and mask are both top-down here, so the same x and y address both; only
              // the pitch and the bytes per pixel differ.
              ASSERT_EQ(77, m->Buffer()[y * md.pitch + x]) << x << "," << y;
            }
          ++successes;
        }
        m->Release();
        s->Release();
      });
      // Without at least one failed run the sweep would have tested nothing but the success path.
      EXPECT_GE(failures, 1);
      EXPECT_GE(successes, 1);  // the sweep ends on a run that succeeds
      EXPECT_EQ(live, Plivox::LiveObjectCount());
    }
  }
}

TEST(ScaledOperationFailure, ScalingBlitKeepsTargetPixels) {
  // An 11 x 7 rectangle that leaves a border on all four sides of the 16 x 10 target, so a write
  // past any edge shows up.
  const RECT dr = {2, 1, 13, 8};
  for (int32_t mode : {ResizeNearest, ResizeBilinear, ResizeAreaExact}) {
    SCOPED_TRACE(mode);
    const int64_t live = Plivox::LiveObjectCount();
    int64_t failures = 0;
    SweepOperationAllocations([&](auto arm, auto disarm) {
      CPelorinBuffer* target = MakeSurface(Desc(SurfaceFormatRgb32, 16, 10));
      // Bytes that vary with their position, so that a moved or overwritten border pixel differs
      // from the snapshot.
      surface_test::FillPattern(target);
      // Exact area only shrinks; the others enlarge.
      CPelorinBuffer* src = mode == ResizeAreaExact ? UniformRgb32(29, 17) : UniformRgb32(5, 4);
      const Snapshot before(target);
      arm();
      const int32_t status = target->BlitFrom(&dr, src, nullptr, mode);
      disarm();
      if (status < 0) {
        ++failures;
        EXPECT_TRUE(before.Matches(target));
      } else {
        const PelorinDesc d = DescOf(target);
        for (int32_t y = 0; y < d.height; ++y)
          for (int32_t x = 0; x < d.width; ++x) {
            const size_t at = static_cast<size_t>(y) * d.pitch + 4 * x;
            const bool inside = x >= dr.left && x < dr.right && y >= dr.top && y < dr.bottom;
            // Pixels inside the rectangle are compared for nearest sampling only; for the other
            // modes just the border is held to its old bytes.
            if (inside && mode == ResizeNearest) {
              ASSERT_TRUE(RgbPixelIs(target->Buffer() + at)) << x << "," << y;
            } else if (!inside) {
              ASSERT_EQ(0, std::memcmp(target->Buffer() + at, before.bytes.data() + at, 4));
            }
          }
      }
      src->Release();
      target->Release();
    });
    EXPECT_GE(failures, 1);
    EXPECT_EQ(live, Plivox::LiveObjectCount());
  }
}

TEST(ScaledOperationFailure, StretchToMemoryAnswersTheFailure) {
  // The stride is 48 bytes for rows of 44, which leaves four bytes after each row that the stretch
  // must not touch.
  const int32_t w = 11, h = 7, stride = w * 4 + 4;
  const int64_t live = Plivox::LiveObjectCount();
  int64_t failures = 0;
  SweepOperationAllocations([&](auto arm, auto disarm) {
    CPelorinBuffer* s = UniformRgb32(6, 5);
    const Snapshot before(s);
    std::vector<uint8_t> memory(static_cast<size_t>(stride) * h, 0xA5);
    arm();
    const int32_t status =
        s->StretchToMemory(nullptr, nullptr, memory.data(), w, h, stride, ResizeNearest);
    disarm();
    EXPECT_TRUE(before.Matches(s));
    if (status < 0) {
      ++failures;
      // A failed stretch must not have written even part of the picture: each byte still holds the
      // 0xA5 fill.
      EXPECT_EQ(std::vector<uint8_t>(memory.size(), 0xA5), memory);
    } else {
      for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x)
          ASSERT_TRUE(RgbPixelIs(memory.data() + y * stride + 4 * x)) << x << "," << y;
        for (int32_t b = w * 4; b < stride; ++b) ASSERT_EQ(0xA5, memory[y * stride + b]);
      }
    }
    s->Release();
  });
  EXPECT_GE(failures, 1);
  EXPECT_EQ(live, Plivox::LiveObjectCount());
}

CPelorinBuffer* Planar(int32_t w, int32_t h, uint8_t luma, uint8_t first, uint8_t second) {
  CPelorinBuffer* s = MakeSurface(Desc(SurfaceFormatYv12, w, h));
  // Assumes even sides: 16 x 8 gives 128 luma bytes, then two chroma planes of 32 bytes each.
  const size_t lumaBytes = static_cast<size_t>(w) * h;
  std::memset(s->Buffer(), luma, lumaBytes);
  std::memset(s->Buffer() + lumaBytes, first, lumaBytes / 4);
  std::memset(s->Buffer() + lumaBytes + lumaBytes / 4, second, lumaBytes / 4);
  return s;
}

TEST(ScaledOperationFailure, CompositionWithScaledOverlayAnswersTheFailure) {
  const RECT dr = {2, 2, 10, 6};  // the 4 x 4 overlay drawn 8 x 4
  for (uint32_t inPlace : {0u, 1u}) {
    SCOPED_TRACE(inPlace);
    const int64_t live = Plivox::LiveObjectCount();
    int64_t failures = 0;
    SweepOperationAllocations([&](auto arm, auto disarm) {
      CPelorinBuffer* s = Planar(16, 8, 30, 40, 50);
      s->SetComposeInPlace(inPlace);
      CPelorinBuffer* o = Planar(4, 4, 200, 90, 100);
      ASSERT_EQ(kPelorinOk, o->SetSourceRect(0, 0, 4, 4));
      ASSERT_EQ(kPelorinOk, o->SetDestRect(dr.left, dr.top, dr.right, dr.bottom));
      // The overlay is listed before arm(), so only allocations of Compose itself are failed.
      const int32_t added = s->AddOverlay(o);
      const Snapshot before(s);
      IPelorin* out = nullptr;
      ASSERT_EQ(kPelorinOk, added);
      arm();
      const int32_t status = s->Compose(&out);
      disarm();
      if (status < 0) {
        ++failures;
        EXPECT_EQ(nullptr, out);
        // This holds in place too, where Compose draws on s itself: the failure has to come before
        // the first pixel is drawn.
        EXPECT_EQ(before.bytes, Bytes(s));
      } else {
        auto* composed = static_cast<CPelorinBuffer*>(out);
        for (int32_t y = 0; y < 8; ++y)
          for (int32_t x = 0; x < 16; ++x) {
            const bool inside = x >= dr.left && x < dr.right && y >= dr.top && y < dr.bottom;
            ASSERT_EQ(inside ? 200 : 30, composed->Buffer()[y * 16 + x]) << x << "," << y;
          }
        // Compose hands out a reference of its own even when out is s, so both are released.
        out->Release();
      }
      o->Release();
      s->Release();
    });
    EXPECT_GE(failures, 1);
    EXPECT_EQ(live, Plivox::LiveObjectCount());
  }
}

}  // namespace

}  // namespace pelorin
