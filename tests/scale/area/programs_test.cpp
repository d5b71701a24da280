// The division programs of the MMX kernels: the model table reproduces the
// worked results, and each kernel applies its own cell to crafted sums that
// tell the cell apart from its look-alikes.
#include <gtest/gtest.h>
#include <mmintrin.h>

#include <vector>

#include "scale/area_average.h"
#include "support/guarded_buffer.h"
#include "area_model.h"

namespace pelorin {
namespace {

using test::ProgramTable;
using test::RunProgram;
using test::Saturate;

// Clearing the lowest set bit leaves zero just for a power of two. Zero would pass as well, but
// the callers pass k * n with both sides at least 1.
bool PowerOfTwo(uint32_t v) { return (v & (v - 1)) == 0; }

TEST(AreaPrograms, UniformBlocksGiveTheWorkedResults) {
  for (bool four : {false, true}) {
    const auto& t = ProgramTable(four);
    EXPECT_EQ(RunProgram(t[4][4], 16 * 200), 200u);
    // Nine pixels of 200 sum to 1800, yet the program yields 199: a division by a number that is
    // not a power of two may land one below the true mean.
    EXPECT_EQ(RunProgram(t[3][3], 9 * 200), 199u);
    for (uint32_t k = 1; k <= 16; ++k)
      for (uint32_t n = 1; n <= 16; ++n) {
        SCOPED_TRACE(testing::Message() << "k=" << k << " n=" << n << " four=" << four);
        // These two cells err upwards instead. White cannot show that, because Saturate caps it at
        // 255, so the grey check below expects 129 for them.
        const bool high = (k == 5 && n == 7) || (k == 7 && n == 10);
        const bool low = (k == 13 && n == 13) || (k == 15 && n == 15);
        // The largest sum is 16 * 16 * 255 = 65280, which still fits in 16 bits.
        const uint32_t white = Saturate(RunProgram(t[k][n], k * n * 255));
        const uint32_t grey = RunProgram(t[k][n], k * n * 128);
        if (PowerOfTwo(k * n) || high)
          EXPECT_EQ(white, 255u);
        else
          EXPECT_EQ(white, low ? 253u : 254u);
        EXPECT_EQ(grey, high ? 129u : PowerOfTwo(k * n) ? 128u : 127u);
        // Every program's partial sums stay within 16 bits (RunProgram
        // aborts otherwise) and powers of two divide exactly.
        if (PowerOfTwo(k * n)) {
          // The step of 7 shares no factor with a power of two, so the sampled sums run through
          // all remainders of the division while the loop stays short.
          for (uint32_t s = 0; s <= k * n * 255; s += 7) EXPECT_EQ(RunProgram(t[k][n], s), s / (k * n));
        }
      }
  }
}

// Fills the k x n block at p (pixel step `step`) so that lane l sums to
// sums[l]; lanes past `lanes` are left as they are.
void FillBlockWithSums(uint8_t* p, ptrdiff_t pitch, uint32_t step, uint32_t k, uint32_t n,
                       const uint32_t* sums, int lanes) {
  // The quotient goes to all pixels and the remainder is spread as one extra on the first ones: a
  // sum of 10 over 2 x 2 becomes 3, 3, 2, 2. A sum may be at most area * 255; at that limit the
  // remainder is zero and the bytes are exactly 255.
  const uint32_t area = k * n;
  for (int l = 0; l < lanes; ++l)
    for (uint32_t i = 0; i < area; ++i)
      p[(i / n) * pitch + (i % n) * step + l] =
          static_cast<uint8_t>(sums[l] / area + (i < sums[l] % area ? 1 : 0));
}

using Kernel = void (*)(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t,
                        int32_t, uint32_t, const uint8_t*);

// Runs one kernel over a single block with the given lane sums and returns
// the stored bytes.
std::vector<uint8_t> KernelOnSums(Kernel kernel, uint32_t srcBytes, uint32_t dstBytes,
                                  uint32_t k, uint32_t n, const uint32_t* sums) {
  test::CanaryImage src(n * srcBytes + 1, k, 0);
  src.Fill(0);
  // Three-byte sources take just the first three sums, so a fourth entry in sums is ignored for
  // them.
  FillBlockWithSums(src.data(), src.stride(), srcBytes, k, n, sums, srcBytes == 4 ? 4 : 3);
  test::CanaryImage dst(dstBytes, 1, 0);
  // One destination pixel: its block starts at byte offset 0, is n source pixels wide and, by the
  // later argument, k rows high.
  const uint32_t offset = 0, count = n;
  kernel(dst.data(), src.data(), &offset, &count, 1, src.stride(), k, nullptr);
  // MMX registers overlay the x87 stack, so the state has to be cleared before any later
  // floating-point code runs.
  _mm_empty();
  return std::vector<uint8_t>(dst.data(), dst.data() + dstBytes);
}

// The first lane sum at which two programs of the same block size differ.
uint32_t SeparatingSum(const test::Program& a, const test::Program& b, uint32_t maxSum) {
  // The scan compares the raw results, before saturation. Two programs may therefore differ here
  // and still store the same byte, for example 255 and 256, which is why the caller asserts the
  // saturated values again.
  for (uint32_t s = 0; s <= maxSum; ++s)
    if (RunProgram(a, s) != RunProgram(b, s)) return s;
  // The failure is recorded without leaving the caller. The returned 0 is a sum on which both
  // programs agree, so the caller's ASSERT_NE then ends the test.
  ADD_FAILURE() << "programs never differ";
  return 0;
}

// Guards against a kernel that picks a neighbouring program: the same cell from the other table,
// or the cell with k and n swapped. A mix-up would go unnoticed on sums where both programs agree,
// so each case first searches for one where they do not.
TEST(AreaPrograms, KernelsUseTheirOwnCellWhereLookAlikesDiffer) {
  struct Case {
    const char* what;
    Kernel kernel;
    uint32_t srcBytes, dstBytes, k, n;
    // Selects the table expected to drive the kernel. In the cases below it is true just for the
    // kernel with four bytes on both sides; both mixed formats use the other table.
    bool fourByteSet;
    uint32_t otherK, otherN;  // the look-alike cell
    bool otherFour;
  };
  const Case cases[] = {
      {"4-byte set, 12 x 16", AreaScaleRgb32KernelSwitch, 4, 4, 12, 16, true, 12, 16, false},
      {"3-byte set, 12 x 16", AreaScaleRgb24KernelSwitch, 3, 3, 12, 16, false, 12, 16, true},
      {"4-to-3 set, 12 x 16", AreaScaleRgb32ToRgb24KernelSwitch, 4, 3, 12, 16, false, 12, 16, true},
      {"3-to-4 set, 12 x 16", AreaScaleRgb24ToRgb32KernelSwitch, 3, 4, 12, 16, false, 12, 16, true},
      {"16 x 12 against 12 x 16", AreaScaleRgb24KernelSwitch, 3, 3, 16, 12, false, 12, 16, false},
      {"12 x 16 against 16 x 12", AreaScaleRgb24KernelSwitch, 3, 3, 12, 16, false, 16, 12, false},
      {"5 x 7 against 7 x 5", AreaScaleRgb32KernelSwitch, 4, 4, 5, 7, true, 7, 5, true},
      {"7 x 5 against 5 x 7", AreaScaleRgb32KernelSwitch, 4, 4, 7, 5, true, 5, 7, true},
      {"7 x 10 against 10 x 7", AreaScaleRgb24KernelSwitch, 3, 3, 7, 10, false, 10, 7, false},
      {"10 x 7 against 7 x 10", AreaScaleRgb32KernelSwitch, 4, 4, 10, 7, true, 7, 10, true},
      {"14 x 8 against 8 x 14", AreaScaleRgb32KernelSwitch, 4, 4, 14, 8, true, 8, 14, true},
      {"8 x 14 against 14 x 8", AreaScaleRgb24KernelSwitch, 3, 3, 8, 14, false, 14, 8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto& own = ProgramTable(c.fourByteSet)[c.k][c.n];
    const auto& other = ProgramTable(c.otherFour)[c.otherK][c.otherN];
    const uint32_t maxSum = c.k * c.n * 255;
    const uint32_t s = SeparatingSum(own, other, maxSum);
    ASSERT_NE(Saturate(RunProgram(own, s)), Saturate(RunProgram(other, s)));
    // Lane 0 carries the telling sum and the others carry different ones, so swapped or merged
    // lanes show up. All four values lie within 0 to maxSum, as FillBlockWithSums needs.
    const uint32_t sums[4] = {s, maxSum - s, s / 2, maxSum};
    const auto out = KernelOnSums(c.kernel, c.srcBytes, c.dstBytes, c.k, c.n, sums);
    for (uint32_t l = 0; l < 3; ++l)
      EXPECT_EQ(out[l], Saturate(RunProgram(own, sums[l]))) << "lane " << l << " sum " << sums[l];
    // The fourth lane is compared only when both formats have it: a 3-byte source was given no
    // fourth sum, and a 3-byte destination has no fourth byte.
    if (c.srcBytes == 4 && c.dstBytes == 4) {
      EXPECT_EQ(out[3], Saturate(RunProgram(own, sums[3])));
    }
  }
}

// Every cell of both tables on the sums where its result steps up, four
// lanes per pixel, against the model.
TEST(AreaPrograms, EveryCellMatchesAtEveryResultStep) {
  struct Set {
    Kernel kernel;
    uint32_t srcBytes, dstBytes;
  };
  for (const Set& set : {Set{AreaScaleRgb32KernelSwitch, 4, 4}, Set{AreaScaleRgb24KernelSwitch, 3, 3}}) {
    const bool four = set.srcBytes == 4;
    const int lanes = four ? 4 : 3;
    for (uint32_t k = 1; k <= 16; ++k)
      for (uint32_t n = 1; n <= 16; ++n) {
        const auto& prog = ProgramTable(four)[k][n];
        const uint32_t maxSum = k * n * 255;
        std::vector<uint32_t> sums;
        // Only the two sums on either side of a step are kept, since a wrong constant or shift
        // moves the steps. An exact division by 4 would contribute 3, 4, 7, 8 and so on.
        for (uint32_t s = 1; s <= maxSum; ++s)
          if (RunProgram(prog, s) != RunProgram(prog, s - 1)) {
            sums.push_back(s - 1);
            sums.push_back(s);
          }
        // The full white sum is added even if no step falls there, then zeros fill up the last
        // pixel so that the list divides evenly into lanes.
        sums.push_back(maxSum);
        while (sums.size() % lanes) sums.push_back(0);
        const uint32_t pixels = static_cast<uint32_t>(sums.size()) / lanes;
        test::CanaryImage src(pixels * n * set.srcBytes + 1, k, 0);
        src.Fill(0);
        std::vector<uint32_t> offsets(pixels), counts(pixels, n);
        for (uint32_t i = 0; i < pixels; ++i) {
          // Offsets count bytes, not pixels. The blocks lie side by side in the same k rows, so
          // one kernel call covers all the sums of this cell.
          offsets[i] = i * n * set.srcBytes;
          FillBlockWithSums(src.data() + offsets[i], src.stride(), set.srcBytes, k, n,
                            &sums[i * lanes], lanes);
        }
        test::CanaryImage dst(pixels * set.dstBytes, 1, 3);
        set.kernel(dst.data(), src.data(), offsets.data(), counts.data(), pixels, src.stride(), k,
                   nullptr);
        _mm_empty();
        // Checked before the pixels, so that a write outside the row is reported as such and ends
        // the test.
        ASSERT_TRUE(dst.CanariesIntact());
        for (uint32_t i = 0; i < pixels; ++i)
          for (int l = 0; l < lanes; ++l)
            ASSERT_EQ(dst.data()[i * set.dstBytes + l], Saturate(RunProgram(prog, sums[i * lanes + l])))
                << "k=" << k << " n=" << n << " sum=" << sums[i * lanes + l];
      }
  }
}

}  // namespace
}  // namespace pelorin
