// The scaling front ends tell their caller when a table could not be had,
// and then leave the destination as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "scale/resize_image.h"
#include "scale/resize_yuv.h"
#include "support/failing_alloc.h"

namespace {

using pelorin::test::ForEachAllocationFailure;

constexpr uint8_t kUntouched = 0xA5;

std::vector<uint8_t> Pattern(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 29 + 3);
  return v;
}

struct ImageCase {
  uint32_t srcBytes, dstBytes, srcW, srcH, dstW, dstH, mode;
};

TEST(ResizeFrontEndFailure, ImageLeavesDestinationWhenATableFails) {
  const ImageCase cases[] = {
      {1, 1, 9, 7, 5, 3, pelorin::ResizeBilinear},
      {1, 1, 12, 10, 5, 3, pelorin::ResizeAreaExact},
      {3, 3, 9, 7, 13, 5, pelorin::ResizeBilinearBackground},
      {3, 3, 12, 10, 5, 4, pelorin::ResizeAreaExact},
      {4, 4, 9, 7, 13, 5, pelorin::ResizeBilinear},
      {4, 4, 16, 12, 5, 4, pelorin::ResizeAreaAverage},
      {3, 4, 9, 7, 4, 11, pelorin::ResizeNearest},
      {4, 3, 9, 7, 4, 11, pelorin::ResizeBilinearFields},
  };
  for (const ImageCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.srcBytes << "->" << c.dstBytes << " mode " << c.mode);
    const int32_t srcPitch = static_cast<int32_t>(c.srcW * c.srcBytes + 3);
    const int32_t dstPitch = static_cast<int32_t>(c.dstW * c.dstBytes + 1);
    const std::vector<uint8_t> src = Pattern(static_cast<size_t>(srcPitch) * c.srcH);
    int64_t successes = 0;
    const int64_t failing = ForEachAllocationFailure([&] {
      std::vector<uint8_t> dst(static_cast<size_t>(dstPitch) * c.dstH, kUntouched);
      const bool done = pelorin::ResizeImage(dst.data(), c.dstW, c.dstH, dstPitch, c.dstBytes,
                                             src.data(), c.srcW, c.srcH, srcPitch, c.srcBytes,
                                             0.0, double(c.srcW) / c.dstW, 0.0,
                                             double(c.srcH) / c.dstH, c.mode, nullptr);
      if (done) {
        ++successes;
      } else {
        EXPECT_EQ(std::vector<uint8_t>(dst.size(), kUntouched), dst);
      }
    });
    EXPECT_GE(failing, 1);
    // The last run made every allocation it asked for.
    EXPECT_GE(successes, 1);
  }
}

// Equal sides under the nearest mode copy the source: the success runs of a
// failure sweep must still give exactly that.
TEST(ResizeFrontEndFailure, SuccessAfterASweepStillCopiesEqualSides) {
  for (uint32_t bytes : {1u, 3u, 4u}) {
    SCOPED_TRACE(bytes);
    const uint32_t w = 7, h = 5;
    const int32_t pitch = static_cast<int32_t>(w * bytes);
    const std::vector<uint8_t> src = Pattern(static_cast<size_t>(pitch) * h);
    ForEachAllocationFailure([&] {
      std::vector<uint8_t> dst(src.size(), kUntouched);
      if (pelorin::ResizeImage(dst.data(), w, h, pitch, bytes, src.data(), w, h, pitch, bytes, 0.0,
                               1.0, 0.0, 1.0, pelorin::ResizeNearest, nullptr))
        EXPECT_EQ(src, dst);
      else
        EXPECT_EQ(std::vector<uint8_t>(dst.size(), kUntouched), dst);
    });
  }
}

TEST(ResizeFrontEndFailure, NoOpsAnswerDone) {
  uint8_t byte = kUntouched;
  const uint8_t src[4] = {1, 2, 3, 4};
  // A zero side and an unsupported pixel-size pair write nothing and succeed.
  EXPECT_TRUE(pelorin::ResizeImage(&byte, 0, 1, 1, 1, src, 2, 2, 2, 1, 0, 1, 0, 1, 0, nullptr));
  EXPECT_TRUE(pelorin::ResizeImage(&byte, 1, 1, 2, 2, src, 1, 1, 2, 2, 0, 1, 0, 1, 0, nullptr));
  EXPECT_TRUE(pelorin::ResizeYuv420Planes(src, src, src, 0, 2, 2, &byte, &byte, &byte, 2, 2, 2,
                                          pelorin::ResizeBilinear));
  EXPECT_TRUE(pelorin::BilinearResizeYuy2(src, 2, 1, 4, &byte, 0, 1, 4));
  EXPECT_EQ(kUntouched, byte);
}

TEST(ResizeFrontEndFailure, PlanarFramesReportAFailedPlaneAndWriteNothing) {
  const int32_t sw = 12, sh = 10, dw = 6, dh = 4;
  const std::vector<uint8_t> y = Pattern(sw * sh), a = Pattern(sw * sh / 4),
                             b = Pattern(sw * sh / 4);
  for (uint32_t mode : {pelorin::ResizeBilinear, pelorin::ResizeAreaExact,
                        pelorin::ResizeBilinearFields, pelorin::ResizePresetNearest,
                        pelorin::ResizePresetSharpen, pelorin::ResizePresetArea}) {
    SCOPED_TRACE(mode);
    int64_t failures = 0;
    const int64_t runs = ForEachAllocationFailure([&] {
      std::vector<uint8_t> dy(dw * dh, kUntouched), da(dw * dh / 4, kUntouched),
          db(dw * dh / 4, kUntouched);
      const bool done = pelorin::ResizeYuv420Planes(y.data(), a.data(), b.data(), sw, sh, sw,
                                                    dy.data(), da.data(), db.data(), dw, dh, dw,
                                                    mode);
      if (!done) ++failures;
      // All or nothing: a failure leaves every destination plane unwritten.
      if (!done) {
        EXPECT_EQ(std::vector<uint8_t>(dy.size(), kUntouched), dy);
        EXPECT_EQ(std::vector<uint8_t>(da.size(), kUntouched), da);
        EXPECT_EQ(std::vector<uint8_t>(db.size(), kUntouched), db);
      }
    });
    EXPECT_GE(runs, 1);
    // The sharpened preset falls back on the plain luma when its scratch is
    // short, so some of its failures still succeed; every other allocation
    // failure is reported.
    if (mode != pelorin::ResizePresetSharpen) EXPECT_EQ(runs, failures);
    else EXPECT_GE(failures, 1);
  }
}

}  // namespace
