// No byte of fresh heap memory reaches anything a caller can see. Each case
// runs twice, the allocator handing out memory filled with one poison byte
// and then with another; the caller's memory, the surface's whole buffer
// (row padding included) and its mask's must come out the same both times.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "surface_fixtures.h"
#include "support/failing_alloc.h"

namespace pelorin {

namespace {

using test::PoisonFreshMemory;
using surface_test::Desc;
using surface_test::MakeSurface;

struct Outputs {
  int32_t status = 0;
  std::vector<uint8_t> memory, buffer, mask;
  PelorinDesc desc{};
};

struct Case {
  std::string name;
  PelorinDesc desc;
  bool attachMask;
  size_t memoryBytes;
  // Runs the operation; may replace `memory` with what it hands out.
  std::function<int32_t(CPelorinBuffer*, std::vector<uint8_t>& memory)> run;
};

std::vector<uint8_t> BytesOf(CPelorinBuffer* s) {
  return std::vector<uint8_t>(s->Buffer(), s->Buffer() + s->BufferSize());
}

// A patterned surface whose alpha bytes vary too, so an RGB32 one makes a
// mask worth comparing.
CPelorinBuffer* Patterned(const PelorinDesc& d, uint32_t seed) {
  CPelorinBuffer* s = MakeSurface(d);
  for (int32_t i = 0; i < s->BufferSize(); ++i)
    s->Buffer()[i] = static_cast<uint8_t>((i * 29 + seed * 7 + (i >> 6) * 5) & 0xFF);
  return s;
}

Outputs RunPoisoned(const Case& c, int32_t poison) {
  Outputs out;
  CPelorinBuffer* s = Patterned(c.desc, 1);
  if (c.attachMask) {
    const int32_t w = c.desc.width;
    CPelorinBuffer* m = Patterned(Desc(SurfaceFormatGray8, w, c.desc.height, (w + 3) & ~3), 2);
    EXPECT_EQ(kPelorinOk, s->SetAlphaMask(m));
    m->Release();
  }
  std::vector<uint8_t> memory(c.memoryBytes, 0xC3);
  PoisonFreshMemory(poison);
  out.status = c.run(s, memory);
  PoisonFreshMemory(-1);
  out.memory = memory;
  out.buffer = BytesOf(s);
  out.desc.cbSize = sizeof out.desc;
  s->GetDesc(&out.desc);
  IPelorin* mask = nullptr;
  if (s->GetAlphaMask(&mask) >= 0 && mask != nullptr) {
    out.mask = BytesOf(static_cast<CPelorinBuffer*>(mask));
    mask->Release();
  }
  s->Release();
  return out;
}

std::string SideName(int32_t w, int32_t h) { return std::to_string(w) + "x" + std::to_string(h); }

// The road of a host's frame: queued to planar and a new size, laid into
// caller memory of the given row order.
void AddRoads(std::vector<Case>& cases) {
  struct Road {
    int32_t format, w, h, toW, toH;
  };
  const Road roads[] = {{SurfaceFormatRgb32, 1920, 1080, 1280, 720},
                        {SurfaceFormatRgb32, 64, 36, 40, 22},
                        {SurfaceFormatRgb32, 63, 35, 41, 23},
                        {SurfaceFormatRgb24, 30, 18, 18, 12},
                        {SurfaceFormatRgb24, 29, 17, 18, 12}};
  for (const Road& r : roads) {
    for (int32_t topDown : {0, 1}) {
      for (int32_t keep : {0, 1}) {
        for (int32_t memTopDown : {1, 0}) {
          if (r.w == 1920 && topDown != memTopDown) continue;  // one row order at full size
          const size_t bytes = static_cast<size_t>(r.toW) * r.toH * 2;
          cases.push_back(
              {"road rgb" + std::to_string(r.format) + " " + SideName(r.w, r.h) + " topDown " +
                   std::to_string(topDown) + " keep " + std::to_string(keep) + " into " +
                   SideName(r.toW, r.toH) + " memory topDown " + std::to_string(memTopDown),
               Desc(r.format, r.w, r.h, -1, topDown), false, bytes,
               [=](CPelorinBuffer* s, std::vector<uint8_t>& memory) {
                 if (keep) s->SetAspectRatio(4, 3);
                 s->QueueConvert(SurfaceFormatYv12);
                 s->QueueResize(r.toW, r.toH, keep, ResizeBilinear);
                 return s->CopyToMemory(memory.data(), r.toW, memTopDown);
               }});
        }
      }
    }
  }
}

// Conversions into the surface's own buffer, on sides that need no row
// padding, that do, and that are odd.
void AddConversions(std::vector<Case>& cases) {
  const int32_t formats[] = {SurfaceFormatRgb24, SurfaceFormatRgb32, SurfaceFormatYv12,
                             SurfaceFormatYuy2};
  const int32_t sides[][2] = {{16, 12}, {10, 6}, {9, 7}};
  for (int32_t from : formats) {
    for (int32_t to : formats) {
      if (from == to) continue;
      for (const auto& side : sides) {
        cases.push_back({"convert " + std::to_string(from) + " to " + std::to_string(to) + " " +
                             SideName(side[0], side[1]),
                         Desc(from, side[0], side[1], -1, from >= SurfaceFormatYv12 ? 1 : 0),
                         false, 0, [=](CPelorinBuffer* s, std::vector<uint8_t>&) {
                           const int32_t status = s->QueueConvert(to);
                           return status < 0 ? status : s->Flush();
                         }});
      }
    }
  }
}

// Resizes of every format into a new buffer and into caller memory, whole
// and letterboxed, onto even, padded and odd sides; a mask follows.
void AddResizes(std::vector<Case>& cases) {
  const int32_t formats[] = {SurfaceFormatRgb24, SurfaceFormatRgb32, SurfaceFormatGray8,
                             SurfaceFormatYv12, SurfaceFormatYuy2};
  const int32_t sides[][2] = {{20, 14}, {10, 6}, {9, 7}, {30, 12}};
  for (int32_t format : formats) {
    for (const auto& side : sides) {
      for (int32_t keep : {0, 1}) {
        for (bool intoMemory : {false, true}) {
          const int32_t w = side[0];
          const int32_t h = side[1];
          const int32_t stride = w * surface_test::BytesPerPixelOf(format) + (intoMemory ? 3 : 0);
          cases.push_back(
              {"resize " + std::to_string(format) + " keep " + std::to_string(keep) + " to " +
                   SideName(w, h) + (intoMemory ? " into memory" : ""),
               Desc(format, 16, 12, -1, format == SurfaceFormatRgb24 ? 0 : 1),
               format != SurfaceFormatGray8, static_cast<size_t>(stride) * h * 2,
               [=](CPelorinBuffer* s, std::vector<uint8_t>& memory) {
                 if (keep) s->SetAspectRatio(7, 3);
                 int32_t status = s->QueueResize(w, h, keep, ResizeBilinear);
                 if (status < 0) return status;
                 return intoMemory ? s->CopyToMemory(memory.data(), stride, 0) : s->Flush();
               }});
        }
      }
    }
  }
  for (int32_t mode :
       {ResizePresetNearest, ResizePresetSharpen, ResizePresetArea, ResizeAreaExact}) {
    cases.push_back({"planar resize mode " + std::to_string(mode),
                     Desc(SurfaceFormatYv12, 16, 12), true, 0,
                     [=](CPelorinBuffer* s, std::vector<uint8_t>&) {
                       s->SetAspectRatio(2, 1);
                       const int32_t status = s->QueueResize(20, 14, 1, mode);
                       return status < 0 ? status : s->Flush();
                     }});
  }
}

// Clones hand out a copy: its bytes go where the caller can read them.
void AddClones(std::vector<Case>& cases) {
  for (int32_t format : {SurfaceFormatRgb24, SurfaceFormatRgb32, SurfaceFormatGray8,
                         SurfaceFormatYv12, SurfaceFormatYuy2}) {
    cases.push_back({"clone " + std::to_string(format), Desc(format, 10, 6, -1, 1),
                     format != SurfaceFormatGray8, 0,
                     [](CPelorinBuffer* s, std::vector<uint8_t>& memory) {
                       IPelorin* copy = nullptr;
                       const int32_t status = s->Clone(&copy);
                       if (status < 0) return status;
                       auto* own = static_cast<CPelorinBuffer*>(copy);
                       memory = BytesOf(own);
                       IPelorin* mask = nullptr;
                       if (copy->GetAlphaMask(&mask) >= 0 && mask != nullptr) {
                         const std::vector<uint8_t> m = BytesOf(static_cast<CPelorinBuffer*>(mask));
                         memory.insert(memory.end(), m.begin(), m.end());
                         mask->Release();
                       }
                       copy->Release();
                       return status;
                     }});
  }
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  AddRoads(cases);
  AddConversions(cases);
  AddResizes(cases);
  AddClones(cases);
  return cases;
}

TEST(FreshMemory, NoPoisonReachesAnyOutputOfTheRoad) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Outputs first = RunPoisoned(c, 0x5A);
    const Outputs second = RunPoisoned(c, 0xA5);
    ASSERT_GE(first.status, 0);
    EXPECT_EQ(first.status, second.status);
    EXPECT_EQ(0, std::memcmp(&first.desc, &second.desc, sizeof first.desc));
    EXPECT_TRUE(first.memory == second.memory) << "caller memory";
    EXPECT_TRUE(first.buffer == second.buffer) << "surface buffer";
    EXPECT_TRUE(first.mask == second.mask) << "mask";
  }
}

}  // namespace

}  // namespace pelorin
