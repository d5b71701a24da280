// Resize, blit and stretch of a surface: the letterbox, masks that follow
// their pictures, blits between format families, caller memory and the
// argument checks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/failing_alloc.h"
#include "support/guarded_buffer.h"
#include "surface/surface_stretch.h"
#include "surfconv_fixtures.h"

namespace pelorin {

using namespace surfconv_test;

namespace {

// Sets the surface to one grey: level in the luma or RGB bytes, neutral 128 in the chroma of the
// YUV formats. With a single colour, resampling cannot change a picture pixel, so a differing byte
// comes from a band, a blend or a missed write.
void Uniform(CPelorinBuffer* s, uint8_t level) {
  PelorinDesc d;
  s->GetDesc(&d);
  // The planar branch counts by width, not by pitch, so it expects rows without padding. The two
  // chroma planes follow the luma as one run of half its size: for 1024 x 768, 393216 bytes after
  // 786432.
  if (d.format == 4) {
    std::memset(s->Buffer(), level, static_cast<size_t>(d.width) * d.height);
    std::memset(s->Buffer() + d.width * d.height, 128, static_cast<size_t>(d.width) * d.height / 2);
  } else if (d.format == 5) {
    // Packed pixels alternate luma and chroma, so even bytes take the level and odd ones 128.
    for (int32_t i = 0; i < s->BufferSize(); ++i) s->Buffer()[i] = (i & 1) ? 128 : level;
  } else {
    // RGB and masks are filled to the end of the buffer, which includes row padding and the fourth
    // byte of 32-bit pixels.
    std::memset(s->Buffer(), level, static_cast<size_t>(s->BufferSize()));
  }
}

RECT Rect(int32_t l, int32_t t, int32_t r, int32_t b) { return RECT{l, t, r, b}; }

using surface_test::SameRect;

// The 1024 x 768 letterbox at 2:1: rows 128-639 hold the picture, the bands
// are black for the format, contentRect follows and the aspect is reset.
TEST(DoResize, LetterboxOfEveryFormat) {
  for (int32_t format : {1, 2, 4, 5}) {
    SCOPED_TRACE(format);
    // RGB surfaces are bottom-up here and the YUV ones top-down, so the bands are checked in both
    // row orders.
    CPelorinBuffer* s = Make(format, 1024, 768, format <= 2 ? 0 : 1);
    ASSERT_NE(s, nullptr);
    Uniform(s, 150);
    ASSERT_EQ(s->SetAspectRatio(2, 1), kPelorinOk);
    // The sides stay 1024 x 768, so the aspect alone gives this resize work. At 2:1 the picture is
    // 1024 / 2 = 512 rows high, which leaves (768 - 512) / 2 = 128 rows for each band.
    ASSERT_EQ(s->QueueResize(1024, 768, 1, ResizeBilinear), kPelorinOk);
    ASSERT_EQ(s->Flush(), kPelorinOk);
    PelorinDesc d;
    s->GetDesc(&d);
    EXPECT_TRUE(SameRect(d.contentRect, Rect(0, 128, 1024, 640)));
    // Starting from -1 shows that the zeros below were written by GetAspectRatio and are not left
    // over.
    int32_t ax = -1, ay = -1;
    s->GetAspectRatio(&ax, &ay);
    EXPECT_EQ(ax, 0);
    EXPECT_EQ(ay, 0);
    const int black = format <= 2 ? 0 : 16;
    // YUY2 returns from its planar resize through the deinterlacing
    // converter, which blends the rows at each band's edge.
    const int32_t edge = format == 5 ? 2 : 0;
    // First and last row of each band. For YUY2 the inner two move 2 rows away from the picture,
    // to 125 and 642, clear of the blended rows.
    for (int32_t r : {0, 127 - edge, 640 + edge, 767}) {
      EXPECT_EQ(LevelAt(s->Buffer(), format, 768, d.pitch, d.topDown, r), black) << r;
    }
    // The same margin inwards: 128 and 639 in general, 130 and 637 for YUY2. The tolerance of 1
    // allows for rounding on the way through the resize.
    for (int32_t r : {128 + edge, 400, 639 - edge}) {
      EXPECT_NEAR(LevelAt(s->Buffer(), format, 768, d.pitch, d.topDown, r), 150, 1) << r;
    }
    if (format == 4) {
      // The first byte after the luma plane is chroma of the upper band, where black needs a
      // neutral 128 as well as luma 16.
      EXPECT_EQ(s->Buffer()[1024 * 768], 128);
    }
    if (format == 5) {
      EXPECT_EQ(s->Buffer()[1], 128);
    }
    s->Release();
  }
}

TEST(DoResize, SameSidesWithoutAspectDoNothing) {
  CPelorinBuffer* s = Make(1, 16, 12, 0);
  Uniform(s, 77);
  // Kept for its address alone: an unchanged pointer after Flush shows that the resize did not
  // swap in a new buffer.
  uint8_t* before = s->Buffer();
  s->QueueResize(16, 12, 1, ResizeBilinear);
  ASSERT_EQ(s->Flush(), kPelorinOk);
  EXPECT_EQ(s->Buffer(), before);
  // Into caller memory it is a plain copy.
  std::vector<uint8_t> memory(48 * 12, 0);
  // This resize is run by CopyToMemory instead of Flush. A row is 16 x 3 = 48 bytes, already a
  // multiple of 4, so surface and memory rows match and the whole block can be compared.
  s->QueueResize(16, 12, 0, ResizeNearest);
  ASSERT_EQ(s->CopyToMemory(memory.data(), 48, 0), kPelorinOk);
  EXPECT_EQ(memory, std::vector<uint8_t>(48 * 12, 77));
  s->Release();
}

// A mask keeps to its picture: same sides, the picture's rows and columns,
// bands fully transparent, whatever the two row orders.
TEST(DoResize, MaskFollowsTheLetterbox) {
  for (int32_t topDown : {0, 1}) {
    SCOPED_TRACE(topDown);
    CPelorinBuffer* s = Make(2, 64, 48, topDown);
    Uniform(s, 150);
    // The mask stays top-down while the picture's order varies, so one of the two rounds pairs
    // surfaces with opposite row orders.
    CPelorinBuffer* mask = Make(3, 64, 48, 1);
    ASSERT_NE(mask, nullptr);
    Uniform(mask, 100);
    ASSERT_EQ(s->SetAlphaMask(mask), kPelorinOk);
    s->SetAspectRatio(2, 1);
    // 64 x 47: the picture takes rows 7-38, seven rows above, eight below.
    s->QueueResize(64, 47, 1, ResizeBilinear);
    ASSERT_EQ(s->Flush(), kPelorinOk);
    PelorinDesc d, md;
    s->GetDesc(&d);
    md.cbSize = 52;
    mask->GetDesc(&md);
    EXPECT_TRUE(SameRect(d.contentRect, Rect(0, 7, 64, 39)));
    EXPECT_EQ(md.width, 64);
    EXPECT_EQ(md.height, 47);
    // Rows are walked in picture order and mapped to each buffer separately. The bands differ in
    // height, 7 and 8, so a mask laid in the wrong row order would be off by one row and show up
    // here.
    for (int32_t r = 0; r < 47; ++r) {
      const bool inside = r >= 7 && r < 39;
      // The picture's own rows: non-black inside, black outside.
      EXPECT_EQ(s->Buffer()[BufferRow(r, 47, topDown) * d.pitch] != 0, inside) << r;
      EXPECT_EQ(mask->Buffer()[BufferRow(r, 47, md.topDown) * md.pitch], inside ? 100 : 255) << r;
    }
    // The test still holds its own reference after SetAlphaMask and gives it back here, ahead of
    // the surface's.
    mask->Release();
    s->Release();
  }
}

TEST(DoResize, MaskWithoutLetterboxIsResampledWithIt) {
  CPelorinBuffer* s = Make(1, 8, 8, 0);
  CPelorinBuffer* mask = Make(3, 8, 8, 1);
  Uniform(mask, 42);
  s->SetAlphaMask(mask);
  // With keepAspect 0 the picture fills the new sides, so the mask must be 42 right up to the
  // edge, with no transparent band.
  s->QueueResize(20, 10, 0, ResizeBilinear);
  ASSERT_EQ(s->Flush(), kPelorinOk);
  PelorinDesc md;
  md.cbSize = 52;
  mask->GetDesc(&md);
  EXPECT_EQ(md.width, 20);
  EXPECT_EQ(md.height, 10);
  // Column 19 is the last of the new width, which a mask still 8 wide could not supply. Rows are
  // stepped by the mask's own pitch.
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(mask->Buffer()[i * md.pitch + 19], 42);
  mask->Release();
  s->Release();
}

TEST(DoResize, BottomUpIntoTopDownMemoryKeepsThePictureUpright) {
  CPelorinBuffer* s = Make(1, 32, 20, 0);
  Paint(s);
  s->SetAspectRatio(4, 1);
  // 32 x 20 at 4:1 in 32 x 20: rows 6-13.
  s->QueueResize(32, 20, 1, ResizeNearest);
  // A row takes 32 x 3 = 96 bytes, so each stride leaves 4 bytes that must keep the 0xEE fill.
  const int32_t stride = 100;
  test::GuardedBuffer memory(static_cast<size_t>(stride) * 20);
  std::memset(memory.data(), 0xEE, static_cast<size_t>(stride) * 20);
  ASSERT_EQ(s->CopyToMemory(memory.data(), stride, 1), kPelorinOk);
  for (int32_t r = 0; r < 20; ++r) {
    // Both painted levels, 200 and 50, are non-zero, so zero in the first byte of a row marks a
    // band whichever part of the picture lies beside it.
    const uint8_t v = memory.data()[r * stride];
    if (r < 6 || r >= 14) {
      EXPECT_EQ(v, 0) << r;
    } else {
      EXPECT_NE(v, 0) << r;
    }
  }
  // The threshold of 120 lies between the light level 200 and the dark level 50. An upside-down
  // result would still have its bands in place and would fail only here.
  EXPECT_GT(memory.data()[6 * stride], 120);   // the picture's light top
  EXPECT_LT(memory.data()[13 * stride], 120);  // and its dark bottom
  EXPECT_EQ(memory.data()[96], 0xEE) << "bytes past the row are the caller's";
  // The surface itself keeps its picture and sides, but contentRect now describes the picture
  // inside the memory just filled.
  PelorinDesc d;
  s->GetDesc(&d);
  EXPECT_EQ(d.width, 32);
  EXPECT_TRUE(SameRect(d.contentRect, Rect(0, 6, 32, 14)));
  s->Release();
}

// Every format, YUY2 included, tells the caller where the letterboxed
// picture lies in what it received: 32 x 20 at 4:1 fills rows 6 to 13.
TEST(DoResize, KeepAspectIntoTheTargetRewritesContentRectForEveryFormat) {
  for (int32_t format : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(format);
    CPelorinBuffer* s = Make(format, 32, 20, 1);
    Paint(s);
    s->SetAspectRatio(4, 1);
    s->QueueResize(32, 20, 1, ResizeNearest);
    const int32_t stride = 32 * PixelBytesOf(format);
    // 30 rows of stride hold the planar case: 20 of luma and the equivalent of 10 for the two
    // chroma planes. The other formats use the first 20.
    std::vector<uint8_t> memory(static_cast<size_t>(stride) * 30);
    ASSERT_EQ(s->CopyToMemory(memory.data(), stride, 1), kPelorinOk);
    PelorinDesc d;
    s->GetDesc(&d);
    EXPECT_EQ(d.width, 32);
    EXPECT_EQ(d.format, format);
    EXPECT_TRUE(SameRect(d.contentRect, Rect(0, 6, 32, 14)));
    s->Release();
  }
}

// A failed record followed by one that succeeds: the call that runs the
// queue answers the failure and does nothing over the picture it left.
TEST(DoStretchToMemory, AFailedQueuedConversionIsNotHiddenByTheNext) {
  CPelorinBuffer* s = Make(1, 8, 8, 0);
  Paint(s);
  ASSERT_EQ(s->QueueConvert(5), kPelorinOk);
  ASSERT_EQ(s->QueueConvert(1), kPelorinOk);
  std::vector<uint8_t> memory(24 * 8, 0xEE);
  // Armed after the records are queued and the vector is built, so the failure falls inside the
  // call that runs the queue.
  test::FailNthAllocation(1);  // the YUY2 buffer
  EXPECT_EQ(s->StretchToMemory(nullptr, nullptr, memory.data(), 8, 8, 24, ResizeNearest),
            kPelorinOutOfMemory);
  // Switched off before the next check, which builds a vector of its own.
  test::FailNthAllocation(0);
  EXPECT_EQ(memory, std::vector<uint8_t>(24 * 8, 0xEE));
  PelorinDesc d;
  s->GetDesc(&d);
  EXPECT_EQ(d.format, 1);
  s->Release();
}

TEST(DoResize, PlanarAndYuy2IntoBottomUpMemoryAreTurnedOver) {
  for (int32_t format : {4, 5}) {
    SCOPED_TRACE(format);
    CPelorinBuffer* s = Make(format, 8, 10, 1);
    Paint(s);
    s->QueueResize(16, 20, 0, ResizeNearest);
    const int32_t stride = 16 * PixelBytesOf(format);
    // Planar memory needs half as much again for chroma, 16 x 20 x 3 / 2 = 480 bytes; for YUY2 the
    // factor is 2 / 2, giving 32 x 20 = 640.
    const size_t bytes = static_cast<size_t>(stride) * 20 * (format == 4 ? 3 : 2) / 2;
    test::GuardedBuffer memory(bytes);
    ASSERT_EQ(s->CopyToMemory(memory.data(), stride, 0), kPelorinOk);
    // LevelAt is told the memory is bottom-up, so picture row 0 is read from the last memory row,
    // 19. Light there and dark in memory row 0 means the rows were turned over.
    EXPECT_GT(LevelAt(memory.data(), format, 20, stride, 0, 0), 120);
    EXPECT_LT(LevelAt(memory.data(), format, 20, stride, 0, 19), 120);
    PelorinDesc d;
    s->GetDesc(&d);
    EXPECT_EQ(d.width, 8) << "the surface keeps its sides";
    s->Release();
  }
}

TEST(DoResize, NarrowStrideAndOversizedSides) {
  // A 10-byte stride for 8 RGB24 pixels a row: rows cut, nothing past 10 x 6.
  CPelorinBuffer* s = Make(1, 4, 4, 0);
  Uniform(s, 90);
  s->QueueResize(8, 6, 0, ResizeNearest);
  // Exactly 10 x 6 bytes, though a full row would be 24: each row is cut to its first 10 bytes,
  // and the guarded buffer catches a write past the last one.
  test::GuardedBuffer memory(60);
  ASSERT_EQ(s->CopyToMemory(memory.data(), 10, 0), kPelorinOk);
  for (int32_t i = 0; i < 60; ++i) EXPECT_EQ(memory.data()[i], 90) << i;
  // Sides whose buffer cannot be counted are refused and change nothing.
  uint8_t* before = s->Buffer();
  // 70000 x 70000 is 4.9 billion pixels, beyond 32 bits even before the bytes per pixel are
  // counted. The refusal must come before the old buffer is given up.
  s->QueueResize(70000, 70000, 0, ResizeNearest);
  EXPECT_EQ(s->Flush(), kPelorinInvalidArgument);
  EXPECT_EQ(s->Buffer(), before);
  PelorinDesc d;
  s->GetDesc(&d);
  // Still 4: neither the earlier resize into caller memory nor the refused one changed the
  // surface's sides.
  EXPECT_EQ(d.width, 4);
  s->Release();
}

TEST(DoResize, FailedAllocationLeavesTheSurface) {
  // Out of memory whatever the format.
  for (int32_t format : {1, 2, 3, 4}) {
    CPelorinBuffer* s = Make(format, 8, 8, 1);
    uint8_t* before = s->Buffer();
    s->QueueResize(16, 16, 0, ResizeNearest);
    test::FailNthAllocation(1);
    // The status is kept in a variable so that the failing allocator can be switched off before
    // the checks run.
    const int32_t status = s->Flush();
    test::FailNthAllocation(0);
    EXPECT_EQ(status, kPelorinOutOfMemory) << format;
    EXPECT_EQ(s->Buffer(), before);
    PelorinDesc d;
    s->GetDesc(&d);
    EXPECT_EQ(d.width, 8);
    s->Release();
  }
}

TEST(DoBlitFrom, ConvertsTheSourceIntoThisFamily) {
  CPelorinBuffer* planar = Make(4, 16, 16, 1);
  CPelorinBuffer* rgb = Make(1, 16, 16, 0);
  Uniform(rgb, 200);
  ASSERT_EQ(planar->BlitFrom(nullptr, rgb, nullptr, ResizeBilinear), kPelorinOk);
  PelorinDesc d;
  rgb->GetDesc(&d);
  EXPECT_EQ(d.format, 4) << "the source stays converted";
  // Grey 200 becomes luma (220 x 200 = 44000) >> 8 = 171, plus 16 = 187.
  EXPECT_EQ(planar->Buffer()[0], ((220 * 200) >> 8) + 16);

  CPelorinBuffer* rgb32 = Make(2, 16, 16, 0);
  ASSERT_EQ(rgb32->BlitFrom(nullptr, planar, nullptr, ResizeBilinear), kPelorinOk);
  planar->GetDesc(&d);
  // The target is 32-bit, yet the planar source becomes RGB24 (1): a source is converted to the
  // target's family, not to its exact format.
  EXPECT_EQ(d.format, 1);
  // A loose bound, since the grey of 200 has been through luma and back with rounding.
  EXPECT_GT(rgb32->Buffer()[0], 150);
  rgb32->Release();
  rgb->Release();
  planar->Release();
}

TEST(DoBlitFrom, RefusedPairsAndRectangles) {
  CPelorinBuffer* planar = Make(4, 16, 16, 1);
  CPelorinBuffer* rgb = Make(1, 16, 16, 0);
  CPelorinBuffer* gray = Make(3, 16, 16, 1);
  CPelorinBuffer* yuy2 = Make(5, 16, 16, 1);
  // YUY2 is refused as a source and, further down, even between YUY2 and itself; a mask is refused
  // against RGB or planar in either role.
  EXPECT_EQ(rgb->BlitFrom(nullptr, yuy2, nullptr, 0), kPelorinNotSupported);
  EXPECT_EQ(planar->BlitFrom(nullptr, gray, nullptr, 0), kPelorinNotSupported);
  EXPECT_EQ(gray->BlitFrom(nullptr, planar, nullptr, 0), kPelorinNotSupported);
  EXPECT_EQ(gray->BlitFrom(nullptr, rgb, nullptr, 0), kPelorinNotSupported);
  EXPECT_EQ(yuy2->BlitFrom(nullptr, yuy2, nullptr, 0), kPelorinNotSupported);
  EXPECT_EQ(rgb->BlitFrom(nullptr, nullptr, nullptr, 0), kPelorinInvalidArgument);
  PelorinDesc before, after;
  rgb->GetDesc(&before);
  // A rectangle one pixel wide is accepted; 17 columns on a 16-wide surface or a negative source
  // edge is an invalid argument.
  const RECT thin = Rect(0, 0, 1, 10);
  EXPECT_EQ(rgb->BlitFrom(&thin, planar, nullptr, 0), kPelorinOk);
  const RECT wide = Rect(0, 0, 17, 10);
  EXPECT_EQ(rgb->BlitFrom(&wide, planar, nullptr, 0), kPelorinInvalidArgument);
  const RECT negative = Rect(-1, 0, 4, 4);
  EXPECT_EQ(rgb->BlitFrom(nullptr, planar, &negative, 0), kPelorinInvalidArgument);
  rgb->GetDesc(&after);
  // A blit leaves the target's contentRect alone, whether it was carried out or refused.
  EXPECT_TRUE(SameRect(before.contentRect, after.contentRect));
  // A source whose queue fails passes its failure on.
  CPelorinBuffer* failing = Make(1, 16, 16, 0);
  // RGB24 to a mask cannot be converted, but that comes out when BlitFrom runs the source's queue,
  // and the source's status becomes the blit's answer.
  failing->QueueConvert(3);
  EXPECT_EQ(rgb->BlitFrom(nullptr, failing, nullptr, 0), kPelorinNotSupported);
  failing->Release();
  yuy2->Release();
  gray->Release();
  rgb->Release();
  planar->Release();
}

TEST(DoBlitFrom, PictureRectanglesOnBottomUpRgb) {
  CPelorinBuffer* dst = Make(1, 100, 100, 0);
  CPelorinBuffer* src = Make(1, 20, 20, 0);
  Uniform(src, 99);
  // Rectangles are in picture coordinates with the origin at the top. In a bottom-up buffer of 100
  // rows, picture rows 0 to 9 lie in buffer rows 99 down to 90.
  const RECT to = Rect(0, 0, 10, 10);
  ASSERT_EQ(dst->BlitFrom(&to, src, nullptr, ResizeNearest), kPelorinOk);
  PelorinDesc d;
  dst->GetDesc(&d);
  for (int32_t row = 0; row < 100; ++row) {
    EXPECT_EQ(dst->Buffer()[row * d.pitch], row >= 90 ? 99 : 0) << row;
  }
  // Byte 30 is pixel 10, the first one to the right of the rectangle, in a row the blit did touch.
  EXPECT_EQ(dst->Buffer()[95 * d.pitch + 30], 0) << "right of the rectangle";
  EXPECT_TRUE(SameRect(d.contentRect, Rect(0, 0, 100, 100)));
  src->Release();
  dst->Release();
}

TEST(DoBlitFrom, FromItselfReadsACopy) {
  // The top half of the picture scaled over the whole of it gives what the
  // same blit from a separate copy gives.
  for (int32_t format : {3, 1, 4}) {
    SCOPED_TRACE(format);
    CPelorinBuffer* s = Make(format, 8, 8, 1);
    // Neighbouring bytes differ, so a row read after it had been overwritten would give a
    // different result.
    for (int32_t i = 0; i < s->BufferSize(); ++i) s->Buffer()[i] = static_cast<uint8_t>(i * 5);
    IPelorin* copy = nullptr;
    ASSERT_EQ(s->Clone(&copy), kPelorinOk);
    CPelorinBuffer* expected = nullptr;
    // A second clone serves as the target of the reference blit, which keeps its source and target
    // separate.
    ASSERT_EQ(static_cast<CPelorinBuffer*>(copy)->Clone(reinterpret_cast<IPelorin**>(&expected)),
              kPelorinOk);
    const RECT top = Rect(0, 0, 8, 4);
    ASSERT_EQ(expected->BlitFrom(nullptr, copy, &top, ResizeBilinear), kPelorinOk);
    // Four rows are stretched over eight in the same buffer, so target rows 1 to 3 would overwrite
    // source rows still needed unless the source is read from a copy.
    ASSERT_EQ(s->BlitFrom(nullptr, s, &top, ResizeBilinear), kPelorinOk);
    EXPECT_EQ(std::vector<uint8_t>(s->Buffer(), s->Buffer() + s->BufferSize()),
              std::vector<uint8_t>(expected->Buffer(), expected->Buffer() + expected->BufferSize()));
    expected->Release();
    copy->Release();
    s->Release();
  }
}

TEST(DoStretchToMemory, RectanglesAndStrides) {
  CPelorinBuffer* s = Make(2, 8, 8, 1);
  Uniform(s, 60);
  std::vector<uint8_t> memory(16 * 4 * 16, 0xEE);
  const RECT to = Rect(2, 2, 10, 10);
  // A stride of 0 stands for the full row, here 16 x 4 = 64 bytes, which is the step the check
  // below uses.
  ASSERT_EQ(s->StretchToMemory(nullptr, &to, memory.data(), 16, 16, 0, ResizeNearest), kPelorinOk);
  for (int32_t y = 0; y < 16; ++y) {
    for (int32_t x = 0; x < 16; ++x) {
      const bool inside = x >= 2 && x < 10 && y >= 2 && y < 10;
      // Pixels outside the target rectangle keep the caller's 0xEE; nothing is cleared around the
      // picture.
      EXPECT_EQ(memory[y * 64 + 4 * x], inside ? 60 : 0xEE) << x << "," << y;
    }
  }
  // Unlike CopyToMemory, which cuts rows to a narrow stride, this call refuses 20 bytes for a
  // 64-byte row.
  EXPECT_EQ(s->StretchToMemory(nullptr, nullptr, memory.data(), 16, 16, 20, 0),
            kPelorinInvalidArgument) << "a stride below the row";
  EXPECT_EQ(s->StretchToMemory(nullptr, nullptr, nullptr, 16, 16, 64, 0), kPelorinInvalidArgument);
  const RECT thin = Rect(0, 0, 8, 1);
  EXPECT_EQ(s->StretchToMemory(&thin, nullptr, memory.data(), 16, 16, 64, 0), kPelorinOk);
  const RECT outside = Rect(0, 0, 9, 8);
  EXPECT_EQ(s->StretchToMemory(&outside, nullptr, memory.data(), 16, 16, 64, 0),
            kPelorinInvalidArgument);
  CPelorinBuffer* yuy2 = Make(5, 8, 8, 1);
  EXPECT_EQ(yuy2->StretchToMemory(nullptr, nullptr, memory.data(), 8, 8, 16, 0),
            kPelorinNotSupported);
  yuy2->Release();
  s->Release();
}

TEST(DoTransform, ChecksItsArgumentsAndDoesNothing) {
  CPelorinBuffer* s = Make(1, 8, 8, 0);
  int value = 0;
  // Valid arguments get kPelorinNotSupported. The cases below get kPelorinInvalidArgument instead,
  // so the checks on the pointer and on the third and fifth arguments come before that answer.
  EXPECT_EQ(s->Transform(&value, 1, 1.0, 0.0, 1.0, 0.0, 0), kPelorinNotSupported);
  EXPECT_EQ(s->Transform(nullptr, 1, 1.0, 0.0, 1.0, 0.0, 0), kPelorinInvalidArgument);
  EXPECT_EQ(s->Transform(&value, 1, -1.0, 0.0, 1.0, 0.0, 0), kPelorinInvalidArgument);
  EXPECT_EQ(s->Transform(&value, 1, 1.0, 0.0, -1.0, 0.0, 0), kPelorinInvalidArgument);
  s->Release();
}

TEST(StretchRectYuy2, SourceRectangleStartsOnAPixelPair) {
  // Pairs (Y0 U Y1 V) with distinct chroma per pair; a rectangle from the
  // odd column 3 reads from the pair at column 2, so U and V stay in place.
  const int32_t w = 8, h = 4;
  std::vector<uint8_t> src(static_cast<size_t>(w) * 2 * h);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t p = 0; p < w / 2; ++p) {
      uint8_t* q = &src[y * w * 2 + 4 * p];
      // Luma is the same everywhere, so only the chroma can tell which pair was read.
      q[0] = q[2] = 100;
      q[1] = static_cast<uint8_t>(60 + p);
      q[3] = static_cast<uint8_t>(200 + p);
    }
  }
  std::vector<uint8_t> dst(4 * 2 * 4, 0);
  // Column 3 is the second pixel of pair 1. Starting there byte for byte would put V where U
  // belongs; rounding down to column 2 gives 60 + 1 = 61 and 200 + 1 = 201.
  const RECT from = Rect(3, 0, 7, 4);
  ASSERT_EQ(StretchRectYuy2(src.data(), w, h, w * 2, &from, dst.data(), 4, 4, 8, nullptr, 0, 0, 0),
            1);
  EXPECT_EQ(dst[0], 100);
  EXPECT_EQ(dst[1], 61);   // U of the pair at column 2
  EXPECT_EQ(dst[3], 201);  // its V
}

}  // namespace

}  // namespace pelorin
