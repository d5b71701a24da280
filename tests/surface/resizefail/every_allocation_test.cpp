// Every surface operation that allocates, with allocation N failing for
// N = 1, 2, ... until a run succeeds: each failed run answers out of memory
// and leaves the surface's pixels, description and mask, the caller's
// memory and the live objects and queue records exactly as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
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

// The picture as a host sees it: copied out top-down at its natural pitch
// (planar: its luma width), so a change anywhere in it shows.
std::vector<uint8_t> CopiedOut(CPelorinBuffer* s) {
  const PelorinDesc d = DescOf(s);
  std::vector<uint8_t> out(static_cast<size_t>(s->BufferSize()), 0x5A);
  EXPECT_EQ(kPelorinOk, s->CopyToMemory(out.data(), d.pitch, 1));
  return out;
}

// Everything a failed call must leave as it was.
struct State {
  std::vector<uint8_t> bytes, copied;
  PelorinDesc desc;
  int32_t aspectX = 0, aspectY = 0;
  bool hasMask = false;
  std::vector<uint8_t> maskBytes;
  PelorinDesc maskDesc{};
  std::vector<uint8_t> memory;

  State(CPelorinBuffer* s, const std::vector<uint8_t>& callerMemory)
      : bytes(s->Buffer(), s->Buffer() + s->BufferSize()),
        copied(CopiedOut(s)),
        desc(DescOf(s)),
        memory(callerMemory) {
    s->GetAspectRatio(&aspectX, &aspectY);
    IPelorin* mask = nullptr;
    if (s->GetAlphaMask(&mask) >= 0 && mask != nullptr) {
      auto* m = static_cast<CPelorinBuffer*>(mask);
      hasMask = true;
      maskBytes.assign(m->Buffer(), m->Buffer() + m->BufferSize());
      maskDesc = DescOf(m);
      mask->Release();
    }
  }

  void ExpectSame(const State& now) const {
    EXPECT_EQ(bytes, now.bytes);
    EXPECT_EQ(copied, now.copied);
    EXPECT_EQ(0, std::memcmp(&desc, &now.desc, sizeof desc));
    EXPECT_EQ(aspectX, now.aspectX);
    EXPECT_EQ(aspectY, now.aspectY);
    EXPECT_EQ(hasMask, now.hasMask);
    EXPECT_EQ(maskBytes, now.maskBytes);
    EXPECT_EQ(0, std::memcmp(&maskDesc, &now.maskDesc, sizeof maskDesc));
    EXPECT_EQ(memory, now.memory);
  }
};

// What one case works on; every surface here holds one reference.
struct Scene {
  CPelorinBuffer* surface = nullptr;
  CPelorinBuffer* other = nullptr;  // a blit's source or an overlay
  std::vector<uint8_t> memory;      // caller memory the call may write
  IPelorin* out = nullptr;          // what Compose hands out
  ~Scene() {
    if (out != nullptr) out->Release();
    if (other != nullptr) other->Release();
    if (surface != nullptr) surface->Release();
  }
};

CPelorinBuffer* Patterned(const PelorinDesc& d, uint32_t seed) {
  CPelorinBuffer* s = MakeSurface(d);
  for (int32_t i = 0; i < s->BufferSize(); ++i)
    s->Buffer()[i] = static_cast<uint8_t>((i * 37 + seed * 11 + (i >> 5) * 3) & 0xFF);
  return s;
}

// A mask of the surface's sides attached to it.
void AttachMask(CPelorinBuffer* s, uint32_t seed) {
  const PelorinDesc d = DescOf(s);
  CPelorinBuffer* m =
      Patterned(Desc(SurfaceFormatGray8, d.width, d.height, (d.width + 3) & ~3), seed);
  ASSERT_EQ(kPelorinOk, s->SetAlphaMask(m));
  m->Release();
}

struct Case {
  std::string name;
  std::function<void(Scene&)> make;
  std::function<int32_t(Scene&)> run;
};

int32_t QueueAndFlush(CPelorinBuffer* s, int32_t w, int32_t h, int32_t keep, int32_t mode) {
  const int32_t status = s->QueueResize(w, h, keep, mode);
  return status < 0 ? status : s->Flush();
}

int32_t ConvertAndFlush(CPelorinBuffer* s, int32_t format) {
  const int32_t status = s->QueueConvert(format);
  return status < 0 ? status : s->Flush();
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  // Odd RGB to planar: the even-side resize, the new buffer, the mask.
  for (int32_t format : {SurfaceFormatRgb24, SurfaceFormatRgb32}) {
    for (bool mask : {false, true}) {
      cases.push_back(
          {"odd rgb" + std::to_string(format) + (mask ? " with mask" : "") + " to planar",
           [=](Scene& sc) {
             sc.surface = Patterned(Desc(format, 9, 7, -1, 0), 1);
             if (mask) AttachMask(sc.surface, 2);
           },
           [](Scene& sc) { return ConvertAndFlush(sc.surface, SurfaceFormatYv12); }});
    }
  }
  // Planar resizes, every preset and the plane-by-plane modes, with a mask.
  for (int32_t mode : {ResizePresetNearest, ResizePresetSharpen, ResizePresetArea, ResizeBilinear,
                       ResizeAreaExact}) {
    for (int32_t keep : {0, 1}) {
      cases.push_back(
          {"planar resize mode " + std::to_string(mode) + " keep " + std::to_string(keep),
           [](Scene& sc) {
             sc.surface = Patterned(Desc(SurfaceFormatYv12, 16, 12), 3);
             AttachMask(sc.surface, 4);
           },
           [=](Scene& sc) { return QueueAndFlush(sc.surface, 10, 8, keep, mode); }});
    }
  }
  // Scaling blits into planar and RGB targets.
  for (int32_t format : {SurfaceFormatYv12, SurfaceFormatRgb32}) {
    for (int32_t mode : {ResizeBilinear, ResizeAreaExact}) {
      cases.push_back({"blit into " + std::to_string(format) + " mode " + std::to_string(mode),
                       [=](Scene& sc) {
                         sc.surface = Patterned(Desc(format, 16, 12), 5);
                         sc.other = Patterned(Desc(format, 30, 22), 6);
                       },
                       [=](Scene& sc) {
                         const RECT dr = {2, 2, 14, 10};
                         return sc.surface->BlitFrom(&dr, sc.other, nullptr, mode);
                       }});
    }
  }
  cases.push_back({"rgb blit of a planar source",
                   [](Scene& sc) {
                     sc.surface = Patterned(Desc(SurfaceFormatRgb24, 16, 12, -1, 0), 7);
                     sc.other = Patterned(Desc(SurfaceFormatYv12, 8, 6), 8);
                   },
                   [](Scene& sc) {
                     // The source's own conversion is for good; the target
                     // must not change when the blit fails.
                     const RECT dr = {1, 1, 15, 11};
                     return sc.surface->BlitFrom(&dr, sc.other, nullptr, ResizeBilinear);
                   }});
  // Resizes and conversions into the output target.
  struct IntoTarget {
    const char* name;
    int32_t format, w, h, topDown;
    bool resize;
    int32_t keep, to, stride, memTopDown;
  };
  const IntoTarget targets[] = {
      {"planar letterbox", SurfaceFormatYv12, 16, 12, 1, true, 1, 0, 24, 1},
      {"planar stretched, odd stride", SurfaceFormatYv12, 16, 12, 1, true, 0, 0, 25, 1},
      {"planar stretched straight in", SurfaceFormatYv12, 16, 12, 1, true, 0, 0, 12, 1},
      {"mask letterbox", SurfaceFormatGray8, 16, 12, 1, true, 1, 0, 24, 1},
      {"rgb32 reversed", SurfaceFormatRgb32, 16, 12, 1, true, 1, 0, 96, 0},
      {"yuy2 letterbox", SurfaceFormatYuy2, 16, 12, 1, true, 1, 0, 48, 1},
      {"odd rgb32 to planar", SurfaceFormatRgb32, 9, 7, 0, false, 0, SurfaceFormatYv12, 9, 1},
      {"rgb24 to yuy2, turned over", SurfaceFormatRgb24, 10, 6, 0, false, 0, SurfaceFormatYuy2, 20,
       0},
  };
  for (const IntoTarget& t : targets) {
    cases.push_back({std::string("into the target: ") + t.name,
                     [=](Scene& sc) {
                       sc.surface = Patterned(Desc(t.format, t.w, t.h, -1, t.topDown), 9);
                       if (t.format == SurfaceFormatRgb32 && !t.resize) AttachMask(sc.surface, 10);
                       sc.memory.assign(static_cast<size_t>(t.stride) * 24, 0xC3);
                     },
                     [=](Scene& sc) {
                       const int32_t status =
                           t.resize ? sc.surface->QueueResize(12, 10, t.keep, ResizeBilinear)
                                    : sc.surface->QueueConvert(t.to);
                       if (status < 0) return status;
                       return sc.surface->CopyToMemory(sc.memory.data(), t.stride, t.memTopDown);
                     }});
  }
  // A letterbox on even lines (2, 0, 10, 8) is written straight into the
  // caller's memory, bands and all, only once the stretch has succeeded.
  cases.push_back({"into the target: planar letterbox on even lines, straight in",
                   [](Scene& sc) {
                     sc.surface = Patterned(Desc(SurfaceFormatYv12, 16, 12), 9);
                     sc.surface->SetAspectRatio(1, 1);
                     sc.memory.assign(12 * 24, 0xC3);
                   },
                   [](Scene& sc) {
                     const int32_t status = sc.surface->QueueResize(12, 8, 1, ResizeBilinear);
                     if (status < 0) return status;
                     return sc.surface->CopyToMemory(sc.memory.data(), 12, 1);
                   }});
  // Rotation, a right angle and another, with a mask that turns along.
  for (int32_t degrees : {90, 30}) {
    cases.push_back({"rotate " + std::to_string(degrees),
                     [](Scene& sc) {
                       sc.surface = Patterned(Desc(SurfaceFormatRgb24, 12, 8, -1, 0), 11);
                       AttachMask(sc.surface, 12);
                     },
                     [=](Scene& sc) { return sc.surface->Rotate(degrees); }});
  }
  // Stretches to memory.
  for (int32_t format : {SurfaceFormatYv12, SurfaceFormatRgb24}) {
    cases.push_back({"stretch to memory " + std::to_string(format),
                     [=](Scene& sc) {
                       sc.surface = Patterned(Desc(format, 16, 12), 13);
                       sc.memory.assign(64 * 40 * 3, 0x3C);
                     },
                     [=](Scene& sc) {
                       const RECT dr = {2, 2, 20, 14};
                       return sc.surface->StretchToMemory(nullptr, &dr, sc.memory.data(), 24, 16,
                                                          format == SurfaceFormatYv12 ? 24 : 72,
                                                          ResizeBilinear);
                     }});
  }
  // Composition with a scaled overlay, masked and keyed, in place or not;
  // an RGB target and an RGB overlay are converted on the way, and a
  // conversion that fails answers for itself. (An RGB target composed in
  // place stays planar once converted, so it is composed on a clone here.)
  struct Composition {
    int32_t target, overlay;
    bool masked;
    int32_t inPlace;
  };
  std::vector<Composition> compositions;
  for (const bool masked : {false, true}) {
    compositions.push_back({SurfaceFormatYv12, SurfaceFormatYv12, masked, 0});
    compositions.push_back({SurfaceFormatYv12, SurfaceFormatYv12, masked, 1});
    compositions.push_back({SurfaceFormatRgb24, SurfaceFormatYv12, masked, 0});
    compositions.push_back({SurfaceFormatYv12, SurfaceFormatRgb24, masked, 0});
    compositions.push_back({SurfaceFormatYv12, SurfaceFormatRgb24, masked, 1});
  }
  for (const Composition c : compositions) {
    cases.push_back({std::string("compose ") + (c.masked ? "masked" : "keyed") +
                         (c.inPlace ? " in place" : " on a clone") + ", target format " +
                         std::to_string(c.target) + ", overlay format " +
                         std::to_string(c.overlay),
                     [=](Scene& sc) {
                       sc.surface = Patterned(Desc(c.target, 16, 12), 14);
                       sc.surface->SetComposeInPlace(static_cast<uint32_t>(c.inPlace));
                       sc.other = Patterned(Desc(c.overlay, 4, 4), 15);
                       if (c.masked) AttachMask(sc.other, 16);
                       ASSERT_EQ(kPelorinOk, sc.other->SetSourceRect(0, 0, 4, 4));
                       ASSERT_EQ(kPelorinOk, sc.other->SetDestRect(2, 2, 12, 8));
                       ASSERT_EQ(kPelorinOk, sc.surface->AddOverlay(sc.other));
                     },
                     [](Scene& sc) { return sc.surface->Compose(&sc.out); }});
  }
  return cases;
}

TEST(EveryAllocationFailure, LeavesEverythingAsItWas) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const int64_t live = Plivox::LiveObjectCount();
    const int64_t nodes = PendingNodesAlive();
    int64_t failures = 0;
    const auto* result = testing::UnitTest::GetInstance()->current_test_info()->result();
    const int reported = result->total_part_count();
    for (int64_t k = 1;; ++k) {
      SCOPED_TRACE(testing::Message() << "allocation " << k);
      bool reached = false;
      {
        Scene sc;
        c.make(sc);
        ASSERT_NE(nullptr, sc.surface);
        const State before(sc.surface, sc.memory);
        FailNthAllocation(k);
        const int32_t status = c.run(sc);
        reached = AllocationsSeen() >= k;
        FailNthAllocation(0);
        if (status < 0) {
          ++failures;
          EXPECT_TRUE(reached);
          EXPECT_EQ(kPelorinOutOfMemory, status);
          EXPECT_EQ(nullptr, sc.out);
          before.ExpectSame(State(sc.surface, sc.memory));
        } else {
          // Success, also where a step may do without its memory (the
          // sharpening preset then resizes unsharpened).
          EXPECT_EQ(kPelorinOk, status);
        }
      }
      EXPECT_EQ(live, Plivox::LiveObjectCount());
      EXPECT_EQ(nodes, PendingNodesAlive());
      // One run that shows a fault is enough for this case.
      if (!reached || result->total_part_count() != reported) break;
    }
    EXPECT_GE(failures, 1);
  }
}

}  // namespace

}  // namespace pelorin
