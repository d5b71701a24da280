// Every portable member over a matrix of sizes, both signs of the height and
// of the strides, against the scalar models; buffers end at guard pages and
// every destination byte the model leaves alone must keep its value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "pixel/core/cpu_features.h"
#include "planar_fixture.h"

namespace pelorin {
namespace {

using namespace test;

const uint32_t kWidths[] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 15, 16, 17, 31, 32, 33, 65};
const int32_t kHeights[] = {0, 1, 2, 3, 4, 5, 9, -1, -2, -3, -4, -5, -9};

// The bytes a plane writer's layout reaches, for a buffer ending right there.
size_t PlaneLayoutBytes(Yuv420Dest d, uint32_t width, uint32_t rows, size_t stride) {
  const size_t cw = width / 2, crows = rows / 2;
  size_t end = rows ? (rows - 1) * stride + width : 0;
  if (crows && cw) {
    if (d == Yuv420Dest::Nv12) {
      end = std::max(end, ((rows + 15) / 16 * 16 + crows - 1) * stride + 2 * cw);
    } else {
      size_t a = rows * stride;
      end = std::max(end, a + a / 4 + (crows - 1) * (stride / 2) + cw);
    }
  }
  return end;
}

::testing::AssertionResult SameBytes(const uint8_t* actual, const std::vector<uint8_t>& expected) {
  for (size_t i = 0; i < expected.size(); ++i) {
    if (actual[i] != expected[i]) {
      return ::testing::AssertionFailure() << "byte " << i << " is " << int(actual[i])
                                           << ", expected " << int(expected[i]);
    }
  }
  return ::testing::AssertionSuccess();
}

void CheckCase(const Member& m, uint32_t width, int32_t height, bool upward, Random& random) {
  SCOPED_TRACE(CaseName(m, width, height, upward));
  const uint32_t rows = uint32_t(height < 0 ? -height : height);
  const Yuv420Frame frame = RandomFrame(width, rows, random);
  if (IsPlaneDest(m.dest)) {
    FencedSource src(frame, rows, upward, random);
    const size_t stride = width + 5;
    GuardedBuffer dst(PlaneLayoutBytes(m.dest, width, rows, stride));
    random.Fill(dst.data(), dst.size());
    std::vector<uint8_t> expected(dst.data(), dst.data() + dst.size());
    RefPlaneWriter(m.dest, m.deinterlace, frame, height, expected.data(), ptrdiff_t(stride));
    m(dst.data(), int32_t(stride), src.y.Top(), src.u.Top(), src.v.Top(), src.y.Stride(),
      src.u.Stride(), width, height);
    EXPECT_TRUE(SameBytes(dst.data(), expected));
    return;
  }
  // A block writer may read only the luma rows of its row pairs.
  FencedSource src(frame, rows / 2 * 2, upward, random);
  FencedPlane dst(width * PixelBytes(m.dest), rows, 5, upward);
  random.Fill(dst.Bytes(), dst.Size());
  std::vector<uint8_t> expected(dst.Bytes(), dst.Bytes() + dst.Size());
  RefBlockWriter(m.dest, m.deinterlace, frame, height, 128,
                 [&](uint32_t row) { return expected.data() + dst.Offset(row); });
  m(dst.Top(), dst.Stride(), src.y.Top(), src.u.Top(), src.v.Top(), src.y.Stride(),
    src.u.Stride(), width, height, 128);
  EXPECT_TRUE(SameBytes(dst.Bytes(), expected));
}

TEST(Yuv420Convert, EveryMemberMatchesItsModelOnEverySizeAndSign) {
  InitPixelFunctions();
  Random random;
  for (const Member& m : AllMembers()) {
    for (uint32_t width : kWidths) {
      for (int32_t height : kHeights) {
        for (bool upward : {false, true}) {
          CheckCase(m, width, height, upward, random);
          if (HasFailure()) return;  // one failing case says enough
        }
      }
    }
  }
}

}  // namespace
}  // namespace pelorin
