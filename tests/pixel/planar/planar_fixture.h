// Fenced planes and the member table shared by the tests of the converters
// from planar 4:2:0.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "pixel/planar/planar_convert.h"
#include "support/fenced_image.h"
#include "support/guarded_buffer.h"
#include "support/yuv420_reference.h"

namespace pelorin::test {

using ConvertFn = void (*)(uint8_t*, int32_t, const uint8_t*, const uint8_t*, const uint8_t*,
                           int32_t, int32_t, uint32_t, int32_t);
using KeyConvertFn = void (*)(uint8_t*, int32_t, const uint8_t*, const uint8_t*, const uint8_t*,
                              int32_t, int32_t, uint32_t, int32_t, uint32_t);

// How a member walks the frame: in row pairs, or one row at a time.
enum class Walk { RowPairs, Rows };

struct Member {
  const char* name;
  Format dest;
  bool deinterlace;
  ConvertFn fn;
  KeyConvertFn keyFn;
  SimdGroups groups;
  Walk walk;

  void operator()(uint8_t* dst, int32_t dstStride, const uint8_t* y, const uint8_t* u,
                  const uint8_t* v, int32_t strideY, int32_t strideUV, uint32_t width,
                  int32_t height, uint32_t threshold = 128) const {
    if (keyFn) {
      keyFn(dst, dstStride, y, u, v, strideY, strideUV, width, height, threshold);
    } else {
      fn(dst, dstStride, y, u, v, strideY, strideUV, width, height);
    }
  }
};

#define PELORIN_MEMBER_WITH(dest, suffix, deint, groups, walk)                                    \
  Member {                                                                                    \
    "ConvertYuv420To" #dest #suffix, Format::dest, deint, ConvertYuv420To##dest##suffix,   \
        nullptr, groups, walk                                                                   \
  }
#define PELORIN_MEMBER(dest, suffix, deint) \
  PELORIN_MEMBER_WITH(dest, suffix, deint, SimdGroups{}, Walk::RowPairs)
#define PELORIN_KEY_MEMBER(suffix, deint)                                                       \
  Member {                                                                                    \
    "ConvertYuv420ToRgb32LumaKey" #suffix, Format::Rgb32LumaKey, deint, nullptr,          \
        ConvertYuv420ToRgb32LumaKey##suffix, SimdGroups{}, Walk::RowPairs                       \
  }
#define PELORIN_PORTABLE_FAMILY(suffix, deint)                                                   \
  PELORIN_MEMBER(Yv12, suffix, deint), PELORIN_MEMBER(I420, suffix, deint),                     \
      PELORIN_MEMBER(Yuy2, suffix, deint), PELORIN_MEMBER(Yvyu, suffix, deint),                 \
      PELORIN_MEMBER(Uyvy, suffix, deint), PELORIN_MEMBER(Vyuy, suffix, deint),                 \
      PELORIN_MEMBER(Rgb32, suffix, deint), PELORIN_MEMBER(Rgb24, suffix, deint),               \
      PELORIN_MEMBER(Rgb565, suffix, deint), PELORIN_MEMBER(Rgb555, suffix, deint),             \
      PELORIN_MEMBER(Rgb32Luma, suffix, deint), PELORIN_MEMBER(Nv12, suffix, deint),            \
      PELORIN_KEY_MEMBER(suffix, deint)

// Progressive members, in destination order.
inline const std::vector<Member>& ProgressiveMembers() {
  static const std::vector<Member> members = {PELORIN_PORTABLE_FAMILY(C, false)};
  return members;
}
// Deinterlacing members, in the same order as their progressive twins.
inline const std::vector<Member>& DeinterlaceMembers() {
  static const std::vector<Member> members = {PELORIN_PORTABLE_FAMILY(DeinterlaceC, true)};
  return members;
}
inline std::vector<Member> AllMembers() {
  std::vector<Member> all = ProgressiveMembers();
  for (const Member& m : DeinterlaceMembers()) all.push_back(m);
  return all;
}

// A plane as a converter from planar 4:2:0 is handed it: rows `gap` bytes
// apart (or each on pages of its own), fenced by guard pages. A downward
// plane ends at the guard; an upward one (negative stride, the picture's
// last row first in memory) starts at it.
class FencedPlane {
 public:
  FencedPlane(size_t rowBytes, uint32_t rows, size_t gap, bool upward, RowFence fence)
      : upward_(upward),
        image_(rowBytes, rows, gap, upward ? GuardSide::Before : GuardSide::After, fence) {}

  // Row i of the picture (0 = top).
  uint8_t* Row(uint32_t i) { return image_.row(image_.Physical(i, upward_)); }
  // What a converter is handed: the picture's top row and the signed stride.
  uint8_t* Top() { return image_.Origin(upward_); }
  int32_t Stride() const { return image_.Stride(upward_); }
  void FillRandom(Random& random) { image_.FillRandom(random); }
  // The picture's rows, top first.
  std::vector<std::vector<uint8_t>> Read() const { return image_.Read(upward_); }
  bool CanariesIntact() const { return image_.CanariesIntact(); }

 private:
  bool upward_;
  FencedImage image_;
};

// The three source planes of a frame, fenced: `lumaRows` luma rows (a block
// writer is given only the rows it may read), the chroma planes exactly
// |height| / 2 rows of width / 2 bytes.
struct FencedSource {
  FencedPlane y, u, v;
  FencedSource(const Yuv420Frame& f, uint32_t lumaRows, bool upward, RowFence fence)
      : y(f.width, lumaRows, 3, upward, fence),
        u(f.chromaWidth(), f.chromaRows(), 1, upward, fence),
        v(f.chromaWidth(), f.chromaRows(), 1, upward, fence) {
    const uint32_t cw = f.chromaWidth();
    for (uint32_t i = 0; i < lumaRows; ++i) {
      for (uint32_t x = 0; x < f.width; ++x) y.Row(i)[x] = f.Y(i, x);
    }
    for (uint32_t j = 0; j < f.chromaRows(); ++j) {
      for (uint32_t k = 0; k < cw; ++k) u.Row(j)[k] = f.U(j, k), v.Row(j)[k] = f.V(j, k);
    }
  }
  bool Untouched() const { return y.CanariesIntact() && u.CanariesIntact() && v.CanariesIntact(); }
};

inline Yuv420Frame RandomFrame(uint32_t width, uint32_t rows, Random& random) {
  Yuv420Frame f(width, rows);
  random.Fill(f.y.data(), f.y.size());
  random.Fill(f.u.data(), f.u.size());
  random.Fill(f.v.data(), f.v.size());
  return f;
}

// The SSE2 members: RGB groups of 8 pixel pairs (16 pixels), packed groups
// of 16 pairs (32 pixels); the plane members and Nv12 have none.
inline const std::vector<Member>& Sse2Members() {
  const SimdGroups rgb{8, true}, packed{16, true}, inner{8, false}, none{};
  static const std::vector<Member> members = {
      PELORIN_MEMBER_WITH(Yv12, Sse2, false, none, Walk::RowPairs),
      PELORIN_MEMBER_WITH(I420, Sse2, false, none, Walk::RowPairs),
      PELORIN_MEMBER_WITH(Yuy2, Sse2, false, packed, Walk::RowPairs),
      PELORIN_MEMBER_WITH(Yvyu, Sse2, false, packed, Walk::RowPairs),
      PELORIN_MEMBER_WITH(Uyvy, Sse2, false, packed, Walk::RowPairs),
      PELORIN_MEMBER_WITH(Vyuy, Sse2, false, packed, Walk::RowPairs),
      PELORIN_MEMBER_WITH(Rgb32, Sse2, false, rgb, Walk::RowPairs),
      PELORIN_MEMBER_WITH(Rgb24, Sse2, false, rgb, Walk::Rows),
      PELORIN_MEMBER_WITH(Rgb565, Sse2, false, rgb, Walk::RowPairs),
      PELORIN_MEMBER_WITH(Rgb555, Sse2, false, rgb, Walk::RowPairs),
      PELORIN_MEMBER_WITH(Rgb32Luma, Sse2, false, rgb, Walk::RowPairs),
      PELORIN_MEMBER_WITH(Nv12, Sse2, false, none, Walk::RowPairs),
      PELORIN_MEMBER_WITH(Yv12, DeinterlaceSse2, true, none, Walk::RowPairs),
      PELORIN_MEMBER_WITH(I420, DeinterlaceSse2, true, none, Walk::RowPairs),
      PELORIN_MEMBER_WITH(Yuy2, DeinterlaceSse2, true, packed, Walk::RowPairs),
      PELORIN_MEMBER_WITH(Yvyu, DeinterlaceSse2, true, packed, Walk::RowPairs),
      PELORIN_MEMBER_WITH(Uyvy, DeinterlaceSse2, true, packed, Walk::RowPairs),
      PELORIN_MEMBER_WITH(Vyuy, DeinterlaceSse2, true, packed, Walk::RowPairs),
      PELORIN_MEMBER_WITH(Rgb32, DeinterlaceSse2, true, rgb, Walk::RowPairs),
      PELORIN_MEMBER_WITH(Rgb24, DeinterlaceSse2, true, inner, Walk::RowPairs),
      PELORIN_MEMBER_WITH(Rgb565, DeinterlaceSse2, true, rgb, Walk::RowPairs),
      PELORIN_MEMBER_WITH(Rgb555, DeinterlaceSse2, true, rgb, Walk::RowPairs),
      PELORIN_MEMBER_WITH(Rgb32Luma, DeinterlaceSse2, true, rgb, Walk::RowPairs),
      PELORIN_MEMBER_WITH(Nv12, DeinterlaceSse2, true, none, Walk::RowPairs),
  };
  return members;
}

inline std::string CaseName(const Member& m, uint32_t width, int32_t height, bool upward,
                            RowFence fence) {
  return std::string(m.name) + " width " + std::to_string(width) + " height " +
         std::to_string(height) + (upward ? " negative strides" : "") +
         (fence == RowFence::EveryRow ? " every source row fenced" : "");
}

}  // namespace pelorin::test

namespace pelorin::test {

// The bytes a plane writer's layout reaches, for a buffer ending right there.
inline size_t PlaneLayoutBytes(Format d, uint32_t width, uint32_t rows, size_t stride) {
  const size_t cw = width / 2, crows = rows / 2;
  size_t end = rows ? (rows - 1) * stride + width : 0;
  if (crows && cw) {
    if (d == Format::Nv12) {
      end = std::max(end, ((rows + 15) / 16 * 16 + crows - 1) * stride + 2 * cw);
    } else {
      size_t a = rows * stride;
      end = std::max(end, a + a / 4 + (crows - 1) * (stride / 2) + cw);
    }
  }
  return end;
}

inline ::testing::AssertionResult SameBytes(const uint8_t* actual,
                                            const std::vector<uint8_t>& expected) {
  for (size_t i = 0; i < expected.size(); ++i) {
    if (actual[i] != expected[i]) {
      return ::testing::AssertionFailure() << "byte " << i << " is " << int(actual[i])
                                           << ", expected " << int(expected[i]);
    }
  }
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult SameRows(const std::vector<std::vector<uint8_t>>& actual,
                                           const std::vector<std::vector<uint8_t>>& expected) {
  for (size_t r = 0; r < expected.size(); ++r) {
    for (size_t x = 0; x < expected[r].size(); ++x) {
      if (actual[r][x] != expected[r][x]) {
        return ::testing::AssertionFailure() << "row " << r << " byte " << x << " is "
                                             << int(actual[r][x]) << ", expected "
                                             << int(expected[r][x]);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// One member on one random frame against its model: the source planes and
// a block writer's destination fenced by guard pages at their ends or at
// every row (an upward plane's begins at one), odd gaps putting the rows at
// every alignment, and every byte the model leaves alone must keep its
// value.
inline void CheckMemberCase(const Member& m, uint32_t width, int32_t height, bool upward,
                            RowFence fence, Random& random) {
  SCOPED_TRACE(CaseName(m, width, height, upward, fence));
  const uint32_t rows = uint32_t(height < 0 ? -height : height);
  const Yuv420Frame frame = RandomFrame(width, rows, random);
  if (IsPlanes(m.dest)) {
    FencedSource src(frame, rows, upward, fence);
    const size_t stride = width + 5;
    GuardedBuffer dst(PlaneLayoutBytes(m.dest, width, rows, stride));
    random.Fill(dst.data(), dst.size());
    std::vector<uint8_t> expected(dst.data(), dst.data() + dst.size());
    RefPlaneWriter(m.dest, m.deinterlace, frame, height, expected.data(), ptrdiff_t(stride));
    m(dst.data(), int32_t(stride), src.y.Top(), src.u.Top(), src.v.Top(), src.y.Stride(),
      src.u.Stride(), width, height);
    EXPECT_TRUE(SameBytes(dst.data(), expected));
    EXPECT_TRUE(src.Untouched());
    return;
  }
  // A row-pair writer may read only the luma rows of its row pairs.
  const uint32_t lumaRows = m.walk == Walk::Rows ? rows : rows / 2 * 2;
  FencedSource src(frame, lumaRows, upward, fence);
  FencedPlane dst(width * PixelBytes(m.dest), rows, 5, upward, fence);
  dst.FillRandom(random);
  std::vector<std::vector<uint8_t>> expected = dst.Read();
  // The model writes picture row `row`; the walk's row i lands there.
  auto rowAt = [&](uint32_t row) { return expected[row].data(); };
  if (m.walk == Walk::Rows) {
    RefRgb24Rows(frame, height, m.groups.groupPairs, rowAt);
  } else {
    RefBlockWriter(m.dest, m.deinterlace, frame, height, 128, rowAt, TableColour, m.groups);
  }
  m(dst.Top(), dst.Stride(), src.y.Top(), src.u.Top(), src.v.Top(), src.y.Stride(),
    src.u.Stride(), width, height, 128);
  EXPECT_TRUE(SameRows(dst.Read(), expected));
  EXPECT_TRUE(dst.CanariesIntact());
  EXPECT_TRUE(src.Untouched());
}

// Every member on every width and height, with both signs of the strides;
// stops at the first failing case, which says enough.
template <class Widths, class Heights>
inline void CheckMembersOnEverySize(const std::vector<Member>& members, const Widths& widths,
                                    const Heights& heights, Random& random) {
  for (const Member& m : members) {
    for (uint32_t width : widths) {
      for (int32_t height : heights) {
        for (bool upward : {false, true}) {
          for (RowFence fence : {RowFence::Ends, RowFence::EveryRow}) {
            CheckMemberCase(m, width, height, upward, fence, random);
            if (::testing::Test::HasFailure()) return;
          }
        }
      }
    }
  }
}

}  // namespace pelorin::test
