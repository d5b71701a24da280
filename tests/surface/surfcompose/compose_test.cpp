// Composition: overlays drawn in list order through masks or colour keys,
// scaled to their destination rectangles and clipped to the target.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../surface_fixtures.h"
#include "support/failing_alloc.h"
#include "support/feature_word.h"
#include "support/guarded_buffer.h"
#include "pixel/core/cpu_features.h"
#include "surface/surface_blend.h"
#include "surface/surface_compose.h"

namespace pelorin {

namespace {

using surface_test::Desc;
using surface_test::DescOf;
using surface_test::MakeSurface;

// Composes small surfaces whose luma and chroma bytes are known and compares the result byte by
// byte. The tests build targets, overlays and masks with Planar, RandomPlanar and Mask, set the
// rectangles with Place, then either go through AddOverlay and Compose or call the two blend
// functions directly. Compose empties the overlay list once it has drawn, and a blend function
// consumes one reference to its overlay, so direct calls are preceded by AddRef. Several tests
// also compare live object counts to show that references balance.
std::vector<uint8_t> Bytes(CPelorinBuffer* s) {
  return std::vector<uint8_t>(s->Buffer(), s->Buffer() + s->BufferSize());
}


// A planar surface with every luma byte `luma` and chroma bytes u (first
// plane) and v (second), or random bytes when random is given.
CPelorinBuffer* Planar(int32_t w, int32_t h, uint8_t luma, uint8_t first, uint8_t second) {
  CPelorinBuffer* s = MakeSurface(Desc(SurfaceFormatYv12, w, h));
  size_t lumaBytes = static_cast<size_t>(w) * h;
  std::memset(s->Buffer(), luma, lumaBytes);
  std::memset(s->Buffer() + lumaBytes, first, lumaBytes / 4);
  std::memset(s->Buffer() + lumaBytes + lumaBytes / 4, second, lumaBytes / 4);
  return s;
}

// The same seed gives the same picture again, which lets a test build equal surfaces in separate
// passes.
CPelorinBuffer* RandomPlanar(int32_t w, int32_t h, uint64_t seed) {
  CPelorinBuffer* s = MakeSurface(Desc(SurfaceFormatYv12, w, h));
  test::Random random(seed);
  random.Fill(s->Buffer(), static_cast<size_t>(s->BufferSize()));
  return s;
}

// Rows are padded to a multiple of four bytes, so a mask 6 wide has a pitch of 8. Value 0 lets the
// overlay show fully and 255 leaves it a weight of 1 in 256.
CPelorinBuffer* Mask(int32_t w, int32_t h, uint8_t value, int32_t topDown = 1) {
  PelorinDesc d = Desc(SurfaceFormatGray8, w, h, (w + 3) / 4 * 4, topDown);
  CPelorinBuffer* m = MakeSurface(d);
  std::memset(m->Buffer(), value, static_cast<size_t>(m->BufferSize()));
  return m;
}

// A failed ASSERT in here returns from Place alone; the calling test is marked as failed but runs
// on.
void Place(IPelorin* o, RECT sr, RECT dr) {
  ASSERT_EQ(kPelorinOk, o->SetSourceRect(sr.left, sr.top, sr.right, sr.bottom));
  ASSERT_EQ(kPelorinOk, o->SetDestRect(dr.left, dr.top, dr.right, dr.bottom));
}

// y counts buffer rows, so it is the picture row only for a top-down surface, which Planar and
// RandomPlanar make.
uint8_t LumaAt(CPelorinBuffer* s, int32_t x, int32_t y) {
  return s->Buffer()[static_cast<size_t>(y) * DescOf(s).pitch + x];
}

TEST(Compose, WithoutOverlaysReturnsTheSurfaceItself) {
  for (uint32_t inPlace : {0u, 1u}) {
    CPelorinBuffer* s = Planar(8, 8, 50, 60, 70);
    s->SetComposeInPlace(inPlace);
    IPelorin* out = nullptr;
    EXPECT_EQ(kPelorinOk, s->Compose(&out));
    EXPECT_EQ(static_cast<IPelorin*>(s), out);
    out->Release();
    // A count of 0 shows that out held one extra reference to s and that Compose kept none for
    // itself.
    EXPECT_EQ(0u, s->Release());
  }
}

TEST(Compose, InPlaceDrawsOnTheSurfaceOtherwiseOnAClone) {
  const int64_t before = Plivox::LiveObjectCount();
  for (uint32_t inPlace : {0u, 1u}) {
    SCOPED_TRACE(inPlace);
    CPelorinBuffer* s = Planar(16, 8, 30, 40, 50);
    s->SetComposeInPlace(inPlace);
    CPelorinBuffer* o = Planar(4, 4, 200, 90, 100);
    Place(o, {0, 0, 4, 4}, {2, 2, 6, 6});
    ASSERT_EQ(kPelorinOk, s->AddOverlay(o));
    std::vector<uint8_t> original = Bytes(s);
    IPelorin* out = nullptr;
    ASSERT_EQ(kPelorinOk, s->Compose(&out));
    // Compose consumes the list even on success, so an overlay must be added again for the next
    // composition.
    EXPECT_EQ(0, s->GetOverlayCount());
    auto* composed = static_cast<CPelorinBuffer*>(out);
    EXPECT_EQ(inPlace != 0, out == static_cast<IPelorin*>(s));
    if (!inPlace) {
      EXPECT_EQ(original, Bytes(s));
    }
    // Transparency 0 and no key: dr takes the overlay, luma exactly.
    for (int32_t y = 0; y < 8; ++y) {
      for (int32_t x = 0; x < 16; ++x) {
        bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
        ASSERT_EQ(inside ? 200 : 30, LumaAt(composed, x, y)) << x << "," << y;
      }
    }
    out->Release();
    o->Release();
    s->Release();
  }
  EXPECT_EQ(before, Plivox::LiveObjectCount());
}

TEST(Compose, ListOrderDecidesWhatLiesOnTop) {
  CPelorinBuffer* s = Planar(16, 8, 30, 128, 128);
  s->SetComposeInPlace(1);
  CPelorinBuffer* a = Planar(8, 4, 100, 128, 128);
  CPelorinBuffer* b = Planar(8, 4, 150, 128, 128);
  Place(a, {0, 0, 8, 4}, {0, 0, 8, 4});
  Place(b, {0, 0, 8, 4}, {4, 2, 12, 6});
  s->AddOverlay(a);
  s->AddOverlay(b);
  // Without the move, b would be drawn last and pixel (5, 3), which both rectangles cover, would
  // read 150 instead of 100.
  s->MoveOverlay(b, 0);  // b first, a drawn over it
  IPelorin* out = nullptr;
  ASSERT_EQ(kPelorinOk, s->Compose(&out));
  EXPECT_EQ(100, LumaAt(s, 5, 3));   // both cover it: the later one, a
  EXPECT_EQ(150, LumaAt(s, 10, 3));  // only b
  EXPECT_EQ(30, LumaAt(s, 10, 7));
  out->Release();
  a->Release();
  b->Release();
  s->Release();
}

// A failing overlay between two good ones: both good ones are drawn, the
// answer is the first failure's (a later failure or success does not
// replace it), nothing is handed out, a clone made for it is released, and
// the list is emptied.
TEST(Compose, FailingOverlayInTheMiddleOfThree) {
  const int64_t before = Plivox::LiveObjectCount();
  struct Case {
    const char* name;
    bool lastFailsToo;  // a mask overlay, which cannot become planar
  } cases[] = {{"good, failing, good", false}, {"good, failing, failing", true}};
  for (const Case& c : cases) {
    for (uint32_t inPlace : {0u, 1u}) {
      SCOPED_TRACE(testing::Message() << c.name << ", in place " << inPlace);
      CPelorinBuffer* s = Planar(16, 8, 30, 128, 128);
      s->SetComposeInPlace(inPlace);
      CPelorinBuffer* first = Planar(4, 4, 100, 128, 128);
      CPelorinBuffer* failing = Planar(4, 4, 150, 128, 128);  // no destination
      CPelorinBuffer* last = c.lastFailsToo ? Mask(4, 4, 9) : Planar(4, 4, 200, 128, 128);
      // Gives the last overlay the masked path while the first, which has no mask, takes the keyed
      // one, so the failure in the middle is shown to stop neither.
      CPelorinBuffer* lastMask = Mask(4, 4, 0);  // fully opaque
      Place(first, {0, 0, 4, 4}, {0, 0, 4, 4});
      ASSERT_EQ(kPelorinOk, failing->SetSourceRect(0, 0, 4, 4));
      Place(last, {0, 0, 4, 4}, {10, 2, 14, 6});
      if (!c.lastFailsToo) {
        ASSERT_EQ(kPelorinOk, last->SetAlphaMask(lastMask));
      }
      for (CPelorinBuffer* o : {first, failing, last}) ASSERT_EQ(kPelorinOk, s->AddOverlay(o));
      const std::vector<uint8_t> original = Bytes(s);
      // Starts out as a non-null address, so the null check below passes only if Compose itself
      // clears the pointer on failure.
      IPelorin* out = reinterpret_cast<IPelorin*>(&out);  // must become null
      EXPECT_EQ(kPelorinInvalidArgument, s->Compose(&out));
      EXPECT_EQ(nullptr, out);
      EXPECT_EQ(0, s->GetOverlayCount());
      // In place, the good overlays stay visible on s although Compose answers a failure.
      // Otherwise they were drawn on the clone, which is released, and s keeps its bytes.
      if (inPlace) {
        for (int32_t y = 0; y < 8; ++y) {
          for (int32_t x = 0; x < 16; ++x) {
            const bool byFirst = x < 4 && y < 4;
            const bool byLast = !c.lastFailsToo && x >= 10 && x < 14 && y >= 2 && y < 6;
            ASSERT_EQ(byFirst ? 100 : byLast ? 200 : 30, LumaAt(s, x, y)) << x << "," << y;
          }
        }
      } else {
        EXPECT_EQ(original, Bytes(s));
      }
      lastMask->Release();
      last->Release();
      failing->Release();
      first->Release();
      EXPECT_EQ(0u, s->Release());
    }
  }
  EXPECT_EQ(before, Plivox::LiveObjectCount());
}

TEST(Compose, InvisibleOverlaysAndBlackKeysDrawNothing) {
  // Transparency 256 gives the overlay the weight 256 - 256 = 0, so the target stays. An overlay
  // with no source rectangle counts as black: a black key drops all of it, and without a key black
  // is drawn.
  struct Case {
    const char* name;
    uint32_t transparency, key;
    bool setSource;
    bool changes;
  } cases[] = {
      {"transparency 256", 256, kPelorinNoColorKey, true, false},
      {"unset source, black key", 0, 0x000000, false, false},
      {"unset source, no key: black", 0, kPelorinNoColorKey, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPelorinBuffer* s = RandomPlanar(16, 8, 21);
    s->SetComposeInPlace(1);
    CPelorinBuffer* o = Planar(8, 8, 200, 60, 70);
    o->SetTransparency(c.transparency);
    o->SetColorKey(c.key);
    if (c.setSource) o->SetSourceRect(0, 0, 8, 8);
    o->SetDestRect(0, 0, 8, 4);
    s->AddOverlay(o);
    std::vector<uint8_t> before = Bytes(s);
    IPelorin* out = nullptr;
    ASSERT_EQ(kPelorinOk, s->Compose(&out));
    if (!c.changes) {
      EXPECT_EQ(before, Bytes(s));
    } else {
      // 16 is the luma of black in video range, not 0; the overlay's own luma of 200 must not
      // appear, since no source rectangle was set.
      for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 8; ++x) ASSERT_EQ(16, LumaAt(s, x, y));
      EXPECT_EQ(before[8], LumaAt(s, 8, 0));  // past dr
    }
    out->Release();
    o->Release();
    s->Release();
  }
}

// Checks formats only. The conversion to planar replaces the contents of the caller's own objects:
// s because it composes in place, and the overlay in either case, so a caller that reuses the
// overlay finds it planar afterwards.
TEST(Compose, RgbTargetComesBackPlanarAndOverlaysStayConverted) {
  CPelorinBuffer* s = MakeSurface(Desc(SurfaceFormatRgb24, 8, 8, -1, 0));
  s->SetComposeInPlace(1);
  CPelorinBuffer* o = MakeSurface(Desc(SurfaceFormatRgb24, 4, 4, -1, 0));
  Place(o, {0, 0, 4, 4}, {0, 0, 4, 4});
  s->AddOverlay(o);
  IPelorin* out = nullptr;
  ASSERT_EQ(kPelorinOk, s->Compose(&out));
  EXPECT_EQ(SurfaceFormatYv12, DescOf(s).format);
  EXPECT_EQ(SurfaceFormatYv12, DescOf(o).format);
  out->Release();
  o->Release();
  s->Release();
}

// The plane resizer's nearest sample: (i + 0.5) x step - 0.5, toward zero.
int32_t NearestSample(int32_t i, double step) {
  // With step 0.5 the indexes 0 to 7 give samples 0, 0, 0, 1, 1, 2, 2, 3, which is not plain
  // doubling. The 1e-9 keeps a position that rounding left just under a whole number from being
  // cut to the sample before it. Nothing clamps the upper end, so i must stay within the scaled
  // size.
  double p = (i + 0.5) * step - 0.5 + 1e-9;
  return p < 0 ? 0 : static_cast<int32_t>(p);
}

TEST(Compose, ScaledOverlayCoversItsDestination) {
  // A 4x4 overlay drawn into 8x8 by nearest sampling.
  for (bool masked : {false, true}) {
    SCOPED_TRACE(masked ? "masked" : "keyed");
    CPelorinBuffer* s = Planar(16, 16, 30, 128, 128);
    s->SetComposeInPlace(1);
    CPelorinBuffer* o = Planar(4, 4, 0, 128, 128);
    // Each luma value is unique, so a wrong pixel tells which source row and column it was taken
    // from.
    for (int32_t i = 0; i < 16; ++i) o->Buffer()[i] = static_cast<uint8_t>(100 + i);
    // The mask has the overlay's 4 x 4 size, not that of the destination, so it has to be scaled
    // along with the overlay.
    CPelorinBuffer* m = masked ? Mask(4, 4, 0) : nullptr;
    if (m) o->SetAlphaMask(m);
    Place(o, {0, 0, 4, 4}, {4, 6, 12, 14});
    s->AddOverlay(o);
    IPelorin* out = nullptr;
    ASSERT_EQ(kPelorinOk, s->Compose(&out));
    for (int32_t y = 0; y < 8; ++y) {
      for (int32_t x = 0; x < 8; ++x) {
        // At x = 3, y = 5 the samples are column 1 and row 2, so the luma is 100 + 2 * 4 + 1 =
        // 109.
        int32_t want = 100 + NearestSample(y, 0.5) * 4 + NearestSample(x, 0.5);
        ASSERT_EQ(want, LumaAt(s, 4 + x, 6 + y)) << x << "," << y;
      }
    }
    // These two pixels lie directly left and right of the destination, whose right edge, 12, is
    // exclusive.
    EXPECT_EQ(30, LumaAt(s, 3, 6));
    EXPECT_EQ(30, LumaAt(s, 12, 13));
    out->Release();
    if (m) m->Release();
    o->Release();
    s->Release();
  }
}

TEST(Compose, DestinationPastTheTargetIsClipped) {
  for (bool masked : {false, true}) {
    SCOPED_TRACE(masked ? "masked" : "keyed");
    CPelorinBuffer* s = Planar(16, 8, 30, 128, 128);
    s->SetComposeInPlace(1);
    CPelorinBuffer* o = Planar(8, 8, 0, 128, 128);
    for (int32_t i = 0; i < 64; ++i) o->Buffer()[i] = static_cast<uint8_t>(i);
    CPelorinBuffer* m = masked ? Mask(8, 8, 0) : nullptr;
    if (m) o->SetAlphaMask(m);
    // Source and destination are both 8 x 8, so nothing is scaled; only the 4 x 4 corner at (12,
    // 4) lies on the 16 x 8 target.
    Place(o, {0, 0, 8, 8}, {12, 4, 20, 12});
    s->AddOverlay(o);
    IPelorin* out = nullptr;
    ASSERT_EQ(kPelorinOk, s->Compose(&out));
    for (int32_t y = 4; y < 8; ++y) {
      for (int32_t x = 12; x < 16; ++x) {
        // Clipping must cut the overlay, not squeeze it into the visible part: target pixel (15,
        // 7) takes overlay pixel (3, 3), which is 3 * 8 + 3 = 27.
        ASSERT_EQ((y - 4) * 8 + (x - 12), LumaAt(s, x, y)) << x << "," << y;
      }
    }
    EXPECT_EQ(30, LumaAt(s, 11, 4));
    out->Release();
    if (m) m->Release();
    o->Release();
    s->Release();
  }
}

TEST(BlendOverlayWithMask, UsesTheMasksOwnPitchAndRowOrder) {
  // A 6-wide overlay: its mask's rows are 8 bytes apart. Row r of the
  // picture has mask value 0 on even rows (overlay shows) and 255 on odd.
  for (int32_t maskTopDown : {1, 0}) {
    SCOPED_TRACE(maskTopDown);
    CPelorinBuffer* target = Planar(6, 4, 10, 128, 128);
    CPelorinBuffer* o = Planar(6, 4, 250, 128, 128);
    CPelorinBuffer* m = Mask(6, 4, 0, maskTopDown);
    for (int32_t r = 0; r < 4; ++r) {
      // In a bottom-up mask, picture row 0 is the last buffer row, 3. Ignoring the row order would
      // swap the even and odd rows and so invert the expected stripes.
      int32_t row = maskTopDown ? r : 3 - r;
      std::memset(m->Buffer() + row * 8, r % 2 ? 255 : 0, 8);
    }
    o->SetAlphaMask(m);
    Place(o, {0, 0, 6, 4}, {0, 0, 6, 4});
    // The blend consumes one reference; this extra one keeps o valid for the Release at the end.
    o->AddRef();
    ASSERT_EQ(kPelorinOk, BlendOverlayWithMask(target, o));
    for (int32_t y = 0; y < 4; ++y) {
      // Mask value 255 still gives the overlay a weight of 1: (255 * 10 + 1 * 250) >> 8 = 2800 >>
      // 8 = 10, the target's own luma.
      uint8_t want = y % 2 ? (255 * 10 + 250) >> 8 : 250;
      for (int32_t x = 0; x < 6; ++x) ASSERT_EQ(want, LumaAt(target, x, y)) << x << "," << y;
    }
    m->Release();
    o->Release();
    target->Release();
  }
}

TEST(BlendOverlayWithMask, RefusesWhatItCannotDrawAndConsumesTheOverlay) {
  const int64_t before = Plivox::LiveObjectCount();
  CPelorinBuffer* target = Planar(16, 8, 10, 128, 128);
  std::vector<uint8_t> original = Bytes(target);
  struct Case {
    const char* name;
    int32_t maskW, maskH;
    bool mask;
    int32_t want;
  } cases[] = {
      {"no mask", 0, 0, false, kPelorinFail},
      {"mask smaller than the source rectangle", 6, 8, true, kPelorinInvalidArgument},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPelorinBuffer* o = Planar(8, 8, 200, 128, 128);
    CPelorinBuffer* m = c.mask ? Mask(c.maskW, c.maskH, 0) : nullptr;
    if (m) o->SetAlphaMask(m);
    Place(o, {0, 0, 8, 8}, {0, 0, 8, 8});
    o->AddRef();
    EXPECT_EQ(c.want, BlendOverlayWithMask(target, o));
    EXPECT_EQ(original, Bytes(target));
    if (m) m->Release();
    // Reaching 0 here shows that the refused call consumed its reference just as a successful one
    // does.
    EXPECT_EQ(0u, o->Release());
  }
  CPelorinBuffer* rgb = MakeSurface(Desc(SurfaceFormatRgb24, 8, 8));
  CPelorinBuffer* o = Planar(8, 8, 200, 128, 128);
  CPelorinBuffer* m = Mask(8, 8, 0);
  o->SetAlphaMask(m);
  o->AddRef();
  EXPECT_EQ(kPelorinInvalidArgument, BlendOverlayKeyed(target, o));  // dr unset
  // With the rectangles now set, the refusals below come from the RGB target's format and not from
  // a missing destination.
  Place(o, {0, 0, 8, 8}, {0, 0, 8, 8});
  o->AddRef();
  EXPECT_EQ(kPelorinOverlayFormat, BlendOverlayWithMask(rgb, o));
  o->AddRef();
  EXPECT_EQ(kPelorinOverlayFormat, BlendOverlayKeyed(rgb, o));
  EXPECT_EQ(kPelorinInvalidArgument, BlendOverlayWithMask(nullptr, nullptr));
  m->Release();
  // Each of the three calls that got o consumed the reference added for it, which leaves just the
  // one from creation.
  EXPECT_EQ(0u, o->Release());
  rgb->Release();
  target->Release();
  EXPECT_EQ(before, Plivox::LiveObjectCount());
}

TEST(BlendOverlayWithMask, PackedOverlayIsScaledNotBlack) {
  CPelorinBuffer* target = MakeSurface(Desc(SurfaceFormatYuy2, 16, 8));
  CPelorinBuffer* o = MakeSurface(Desc(SurfaceFormatYuy2, 8, 4));
  // In this packed format even bytes are luma and odd bytes chroma, so the overlay has luma 200
  // and both chroma values 60. Scaling it must keep the two kinds apart.
  for (int32_t i = 0; i < o->BufferSize(); ++i) o->Buffer()[i] = i % 2 ? 60 : 200;
  CPelorinBuffer* m = Mask(8, 4, 0);
  o->SetAlphaMask(m);
  Place(o, {0, 0, 8, 4}, {0, 0, 16, 8});
  o->AddRef();
  // The overlay grows from 8 x 4 to fill the whole 16 x 8 target and its mask is fully opaque, so
  // every target byte is checked against the overlay's values.
  ASSERT_EQ(kPelorinOk, BlendOverlayWithMask(target, o));
  for (int32_t i = 0; i < target->BufferSize(); ++i) {
    ASSERT_EQ(i % 2 ? 60 : 200, target->Buffer()[i]) << i;
  }
  m->Release();
  o->Release();
  target->Release();
}

// A destination column of the other parity than its source column must
// still receive U in U bytes and V in V bytes.
TEST(BlendOverlayWithMask, PackedOverlayKeepsChromaOnAnOddDestination) {
  CPelorinBuffer* target = MakeSurface(Desc(SurfaceFormatYuy2, 16, 4));
  CPelorinBuffer* o = MakeSurface(Desc(SurfaceFormatYuy2, 8, 4));
  const uint8_t pair[4] = {100, 50, 100, 250};  // Y0 U Y1 V
  for (int32_t i = 0; i < o->BufferSize(); ++i) o->Buffer()[i] = pair[i % 4];
  CPelorinBuffer* m = Mask(8, 4, 0);
  o->SetAlphaMask(m);
  // Both destinations start on an odd column while the source starts at column 0, so source column
  // 0, which carries U, lands on a column that carries V. The second is only 6 wide, and the
  // source is narrowed with it so that nothing is scaled.
  for (RECT dst : {RECT{1, 0, 9, 4}, RECT{3, 0, 9, 4}}) {
    // The target is not reset between the rectangles. In the second pass a column that already
    // holds the right chroma counts as not drawn, while swapped U and V would differ from it and
    // be checked.
    std::vector<uint8_t> before = Bytes(target);
    RECT src = {0, 0, dst.right - dst.left, 4};
    Place(o, src, dst);
    o->AddRef();
    ASSERT_EQ(kPelorinOk, BlendOverlayWithMask(target, o));
    const int32_t pitch = 2 * 16;
    for (int32_t y = 0; y < 4; ++y) {
      for (int32_t x = 0; x < 16; ++x) {
        uint8_t chroma = target->Buffer()[y * pitch + 2 * x + 1];
        if (chroma == before[y * pitch + 2 * x + 1]) continue;  // not drawn
        EXPECT_GE(x, dst.left) << x;
        EXPECT_LT(x, dst.right) << x;
        // The parity of the target column decides: an even one holds U, 50, and an odd one V, 250,
        // wherever the sample came from in the overlay.
        EXPECT_EQ(x % 2 == 0 ? 50 : 250, chroma) << "column " << x << " row " << y;
      }
    }
  }
  m->Release();
  o->Release();
  target->Release();
}

TEST(Compose, FailedAllocationsLeaveTheSurfaceAsItWas) {
  const int64_t before = Plivox::LiveObjectCount();
  CPelorinBuffer* s = RandomPlanar(16, 8, 4);
  std::vector<uint8_t> original = Bytes(s);
  CPelorinBuffer* o = Planar(4, 4, 200, 90, 100);
  CPelorinBuffer* m = Mask(4, 4, 0);
  o->SetAlphaMask(m);
  Place(o, {0, 0, 4, 4}, {0, 0, 8, 8});  // scaled: copies of overlay and mask
  int64_t failed = test::ForEachAllocationFailure([&] {
    IPelorin* out = nullptr;
    if (s->AddOverlay(o) == kPelorinOk) {
      int32_t status = s->Compose(&out);
      if (status >= 0) {
        EXPECT_NE(nullptr, out);
        // s was never set to compose in place, so a success must hand out a clone and leave s
        // untouched.
        EXPECT_NE(static_cast<IPelorin*>(s), out);
      }
      if (out != nullptr) out->Release();
      // A compose that fails before drawing keeps its list, as it was.
      while (s->GetOverlayCount() > 0) s->RemoveOverlay(0);
    }
    EXPECT_EQ(original, Bytes(s));
  });
  EXPECT_GE(failed, 5);  // list, clone, its buffer, the scaled copies
  m->Release();
  o->Release();
  s->Release();
  EXPECT_EQ(before, Plivox::LiveObjectCount());
}

}  // namespace

namespace {

// MMX and SSE together are not enough: without the SSE2 bit the answer is 0, whatever else the
// word holds.
TEST(BlendUsesSse2, OnlyTheSse2BitChoosesTheSse2Loops) {
  EXPECT_EQ(0, BlendUsesSse2(0));
  EXPECT_EQ(0, BlendUsesSse2(CpuFeatureMmx | CpuFeatureSse));
  EXPECT_EQ(1, BlendUsesSse2(CpuFeatureMmx | CpuFeatureSse2));
}

// Masked composition gives the same bytes whichever loops the feature word
// picks; the keyed one the same luma.
TEST(Compose, FeatureWordsGiveTheSameMaskedPictureAndKeyedLuma) {
  const uint32_t saved = g_cpuFeatures;
  std::vector<uint8_t> results[2];
  for (int pass = 0; pass < 2; ++pass) {
    // The word is set before anything is composed, and the seeds are the same in both passes, so
    // the loops chosen are the only difference between the two results.
    g_cpuFeatures = pass ? CpuFeatureMmx | CpuFeatureSse2 : 0;
    CPelorinBuffer* s = RandomPlanar(48, 16, 8);
    s->SetComposeInPlace(1);
    CPelorinBuffer* masked = RandomPlanar(40, 12, 9);
    CPelorinBuffer* m = MakeSurface(Desc(SurfaceFormatGray8, 40, 12));
    test::Random random(10);
    random.Fill(m->Buffer(), static_cast<size_t>(m->BufferSize()));
    masked->SetAlphaMask(m);
    Place(masked, {1, 1, 37, 11}, {4, 2, 40, 12});
    CPelorinBuffer* keyed = RandomPlanar(40, 12, 11);
    keyed->SetTransparency(90);
    Place(keyed, {0, 0, 40, 12}, {6, 4, 46, 16});
    s->AddOverlay(masked);
    IPelorin* out = nullptr;
    ASSERT_EQ(kPelorinOk, s->Compose(&out));
    out->Release();
    results[pass] = Bytes(s);
    // The first Compose emptied the list, so this second one draws the keyed overlay alone, over
    // the masked result.
    s->AddOverlay(keyed);
    ASSERT_EQ(kPelorinOk, s->Compose(&out));
    out->Release();
    std::vector<uint8_t> after = Bytes(s);
    // Only the first 48 * 16 bytes, the luma plane, are kept: the keyed loops blend chroma a
    // different number of times, so their chroma bytes may differ.
    results[pass].insert(results[pass].end(), after.begin(), after.begin() + 48 * 16);
    m->Release();
    masked->Release();
    keyed->Release();
    s->Release();
  }
  g_cpuFeatures = saved;
  EXPECT_EQ(results[0], results[1]);
}

// ((256 - t) * overlay + t * target) >> 8, applied `times` times, each time
// to the target as the one before left it.
uint8_t BlendedTimes(uint8_t overlay, uint8_t target, uint32_t t, int times) {
  for (int i = 0; i < times; ++i) {
    target = static_cast<uint8_t>(((256 - t) * overlay + t * target) >> 8);
  }
  return target;
}

// A transparent overlay without a key over a black target: luma is blended
// once, a chroma sample once for each drawn pixel of its 2 x 2 block, except
// that the SSE2 loop, within a row's groups of eight drawn pixels, blends it
// once per pair of them (so once per row of its block).
TEST(Compose, TransparentChromaIsBlendedOncePerDrawnPixelOrPerPairWithSse2) {
  constexpr uint32_t kT = 128;
  constexpr uint8_t kLuma = 235, kFirst = 200, kSecond = 60;
  // A 2 x 2 block has four drawn pixels, hence 4 blends. In a group of eight, SSE2 blends once for
  // the pair in each of the block's two rows, hence 2. A row of 6 never fills a group and gets 4
  // again.
  struct Case {
    const char* name;
    uint32_t word;
    int32_t width;  // of the overlay, its source and its destination
    int chromaBlends;
  } cases[] = {
      {"portable, two groups of eight", 0, 16, 4},
      {"SSE2, two groups of eight", test::kSse2FeatureWord, 16, 2},
      {"SSE2, a row shorter than a group", test::kSse2FeatureWord, 6, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::FeatureWord features(c.word);
    CPelorinBuffer* s = Planar(16, 8, 16, 128, 128);
    s->SetComposeInPlace(1);
    CPelorinBuffer* o = Planar(c.width, 8, kLuma, kFirst, kSecond);
    ASSERT_EQ(kPelorinOk, o->SetTransparency(kT));
    Place(o, {0, 0, c.width, 8}, {0, 0, c.width, 8});
    ASSERT_EQ(kPelorinOk, s->AddOverlay(o));
    IPelorin* out = nullptr;
    ASSERT_EQ(kPelorinOk, s->Compose(&out));
    // Luma belongs to a single pixel and is blended once on either path: (128 * 235 + 128 * 16) >>
    // 8 = 125.
    const uint8_t wantLuma = BlendedTimes(kLuma, 16, kT, 1);
    const uint8_t wantFirst = BlendedTimes(kFirst, 128, kT, c.chromaBlends);
    const uint8_t wantSecond = BlendedTimes(kSecond, 128, kT, c.chromaBlends);
    const uint8_t* bytes = s->Buffer();
    for (int32_t y = 0; y < 8; ++y) {
      for (int32_t x = 0; x < 16; ++x) {
        ASSERT_EQ(x < c.width ? wantLuma : 16, LumaAt(s, x, y)) << x << "," << y;
      }
    }
    // 8 x 4 chroma samples a plane, the first plane right after the luma.
    for (int32_t y = 0; y < 4; ++y) {
      for (int32_t x = 0; x < 8; ++x) {
        // Chroma has half the width, so the overlay 6 wide covers 3 of the 8 samples in a row.
        const bool drawn = x < c.width / 2;
        // The index 128 is where the 16 x 8 luma bytes end, and 160 is 32 chroma bytes further;
        // the 128 expected where nothing was drawn is the target's starting chroma.
        ASSERT_EQ(drawn ? wantFirst : 128, bytes[128 + y * 8 + x]) << x << "," << y;
        ASSERT_EQ(drawn ? wantSecond : 128, bytes[160 + y * 8 + x]) << x << "," << y;
      }
    }
    out->Release();
    o->Release();
    s->Release();
  }
}

}  // namespace

}  // namespace pelorin
