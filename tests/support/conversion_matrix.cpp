/*
 * Runs a member on a random picture and compares what it writes, byte for byte, with what the
 * scalar model expects. One run builds fenced source and destination images, lets the model work
 * on a reading of the destination, and only then calls the member, because both must start from
 * the same destination bytes. Canaries, source and planes are checked afterwards. The sweep
 * repeats this over the layouts, widths and signed heights, passing one random generator through,
 * and stops at the first failure.
 */
#include "support/conversion_matrix.h"

#include <algorithm>
#include <memory>
#include <string>

#include "support/fenced_image.h"

namespace pelorin::test {

namespace {

// Entries that name no fence take RowFence::Ends from the struct's default.
const MatrixLayout kLayouts[] = {
    {0, false, false, false},  // rows packed, the last byte against the guard page
    {0, true, true, true},     // walked backwards, the first byte against the guard page
    {5, false, true, false},   // canaries between unaligned rows
    {3, true, false, true},
    // Every row's last byte, then its first, against a guard page: a read
    // into a row's padding faults.
    {0, false, false, false, RowFence::EveryRow},
    {0, true, true, true, RowFence::EveryRow},
};

std::string Describe(const ConversionMember& m, uint32_t width, int32_t height,
                     const MatrixLayout& layout) {
  return std::string(m.name) + " width " + std::to_string(width) + " height " +
         std::to_string(height) + " padding " + std::to_string(layout.padding) +
         (layout.fence == RowFence::EveryRow ? " every row fenced" : "") +
         (layout.reverseSource ? " source stride < 0" : "") +
         (layout.reverseDestination ? " destination stride < 0" : "");
}

::testing::AssertionResult SameRows(const char* plane, const Rows& got, const Rows& want) {
  // The loops follow the expected rows, so got must have at least as many rows and bytes. The
  // casts to int make the message show numbers instead of characters.
  for (size_t r = 0; r < want.size(); ++r)
    for (size_t x = 0; x < want[r].size(); ++x)
      if (got[r][x] != want[r][x])
        return ::testing::AssertionFailure() << plane << " row " << r << " byte " << x << ": got "
                                             << int(got[r][x]) << ", want " << int(want[r][x]);
  return ::testing::AssertionSuccess();
}

}  // namespace

::testing::AssertionResult ConvertsLikeModel(const ConversionMember& m, uint32_t width,
                                             int32_t height, const MatrixLayout& layout,
                                             Random& random) {
  // Widened to 64 bits before negating, so that even the lowest int32_t height does not overflow.
  const size_t rows = height < 0 ? size_t(-int64_t(height)) : size_t(height);
  const GuardSide side = layout.guardBefore ? GuardSide::Before : GuardSide::After;
  const bool planar = m.to == Format::Yuv420;

  FencedImage src(width * PixelBytes(m.from), rows, layout.padding, side, layout.fence);
  src.FillRandom(random);
  // Rows in the order the member reads them: bottom-up for a negative height.
  Rows reading = src.Read(layout.reverseSource);
  if (height < 0) std::reverse(reading.begin(), reading.end());
  // Kept in plain order to show after the call that the member left its source unchanged.
  const Rows untouchedSource = src.Read(false);

  const bool rd = layout.reverseDestination;
  FencedImage y(planar ? width : width * PixelBytes(m.to), rows, layout.padding, side, layout.fence);
  // Halves round down: width 5 and height 3 give 2 bytes by 1 row. For a single-plane destination
  // both chroma images are empty, so the checks below need no special case.
  FencedImage u(planar ? width / 2 : 0, planar ? rows / 2 : 0, layout.padding, side, layout.fence);
  FencedImage v(planar ? width / 2 : 0, planar ? rows / 2 : 0, layout.padding, side, layout.fence);
  y.FillRandom(random);
  u.FillRandom(random);
  v.FillRandom(random);
  // Bytes the model leaves alone keep their random values here, so a stray write by the member
  // inside a row shows as a difference.
  Picture want{y.Read(rd), u.Read(rd), v.Read(rd)};
  ExpectedConversion(m.from, m.to, m.deinterlace, reading, width, want, m.groups);

  // Origin and Stride get the same flag, so the starting row matches the direction of the step.
  if (planar) {
    m.planar(y.Origin(rd), u.Origin(rd), v.Origin(rd), y.Stride(rd), u.Stride(rd),
             src.Origin(layout.reverseSource), src.Stride(layout.reverseSource), width, height);
  } else {
    m.single(y.Origin(rd), y.Stride(rd), src.Origin(layout.reverseSource),
             src.Stride(layout.reverseSource), width, height);
  }

  auto fail = [&](::testing::AssertionResult r) {
    return ::testing::AssertionFailure()
           << Describe(m, width, height, layout) << ": " << r.message();
  };
  if (!src.CanariesIntact() || !y.CanariesIntact() || !u.CanariesIntact() || !v.CanariesIntact())
    return fail(::testing::AssertionFailure() << "a byte between or around the rows changed");
  if (auto r = SameRows("source", src.Read(false), untouchedSource); !r) return fail(r);
  if (auto r = SameRows(planar ? "Y" : "destination", y.Read(rd), want.y); !r) return fail(r);
  if (auto r = SameRows("U", u.Read(rd), want.u); !r) return fail(r);
  if (auto r = SameRows("V", v.Read(rd), want.v); !r) return fail(r);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult ConvertsLikeModelEverywhere(const ConversionMember& m) {
  Random random;
  for (const MatrixLayout& layout : kLayouts)
    for (uint32_t width : kMatrixWidths)
      for (int32_t h : kMatrixHeights)
        for (int32_t sign : {1, -1}) {
          // Zero has no negative twin; this avoids running it twice.
          if (h == 0 && sign < 0) continue;
          auto r = ConvertsLikeModel(m, width, sign * h, layout, random);
          if (!r) return r;
        }
  return ::testing::AssertionSuccess();
}

}  // namespace pelorin::test
