// Each row kernel (MMX and SSE2) against its formula, pixel by pixel: random offsets
// and weights (edge words included), odd counts, a source row pair ending
// at a guard page and an unaligned destination between canaries.
#include <gtest/gtest.h>

#include <vector>

#include "scale/resize/reference.h"
#include "scale/resize_rows.h"
#include "support/guarded_buffer.h"
#include "support/mmx_state.h"

namespace pelorin {
namespace {

using test::RefLerp;

using Kernel8 = void (*)(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*,
                         const uint32_t*, int32_t, uint32_t, uint32_t);

// The order of the blends is part of each formula because each one rounds down. With background 0,
// a sample of 255 and both weights 22, ProductCorner first forms (22 * 22) >> 8 = 1 and ends at 0,
// while NestedCorner goes through 21 and ends at 1.
enum class Formula { ProductCorner, NestedCorner, EdgeRow, LeftFirst, RightLast, Bilinear, Horizontal, Vertical, Copy };

struct KernelCase {
  const char* name;
  Kernel8 kernel;
  Formula formula;
  uint32_t sb, db;
};

#define K(name, formula, sb, db) {#name, name, Formula::formula, sb, db}
const KernelCase kKernels[] = {
    K(ResizeRowTopLeftRgb32Mmx, ProductCorner, 4, 4),   K(ResizeRowTopRightRgb32Mmx, ProductCorner, 4, 4),
    K(ResizeRowBottomLeftRgb32Mmx, ProductCorner, 4, 4), K(ResizeRowBottomRightRgb32Mmx, ProductCorner, 4, 4),
    K(ResizeRowTopRgb32Mmx, EdgeRow, 4, 4),              K(ResizeRowBottomRgb32Mmx, EdgeRow, 4, 4),
    K(ResizeRowLeftRgb32Mmx, LeftFirst, 4, 4),           K(ResizeRowRightRgb32Mmx, RightLast, 4, 4),
    K(ResizeRowBilinearRgb32Mmx, Bilinear, 4, 4),        K(ResizeRowBilinearRgb32Sse2, Bilinear, 4, 4),
    K(ResizeRowTopLeftRgb24Mmx, ProductCorner, 3, 3),   K(ResizeRowTopRightRgb24Mmx, ProductCorner, 3, 3),
    K(ResizeRowBottomLeftRgb24Mmx, ProductCorner, 3, 3), K(ResizeRowBottomRightRgb24Mmx, ProductCorner, 3, 3),
    K(ResizeRowTopRgb24Mmx, EdgeRow, 3, 3),              K(ResizeRowBottomRgb24Mmx, EdgeRow, 3, 3),
    K(ResizeRowLeftRgb24Mmx, LeftFirst, 3, 3),           K(ResizeRowRightRgb24Mmx, RightLast, 3, 3),
    K(ResizeRowBilinearRgb24Mmx, Bilinear, 3, 3),        K(ResizeRowHorizontalRgb24Mmx, Horizontal, 3, 3),
    K(ResizeRowVerticalPixelRgb24Mmx, Vertical, 3, 3),   K(ResizeRowCopyPixelRgb24, Copy, 3, 3),
    K(ResizeRowTopLeftRgb24ToRgb32Mmx, NestedCorner, 3, 4), K(ResizeRowBottomLeftRgb24ToRgb32Mmx, NestedCorner, 3, 4),
    K(ResizeRowTopRgb24ToRgb32Mmx, EdgeRow, 3, 4),       K(ResizeRowBottomRgb24ToRgb32Mmx, EdgeRow, 3, 4),
    K(ResizeRowLeftRgb24ToRgb32Mmx, LeftFirst, 3, 4),    K(ResizeRowRightRgb24ToRgb32Mmx, LeftFirst, 3, 4),
    K(ResizeRowBilinearRgb24ToRgb32Mmx, Bilinear, 3, 4), K(ResizeRowHorizontalRgb24ToRgb32Mmx, Horizontal, 3, 4),
    K(ResizeRowVerticalPixelRgb24ToRgb32Mmx, Vertical, 3, 4),
    K(ResizeRowTopLeftRgb32ToRgb24Mmx, NestedCorner, 4, 3), K(ResizeRowBottomLeftRgb32ToRgb24Mmx, NestedCorner, 4, 3),
    K(ResizeRowTopRgb32ToRgb24Mmx, EdgeRow, 4, 3),       K(ResizeRowBottomRgb32ToRgb24Mmx, EdgeRow, 4, 3),
    K(ResizeRowLeftRgb32ToRgb24Mmx, LeftFirst, 4, 3),    K(ResizeRowRightRgb32ToRgb24Mmx, LeftFirst, 4, 3),
    K(ResizeRowBilinearRgb32ToRgb24Mmx, Bilinear, 4, 3), K(ResizeRowHorizontalRgb32ToRgb24Mmx, Horizontal, 4, 3),
    K(ResizeRowVerticalPixelRgb32ToRgb24Mmx, Vertical, 4, 3), K(ResizeRowCopyPixelRgb32ToRgb24, Copy, 4, 3),
};
#undef K

// One lane of one pixel by the kernel's formula.
int Model(Formula f, int p, int p2, int q, int q2, int bg, int wx, int wy) {
  switch (f) {
    case Formula::ProductCorner: return RefLerp(bg, p, (wx * wy) >> 8);
    case Formula::NestedCorner: return RefLerp(bg, RefLerp(bg, p, wx), wy);
    case Formula::EdgeRow: return RefLerp(bg, RefLerp(p, p2, wx), wy);
    case Formula::LeftFirst: return RefLerp(RefLerp(bg, p, wx), RefLerp(bg, q, wx), wy);
    case Formula::RightLast: return RefLerp(bg, RefLerp(p, q, wy), wx);
    case Formula::Bilinear: return RefLerp(RefLerp(p, p2, wx), RefLerp(q, q2, wx), wy);
    case Formula::Horizontal: return RefLerp(p, p2, wx);
    case Formula::Vertical: return RefLerp(p, q, wy);
    case Formula::Copy: return p;
  }
  // No byte equals -1, so a formula without a case above would fail the comparison instead of
  // passing by chance.
  return -1;
}

// One pick in eight gives the full word and one gives zero, so the extremes turn up even in short
// rows. The four bytes of a weight are equal in all cases, which lets the tests model a lane from
// the low byte alone.
uint32_t RandomWeight(test::Random& random) {
  uint32_t pick = random.Below(8);
  if (pick == 0) return 0xFFFFFFFF;
  if (pick == 1) return 0;
  return random.Below(256) * 0x01010101u;
}

TEST(RowKernels, EveryKernelMatchesItsFormula) {
  const uint32_t srcPixels = 9;
  for (const KernelCase& k : kKernels)
    for (uint32_t count : {0u, 1u, 5u, 7u, 12u})
      for (bool upward : {false, true}) {
        SCOPED_TRACE(testing::Message() << k.name << " count " << count << (upward ? " upward" : ""));
        test::Random random(count * 977 + k.sb * 13 + upward);
        // Two rows packed against the guard page; upward, the second row of
        // the pair lies before the first.
        test::CanaryImage src(srcPixels * k.sb, 2, 0);
        src.FillRandom(random);
        // Walking upward starts at the stored second row with a negative pitch, so the kernel must
        // treat the pitch as signed to find the other row.
        const uint8_t* srcRow = upward ? src.row(1) : src.row(0);
        const int32_t pitch = upward ? -src.stride() : src.stride();
        // Pairs use the next pixel, so offsets stop one short of the end
        // except for kernels that read one pixel across.
        const bool pairs = k.formula == Formula::EdgeRow || k.formula == Formula::Bilinear ||
                           k.formula == Formula::Horizontal;
        std::vector<uint32_t> offsets(count), weights(count);
        for (uint32_t i = 0; i < count; ++i) {
          offsets[i] = random.Below(pairs ? srcPixels - 1 : srcPixels) * k.sb;
          // Puts the last entry on the last pixel of the row. For 3-byte pixels that is offset 24
          // of 27 bytes, so in the row next to the guard page a four-byte load there would fault.
          if (i == count - 1 && !pairs) offsets[i] = (srcPixels - 1) * k.sb;  // the very last pixel
          weights[i] = RandomWeight(random);
        }
        const uint32_t rowWeight = RandomWeight(random);
        const uint32_t background = static_cast<uint32_t>(random.Next());
        // The extra byte lets the output start one past the row's beginning. It also keeps the
        // image from having zero width when count is 0, where the kernel must write nothing.
        test::CanaryImage dst(count * k.db + 1, 1, 8);  // +1: an odd start
        uint8_t* out = dst.data() + 1;
        k.kernel(out, srcRow, &background, offsets.data(), weights.data(), pitch, rowWeight, count);
        // Has to come before the x87 check and the model's floating-point work, since the MMX
        // kernels are called here without a driver to clean up after them.
        LeaveMmxState();
        ASSERT_TRUE(dst.CanariesIntact());
        ASSERT_TRUE(test::X87ArithmeticWorks());
        for (uint32_t i = 0; i < count; ++i)
          for (uint32_t lane = 0; lane < k.db; ++lane) {
            int want;
            if (lane == 3 && k.sb == 3) {
              want = 0xFF;  // a 3-byte pixel widened to four is opaque
            } else {
              const uint8_t* p = srcRow + offsets[i] + lane;
              // The neighbour is read just for formulas that use it: the other offsets can point
              // at the last pixel, where p[k.sb] may lie beyond the row. The cast of k.sb keeps
              // the sum signed; a pitch of -27 plus an unsigned 3 would wrap to 4294967272 instead
              // of giving -24.
              want = Model(k.formula, p[0], pairs ? p[k.sb] : -1, p[pitch], pairs ? p[pitch + static_cast<int32_t>(k.sb)] : -1,
                           static_cast<int>(background >> (8 * lane) & 0xFF),
                           static_cast<int>(weights[i] & 0xFF), static_cast<int>(rowWeight & 0xFF));
            }
            ASSERT_EQ(out[i * k.db + lane], want) << "pixel " << i << " lane " << lane;
          }
      }
}

// The 8-bit kernels take four (MMX) or sixteen (SSE2) samples a step and the
// rest by the MMX kernel: every count up to two SSE2 steps and a remainder.
using BilinearGray8 = void (*)(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*,
                               const uint8_t*, int32_t, uint32_t, uint32_t);
using VerticalGray8 = void (*)(uint8_t*, const uint8_t*, const uint32_t*, int32_t, uint32_t,
                               uint32_t);
// These kernels need their own table because they take weights as single bytes rather than words,
// and the vertical one takes no offsets at all.
struct Gray8Case {
  const char* name;
  BilinearGray8 bilinear;
  VerticalGray8 vertical;
};
const Gray8Case kGray8Kernels[] = {
    {"MMX", ResizeRowBilinearGray8Mmx, ResizeRowVerticalGray8Mmx},
    {"SSE2", ResizeRowBilinearGray8Sse2, ResizeRowVerticalGray8Sse2},
};

TEST(RowKernels, Gray8KernelsMatchTheirFormulas) {
  for (const Gray8Case& k : kGray8Kernels)
    for (uint32_t count = 0; count <= 37; ++count)
      for (bool upward : {false, true}) {
        SCOPED_TRACE(testing::Message() << k.name << " count " << count << (upward ? " upward" : ""));
        test::Random random(count * 31 + upward);
        // One sample more than the outputs gives the last output a right-hand neighbour. With
        // count 5 the last offset is 4, and its pair, samples 4 and 5, ends the row.
        const uint32_t width = count + 1;
        test::CanaryImage src(width, 2, 0);
        src.FillRandom(random);
        const uint8_t* row = upward ? src.row(1) : src.row(0);
        const int32_t pitch = upward ? -src.stride() : src.stride();
        std::vector<uint32_t> offsets(count);
        std::vector<uint8_t> weights(count);
        for (uint32_t i = 0; i < count; ++i) {
          // With count 0 the loop body does not run, so width - 2 is not evaluated for a width of
          // 1, where it would wrap.
          offsets[i] = i + 1 == count ? width - 2 : random.Below(width - 1);
          weights[i] = random.Byte();
        }
        const uint32_t wy = RandomWeight(random);
        test::CanaryImage a(count + 1, 1, 8), b(count + 1, 1, 8);
        // Null is passed for the background, as neither formula blends with one. Both kernels
        // share the source pair and the row weight but write to separate buffers, so each is
        // checked on its own.
        k.bilinear(a.data() + 1, row, nullptr, offsets.data(), weights.data(), pitch, wy, count);
        k.vertical(b.data() + 1, row, nullptr, pitch, wy, count);
        LeaveMmxState();
        ASSERT_TRUE(a.CanariesIntact());
        ASSERT_TRUE(b.CanariesIntact());
        ASSERT_TRUE(test::X87ArithmeticWorks());
        for (uint32_t i = 0; i < count; ++i) {
          const uint8_t* s = row + offsets[i];
          const int w = weights[i], v = static_cast<int>(wy & 0xFF);
          ASSERT_EQ(a.data()[1 + i], RefLerp(RefLerp(s[0], s[1], w), RefLerp(s[pitch], s[pitch + 1], w), v)) << i;
          // The index is widened to a signed type before the pitch is added. Going upward the
          // pitch is negative, and adding it to an unsigned i would wrap: 0 plus -40 would become
          // 4294967256.
          ASSERT_EQ(b.data()[1 + i], RefLerp(row[i], row[static_cast<ptrdiff_t>(i) + pitch], v)) << i;
        }
      }
}

TEST(RowKernels, Rgb32OffsetFreeAndNearestKernels) {
  for (uint32_t count : {0u, 1u, 3u, 8u}) {
    test::Random random(count + 5);
    const uint32_t width = count + 1;
    test::CanaryImage src(width * 4, 2, 0);
    src.FillRandom(random);
    std::vector<uint32_t> offsets(count), weights(count);
    for (uint32_t i = 0; i < count; ++i) {
      // The offset stays at least one pixel short of the end because the horizontal kernel also
      // reads the pixel after it. The nearest kernel uses the same offsets without needing that
      // margin.
      offsets[i] = random.Below(width - 1) * 4;
      weights[i] = RandomWeight(random);
    }
    const uint32_t wy = RandomWeight(random);
    test::CanaryImage h(count * 4 + 1, 1, 8), v(count * 4 + 1, 1, 8), n(count * 4 + 1, 1, 8);
    ResizeRowHorizontalRgb32Mmx(h.data() + 1, src.row(0), nullptr, offsets.data(), weights.data(), count);
    // Takes no offsets: output pixel i comes from source pixel i in both rows, so the check below
    // indexes the source by 4 * i instead of going through the table.
    ResizeRowVerticalRgb32Mmx(v.data() + 1, src.row(0), nullptr, src.stride(), wy, count);
    ResizeRowNearestRgb32(n.data() + 1, src.row(0), nullptr, offsets.data(), count);
    LeaveMmxState();
    ASSERT_TRUE(h.CanariesIntact() && v.CanariesIntact() && n.CanariesIntact());
    for (uint32_t i = 0; i < count; ++i)
      for (uint32_t lane = 0; lane < 4; ++lane) {
        const uint8_t* p = src.row(0) + offsets[i] + lane;
        const uint8_t* s = src.row(0) + 4 * i + lane;
        // p[4] is the same lane of the next pixel, so the blend stays within one colour lane.
        ASSERT_EQ(h.data()[1 + 4 * i + lane], RefLerp(p[0], p[4], weights[i] & 0xFF));
        ASSERT_EQ(v.data()[1 + 4 * i + lane], RefLerp(s[0], s[src.stride()], wy & 0xFF));
        ASSERT_EQ(n.data()[1 + 4 * i + lane], p[0]);
      }
  }
}

// The whole-row conversions read and write exactly their pixels' bytes.
TEST(RowKernels, RowConvertersTouchExactlyTheirPixels) {
  for (uint32_t count = 0; count <= 9; ++count) {
    test::Random random(count);
    // The extra byte is skipped at the front, so the reads start at an odd distance into the row
    // and the last pixel ends on its last byte. A converter that loads past its final pixel runs
    // off the row.
    test::CanaryImage rgb24(count * 3 + 1, 1, 0), rgb32(count * 4 + 1, 1, 0);
    rgb24.FillRandom(random);
    rgb32.FillRandom(random);
    test::CanaryImage wide(count * 4 + 1, 1, 8), narrow(count * 3 + 1, 1, 8);
    ExpandRowRgb24ToRgb32(wide.data() + 1, rgb24.data() + 1, count);
    PackRowRgb32ToRgb24(narrow.data() + 1, rgb32.data() + 1, count);
    ASSERT_TRUE(wide.CanariesIntact() && narrow.CanariesIntact()) << count;
    for (uint32_t i = 0; i < count; ++i)
      for (uint32_t lane = 0; lane < 3; ++lane) {
        ASSERT_EQ(wide.data()[1 + 4 * i + lane], rgb24.data()[1 + 3 * i + lane]);
        ASSERT_EQ(narrow.data()[1 + 3 * i + lane], rgb32.data()[1 + 4 * i + lane]);
      }
    // The fourth byte has no source in a 3-byte pixel, so it is checked apart from the copied
    // lanes and must be 0xFF for the last pixel as well.
    for (uint32_t i = 0; i < count; ++i) ASSERT_EQ(wide.data()[1 + 4 * i + 3], 0xFF);
  }
}

}  // namespace
}  // namespace pelorin
