// Runs a converter over the sizes and layouts that expose stray reads and
// writes, and compares every destination byte with the scalar model.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "support/conversion_models.h"
#include "support/fenced_image.h"
#include "support/guarded_buffer.h"

namespace pelorin::test {

using ToPlanarFn = void (*)(uint8_t*, uint8_t*, uint8_t*, int32_t, int32_t, const uint8_t*, int32_t,
                            uint32_t, int32_t);
using ToSingleFn = void (*)(uint8_t*, int32_t, const uint8_t*, int32_t, uint32_t, int32_t);

struct ConversionMember {
  const char* name;
  Format from, to;
  bool deinterlace;
  ToPlanarFn planar;  // set when `to` is Yuv420
  ToSingleFn single;  // set otherwise
  Groups groups = Groups::None;
};

// The widths and heights every member is run over; each height also
// negated.
// Around every vector group size: 8, 16 and 32 pixels.
inline constexpr uint32_t kMatrixWidths[] = {0,  1,  2,  3,  5,  6,  7,  8,  9,  10, 14, 15, 16,
                                             17, 18, 24, 31, 32, 33, 34, 40, 63, 64, 65, 66};
inline constexpr int32_t kMatrixHeights[] = {0, 1, 2, 3, 4, 5, 9};

// One run: the source and every destination plane fenced by guard pages on
// one side, at the image's ends (with canaries between rows) or at every
// row, optionally with negative strides.
struct MatrixLayout {
  size_t padding;
  bool guardBefore;
  bool reverseSource, reverseDestination;
  RowFence fence = RowFence::Ends;
};

// Runs one case; the result names the first byte that differs.
::testing::AssertionResult ConvertsLikeModel(const ConversionMember& m, uint32_t width,
                                             int32_t height, const MatrixLayout& layout,
                                             Random& random);

// Every width, height (and its negative) and layout of the matrix.
::testing::AssertionResult ConvertsLikeModelEverywhere(const ConversionMember& m);

}  // namespace pelorin::test
