// Rectangle fills: colour conventions per format, the rectangle rules and
// the row fills.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/guarded_buffer.h"
#include "surface/surface_fill.h"
#include "surfconv_fixtures.h"

namespace pelorin {

using namespace surfconv_test;

namespace {

// The studio-range formulas of the fills, written out.
int Y(int r, int g, int b) { return ((66 * r + 129 * g + 25 * b + 128) >> 8) + 16; }
// The weights 112, -38 and -74 sum to zero, so a grey leaves just the rounding term, which shifts
// away, and lands on 128. The sum can be negative, and the shift then has to round down: for red,
// (-9690 + 128) >> 8 is -38, which gives 90.
int Cb(int r, int g, int b) { return ((112 * b - 38 * r - 74 * g + 128) >> 8) + 128; }
int Cr(int r, int g, int b) { return ((112 * r - 94 * g - 18 * b + 128) >> 8) + 128; }

// The top byte of a colour plays no part, so 0xAB102030 must give the values of 0x102030. White
// comes to 220 * 255 + 128 = 56228, shifted to 219, and adding 16 stops it at 235 rather than 255.
TEST(FillYuvFor, WorkedColours) {
  struct Case {
    uint32_t colour;
    int y, cb, cr;
  };
  const Case cases[] = {
      {0x000000, 16, 128, 128},
      {0xFFFFFF, 235, 128, 128},
      {0xFF0000, Y(255, 0, 0), Cb(255, 0, 0), Cr(255, 0, 0)},
      {0x00FF00, Y(0, 255, 0), Cb(0, 255, 0), Cr(0, 255, 0)},
      {0x0000FF, Y(0, 0, 255), Cb(0, 0, 255), Cr(0, 0, 255)},
      {0xAB102030, Y(0x10, 0x20, 0x30), Cb(0x10, 0x20, 0x30), Cr(0x10, 0x20, 0x30)},
  };
  for (const Case& c : cases) {
    const FillYuv v = FillYuvFor(c.colour);
    EXPECT_EQ(v.y, c.y) << std::hex << c.colour;
    EXPECT_EQ(v.cb, c.cb) << std::hex << c.colour;
    EXPECT_EQ(v.cr, c.cr) << std::hex << c.colour;
  }
  // The coloured rows of the table are computed by the helpers above; this literal ties the result
  // to a fixed number as well: 66 * 255 + 128 = 16958, shifted to 66, plus 16.
  EXPECT_EQ(FillYuvFor(0xFF0000).y, 82);  // red: 81.9 rounds to 82
}

TEST(DoFillRect, RgbBytesComeFromTheColourHighByteFirst) {
  for (int32_t format : {1, 2}) {
    CPelorinBuffer* s = Make(format, 6, 4, 1);
    ASSERT_EQ(s->FillRect(nullptr, 0x00FF0000), kPelorinOk);
    PelorinDesc d;
    s->GetDesc(&d);
    const int32_t bytes = PixelBytesOf(format);
    for (int32_t y = 0; y < 4; ++y) {
      for (int32_t x = 0; x < 6; ++x) {
        // Rows are stepped by the surface's own pitch, not by 6 * bytes, so padding at a row's end
        // cannot shift the check.
        const uint8_t* p = s->Buffer() + y * d.pitch + x * bytes;
        EXPECT_EQ(p[0], 0xFF);
        EXPECT_EQ(p[1], 0);
        EXPECT_EQ(p[2], 0);
        // With four bytes a pixel the last one is written too, here as zero.
        if (format == 2) {
          EXPECT_EQ(p[3], 0);
        }
      }
    }
    s->Release();
  }
}

// An 8 x 6 planar surface is 72 bytes: 48 of luma, then two 4 x 3 chroma planes, Cb at 48-59 and
// Cr at 60-71. White and black cannot tell the two planes apart, since both have 128 in each,
// which is why blue follows.
TEST(DoFillRect, PlanarPutsCbFirst) {
  CPelorinBuffer* s = Make(4, 8, 6, 1);
  ASSERT_EQ(s->FillRect(nullptr, 0x00FFFFFF), kPelorinOk);
  for (int32_t i = 0; i < 48; ++i) EXPECT_EQ(s->Buffer()[i], 235);
  for (int32_t i = 48; i < 72; ++i) EXPECT_EQ(s->Buffer()[i], 128);
  // Blue in a rectangle: luma in its rows, Cb in the first chroma plane.
  RECT r = {2, 2, 6, 6};
  // Chroma has half the sides, so columns and rows 2-5 become 1-2 in each plane. Luma byte 17 lies
  // just left of the rectangle and must keep the white; chroma byte 48 is outside too and stays
  // neutral.
  ASSERT_EQ(s->FillRect(&r, 0x000000FF), kPelorinOk);
  EXPECT_EQ(s->Buffer()[2 * 8 + 2], Y(0, 0, 255));
  EXPECT_EQ(s->Buffer()[2 * 8 + 1], 235);
  EXPECT_EQ(s->Buffer()[48 + 1 * 4 + 1], Cb(0, 0, 255));
  EXPECT_EQ(s->Buffer()[60 + 1 * 4 + 1], Cr(0, 0, 255));
  EXPECT_EQ(s->Buffer()[48 + 0], 128);
  // Black is luma 16 with chroma 128, not zeroed memory; byte 71 is the last of the Cr plane.
  ASSERT_EQ(s->FillRect(nullptr, 0), kPelorinOk);
  EXPECT_EQ(s->Buffer()[0], 16);
  EXPECT_EQ(s->Buffer()[71], 128);
  s->Release();
}

TEST(DoFillRect, RectangleRules) {
  CPelorinBuffer* s = Make(1, 20, 100, 0);
  PelorinDesc before;
  s->GetDesc(&before);
  // A rectangle one row high is accepted but draws nothing. The loop after the two refusals relies
  // on that: it expects the whole buffer still zero after the three calls.
  RECT thin = {0, 0, 10, 1};
  EXPECT_EQ(s->FillRect(&thin, 0xFFFFFF), kPelorinOk);
  RECT wide = {0, 0, 21, 10};
  EXPECT_EQ(s->FillRect(&wide, 0xFFFFFF), kPelorinInvalidArgument);
  RECT negative = {-1, 0, 4, 4};
  EXPECT_EQ(s->FillRect(&negative, 0xFFFFFF), kPelorinInvalidArgument);
  for (int32_t i = 0; i < s->BufferSize(); ++i) ASSERT_EQ(s->Buffer()[i], 0);

  // Bottom-up: the picture's top ten rows are buffer rows 90-99, and the
  // caller's rectangle is rewritten into those rows.
  s->SetDestRect(0, 0, 0, 0);
  RECT top = {0, 0, 10, 10};
  // The turned-over rows are 100 - 10 = 90 and 100 - 0 = 100. Because the structure is changed in
  // place, a caller who wants the same picture area again has to set it up afresh before the next
  // call.
  ASSERT_EQ(s->FillRect(&top, 0x010203), kPelorinOk);
  EXPECT_EQ(top.top, 90);
  EXPECT_EQ(top.bottom, 100);
  EXPECT_EQ(top.left, 0);
  EXPECT_EQ(top.right, 10);
  PelorinDesc d;
  s->GetDesc(&d);
  for (int32_t row = 0; row < 100; ++row) {
    EXPECT_EQ(s->Buffer()[row * d.pitch], row >= 90 ? 0x01 : 0) << row;
  }
  // Three bytes a pixel put column 10, the first one outside, at byte 30, and column 9, the last
  // one inside, at byte 27.
  EXPECT_EQ(s->Buffer()[95 * d.pitch + 30], 0);
  EXPECT_EQ(s->Buffer()[95 * d.pitch + 27], 0x01);
  EXPECT_EQ(d.contentRect.bottom, 100);  // the union with the whole picture
  s->Release();
}

// A mask or YUY2 surface has no fill: the refusal leaves contentRect, the
// pixels and the caller's rectangle as they were, with a rectangle or
// without; a bad rectangle is still an invalid argument first.
TEST(DoFillRect, OtherFormatsAreRefusedAndNothingChanges) {
  for (int32_t format : {3, 5}) {
    for (const bool whole : {false, true}) {
      SCOPED_TRACE(testing::Message() << "format " << format << (whole ? ", no rectangle" : ""));
      PelorinDesc pd = DescOf(format, 8, 8, 0);
      // The content rectangle starts smaller than the fill rectangle, so a union made before the
      // refusal would show up as sides larger than 2.
      pd.contentRect = RECT{0, 0, 2, 2};
      CPelorinBuffer* s = nullptr;
      ASSERT_EQ(CreateBlankBuffer(&pd, nullptr, &s), kPelorinOk);
      const std::vector<uint8_t> before(s->Buffer(), s->Buffer() + s->BufferSize());
      // Turned over within eight bottom-up rows, this rectangle would read top 1 and bottom 6, so
      // the checks for 2 and 7 would catch a rewrite made too early.
      RECT r = {1, 2, 6, 7};
      EXPECT_EQ(s->FillRect(whole ? nullptr : &r, 0xFFFFFF), kPelorinNotSupported);
      PelorinDesc d;
      s->GetDesc(&d);
      EXPECT_EQ(d.contentRect.left, 0);
      EXPECT_EQ(d.contentRect.top, 0);
      EXPECT_EQ(d.contentRect.right, 2);
      EXPECT_EQ(d.contentRect.bottom, 2);
      EXPECT_EQ(r.top, 2);
      EXPECT_EQ(r.bottom, 7);
      EXPECT_EQ(std::vector<uint8_t>(s->Buffer(), s->Buffer() + s->BufferSize()), before);
      RECT outside = {0, 0, 9, 4};
      EXPECT_EQ(s->FillRect(&outside, 0), kPelorinInvalidArgument);
      s->Release();
    }
  }
}

TEST(FillRectRgb, FullRowWritesExactlyItsBytes) {
  // Seven RGB24 pixels flush against a guard page: 21 bytes, no more.
  test::GuardedBuffer row(21);
  // These fills answer 1 for success and 0 for failure, not a kPelorin status, and take the pixel
  // size in bits.
  ASSERT_EQ(FillRectRgb(row.data(), 7, 1, 21, nullptr, 24, 0x112233), 1);
  for (int32_t x = 0; x < 7; ++x) {
    EXPECT_EQ(row.data()[3 * x], 0x11);
    EXPECT_EQ(row.data()[3 * x + 1], 0x22);
    EXPECT_EQ(row.data()[3 * x + 2], 0x33);
  }
  // Eight bytes are enough because none of the next three calls may write; a real 2 x 2 fill at 32
  // bits needs sixteen.
  uint8_t tiny[8] = {};
  RECT outside = {0, 0, 3, 2};
  EXPECT_EQ(FillRectRgb(tiny, 2, 2, 8, &outside, 32, 1), 0);
  // An empty rectangle inside the sides is a success with nothing to do, unlike one that reaches
  // outside or a null destination.
  RECT empty = {1, 1, 1, 2};
  EXPECT_EQ(FillRectRgb(tiny, 2, 2, 8, &empty, 32, 1), 1);
  EXPECT_EQ(FillRectRgb(nullptr, 2, 2, 8, nullptr, 32, 1), 0);
}

TEST(FillRectYuy2, PairsAndTheOddLastPixel) {
  std::vector<uint8_t> row(12, 0xEE);
  // Three pixels are one whole pair and half of the next. The odd pixel takes its luma and the
  // chroma byte beside it, bytes 4 and 5, while bytes 6 and 7 of the same pair keep 0xEE.
  RECT r = {0, 0, 3, 1};
  ASSERT_EQ(FillRectYuy2(row.data(), 6, 1, 12, &r, 0), 1);
  const std::vector<uint8_t> want = {0x10, 0x80, 0x10, 0x80, 0x10, 0x80,
                                     0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
  EXPECT_EQ(row, want);
  // Red has Cb 90 and Cr 240, so swapped chroma would be seen, which black would hide. Byte 10 is
  // the luma of the sixth and last pixel.
  const FillYuv red = FillYuvFor(0xFF0000);
  ASSERT_EQ(FillRectYuy2(row.data(), 6, 1, 12, nullptr, 0xFF0000), 1);
  EXPECT_EQ(row[1], red.cb);
  EXPECT_EQ(row[3], red.cr);
  EXPECT_EQ(row[10], red.y);
}

// Pixels are laid down low byte first, and the shorter sizes drop the high bytes. Each expected
// array runs past the last pixel by a zero or two to show that the fill stops there.
TEST(RowFills, EachPixelSize) {
  const uint32_t pixel = 0x44332211;
  uint8_t out[16];
  std::memset(out, 0, sizeof out);
  FillPixels16(out, &pixel, 3);
  const uint8_t want16[] = {0x11, 0x22, 0x11, 0x22, 0x11, 0x22, 0, 0};
  EXPECT_EQ(std::memcmp(out, want16, 8), 0);
  std::memset(out, 0, sizeof out);
  FillPixels24(out, &pixel, 2);
  const uint8_t want24[] = {0x11, 0x22, 0x33, 0x11, 0x22, 0x33, 0};
  EXPECT_EQ(std::memcmp(out, want24, 7), 0);
  std::memset(out, 0, sizeof out);
  FillPixels32(out, &pixel, 2);
  const uint8_t want32[] = {0x11, 0x22, 0x33, 0x44, 0x11, 0x22, 0x33, 0x44, 0};
  EXPECT_EQ(std::memcmp(out, want32, 9), 0);
  std::memset(out, 0xEE, sizeof out);
  FillRowsWithPixel(out, 8, 1, 4, 2, pixel);  // one byte a pixel writes nothing
  FillRowsWithPixel(out, 8, 4, 2, 0, pixel);  // nor do zero rows
  for (uint8_t b : out) EXPECT_EQ(b, 0xEE);
  // A pixel size of 102 is filled as two bytes a pixel: two pixels cover bytes 0-3, byte 4 keeps
  // its 0xEE, and the second row starts at byte 8, the stride.
  FillRowsWithPixel(out, 8, 102, 2, 2, 0);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[3], 0);
  EXPECT_EQ(out[4], 0xEE);
  EXPECT_EQ(out[8], 0);
}

}  // namespace

}  // namespace pelorin
