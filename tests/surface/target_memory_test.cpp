// A planar resize that the queue runs into caller memory: the frame the
// host receives is black wherever the picture does not land, the bytes
// between the rows and a wider stride included, and nothing is written
// past it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "surface_fixtures.h"

namespace pelorin {

namespace {

constexpr uint8_t kHostByte = 238;  // what the host's memory held before
constexpr size_t kMargin = 64;      // bytes after the frame that must stay

// The source: 32 x 24, top-down. A split picture is light in its top half
// and dark in its bottom half, in luma and in both chroma planes, so the
// row order of any result shows; a uniform one is one colour.
constexpr int32_t kSourceWidth = 32;
constexpr int32_t kSourceHeight = 24;
struct Levels {
  uint8_t luma, first, second;  // first chroma plane (V), second (U)
};
constexpr Levels kTop = {200, 170, 90};
constexpr Levels kBottom = {60, 100, 150};

struct Case {
  const char* name;
  int32_t width, height;  // the queued resize
  int32_t keepAspect;     // at 2:1
  int32_t stride;
  bool split;        // a light top half and a dark bottom half; else uniform kTop
  bool copyOnly;     // the same sides and no aspect: the surface is only copied out
  RECT letterbox;    // in picture rows, worked by hand
};

// 2:1 in 32 x 24 is 32 x 16, centred: rows 4 to 19.
constexpr RECT kWide = {0, 4, 32, 20};
constexpr RECT k16x12 = {0, 0, 16, 12};
constexpr RECT k15x11 = {0, 0, 15, 11};

const Case kCases[] = {
    {"LetterboxIntoWiderStride", 32, 24, 1, 40, true, false, kWide},
    {"LetterboxIntoOddWiderStride", 32, 24, 1, 41, true, false, kWide},
    {"LetterboxIntoEqualStride", 32, 24, 1, 32, true, false, kWide},
    {"LetterboxIntoNarrowerStride", 32, 24, 1, 24, true, false, kWide},
    {"PlainIntoWiderStride", 16, 12, 0, 40, true, false, k16x12},
    {"PlainIntoEqualStride", 16, 12, 0, 16, true, false, k16x12},
    {"PlainIntoNarrowerStride", 16, 12, 0, 10, true, false, k16x12},
    {"OddSidesIntoWiderStride", 15, 11, 0, 20, false, false, k15x11},
    {"OddSidesIntoEqualStride", 15, 11, 0, 15, false, false, k15x11},
    {"OddSidesIntoNarrowerStride", 15, 11, 0, 9, false, false, k15x11},
    // An unchanged size is copied out as the surface is: no clearing.
    {"SameSidesCopiedOnly", 32, 24, 0, 40, true, true, {0, 0, 32, 24}},
};

Levels LevelsAt(bool split, int32_t row, int32_t rows) {
  return !split || row < rows / 2 ? kTop : kBottom;
}

void PaintSource(CPelorinBuffer* s, bool split) {
  uint8_t* bits = s->Buffer();
  const int32_t w = kSourceWidth, h = kSourceHeight;
  for (int32_t y = 0; y < h; ++y) {
    std::fill_n(bits + y * w, w, LevelsAt(split, y, h).luma);
  }
  uint8_t* first = bits + w * h;
  uint8_t* second = first + w * h / 4;
  for (int32_t y = 0; y < h / 2; ++y) {
    const Levels l = LevelsAt(split, y, h / 2);
    std::fill_n(first + y * (w / 2), w / 2, l.first);
    std::fill_n(second + y * (w / 2), w / 2, l.second);
  }
}

// The frame in picture order: luma w x h and two chroma planes of
// (w/2) x (h/2); the picture inside the letterbox, black around it.
struct Frame {
  int32_t w, h;
  std::vector<uint8_t> luma, first, second;
};

Frame ExpectedFrame(const Case& c) {
  Frame f{c.width, c.height, {}, {}, {}};
  const RECT& l = c.letterbox;
  const int32_t rows = l.bottom - l.top;
  f.luma.assign(static_cast<size_t>(f.w) * f.h, 16);
  for (int32_t y = l.top; y < l.bottom; ++y) {
    for (int32_t x = l.left; x < l.right; ++x) {
      f.luma[static_cast<size_t>(y) * f.w + x] = LevelsAt(c.split, y - l.top, rows).luma;
    }
  }
  const int32_t cw = f.w / 2, ch = f.h / 2;
  f.first.assign(static_cast<size_t>(cw) * ch, 128);
  f.second.assign(static_cast<size_t>(cw) * ch, 128);
  for (int32_t y = l.top / 2; y < l.bottom / 2; ++y) {
    for (int32_t x = l.left / 2; x < l.right / 2; ++x) {
      const Levels v = LevelsAt(c.split, y - l.top / 2, rows / 2);
      f.first[static_cast<size_t>(y) * cw + x] = v.first;
      f.second[static_cast<size_t>(y) * cw + x] = v.second;
    }
  }
  return f;
}

// Caller memory after the write: each plane's rows cut to the stride and
// turned over when the row orders differ, luma 16 and chroma 128 between a
// row and a wider stride (unless the surface was only copied out), the
// second chroma plane right after the first, the host's bytes everywhere
// else.
std::vector<uint8_t> ExpectedMemory(const Case& c, const Frame& f, bool reverse, size_t size) {
  std::vector<uint8_t> m(size, kHostByte);
  const int32_t stride = c.stride;
  // Copy-out cuts a row to the smaller of the two pitches, chroma to half of it.
  const int32_t cut = std::min(f.w, stride);
  const auto lay = [&](size_t origin, const std::vector<uint8_t>& plane, int32_t planeWidth,
                       int32_t rows, int32_t pitch, int32_t used, uint8_t black) {
    for (int32_t r = 0; r < rows; ++r) {
      const int32_t from = reverse ? rows - 1 - r : r;
      uint8_t* row = m.data() + origin + static_cast<size_t>(r) * pitch;
      for (int32_t x = 0; x < pitch; ++x) {
        if (x < used) {
          row[x] = plane[static_cast<size_t>(from) * planeWidth + x];
        } else if (x >= planeWidth && !c.copyOnly) {
          row[x] = black;
        }
      }
    }
  };
  const size_t lumaBytes = static_cast<size_t>(stride) * f.h;
  const size_t chromaBytes = static_cast<size_t>(stride / 2) * (f.h / 2);
  lay(0, f.luma, f.w, f.h, stride, cut, 16);
  lay(lumaBytes, f.first, f.w / 2, f.h / 2, stride / 2, cut / 2, 128);
  lay(lumaBytes + chromaBytes, f.second, f.w / 2, f.h / 2, stride / 2, cut / 2, 128);
  return m;
}

std::string Describe(const Case& c, int32_t topDown) {
  return std::string(c.name) + (topDown ? ", top-down memory" : ", bottom-up memory");
}

// Every byte of memory against the model, the first difference named.
void ExpectSameBytes(const std::vector<uint8_t>& memory, const std::vector<uint8_t>& expected,
                     size_t frameBytes) {
  ASSERT_EQ(memory.size(), expected.size());
  size_t differing = 0, first = 0;
  for (size_t i = 0; i < memory.size(); ++i) {
    if (memory[i] != expected[i] && differing++ == 0) first = i;
  }
  EXPECT_EQ(differing, 0u) << "first at byte " << first << " (the frame has " << frameBytes
                           << "): expected " << int{expected[first]} << ", found "
                           << int{memory[first]};
}

TEST(PlanarResizeIntoCallerMemory, EveryByteOfTheFrameAndNothingPastIt) {
  for (const Case& c : kCases) {
    for (const int32_t topDown : {1, 0}) {
      SCOPED_TRACE(Describe(c, topDown));
      CPelorinBuffer* s = surface_test::MakeSurface(
          surface_test::Desc(SurfaceFormatYv12, kSourceWidth, kSourceHeight));
      ASSERT_NE(s, nullptr);
      PaintSource(s, c.split);
      if (c.keepAspect) {
        ASSERT_EQ(s->SetAspectRatio(2, 1), kPelorinOk);
      }
      ASSERT_EQ(s->QueueResize(c.width, c.height, c.keepAspect, ResizeNearest), kPelorinOk);

      const size_t frameBytes = static_cast<size_t>(c.stride) * c.height +
                                2 * static_cast<size_t>(c.stride / 2) * (c.height / 2);
      std::vector<uint8_t> memory(frameBytes + kMargin, kHostByte);
      ASSERT_EQ(s->CopyToMemory(memory.data(), c.stride, topDown), kPelorinOk);
      // The surface is top-down: bottom-up memory receives the rows turned over.
      ExpectSameBytes(memory, ExpectedMemory(c, ExpectedFrame(c), topDown == 0, memory.size()),
                      frameBytes);
      PelorinDesc d;
      s->GetDesc(&d);
      EXPECT_EQ(d.width, kSourceWidth);
      EXPECT_EQ(d.height, kSourceHeight);
      if (!c.copyOnly) {
        EXPECT_EQ(d.contentRect.top, c.letterbox.top);
        EXPECT_EQ(d.contentRect.bottom, c.letterbox.bottom);
      }
      s->Release();
    }
  }
}

// The other formats write only their rows: the bytes between a row and a
// wider stride stay as the host had them, a narrower stride cuts each row,
// and the picture arrives upright in the memory's own row order, its
// letterbox bands black (0 for RGB and masks).
struct PackedFormat {
  int32_t format;
  int32_t sourceTopDown;
};

// The bytes of one pixel of the split picture; YUY2 pixels are (Y, chroma).
std::vector<uint8_t> PixelOf(int32_t format, const Levels& l) {
  switch (format) {
    case SurfaceFormatRgb24: return {l.luma, l.first, l.second};
    case SurfaceFormatRgb32: return {l.luma, l.first, l.second, l.first};
    case SurfaceFormatGray8: return {l.luma};
    default: return {l.luma, 128};
  }
}

uint8_t BlackByte(int32_t format, int32_t byte) {
  return format == SurfaceFormatYuy2 ? (byte == 0 ? 16 : 128) : 0;
}

TEST(ResizeIntoCallerMemory, OtherFormatsWriteTheirRowsAndNothingElse) {
  const PackedFormat formats[] = {{SurfaceFormatRgb24, 0},
                                  {SurfaceFormatRgb32, 1},
                                  {SurfaceFormatGray8, 0},
                                  {SurfaceFormatYuy2, 1}};
  for (const PackedFormat& p : formats) {
    const int32_t bpp = surface_test::BytesPerPixelOf(p.format);
    for (const Case& planar : kCases) {
      if (planar.copyOnly) continue;
      Case c = planar;
      c.stride = planar.stride * bpp;
      // YUY2 resizes through planar frames and back, whose row blends at the
      // band edges another test owns: a uniform picture without bands here.
      if (p.format == SurfaceFormatYuy2 && (c.keepAspect || c.split)) continue;
      for (const int32_t topDown : {1, 0}) {
        SCOPED_TRACE(Describe(c, topDown) + ", format " + std::to_string(p.format));
        const PelorinDesc desc =
            surface_test::Desc(p.format, kSourceWidth, kSourceHeight, -1, p.sourceTopDown);
        CPelorinBuffer* s = surface_test::MakeSurface(desc);
        ASSERT_NE(s, nullptr);
        for (int32_t r = 0; r < kSourceHeight; ++r) {
          const int32_t row = p.sourceTopDown ? r : kSourceHeight - 1 - r;
          const std::vector<uint8_t> px = PixelOf(p.format, LevelsAt(c.split, r, kSourceHeight));
          for (int32_t x = 0; x < kSourceWidth; ++x) {
            std::copy(px.begin(), px.end(), s->Buffer() + row * desc.pitch + x * bpp);
          }
        }
        if (c.keepAspect) {
          ASSERT_EQ(s->SetAspectRatio(2, 1), kPelorinOk);
        }
        ASSERT_EQ(s->QueueResize(c.width, c.height, c.keepAspect, ResizeNearest), kPelorinOk);

        const size_t frameBytes = static_cast<size_t>(c.stride) * c.height;
        std::vector<uint8_t> memory(frameBytes + kMargin, kHostByte);
        ASSERT_EQ(s->CopyToMemory(memory.data(), c.stride, topDown), kPelorinOk);

        std::vector<uint8_t> expected(memory.size(), kHostByte);
        const RECT& l = c.letterbox;
        const int32_t rows = l.bottom - l.top;
        const int32_t used = std::min(c.width * bpp, c.stride);
        for (int32_t m = 0; m < c.height; ++m) {
          const int32_t y = topDown ? m : c.height - 1 - m;
          for (int32_t b = 0; b < used; ++b) {
            const int32_t x = b / bpp;
            bool inside = y >= l.top && y < l.bottom && x >= l.left && x < l.right;
            // YUY2 comes back from planar by pixel and row pairs: an odd last
            // column and row stay black.
            if (p.format == SurfaceFormatYuy2) {
              inside = inside && x < (c.width & ~1) && y < (c.height & ~1);
            }
            expected[static_cast<size_t>(m) * c.stride + b] =
                inside ? PixelOf(p.format, LevelsAt(c.split, y - l.top, rows))[b % bpp]
                       : BlackByte(p.format, b % bpp);
          }
        }
        ExpectSameBytes(memory, expected, frameBytes);
        s->Release();
      }
    }
  }
}

}  // namespace

}  // namespace pelorin
