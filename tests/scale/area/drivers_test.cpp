// The four set drivers over a per-pixel reference: each destination pixel
// classified as edge or inner by the table's indexes and computed by the
// rule of the filter or kernel that owns it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "scale/area_average.h"
#include "support/feature_word.h"
#include "support/guarded_buffer.h"
#include "support/mmx_state.h"
#include "area_model.h"

namespace pelorin {
namespace {

// Area tables of modes 3 and 4 from their rules: positions in doubles
// advanced by the step, indexes truncated toward zero after adding 1e-9.
struct AreaTable {
  // The low 16 bits of a count are the source cells covered, the high 16 bits the fade used at the
  // edges. Offsets are in bytes from the first source cell.
  std::vector<uint32_t> counts, offsets;
  // Entries from firstInside up to, but not including, firstAfter lie inside the source; the
  // others are leading or trailing edges.
  uint32_t firstInside = 0, firstAfter = 0;
};

// Walks the destination entries along one axis. Entry i covers the source from p to p + step, and
// its two truncated ends decide whether it is outside, cut by an edge or inside. The unit is the
// byte distance between cells: the pixel size for columns, the pitch for rows.
AreaTable BuildAreaTable(uint32_t dstCount, uint32_t n, uint32_t unit, double start, double step,
                         bool edge) {
  AreaTable t;
  t.counts.resize(dstCount);
  t.offsets.resize(dstCount);
  t.firstAfter = dstCount;
  // The small addend rescues a position that rounding left just under a whole number. Truncation
  // toward zero also means that -0.5 gives index 0, so an entry starting there is not treated as a
  // leading edge.
  const auto index = [](double p) { return static_cast<int64_t>(p + 1e-9); };
  const int64_t last = static_cast<int64_t>(n) - 1;
  double p = start;
  // The position is a running sum, because start + i * step could round differently and move an
  // index.
  for (uint32_t i = 0; i < dstCount; ++i, p += step) {
    const int64_t a = index(p), b = index(p + step);
    bool leading = false, trailing = false;
    uint32_t offset = 0, word = 0;
    // The two wholly-outside cases come first, so the partial cases after them can rely on some
    // overlap with the source. Such an entry has count 0 and, with edges on, a fade of 255.
    if (b <= 0) {
      leading = true;
      word = edge ? 0x00FF0000u : 0;
    } else if (a > last) {
      trailing = true;
      // The offset stays on the last cell, so the pointer formed from it remains inside the source
      // although nothing is read.
      offset = static_cast<uint32_t>(last) * unit;
      word = edge ? 0x00FF0000u : 0;
    } else if (a < 0) {
      leading = true;
      word = static_cast<uint32_t>(b);
      if (edge) {
        // c is the covered share scaled to 255. With start -1.5 and step 37/9, the first entry
        // ends at 2.61: c is 162, the fade is 93 and the count is 2.
        const uint32_t c = static_cast<uint32_t>(255.0 * (p + step) / step + 0.5);
        word |= (255 - c) << 16;
      }
    } else if (b >= static_cast<int64_t>(n)) {
      // An entry that ends exactly at the source's end also lands here. Shrinking 61 to 13
      // therefore makes the last entry trailing and firstAfter 12, even though it is fully
      // covered.
      trailing = true;
      offset = static_cast<uint32_t>(a) * unit;
      word = static_cast<uint32_t>(n - a);
      if (edge) {
        // For a fully covered last entry this is 255 - 255.5 = -0.5, which truncates to a fade of
        // 0.
        int64_t v = static_cast<int64_t>(255.0 - (255.0 * (n - p) / step + 0.5));
        if (v < 0 || v > 255) v = 255;
        word |= static_cast<uint32_t>(v) << 16;
      }
    } else {
      offset = static_cast<uint32_t>(a) * unit;
      // Counts vary as the step drifts across whole cells: 61 to 29 has a step of about 2.103, so
      // entry 9 runs from 18.93 to 21.03 and covers 3 cells where most cover 2.
      word = static_cast<uint32_t>(b - a);
    }
    t.offsets[i] = offset;
    t.counts[i] = word;
    if (leading) t.firstInside = std::max(t.firstInside, i + 1);
    if (trailing) t.firstAfter = std::min(t.firstAfter, i);
  }
  return t;
}

using Driver = void (*)(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*,
                        const uint32_t*, const uint32_t*, uint32_t, uint32_t, int32_t, int32_t,
                        uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                        uint32_t, uint32_t, int32_t, uint32_t, uint32_t, uint32_t);

struct DriverSet {
  const char* name;
  Driver driver;
  uint32_t srcBytes, dstBytes;
};

const DriverSet kDrivers[] = {
    {"Rgb24", AreaScaleRgb24Rows, 3, 3},
    {"Rgb24ToRgb32", AreaScaleRgb24ToRgb32Rows, 3, 4},
    {"Rgb32ToRgb24", AreaScaleRgb32ToRgb24Rows, 4, 3},
    {"Rgb32", AreaScaleRgb32Rows, 4, 4},
};

// One scaling job. The table in the test fills these fields by position and lets the rest default,
// so a new field belongs at the end.
struct Case {
  const char* what;
  uint32_t srcW, srcH, dstW, dstH;
  bool edge;
  // Start positions are in source pixels; a negative one puts the first entries partly or wholly
  // off the source.
  double xStart = 0, yStart = 0;
  bool upwardSrc = false, upwardDst = false;
  uint32_t background = 0;
  // Optional overrides of the table, as a caller could hand them in.
  int forceTop = -1, forceBottom = -1;
  uint32_t forceColumn = 0, forceColumnWord = 0;  // column index + 1, word
  uint32_t forceRow = 0, forceRowWord = 0;
};

// Both images are kept at full stride, row padding included, so a write into the padding shows up
// as a mismatch too.
struct DriverRun {
  std::vector<uint8_t> expected, actual;
};

// Builds the images and tables for one case, computes the expected image pixel by pixel, runs the
// driver on the same tables and returns both results for comparison.
DriverRun RunCase(const DriverSet& set, const Case& c, test::Random& random) {
  const double xStep = double(c.srcW) / c.dstW, yStep = double(c.srcH) / c.dstH;
  // The steps are truncated before the comparison, so 15.9 counts as 15 and still selects the
  // kernels.
  const int32_t maxStep = std::max(static_cast<int32_t>(xStep), static_cast<int32_t>(yStep));

  test::CanaryImage src(c.srcW * set.srcBytes, c.srcH, 0);
  src.FillRandom(random);
  // An upward image starts at its last row in memory and walks back with a negative pitch.
  const uint8_t* src0 = c.upwardSrc ? src.lastRow() : src.data();
  const int32_t srcPitch = c.upwardSrc ? -src.stride() : src.stride();
  AreaTable cols = BuildAreaTable(c.dstW, c.srcW, set.srcBytes, c.xStart, xStep, c.edge);
  // A negative pitch becomes a large unsigned unit, and the offsets wrap with it: row 1 at pitch
  // -192 is stored as 4294967104 and reads back as -192 once cast to int32_t.
  AreaTable rows = BuildAreaTable(c.dstH, c.srcH, static_cast<uint32_t>(srcPitch), c.yStart,
                                  yStep, c.edge);
  if (c.forceColumn) cols.counts[c.forceColumn - 1] = c.forceColumnWord;
  if (c.forceRow) rows.counts[c.forceRow - 1] = c.forceRowWord;
  // A forced value replaces the table's bound, and -1 keeps it. The rest of the table is
  // unchanged.
  const uint32_t top = c.forceTop >= 0 ? c.forceTop : rows.firstInside;
  const uint32_t bottom = c.forceBottom >= 0 ? c.forceBottom : rows.firstAfter;
  const uint32_t left = cols.firstInside, right = cols.firstAfter;
  // Leading and trailing entries can meet, and the unsigned subtraction would then wrap to a huge
  // count.
  const uint32_t inner = right > left ? right - left : 0;

  // A 3-byte pixel's fourth byte counts only inside the region the tables
  // reach: the drivers cannot know whether the image goes on past it.
  ptrdiff_t columnsEnd = 0, highestRow = 0;
  for (uint32_t x = 0; x < c.dstW; ++x)
    if (cols.counts[x] & 0xFFFF)
      columnsEnd = std::max<ptrdiff_t>(columnsEnd, cols.offsets[x] + (cols.counts[x] & 0xFFFF) * set.srcBytes);
  // Looks for the row at the highest address, not the last one processed. For an upward source the
  // offsets are negative, so the initial 0, the starting row, wins.
  for (uint32_t y = 0; y < c.dstH; ++y)
    if (const uint32_t k = rows.counts[y] & 0xFFFF)
      for (uint32_t r = 0; r < k; ++r)
        highestRow = std::max<ptrdiff_t>(highestRow, ptrdiff_t(static_cast<int32_t>(rows.offsets[y])) + ptrdiff_t(r) * srcPitch);
  const uint8_t* srcEnd = src0 + highestRow + columnsEnd;

  test::CanaryImage dst(c.dstW * set.dstBytes, c.dstH, 3);
  dst.FillRandom(random);
  DriverRun run;
  // Starts from the random contents of the destination, so bytes that no rule writes are expected
  // to survive.
  std::vector<uint8_t> expected(dst.data(), dst.data() + size_t(dst.stride()) * c.dstH);

  // The choice for columns is made once for the whole image: a single inner column wider than 16
  // sends every inner row to the portable filter. With edges on, the edge columns are left out of
  // the test, since EdgePixel handles them.
  bool kernelColumns = maxStep <= 15;
  for (uint32_t x = c.edge ? left : 0; x < (c.edge ? left + inner : c.dstW); ++x)
    kernelColumns = kernelColumns && cols.counts[x] <= 16;
  for (uint32_t y = 0; y < c.dstH; ++y) {
    const uint8_t* srcRow = src0 + static_cast<int32_t>(rows.offsets[y]);
    const uint32_t outRow = c.upwardDst ? c.dstH - 1 - y : y;
    for (uint32_t x = 0; x < c.dstW; ++x) {
      uint8_t* out = expected.data() + size_t(outRow) * dst.stride() + x * set.dstBytes;
      const uint8_t* p = srcRow + cols.offsets[x];
      // Without edges every pixel counts as inner, including the trailing entry. With edges a
      // pixel has to be inside on both axes.
      const bool innerPixel =
          !c.edge || (y >= top && y < bottom && x >= left && x < left + inner);
      if (!innerPixel) {
        test::EdgePixel(out, p, cols.counts[x], rows.counts[y], srcPitch, set.srcBytes,
                        c.background);
        continue;
      }
      const uint32_t k = rows.counts[y];
      // The row count is tested row by row, so a count of 17 moves only that row to the portable
      // filter.
      if (kernelColumns && k >= 1 && k <= 16)
        test::KernelPixel(out, p, cols.counts[x], k, srcPitch, set.srcBytes, set.dstBytes, srcEnd);
      else
        test::PlainAveragePixel(out, p, cols.counts[x] & 0xFFFF, k & 0xFFFF, srcPitch,
                                set.srcBytes);
    }
  }

  uint8_t* dst0 = c.upwardDst ? dst.lastRow() : dst.data();
  const int32_t dstPitch = c.upwardDst ? -dst.stride() : dst.stride();
  // The column bounds go in twice, as indexes and as byte offsets into a destination row, and the
  // two must agree. The row bounds are passed as indexes only.
  set.driver(dst0, src0, cols.counts.data(), cols.offsets.data(), rows.counts.data(),
             rows.offsets.data(), c.dstW, c.dstH, dstPitch, maxStep, 0, right, bottom, left, top,
             inner, c.dstW - right, left * set.dstBytes, right * set.dstBytes, srcPitch, 0,
             c.background, c.edge ? 1 : 0);
  // MMX registers share storage with the x87 stack, so a driver that returned without clearing the
  // MMX state would break later floating-point work.
  EXPECT_TRUE(test::X87ArithmeticWorks()) << "MMX state left in use";
  EXPECT_TRUE(dst.CanariesIntact());
  run.expected = std::move(expected);
  run.actual.assign(dst.data(), dst.data() + size_t(dst.stride()) * c.dstH);
  return run;
}

TEST(AreaDrivers, MatchThePerPixelReference) {
  // The rows cover block widths, both pitch signs and each choice between filters. Top 5 with
  // bottom 2 leaves no inner row, so every pixel takes the edge rule. The forced entries are
  // numbered from one: column 4 with count 17 changes index 3, and column 10 becomes a last column
  // wholly outside the source.
  const Case cases[] = {
      {"shrink by 4 (4 x 4 blocks)", 640, 480, 160, 120, false},
      {"shrink by 2 (2 x 2 blocks)", 646, 38, 323, 19, false},
      {"shrink by 2, edge, both upward", 90, 42, 45, 21, true, 0, 0, true, true, 0x00102030},
      {"shrink by about 2: runs of 2 broken by 3", 61, 47, 29, 23, false, 0, 0, true, false},
      {"shrink by 2 down, 3 across", 93, 40, 31, 20, false},
      {"shrink by 2 across, 5 down", 70, 50, 35, 10, false, 0, 0, false, true},
      {"odd sizes", 61, 47, 13, 9, false},
      {"odd sizes, edge", 61, 47, 13, 9, true},
      {"odd sizes, upward source", 61, 47, 13, 9, false, 0, 0, true},
      {"odd sizes, edge, upward destination", 61, 47, 13, 9, true, 0, 0, false, true},
      {"odd sizes, edge, both upward", 59, 45, 7, 11, true, 0, 0, true, true},
      {"step 20 across, portable rows", 300, 40, 15, 20, false},
      {"step 20 down, edge", 40, 300, 20, 15, true},
      {"step 15.9 takes the kernels", 159, 159, 10, 10, false},
      {"step 15.9, edge", 159, 159, 10, 10, true, 0, 0, true, false},
      {"leading edges and a background", 37, 29, 9, 7, true, -1.5, -2.3, false, false,
       0x00406080},
      {"edge rows only: top at or past bottom", 37, 29, 9, 7, true, 0, 0, false, false, 0x102030,
       5, 2},
      {"column count 17 falls back to the portable filter", 60, 30, 10, 10, false, 0, 0, false,
       false, 0, -1, -1, 4, 17},
      {"row count 17 falls back to the portable filter", 60, 30, 10, 10, true, 0, 0, false,
       false, 0, -1, -1, 0, 0, 3, 17},
      {"column wholly outside, edge", 60, 30, 10, 10, true, 0, 0, false, false, 0x00FFFFFF, -1,
       -1, 10, 0x00FF0000},
  };
  // The non-SSE2 word runs the MMX kernels.
  test::ForEachKernel([&] {
    // Reseeding on each pass gives every kernel choice the same images and makes a failure
    // repeatable.
    test::Random random(77);
    for (const DriverSet& set : kDrivers)
      for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << set.name << ": " << c.what);
        const DriverRun run = RunCase(set, c, random);
        // Fatal on purpose, because the loop below indexes both images by one length.
        ASSERT_EQ(run.expected.size(), run.actual.size());
        size_t mismatches = 0, first = 0;
        // The increment runs only for differing bytes, so first keeps the position of the earliest
        // one.
        for (size_t i = 0; i < run.expected.size(); ++i)
          if (run.expected[i] != run.actual[i] && mismatches++ == 0) first = i;
        EXPECT_EQ(mismatches, 0u) << "first at byte " << first << ": expected "
                                  << int(run.expected[first]) << ", got " << int(run.actual[first]);
      }
  });
}

TEST(AreaDrivers, ShrinkByFourGivesExactAverages) {
  // 4 x 4 blocks: the program is a plain shift, so the kernels give the
  // truncated exact average of each channel.
  test::CanaryImage src(16 * 4, 8, 0);
  test::Random random(3);
  src.FillRandom(random);
  std::vector<uint32_t> xOffsets = {0, 16}, xCounts = {4, 4}, yOffsets, yCounts = {4, 4};
  // The second block row starts four source rows down, and the second block column 16 bytes along,
  // which is four 4-byte pixels.
  yOffsets = {0, uint32_t(4 * src.stride())};
  uint8_t out[2 * 2 * 4];
  // With the edge flag 0, the inner width and the byte offsets are passed as zeros, yet all four
  // pixels must still be written.
  AreaScaleRgb32Rows(out, src.data(), xCounts.data(), xOffsets.data(), yCounts.data(),
                     yOffsets.data(), 2, 2, 8, 4, 0, 2, 2, 0, 0, 0, 0, 0, 0, src.stride(), 0, 0, 0);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x)
      for (int ch = 0; ch < 4; ++ch) {
        uint32_t sum = 0;
        for (int r = 0; r < 4; ++r)
          for (int cc = 0; cc < 4; ++cc) sum += src.row(4 * y + r)[(4 * x + cc) * 4 + ch];
        EXPECT_EQ(out[y * 8 + x * 4 + ch], sum / 16) << x << "," << y << " byte " << ch;
      }
}

TEST(AreaEdgeFilter, WorkedCases) {
  // A fully covered white block through the edge filter: w = 254, so it
  // takes 1/255 of black and comes out 254.
  std::vector<uint8_t> white(4 * 4 * 3, 255);
  // The value in outside is count 0 with a fade of 255, the same word BuildAreaTable gives an
  // entry beyond the source.
  const uint32_t offset = 0, full = 4, outside = 0x00FF0000;
  const uint32_t black = 0, grey = 0x00804020;
  uint8_t px[4] = {1, 2, 3, 4};
  AreaAverageRowEdgeC(px, white.data(), &offset, &full, 1, 12, 4, 0, 4, 3, &black);
  EXPECT_EQ(px[0], 254);
  EXPECT_EQ(px[1], 254);
  EXPECT_EQ(px[2], 254);
  EXPECT_EQ(px[3], 4);  // the fourth byte is never written
  // An entry wholly outside the source is the background colour.
  AreaAverageRowEdgeC(px, white.data(), &offset, &outside, 1, 12, 4, 0, 4, 3, &grey);
  EXPECT_EQ(px[0], 0x20);
  EXPECT_EQ(px[1], 0x40);
  EXPECT_EQ(px[2], 0x80);
  // Half-covered column (u = 128) in a row with u = 64: w = (127 * 191) >> 8
  // = 94; 255 * 94 / 1 + 0x20 * 161 = 29122, / 255 = 114.
  const uint32_t halfColumn = (128u << 16) | 1, rowWord = (64u << 16) | 1;
  AreaAverageRowEdgeC(px, white.data(), &offset, &halfColumn, 1, 12, rowWord, 0, 4, 3, &grey);
  EXPECT_EQ(px[0], 114);
}

TEST(AreaEdgeFilter, LargeBlocksDoNotOverflow) {
  // 300 x 300 white pixels: the weighted sum 255 x 90000 x 254 needs more
  // than 32 bits; the result is still 254 against black.
  const uint32_t side = 300;
  std::vector<uint8_t> white(size_t(side) * side * 4, 255);
  const uint32_t offset = 0, count = side, black = 0;
  uint8_t px[4] = {0, 0, 0, 0};
  // A row word of plain 300 has a zero high half, so neither axis fades.
  AreaAverageRowEdgeC(px, white.data(), &offset, &count, 1, side * 4, side, 0, 4, 4, &black);
  EXPECT_EQ(px[0], 254);
  EXPECT_EQ(px[2], 254);
  // The plain filter has no background share, hence 255 here and 254 above.
  AreaAverageRowC(px, white.data(), &offset, &count, 1, side * 4, side, 4, 4);
  EXPECT_EQ(px[1], 255);
}

TEST(AreaPlainFilter, EmptyBlocksAndRowsWriteNothing) {
  std::vector<uint8_t> src(64, 90);
  const uint32_t offsets[2] = {0, 3}, counts[2] = {0, 2};
  uint8_t px[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  AreaAverageRowC(px, src.data(), offsets, counts, 2, 16, 0, 4, 3);
  // A negative row count has to be treated as empty, not read as a huge unsigned number.
  AreaAverageRowC(px, src.data(), offsets, counts, 2, 16, -3, 4, 3);
  EXPECT_EQ(std::vector<uint8_t>(px, px + 8), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  // With two rows the second block is averaged, while the first still has no columns and keeps its
  // bytes.
  AreaAverageRowC(px, src.data(), offsets, counts, 2, 16, 2, 4, 3);
  EXPECT_EQ(std::vector<uint8_t>(px, px + 8), (std::vector<uint8_t>{1, 2, 3, 4, 90, 90, 90, 8}));
}

TEST(AreaDriversConcurrency, DisjointCallsRunTogether) {
  // Each thread shrinks its own image by 3 through the kernels and by 20
  // through the portable filter; the results match a lone run.
  const auto shrink = [](uint32_t seed, uint32_t factor) {
    test::Random random(seed);
    const uint32_t w = 120, h = 60, dw = w / factor, dh = h / factor;
    std::vector<uint8_t> src(size_t(w) * h * 4), dst(size_t(dw) * dh * 4, 0);
    random.Fill(src.data(), src.size());
    // The blocks tile the source exactly, since 3 and 20 both divide 120 and 60.
    std::vector<uint32_t> xo(dw), xc(dw, factor), yo(dh), yc(dh, factor);
    for (uint32_t i = 0; i < dw; ++i) xo[i] = i * factor * 4;
    for (uint32_t i = 0; i < dh; ++i) yo[i] = i * factor * w * 4;
    // Repeating the same call gives the threads time to overlap; each pass writes the same bytes
    // again.
    for (int pass = 0; pass < 50; ++pass)
      AreaScaleRgb32Rows(dst.data(), src.data(), xc.data(), xo.data(), yc.data(), yo.data(), dw,
                         dh, int32_t(dw * 4), int32_t(factor), 0, dw, dh, 0, 0, dw, 0, 0, 0,
                         int32_t(w * 4), 0, 0, 0);
    return dst;
  };
  // Sized before the threads start, so each one writes its own element and the vector never
  // reallocates.
  std::vector<std::vector<uint8_t>> results(4);
  std::vector<std::thread> threads;
  for (uint32_t t = 0; t < 4; ++t)
    threads.emplace_back([&, t] { results[t] = shrink(t + 1, t % 2 ? 20 : 3); });
  for (auto& th : threads) th.join();
  // The lone runs reuse the same seeds, so any difference comes from running together.
  for (uint32_t t = 0; t < 4; ++t) EXPECT_EQ(results[t], shrink(t + 1, t % 2 ? 20 : 3)) << t;
}

}  // namespace
}  // namespace pelorin
