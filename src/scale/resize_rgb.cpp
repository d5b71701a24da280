// The four RGB resize drivers (4 to 4, 3 to 3, 3 to 4, 4 to 3). They share
// one plan: build the column and row tables, cut rows and columns into
// leading, inner and trailing runs, and give each run its kernel.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "pixel/core/cpu_features.h"
#include "scale/area_average.h"
#include "scale/resize_image.h"
#include "scale/resize_kernels.h"
#include "scale/resize_rows.h"

namespace pelorin {
namespace {

using RowKernel = void (*)(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*,
                           const uint32_t*, int32_t, uint32_t, uint32_t);
using AreaDriver = decltype(&AreaScaleRgb32Rows);

// Fits a five-parameter nearest kernel into the eight-parameter RowKernel slot by dropping the
// weights, source pitch and row weight. The kernel is a template argument, so each one yields its
// own plain function pointer.
template <void (*Nearest)(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t)>
void AsRowKernel(uint8_t* dst, const uint8_t* srcRow, const uint32_t* background,
                 const uint32_t* xOffsets, const uint32_t*, int32_t, uint32_t, uint32_t count) {
  Nearest(dst, srcRow, background, xOffsets, count);
}

// An empty run: the caller writes it with a kernel of another shape.
void SkipRun(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, const uint32_t*, int32_t,
             uint32_t, uint32_t) {}

// Vertical position of a destination row against the plan: Top below T, Middle from T up to B,
// Bottom from B on.
enum class RowClass { Top, Middle, Bottom };

struct RgbCall {
  uint8_t* dst;
  uint32_t dstWidth, dstHeight;
  int32_t dstPitch;
  // Bytes per pixel as fixed by each driver, not as passed in by the caller; the same goes for
  // srcBytes.
  uint32_t dstBytes;
  const uint8_t* src;
  uint32_t srcWidth, srcHeight;
  int32_t srcPitch;
  uint32_t srcBytes;
  double xStart, xStep, yStart, yStep;
  uint32_t mode;
  const uint32_t* background;
};

// Tables and runs of one call. Outside the area modes the row table holds
// row indexes, so that a row's address is ptrdiff_t arithmetic on the pitch.
struct Plan {
  // Owns all four tables. The pointers below are slices of this one allocation and live only as
  // long as the plan does.
  std::unique_ptr<uint32_t[]> block;
  uint32_t* xWeights = nullptr;
  uint32_t* xOffsets = nullptr;
  uint32_t* yWeights = nullptr;
  uint32_t* yOffsets = nullptr;
  // Column and row limits reported by the table builder. Columns before L form the leading run, L
  // up to A the inner run and A onward the trailing run; T and B split the rows in the same way.
  uint32_t L = 0, A = 0, T = 0, B = 0;
  uint32_t innerCount = 0, rightCount = 0;
  int32_t maxStep = 0;
  bool rowsInBytes = false;

  void CountRuns(uint32_t dstWidth) {
    // Call this only after the last change to A, which must not exceed dstWidth or the unsigned
    // subtraction wraps.
    rightCount = dstWidth - A;
    // The test amounts to L < A and keeps A - L from wrapping. With dstWidth 10, L 2 and A 9,
    // rightCount is 1 and innerCount 7; with L 9 and A 9 the inner run is empty.
    innerCount = L + rightCount < dstWidth ? A - L : 0;
  }
};

// The larger of the two steps after truncation, so 2.7 and 3.2 give 3. Clamping before the
// narrowing keeps huge steps at the int32_t limits, and a NaN step counts as 0.
int32_t MaxStep(double xStep, double yStep) {
  auto clampToInt32 = [](int64_t v) {
    return static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
  };
  int32_t x = clampToInt32(TruncateToInt64(xStep));
  int32_t y = clampToInt32(TruncateToInt64(yStep));
  return x > y ? x : y;
}

// A mode the tables do not serve resizes as plain bilinear.
uint32_t DriverMode(uint32_t mode) { return mode > ResizeBilinearFields ? ResizeBilinear : mode; }

// Allocates and fills the tables for a mode of 0 to 5. Returns false only when the allocation
// fails, before any destination byte is written, so the drivers can pass that result straight on.
bool BuildPlan(Plan& plan, const RgbCall& c) {
  // One weight and one offset word per column and per row: 640 by 480 needs (640 + 480) * 2 = 2240
  // words. The memory is not cleared, so every entry a kernel reads has to come from the builders.
  const size_t words = (static_cast<size_t>(c.dstWidth) + c.dstHeight) * 2;
  plan.block.reset(new (std::nothrow) uint32_t[words]);
  if (!plan.block) return false;
  plan.xWeights = plan.block.get();
  plan.xOffsets = plan.xWeights + c.dstWidth;
  plan.yWeights = plan.xOffsets + c.dstWidth;
  plan.yOffsets = plan.yWeights + c.dstHeight;
  plan.maxStep = MaxStep(c.xStep, c.yStep);
  // Field handling concerns rows only, so in mode 5 the columns get an ordinary bilinear table.
  const uint32_t columnMode = c.mode == ResizeBilinearFields ? ResizeBilinear : c.mode;
  BuildResampleTable(c.dstWidth, c.srcWidth, plan.xWeights, plan.xOffsets, c.srcBytes, c.xStart,
                     c.xStep, &plan.L, &plan.A, static_cast<uint32_t>(plan.maxStep), columnMode);
  plan.rowsInBytes = c.mode == ResizeAreaAverage || c.mode == ResizeAreaAverageEdge;
  // A unit of 1 makes the builder produce row indexes, which SrcRow multiplies by the pitch; the
  // area drivers receive byte offsets instead.
  const uint32_t rowUnit = plan.rowsInBytes ? static_cast<uint32_t>(c.srcPitch) : 1u;
  BuildResampleTable(c.dstHeight, c.srcHeight, plan.yWeights, plan.yOffsets, rowUnit, c.yStart,
                     c.yStep, &plan.T, &plan.B, static_cast<uint32_t>(plan.maxStep), c.mode);
  // Has to follow the row build, because it patches that table and may move T and B. Its row unit
  // of 1 matches the indexes stored for this mode.
  if (c.mode == ResizeBilinearFields)
    CompleteFieldTable(plan.yWeights, plan.yOffsets, c.dstHeight, c.srcHeight, 1, &plan.T, &plan.B);
  return true;
}

// The row number is widened to a signed type before the multiplication. In plain uint32_t
// arithmetic a negative pitch would turn into a huge positive step instead of walking upward.
uint8_t* DstRow(const RgbCall& c, uint32_t r) {
  return c.dst + static_cast<ptrdiff_t>(r) * c.dstPitch;
}
// Valid only while yOffsets holds row indexes, that is outside modes 3 and 4; a byte offset would
// be multiplied by the pitch a second time.
const uint8_t* SrcRow(const RgbCall& c, const Plan& plan, uint32_t r) {
  return c.src + static_cast<ptrdiff_t>(plan.yOffsets[r]) * c.srcPitch;
}

// T is tested first, so a row below T stays Top even when B is smaller. With T 1 and B 7 in a
// height of 8, row 0 is Top, rows 1 to 6 are Middle and row 7 is Bottom.
RowClass ClassOf(const Plan& plan, uint32_t r) {
  if (r < plan.T) return RowClass::Top;
  if (r < plan.B) return RowClass::Middle;
  return RowClass::Bottom;
}

// Kernels for the three column runs of one row. RunRow calls all three even when a count is zero,
// so none may be null; SkipRun fills a slot that has no work.
struct Runs {
  RowKernel leading, inner, trailing;
};

// One destination row through its three column runs, in that order.
void RunRow(const RgbCall& c, const Plan& plan, uint32_t r, const Runs& k) {
  uint8_t* row = DstRow(c, r);
  const uint8_t* srcRow = SrcRow(c, plan, r);
  const uint32_t wy = plan.yWeights[r];
  const uint32_t* bg = c.background;
  // The trailing run goes last on purpose: where A lies below L the two runs overlap, and the
  // trailing kernel decides the shared columns.
  k.leading(row, srcRow, bg, plan.xOffsets, plan.xWeights, c.srcPitch, wy, plan.L);
  // Destination, offsets and weights advance together by L columns, while srcRow stays at the row
  // start because each offset is measured from there.
  k.inner(row + static_cast<ptrdiff_t>(plan.L) * c.dstBytes, srcRow, bg, plan.xOffsets + plan.L,
          plan.xWeights + plan.L, c.srcPitch, wy, plan.innerCount);
  k.trailing(row + static_cast<ptrdiff_t>(plan.A) * c.dstBytes, srcRow, bg, plan.xOffsets + plan.A,
             plan.xWeights + plan.A, c.srcPitch, wy, plan.rightCount);
}

// Mode 0: nearest rows, or whole-row copies (or conversions) when the widths match.
template <class SameWidthRow>
void NearestRows(const RgbCall& c, const Plan& plan, RowKernel nearest, SameWidthRow sameWidth) {
  for (uint32_t r = 0; r < c.dstHeight; ++r) {
    // The row table picks the source row on both paths, so a change of height alone still gets by
    // with whole-row copies.
    if (c.dstWidth == c.srcWidth)
      sameWidth(DstRow(c, r), SrcRow(c, plan, r), c.dstWidth);
    else
      nearest(DstRow(c, r), SrcRow(c, plan, r), c.background, plan.xOffsets, nullptr, 0, 0,
              c.dstWidth);
  }
}

// Hands the whole image over in one call, since the area driver walks the rows itself. The run
// limits go in both as pixels and as destination bytes: L 2 with 3-byte pixels is also passed as
// 6. The final argument is 1 for the edge variant and 0 for the plain average.
void AreaRows(const RgbCall& c, const Plan& plan, AreaDriver area) {
  area(c.dst, c.src, plan.xWeights, plan.xOffsets, plan.yWeights, plan.yOffsets, c.dstWidth,
       c.dstHeight, c.dstPitch, plan.maxStep, 0, plan.A, plan.B, plan.L, plan.T, plan.innerCount,
       plan.rightCount, plan.L * c.dstBytes, plan.A * c.dstBytes, c.srcPitch, 0, 0,
       c.mode == ResizeAreaAverageEdge ? 1u : 0u);
}

template <uint32_t Bytes>
void CopyBytes(uint8_t* dst, const uint8_t* src, uint32_t count) {
  // Widening count first keeps the byte total from wrapping at 32 bits. As with any memcpy, source
  // and destination rows must not overlap.
  std::memcpy(dst, src, static_cast<size_t>(count) * Bytes);
}

// The kernels of a 3-byte-family driver (3 to 3, 3 to 4, 4 to 3).
struct FamilyKernels {
  // The drivers fill this struct by position, so the order of fields is part of the contract.
  // topRight and bottomRight may be null when copyOnlyOuterCorners is false, because copyPixel
  // then takes every trailing corner.
  RowKernel topLeft, topRight, bottomLeft, bottomRight, top, bottom, left, right, bilinear,
      horizontal, verticalPixel, copyPixel, nearest;
  void (*sameWidth)(uint8_t*, const uint8_t*, uint32_t);
  AreaDriver area;
  bool forceLastRowAlways;    // last row into the bottom run on every bilinear path
  bool lastColumnNotBelowL;   // the forced last column never moves before L
  bool copyOnlyOuterCorners;  // trailing corner copies only on the first and last row
};

// Shared body of the three drivers that have a 3-byte side. The call is taken by value, so mode
// and background can be normalised here without touching the caller's copy.
bool ResizeFamily(RgbCall c, const FamilyKernels& k) {
  // Besides making empty sizes a successful no-op, this guards the dstWidth - 1 and dstHeight - 1
  // below, which would wrap at zero.
  if (c.dstWidth == 0 || c.dstHeight == 0 || c.srcWidth == 0 || c.srcHeight == 0) return true;
  uint32_t zero = 0;
  if (!c.background) c.background = &zero;
  c.mode = DriverMode(c.mode);
  Plan plan;
  if (!BuildPlan(plan, c)) return false;
  // The last column always goes through an edge kernel.
  if (plan.A > c.dstWidth - 1) plan.A = c.dstWidth - 1;
  // With dstWidth 8 and L 8, the clamp above lowers A to 7 and this puts it back to 8. The
  // trailing run is then empty and the last column stays with the leading kernel.
  if (k.lastColumnNotBelowL && plan.A < plan.L) plan.A = plan.L;
  // Counts are taken only now, after both adjustments of A, so that the runs agree with the final
  // limits.
  plan.CountRuns(c.dstWidth);

  if (c.mode == ResizeNearest) {
    NearestRows(c, plan, k.nearest, k.sameWidth);
  } else if (c.mode == ResizeAreaAverage || c.mode == ResizeAreaAverageEdge) {
    AreaRows(c, plan, k.area);
  } else {
    // Moves the last row out of the Middle class, so it gets the bottom kernels. If T already
    // covers that row, ClassOf still reports it as Top.
    if (k.forceLastRowAlways && plan.B > c.dstHeight - 1) plan.B = c.dstHeight - 1;
    const bool background = c.mode == ResizeBilinearBackground;
    for (uint32_t r = 0; r < c.dstHeight; ++r) {
      RowClass cls = ClassOf(plan, r);
      Runs runs;
      // Without background fading, Top and Bottom rows share one set of kernels, and the leading
      // and trailing columns are treated alike.
      if (!background) {
        runs = cls == RowClass::Middle ? Runs{k.verticalPixel, k.bilinear, k.verticalPixel}
                                       : Runs{k.copyPixel, k.horizontal, k.copyPixel};
      } else if (cls == RowClass::Middle) {
        runs = {k.left, k.bilinear, k.right};
      } else {
        const bool top = cls == RowClass::Top;
        // Only the very first row of the top run or the very last row of the bottom run counts as
        // outer.
        const bool outerRow = r == (top ? 0u : c.dstHeight - 1);
        RowKernel corner = top ? k.topRight : k.bottomRight;
        // With copyOnlyOuterCorners set and T 3, row 0 copies its trailing corner while rows 1 and
        // 2 use topRight. With the flag clear each trailing corner is copied, so the null corner
        // entries are never called.
        if (!k.copyOnlyOuterCorners || outerRow) corner = k.copyPixel;
        runs = {top ? k.topLeft : k.bottomLeft, top ? k.top : k.bottom, corner};
      }
      RunRow(c, plan, r, runs);
    }
  }
  // MMX registers alias the x87 stack, so floating-point code after this call could fail without
  // the reset. The earlier returns skip it because no kernel has run by then.
  LeaveMmxState();
  return true;
}

}  // namespace

// Builds and runs its own plan instead of using ResizeFamily: A is used as the table reports it,
// with no forced last column, and Middle rows choose among cheaper inner kernels.
bool ResizeRgb32(uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, int32_t dstPitch,
                 uint32_t dstBytesPerPixel, const uint8_t* src, uint32_t srcWidth,
                 uint32_t srcHeight, int32_t srcPitch, uint32_t srcBytesPerPixel, double xStart,
                 double xStep, double yStart, double yStep, uint32_t mode,
                 const uint32_t* background) {
  uint32_t zero = 0;
  RgbCall c{dst,    dstWidth, dstHeight, dstPitch, dstBytesPerPixel, src,   srcWidth,
            srcHeight, srcPitch, srcBytesPerPixel, xStart, xStep, yStart, yStep,
            DriverMode(mode), background ? background : &zero};
  // Overrides the pixel sizes from the argument list; the tables and run offsets rely on 4 on both
  // sides.
  c.dstBytes = c.srcBytes = 4;
  if (dstWidth == 0 || dstHeight == 0 || srcWidth == 0 || srcHeight == 0) return true;
  Plan plan;
  if (!BuildPlan(plan, c)) return false;
  plan.CountRuns(dstWidth);

  if (c.mode == ResizeNearest) {
    NearestRows(c, plan, AsRowKernel<ResizeRowNearestRgb32>, CopyBytes<4>);
  } else if (c.mode == ResizeAreaAverage || c.mode == ResizeAreaAverageEdge) {
    AreaRows(c, plan, AreaScaleRgb32Rows);
  } else {
    const bool equalWidth = xStart == 0.0 && dstWidth == srcWidth;
    // Chosen once per call. Both kernels give the same bits, so the processor affects speed and
    // not the result.
    const RowKernel bilinear = (g_cpuFeatures & CpuFeatureSse2) ? ResizeRowBilinearRgb32Sse2
                                                                : ResizeRowBilinearRgb32Mmx;
    const Runs topRuns{ResizeRowTopLeftRgb32Mmx, ResizeRowTopRgb32Mmx, ResizeRowTopRightRgb32Mmx};
    const Runs bottomRuns{ResizeRowBottomLeftRgb32Mmx, ResizeRowBottomRgb32Mmx,
                          ResizeRowBottomRightRgb32Mmx};
    for (uint32_t r = 0; r < dstHeight; ++r) {
      RowClass cls = ClassOf(plan, r);
      if (cls != RowClass::Middle) {
        // Top and Bottom rows use these kernels in every bilinear mode, not just the background
        // one.
        RunRow(c, plan, r, cls == RowClass::Top ? topRuns : bottomRuns);
        continue;
      }
      uint8_t* row = DstRow(c, r);
      const uint8_t* srcRow = SrcRow(c, plan, r);
      const uint32_t wy = plan.yWeights[r];
      // A zero row weight leaves the upper row unchanged, as a + (d * 0 >> 8) is a, and equal
      // widths need no column blend. The full row, edge columns included, is then a plain copy.
      if (equalWidth && wy == 0) {
        std::memcpy(row, srcRow, static_cast<size_t>(srcWidth) * 4);
        continue;
      }
      // Leading and trailing runs by the general kernels; the inner run with
      // the cheapest kernel the row allows.
      RunRow(c, plan, r, {ResizeRowLeftRgb32Mmx, SkipRun, ResizeRowRightRgb32Mmx});
      uint8_t* inner = row + static_cast<ptrdiff_t>(plan.L) * 4;
      // The zero-weight case of equal widths has already continued, so this branch blends rows
      // only. The next one blends columns only, and the last blends both.
      if (equalWidth)
        ResizeRowVerticalRgb32Mmx(inner, srcRow, c.background, srcPitch, wy, plan.innerCount);
      else if (wy == 0)
        ResizeRowHorizontalRgb32Mmx(inner, srcRow, c.background, plan.xOffsets + plan.L,
                                    plan.xWeights + plan.L, plan.innerCount);
      else
        bilinear(inner, srcRow, c.background, plan.xOffsets + plan.L, plan.xWeights + plan.L,
                 srcPitch, wy, plan.innerCount);
    }
  }
  LeaveMmxState();
  return true;
}

bool ResizeRgb24(uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, int32_t dstPitch,
                 uint32_t, const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight,
                 int32_t srcPitch, uint32_t, double xStart, double xStep, double yStart,
                 double yStep, uint32_t mode, const uint32_t* background) {
  // Positional, in the field order of FamilyKernels. This driver supplies real right-hand corner
  // kernels because only its outer corners are copied.
  static const FamilyKernels kernels{
      ResizeRowTopLeftRgb24Mmx,    ResizeRowTopRightRgb24Mmx, ResizeRowBottomLeftRgb24Mmx,
      ResizeRowBottomRightRgb24Mmx, ResizeRowTopRgb24Mmx,     ResizeRowBottomRgb24Mmx,
      ResizeRowLeftRgb24Mmx,       ResizeRowRightRgb24Mmx,    ResizeRowBilinearRgb24Mmx,
      ResizeRowHorizontalRgb24Mmx, ResizeRowVerticalPixelRgb24Mmx, ResizeRowCopyPixelRgb24,
      AsRowKernel<ResizeRowNearestRgb24>, CopyBytes<3>, AreaScaleRgb24Rows,
      /*forceLastRowAlways=*/true, /*lastColumnNotBelowL=*/false, /*copyOnlyOuterCorners=*/true};
  // Mode and background go in raw, null included; ResizeFamily normalises both before use.
  return ResizeFamily({dst, dstWidth, dstHeight, dstPitch, 3, src, srcWidth, srcHeight, srcPitch, 3,
                       xStart, xStep, yStart, yStep, mode, background},
                      kernels);
}

bool ResizeRgb24ToRgb32(uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, int32_t dstPitch,
                        uint32_t, const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight,
                        int32_t srcPitch, uint32_t, double xStart, double xStep, double yStart,
                        double yStep, uint32_t mode, const uint32_t* background) {
  // The null corners rely on copyOnlyOuterCorners being false. The nearest kernel also fills the
  // copyPixel slot, since copying the pixel at each offset is the same job.
  static const FamilyKernels kernels{
      ResizeRowTopLeftRgb24ToRgb32Mmx,   nullptr, ResizeRowBottomLeftRgb24ToRgb32Mmx, nullptr,
      ResizeRowTopRgb24ToRgb32Mmx,       ResizeRowBottomRgb24ToRgb32Mmx,
      ResizeRowLeftRgb24ToRgb32Mmx,      ResizeRowRightRgb24ToRgb32Mmx,
      ResizeRowBilinearRgb24ToRgb32Mmx,  ResizeRowHorizontalRgb24ToRgb32Mmx,
      ResizeRowVerticalPixelRgb24ToRgb32Mmx, AsRowKernel<ResizeRowNearestRgb24ToRgb32>,
      AsRowKernel<ResizeRowNearestRgb24ToRgb32>, ExpandRowRgb24ToRgb32, AreaScaleRgb24ToRgb32Rows,
      /*forceLastRowAlways=*/false, /*lastColumnNotBelowL=*/false, /*copyOnlyOuterCorners=*/false};
  return ResizeFamily({dst, dstWidth, dstHeight, dstPitch, 4, src, srcWidth, srcHeight, srcPitch, 3,
                       xStart, xStep, yStart, yStep, mode, background},
                      kernels);
}

bool ResizeRgb32ToRgb24(uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, int32_t dstPitch,
                        uint32_t, const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight,
                        int32_t srcPitch, uint32_t, double xStart, double xStep, double yStart,
                        double yStep, uint32_t mode, const uint32_t* background) {
  // The null corners are again covered by the cleared corner flag. Setting lastColumnNotBelowL
  // keeps the leading and trailing runs from overlapping in this driver.
  static const FamilyKernels kernels{
      ResizeRowTopLeftRgb32ToRgb24Mmx,   nullptr, ResizeRowBottomLeftRgb32ToRgb24Mmx, nullptr,
      ResizeRowTopRgb32ToRgb24Mmx,       ResizeRowBottomRgb32ToRgb24Mmx,
      ResizeRowLeftRgb32ToRgb24Mmx,      ResizeRowRightRgb32ToRgb24Mmx,
      ResizeRowBilinearRgb32ToRgb24Mmx,  ResizeRowHorizontalRgb32ToRgb24Mmx,
      ResizeRowVerticalPixelRgb32ToRgb24Mmx, ResizeRowCopyPixelRgb32ToRgb24,
      AsRowKernel<ResizeRowNearestRgb32ToRgb24>, PackRowRgb32ToRgb24, AreaScaleRgb32ToRgb24Rows,
      /*forceLastRowAlways=*/true, /*lastColumnNotBelowL=*/true, /*copyOnlyOuterCorners=*/false};
  return ResizeFamily({dst, dstWidth, dstHeight, dstPitch, 3, src, srcWidth, srcHeight, srcPitch, 4,
                       xStart, xStep, yStart, yStep, mode, background},
                      kernels);
}

}  // namespace pelorin
