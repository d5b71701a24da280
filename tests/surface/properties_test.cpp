/*
 * Checks what a surface stores and hands back: its description, its scalar and rectangle
 * properties, its letterbox rectangle, its alpha mask, its overlay list and its interface
 * pointers. The setter and letterbox tests walk tables, building a new surface for each row so
 * that no value carries over to the next. The mask and overlay tests follow reference counts by
 * hand and end by comparing the live object count with the one taken at the start. That only
 * balances if each pointer from GetAlphaMask, GetOverlay or QueryInterface is released once,
 * beside the creator's own reference.
 */
#include <gtest/gtest.h>

#include <string>

#include "surface_fixtures.h"

namespace pelorin {

using surface_test::Desc;
using surface_test::MakeSurface;

namespace {

TEST(SurfaceProperties, ConstructionDefaults) {
  PelorinDesc d = Desc(1, 8, 6);
  // The size given at creation is deliberately wrong: GetDesc must answer 52 whatever the caller
  // put here.
  d.cbSize = 999;
  CPelorinBuffer* s = MakeSurface(d);
  ASSERT_NE(s, nullptr);
  PelorinDesc got;
  ASSERT_EQ(s->GetDesc(&got), kPelorinOk);
  EXPECT_EQ(got.cbSize, 52u);
  EXPECT_EQ(s->GetDesc(nullptr), kPelorinInvalidArgument);
  // Each output starts away from the expected default, so a getter that writes nothing fails the
  // test instead of passing by luck.
  uint32_t key = 0, transparency = 7;
  int32_t ax = 5, ay = 5;
  s->GetColorKey(&key);
  s->GetTransparency(&transparency);
  s->GetAspectRatio(&ax, &ay);
  EXPECT_EQ(key, 0xFF000000u);
  EXPECT_EQ(transparency, 0u);
  EXPECT_EQ(ax, 0);
  EXPECT_EQ(ay, 0);
  // With no mask attached the getter must fail and also overwrite this junk pointer with null, or
  // a caller that tests only the pointer would release garbage.
  IPelorin* mask = reinterpret_cast<IPelorin*>(0x1);
  EXPECT_EQ(s->GetAlphaMask(&mask), kPelorinFail);
  EXPECT_EQ(mask, nullptr);
  RECT r;
  s->GetSourceRect(&r);
  EXPECT_EQ(r.right, 0);
  // Release answers the count that is left, so 0 shows that MakeSurface handed over exactly one
  // reference and that none of the getters kept another.
  EXPECT_EQ(s->Release(), 0u);
}

// One setter call against an 8 x 6 surface: the status and whether the
// value is kept.
struct SetterCase {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing; a row
  // that needed outside state would not compile.
  int32_t (*call)(IPelorin*);
  int32_t status;
};

TEST(SurfaceProperties, SetterBoundaries) {
  // The rows sit on both sides of each limit. Transparency runs up to and including 256. A source
  // rectangle may reach the 8 x 6 edges but not pass them or go negative, yet an inverted one is
  // accepted. A destination may lie far outside the surface, but a negative top is refused.
  const SetterCase cases[] = {
      {"Transparency256", [](IPelorin* s) { return s->SetTransparency(256); }, kPelorinOk},
      {"Transparency257", [](IPelorin* s) { return s->SetTransparency(257); },
       kPelorinInvalidArgument},
      {"TransparencyHuge", [](IPelorin* s) { return s->SetTransparency(0xFFFFFFFFu); },
       kPelorinInvalidArgument},
      {"AspectZero", [](IPelorin* s) { return s->SetAspectRatio(0, 0); }, kPelorinOk},
      {"AspectNegativeX", [](IPelorin* s) { return s->SetAspectRatio(-1, 1); },
       kPelorinInvalidArgument},
      {"AspectNegativeY", [](IPelorin* s) { return s->SetAspectRatio(1, -1); },
       kPelorinInvalidArgument},
      {"SourceRightAtWidth", [](IPelorin* s) { return s->SetSourceRect(0, 0, 8, 6); },
       kPelorinOk},
      {"SourceRightPastWidth", [](IPelorin* s) { return s->SetSourceRect(0, 0, 9, 6); },
       kPelorinInvalidArgument},
      {"SourceBottomPastHeight", [](IPelorin* s) { return s->SetSourceRect(0, 0, 8, 7); },
       kPelorinInvalidArgument},
      {"SourceNegativeBottom", [](IPelorin* s) { return s->SetSourceRect(0, 0, 8, -1); },
       kPelorinInvalidArgument},
      {"SourceNegativeRight", [](IPelorin* s) { return s->SetSourceRect(0, 0, -1, 6); },
       kPelorinInvalidArgument},
      {"SourceNegativeLeft", [](IPelorin* s) { return s->SetSourceRect(-1, 0, 8, 6); },
       kPelorinInvalidArgument},
      {"SourceInverted", [](IPelorin* s) { return s->SetSourceRect(5, 4, 2, 1); }, kPelorinOk},
      {"DestBeyondSurface", [](IPelorin* s) { return s->SetDestRect(4, 4, 4000, 3000); },
       kPelorinOk},
      {"DestNegativeTop", [](IPelorin* s) { return s->SetDestRect(0, -1, 4, 4); },
       kPelorinInvalidArgument},
      {"ColorKeyAny", [](IPelorin* s) { return s->SetColorKey(0x12345678); }, kPelorinOk},
      {"ComposeInPlaceAny", [](IPelorin* s) { return s->SetComposeInPlace(77); }, kPelorinOk},
      {"NullMask", [](IPelorin* s) { return s->SetAlphaMask(nullptr); },
       kPelorinInvalidArgument},
  };
  for (const SetterCase& c : cases) {
    SCOPED_TRACE(c.name);
    CPelorinBuffer* s = MakeSurface(Desc(1, 8, 6));
    ASSERT_NE(s, nullptr);
    // Known values go in before the call under test, all different from what the refused rows
    // pass, so an overwritten property shows up below.
    s->SetTransparency(9);
    s->SetAspectRatio(3, 2);
    s->SetSourceRect(1, 1, 2, 2);
    s->SetDestRect(1, 1, 2, 2);
    EXPECT_EQ(c.call(s), c.status);
    if (c.status != kPelorinOk) {  // a refused value leaves the old one
      uint32_t t;
      int32_t ax, ay;
      RECT src, dst;
      s->GetTransparency(&t);
      s->GetAspectRatio(&ax, &ay);
      s->GetSourceRect(&src);
      s->GetDestRect(&dst);
      EXPECT_EQ(t, 9u);
      // Both sides are folded into one number: 3 and 2 give 32, while a stored -1, 1 would give -9
      // and a stored 1, -1 would give 9.
      EXPECT_EQ(ax * 10 + ay, 32);
      // The kept rectangle sums to 1 + 1 + 2 + 2 = 6. No refused row has that sum: 0, 0, 9, 6
      // gives 15, for example, and 0, 0, 8, -1 gives 7.
      EXPECT_EQ(src.left + src.top + src.right + src.bottom, 6);
      EXPECT_EQ(dst.left + dst.top + dst.right + dst.bottom, 6);
    }
    EXPECT_EQ(s->Release(), 0u);
  }
}

// Values are kept exactly as given: the destination is not clipped to the 8 x 6 surface, and the
// in-place setting is not reduced to 0 or 1.
TEST(SurfaceProperties, StoredValuesReadBack) {
  CPelorinBuffer* s = MakeSurface(Desc(2, 8, 6));
  ASSERT_NE(s, nullptr);
  s->SetColorKey(0x00112233);
  s->SetComposeInPlace(77);
  s->SetDestRect(4, 4, 4000, 3000);
  uint32_t key, place;
  RECT dst;
  s->GetColorKey(&key);
  s->GetComposeInPlace(&place);
  s->GetDestRect(&dst);
  EXPECT_EQ(key, 0x00112233u);
  EXPECT_EQ(place, 77u);
  EXPECT_EQ(dst.right, 4000);
  EXPECT_EQ(dst.bottom, 3000);
  s->Release();
}

// A model of the letterbox written from its rule, in exact rationals where
// the rule's doubles are exact.
struct AspectCase {
  const char* name;
  // An aspect of 0, 0 lets the pixel sides decide the shape: 640 x 480 in a 1280 x 480 frame stays
  // 640 wide with 320 free on either side.
  int32_t width, height, aspectX, aspectY, outW, outH;
  RECT expected;
};

TEST(SurfaceProperties, CalcAspectRect) {
  // Spare space is halved rounding down, so an odd line ends up at the far side: 641 x 481 at 4:3
  // takes 480 lines, and the one left over is at the bottom. In the extreme wide row the ratio of
  // 4 gives 100 / 4 = 25 lines with 75 spare, hence 37 to 62.
  const AspectCase cases[] = {
      {"FourByThreeFillsFrame", 720, 576, 4, 3, 640, 480, {0, 0, 640, 480}},
      {"SixteenByNineBars", 720, 576, 16, 9, 640, 480, {0, 60, 640, 420}},
      {"NoAspectPillarbox", 640, 480, 0, 0, 1280, 480, {320, 0, 960, 480}},
      {"AspectMatchesGrid", 640, 480, 4, 3, 320, 320, {0, 40, 320, 280}},
      {"OddBarGoesFar", 640, 480, 0, 0, 641, 481, {0, 0, 641, 480}},
      // 32-bit products would overflow: 100000 x 30000 and 100000 x 40000.
      {"WideAspectNoOverflow", 100000, 100000, 40000, 30000, 400, 400, {0, 50, 400, 350}},
      {"TallAspectNoOverflow", 100000, 100000, 30000, 40000, 400, 400, {50, 0, 350, 400}},
      // W x aspectY / aspectX truncates to 0: the side counts as one pixel
      // (r = 4 or 1/4) instead of dividing by zero.
      {"ExtremeWideInsideFrame", 4, 4, 1000000, 1, 100, 100, {0, 37, 100, 62}},
      {"ExtremeTallInsideFrame", 4, 4, 1, 1000000, 100, 100, {37, 0, 62, 100}},
  };
  for (const AspectCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The letterbox needs no pixels, so the sides may be larger than any
    // buffer.
    PelorinDesc d = Desc(3, c.width, c.height);
    auto* s = new CPelorinBuffer(&d);
    // A surface built directly with new has no reference for its creator yet; this one is what the
    // Release at the end of the loop gives back.
    s->AddRef();
    ASSERT_EQ(s->SetAspectRatio(c.aspectX, c.aspectY), kPelorinOk);
    RECT out{-1, -1, -1, -1};
    EXPECT_EQ(s->CalcAspectRect(c.outW, c.outH, &out), kPelorinOk);
    EXPECT_EQ(out.left, c.expected.left);
    EXPECT_EQ(out.top, c.expected.top);
    EXPECT_EQ(out.right, c.expected.right);
    EXPECT_EQ(out.bottom, c.expected.bottom);
    // These bounds hold for every row whatever it expects, so a new row with a mistyped rectangle
    // outside its frame fails here too.
    EXPECT_GE(out.left, 0);
    EXPECT_GE(out.top, 0);
    EXPECT_LE(out.right, c.outW);
    EXPECT_LE(out.bottom, c.outH);
    s->Release();
  }
}

TEST(SurfaceProperties, CalcAspectRectRefusesEmptyFrame) {
  CPelorinBuffer* s = MakeSurface(Desc(1, 8, 8));
  ASSERT_NE(s, nullptr);
  // Left unset on purpose: even when it refuses the frame, the call has to write a rectangle of no
  // width.
  RECT out;
  EXPECT_EQ(s->CalcAspectRect(0, 100, &out), kPelorinInvalidArgument);
  EXPECT_EQ(out.right - out.left, 0);
  EXPECT_EQ(s->CalcAspectRect(100, 100, nullptr), kPelorinInvalidArgument);
  s->Release();
}

TEST(SurfaceMask, HoldsOneReferenceAndSwaps) {
  int32_t before = Plivox::LiveObjectCount();
  CPelorinBuffer* s = MakeSurface(Desc(1, 8, 8));
  CPelorinBuffer* a = MakeSurface(Desc(3, 8, 8));
  CPelorinBuffer* b = MakeSurface(Desc(3, 8, 8));
  ASSERT_TRUE(s && a && b);
  EXPECT_EQ(s->SetAlphaMask(a), kPelorinOk);
  EXPECT_EQ(s->SetAlphaMask(b), kPelorinOk);  // drops a's reference
  // The count falls to 0 only because attaching b gave up the surface's reference to a; otherwise
  // 1 would be left.
  EXPECT_EQ(a->Release(), 0u);
  IPelorin* got = nullptr;
  EXPECT_EQ(s->GetAlphaMask(&got), kPelorinOk);
  EXPECT_EQ(got, static_cast<IPelorin*>(b));
  // Three references to b exist before this line: the creator's, the surface's and the one
  // GetAlphaMask added for the caller.
  EXPECT_EQ(got->Release(), 2u);
  // The reference left over is the surface's, so b outlives its creator's release and goes when
  // the surface does.
  EXPECT_EQ(b->Release(), 1u);
  EXPECT_EQ(s->Release(), 0u);  // releases the mask too
  EXPECT_EQ(Plivox::LiveObjectCount(), before);
}

TEST(SurfaceMask, RefusesItselfAndCycles) {
  int32_t before = Plivox::LiveObjectCount();
  CPelorinBuffer* a = MakeSurface(Desc(3, 8, 8));
  CPelorinBuffer* b = MakeSurface(Desc(3, 8, 8));
  CPelorinBuffer* c = MakeSurface(Desc(3, 8, 8));
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->SetAlphaMask(a), kPelorinInvalidArgument);
  EXPECT_EQ(a->SetAlphaMask(b), kPelorinOk);
  EXPECT_EQ(b->SetAlphaMask(c), kPelorinOk);
  // Since a already holds b, this would close a loop of two, and neither count could reach 0
  // again.
  EXPECT_EQ(b->SetAlphaMask(a), kPelorinInvalidArgument);
  // Here the loop is longer, a to b to c and back to a, so comparing only the direct mask of a
  // with c would not find it.
  EXPECT_EQ(c->SetAlphaMask(a), kPelorinInvalidArgument);
  IPelorin* got = nullptr;
  EXPECT_EQ(c->GetAlphaMask(&got), kPelorinFail);
  // No cycle was made, so the releases free everything.
  a->Release();
  b->Release();
  c->Release();
  EXPECT_EQ(Plivox::LiveObjectCount(), before);
}

// Only an 8-bit mask is taken: every reader walks a mask at a byte a pixel.
// A refused offer keeps the mask that was there, and a letterbox resize
// afterwards resamples that one alone.
TEST(SurfaceMask, OnlyAnEightBitMaskIsTaken) {
  const int32_t before = Plivox::LiveObjectCount();
  // Format 3 is missing from the list because it is the one accepted; the kept mask uses it.
  for (int32_t format : {1, 2, 4, 5}) {
    SCOPED_TRACE(format);
    CPelorinBuffer* s = MakeSurface(Desc(1, 8, 8));
    CPelorinBuffer* kept = MakeSurface(Desc(3, 8, 8));
    CPelorinBuffer* offered = MakeSurface(Desc(format, 8, 8));
    ASSERT_TRUE(s && kept && offered);
    IPelorin* got = nullptr;
    // Offered first to a surface without a mask, then again after one is attached, since a refusal
    // must neither install a mask nor drop one.
    EXPECT_EQ(s->SetAlphaMask(offered), kPelorinInvalidArgument);
    EXPECT_EQ(s->GetAlphaMask(&got), kPelorinFail);
    EXPECT_EQ(s->SetAlphaMask(kept), kPelorinOk);
    EXPECT_EQ(s->SetAlphaMask(offered), kPelorinInvalidArgument);
    EXPECT_EQ(s->GetAlphaMask(&got), kPelorinOk);
    EXPECT_EQ(got, static_cast<IPelorin*>(kept));
    got->Release();
    // Keeping the shape, the 8 x 8 picture fills only 6 x 6 of the new frame, but the mask must
    // take the full 12 x 6 so that it still matches the surface.
    EXPECT_EQ(s->QueueResize(12, 6, 1, ResizeNearest), kPelorinOk);
    EXPECT_EQ(s->Flush(), kPelorinOk);
    PelorinDesc d;
    kept->GetDesc(&d);
    EXPECT_EQ(d.width, 12);
    EXPECT_EQ(d.height, 6);
    // The buffer has to follow the description; a mask with new sides over old memory would be
    // read past its end.
    EXPECT_EQ(kept->BufferSize(), d.pitch * d.height);
    offered->GetDesc(&d);
    EXPECT_EQ(d.width, 8);  // never touched
    offered->Release();
    kept->Release();
    s->Release();
  }
  EXPECT_EQ(Plivox::LiveObjectCount(), before);
}

TEST(SurfaceOverlays, ListKeepsOrderAndReferences) {
  const int64_t before = Plivox::LiveObjectCount();
  CPelorinBuffer* s = MakeSurface(Desc(1, 8, 8));
  CPelorinBuffer* a = MakeSurface(Desc(1, 8, 8));
  CPelorinBuffer* b = MakeSurface(Desc(1, 8, 8));
  CPelorinBuffer* c = MakeSurface(Desc(1, 8, 8));
  ASSERT_TRUE(s && a && b && c);
  EXPECT_EQ(s->FindOverlay(a), -1);
  // Moving an overlay that is not in the list is a failure rather than a bad argument, unlike the
  // null and self cases below.
  EXPECT_EQ(s->MoveOverlay(a, 0), kPelorinFail);
  EXPECT_EQ(s->AddOverlay(nullptr), kPelorinInvalidArgument);
  EXPECT_EQ(s->AddOverlay(s), kPelorinInvalidArgument);  // no reference cycle
  EXPECT_EQ(s->GetOverlayCount(), 0);
  for (IPelorin* o : {static_cast<IPelorin*>(a), static_cast<IPelorin*>(b),
                      static_cast<IPelorin*>(c)}) {
    EXPECT_EQ(s->AddOverlay(o), kPelorinOk);
  }
  // Spells the list as letters through the public getter. GetOverlay adds a reference for the
  // caller, so each one is released at once to keep the final count even.
  auto order = [&] {
    std::string names;
    for (int32_t i = 0; i < s->GetOverlayCount(); ++i) {
      IPelorin* o = s->GetOverlay(i);
      names += o == a ? 'a' : o == b ? 'b' : o == c ? 'c' : '?';
      o->Release();
    }
    return names;
  };
  // The index is the position after the move. From abc, a to 2 gives bca and c to 0 gives cba;
  // repeating that changes nothing, and c to 10 is clamped to the end, giving bac.
  struct Step {
    IPelorin* overlay;
    int32_t index;
    const char* want;
  } steps[] = {{a, 2, "bca"}, {c, 0, "cba"}, {c, 0, "cba"}, {c, 10, "bac"}};
  for (const Step& step : steps) {
    EXPECT_EQ(s->MoveOverlay(step.overlay, step.index), kPelorinOk);
    EXPECT_EQ(order(), step.want);
  }
  // Only indexes past the end are clamped; a negative one is refused and the order stays bac, so a
  // is still at 1.
  EXPECT_EQ(s->MoveOverlay(a, -1), kPelorinInvalidArgument);
  EXPECT_EQ(s->FindOverlay(a), 1);
  EXPECT_EQ(s->GetOverlay(3), nullptr);
  EXPECT_EQ(s->GetOverlay(-1), nullptr);
  EXPECT_EQ(s->RemoveOverlay(3), kPelorinInvalidArgument);
  // Takes b off the front of bac, which leaves ac.
  EXPECT_EQ(s->RemoveOverlay(0), kPelorinOk);
  EXPECT_EQ(order(), "ac");
  // The list's references go with the surface.
  a->Release();
  b->Release();
  c->Release();
  s->Release();
  EXPECT_EQ(Plivox::LiveObjectCount(), before);
}

TEST(SurfaceIdentity, QueryInterface) {
  CPelorinBuffer* s = MakeSurface(Desc(1, 8, 8));
  ASSERT_NE(s, nullptr);
  void* out = nullptr;
  EXPECT_EQ(s->QueryInterface(&IID_ISurfaceBuilder, &out), kPelorinNotSupported);
  EXPECT_EQ(s->QueryInterface(&IID_IPelorin, nullptr), kPelorinInvalidArgument);
  EXPECT_EQ(s->QueryInterface(&IID_IPlxUnknown, &out), kPelorinOk);
  // The void pointer carries no type, so it must hold the address of the IPelorin part for a
  // caller to cast it back correctly.
  EXPECT_EQ(out, static_cast<IPelorin*>(s));
  // The successful query added a second reference and the refused ones added none, so the two
  // releases answer 1 and then 0.
  EXPECT_EQ(s->Release(), 1u);
  EXPECT_EQ(s->Release(), 0u);
}

}  // namespace

}  // namespace pelorin
