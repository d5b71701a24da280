// Rotation of surfaces: right angles as exact pixel moves, other angles on
// a black bounding-box canvas, masks turning with their pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <vector>

#include "ipl/ipl.h"
#include "support/failing_alloc.h"
#include "support/guarded_buffer.h"
#include "surface/surface_rotate.h"
#include "../surface_fixtures.h"
#include "../surfconv/surfconv_fixtures.h"

namespace pelorin {

namespace {

using surface_test::Desc;
using surface_test::DescOf;
using surface_test::MakeSurface;

std::vector<uint8_t> Bytes(CPelorinBuffer* s) {
  return std::vector<uint8_t>(s->Buffer(), s->Buffer() + s->BufferSize());
}

// The first byte where two buffers differ, or -1 (also -2 for a size change).
ptrdiff_t FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size()) return -2;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return static_cast<ptrdiff_t>(i);
  }
  return -1;
}


void FillRandom(CPelorinBuffer* s, uint64_t seed) {
  test::Random random(seed);
  random.Fill(s->Buffer(), static_cast<size_t>(s->BufferSize()));
}

TEST(Rotate, WholeTurnsLeaveTheSurfaceAsItWas) {
  for (int32_t degrees : {0, 360, -360, 720}) {
    CPelorinBuffer* s = MakeSurface(Desc(SurfaceFormatRgb24, 5, 4));
    FillRandom(s, 1);
    uint8_t* before = s->Buffer();
    std::vector<uint8_t> bytes = Bytes(s);
    EXPECT_EQ(kPelorinOk, s->Rotate(degrees)) << degrees;
    EXPECT_EQ(before, s->Buffer());
    EXPECT_EQ(bytes, Bytes(s));
    EXPECT_EQ(5, DescOf(s).width);
    s->Release();
  }
}

// Where new pixel (x, y) of a w x h plane comes from, for a turn by `turn`
// degrees counter-clockwise in buffer coordinates (y downward).
void SourceOf(int turn, int32_t w, int32_t h, int32_t x, int32_t y, int32_t* sx, int32_t* sy) {
  switch (((turn % 360) + 360) % 360) {
    case 90: *sx = w - 1 - y; *sy = x; break;
    case 180: *sx = w - 1 - x; *sy = h - 1 - y; break;
    default: *sx = y; *sy = h - 1 - x; break;  // 270
  }
}

struct Plane {
  size_t offset, pitch;
  int32_t w, h;
};

std::vector<Plane> PlanesOf(int32_t format, int32_t w, int32_t h, int32_t pitch) {
  if (format != SurfaceFormatYv12) return {{0, static_cast<size_t>(pitch), w, h}};
  size_t luma = static_cast<size_t>(w) * h;
  return {{0, static_cast<size_t>(w), w, h},
          {luma, static_cast<size_t>(w / 2), w / 2, h / 2},
          {luma + luma / 4, static_cast<size_t>(w / 2), w / 2, h / 2}};
}

TEST(Rotate, RightAnglesMoveEveryPixelExactly) {
  struct Case {
    int32_t format, w, h, topDown;
  } cases[] = {{SurfaceFormatRgb24, 7, 5, 0},   {SurfaceFormatRgb32, 6, 4, 1},
               {SurfaceFormatGray8, 9, 4, 1},   {SurfaceFormatYv12, 10, 6, 1},
               {SurfaceFormatYv12, 7, 5, 1},    {SurfaceFormatRgb24, 19, 17, 0},
               {SurfaceFormatRgb32, 37, 21, 0}, {SurfaceFormatGray8, 35, 18, 1},
               {SurfaceFormatYv12, 38, 34, 1},  {SurfaceFormatYv12, 35, 33, 1}};
  // Sides past the SIMD blocks, turned with and without SSE2.
  for (uint32_t word : {surfconv_test::kSse2Word, 0u}) {
    surfconv_test::FeatureWord features(word);
    for (const Case& c : cases) {
      for (int32_t degrees : {90, 180, 270, -90, 450}) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << " " << c.w << "x" << c.h
                                        << " by " << degrees << ", features " << word);
        PelorinDesc d = Desc(c.format, c.w, c.h, -1, c.topDown);
        CPelorinBuffer* s = MakeSurface(d);
        FillRandom(s, c.w * 31 + degrees);
        std::vector<uint8_t> old = Bytes(s);
        int32_t bpp = c.format == SurfaceFormatYv12 ? 1 : surface_test::BytesPerPixelOf(c.format);
        ASSERT_EQ(kPelorinOk, s->Rotate(degrees));
        int32_t r = ((degrees % 360) + 360) % 360;
        int32_t nw = r == 180 ? c.w : c.h, nh = r == 180 ? c.h : c.w;
        PelorinDesc after = DescOf(s);
        ASSERT_EQ(nw, after.width);
        ASSERT_EQ(nh, after.height);
        int32_t wantPitch = c.format == SurfaceFormatYv12 ? nw : (nw * bpp + 3) / 4 * 4;
        ASSERT_EQ(wantPitch, after.pitch);
        // RGB and mask buffers turn counter-clockwise in buffer rows, planar
        // ones clockwise.
        int turn = c.format == SurfaceFormatYv12 ? -r : r;
        std::vector<Plane> from = PlanesOf(c.format, c.w, c.h, d.pitch);
        std::vector<Plane> to = PlanesOf(c.format, nw, nh, after.pitch);
        std::vector<uint8_t> want(static_cast<size_t>(s->BufferSize()), 0);
        if (c.format == SurfaceFormatYv12) {
          // Bytes between and past the chroma planes of odd sides stay black.
          std::fill(want.begin() + nw * nh, want.end(), 128);
        }
        for (size_t p = 0; p < to.size(); ++p) {
          for (int32_t y = 0; y < to[p].h; ++y) {
            for (int32_t x = 0; x < to[p].w; ++x) {
              int32_t sx, sy;
              SourceOf(turn, from[p].w, from[p].h, x, y, &sx, &sy);
              std::memcpy(&want[to[p].offset + y * to[p].pitch + x * bpp],
                          &old[from[p].offset + sy * from[p].pitch + sx * bpp], bpp);
            }
          }
        }
        EXPECT_EQ(-1, FirstDifference(want, Bytes(s)));
        EXPECT_EQ(0, IplLiveHeaderCount());
        s->Release();
      }
    }
  }
}

TEST(Rotate, PlanarQuarterTurnReadsTheFirstColumnFromTheBottom) {
  CPelorinBuffer* s = MakeSurface(Desc(SurfaceFormatYv12, 640, 480));
  FillRandom(s, 5);
  std::vector<uint8_t> old = Bytes(s);
  ASSERT_EQ(kPelorinOk, s->Rotate(90));
  PelorinDesc d = DescOf(s);
  EXPECT_EQ(480, d.width);
  EXPECT_EQ(640, d.height);
  EXPECT_EQ(480, d.pitch);
  for (int32_t x = 0; x < 480; ++x) ASSERT_EQ(old[(479 - x) * 640], s->Buffer()[x]) << x;
  s->Release();
}

TEST(Rotate, OtherAnglesGrowTheCanvasAndKeepBlackCorners) {
  struct Case {
    int32_t degrees, w, h;
  } cases[] = {{30, 794, 736}, {210, 794, 736}, {-330, 794, 736}, {150, 794, 736}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    CPelorinBuffer* s = MakeSurface(Desc(SurfaceFormatRgb24, 640, 480, -1, 0));
    FillRandom(s, 9);
    for (int32_t i = 0; i < s->BufferSize(); ++i) s->Buffer()[i] |= 1;  // no black source pixel
    std::vector<uint8_t> old = Bytes(s);
    ASSERT_EQ(kPelorinOk, s->Rotate(c.degrees));
    PelorinDesc d = DescOf(s);
    ASSERT_EQ(c.w, d.width);
    ASSERT_EQ(c.h, d.height);
    ASSERT_EQ(2384, d.pitch);
    const uint8_t* b = s->Buffer();
    for (auto [x, y] : {std::pair{0, 0}, {793, 0}, {0, 735}, {793, 735}}) {
      EXPECT_EQ(0, b[y * 2384 + 3 * x] | b[y * 2384 + 3 * x + 1] | b[y * 2384 + 3 * x + 2]);
    }
    if (c.degrees == 30) {
      // x' = x cos t + y sin t, y' = -x sin t + y cos t + 640 sin t: the
      // picture's first pixel lands on (0, 320), and every canvas pixel
      // clearly inside the turned picture holds its nearest source pixel.
      EXPECT_EQ(0, std::memcmp(&b[320 * 2384], &old[0], 3));
      double t = 30 * 3.14159 / 180, cs = std::cos(t), sn = std::sin(t);
      int checked = 0;
      for (int32_t y = 0; y < 736; y += 7) {
        for (int32_t x = 0; x < 794; x += 5) {
          double u = x, v = y - 640 * sn;
          double sx = cs * u - sn * v, sy = sn * u + cs * v;
          double fx = sx - std::floor(sx), fy = sy - std::floor(sy);
          if (std::fabs(fx - 0.5) < 0.05 || std::fabs(fy - 0.5) < 0.05) continue;
          int32_t ix = static_cast<int32_t>(std::floor(sx + 0.5));
          int32_t iy = static_cast<int32_t>(std::floor(sy + 0.5));
          const uint8_t* got = &b[y * 2384 + 3 * x];
          if (ix >= 0 && iy >= 0 && ix < 640 && iy < 480) {
            ASSERT_EQ(0, std::memcmp(got, &old[iy * 1920 + 3 * ix], 3)) << x << "," << y;
            ++checked;
          } else {
            ASSERT_EQ(0, got[0] | got[1] | got[2]) << x << "," << y;
          }
        }
      }
      EXPECT_GT(checked, 5000);
    }
    s->Release();
  }
}

TEST(Rotate, ContentRectFollowsRightAngleTurns) {
  // Turned clockwise as displayed: 90 gives (H - b, l, H - t, r), 270 gives
  // (t, W - r, b, W - l), 180 gives (W - r, H - b, W - l, H - t).
  struct Case {
    int32_t degrees, w, h;
    RECT content, want;
  } cases[] = {{90, 8, 6, {1, 2, 5, 4}, {2, 1, 4, 5}},
               {270, 8, 6, {1, 2, 5, 4}, {2, 3, 4, 7}},
               {180, 8, 6, {1, 2, 5, 4}, {3, 2, 7, 4}},
               {180, 6, 4, {1, 1, 4, 3}, {2, 1, 5, 3}},
               {-180, 6, 4, {0, 0, 6, 4}, {0, 0, 6, 4}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.degrees << " on " << c.w << "x" << c.h);
    PelorinDesc d = Desc(SurfaceFormatRgb24, c.w, c.h);
    d.contentRect = c.content;
    CPelorinBuffer* s = MakeSurface(d);
    ASSERT_EQ(kPelorinOk, s->Rotate(c.degrees));
    RECT r = DescOf(s).contentRect;
    EXPECT_EQ(c.want.left, r.left);
    EXPECT_EQ(c.want.top, r.top);
    EXPECT_EQ(c.want.right, r.right);
    EXPECT_EQ(c.want.bottom, r.bottom);
    s->Release();
  }
}

// The code of displayed pixel (x, y): displayed rows count from the top.
uint8_t Code(int32_t x, int32_t y) { return static_cast<uint8_t>((x * 5 + y * 11) % 251 + 1); }

uint8_t* DisplayedPixel(CPelorinBuffer* s, int32_t x, int32_t y) {
  PelorinDesc d = DescOf(s);
  int32_t row = d.topDown ? y : d.height - 1 - y;
  int32_t bpp = d.format == SurfaceFormatYv12 ? 1 : surface_test::BytesPerPixelOf(d.format);
  return s->Buffer() + static_cast<ptrdiff_t>(row) * d.pitch + x * bpp;
}

TEST(Rotate, MaskStaysAlignedWithItsPicture) {
  struct Case {
    int32_t format, pictureTopDown, maskTopDown;
  } cases[] = {{SurfaceFormatRgb32, 0, 1}, {SurfaceFormatRgb32, 0, 0}, {SurfaceFormatRgb24, 1, 1},
               {SurfaceFormatYv12, 1, 1}, {SurfaceFormatYv12, 1, 0}};
  for (const Case& c : cases) {
    for (int32_t degrees : {90, 180, 270, 30}) {
      SCOPED_TRACE(testing::Message() << "format " << c.format << " rows " << c.pictureTopDown
                                      << c.maskTopDown << " by " << degrees);
      CPelorinBuffer* s = MakeSurface(Desc(c.format, 10, 6, -1, c.pictureTopDown));
      CPelorinBuffer* m = MakeSurface(Desc(SurfaceFormatGray8, 10, 6, -1, c.maskTopDown));
      for (int32_t y = 0; y < 6; ++y) {
        for (int32_t x = 0; x < 10; ++x) {
          *DisplayedPixel(s, x, y) = Code(x, y);
          *DisplayedPixel(m, x, y) = Code(x, y);
        }
      }
      ASSERT_EQ(kPelorinOk, s->SetAlphaMask(m));
      ASSERT_EQ(kPelorinOk, s->Rotate(degrees));
      PelorinDesc pd = DescOf(s), md = DescOf(m);
      ASSERT_EQ(pd.width, md.width);
      ASSERT_EQ(pd.height, md.height);
      if (degrees % 90 == 0) {
        for (int32_t y = 0; y < pd.height; ++y) {
          for (int32_t x = 0; x < pd.width; ++x) {
            ASSERT_EQ(*DisplayedPixel(s, x, y), *DisplayedPixel(m, x, y)) << x << "," << y;
          }
        }
      }
      s->Release();
      m->Release();
    }
  }
}

// Planar buffers turn clockwise in buffer rows whatever topDown says, so as
// displayed a top-down planar picture turns clockwise and a bottom-up one
// counter-clockwise (8 x 6: its top-left pixel lands at (0, 7)).
TEST(Rotate, PlanarQuarterTurnAsDisplayedFollowsTheRowOrder) {
  const int32_t w = 8, h = 6;
  struct Case {
    int32_t topDown;
    bool clockwise;
  } cases[] = {{1, true}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "topDown " << c.topDown);
    CPelorinBuffer* s = MakeSurface(Desc(SurfaceFormatYv12, w, h, -1, c.topDown));
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) *DisplayedPixel(s, x, y) = Code(x, y);
    }
    ASSERT_EQ(kPelorinOk, s->Rotate(90));
    PelorinDesc d = DescOf(s);
    ASSERT_EQ(h, d.width);
    ASSERT_EQ(w, d.height);
    EXPECT_EQ(c.topDown, d.topDown);
    // Displayed (x, y) of the turned picture shows, turned clockwise, what
    // was at (y, h - 1 - x); turned counter-clockwise, (w - 1 - y, x).
    for (int32_t y = 0; y < w; ++y) {
      for (int32_t x = 0; x < h; ++x) {
        int32_t fromX = c.clockwise ? y : w - 1 - y;
        int32_t fromY = c.clockwise ? h - 1 - x : x;
        ASSERT_EQ(Code(fromX, fromY), *DisplayedPixel(s, x, y)) << x << "," << y;
      }
    }
    s->Release();
  }
}

TEST(Rotate, RefusedFormatsAndFailuresLeaveTheSurfaceAsItWas) {
  PelorinDesc d = Desc(SurfaceFormatYuy2, 8, 6);
  d.contentRect = RECT{1, 1, 3, 3};
  CPelorinBuffer* packed = MakeSurface(d);
  EXPECT_EQ(kPelorinNotSupported, packed->Rotate(90));
  EXPECT_EQ(1, DescOf(packed).contentRect.left);
  EXPECT_EQ(8, DescOf(packed).width);
  packed->Release();

  for (int32_t degrees : {90, 30}) {
    CPelorinBuffer* s = MakeSurface(Desc(SurfaceFormatRgb32, 6, 4, -1, 0));
    CPelorinBuffer* m = MakeSurface(Desc(SurfaceFormatGray8, 6, 4));
    FillRandom(s, 3);
    FillRandom(m, 4);
    s->SetAlphaMask(m);
    int64_t failed = test::ForEachAllocationFailure([&] {
      uint8_t* before = s->Buffer();
      std::vector<uint8_t> bytes = Bytes(s), maskBytes = Bytes(m);
      PelorinDesc desc = DescOf(s);
      int32_t status = s->Rotate(degrees);
      if (status == kPelorinOk) {
        s->Rotate(-degrees);  // back to the same sides for the next run
        return;
      }
      EXPECT_LT(status, 0);
      EXPECT_EQ(before, s->Buffer());
      EXPECT_EQ(bytes, Bytes(s));
      EXPECT_EQ(maskBytes, Bytes(m));
      PelorinDesc now = DescOf(s);
      EXPECT_EQ(0, std::memcmp(&desc, &now, sizeof desc));
      EXPECT_EQ(0, IplLiveHeaderCount());
    });
    EXPECT_GE(failed, 3);  // the new buffer and the kit's two headers at least
    s->Release();
    m->Release();
  }
}

TEST(RotationGlue, NullBuffersAndRefusedHeadersLeaveTheDestination) {
  uint8_t src[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, dst[12] = {};
  EXPECT_EQ(0, RotateRgbIpl(dst, 2, 2, 8, 24, nullptr, 2, 2, 8, 24, 90));
  EXPECT_EQ(0, RotateYv12Ipl(nullptr, 2, 2, 2, src, 2, 2, 2, 90));
  // A pitch below the row is refused by the kit's header check.
  EXPECT_EQ(0, RotateRgbIpl(dst, 2, 2, 4, 24, src, 2, 2, 6, 24, 90));
  // Bit counts without a header.
  EXPECT_EQ(0, RotateRgbIpl(dst, 2, 2, 8, 16, src, 2, 2, 8, 16, 90));
  for (uint8_t b : dst) EXPECT_EQ(0, b);
  // Headers the kit makes but does not turn between: other channel counts,
  // and one bit a pixel.
  uint8_t wide[32] = {}, bits[32];
  std::memset(bits, 0x5A, sizeof bits);
  EXPECT_EQ(1, RotateRgbIpl(wide, 2, 2, 16, 32, bits, 2, 2, 6, 24, 90));
  EXPECT_EQ(1, RotateRgbIpl(wide, 8, 2, 4, 1, bits, 2, 8, 4, 1, 270));
  for (uint8_t b : wide) EXPECT_EQ(0, b);
  EXPECT_EQ(nullptr, CreateIplHeaderForBits(4, 4, 12));
  EXPECT_EQ(0, IplLiveHeaderCount());
}

}  // namespace

namespace {

// The kit on its own: a header over caller pixels, the relation
// x' = x cos t + y sin t + xShift, y' = -x sin t + y cos t + yShift.
struct KitImage {
  std::vector<uint8_t> pixels;
  IplImageHeader* header;
  KitImage(int32_t w, int32_t h, int32_t channels, uint8_t fill) : pixels(w * h * channels, fill) {
    header = iplCreateImageHeader(channels, 0, 8, "GRAY", "GRAY", 0, 0, 4, w, h, nullptr, nullptr,
                                  nullptr, nullptr);
    header->widthStep = w * channels;
    header->imageData = header->imageDataOrigin = pixels.data();
  }
  ~KitImage() {
    header->imageData = header->imageDataOrigin = nullptr;
    EXPECT_EQ(0, ReleaseImageHeader(header));
  }
};

TEST(ImageKit, RotationMeetsItsRelationAndKeepsUncoveredPixels) {
  KitImage src(4, 3, 1, 0), dst(6, 4, 1, 99);
  for (size_t i = 0; i < src.pixels.size(); ++i) src.pixels[i] = static_cast<uint8_t>(i + 1);
  // No turn, shifted by (2, 1): dst(x + 2, y + 1) = src(x, y), the rest kept.
  iplRotate(src.header, dst.header, 0.0, 2.0, 1.0, IPL_INTER_NN);
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 6; ++x) {
      bool covered = x >= 2 && y >= 1;
      uint8_t want = covered ? src.pixels[(y - 1) * 4 + (x - 2)] : 99;
      EXPECT_EQ(want, dst.pixels[y * 6 + x]) << x << "," << y;
    }
  }
  // A quarter turn about the centre of a square maps it onto itself:
  // (x, y) goes to (y, 3 - x) under t = 90.
  KitImage square(4, 4, 1, 0), turned(4, 4, 1, 0);
  for (size_t i = 0; i < 16; ++i) square.pixels[i] = static_cast<uint8_t>(i + 1);
  double xs = 0, ys = 0;
  AddRotationCentreShift(1.5, 1.5, 90.0, &xs, &ys);
  iplRotate(square.header, turned.header, 90.0, xs, ys, IPL_INTER_NN | IPL_SMOOTH_EDGE);
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 4; ++x) {
      EXPECT_EQ(square.pixels[y * 4 + x], turned.pixels[(3 - x) * 4 + y]) << x << "," << y;
    }
  }
  // Images that differ in channels are not turned; a header still holding
  // pixels is not released.
  KitImage rgb(4, 4, 3, 7);
  iplRotate(square.header, rgb.header, 0.0, 0.0, 0.0, IPL_INTER_NN);
  for (uint8_t b : rgb.pixels) EXPECT_EQ(7, b);
  EXPECT_NE(0, ReleaseImageHeader(square.header));
  EXPECT_EQ(nullptr, iplCreateImageHeader(1, 0, 8, "GRAY", "GRAY", 0, 0, 4, 0, 4, nullptr,
                                          nullptr, nullptr, nullptr));
}

}  // namespace

namespace {

// The kit's nearest-neighbour turn against a model that maps every
// destination pixel exactly: (x, y) reads the source pixel nearest to
// (c u - s v, s u + c v), u = x - xShift, v = y - yShift, t = angle with the
// kit's pi. Where the exact position lies within 1e-6 of a half-pixel
// boundary either neighbour (or, at the border, no pixel) is right.
TEST(ImageKit, EveryTurnedPixelIsTheNearestToItsExactInverseMap) {
  struct Case {
    int32_t channels, w, h;
    double angle, xShift, yShift;
    int32_t dw, dh;
  } cases[] = {
      {4, 61, 47, 30, 0, 61 * std::sin(30 * 3.14159 / 180), 78, 72},
      {3, 61, 47, 150, 20.25, 70.5, 80, 76},
      {4, 53, 29, 210, 70.1, 40.9, 74, 60},
      {1, 16, 15, 330, -7.5, 8.0, 24, 24},
      {1, 15, 16, 45, 11.3, -3.7, 28, 26},
      {3, 40, 33, 1, 0, 0.7, 42, 36},
      {4, 40, 33, 89.5, 0.2, 39.9, 36, 42},
      {1, 16, 15, -97, 14.0, 3.0, 24, 24},
      {4, 31, 17, 0, 2.5, 1.5, 36, 20},  // ties on every pixel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.w << "x" << c.h
                                    << " by " << c.angle);
    const int32_t px = c.channels;
    KitImage src(c.w, c.h, px, 0), dst(c.dw, c.dh, px, 0);
    // Every source pixel unique: one-byte sources are at most 255 pixels of
    // values 1-255, others carry their column and row; the canvas is 0.
    for (int32_t y = 0; y < c.h; ++y) {
      for (int32_t x = 0; x < c.w; ++x) {
        uint8_t* p = &src.pixels[(size_t(y) * c.w + x) * px];
        p[0] = static_cast<uint8_t>(px == 1 ? y * c.w + x + 1 : x + 1);
        for (int32_t k = 1; k < px; ++k) p[k] = static_cast<uint8_t>(y + 1 + 50 * (k - 1));
      }
    }
    iplRotate(src.header, dst.header, c.angle, c.xShift, c.yShift, IPL_INTER_NN);
    const long double t = c.angle * 3.14159L / 180, cs = cosl(t), sn = sinl(t);
    const std::vector<uint8_t> canvas(px, 0);
    int ambiguous = 0;
    for (int32_t y = 0; y < c.dh; ++y) {
      for (int32_t x = 0; x < c.dw; ++x) {
        const long double u = x - static_cast<long double>(c.xShift);
        const long double v = y - static_cast<long double>(c.yShift);
        const long double sx = cs * u - sn * v, sy = sn * u + cs * v;
        const uint8_t* got = &dst.pixels[(size_t(y) * c.dw + x) * px];
        bool matched = false;
        for (long double ex : {-1e-6L, 1e-6L}) {
          for (long double ey : {-1e-6L, 1e-6L}) {
            const auto ix = static_cast<int64_t>(floorl(sx + 0.5L + ex));
            const auto iy = static_cast<int64_t>(floorl(sy + 0.5L + ey));
            const bool inside = ix >= 0 && iy >= 0 && ix < c.w && iy < c.h;
            const uint8_t* want =
                inside ? &src.pixels[(size_t(iy) * c.w + size_t(ix)) * px] : canvas.data();
            matched = matched || std::memcmp(got, want, px) == 0;
          }
        }
        const bool tie = floorl(sx + 0.5L - 1e-6L) != floorl(sx + 0.5L + 1e-6L) ||
                         floorl(sy + 0.5L - 1e-6L) != floorl(sy + 0.5L + 1e-6L);
        ambiguous += tie;
        ASSERT_TRUE(matched) << "pixel " << x << "," << y << (tie ? " (near a tie)" : "");
      }
    }
    if (c.angle == 0) {
      EXPECT_EQ(ambiguous, c.dw * c.dh);
    }
  }
}

}  // namespace

}  // namespace pelorin
