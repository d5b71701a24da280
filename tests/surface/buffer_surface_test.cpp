/*
 * Creates surfaces, fills them with a byte pattern and checks creation, copying out to caller
 * memory and cloning, plus the choice of the fast copy routine. Expected bytes come from small
 * models kept here, not from the surface code: ExpectedBlack for a new buffer, ModelCopyOut for a
 * copied one. Tests that look for leaks take Plivox::LiveObjectCount() first and compare it at the
 * end, so they must release what they were handed before comparing. The layout test also replaces
 * the global g_cpuFeatures through FeatureWord, which restores it when its scope ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "component/surface_builder.h"
#include "pixel/core/copy.h"
#include "pixel/core/cpu_features.h"
#include "support/failing_alloc.h"
#include "support/guarded_buffer.h"
#include "support/mmx_state.h"
#include "surface/copy_fast.h"
#include "surface_fixtures.h"

namespace pelorin {

using surface_test::Desc;
using surface_test::MakeSurface;
using surface_test::PatternByte;

namespace {

struct CreateCase {
  const char* name;
  PelorinDesc desc;
  int32_t status;
  // kUnset here turns the size check off for that case; it does not claim that the size stays
  // untouched.
  int32_t bufferSize;
};

TEST(CreateSurface, RefusalsLeaveNothingAlive) {
  PelorinDesc wrongBits = Desc(1, 8, 8);
  wrongBits.bitCount = 32;
  PelorinDesc negativePitch = Desc(1, 8, 8);
  negativePitch.pitch = -24;
  const int32_t kUnset = -12345;
  // The overflow cases sit at the limit: 65536 pixels of 4 bytes times 8192 rows is 2^31, one more
  // than an int32_t holds, and the planar case reaches 2^31 with its 65536 x 32768 luma bytes
  // alone. Some refusals still report a size: pitch 31 is one byte short of eight 4-byte pixels,
  // yet 31 * 8 = 248 comes back.
  const CreateCase cases[] = {
      {"WidthThree", Desc(1, 3, 8), kPelorinInvalidArgument, kUnset},
      {"NegativeHeight", Desc(1, 8, -8), kPelorinInvalidArgument, kUnset},
      {"FormatSix", Desc(6, 8, 8, 8), kPelorinNotSupported, kUnset},
      {"FormatZero", Desc(0, 8, 8, 8), kPelorinNotSupported, kUnset},
      {"PitchZero", Desc(1, 8, 8, 0), kPelorinInvalidArgument, 0},
      {"PitchBelowRow", Desc(2, 8, 8, 31), kPelorinInvalidArgument, 31 * 8},
      {"Yuy2PitchBelowRow", Desc(5, 8, 8, 15), kPelorinInvalidArgument, 15 * 8},
      {"NegativePitch", negativePitch, kPelorinInvalidArgument, 0},
      {"SizeOverflowsInt32", Desc(2, 65536, 8192), kPelorinInvalidArgument, 0},
      {"PlanarOverflowsInt32", Desc(4, 65536, 32768), kPelorinInvalidArgument, 0},
      {"BitCountDisagrees", wrongBits, kPelorinInvalidArgument, 24 * 8},
  };
  CSurfaceBuilder builder;
  for (const CreateCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken anew for each case, so a leak is charged to the case that caused it.
    int32_t before = Plivox::LiveObjectCount();
    int32_t size = kUnset;
    IPelorin* out = nullptr;
    EXPECT_EQ(builder.CreateSurface(&c.desc, &size, &out), c.status);
    EXPECT_EQ(out, nullptr);
    if (c.bufferSize != kUnset) {
      EXPECT_EQ(size, c.bufferSize);
    }
    EXPECT_EQ(Plivox::LiveObjectCount(), before);
  }
  // The description and the out pointer are required. The null size pointer is not what gets
  // refused here, since later tests pass null for it and succeed.
  IPelorin* out = nullptr;
  EXPECT_EQ(builder.CreateSurface(nullptr, nullptr, &out), kPelorinInvalidArgument);
  PelorinDesc d = Desc(1, 8, 8);
  EXPECT_EQ(builder.CreateSurface(&d, nullptr, nullptr), kPelorinInvalidArgument);
}

// Black by the format's rule, every byte of the buffer.
std::vector<uint8_t> ExpectedBlack(int32_t format, int32_t width, int32_t height, int32_t pitch,
                                   int32_t size) {
  // Formats 1, 2 and 3 keep these zeros, row padding included, because the test compares the whole
  // buffer.
  std::vector<uint8_t> v(static_cast<size_t>(size), 0);
  if (format == 4) {
    // Everything past the width * height luma bytes is chroma. For 6 x 5 that makes 30 bytes of 16
    // and then 15 of 128, including the few bytes that the two 3-byte rows of each chroma plane
    // leave over.
    for (int32_t i = 0; i < size; ++i) v[i] = i < width * height ? 16 : 128;
  } else if (format == 5) {
    for (int32_t y = 0; y < height; ++y) {
      // Parity counts from the start of the row, not of the buffer. With pitch 11, byte 10 ends
      // row 0 with 16 and byte 11 opens row 1 with 16 again.
      for (int32_t x = 0; x < pitch; ++x) v[y * pitch + x] = x % 2 == 0 ? 16 : 128;
    }
  }
  return v;
}

TEST(CreateSurface, BlackInEveryFormat) {
  struct BlackCase {
    int32_t format, width, height, pitch, size;
  };
  const BlackCase cases[] = {
      {1, 5, 4, 16, 64}, {2, 4, 4, 16, 64}, {3, 7, 5, 8, 40}, {4, 8, 8, 99, 96},
      {4, 6, 5, 6, 45},  {5, 4, 4, 8, 32},  {5, 5, 4, 11, 44},
  };
  CSurfaceBuilder builder;
  for (const BlackCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "format " << c.format << " " << c.width << "x"
                                      << c.height << " pitch " << c.pitch);
    PelorinDesc d = Desc(c.format, c.width, c.height, c.pitch);
    int32_t size = 0;
    IPelorin* out = nullptr;
    // Stale heap contents must not survive: allocate and free a dirty block
    // of the same size first.
    delete[] new uint8_t[c.size]{0x5A};
    ASSERT_EQ(builder.CreateSurface(&d, &size, &out), kPelorinOk);
    EXPECT_EQ(size, c.size);
    PelorinDesc got;
    out->GetDesc(&got);
    // A planar surface sets its own pitch: one case asks for 99 and gets 8, its width.
    if (c.format == 4) {
      EXPECT_EQ(got.pitch, c.width);
    }
    void* bits = nullptr;
    ASSERT_EQ(out->GetBuffer(&bits), kPelorinOk);
    std::vector<uint8_t> have(static_cast<uint8_t*>(bits), static_cast<uint8_t*>(bits) + size);
    EXPECT_EQ(have, ExpectedBlack(c.format, c.width, c.height, got.pitch, size));
    // Zero means this was the last reference, so neither CreateSurface nor GetBuffer left another
    // behind. The bytes were copied out earlier because `bits` points into the surface's own
    // buffer.
    EXPECT_EQ(out->Release(), 0u);
  }
}

TEST(CreateSurface, ContentRectAndStorage) {
  CSurfaceBuilder builder;
  PelorinDesc d = Desc(1, 8, 6);
  d.storage = 9;
  IPelorin* out = nullptr;
  ASSERT_EQ(builder.CreateSurface(&d, nullptr, &out), kPelorinOk);
  PelorinDesc got;
  out->GetDesc(&got);
  // The storage value asked for, 9, is not kept.
  EXPECT_EQ(got.storage, 4);
  EXPECT_EQ(got.contentRect.right, 8);
  EXPECT_EQ(got.contentRect.bottom, 6);
  out->Release();
  d.contentRect = RECT{1, 2, 3, 4};
  ASSERT_EQ(builder.CreateSurface(&d, nullptr, &out), kPelorinOk);
  out->GetDesc(&got);
  // 1 + 2 + 3 + 4 = 10 shows that the caller's rectangle was kept; the default one for 8 x 6 would
  // add up to 14.
  EXPECT_EQ(got.contentRect.left + got.contentRect.top + got.contentRect.right +
                got.contentRect.bottom,
            10);
  out->Release();
}

TEST(CreateSurface, EveryAllocationFailureReportsOutOfMemory) {
  CSurfaceBuilder builder;
  PelorinDesc d = Desc(4, 8, 8);
  int32_t before = Plivox::LiveObjectCount();
  // The body has to handle success and failure alike, and both must bring the live count back to
  // `before`.
  int64_t failed = test::ForEachAllocationFailure([&] {
    IPelorin* out = nullptr;
    int32_t status = builder.CreateSurface(&d, nullptr, &out);
    if (status == kPelorinOk) {
      out->Release();
    } else {
      EXPECT_EQ(status, kPelorinOutOfMemory);
      EXPECT_EQ(out, nullptr);
    }
    EXPECT_EQ(Plivox::LiveObjectCount(), before);
  });
  // Planar needs no more than the other formats, as its three planes share one buffer.
  EXPECT_EQ(failed, 2);  // the surface and its buffer
}

// A model of the copy-out rule: destination row i takes min(pitch, stride)
// bytes of surface row i, or of row height-1-i when the orders differ.
std::vector<uint8_t> ModelCopyOut(const PelorinDesc& d, const uint8_t* buffer, int32_t stride,
                                  int32_t topDown, size_t total, uint8_t fill) {
  // Bytes the rule does not reach keep the fill value, so the comparison also catches writes into
  // the gaps between rows.
  std::vector<uint8_t> out(total, fill);
  // Surface padding travels along when the stride has room: pitch 16 with stride 20 copies 16
  // bytes, one more than five 3-byte pixels. A short stride cuts even inside a pixel: 13 keeps
  // three 4-byte pixels and one byte.
  int32_t rowBytes = std::min(d.pitch, stride);
  // Compared as truth values, so two different nonzero flags still mean the same row order.
  bool reverse = (topDown != 0) != (d.topDown != 0);
  for (int32_t i = 0; i < d.height; ++i) {
    int32_t from = reverse ? d.height - 1 - i : i;
    for (int32_t b = 0; b < rowBytes; ++b) out[i * stride + b] = buffer[from * d.pitch + b];
  }
  if (d.format == 4) {
    int32_t half = rowBytes / 2, rows = d.height / 2, cstride = stride / 2;
    // The two layouts place U differently. For 6 x 5 with stride 9, the surface has V at 30 and U
    // at 30 * 5 / 4 = 37, although two 3-byte V rows end at 36. The destination packs U straight
    // after V: V at 45, two rows of 4 bytes, U at 53.
    size_t srcV = static_cast<size_t>(d.width) * d.height, srcU = srcV * 5 / 4;
    size_t dstV = static_cast<size_t>(d.height) * stride, dstU = dstV + rows * cstride;
    for (int32_t i = 0; i < rows; ++i) {
      // Each chroma plane is mirrored within its own rows, so V stays ahead of U in either order.
      int32_t from = reverse ? rows - 1 - i : i;
      for (int32_t b = 0; b < half; ++b) {
        out[dstV + i * cstride + b] = buffer[srcV + from * (d.pitch / 2) + b];
        out[dstU + i * cstride + b] = buffer[srcU + from * (d.pitch / 2) + b];
      }
    }
  }
  return out;
}

struct CopyCase {
  const char* name;
  int32_t format, width, height, pitch, surfaceTopDown, stride, topDown;
};

// Runs the body with the feature word set as a processor without those
// features would have it, then puts the real word back.
class FeatureWord {
 public:
  // Bound to a scope so that the real word returns even when a failed ASSERT leaves the test
  // early.
  explicit FeatureWord(uint32_t word) : saved_(g_cpuFeatures) {
    g_cpuFeatures = word;
  }
  ~FeatureWord() { g_cpuFeatures = saved_; }

 private:
  uint32_t saved_;
};

TEST(CopyToMemory, LayoutsAgainstModelWithEveryCopyMember) {
  const CopyCase cases[] = {
      {"Rgb24Same", 1, 5, 5, 16, 1, 20, 1},
      {"Rgb24BottomUpToTopDown", 1, 4, 6, 12, 0, 12, 1},
      {"Rgb32StrideCutsRows", 2, 6, 5, 24, 1, 13, 1},
      {"Rgb32WideOddStride", 2, 37, 5, 148, 1, 151, 0},
      {"MaskRows", 3, 7, 5, 9, 0, 7, 1},
      {"Yuy2Reversed", 5, 5, 7, 11, 1, 14, 0},
      {"PlanarStride16", 4, 8, 8, 8, 1, 16, 1},
      {"PlanarOddStrideReversed", 4, 6, 5, 6, 1, 9, 0},
      {"PlanarWide", 4, 70, 6, 70, 1, 71, 1},
  };
  // By the rule tested in PicksTheMemberByFeatureWord, these words select the C, MMX, MMX and SSE
  // members in turn.
  const uint32_t words[] = {0, CpuFeatureMmx,
                            CpuFeatureMmx | CpuFeatureSse,
                            CpuFeatureMmx | CpuFeatureSse |
                                CpuFeatureSse2};
  for (uint32_t word : words) {
    FeatureWord features(word);
    for (const CopyCase& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.name << " features 0x" << std::hex << word);
      PelorinDesc d = Desc(c.format, c.width, c.height, c.pitch, c.surfaceTopDown);
      CPelorinBuffer* s = MakeSurface(d);
      ASSERT_NE(s, nullptr);
      surface_test::FillPattern(s);
      // Read back because the model needs the pitch the surface really has, which for planar is
      // its own choice.
      s->GetDesc(&d);
      size_t total = static_cast<size_t>(c.stride) * c.height;
      // The total is exact: 6 x 5 planar with stride 9 takes 45 + 2 * 4 * 2 = 61 bytes, so one
      // byte written past the last chroma row hits the guard page.
      if (c.format == 4) total += static_cast<size_t>(c.height / 2) * (c.stride / 2) * 2;
      // The destination ends right before a guard page; odd totals leave
      // its start unaligned.
      test::GuardedBuffer memory(total);
      std::memset(memory.data(), 0xA5, total);
      ASSERT_EQ(s->CopyToMemory(memory.data(), c.stride, c.topDown), kPelorinOk);
      // MMX registers share the x87 register stack, so a copy that ended without EMMS would spoil
      // later floating-point work. The check comes before other code can hide that.
      EXPECT_TRUE(test::X87ArithmeticWorks());
      std::vector<uint8_t> have(memory.data(), memory.data() + total);
      EXPECT_EQ(have, ModelCopyOut(d, s->Buffer(), c.stride, c.topDown, total, 0xA5));
      s->Release();
    }
  }
}

TEST(CopyToMemory, PlanarWorkedLayout) {
  CPelorinBuffer* s = MakeSurface(Desc(4, 8, 8));
  ASSERT_NE(s, nullptr);
  surface_test::FillPattern(s);
  // 16 * 8 luma bytes, then two chroma planes of 4 rows with a stride of 8. The zero fill is what
  // lets an untouched gap be recognised.
  std::vector<uint8_t> memory(192, 0);
  ASSERT_EQ(s->CopyToMemory(memory.data(), 16, 1), kPelorinOk);
  EXPECT_EQ(memory[16], PatternByte(8));     // Y row 1 at byte 16
  EXPECT_EQ(memory[8], 0);                   // gap after an 8-byte row
  EXPECT_EQ(memory[128], PatternByte(64));   // V plane from byte 128
  EXPECT_EQ(memory[136], PatternByte(68));   // V row 1, 8 bytes on
  EXPECT_EQ(memory[160], PatternByte(80));   // U plane from byte 160
  s->Release();
}

TEST(CopyToMemory, RefusesBadDestination) {
  CPelorinBuffer* s = MakeSurface(Desc(1, 8, 8));
  ASSERT_NE(s, nullptr);
  std::vector<uint8_t> memory(256, 0x11);
  EXPECT_EQ(s->CopyToMemory(memory.data(), 0, 1), kPelorinInvalidArgument);
  EXPECT_EQ(s->CopyToMemory(nullptr, 24, 1), kPelorinInvalidArgument);
  // Refusal has to come before the first byte is written.
  EXPECT_EQ(memory, std::vector<uint8_t>(256, 0x11));
  s->Release();
}

TEST(Clone, CopiesPixelsPropertiesAndMask) {
  int32_t before = Plivox::LiveObjectCount();
  CPelorinBuffer* s = MakeSurface(Desc(2, 6, 5, 28, 0));
  CPelorinBuffer* mask = MakeSurface(Desc(3, 6, 5));
  ASSERT_TRUE(s && mask);
  surface_test::FillPattern(s);
  surface_test::FillPattern(mask);
  s->SetAlphaMask(mask);
  // From here on the surface holds the mask alive, and the test goes on reading through `mask`
  // until it releases `s`.
  mask->Release();
  s->SetAspectRatio(16, 9);
  s->SetColorKey(0x123456);
  s->SetTransparency(100);
  s->SetSourceRect(1, 1, 5, 4);
  s->SetDestRect(2, 3, 40, 50);
  IPelorin* out = nullptr;
  ASSERT_EQ(s->Clone(&out), kPelorinOk);
  auto* copy = static_cast<CPelorinBuffer*>(out);
  PelorinDesc a, b;
  s->GetDesc(&a);
  copy->GetDesc(&b);
  // A bytewise comparison, so GetDesc has to give every byte of the structure a repeatable value.
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
  EXPECT_NE(copy->Buffer(), s->Buffer());
  // Covers row padding too: the pitch is 28, while six 4-byte pixels fill only 24.
  EXPECT_EQ(std::memcmp(copy->Buffer(), s->Buffer(), s->BufferSize()), 0);
  int32_t ax, ay;
  uint32_t key, t;
  RECT src, dst;
  copy->GetAspectRatio(&ax, &ay);
  copy->GetColorKey(&key);
  copy->GetTransparency(&t);
  copy->GetSourceRect(&src);
  copy->GetDestRect(&dst);
  EXPECT_EQ(ax, 16);
  EXPECT_EQ(ay, 9);
  // Colour key and transparency are not carried over: the copy answers 0xFF000000 and 0, not the
  // 0x123456 and 100 set on the source. Aspect ratio and both rectangles are.
  EXPECT_EQ(key, 0xFF000000u);
  EXPECT_EQ(t, 0u);
  EXPECT_EQ(src.right, 5);
  EXPECT_EQ(dst.bottom, 50);
  IPelorin* copyMask = nullptr;
  ASSERT_EQ(copy->GetAlphaMask(&copyMask), kPelorinOk);
  // The mask is cloned rather than shared: a different object with equal bytes.
  EXPECT_NE(copyMask, static_cast<IPelorin*>(mask));
  EXPECT_EQ(std::memcmp(static_cast<CPelorinBuffer*>(copyMask)->Buffer(), mask->Buffer(),
                        mask->BufferSize()),
            0);
  // GetAlphaMask handed out a reference, which would keep the mask alive past its surface and
  // upset the final count.
  copyMask->Release();
  EXPECT_EQ(copy->Release(), 0u);
  EXPECT_EQ(s->Release(), 0u);
  EXPECT_EQ(Plivox::LiveObjectCount(), before);
}

TEST(Clone, AnyAllocationFailureHandsOutNothing) {
  CPelorinBuffer* s = MakeSurface(Desc(1, 8, 8));
  CPelorinBuffer* mask = MakeSurface(Desc(3, 8, 8));
  ASSERT_TRUE(s && mask);
  s->SetAlphaMask(mask);
  mask->Release();
  // Taken after the setup, because the source and its mask stay alive through every run.
  int32_t before = Plivox::LiveObjectCount();
  int64_t failed = test::ForEachAllocationFailure([&] {
    // A marker that is never dereferenced: on failure Clone must leave the caller's pointer as it
    // was, not even set it to null.
    IPelorin* out = reinterpret_cast<IPelorin*>(0x1);
    int32_t status = s->Clone(&out);
    if (status == kPelorinOk) {
      out->Release();
    } else {
      EXPECT_EQ(status, kPelorinOutOfMemory);
      EXPECT_EQ(out, reinterpret_cast<IPelorin*>(0x1));
    }
    EXPECT_EQ(Plivox::LiveObjectCount(), before);
  });
  // The last two failures strike when the copy already exists, so Clone has to take it down again.
  EXPECT_EQ(failed, 4);  // surface, buffer, mask surface, mask buffer
  s->Release();
}

TEST(Clone, RunsTheQueueFirstAndPassesItsFailureOn) {
  CPelorinBuffer* s = MakeSurface(Desc(1, 8, 8));
  ASSERT_NE(s, nullptr);
  // The result is not looked at here, as the refusal is expected later, from the flush inside
  // Clone.
  s->QueueConvert(3);  // RGB to a mask is refused: the flush fails
  IPelorin* out = nullptr;
  int32_t before = Plivox::LiveObjectCount();
  EXPECT_EQ(s->Clone(&out), kPelorinNotSupported);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(Plivox::LiveObjectCount(), before);
  // If the failed record stayed queued, each later Clone would fail in the same way.
  EXPECT_EQ(s->Clone(&out), kPelorinOk);  // the record was removed
  out->Release();
  s->Release();
}

TEST(CopyMemoryFast, PicksTheMemberByFeatureWord) {
  // Only pointers are compared, so no copy runs. SSE without SSE2 still gets the MMX member, and
  // SSE without MMX falls back to plain C.
  EXPECT_EQ(SelectCopyMemory(CpuFeatureSse2 | CpuFeatureSse |
                             CpuFeatureMmx),
            &CopyMemorySse);
  EXPECT_EQ(SelectCopyMemory(CpuFeatureSse | CpuFeatureMmx),
            &CopyMemoryMmx);
  EXPECT_EQ(SelectCopyMemory(CpuFeatureMmx), &CopyMemoryMmx);
  EXPECT_EQ(SelectCopyMemory(CpuFeatureSse), &CopyMemoryC);
  EXPECT_EQ(SelectCopyMemory(0), &CopyMemoryC);
}

}  // namespace

}  // namespace pelorin
