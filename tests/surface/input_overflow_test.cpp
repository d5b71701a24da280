// Host numbers at the far ends of 32 bits: sides, pitches, strides and
// rectangles whose products or differences do not fit where they are
// stored. Each is answered as the checks say, nothing changes, and no
// arithmetic overflows on the way (these run under the undefined-behaviour
// sanitizer, which stops at the first signed overflow).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "component/surface_builder.h"
#include "handle_fixtures.h"
#include "support/guarded_buffer.h"

namespace pelorin {

using namespace surface_test;

namespace {

constexpr int32_t kMax = INT32_MAX;
constexpr int32_t kMin = INT32_MIN;
constexpr uint32_t kCopy = kPelorinImportCopyPixels;

// Planar sides whose luma count fits 63 bits and three times it does not.
constexpr int32_t kWideSide = 1633771873;
constexpr int32_t kHighSide = 1918984545;

// The bytes a buffer of these numbers needs, worked out in 128 bits: planar
// 4:2:0 width x height x 3/2, every other format pitch x height.
__int128 BufferBytes(int32_t format, int32_t width, int32_t height, int32_t pitch) {
  if (format == SurfaceFormatYv12) return __int128{width} * height * 3 / 2;
  return __int128{pitch} * height;
}

// What a creator reports as the buffer's size: the bytes when they are a
// positive 32-bit count, else 0.
int32_t ReportedSize(int32_t format, int32_t width, int32_t height, int32_t pitch) {
  const __int128 bytes = BufferBytes(format, width, height, pitch);
  return bytes > 0 && bytes <= kMax ? static_cast<int32_t>(bytes) : 0;
}

// Everything a refused call must leave as it was: the description, the
// pixels and the aspect ratio.
struct Snapshot {
  explicit Snapshot(IPelorin* s) : desc(DescOf(s)), bytes(SurfaceBytes(s)) {
    s->GetAspectRatio(&aspectX, &aspectY);
  }
  bool Matches(IPelorin* s) const {
    const PelorinDesc now = DescOf(s);
    int32_t x = 0, y = 0;
    s->GetAspectRatio(&x, &y);
    return std::memcmp(&now, &desc, sizeof desc) == 0 && SurfaceBytes(s) == bytes &&
           x == aspectX && y == aspectY;
  }
  PelorinDesc desc;
  std::vector<uint8_t> bytes;
  int32_t aspectX = 0, aspectY = 0;
};

// A patterned surface made as a host makes one.
IPelorin* Patterned(int32_t format, int32_t width, int32_t height, int32_t topDown = 1) {
  CSurfaceBuilder builder;
  PelorinDesc d = Desc(format, width, height, -1, topDown);
  IPelorin* s = nullptr;
  if (builder.CreateSurface(&d, nullptr, &s) != kPelorinOk) return nullptr;
  FillPattern(static_cast<CPelorinBuffer*>(s));
  return s;
}

// Caller memory pre-filled with a marker, its last byte against a guard page.
struct Memory {
  explicit Memory(size_t bytes) : buffer(bytes) { std::memset(buffer.data(), 0x5A, bytes); }
  bool Untouched() const {
    for (size_t i = 0; i < buffer.size(); ++i) {
      if (buffer.data()[i] != 0x5A) return false;
    }
    return true;
  }
  test::GuardedBuffer buffer;
};

// A global bitmap that holds only its header: a size the header claims is
// refused before any pixel is read.
HGLOBAL HeaderOnlyDib(int32_t width, int32_t height, int32_t bitCount) {
  HGLOBAL block = GlobalAlloc(GHND, 40);
  auto* p = static_cast<uint8_t*>(GlobalLock(block));
  Put32(p, 40);
  Put32(p + 4, width);
  Put32(p + 8, height);
  Put16(p + 12, 1);
  Put16(p + 14, static_cast<uint16_t>(bitCount));
  GlobalUnlock(block);
  return block;
}

struct SizeCase {
  const char* name;
  int32_t format, width, height, pitch;
};

// The largest numbers of every format, and the planar sides whose products
// pass 63 bits: every one is a buffer of 2^31 bytes or more, or a pitch
// below its row, and is refused with the size a host is told.
const SizeCase kCreateCases[] = {
    {"planar, three lumas past 63 bits", 4, kWideSide, kHighSide, 0},
    {"planar, both sides largest", 4, kMax, kMax, kMax},
    {"planar, 2^30 square", 4, 0x40000000, 0x40000000, 0},
    {"planar, widest", 4, kMax, 4, 0},
    {"planar, just past 2^31 bytes", 4, 4, 357913942, 0},
    {"rgb24, largest", 1, kMax, kMax, kMax},
    {"rgb24, row past the pitch", 1, 0x2AAAAAAB, 4, kMax},
    {"rgb32, largest", 2, kMax, kMax, kMax},
    {"rgb32, row past the pitch", 2, 0x20000000, 4, kMax},
    {"mask, largest", 3, kMax, kMax, kMax},
    {"mask, most negative pitch", 3, kMax, 4, kMin},
    {"yuy2, largest", 5, kMax, kMax, kMax},
    {"yuy2, row past the pitch", 5, 0x40000000, 4, kMax},
};

TEST(InputOverflow, CreateSurfaceRefusesSizesPast32Bits) {
  CSurfaceBuilder builder;
  for (const SizeCase& c : kCreateCases) {
    SCOPED_TRACE(c.name);
    Balance balance;
    PelorinDesc d = Desc(c.format, c.width, c.height, 0);
    d.pitch = c.pitch;
    IPelorin* out = nullptr;
    int32_t size = -1;
    EXPECT_EQ(builder.CreateSurface(&d, &size, &out), kPelorinInvalidArgument);
    // Planar 4:2:0 takes the width as its pitch.
    const int32_t pitch = c.format == SurfaceFormatYv12 ? c.width : c.pitch;
    EXPECT_EQ(size, ReportedSize(c.format, c.width, c.height, pitch));
    EXPECT_EQ(out, nullptr);
    balance.Check();
  }
}

TEST(InputOverflow, CreateSurfaceFromDataRefusesBeforeReadingTheHost) {
  CSurfaceBuilder builder;
  uint8_t pixels[64] = {};
  const SizeCase cases[] = {
      {"planar, three lumas past 63 bits", 4, kWideSide, kHighSide, 0},
      {"I420, three lumas past 63 bits", 6, kWideSide, kHighSide, 0},
      {"planar, both sides largest", 4, kMax, kMax, 0},
      {"planar, just past 2^31 bytes", 4, 4, 357913942, 0},
      {"rgb24, largest", 1, kMax & ~3, kMax, kMax},
      {"rgb32, largest", 2, kMax & ~3, kMax, kMax},
      {"yuy2, largest", 5, kMax, kMax, kMax},
      {"yuy2, row past the pitch", 5, 0x40000000, 8, kMax},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Balance balance;
    HostData data(pixels);
    PelorinDesc d = Desc(c.format == 6 ? 4 : c.format, c.width, c.height, 0);
    d.format = c.format;
    d.pitch = c.pitch;
    IPelorin* out = nullptr;
    EXPECT_EQ(builder.CreateSurfaceFromData(&d, &data, &out), kPelorinInvalidArgument);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(data.asked, 0);
    balance.Check();
  }
}

TEST(InputOverflow, GlobalBitmapHeadersPast32Bits) {
  CSurfaceBuilder builder;
  struct Case {
    const char* name;
    int32_t width, height, bitCount, format;
  } cases[] = {
      {"planar, three lumas past 63 bits", kWideSide, kHighSide, 12, 4},
      {"planar, both sides largest", kMax, kMax, 12, 4},
      {"yuy2, pitch past 32 bits", 0x40000000, 4, 16, 5},
      {"yuy2, both sides largest", kMax, kMax, 16, 5},
      {"rgb24, both sides largest", kMax, kMax, 24, 1},
      {"rgb32, both sides largest", kMax, kMax, 32, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HGLOBAL dib = HeaderOnlyDib(c.width, c.height, c.bitCount);
    Balance balance;
    IPelorin* out = nullptr;
    EXPECT_EQ(builder.CreateSurfaceFromHandle(dib, HandleKindGlobalBitmap, c.format, kCopy, &out),
              kPelorinInvalidArgument);
    EXPECT_EQ(out, nullptr);
    balance.Check();
    GlobalFree(dib);
  }
}

// The largest sides a DirectDraw surface or Quennet bitmap can state: the
// 24-bit container of a planar frame holds three bytes a pixel in a 32-bit
// pitch and doubles its height. Each buffer passes 2^31 bytes.
TEST(InputOverflow, DirectDrawAndQuennetSidesPast32Bits) {
  CSurfaceBuilder builder;
  static uint8_t tiny[64];
  struct Case {
    const char* name;
    uint32_t width, height, bits;
    int32_t pitch, format;
  } cases[] = {
      {"planar, widest and highest", 715827882, 0x3FFFFFFF, 24, 2147483646, 4},
      {"rgb32, widest and highest", 0x1FFFFFFF, 0x7FFFFFFF, 32, 0x7FFFFFFC, 2},
      {"rgb24, pitch below the row", 0x7FFFFFFF, 0x7FFFFFFF, 24, kMax, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IDirectDrawSurface7* surface = MakeDdSurface(c.width, c.height, c.bits, c.pitch, tiny);
    ASSERT_NE(surface, nullptr);
    BmxBitmapInfo info{static_cast<int32_t>(c.width), static_cast<int32_t>(c.height),
                       static_cast<int32_t>(c.bits), c.pitch, {}};
    HBMX bitmap = nullptr;
    ASSERT_EQ(BmxCreate(&info, tiny, &bitmap), 0);
    Balance balance;
    IPelorin* out = nullptr;
    EXPECT_EQ(builder.CreateSurfaceFromHandle(surface, HandleKindDirectDraw, c.format, kCopy, &out),
              kPelorinInvalidArgument);
    EXPECT_EQ(builder.CreateSurfaceFromHandle(bitmap, HandleKindQuennet, c.format, kCopy, &out),
              kPelorinInvalidArgument);
    EXPECT_EQ(out, nullptr);
    balance.Check();
    surface->Release();
    BmxDestroy(bitmap);
  }
}

struct RectCase {
  const char* name;
  RECT rect;
  int32_t status;
};

// dstRect of StretchToMemory is held against the memory's sides as signed
// numbers, so a negative right or bottom passes and makes a side below 2:
// nothing is done. The first four have a side that does not fit 32 bits.
const RectCase kStretchDstCases[] = {
    {"bottom minus top past 32 bits",
     {1886417050, 1886417008, -11702160, -1694561638},
     kPelorinOk},
    {"far corners", {kMax, kMax, kMin, kMin}, kPelorinOk},
    {"right most negative", {1, 0, kMin, 8}, kPelorinOk},
    {"bottom most negative", {0, 1, 8, kMin}, kPelorinOk},
    {"inverted", {40, 40, 2, 2}, kPelorinOk},
    {"right past the memory", {0, 0, 65, 8}, kPelorinInvalidArgument},
    {"negative origin", {kMin, 0, 8, 8}, kPelorinInvalidArgument},
};

// srcRect is held against the surface with right and bottom unsigned: a
// negative one is outside; an inverted one does nothing.
const RectCase kSurfaceRectCases[] = {
    {"right most negative", {0, 0, kMin, 16}, kPelorinInvalidArgument},
    {"bottom most negative", {0, 0, 16, kMin}, kPelorinInvalidArgument},
    {"right past the surface", {0, 0, 17, 16}, kPelorinInvalidArgument},
    {"negative origin", {0, kMin, 16, 16}, kPelorinInvalidArgument},
    {"left largest, inverted", {kMax, 0, 16, 16}, kPelorinOk},
    {"far corner, inverted", {kMax, kMax, 0, 0}, kPelorinOk},
    {"inverted", {15, 15, 1, 1}, kPelorinOk},
};

TEST(InputOverflow, StretchToMemoryRectangles) {
  for (int32_t format : {1, 3, 4}) {
    IPelorin* s = Patterned(format, 16, 16);
    ASSERT_NE(s, nullptr);
    const Snapshot before(s);
    const int32_t stride = 64 * BytesPerPixelOf(format);
    const size_t bytes = static_cast<size_t>(stride) * 64 * (format == 4 ? 3 : 2) / 2;
    for (const RectCase& c : kStretchDstCases) {
      SCOPED_TRACE(testing::Message() << "format " << format << ", dstRect " << c.name);
      Memory memory(bytes);
      EXPECT_EQ(s->StretchToMemory(nullptr, &c.rect, memory.buffer.data(), 64, 64, stride,
                                   ResizeBilinear),
                c.status);
      EXPECT_TRUE(memory.Untouched());
    }
    for (const RectCase& c : kSurfaceRectCases) {
      SCOPED_TRACE(testing::Message() << "format " << format << ", srcRect " << c.name);
      Memory memory(bytes);
      EXPECT_EQ(s->StretchToMemory(&c.rect, nullptr, memory.buffer.data(), 64, 64, stride,
                                   ResizeBilinear),
                c.status);
      EXPECT_TRUE(memory.Untouched());
    }
    EXPECT_TRUE(before.Matches(s));
    s->Release();
  }
}

// Memory whose size would pass 32 bits is refused before a byte is written.
TEST(InputOverflow, StretchToMemorySizesPast32Bits) {
  struct Case {
    const char* name;
    int32_t width, height, stride;
  } cases[] = {
      {"highest, widest stride", 4, kMax, kMax},
      {"planar sides past 63 bits, natural stride", kWideSide, kHighSide, 0},
      {"largest, natural stride", kMax, kMax, 0},
      {"widest, one stride", kMax, 4, kMax},
  };
  for (int32_t format : {1, 2, 3, 4}) {
    IPelorin* s = Patterned(format, 16, 16);
    ASSERT_NE(s, nullptr);
    const Snapshot before(s);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "format " << format << ", " << c.name);
      Memory memory(4096);
      EXPECT_EQ(s->StretchToMemory(nullptr, nullptr, memory.buffer.data(), c.width, c.height,
                                   c.stride, ResizeBilinear),
                kPelorinInvalidArgument);
      EXPECT_TRUE(memory.Untouched());
    }
    EXPECT_TRUE(before.Matches(s));
    s->Release();
  }
}

TEST(InputOverflow, BlitFromRectangles) {
  for (int32_t format : {1, 4}) {
    IPelorin* target = Patterned(format, 16, 16);
    IPelorin* source = Patterned(format, 16, 16);
    ASSERT_TRUE(target != nullptr && source != nullptr);
    const Snapshot targetBefore(target), sourceBefore(source);
    for (const RectCase& c : kSurfaceRectCases) {
      SCOPED_TRACE(testing::Message() << "format " << format << ", " << c.name);
      EXPECT_EQ(target->BlitFrom(&c.rect, source, nullptr, ResizeBilinear), c.status);
      EXPECT_EQ(target->BlitFrom(nullptr, source, &c.rect, ResizeBilinear), c.status);
      EXPECT_TRUE(targetBefore.Matches(target));
      EXPECT_TRUE(sourceBefore.Matches(source));
    }
    target->Release();
    source->Release();
  }
}

TEST(InputOverflow, FillRectRectangles) {
  for (int32_t format : {1, 2, 4}) {
    IPelorin* s = Patterned(format, 16, 16, 0);
    ASSERT_NE(s, nullptr);
    const Snapshot before(s);
    for (const RectCase& c : kSurfaceRectCases) {
      SCOPED_TRACE(testing::Message() << "format " << format << ", " << c.name);
      RECT rect = c.rect;
      EXPECT_EQ(s->FillRect(&rect, 0x00FFFFFF), c.status);
      EXPECT_TRUE(SameRect(rect, c.rect));
      EXPECT_TRUE(before.Matches(s));
    }
    s->Release();
  }
}

// Sides whose buffer would pass 2^31 bytes, the planar ones also past 63
// bits when multiplied out: the resize is refused and the surface keeps
// everything; into caller memory, the memory is not written.
TEST(InputOverflow, ResizeSidesPast32Bits) {
  struct Sides {
    int32_t width, height;
  } sides[] = {{kMax, kMax}, {kWideSide, kHighSide}, {0x40000000, 4}, {4, kMax}};
  for (int32_t format : {1, 2, 3, 4, 5}) {
    for (const Sides& side : sides) {
      for (int32_t keepAspect : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "format " << format << ", " << side.width << " x "
                                        << side.height << ", keepAspect " << keepAspect);
        IPelorin* s = Patterned(format, 16, 16);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->SetAspectRatio(kMax, 1), kPelorinOk);
        const Snapshot before(s);
        Memory memory(4096);
        ASSERT_EQ(s->QueueResize(side.width, side.height, keepAspect, ResizeBilinear),
                  kPelorinOk);
        EXPECT_EQ(s->CopyToMemory(memory.buffer.data(), 64, 1), kPelorinInvalidArgument);
        EXPECT_TRUE(memory.Untouched());
        EXPECT_TRUE(before.Matches(s));
        ASSERT_EQ(s->QueueResize(side.width, side.height, keepAspect, ResizeBilinear),
                  kPelorinOk);
        EXPECT_EQ(s->Flush(), kPelorinInvalidArgument);
        if (format == SurfaceFormatYuy2) {
          // Its resize runs through planar 4:2:0 and keeps the format reached.
          const PelorinDesc d = DescOf(s);
          EXPECT_EQ(d.format, SurfaceFormatYv12);
          EXPECT_EQ(d.width, 16);
          EXPECT_EQ(d.height, 16);
        } else {
          EXPECT_TRUE(before.Matches(s));
        }
        s->Release();
      }
    }
  }
}

// Letterboxes whose proportions take 32-bit products past 32 bits: a 16 x
// 16 picture at 2^31 - 1 : 2^30 is 16 x 8 (16 x 2^30 / (2^31 - 1) = 8.00..),
// so into 64 x 64 it fills rows 16 to 47; the other way round it fills
// columns 16 to 47.
TEST(InputOverflow, LetterboxOfExtremeAspectRatios) {
  struct Case {
    int32_t aspectX, aspectY;
    RECT content;
  } cases[] = {
      {kMax, 0x40000000, {0, 16, 64, 48}},
      {0x40000000, kMax, {16, 0, 48, 64}},
      {kMax, kMax, {0, 0, 64, 64}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.aspectX << ":" << c.aspectY);
    IPelorin* s = Patterned(1, 16, 16);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->SetAspectRatio(c.aspectX, c.aspectY), kPelorinOk);
    ASSERT_EQ(s->QueueResize(64, 64, 1, ResizeBilinear), kPelorinOk);
    ASSERT_EQ(s->Flush(), kPelorinOk);
    EXPECT_TRUE(SameRect(DescOf(s).contentRect, c.content));
    s->Release();
  }
}

// A 16 x 16 overlay whose destRect reaches to the far end of 32 bits must
// be scaled to a copy that no buffer can hold: that overlay is refused, and
// nothing of the target changes. One of its own size that lies past the
// target is cut away whole and draws nothing.
TEST(InputOverflow, OverlayRectanglesPast32Bits) {
  struct Case {
    const char* name;
    int32_t targetFormat;
    bool masked;
    RECT dest;
    int32_t status;
  } cases[] = {
      {"keyed, largest", 4, false, {0, 0, kMax, kMax}, kPelorinInvalidArgument},
      {"keyed, three lumas past 63 bits", 4, false, {0, 0, kWideSide, kHighSide},
       kPelorinInvalidArgument},
      {"masked planar, largest", 4, true, {0, 0, kMax, kMax}, kPelorinInvalidArgument},
      {"masked yuy2, pitch past 32 bits", 5, true, {0, 0, 0x40000000, 4},
       kPelorinInvalidArgument},
      {"masked yuy2, largest", 5, true, {0, 0, kMax, kMax}, kPelorinInvalidArgument},
      {"keyed, own size past the target", 4, false, {kMax - 16, kMax - 16, kMax, kMax},
       kPelorinOk},
      {"masked yuy2, own size past the target", 5, true, {kMax - 16, kMax - 16, kMax, kMax},
       kPelorinOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IPelorin* target = Patterned(c.targetFormat, 16, 16);
    IPelorin* overlay = Patterned(c.targetFormat, 16, 16);
    IPelorin* mask = Patterned(SurfaceFormatGray8, 16, 16);
    ASSERT_TRUE(target != nullptr && overlay != nullptr && mask != nullptr);
    ASSERT_EQ(target->SetComposeInPlace(1), kPelorinOk);
    if (c.masked) {
      ASSERT_EQ(overlay->SetAlphaMask(mask), kPelorinOk);
    }
    ASSERT_EQ(overlay->SetSourceRect(0, 0, 16, 16), kPelorinOk);
    ASSERT_EQ(overlay->SetDestRect(c.dest.left, c.dest.top, c.dest.right, c.dest.bottom),
              kPelorinOk);
    ASSERT_EQ(target->AddOverlay(overlay), kPelorinOk);
    const Snapshot before(target);
    int notASurface = 0;
    IPelorin* out = reinterpret_cast<IPelorin*>(&notASurface);
    EXPECT_EQ(target->Compose(&out), c.status);
    EXPECT_EQ(out, c.status == kPelorinOk ? target : nullptr);
    if (out != nullptr) out->Release();
    EXPECT_TRUE(before.Matches(target));
    EXPECT_EQ(target->GetOverlayCount(), 0);
    for (IPelorin* s : {target, overlay, mask}) s->Release();
  }
}

// A contentRect given at creation may reach anywhere in 32 bits; turned at
// a right angle, each edge (the sides minus an edge) is kept to what 32 bits
// hold, so the whole of 32 bits stays the whole of 32 bits.
TEST(InputOverflow, RightAngleTurnsOfAContentRectAcross32Bits) {
  const int32_t w = 8, h = 4;
  struct Case {
    int32_t degrees;
    RECT turned;
  } cases[] = {
      {90, {h - kMax, kMin, kMax, kMax}},
      {180, {w - kMax, h - kMax, kMax, kMax}},
      {270, {kMin, w - kMax, kMax, kMax}},
  };
  CSurfaceBuilder builder;
  for (int32_t format : {1, 3, 4}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "format " << format << ", " << c.degrees);
      PelorinDesc d = Desc(format, w, h);
      d.contentRect = RECT{kMin, kMin, kMax, kMax};
      IPelorin* s = nullptr;
      ASSERT_EQ(builder.CreateSurface(&d, nullptr, &s), kPelorinOk);
      ASSERT_EQ(s->Rotate(c.degrees), kPelorinOk);
      const PelorinDesc turned = DescOf(s);
      EXPECT_EQ(turned.width, c.degrees == 180 ? w : h);
      EXPECT_EQ(turned.height, c.degrees == 180 ? h : w);
      EXPECT_TRUE(SameRect(turned.contentRect, c.turned));
      s->Release();
    }
  }
}

}  // namespace

}  // namespace pelorin
