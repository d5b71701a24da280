// Every converter header in one translation unit: the families share one
// row protocol, so nothing clashes, and walkers and kernels instantiated
// here are the library's members byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pixel/core/copy.h"
#include "pixel/core/cpu_features.h"
#include "pixel/core/deinterlace_rows.h"
#include "pixel/core/field_blend.h"
#include "pixel/core/memory_sse2.h"
#include "pixel/core/packed_lanes.h"
#include "pixel/core/rgb_pixels.h"
#include "pixel/core/rgb_to_yuv_sse2.h"
#include "pixel/core/row_protocol.h"
#include "pixel/core/signed_rows.h"
#include "pixel/core/tables.h"
#include "pixel/core/yuv_arith.h"
#include "pixel/core/yuv_to_rgb_sse2.h"
#include "pixel/packed/packed_convert.h"
#include "pixel/packed/packed_groups_sse2.h"
#include "pixel/packed/packed_rows.h"
#include "pixel/planar/planar_convert.h"
#include "pixel/planar/planar_groups_sse2.h"
#include "pixel/planar/planar_rows.h"
#include "pixel/rgb/rgb_convert.h"
#include "pixel/rgb/rgb_rows.h"
#include "support/guarded_buffer.h"

namespace pelorin {
namespace {

// An odd width also makes every 4:2:2 row end in half a pair: 37 pixels of two bytes are 74 bytes,
// which is 18 whole 4-byte pairs and 2 bytes more.
constexpr uint32_t kWidth = 37;  // groups of 8 and 16 pairs and a leftover pair
constexpr int32_t kHeight = -7;  // upward, an odd last row
constexpr uint32_t kRows = 7;

using SinglePlane = void (*)(uint8_t*, int32_t, const uint8_t*, int32_t, uint32_t, int32_t);

// Both sides of each comparison go through here with the same source and the same 0xEE fill, so
// the vectors also cover bytes that only one of the two writes. The strides are positive and equal
// the row size. The height passed is -7, while the buffer is sized from kRows, so the two
// constants must change together.
std::vector<uint8_t> RunSingle(SinglePlane fn, const std::vector<uint8_t>& src, size_t srcRow,
                               size_t dstRow) {
  std::vector<uint8_t> dst(dstRow * kRows, 0xEE);
  fn(dst.data(), int32_t(dstRow), src.data(), int32_t(srcRow), kWidth, kHeight);
  return dst;
}

// A deinterlacing member from planar 4:2:0 put together here.
template <class Writer, class Kernel>
void DeinterlacedFromPlanar(PELORIN_YUV420_PARAMS) {
  WalkRowPairs<Deinterlaced>(PlanarFrame(PELORIN_YUV420_ARGS), Writer{}, Kernel{});
}

TEST(ConverterHeaders, WalkersAndKernelsFromOneUnitAreTheMembers) {
  InitPixelFunctions();
  test::Random random(5);

  // From planar 4:2:0, deinterlacing, with the SSE2 packed and RGB kernels.
  const std::vector<uint8_t> y = random.Bytes(kWidth * kRows);
  // The divisions round down: each chroma plane is 18 bytes by 3 rows, 54 bytes in all. The 37th
  // column and the seventh row get no chroma sample of their own, and a member that rounded up to
  // 19 or 4 would read past the vector.
  const std::vector<uint8_t> u = random.Bytes(kWidth / 2 * (kRows / 2));
  const std::vector<uint8_t> v = random.Bytes(kWidth / 2 * (kRows / 2));
  // The generic parameter takes both library members and template instances. The pixel size alone
  // sets the destination row: 74 bytes at 2 per pixel, 148 at 4.
  auto planar = [&](auto member, size_t pixelBytes) {
    std::vector<uint8_t> dst(kWidth * pixelBytes * kRows, 0xEE);
    member(dst.data(), int32_t(kWidth * pixelBytes), y.data(), u.data(), v.data(), int32_t(kWidth),
           int32_t(kWidth / 2), kWidth, kHeight);
    return dst;
  };
  EXPECT_EQ(planar(DeinterlacedFromPlanar<Yuy2Writer, PackedGroupSse2>, 2),
            planar(ConvertYuv420ToYuy2DeinterlaceSse2, 2));
  EXPECT_EQ(planar(DeinterlacedFromPlanar<Rgb32LumaWriter, RgbGroupSse2>, 4),
            planar(ConvertYuv420ToRgb32LumaDeinterlaceSse2, 4));

  // From packed 4:2:2 and from RGB.
  const std::vector<uint8_t> packed = random.Bytes(2 * kWidth * kRows);
  EXPECT_EQ(RunSingle(PackedToRgbSse2<Deinterlaced, UyvyLanes, Rgb24Pixels>, packed, 2 * kWidth,
                      3 * kWidth),
            RunSingle(ConvertUyvyToRgb24DeinterlaceSse2, packed, 2 * kWidth, 3 * kWidth));
  // RunSingle takes a plain function pointer, so this lambda must stay without captures to convert
  // to one.
  EXPECT_EQ(RunSingle(
                [](uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                   uint32_t width, int32_t height) {
                  PackedToPacked<Progressive, Yuy2Lanes, VyuyLanes>(dst, dstStride, src, srcStride,
                                                                    width, height);
                },
                packed, 2 * kWidth, 2 * kWidth),
            RunSingle(ConvertYuy2ToVyuyC, packed, 2 * kWidth, 2 * kWidth));
  // The same bytes serve as 565 and as 555 pixels, since both take two bytes each. Being random,
  // they set every bit of a pixel, so both sides must treat each bit alike.
  const std::vector<uint8_t> rgb = random.Bytes(2 * kWidth * kRows);
  EXPECT_EQ(RunSingle(RgbRowsToRgb<Rgb565Pixels, Rgb32Pixels>, rgb, 2 * kWidth, 4 * kWidth),
            RunSingle(ConvertRgb565ToRgb32C, rgb, 2 * kWidth, 4 * kWidth));
  EXPECT_EQ(RunSingle(
                [](uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                   uint32_t width, int32_t height) {
                  RgbRowsToPacked<Rgb555Pixels, UyvyLanes>(dst, dstStride, src, srcStride, width,
                                                           height);
                },
                rgb, 2 * kWidth, 2 * kWidth),
            RunSingle(ConvertRgb555ToUyvyC, rgb, 2 * kWidth, 2 * kWidth));
}

}  // namespace
}  // namespace pelorin
