/*
 * Runs ResizeImage on whole pictures and compares the written bytes with a per-pixel model, with
 * values worked out by hand, or with a second call that must give the same result. For the model
 * comparison, ResizeOnce builds the pictures, makes the call and gathers both results in call
 * order, so that FirstDifference can turn a byte index into a row and column. Destinations are
 * mostly filled with a known value before the call, which lets a test tell a written byte from an
 * untouched one. The remaining tests cover refused calls, failed allocations and calls made from
 * several threads.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "scale/area_average.h"
#include "support/feature_word.h"
#include "scale/resize/driver_model.h"
#include "scale/resize_image.h"
#include "scale/resize_rows.h"
#include "support/failing_alloc.h"
#include "support/guarded_buffer.h"
#include "support/mmx_state.h"

namespace pelorin {
namespace {

using test::CanaryImage;
using test::Family;
using test::Random;

struct Shape {
  uint32_t sw, sh, dw, dh;
};

uint32_t SrcBytes(Family f) {
  switch (f) {
    case Family::Rgb32: case Family::Rgb32To24: return 4;
    case Family::Gray8: return 1;
    default: return 3;
  }
}
uint32_t DstBytes(Family f) {
  switch (f) {
    case Family::Rgb32: case Family::Rgb24To32: return 4;
    case Family::Gray8: return 1;
    default: return 3;
  }
}
const char* Name(Family f) {
  const char* names[] = {"4->4", "3->3", "3->4", "4->3", "1->1"};
  // The enum value is the index, so the strings must stay in the order in which Family declares
  // its members.
  return names[static_cast<int>(f)];
}

// Source rows packed against a guard page (the last pixel's last byte is the
// last readable byte); destination rows between canaries.
struct Outcome {
  // Both vectors hold pixel bytes without row padding, in the order the call sees the rows, so one
  // index means the same byte in each.
  std::vector<uint8_t> got, expected;
  bool canaries = true, x87 = true;
};

Outcome ResizeOnce(Family family, Shape s, uint32_t mode, bool flip, const uint32_t* background,
               uint64_t seed) {
  const uint32_t sb = SrcBytes(family), db = DstBytes(family);
  CanaryImage src(s.sw * sb, s.sh, 0);
  Random random(seed);
  src.FillRandom(random);
  CanaryImage dst(s.dw * db, s.dh, 8);
  dst.Fill(0x5A);
  // Flipped: both pictures walked upward from their last row.
  uint8_t* first = flip ? dst.lastRow() : dst.data();
  // A negative pitch with the last row as the start makes row 0 of the call the bottom row in
  // memory. Source and destination are flipped together, so the model can follow the same pointer
  // and pitch as the call.
  const int32_t pitch = flip ? -dst.stride() : dst.stride();
  const uint8_t* srcFirst = flip ? src.lastRow() : src.data();
  const int32_t srcPitch = flip ? -src.stride() : src.stride();
  ResizeImage(first, s.dw, s.dh, pitch, db, srcFirst, s.sw, s.sh, srcPitch, sb, 0.0,
              static_cast<double>(s.sw) / s.dw, 0.0, static_cast<double>(s.sh) / s.dh, mode,
              background);
  Outcome run;
  // MMX registers share storage with the x87 stack, so a kernel that leaves them in use breaks
  // later x87 arithmetic. The check comes right after the call, before the model does its own
  // floating-point work.
  run.x87 = test::X87ArithmeticWorks();
  run.canaries = dst.CanariesIntact();
  for (uint32_t r = 0; r < s.dh; ++r) {
    // Undoes the flip while collecting: with four rows, row 0 of the call is read from stored row
    // 3.
    const uint8_t* row = dst.row(flip ? s.dh - 1 - r : r);
    run.got.insert(run.got.end(), row, row + s.dw * db);
  }
  // A null background is modelled as 0, so the call without one is expected to fade towards zero
  // in all lanes.
  run.expected = test::ModelResize(family, {srcFirst, srcPitch, s.sw, s.sh, sb}, s.dw, s.dh,
                                   mode, background ? *background : 0u);
  return run;
}

// Returns an empty string when all bytes agree, which the caller compares with "". With 8 pixels a
// row and 4 bytes each, index 70 is pixel 17 and is reported as row 2, column 1, byte 2. The
// expected vector must be at least as long as the other, as its length is not checked.
std::string FirstDifference(const Outcome& run, Shape s, uint32_t db) {
  for (size_t i = 0; i < run.got.size(); ++i)
    if (run.got[i] != run.expected[i]) {
      size_t pixel = i / db;
      return testing::PrintToString(pixel / s.dw) + "," + testing::PrintToString(pixel % s.dw) +
             " byte " + testing::PrintToString(i % db) + ": got " +
             testing::PrintToString(int(run.got[i])) + " want " +
             testing::PrintToString(int(run.expected[i]));
    }
  return "";
}

TEST(ResizeImage, EveryPairModeAndEdgeMatchesPerPixelModel) {
  // The shapes mix enlarging and shrinking, also in opposite directions, with equal sizes, an
  // exact halving, a one-pixel-wide source and a one-row result. Small sizes keep the edge runs a
  // large part of the picture.
  const Shape shapes[] = {{2, 2, 8, 8},   {4, 4, 16, 16}, {7, 5, 3, 9},  {9, 7, 4, 3},
                          {8, 8, 4, 4},   {5, 9, 13, 4},  {6, 6, 6, 5},  {11, 10, 11, 7},
                          {10, 12, 5, 5}, {3, 7, 8, 1},   {1, 4, 5, 3},  {2, 3, 2, 3},
                          {9, 5, 4, 5},   {5, 3, 15, 9},  {31, 4, 17, 11}};
  const uint32_t modes[] = {0, 1, 2, 5, 3, 4, 7, ResizePresetSharpen};
  // The four bytes of the second background all differ, so a lane blended with the wrong
  // background byte can show up. White alone would hide such a swap.
  const uint32_t white = 0xFFFFFFFF, odd = 0x80C01F37;
  const uint32_t* backgrounds[] = {nullptr, &white, &odd};
  const Family families[] = {Family::Rgb32, Family::Rgb24, Family::Rgb24To32, Family::Rgb32To24,
                             Family::Gray8};
  // The non-SSE2 word runs the MMX kernels.
  test::ForEachKernel([&] {
    // Restarting the seed inside the lambda gives each kernel choice the same pictures, since the
    // skipped cases are the same in each run.
    uint64_t seed = 1;
    for (Family family : families)
      for (Shape s : shapes)
        for (uint32_t mode : modes)
          for (const uint32_t* bg : backgrounds)
            for (bool flip : {false, true}) {
              // Box averaging belongs to the area-average scaler's own tests.
              const bool boxes = (mode == 3 || mode == 4) && s.sw >= 2 * s.dw && s.sh >= 2 * s.dh &&
                                 s.dw > 1 && s.dh > 1;
              // For example, 8x8 to 4x4 in mode 3 is skipped for the RGB families, while 7x5 to
              // 3x9 stays because its height grows. Gray8 runs either way.
              if (boxes && family != Family::Gray8) continue;
              Outcome run = ResizeOnce(family, s, mode, flip, bg, seed++);
              SCOPED_TRACE(testing::Message()
                           << Name(family) << " " << s.sw << "x" << s.sh << "->" << s.dw << "x"
                           << s.dh << " mode " << mode << " bg " << (bg ? *bg : 0)
                           << (flip ? " flipped" : ""));
              ASSERT_TRUE(run.canaries);
              ASSERT_TRUE(run.x87);
              ASSERT_EQ(FirstDifference(run, s, DstBytes(family)), "");
            }
  });
}

// Worked results that need no model.
TEST(ResizeImage, BilinearAtEqualSizeLosesOneUnitOnTheLastRowOnly) {
  CanaryImage src(4 * 4, 3, 0), dst(4 * 4, 3, 8);
  Random random(7);
  src.FillRandom(random);
  ResizeImage(dst.data(), 4, 3, dst.stride(), 4, src.data(), 4, 3, src.stride(), 4, 0.0, 1.0, 0.0,
              1.0, ResizeBilinear, nullptr);
  EXPECT_EQ(std::memcmp(dst.row(0), src.row(0), 16), 0);
  EXPECT_EQ(std::memcmp(dst.row(1), src.row(1), 16), 0);
  for (int i = 0; i < 16; ++i) {
    int v = src.row(2)[i];
    // The last row fades towards 0 with weight 255, and floor(v * 255 / 256) is v - 1 for any v
    // from 1 to 255. In the corner the two weights are multiplied first, (255 * 255) >> 8 = 254,
    // so 200 becomes 198 there and 199 elsewhere in the row.
    int want = i >= 12 ? v * 254 / 256 : (v > 0 ? v - 1 : 0);
    EXPECT_EQ(dst.row(2)[i], want) << i;
  }
}

TEST(ResizeImage, Gray8HalvingTakesPairsAcrossAndEvenRowsDown) {
  CanaryImage src(8, 4, 0), dst(4, 2, 8);
  Random random(3);
  src.FillRandom(random);
  ResizeImage(dst.data(), 4, 2, dst.stride(), 1, src.data(), 8, 4, src.stride(), 1, 0.0, 2.0, 0.0,
              2.0, ResizeBilinear, nullptr);
  // Step 2 puts column c at 2c + 0.5, midway between samples 2c and 2c + 1, hence the weight of
  // 128. Downwards there is no such blend: result row 1 is compared with source row 2 alone.
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c)  // the last column is trailing: its nearest sample
      EXPECT_EQ(dst.row(r)[c], lerp(src.row(2 * r)[2 * c], src.row(2 * r)[2 * c + 1], 128));
}

TEST(ResizeImage, ModeZeroRgb32ToRgb24WithEqualWidthsDropsTheFourthByte) {
  CanaryImage src(5 * 4, 2, 0), dst(5 * 3, 2, 4), back(5 * 4, 2, 4);
  Random random(5);
  src.FillRandom(random);
  ResizeImage(dst.data(), 5, 2, dst.stride(), 3, src.data(), 5, 2, src.stride(), 4, 0.0, 1.0, 0.0,
              1.0, ResizeNearest, nullptr);
  // Widens the narrowed picture again, so this call depends on the one before it. The source's
  // random fourth bytes are lost on the way, and the result must carry 0xFF in their place.
  ResizeImage(back.data(), 5, 2, back.stride(), 4, dst.data(), 5, 2, dst.stride(), 3, 0.0, 1.0, 0.0,
              1.0, ResizeNearest, nullptr);
  for (int r = 0; r < 2; ++r)
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(std::memcmp(dst.row(r) + 3 * i, src.row(r) + 4 * i, 3), 0);
      EXPECT_EQ(std::memcmp(back.row(r) + 4 * i, src.row(r) + 4 * i, 3), 0);
      EXPECT_EQ(back.row(r)[4 * i + 3], 0xFF);
    }
  EXPECT_TRUE(dst.CanariesIntact());
  EXPECT_TRUE(back.CanariesIntact());
}

// A mode the RGB tables do not serve resizes exactly as mode 1.
TEST(ResizeImage, ModesAboveSixResizeRgbAsBilinear) {
  for (uint32_t bytes : {3u, 4u}) {
    CanaryImage src(6 * bytes, 5, 0), a(9 * bytes, 7, 4), b(9 * bytes, 7, 4);
    Random random(11);
    src.FillRandom(random);
    ResizeImage(a.data(), 9, 7, a.stride(), bytes, src.data(), 6, 5, src.stride(), bytes, 0.0,
                6.0 / 9, 0.0, 5.0 / 7, ResizeBilinear, nullptr);
    for (uint32_t mode : {7u, 100u, ResizePresetNearest, ResizePresetArea}) {
      // Clears what the previous mode wrote. Without this, a mode that wrote nothing would still
      // match through the leftover picture.
      b.Fill(0);
      ResizeImage(b.data(), 9, 7, b.stride(), bytes, src.data(), 6, 5, src.stride(), bytes, 0.0,
                  6.0 / 9, 0.0, 5.0 / 7, mode, nullptr);
      for (int r = 0; r < 7; ++r) EXPECT_EQ(std::memcmp(a.row(r), b.row(r), 9 * bytes), 0) << mode;
    }
  }
}

// Exact area resampling only where both directions shrink on an equal-size
// pair; elsewhere it is the area average, which needs steps of 2 or more.
TEST(ResizeImage, ExactAreaModeFallsBackAsAreaAverage) {
  // The first two cases shrink both ways but change the pixel size, so they must match the area
  // average, with steps of 3. In the others at least one direction grows, as in 6x5 to 3x7, and
  // the result must match bilinear.
  struct Case {
    uint32_t sb, db, sw, sh, dw, dh, sameAs;
  } cases[] = {{4, 3, 12, 9, 4, 3, ResizeAreaAverage},
               {3, 4, 12, 9, 4, 3, ResizeAreaAverage},
               {4, 4, 6, 5, 9, 7, ResizeBilinear},
               {3, 3, 6, 5, 3, 7, ResizeBilinear},
               {1, 1, 6, 5, 9, 7, ResizeBilinear}};
  for (const Case& c : cases) {
    CanaryImage src(c.sw * c.sb, c.sh, 0), a(c.dw * c.db, c.dh, 4), b(c.dw * c.db, c.dh, 4);
    Random random(c.sw * 31 + c.sb);
    src.FillRandom(random);
    // Two different fill values keep a pair of calls that both write nothing from comparing equal.
    a.Fill(1);
    b.Fill(2);
    const double xs = double(c.sw) / c.dw, ys = double(c.sh) / c.dh;
    ResizeImage(a.data(), c.dw, c.dh, a.stride(), c.db, src.data(), c.sw, c.sh, src.stride(), c.sb,
                0.0, xs, 0.0, ys, ResizeAreaExact, nullptr);
    ResizeImage(b.data(), c.dw, c.dh, b.stride(), c.db, src.data(), c.sw, c.sh, src.stride(), c.sb,
                0.0, xs, 0.0, ys, c.sameAs, nullptr);
    for (uint32_t r = 0; r < c.dh; ++r)
      EXPECT_EQ(std::memcmp(a.row(r), b.row(r), c.dw * c.db), 0) << c.sb << "->" << c.db << " row " << r;
  }
}

// Box averaging is handed to the area-average set of the pixel-size pair with
// the driver's tables and runs (the last column forced into the trailing run
// where a 3-byte pixel is involved).
TEST(ResizeImage, AreaModesHandTheTablesToTheAreaScaler) {
  using AreaSet = decltype(&AreaScaleRgb32Rows);
  struct Case {
    uint32_t sb, db;
    AreaSet set;
    bool forceLastColumn;
  } cases[] = {{4, 4, AreaScaleRgb32Rows, false},
               {3, 3, AreaScaleRgb24Rows, true},
               {3, 4, AreaScaleRgb24ToRgb32Rows, true},
               {4, 3, AreaScaleRgb32ToRgb24Rows, true}};
  // The steps are about 3.29 across and 3.4 down: above 2, so boxes are averaged, and not whole,
  // so the boxes differ in size. Down the picture they hold 3, 3, 4, 3 and 4 rows.
  const uint32_t sw = 23, sh = 17, dw = 7, dh = 5;
  for (const Case& c : cases)
    for (uint32_t mode : {ResizeAreaAverage, ResizeAreaAverageEdge}) {
      CanaryImage src(sw * c.sb, sh, 0), a(dw * c.db, dh, 4), b(dw * c.db, dh, 4);
      Random random(mode * 7 + c.sb);
      src.FillRandom(random);
      a.Fill(1);
      b.Fill(1);
      const double xs = double(sw) / dw, ys = double(sh) / dh;
      const uint32_t white = 0xFFFFFFFF;  // the scaler fades to black whatever is given
      ResizeImage(a.data(), dw, dh, a.stride(), c.db, src.data(), sw, sh, src.stride(), c.sb, 0.0,
                  xs, 0.0, ys, mode, &white);
      std::vector<uint32_t> xw(dw), xo(dw), yw(dh), yo(dh);
      uint32_t L, A, T, B;
      BuildResampleTable(dw, sw, xw.data(), xo.data(), c.sb, 0.0, xs, &L, &A, 3, mode);
      // The unit here is the source stride, so the row table holds byte offsets of whole rows,
      // while the column table above counts in bytes per pixel.
      BuildResampleTable(dh, sh, yw.data(), yo.data(), src.stride(), 0.0, ys, &T, &B, 3, mode);
      if (c.forceLastColumn && A > dw - 1) A = dw - 1;
      // The columns split into a leading run of L, an inner run and a trailing run from A on. With
      // L = 0 and A = 6 of 7 columns, right is 1 and inner is 6. When the leading and trailing
      // runs meet, inner is set to 0, as the unsigned A - L could wrap.
      const uint32_t right = dw - A, inner = L + right < dw ? A - L : 0;
      c.set(b.data(), src.data(), xw.data(), xo.data(), yw.data(), yo.data(), dw, dh, b.stride(), 3,
            0, A, B, L, T, inner, right, L * c.db, A * c.db, src.stride(), 0, 0,
            mode == ResizeAreaAverageEdge ? 1 : 0);
      // The row set is called directly here, so the test itself has to leave the MMX state before
      // any x87 arithmetic, including the check below.
      LeaveMmxState();
      bool written = false;
      for (uint32_t r = 0; r < dh; ++r) {
        EXPECT_EQ(std::memcmp(a.row(r), b.row(r), dw * c.db), 0) << c.sb << "->" << c.db << " mode " << mode;
        // Both pictures start filled with 1, so comparing them cannot reveal that neither was
        // written. One byte other than 1 proves that the call did some work.
        for (uint32_t i = 0; i < dw * c.db; ++i) written |= a.row(r)[i] != 1;
      }
      EXPECT_TRUE(written);
      EXPECT_TRUE(a.CanariesIntact());
      EXPECT_TRUE(test::X87ArithmeticWorks());
    }
}

TEST(ResizeImage, RefusedCallsWriteNothing) {
  // The first three cases pair pixel sizes that are refused, and the other four set one dimension
  // to zero. The 16x4 byte buffers have room for the largest picture named, so a call that is
  // wrongly accepted shows as changed bytes.
  struct Refused {
    uint32_t srcBytes, dstBytes, sw, sh, dw, dh;
  } cases[] = {{2, 2, 4, 4, 4, 4}, {1, 3, 4, 4, 4, 4}, {4, 1, 4, 4, 4, 4}, {4, 4, 0, 4, 4, 4},
               {4, 4, 4, 0, 4, 4}, {3, 3, 4, 4, 0, 4}, {1, 1, 4, 4, 4, 0}};
  for (const Refused& c : cases) {
    CanaryImage src(16, 4, 0), dst(16, 4, 4);
    dst.Fill(0x33);
    ResizeImage(dst.data(), c.dw, c.dh, dst.stride(), c.dstBytes, src.data(), c.sw, c.sh,
                src.stride(), c.srcBytes, 0.0, 1.0, 0.0, 1.0, ResizeBilinear, nullptr);
    for (int r = 0; r < 4; ++r)
      for (int i = 0; i < 16; ++i) ASSERT_EQ(dst.row(r)[i], 0x33);
  }
}

TEST(ResizeImage, FailedTableAllocationWritesNothing) {
  for (uint32_t pair : {0x101u, 0x303u, 0x304u, 0x403u, 0x404u}) {
    // The pair packs both pixel sizes into one number: 0x304 is 3 source bytes and 4 destination
    // bytes.
    const uint32_t sb = pair >> 8, db = pair & 0xFF;
    CanaryImage src(9 * sb, 7, 0), dst(5 * db, 4, 4);
    Random random(pair);
    src.FillRandom(random);
    int64_t k = 0;
    int64_t failures = test::ForEachAllocationFailure([&] {
      // k numbers the runs across calls of the lambda, so it has to live outside it. It is
      // compared with the allocations seen to tell whether this run got as far as its failing one:
      // if the resize allocates twice, run 3 sees two and may rightly have written the picture.
      ++k;
      dst.Fill(0x33);
      ResizeImage(dst.data(), 5, 4, dst.stride(), db, src.data(), 9, 7, src.stride(), sb, 0.0,
                  9.0 / 5, 0.0, 7.0 / 4, ResizeBilinearBackground, nullptr);
      if (test::AllocationsSeen() < k) return;  // this run had no failing allocation
      for (int r = 0; r < 4; ++r)
        for (uint32_t i = 0; i < 5 * db; ++i) ASSERT_EQ(dst.row(r)[i], 0x33) << "pair " << pair;
    });
    // Guards against an empty test: if the resize stopped allocating, the loop above would check
    // nothing and still pass.
    EXPECT_GE(failures, 1);
  }
}

// No state is shared between calls: threads resizing their own pictures get
// what one thread gets.
TEST(ResizeImageConcurrency, DisjointPicturesOnManyThreads) {
  const uint32_t sw = 37, sh = 29, dw = 53, dh = 17;
  std::vector<uint8_t> src(sw * sh * 4);
  Random random(99);
  random.Fill(src.data(), src.size());
  auto resize = [&](uint32_t bytes, uint32_t mode, std::vector<uint8_t>& out) {
    // Rows are packed without padding, so a 3-byte picture has a pitch of 159 bytes and its rows
    // start at changing alignments. Narrower pixel sizes read just the front of the shared source,
    // which is not written once the threads start.
    out.assign(dw * dh * bytes, 0);
    ResizeImage(out.data(), dw, dh, static_cast<int32_t>(dw * bytes), bytes, src.data(), sw, sh,
                static_cast<int32_t>(sw * bytes), bytes, 0.0, double(sw) / dw, 0.0, double(sh) / dh,
                mode, nullptr);
  };
  const uint32_t jobs[][2] = {{4, 1}, {4, 2}, {3, 5}, {3, 2}, {1, 1}, {1, 5}, {4, 0}, {3, 1}};
  // Both outer vectors get their full size here and are not resized later, so each thread can
  // refill its own element without a lock.
  std::vector<std::vector<uint8_t>> alone(8), together(8);
  for (int j = 0; j < 8; ++j) resize(jobs[j][0], jobs[j][1], alone[j]);
  std::vector<std::thread> threads;
  // j is captured by value because the loop goes on changing it while the threads run.
  for (int j = 0; j < 8; ++j)
    threads.emplace_back([&, j] {
      // Repeating the job makes it likelier that the threads overlap. The buffer is zeroed on each
      // round, so the comparison sees the last round's result.
      for (int round = 0; round < 20; ++round) resize(jobs[j][0], jobs[j][1], together[j]);
    });
  for (auto& t : threads) t.join();
  for (int j = 0; j < 8; ++j) EXPECT_EQ(alone[j], together[j]) << j;
}

}  // namespace
}  // namespace pelorin
