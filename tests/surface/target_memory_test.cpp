// Results the queue writes into caller memory. A planar resize: the frame
// the host receives is black wherever the picture does not land, the bytes
// between the rows and a wider stride included, and nothing is written past
// it. Every other result: each row lays its own bytes, cut to a narrower
// stride, and the bytes after it stay as the host had them, also where the
// surface pads its rows and the caller's memory does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/guarded_buffer.h"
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

// Every byte of memory against the model, the first difference named by
// its offset and by its row and byte in the row at `stride`.
template <typename Memory>
void ExpectSameBytes(const Memory& memory, const std::vector<uint8_t>& expected,
                     int32_t stride) {
  ASSERT_EQ(memory.size(), expected.size());
  size_t differing = 0, first = 0;
  for (size_t i = 0; i < memory.size(); ++i) {
    if (memory.data()[i] != expected[i] && differing++ == 0) first = i;
  }
  const auto pitch = static_cast<size_t>(stride);
  EXPECT_EQ(differing, 0u) << "first at byte " << first << " (row " << first / pitch
                           << ", byte " << first % pitch << "): expected "
                           << int{expected[first]} << ", found " << int{memory.data()[first]};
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
                      c.stride);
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

// A surface row's bytes padded to 4, as a surface pads its own rows.
int32_t PaddedRow(int32_t rowBytes) { return (rowBytes + 3) / 4 * 4; }

// A 4-byte padded surface of `format` holding the split picture (or a
// uniform one, kTop), upright in its own row order.
CPelorinBuffer* PaintedSurface(int32_t format, int32_t width, int32_t height, int32_t topDown,
                               bool split) {
  const int32_t bpp = surface_test::BytesPerPixelOf(format);
  const int32_t pitch = PaddedRow(width * bpp);
  CPelorinBuffer* s =
      surface_test::MakeSurface(surface_test::Desc(format, width, height, pitch, topDown));
  if (s == nullptr) return nullptr;
  for (int32_t r = 0; r < height; ++r) {
    const int32_t row = topDown ? r : height - 1 - r;
    const std::vector<uint8_t> px = PixelOf(format, LevelsAt(split, r, height));
    for (int32_t x = 0; x < width; ++x) {
      std::copy(px.begin(), px.end(), s->Buffer() + row * pitch + x * bpp);
    }
  }
  return s;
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
        CPelorinBuffer* s =
            PaintedSurface(p.format, kSourceWidth, kSourceHeight, p.sourceTopDown, c.split);
        ASSERT_NE(s, nullptr);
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
        ExpectSameBytes(memory, expected, c.stride);
        s->Release();
      }
    }
  }
}

// Rows whose bytes are not a multiple of 4, which a surface pads and the
// caller's memory need not. Whatever road the result takes into the memory
// (written straight in, or through an image of its own first), each row lays
// width x bytes-per-pixel bytes, cut to a narrower stride; the bytes between
// a row and a wider stride keep the host's value, and the memory ends where
// the last row does, against a guard page.

// Strides around a row: narrower, equal, every one strictly between the row
// and its padding, the padding itself, and wider than both.
std::vector<int32_t> StridesAround(int32_t rowBytes) {
  std::vector<int32_t> strides = {rowBytes - 1, rowBytes};
  for (int32_t s = rowBytes + 1; s <= PaddedRow(rowBytes); ++s) strides.push_back(s);
  strides.push_back(PaddedRow(rowBytes) + 5);
  return strides;
}

// The bytes caller memory needs for `rows` rows at `stride`: the last row
// ends after its own bytes, cut to the stride.
size_t MemoryBytes(int32_t rowBytes, int32_t rows, int32_t stride) {
  return static_cast<size_t>(rows - 1) * stride + std::min(rowBytes, stride);
}

// The memory after the write: the split picture inside the letterbox, upright
// in the memory's own row order (memory row m is picture row m when the
// memory is top-down), 0 in the bands, each row cut to the stride, and the
// host's byte everywhere else.
std::vector<uint8_t> ExpectedRows(const std::vector<uint8_t> (&pixels)[2], int32_t width,
                                  int32_t height, const RECT& letterbox, int32_t stride,
                                  int32_t memoryTopDown) {
  const auto bpp = static_cast<int32_t>(pixels[0].size());
  const int32_t rowBytes = width * bpp;
  std::vector<uint8_t> m(MemoryBytes(rowBytes, height, stride), kHostByte);
  const int32_t rows = letterbox.bottom - letterbox.top;
  for (int32_t r = 0; r < height; ++r) {
    const int32_t y = memoryTopDown ? r : height - 1 - r;
    for (int32_t b = 0; b < std::min(rowBytes, stride); ++b) {
      const int32_t x = b / bpp;
      const bool inside =
          y >= letterbox.top && y < letterbox.bottom && x >= letterbox.left && x < letterbox.right;
      const bool top = y - letterbox.top < rows / 2;
      m[static_cast<size_t>(r) * stride + b] = inside ? pixels[top ? 0 : 1][b % bpp] : 0;
    }
  }
  return m;
}

// A surface of `format` holding the split picture: light rows in its top
// half, dark rows in its bottom half.
CPelorinBuffer* SplitSurface(int32_t format, int32_t width, int32_t height, int32_t topDown) {
  return PaintedSurface(format, width, height, topDown, true);
}

// The queue's last record, run by CopyToMemory.
enum class Last { Resize, Convert };

struct Road {
  const char* name;
  Last last;
  int32_t width, height;     // the result
  int32_t aspectX, aspectY;  // set on the source before a resize; 0 for none
  RECT letterbox;            // in picture rows, worked by hand
};

// Resizes shrink a 32 x 24 source at the nearest mode: its two halves land in
// the two halves of the letterbox rows. A conversion keeps the sides.
//   4:1 of 32 x 24 is 32 x 8 (r = 4); in 42 x 24, 10 rows from row 7.
//   2:1 is r = 2; in 41 x 18, 36 columns from column 2.
const Road kRoads[] = {
    {"LetterboxResize", Last::Resize, 42, 24, 4, 1, {0, 7, 42, 17}},
    {"PillarboxResize", Last::Resize, 41, 18, 2, 1, {2, 0, 38, 18}},
    {"PlainResize", Last::Resize, 43, 12, 0, 0, {0, 0, 43, 12}},
    {"Conversion", Last::Convert, 42, 10, 0, 0, {0, 0, 42, 10}},
};

struct Formats {
  int32_t source, result;
};

// Masks and both RGB formats resize; the conversions go both ways between
// the two RGB formats, into a padded row and into an unpadded one.
std::vector<Formats> FormatsOn(Last last) {
  if (last == Last::Convert) {
    return {{SurfaceFormatRgb32, SurfaceFormatRgb24}, {SurfaceFormatRgb24, SurfaceFormatRgb32}};
  }
  return {{SurfaceFormatGray8, SurfaceFormatGray8},
          {SurfaceFormatRgb24, SurfaceFormatRgb24},
          {SurfaceFormatRgb32, SurfaceFormatRgb32}};
}

// A pixel of the result: resizes keep the source's bytes; RGB32 to RGB24
// drops the fourth byte, RGB24 to RGB32 makes it 0.
std::vector<uint8_t> ResultPixel(const Formats& f, const Levels& l) {
  std::vector<uint8_t> px = PixelOf(f.source, l);
  if (f.source != f.result) px.resize(3);
  if (f.result == SurfaceFormatRgb32 && f.source != f.result) px.push_back(0);
  return px;
}

TEST(PackedResultIntoCallerMemory, EachRowItsOwnBytesOnEveryRoad) {
  for (const Road& road : kRoads) {
    const bool resize = road.last == Last::Resize;
    for (const Formats& f : FormatsOn(road.last)) {
      const int32_t rowBytes = road.width * surface_test::BytesPerPixelOf(f.result);
      const std::vector<uint8_t> pixels[2] = {ResultPixel(f, kTop), ResultPixel(f, kBottom)};
      for (const int32_t stride : StridesAround(rowBytes)) {
        for (const int32_t sourceTopDown : {1, 0}) {
          for (const int32_t memoryTopDown : {1, 0}) {
            SCOPED_TRACE(std::string(road.name) + ": format " + std::to_string(f.source) +
                         " to " + std::to_string(f.result) + ", row " +
                         std::to_string(rowBytes) + " bytes, stride " + std::to_string(stride) +
                         (sourceTopDown ? ", top-down" : ", bottom-up") + " surface" +
                         (memoryTopDown ? ", top-down" : ", bottom-up") + " memory");
            CPelorinBuffer* s =
                resize ? SplitSurface(f.source, kSourceWidth, kSourceHeight, sourceTopDown)
                       : SplitSurface(f.source, road.width, road.height, sourceTopDown);
            ASSERT_NE(s, nullptr);
            if (road.aspectX != 0) {
              ASSERT_EQ(s->SetAspectRatio(road.aspectX, road.aspectY), kPelorinOk);
            }
            if (resize) {
              ASSERT_EQ(s->QueueResize(road.width, road.height, road.aspectX != 0 ? 1 : 0,
                                       ResizeNearest),
                        kPelorinOk);
            } else {
              ASSERT_EQ(s->QueueConvert(f.result), kPelorinOk);
            }
            const std::vector<uint8_t> expected = ExpectedRows(
                pixels, road.width, road.height, road.letterbox, stride, memoryTopDown);
            test::GuardedBuffer memory(expected.size());
            std::fill_n(memory.data(), memory.size(), kHostByte);
            ASSERT_EQ(s->CopyToMemory(memory.data(), stride, memoryTopDown), kPelorinOk);
            ExpectSameBytes(memory, expected, stride);
            s->Release();
          }
        }
      }
    }
  }
}

// A 16 x 16 black mask letterboxed into 42 x 56 with edge fading: 42-byte
// rows, which the mask itself pads to 44, at stride 43 into exactly the
// 55 x 43 + 42 bytes its rows take. Every row is black (its picture and its
// bands alike) and the byte after it keeps the host's value.
TEST(PackedResultIntoCallerMemory, MaskLetterboxAtAStrideOneAboveItsRow) {
  CPelorinBuffer* s = surface_test::MakeSurface(surface_test::Desc(SurfaceFormatGray8, 16, 16));
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->QueueResize(42, 56, 1, ResizeAreaAverageEdge), kPelorinOk);
  constexpr int32_t kStride = 43;
  std::vector<uint8_t> expected(55 * kStride + 42, 0);
  for (int32_t r = 0; r < 55; ++r) expected[static_cast<size_t>(r) * kStride + 42] = kHostByte;
  test::GuardedBuffer memory(expected.size());
  std::fill_n(memory.data(), memory.size(), kHostByte);
  ASSERT_EQ(s->CopyToMemory(memory.data(), kStride, 1), kPelorinOk);
  ExpectSameBytes(memory, expected, kStride);
  s->Release();
}

// StretchToMemory writes its rows straight into the memory, in the surface's
// own row order: only each row's bytes, up to the last row's end.
TEST(StretchIntoCallerMemory, WritesOnlyItsRows) {
  const int32_t formats[] = {SurfaceFormatGray8, SurfaceFormatRgb24};
  for (const int32_t format : formats) {
    for (const int32_t topDown : {1, 0}) {
      constexpr int32_t kWidth = 42, kHeight = 12;
      const int32_t rowBytes = kWidth * surface_test::BytesPerPixelOf(format);
      const int32_t stride = rowBytes + 1;
      SCOPED_TRACE("format " + std::to_string(format) + (topDown ? ", top-down" : ", bottom-up"));
      CPelorinBuffer* s = SplitSurface(format, kSourceWidth, kSourceHeight, topDown);
      ASSERT_NE(s, nullptr);
      const std::vector<uint8_t> pixels[2] = {PixelOf(format, kTop), PixelOf(format, kBottom)};
      const std::vector<uint8_t> expected =
          ExpectedRows(pixels, kWidth, kHeight, RECT{0, 0, kWidth, kHeight}, stride, topDown);
      test::GuardedBuffer memory(expected.size());
      std::fill_n(memory.data(), memory.size(), kHostByte);
      ASSERT_EQ(s->StretchToMemory(nullptr, nullptr, memory.data(), kWidth, kHeight, stride,
                                   ResizeNearest),
                kPelorinOk);
      ExpectSameBytes(memory, expected, stride);
      s->Release();
    }
  }
}

}  // namespace

}  // namespace pelorin
