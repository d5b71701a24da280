// Fenced planes and the member table shared by the tests of the converters
// from planar 4:2:0.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "pixel/planar/planar_convert.h"
#include "support/guarded_buffer.h"
#include "support/yuv420_reference.h"

namespace pelorin::test {

using ConvertFn = void (*)(uint8_t*, int32_t, const uint8_t*, const uint8_t*, const uint8_t*,
                           int32_t, int32_t, uint32_t, int32_t);
using KeyConvertFn = void (*)(uint8_t*, int32_t, const uint8_t*, const uint8_t*, const uint8_t*,
                              int32_t, int32_t, uint32_t, int32_t, uint32_t);

struct Member {
  const char* name;
  Yuv420Dest dest;
  bool deinterlace;
  ConvertFn fn;
  KeyConvertFn keyFn;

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

#define PELORIN_MEMBER(dest, suffix, deint) \
  Member { "ConvertYuv420To" #dest #suffix, Yuv420Dest::dest, deint, ConvertYuv420To##dest##suffix, nullptr }
#define PELORIN_KEY_MEMBER(suffix, deint)                                                       \
  Member {                                                                                    \
    "ConvertYuv420ToRgb32LumaKey" #suffix, Yuv420Dest::Rgb32LumaKey, deint, nullptr,          \
        ConvertYuv420ToRgb32LumaKey##suffix                                                     \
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

// Rows of rowBytes bytes `gap` bytes apart, fenced by a guard page past the
// picture's last row: for a downward plane that row ends right at the
// guard; for an upward one (negative stride, the picture's last row first
// in memory) the guard sits right before it.
class FencedPlane {
 public:
  FencedPlane(size_t rowBytes, uint32_t rows, size_t gap, bool upward)
      : rowBytes_(rowBytes),
        rows_(rows),
        stride_(rowBytes + gap),
        upward_(upward),
        buffer_(Size(rowBytes, rows, rowBytes + gap, upward),
                upward ? GuardSide::Before : GuardSide::After) {}

  uint8_t* Row(uint32_t i) {
    uint32_t memoryRow = upward_ ? rows_ - 1 - i : i;
    return buffer_.data() + size_t(memoryRow) * stride_;
  }
  // What a converter is handed: the picture's top row and the signed stride.
  uint8_t* Top() { return rows_ ? Row(0) : buffer_.data(); }
  int32_t Stride() const { return upward_ ? -int32_t(stride_) : int32_t(stride_); }
  uint8_t* Bytes() { return buffer_.data(); }
  size_t Size() const { return buffer_.size(); }
  size_t Offset(uint32_t row) { return size_t(Row(row) - buffer_.data()); }

 private:
  static size_t Size(size_t rowBytes, uint32_t rows, size_t stride, bool upward) {
    if (rows == 0) return 0;
    return upward ? size_t(rows) * stride : size_t(rows - 1) * stride + rowBytes;
  }
  size_t rowBytes_;
  uint32_t rows_;
  size_t stride_;
  bool upward_;
  GuardedBuffer buffer_;
};

// The three source planes of a frame, fenced: `lumaRows` luma rows (a block
// writer is given only the rows it may read), the chroma planes exactly
// |height| / 2 rows of width / 2 bytes.
struct FencedSource {
  FencedPlane y, u, v;
  FencedSource(const Yuv420Frame& f, uint32_t lumaRows, bool upward, Random& random)
      : y(f.width, lumaRows, 3, upward),
        u(f.chromaWidth(), f.chromaRows(), 1, upward),
        v(f.chromaWidth(), f.chromaRows(), 1, upward) {
    random.Fill(y.Bytes(), y.Size());
    random.Fill(u.Bytes(), u.Size());
    random.Fill(v.Bytes(), v.Size());
    const uint32_t cw = f.chromaWidth();
    for (uint32_t i = 0; i < lumaRows; ++i) {
      for (uint32_t x = 0; x < f.width; ++x) y.Row(i)[x] = f.Y(i, x);
    }
    for (uint32_t j = 0; j < f.chromaRows(); ++j) {
      for (uint32_t k = 0; k < cw; ++k) u.Row(j)[k] = f.U(j, k), v.Row(j)[k] = f.V(j, k);
    }
  }
};

inline Yuv420Frame RandomFrame(uint32_t width, uint32_t rows, Random& random) {
  Yuv420Frame f(width, rows);
  random.Fill(f.y.data(), f.y.size());
  random.Fill(f.u.data(), f.u.size());
  random.Fill(f.v.data(), f.v.size());
  return f;
}

inline std::string CaseName(const Member& m, uint32_t width, int32_t height, bool upward) {
  return std::string(m.name) + " width " + std::to_string(width) + " height " +
         std::to_string(height) + (upward ? " negative strides" : "");
}

}  // namespace pelorin::test
