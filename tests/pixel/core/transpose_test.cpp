// Transposes and mirrors, every member against a model written from the
// rules: destination row x of a transpose is source column x; destination
// row i of a mirror is source row i reversed; a negative height walks the
// source upward; a negative destination stride writes the rows upward.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pixel/core/transpose.h"
#include "support/fenced_image.h"

namespace pelorin {
namespace {

using test::FencedImage;
using test::GuardSide;
using test::Random;

using PlaneMoveFn = void (*)(uint8_t*, int32_t, const uint8_t*, int32_t, uint32_t, int32_t);

enum class Move { Transpose, Mirror };

struct Member {
  const char* name;
  Move move;
  uint32_t pixel;
  PlaneMoveFn fn;
};
const Member kMembers[] = {
    {"TransposePlane8C", Move::Transpose, 1, TransposePlane8C},
    {"TransposePlane8Sse2", Move::Transpose, 1, TransposePlane8Sse2},
    {"TransposePlane24C", Move::Transpose, 3, TransposePlane24C},
    {"TransposePlane32C", Move::Transpose, 4, TransposePlane32C},
    {"TransposePlane32Sse2", Move::Transpose, 4, TransposePlane32Sse2},
    {"MirrorPlane8C", Move::Mirror, 1, MirrorPlane8C},
    {"MirrorPlane8Sse2", Move::Mirror, 1, MirrorPlane8Sse2},
    {"MirrorPlane24C", Move::Mirror, 3, MirrorPlane24C},
    {"MirrorPlane32C", Move::Mirror, 4, MirrorPlane32C},
    {"MirrorPlane32Sse2", Move::Mirror, 4, MirrorPlane32Sse2},
};

// The destination rows, in the order the member writes them, from the
// source rows in the order it reads them.
std::vector<std::vector<uint8_t>> Model(Move move, uint32_t pixel, uint32_t width,
                                        const std::vector<std::vector<uint8_t>>& walk) {
  const size_t rows = walk.size();
  std::vector<std::vector<uint8_t>> out;
  if (move == Move::Mirror) {
    for (const auto& row : walk) {
      std::vector<uint8_t> r(row.size());
      for (uint32_t x = 0; x < width; ++x) {
        std::memcpy(&r[x * pixel], &row[(width - 1 - x) * pixel], pixel);
      }
      out.push_back(r);
    }
    return out;
  }
  for (uint32_t x = 0; x < width; ++x) {
    std::vector<uint8_t> r(rows * pixel);
    for (size_t i = 0; i < rows; ++i) std::memcpy(&r[i * pixel], &walk[i][x * pixel], pixel);
    out.push_back(r);
  }
  return out;
}

TEST(RightAngleMoves, EveryMemberMatchesTheModelAgainstGuardPages) {
  Random random(19);
  // Sides around the 4- and 16-pixel blocks, and the 8-pixel tiles.
  const uint32_t widths[] = {1, 3, 4, 7, 15, 16, 17, 33, 40};
  const int32_t heights[] = {1, 2, 5, 8, 16, 19, 32, 35};
  for (const Member& m : kMembers) {
    for (uint32_t w : widths) {
      for (int32_t h : heights) {
        for (int32_t sign : {1, -1}) {
          for (bool upward : {false, true}) {
            // Odd paddings leave the rows unaligned; no padding puts the
            // image's last (or first) byte against a guard page.
            const size_t padding = (w + h) % 3 == 0 ? 0 : (w + h) % 2 ? 1 : 3;
            const GuardSide side = upward ? GuardSide::Before : GuardSide::After;
            const int32_t height = sign * h;
            const bool transpose = m.move == Move::Transpose;
            const size_t dstRows = transpose ? w : h;
            const size_t dstRowBytes = (transpose ? h : w) * size_t{m.pixel};
            FencedImage src(w * size_t{m.pixel}, h, padding, side);
            FencedImage dst(dstRowBytes, dstRows, padding,
                            upward ? GuardSide::After : GuardSide::Before);
            src.FillRandom(random);
            m.fn(dst.Origin(upward), dst.Stride(upward), src.Origin(false), src.Stride(false), w,
                 height);
            SCOPED_TRACE(std::string(m.name) + " " + std::to_string(w) + "x" +
                         std::to_string(height) + (upward ? " written upward" : ""));
            ASSERT_EQ(Model(m.move, m.pixel, w, src.Read(height < 0)), dst.Read(upward));
            ASSERT_TRUE(dst.CanariesIntact());
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace pelorin
