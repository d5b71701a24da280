// Overlay blend kernels against models written from their rules, over
// buffers that end at a guard page.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/guarded_buffer.h"
#include "surface/surface_blend.h"

namespace pelorin {

namespace pelorin {
namespace {

using test::GuardedBuffer;
using test::GuardSide;
using test::Random;

// w is the target's share out of 256. At 0 the result is exactly the overlay; at 255 the overlay
// still counts for 1/256, so overlay 0 on target 200 gives 51000 >> 8 = 199. The sum is at most
// 256 * 255, so the result always fits a byte.
uint8_t Weighted(uint8_t overlay, uint8_t target, uint32_t w) {
  return static_cast<uint8_t>(((256 - w) * overlay + w * target) >> 8);
}

// A planar 4:2:0 surface buffer (w x h x 3/2 bytes, the second chroma plane
// at w x h x 5/4) whose last byte sits against a guard page.
struct Planar {
  uint32_t width, height;
  GuardedBuffer bytes;
  Planar(uint32_t w, uint32_t h, Random& random)
      : width(w), height(h), bytes(w * h * 3 / 2, GuardSide::After) {
    // Every instance starts with its own random bytes, so one meant to mirror another has to be
    // overwritten with a copy before use.
    random.Fill(bytes.data(), bytes.size());
  }
  // Rounds down: a 37 wide picture has 18 chroma samples a row, and its last luma column has no
  // sample of its own.
  size_t Cw() const { return width / 2; }
  uint8_t* Y(uint32_t x, uint32_t y) { return bytes.data() + y * width + x; }
  uint8_t* C1(uint32_t x, uint32_t y) { return bytes.data() + width * height + y * Cw() + x; }
  uint8_t* C2(uint32_t x, uint32_t y) {
    return bytes.data() + width * height + (width * height) / 4 + y * Cw() + x;
  }
  std::vector<uint8_t> Copy() const {
    return std::vector<uint8_t>(bytes.data(), bytes.data() + bytes.size());
  }
};

// The two rectangles of a case have the same size, since these kernels blend without scaling; only
// their origins differ.
struct MaskCase {
  const char* name;
  uint32_t tw, th, ow, oh;
  RECT dr, sr;
  uint32_t maskPitch;  // 0: the overlay's row step
};

// The sizes mix even and odd widths and origins, so that rows run through whole groups as well as
// leftovers, and rectangles start inside a 2 x 2 block.
const MaskCase kPlanarCases[] = {
    {"whole, wide groups", 48, 6, 48, 6, {0, 0, 48, 6}, {0, 0, 48, 6}, 0},
    {"odd sides, odd origins", 37, 11, 29, 9, {3, 1, 30, 10}, {1, 0, 28, 9}, 0},
    {"group plus tail", 64, 8, 40, 7, {5, 3, 39, 8}, {2, 1, 36, 6}, 0},
    {"tight mask pitch", 40, 8, 36, 8, {2, 2, 36, 8}, {1, 1, 35, 7}, 35},
};

// The masked planar rule, written from the block description.
void PlanarModel(Planar& t, Planar& o, const uint8_t* mask, size_t mp, const RECT& dr,
                 const RECT& sr) {
  // Works in 2 x 2 blocks, and halving drops an odd last column or row: a 27 x 9 rectangle is
  // drawn as 13 x 4 blocks, which is 26 x 8 pixels. The kernels must leave the remainder alone as
  // well.
  int dw = dr.right - dr.left, dh = dr.bottom - dr.top;
  for (int j = 0; j < dh / 2; ++j) {
    for (int i = 0; i < dw / 2; ++i) {
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          uint8_t m = mask[(sr.top + 2 * j + dy) * mp + sr.left + 2 * i + dx];
          // Each of the four luma samples is weighted by the mask byte at its own position.
          uint8_t* p = t.Y(dr.left + 2 * i + dx, dr.top + 2 * j + dy);
          *p = Weighted(*o.Y(sr.left + 2 * i + dx, sr.top + 2 * j + dy), *p, m);
        }
      }
      // One chroma pair serves the block and takes the mask byte of the block's bottom-right
      // pixel, not an average of the four. The chroma origin is the rectangle's origin halved
      // downwards, so a left of 3 starts at sample 1.
      uint8_t m = mask[(sr.top + 2 * j + 1) * mp + sr.left + 2 * i + 1];
      uint32_t tx = dr.left / 2 + i, ty = dr.top / 2 + j, ox = sr.left / 2 + i, oy = sr.top / 2 + j;
      *t.C1(tx, ty) = Weighted(*o.C1(ox, oy), *t.C1(tx, ty), m);
      *t.C2(tx, ty) = Weighted(*o.C2(ox, oy), *t.C2(tx, ty), m);
    }
  }
}

TEST(BlendYv12WithMask, BothLoopsFollowTheBlockRule) {
  for (const MaskCase& c : kPlanarCases) {
    for (int sse2 = 0; sse2 < 2; ++sse2) {
      SCOPED_TRACE(testing::Message() << c.name << (sse2 ? " sse2" : " portable"));
      // The seed depends on the case alone, so the portable and SSE2 passes see the same bytes and
      // a failure can be repeated.
      Random random(c.tw * 131 + c.ow);
      Planar target(c.tw, c.th, random), overlay(c.ow, c.oh, random);
      // The kernel is handed the 0 itself and has to arrive at the overlay's width, which the
      // model gets here. In the tight case the mask is 35 * 6 + 35 = 245 bytes, and reading one
      // more runs into the guard page.
      size_t mp = c.maskPitch ? c.maskPitch : c.ow;
      // The mask holds exactly the rows the source rectangle needs.
      GuardedBuffer mask(mp * (c.sr.bottom - 1) + c.sr.right, GuardSide::After);
      random.Fill(mask.data(), mask.size());
      Planar expected(c.tw, c.th, random);
      std::memcpy(expected.bytes.data(), target.bytes.data(), target.bytes.size());
      PlanarModel(expected, overlay, mask.data(), mp, c.dr, c.sr);
      std::vector<uint8_t> overlayBefore = overlay.Copy();
      EXPECT_EQ(0, BlendYv12WithMask(target.bytes.data(), overlay.bytes.data(), mask.data(), c.tw,
                                     c.th, c.ow, c.oh, &c.dr, &c.sr, sse2, c.maskPitch));
      // Compares the whole buffer, so writes outside the rectangle fail as surely as wrong blends
      // inside it.
      EXPECT_EQ(expected.Copy(), target.Copy());
      EXPECT_EQ(overlayBefore, overlay.Copy());
    }
  }
}

// Both formats share one mask and one flipped copy of it: the kernels walk the original upwards,
// while the expected results read the copy downwards.
TEST(BlendWithMask, ReversedMaskRowsAreWalkedUpward) {
  // The mask handed over at its last row with a negative pitch: overlay row
  // r takes mask row rows - 1 - r.
  const uint32_t w = 21, h = 6, mp = 24;
  RECT dr = {1, 0, 21, 6}, sr = {0, 0, 20, 6};
  for (int sse2 = 0; sse2 < 2; ++sse2) {
    SCOPED_TRACE(sse2 ? "sse2" : "portable");
    Random random(99);
    // The guard page sits before the buffer because the walk ends at its first row; one step too
    // many upwards faults at once.
    GuardedBuffer mask(mp * h, GuardSide::Before);
    random.Fill(mask.data(), mask.size());
    std::vector<uint8_t> flipped(mp * h);
    for (uint32_t r = 0; r < h; ++r) {
      // With 6 rows, row 0 of the copy is row 5 of the mask, so the model can keep its ordinary
      // positive pitch.
      std::memcpy(&flipped[r * mp], mask.data() + (h - 1 - r) * mp, mp);
    }
    // Start of the last row, from which a pitch of -24 reaches the first after five steps.
    const uint8_t* last = mask.data() + (h - 1) * mp;
    Planar target(w, h, random), overlay(w, h, random), expected(w, h, random);
    std::memcpy(expected.bytes.data(), target.bytes.data(), target.bytes.size());
    PlanarModel(expected, overlay, flipped.data(), mp, dr, sr);
    BlendYv12WithMask(target.bytes.data(), overlay.bytes.data(), last, w, h, w, h, &dr, &sr, sse2,
                      -static_cast<int32_t>(mp));
    EXPECT_EQ(expected.Copy(), target.Copy());

    GuardedBuffer packedT(2 * w * h), packedO(2 * w * h);
    random.Fill(packedT.data(), packedT.size());
    random.Fill(packedO.data(), packedO.size());
    std::vector<uint8_t> want(packedT.data(), packedT.data() + packedT.size());
    for (uint32_t r = 0; r < h; ++r) {
      for (uint32_t x = 0; x < 20; ++x) {
        for (int b = 0; b < 2; ++b) {
          // The target column is x + 1 because dr starts at 1 while sr starts at 0. Both bytes of
          // a packed pixel take that pixel's mask byte.
          uint8_t& t = want[r * 2 * w + 2 * (x + 1) + b];
          t = Weighted(packedO.data()[r * 2 * w + 2 * x + b], t, flipped[r * mp + x]);
        }
      }
    }
    BlendYuy2WithMask(packedT.data(), packedO.data(), last, w, h, w, h, 2 * w, 2 * w, &dr, &sr,
                      sse2, -static_cast<int32_t>(mp));
    EXPECT_EQ(want, std::vector<uint8_t>(packedT.data(), packedT.data() + packedT.size()));
  }
}

// Simple masks whose results can be stated directly, so the kernels are checked here without
// relying on PlanarModel.
TEST(BlendYv12WithMask, WorkedMasks) {
  Random random(7);
  for (int sse2 = 0; sse2 < 2; ++sse2) {
    SCOPED_TRACE(sse2 ? "sse2" : "portable");
    // 35 x 7: the last column and row of the rectangle stay as they were.
    Planar target(36, 8, random), overlay(36, 8, random);
    std::vector<uint8_t> zero(36 * 8, 0), full(36 * 8, 255);
    RECT dr = {0, 0, 35, 7}, sr = {0, 0, 35, 7};
    std::vector<uint8_t> before = target.Copy();
    // A zero mask byte gives the target no weight, so every drawn sample becomes an exact copy of
    // the overlay.
    BlendYv12WithMask(target.bytes.data(), overlay.bytes.data(), zero.data(), 36, 8, 36, 8, &dr,
                      &sr, sse2);
    for (uint32_t y = 0; y < 8; ++y) {
      for (uint32_t x = 0; x < 36; ++x) {
        // 35 x 7 holds 17 x 3 whole blocks, so luma changes in 34 columns and 6 rows only.
        uint8_t want = (x < 34 && y < 6) ? *overlay.Y(x, y) : before[y * 36 + x];
        ASSERT_EQ(want, *target.Y(x, y)) << x << "," << y;
      }
    }
    for (uint32_t y = 0; y < 4; ++y) {
      for (uint32_t x = 0; x < 18; ++x) {
        bool drawn = x < 17 && y < 3;
        // The offset runs past the 288 luma bytes into the first chroma plane. That plane is 18 x
        // 4 = 72 bytes, which is also the distance to the same sample in the second.
        size_t first = 36 * 8 + y * 18 + x, second = first + 72;
        ASSERT_EQ(drawn ? *overlay.C1(x, y) : before[first], *target.C1(x, y));
        ASSERT_EQ(drawn ? *overlay.C2(x, y) : before[second], *target.C2(x, y));
      }
    }
    // All 255: out = (255 * target + overlay) >> 8.
    before = target.Copy();
    dr = sr = RECT{0, 0, 36, 8};
    BlendYv12WithMask(target.bytes.data(), overlay.bytes.data(), full.data(), 36, 8, 36, 8, &dr,
                      &sr, sse2);
    // The rectangle is the whole picture with even sides, so one formula covers all three planes.
    // A target of 100 under an overlay of 200 gives 25700 >> 8 = 100.
    for (size_t k = 0; k < before.size(); ++k) {
      ASSERT_EQ((255 * before[k] + overlay.bytes.data()[k]) >> 8, target.bytes.data()[k]) << k;
    }
    // Only the bottom-right byte of a block decides its chroma.
    std::vector<uint8_t> corners(36 * 8, 255);
    // Odd rows and odd columns are the bottom-right pixels of the blocks. They get 0 while the
    // other three keep 255, so a kernel that averaged the block or took another corner would give
    // different chroma.
    for (uint32_t y = 1; y < 8; y += 2)
      for (uint32_t x = 1; x < 36; x += 2) corners[y * 36 + x] = 0;
    BlendYv12WithMask(target.bytes.data(), overlay.bytes.data(), corners.data(), 36, 8, 36, 8, &dr,
                      &sr, sse2);
    // The two chroma planes are contiguous, so 2 * 18 * 4 = 144 bytes from the first sample
    // compare both at once.
    EXPECT_EQ(0, std::memcmp(target.C1(0, 0), overlay.C1(0, 0), 2 * 18 * 4));
  }
}

const MaskCase kPackedCases[] = {
    {"whole", 32, 5, 32, 5, {0, 0, 32, 5}, {0, 0, 32, 5}, 0},
    {"odd sides and origins", 27, 9, 21, 7, {3, 1, 22, 8}, {1, 0, 20, 7}, 0},
    {"tight mask pitch", 40, 6, 30, 6, {4, 0, 33, 6}, {1, 0, 30, 6}, 30},
};

// In contrast to the planar blend, an odd last row or column is drawn too: the 19 x 7 case has all
// its pixels blended, each with its own mask byte.
TEST(BlendYuy2WithMask, BothLoopsDrawEveryPixelWithItsMaskByte) {
  for (const MaskCase& c : kPackedCases) {
    for (int sse2 = 0; sse2 < 2; ++sse2) {
      SCOPED_TRACE(testing::Message() << c.name << (sse2 ? " sse2" : " portable"));
      Random random(c.tw + 17 * c.oh);
      size_t tp = 2 * c.tw + 3, op = 2 * c.ow + 1;  // pitches wider than the rows
      GuardedBuffer target(tp * c.th), overlay(op * c.oh);
      random.Fill(target.data(), target.size());
      random.Fill(overlay.data(), overlay.size());
      size_t mp = c.maskPitch ? c.maskPitch : c.ow;
      // Ends exactly at the last mask byte the source rectangle needs; the tight case takes 30 * 5
      // + 30 = 180 bytes.
      GuardedBuffer mask(mp * (c.sr.bottom - 1) + c.sr.right);
      random.Fill(mask.data(), mask.size());
      std::vector<uint8_t> expected(target.data(), target.data() + target.size());
      for (int r = 0; r < c.dr.bottom - c.dr.top; ++r) {
        for (int x = 0; x < c.dr.right - c.dr.left; ++x) {
          uint8_t m = mask.data()[(c.sr.top + r) * mp + c.sr.left + x];
          for (int b = 0; b < 2; ++b) {
            uint8_t& t = expected[(c.dr.top + r) * tp + 2 * (c.dr.left + x) + b];
            t = Weighted(overlay.data()[(c.sr.top + r) * op + 2 * (c.sr.left + x) + b], t, m);
          }
        }
      }
      EXPECT_EQ(0, BlendYuy2WithMask(target.data(), overlay.data(), mask.data(), c.tw, c.th, c.ow,
                                     c.oh, tp, op, &c.dr, &c.sr, sse2, c.maskPitch));
      // The padding after each row is part of the comparison, so a vector store that spills past
      // the row's pixels is caught.
      EXPECT_EQ(expected, std::vector<uint8_t>(target.data(), target.data() + target.size()));
    }
  }
}

// The results are not clamped to a byte. A luma of 271 or a component of -1 equals no sample
// value, so a key with such a component matches no pixel in the keyed models below.
TEST(PlanarKeyFor, KeyValuesKeepTheirGrouping) {
  struct Case {
    uint32_t key;
    PlanarKey want;
  } cases[] = {
      {0x00C3C3C3, {210, 128, 128}},  // the grey where the grouping decides Cb
      {0x00FFFFFF, {271, 128, 128}},  // luma beyond any byte
      {0x00000000, {16, 128, 128}},
      {0x00FF0000, {92, 84, 255}},
      {0x0000FF00, {165, 43, 21}},
      {0x000000FF, {45, 255, 107}},
      {kPelorinNoColorKey, {-1, -1, -1}},
  };
  for (const Case& c : cases) {
    PlanarKey k = PlanarKeyFor(c.key);
    EXPECT_EQ(c.want.y, k.y) << std::hex << c.key;
    EXPECT_EQ(c.want.cb, k.cb) << std::hex << c.key;
    EXPECT_EQ(c.want.cr, k.cr) << std::hex << c.key;
  }
}

struct KeyedFixture {
  Planar target, overlay;
  KeyedBlendJob job;
  KeyedFixture(uint32_t tw, uint32_t th, uint32_t ow, uint32_t oh, RECT dr, RECT sr, uint32_t t,
               Random& random)
      : target(tw, th, random), overlay(ow, oh, random) {
    // The key starts as -1 in all three parts, so nothing is keyed until Key() is called, which
    // also puts the real key into the job.
    job = KeyedBlendJob{PlanarTargetFor(target.bytes.data(), tw, th),
                        PlanarSourceFor(overlay.bytes.data(), ow, oh),
                        dr,
                        sr,
                        t,
                        {-1, -1, -1}};
  }
  // Marks overlay pixels as keyed: luma and both chroma samples set to the key.
  void Key(uint32_t x, uint32_t y) {
    *overlay.Y(x, y) = 40;
    *overlay.C1(x / 2, y / 2) = 50;
    *overlay.C2(x / 2, y / 2) = 60;
    // All marked pixels share this one key. The chroma samples set above also belong to
    // neighbouring pixels, but those count as keyed only if their own luma is 40 as well.
    job.key = PlanarKey{40, 50, 60};
  }
};

// Pixel (x, y) of dr: its chroma sample coordinates, kept inside the plane.
uint32_t ChromaCol(const RECT& r, int x, uint32_t cols) {
  // The origin and the offset are halved separately: left 3 with x 1 gives sample 1, where halving
  // their sum would give 2. The limit matters at odd widths: of 33 columns with 16 samples, column
  // 32 would ask for sample 16 and is held at 15.
  return std::min<uint32_t>(r.left / 2 + x / 2, cols - 1);
}
uint32_t ChromaRow(const RECT& r, int y, uint32_t rows) {
  // The same rule down the plane: with 7 rows and 3 chroma rows, row 6 is held at chroma row 2.
  return std::min<uint32_t>(r.top / 2 + y / 2, rows - 1);
}

// Chroma is blended again for each drawn pixel that maps to the sample, so one shared by four is
// blended four times. With weight 77, overlay 200 over target 0 goes 139, 181, 194, 198; blending
// once would stop at 139.
TEST(BlendYv12Keyed, PortableLoopBlendsChromaOncePerDrawnPixel) {
  Random random(11);
  RECT dr = {3, 1, 26, 10}, sr = {1, 2, 24, 11};  // odd sides reach the planes' last samples
  KeyedFixture f(27, 11, 25, 11, dr, sr, 77, random);
  f.Key(sr.left + 4, sr.top + 3);
  f.Key(sr.left + 10, sr.top + 0);
  Planar& t = f.target;
  Planar& o = f.overlay;
  Planar expected(27, 11, random);
  std::memcpy(expected.bytes.data(), t.bytes.data(), t.bytes.size());
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 23; ++x) {
      uint32_t ocx = ChromaCol(sr, x, 12), ocy = ChromaRow(sr, y, 5);
      uint8_t ys = *o.Y(sr.left + x, sr.top + y);
      // A pixel is skipped only if its luma and both chroma samples match the key, and then it
      // adds no chroma blend either.
      if (ys == 40 && *o.C1(ocx, ocy) == 50 && *o.C2(ocx, ocy) == 60) continue;
      uint32_t tcx = ChromaCol(dr, x, 13), tcy = ChromaRow(dr, y, 5);
      uint8_t* ty = expected.Y(dr.left + x, dr.top + y);
      *ty = Weighted(ys, *ty, 77);
      *expected.C1(tcx, tcy) = Weighted(*o.C1(ocx, ocy), *expected.C1(tcx, tcy), 77);
      *expected.C2(tcx, tcy) = Weighted(*o.C2(ocx, ocy), *expected.C2(tcx, tcy), 77);
    }
  }
  BlendYv12KeyedC(f.job);
  EXPECT_EQ(expected.Copy(), t.Copy());
}

// The SSE2 rule: per row the drawn pixels in groups of eight, a chroma slot
// per pair holding the later pixel; the rest one by one.
void KeyedSse2Model(KeyedFixture& f, Planar& out) {
  // Reads the overlay, rectangles and key from the fixture but writes only to out, which must
  // already hold a copy of the unblended target.
  const KeyedBlendJob& j = f.job;
  int dw = j.dr.right - j.dr.left, dh = j.dr.bottom - j.dr.top;
  uint32_t tcols = f.target.width / 2, trows = f.target.height / 2;
  uint32_t ocols = f.overlay.width / 2, orows = f.overlay.height / 2;
  auto blendLuma = [&](int x, int y) {
    uint8_t* p = out.Y(j.dr.left + x, j.dr.top + y);
    *p = Weighted(*f.overlay.Y(j.sr.left + x, j.sr.top + y), *p, j.transparency);
  };
  auto blendChroma = [&](int x, int y) {
    uint32_t tx = ChromaCol(j.dr, x, tcols), ty = ChromaRow(j.dr, y, trows);
    uint32_t ox = ChromaCol(j.sr, x, ocols), oy = ChromaRow(j.sr, y, orows);
    *out.C1(tx, ty) = Weighted(*f.overlay.C1(ox, oy), *out.C1(tx, ty), j.transparency);
    *out.C2(tx, ty) = Weighted(*f.overlay.C2(ox, oy), *out.C2(tx, ty), j.transparency);
  };
  for (int y = 0; y < dh; ++y) {
    // Collects columns across gaps, so grouping goes by position in this list and not by x. If
    // column 3 is keyed, columns 2 and 4 can form a pair.
    std::vector<int> drawn;
    for (int x = 0; x < dw; ++x) {
      uint32_t ox = ChromaCol(j.sr, x, ocols), oy = ChromaRow(j.sr, y, orows);
      bool key = *f.overlay.Y(j.sr.left + x, j.sr.top + y) == j.key.y &&
                 *f.overlay.C1(ox, oy) == j.key.cb && *f.overlay.C2(ox, oy) == j.key.cr;
      if (!key) drawn.push_back(x);
    }
    // Only whole groups of eight count here; 35 drawn pixels give 32 in groups and a tail of 3.
    size_t full = drawn.size() / 8 * 8;
    for (size_t k = 0; k < full; ++k) blendLuma(drawn[k], y);
    // Odd positions are the later pixels of the pairs, so a group of eight blends chroma four
    // times where the portable loop does it eight times.
    for (size_t k = 1; k < full; k += 2) blendChroma(drawn[k], y);
    for (size_t k = full; k < drawn.size(); ++k) {
      // In the tail each pixel blends chroma, at the column of its pair's later pixel, or at its
      // own if it has no partner. With 35 drawn, positions 32 and 33 both use 33, and 34 uses
      // itself.
      size_t later = (k | 1) < drawn.size() ? (k | 1) : k;
      blendLuma(drawn[k], y);
      blendChroma(drawn[later], y);
    }
  }
}

// The cases cover rows that fill their groups exactly, rows with a tail, gaps from keyed pixels,
// and odd sizes where chroma coordinates are held at the plane's edge.
TEST(BlendYv12Keyed, Sse2LoopGathersDrawnPixelsInEights) {
  struct Case {
    const char* name;
    uint32_t tw, th, ow, oh;
    RECT dr, sr;
    std::vector<std::pair<int, int>> keyed;
  } cases[] = {
      {"no keyed pixel", 40, 6, 40, 6, {0, 0, 40, 6}, {0, 0, 40, 6}, {}},
      {"holes and tails", 41, 9, 37, 9, {2, 1, 37, 9}, {1, 0, 36, 8}, {{3, 0}, {4, 2}, {20, 5}}},
      {"samples held at the planes' edges", 33, 7, 33, 7, {0, 0, 33, 7}, {0, 0, 33, 7}, {}},
      {"odd origins", 40, 8, 40, 8, {3, 1, 38, 8}, {5, 0, 40, 7}, {{9, 2}}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Random random(c.tw);
    KeyedFixture f(c.tw, c.th, c.ow, c.oh, c.dr, c.sr, 100, random);
    for (auto [x, y] : c.keyed) f.Key(c.sr.left + x, c.sr.top + y);
    // A second fixture keeps the portable run away from the SSE2 target. Its own random bytes are
    // replaced by f's after the keys are marked, and the key is copied separately because the
    // constructor resets it.
    KeyedFixture portable(c.tw, c.th, c.ow, c.oh, c.dr, c.sr, 100, random);
    std::memcpy(portable.target.bytes.data(), f.target.bytes.data(), f.target.bytes.size());
    std::memcpy(portable.overlay.bytes.data(), f.overlay.bytes.data(), f.overlay.bytes.size());
    portable.job.key = f.job.key;
    Planar expected(c.tw, c.th, random);
    std::memcpy(expected.bytes.data(), f.target.bytes.data(), f.target.bytes.size());
    // The model and the copy under it have to come before the kernel runs, since the kernel blends
    // into f.target in place.
    KeyedSse2Model(f, expected);
    BlendYv12KeyedSse2(f.job);
    BlendYv12KeyedC(portable.job);
    EXPECT_EQ(expected.Copy(), f.target.Copy());
    // Luma agrees with the portable loop.
    EXPECT_EQ(0, std::memcmp(portable.target.bytes.data(), f.target.bytes.data(), c.tw * c.th));
  }
}

TEST(BlendYv12Keyed, OpaqueUnkeyedOverlayCopiesLumaAndKeyedPixelsStay) {
  Random random(3);
  for (int sse2 = 0; sse2 < 2; ++sse2) {
    RECT r = {0, 0, 20, 4};
    KeyedFixture f(20, 4, 20, 4, r, r, 0, random);
    BlendYv12Keyed(f.job, sse2);
    // Transparency 0 gives the target no weight, and the 80 bytes are the full 20 x 4 luma plane.
    EXPECT_EQ(0, std::memcmp(f.target.bytes.data(), f.overlay.bytes.data(), 80));
    KeyedFixture g(20, 4, 20, 4, r, r, 0, random);
    g.Key(5, 2);
    uint8_t before = *g.target.Y(5, 2);
    BlendYv12Keyed(g.job, sse2);
    EXPECT_EQ(before, *g.target.Y(5, 2));
    // Pixel (4, 2) shares its chroma samples with the keyed (5, 2), so a key test that looked at
    // chroma alone would wrongly leave it undrawn.
    EXPECT_EQ(*g.overlay.Y(4, 2), *g.target.Y(4, 2));
  }
}

}  // namespace
}  // namespace pelorin

}  // namespace pelorin
