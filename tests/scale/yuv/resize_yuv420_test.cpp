// Planar 4:2:0 front end and presets: every plane of every mode reaches the
// resizer it should, with the chroma geometry and steps it should, shown by
// equality with the direct per-plane calls.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "scale/area_resample.h"
#include "scale/detail_enhance.h"
#include "scale/resize_image.h"
#include "scale/resize_yuv.h"
#include "support/failing_alloc.h"
#include "support/guarded_buffer.h"
#include "support/mmx_state.h"

namespace pelorin {
namespace {

using test::GuardedBuffer;
using test::Random;

constexpr uint8_t kCanary = 0xA5;

// One plane: |pitch| bytes per row, the last byte against a guard page, the
// bytes between rows kept as canaries. Row 0 is the first row in memory for
// a positive pitch and the last for a negative one.
class Plane {
 public:
  // The whole buffer starts as canaries, so two planes of equal shape compare equal outside their
  // rows until something writes there.
  Plane(int width, int height, int pitch)
      : width_(width), height_(height), pitch_(pitch),
        buffer_(Bytes(width, height, pitch)) {
    std::memset(buffer_.data(), kCanary, buffer_.size());
  }
  static size_t Bytes(int width, int height, int pitch) {
    const size_t stride = static_cast<size_t>(pitch < 0 ? -pitch : pitch);
    // The last row carries no padding, which puts its final pixel at the end of the buffer: 72 x
    // 48 at pitch 80 takes 80 * 47 + 72 = 3832 bytes. A plane without rows still gets one byte, so
    // there is a canary to check.
    return height > 0 ? stride * (height - 1) + (width > 0 ? width : 0) : 1;
  }
  uint8_t* origin() {
    if (height_ <= 0) return buffer_.data();
    // With pitch -50 and 48 rows, row 0 starts 50 * 47 = 2350 bytes in and row 47 starts at the
    // front of the buffer.
    return pitch_ >= 0 ? buffer_.data()
                       : buffer_.data() + static_cast<size_t>(-pitch_) * (height_ - 1);
  }
  // The signed cast lets a negative pitch step backward through memory.
  uint8_t* row(int y) { return origin() + static_cast<ptrdiff_t>(y) * pitch_; }
  // Rows come out in picture order without padding, so planes with different pitches or directions
  // can be compared by content.
  std::vector<uint8_t> pixels() {
    std::vector<uint8_t> v;
    for (int y = 0; y < height_; ++y) v.insert(v.end(), row(y), row(y) + width_);
    return v;
  }
  // Writes the rows alone and leaves the canaries between them. The generator is passed in, so
  // successive planes draw different bytes from one sequence.
  void Fill(Random& random) {
    for (int y = 0; y < height_; ++y) random.Fill(row(y), width_);
  }
  // The whole buffer, canaries included.
  std::vector<uint8_t> raw() const {
    return std::vector<uint8_t>(buffer_.data(), buffer_.data() + buffer_.size());
  }
  int width() const { return width_; }
  int height() const { return height_; }
  int pitch() const { return pitch_; }

 private:
  int width_, height_, pitch_;
  GuardedBuffer buffer_;
};

// A frame: luma at (width, height, pitch), chroma at half of each.
struct Frame {
  // The halves are cut toward zero: a 21 x 15 frame has 10 x 7 chroma, and a luma pitch of -50
  // gives -25. A one-row frame has chroma planes with no rows.
  Plane y, a, b;
  Frame(int width, int height, int pitch)
      : y(width, height, pitch), a(width / 2, height / 2, pitch / 2),
        b(width / 2, height / 2, pitch / 2) {}
  // The same seed and shape give the same frame, which the concurrency test uses to make equal
  // sources for its threads.
  void Fill(uint64_t seed) {
    Random random(seed);
    y.Fill(random);
    a.Fill(random);
    b.Fill(random);
  }
  // Joins the three raw buffers, canaries included, so comparing two frames of the same shape also
  // catches writes outside the rows.
  std::vector<uint8_t> all() {
    std::vector<uint8_t> v = y.raw(), va = a.raw(), vb = b.raw();
    v.insert(v.end(), va.begin(), va.end());
    v.insert(v.end(), vb.begin(), vb.end());
    return v;
  }
};

// Only the luma sizes and pitches are passed, so the front end has to derive the chroma geometry
// itself, and it must agree with the halving in Frame.
void ResizeThroughFrontEnd(Frame& src, Frame& dst, uint32_t mode) {
  ResizeYuv420Planes(src.y.origin(), src.a.origin(), src.b.origin(), src.y.width(),
                     src.y.height(), src.y.pitch(), dst.y.origin(), dst.a.origin(),
                     dst.b.origin(), dst.y.width(), dst.y.height(), dst.y.pitch(), mode);
}

// Direct per-plane calls. xStep and yStep are the frame's luma steps.
void Resize8(Plane& dst, const uint8_t* src, int srcWidth, int srcHeight, int srcPitch,
             double xStep, double yStep, uint32_t mode) {
  // Both axes start at 0.0, and the source is a bare pointer so that the sharpening test can pass
  // a contiguous copy that is not a Plane.
  ResizeImage(dst.origin(), dst.width(), dst.height(), dst.pitch(), 1, src, srcWidth, srcHeight,
              srcPitch, 1, 0.0, xStep, 0.0, yStep, mode, nullptr);
}
void Resize8(Plane& dst, Plane& src, double xStep, double yStep, uint32_t mode) {
  Resize8(dst, src.origin(), src.width(), src.height(), src.pitch(), xStep, yStep, mode);
}
void Area8(Plane& dst, Plane& src) {
  // The resampler takes the address of the destination pointer, so the pointer needs a named
  // variable. No steps are passed; the ratio has to come from the sizes.
  uint8_t* const target = dst.origin();
  AreaResamplePlane(src.origin(), src.width(), src.height(), src.pitch(), &target, dst.width(),
                    dst.height(), dst.pitch());
}

struct Geometry {
  int srcWidth, srcHeight, srcPitch, dstWidth, dstHeight, dstPitch;
};

std::string Describe(const Geometry& g, uint32_t mode) {
  return std::to_string(g.srcWidth) + "x" + std::to_string(g.srcHeight) + " -> " +
         std::to_string(g.dstWidth) + "x" + std::to_string(g.dstHeight) + " pitch " +
         std::to_string(g.dstPitch) + " mode " + std::to_string(mode);
}

// What the front end must do for modes 0-6 (and unknown values), plane by
// plane.
void ExpectedModeResize(Frame& src, Frame& dst, uint32_t mode) {
  const int sw = src.y.width(), sh = src.y.height(), dw = dst.y.width(), dh = dst.y.height();
  // Exact area averaging needs both luma sides to shrink strictly. If one side stays equal or
  // grows, the whole frame falls back to the bilinear mode with background on all three planes.
  if (mode == ResizeAreaExact && sw > dw && sh > dh) {
    Area8(dst.y, src.y);
    Area8(dst.a, src.a);
    Area8(dst.b, src.b);
    return;
  }
  if (mode == ResizeAreaExact) mode = ResizeBilinearBackground;
  // Chroma uses the luma steps, not its own ratio. For 41 -> 20 the step is 2.05, although the
  // chroma planes go 20 -> 10, which alone would give 2.0.
  const double xStep = static_cast<double>(sw) / dw, yStep = static_cast<double>(sh) / dh;
  Resize8(dst.y, src.y, xStep, yStep, mode);
  // The fields mode applies to luma only; chroma goes through plain bilinear. Other values,
  // unknown ones included, pass through unchanged.
  const uint32_t chromaMode = mode == ResizeBilinearFields ? ResizeBilinear : mode;
  Resize8(dst.a, src.a, xStep, yStep, chromaMode);
  Resize8(dst.b, src.b, xStep, yStep, chromaMode);
}

// In the first shrinking case after this one, 72 -> 35 gives a step of about 2.057 where chroma's
// own 36 -> 17 would give about 2.118, so a resizer fed the wrong step can show.
const Geometry kGeometries[] = {
    {720, 480, 720, 352, 240, 352},  // chroma 360 x 240 -> 176 x 120
    {72, 48, 80, 35, 24, 40},     // shrinks both ways
    {72, 48, 72, 50, 48, -50},    // shrinks the width only, written upward
    {21, 15, 22, 40, 33, 42},     // enlarges, odd sides
    {41, 30, 42, 20, 14, 20},     // odd width: chroma 20 -> 10 with step 41 / 20
    {64, 40, 64, 64, 40, 66},     // equal sizes, different pitches
    {30, 31, -30, 15, 10, 16},    // source read upward
};

class FrontEndModeTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(FrontEndModeTest, EachPlaneTakesItsDirectCall) {
  const uint32_t mode = GetParam();
  for (const Geometry& g : kGeometries) {
    Frame src(g.srcWidth, g.srcHeight, g.srcPitch);
    // The seed depends on the mode and the source width, so the cases do not all run on the same
    // bytes.
    src.Fill(g.srcWidth * 131 + mode);
    const std::vector<uint8_t> before = src.all();
    Frame got(g.dstWidth, g.dstHeight, g.dstPitch), want(g.dstWidth, g.dstHeight, g.dstPitch);
    ResizeThroughFrontEnd(src, got, mode);
    // Checked before the direct calls, so that a floating-point state left unusable by MMX code is
    // laid to the front end and not to the reference.
    EXPECT_TRUE(test::X87ArithmeticWorks()) << Describe(g, mode);
    ExpectedModeResize(src, want, mode);
    EXPECT_EQ(got.y.pixels(), want.y.pixels()) << Describe(g, mode) << " luma";
    EXPECT_EQ(got.a.pixels(), want.a.pixels()) << Describe(g, mode) << " plane A";
    EXPECT_EQ(got.b.pixels(), want.b.pixels()) << Describe(g, mode) << " plane B";
    // Both frames started as canaries, so this holds only if the front end wrote the same bytes as
    // the direct calls and left the padding alone.
    EXPECT_EQ(got.all(), want.all()) << Describe(g, mode) << " bytes outside the rows";
    EXPECT_EQ(src.all(), before) << Describe(g, mode) << " source changed";
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, FrontEndModeTest,
                         ::testing::Values(ResizeNearest, ResizeBilinear,
                                           ResizeBilinearBackground, ResizeAreaAverage,
                                           ResizeAreaAverageEdge, ResizeBilinearFields,
                                           ResizeAreaExact, 7u),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                           // The lambda has no declared return type, so the returns must all
                           // deduce the same one; that is why the literals are wrapped in
                           // std::string. The names must also be unique within the suite.
                           switch (info.param) {
                             case ResizeNearest: return std::string("Nearest");
                             case ResizeBilinear: return std::string("Bilinear");
                             case ResizeBilinearBackground: return std::string("BilinearBackground");
                             case ResizeAreaAverage: return std::string("AreaAverage");
                             case ResizeAreaAverageEdge: return std::string("AreaAverageEdge");
                             case ResizeBilinearFields: return std::string("BilinearFields");
                             case ResizeAreaExact: return std::string("AreaExact");
                             default: return "OutOfRange" + std::to_string(info.param);
                           }
                         });

TEST(FrontEnd, FixturesTellTheRoutesApart) {
  // The routing checks above mean something only where the alternatives
  // differ: fields against plain bilinear on chroma, exact area against
  // bilinear with background.
  Frame src(72, 48, 80);
  src.Fill(3);
  // The same steps the front end would use for these sizes: 72 / 35 across and 48 / 24 = 2 down.
  const double xs = 72.0 / 35, ys = 48.0 / 24;
  Frame fields(35, 24, 40), plain(35, 24, 40), area(35, 24, 40), bilinear(35, 24, 40);
  Resize8(fields.y, src.y, xs, ys, ResizeBilinearFields);
  Resize8(plain.y, src.y, xs, ys, ResizeBilinear);
  Area8(area.y, src.y);
  Resize8(bilinear.y, src.y, xs, ys, ResizeBilinearBackground);
  // If either pair came out equal, a wrong route would go unnoticed in the mode tests.
  EXPECT_NE(fields.y.pixels(), plain.y.pixels());
  EXPECT_NE(area.y.pixels(), bilinear.y.pixels());
}

// The chroma planes are 8 x 0 and 4 x 0, so their buffers hold a single canary byte, which must
// survive. With one row on both sides the height does not shrink, so the area modes take the
// bilinear fallback.
TEST(FrontEnd, OneRowFrameResizesLumaAndLeavesEmptyChroma) {
  Frame src(16, 1, 16), got(8, 1, 8), want(8, 1, 8);
  src.Fill(5);
  for (uint32_t mode : {ResizeBilinear, ResizeAreaExact, ResizePresetArea, ResizePresetSharpen}) {
    ResizeThroughFrontEnd(src, got, mode);
    Resize8(want.y, src.y, 2.0, 1.0, mode == ResizePresetSharpen ? ResizeBilinear
                                     : mode == ResizePresetArea  ? ResizeBilinearBackground
                                     : mode == ResizeAreaExact   ? ResizeBilinearBackground
                                                                 : mode);
    // The expected luma is made without sharpening, so for the sharpening preset the chroma checks
    // alone apply.
    if (mode != ResizePresetSharpen) {
      EXPECT_EQ(got.y.pixels(), want.y.pixels()) << mode;
    }
    EXPECT_EQ(got.a.raw(), want.a.raw()) << mode;
    EXPECT_EQ(got.b.raw(), want.b.raw()) << mode;
  }
}

TEST(FrontEnd, NonPositiveSidesWriteNothing) {
  // Four sides, each tried as zero and as negative. The frames behind the pointers stay
  // full-sized, so a stray write lands in the buffers and shows in the comparison.
  const Geometry cases[] = {{0, 8, 8, 4, 4, 4},  {8, 0, 8, 4, 4, 4},  {8, 8, 8, 0, 4, 4},
                            {8, 8, 8, 4, 0, 4},  {-8, 8, 8, 4, 4, 4}, {8, -8, 8, 4, 4, 4},
                            {8, 8, 8, -4, 4, 4}, {8, 8, 8, 4, -4, 4}};
  Frame src(8, 8, 8);
  src.Fill(1);
  for (const Geometry& g : cases) {
    for (uint32_t mode : {ResizeNearest, ResizeBilinearFields, ResizeAreaExact, ResizePresetNearest,
                          ResizePresetSharpen, ResizePresetArea}) {
      // A fresh destination per mode keeps one mode's stray write from being blamed on the next.
      Frame dst(4, 4, 4);
      const std::vector<uint8_t> before = dst.all(), srcBefore = src.all();
      ResizeYuv420Planes(src.y.origin(), src.a.origin(), src.b.origin(), g.srcWidth, g.srcHeight,
                         g.srcPitch, dst.y.origin(), dst.a.origin(), dst.b.origin(), g.dstWidth,
                         g.dstHeight, g.dstPitch, mode);
      EXPECT_EQ(dst.all(), before) << Describe(g, mode);
      EXPECT_EQ(src.all(), srcBefore) << Describe(g, mode);
    }
  }
}

// ---- Presets ----

void ResizeThroughPreset(Frame& src, Frame& dst, uint32_t mode) {
  // Presets go through the general entry, so these tests cover its dispatch as well as the preset
  // resizer.
  ResizeThroughFrontEnd(src, dst, mode);
}

// At equal sizes even the sharpening preset is a plain copy. Source and destination pitches
// differ, 34 against 40, so the copy has to go row by row.
TEST(Presets, EqualSizesCopyThePlanesAndLeaveTheSource) {
  for (uint32_t mode : {ResizePresetNearest, ResizePresetSharpen, ResizePresetArea}) {
    Frame src(30, 18, 34), dst(30, 18, 40);
    src.Fill(mode);
    const std::vector<uint8_t> before = src.all();
    ResizeThroughPreset(src, dst, mode);
    EXPECT_EQ(dst.y.pixels(), src.y.pixels()) << mode;
    EXPECT_EQ(dst.a.pixels(), src.a.pixels()) << mode;
    EXPECT_EQ(dst.b.pixels(), src.b.pixels()) << mode;
    // Only the rows are written, chroma rows at the destination's half pitch.
    Frame want(30, 18, 40);
    // The expected frame is built from canaries with 30 luma and 15 chroma bytes per row, so
    // padding carried over from the source would fail the comparison.
    for (int y = 0; y < 18; ++y) std::memcpy(want.y.row(y), src.y.row(y), 30);
    for (int y = 0; y < 9; ++y) {
      std::memcpy(want.a.row(y), src.a.row(y), 15);
      std::memcpy(want.b.row(y), src.b.row(y), 15);
    }
    EXPECT_EQ(dst.all(), want.all()) << mode;
    EXPECT_EQ(src.all(), before) << mode;
  }
}

TEST(Presets, NearestAndAreaTakeTheirPlaneResizers) {
  const Geometry cases[] = {{720, 576, 720, 360, 288, 360},   // area on all planes
                            {72, 48, 76, 36, 48, 36},         // width only: bilinear mode 2
                            {21, 15, 22, 40, 33, -40}};       // enlarging
  for (const Geometry& g : cases) {
    Frame src(g.srcWidth, g.srcHeight, g.srcPitch);
    src.Fill(g.dstWidth);
    const double xs = static_cast<double>(g.srcWidth) / g.dstWidth;
    const double ys = static_cast<double>(g.srcHeight) / g.dstHeight;
    {
      Frame got(g.dstWidth, g.dstHeight, g.dstPitch), want(g.dstWidth, g.dstHeight, g.dstPitch);
      ResizeThroughPreset(src, got, ResizePresetNearest);
      Resize8(want.y, src.y, xs, ys, ResizeNearest);
      Resize8(want.a, src.a, xs, ys, ResizeNearest);
      Resize8(want.b, src.b, xs, ys, ResizeNearest);
      EXPECT_EQ(got.all(), want.all()) << Describe(g, ResizePresetNearest);
    }
    {
      Frame got(g.dstWidth, g.dstHeight, g.dstPitch), want(g.dstWidth, g.dstHeight, g.dstPitch);
      ResizeThroughPreset(src, got, ResizePresetArea);
      // The luma sizes decide for the whole frame. In the second case the height stays at 48, so
      // all planes fall back to bilinear with background.
      if (g.srcWidth > g.dstWidth && g.srcHeight > g.dstHeight) {
        Area8(want.y, src.y);
        Area8(want.a, src.a);
        Area8(want.b, src.b);
      } else {
        Resize8(want.y, src.y, xs, ys, ResizeBilinearBackground);
        Resize8(want.a, src.a, xs, ys, ResizeBilinearBackground);
        Resize8(want.b, src.b, xs, ys, ResizeBilinearBackground);
      }
      EXPECT_EQ(got.all(), want.all()) << Describe(g, ResizePresetArea);
    }
  }
}

TEST(Presets, SharpenResizesASharpenedCopyAndLeavesTheSource) {
  Frame src(48, 32, 52);
  src.Fill(17);
  const std::vector<uint8_t> before = src.all();
  // The direct route: sharpen a contiguous copy of the luma, resize it.
  std::vector<uint8_t> luma = src.y.pixels();
  ASSERT_TRUE(SharpenPlane(luma.data(), 48, 32, 48));
  // Without a visible change from sharpening, the comparison below could not tell a sharpened
  // resize from a plain one.
  ASSERT_NE(luma, src.y.pixels());
  const double xs = 48.0 / 30, ys = 32.0 / 20;
  Frame got(30, 20, 30), want(30, 20, 30);
  ResizeThroughPreset(src, got, ResizePresetSharpen);
  // The sharpened copy is contiguous, so its pitch is 48, not the source's 52. Chroma is resized
  // straight from the source, unsharpened.
  Resize8(want.y, luma.data(), 48, 32, 48, xs, ys, ResizeBilinear);
  Resize8(want.a, src.a, xs, ys, ResizeBilinear);
  Resize8(want.b, src.b, xs, ys, ResizeBilinear);
  EXPECT_EQ(got.all(), want.all());
  EXPECT_EQ(src.all(), before);
}

TEST(Presets, SharpenWithoutMemoryResizesUnsharpened) {
  Frame src(48, 32, 48);
  src.Fill(23);
  const double xs = 48.0 / 30, ys = 32.0 / 20;
  Frame unsharpened(30, 20, 30);
  Resize8(unsharpened.y, src.y, xs, ys, ResizeBilinear);
  Resize8(unsharpened.a, src.a, xs, ys, ResizeBilinear);
  Resize8(unsharpened.b, src.b, xs, ys, ResizeBilinear);
  // Count the sharpening's own allocations: they come after the front end's
  // one scratch frame and before the resizer's.
  std::vector<uint8_t> probe = src.y.pixels();
  // Arms the counter with a number that is not reached, so nothing fails while the sharpening's
  // allocations are counted.
  test::FailNthAllocation(int64_t{1} << 40);
  ASSERT_TRUE(SharpenPlane(probe.data(), 48, 32, 48));
  const int64_t sharpenAllocations = test::AllocationsSeen();
  test::FailNthAllocation(0);
  ASSERT_GE(sharpenAllocations, 2);
  // Allocation 1 belongs to the front end's scratch frame, so the sharpening's run from 2 to its
  // count plus 1. With two of them, k takes 2 and 3.
  for (int64_t k = 2; k <= sharpenAllocations + 1; ++k) {
    Frame got(30, 20, 30);
    // The frame and this copy are made before the counter is armed; otherwise their own
    // allocations would shift the numbering.
    const std::vector<uint8_t> before = src.all();
    test::FailNthAllocation(k);
    ResizeThroughPreset(src, got, ResizePresetSharpen);
    // Disarmed before the checks, because all() allocates vectors of its own.
    test::FailNthAllocation(0);
    EXPECT_EQ(got.all(), unsharpened.all()) << "allocation " << k;
    EXPECT_EQ(src.all(), before) << "allocation " << k;
  }
}

TEST(Presets, PresetResizerAnswersForWhatItHandles) {
  Frame src(16, 8, 16), dst(8, 4, 8), same(16, 8, 16);
  src.Fill(2);
  auto call = [&](Frame& d, int sw, int sh, uint32_t mode) {
    // The chroma planes go in as b, a on both sides, the reverse of the front end's call. The swap
    // is harmless while source and destination agree on it.
    return ResizeYuv420Preset(src.y.origin(), src.b.origin(), src.a.origin(), sw, sh, 16,
                              d.y.origin(), d.b.origin(), d.a.origin(), d.y.width(),
                              d.y.height(), d.y.pitch(), mode);
  };
  const std::vector<uint8_t> untouched = dst.all();
  // A 0 means the call did nothing and the caller has to handle the frame; the untouched
  // destination confirms it for the three cases here. A 1 means the planes are done.
  EXPECT_EQ(call(dst, 16, 8, ResizeBilinear), 0u);
  EXPECT_EQ(call(dst, 16, 8, 0xff03), 0u);
  EXPECT_EQ(call(dst, 0, 8, ResizePresetNearest), 0u);
  EXPECT_EQ(dst.all(), untouched);
  EXPECT_EQ(call(dst, 16, 8, ResizePresetArea), 1u);
  // Equal sizes copy whatever the mode.
  EXPECT_EQ(call(same, 16, 8, ResizeAreaAverage), 1u);
  EXPECT_EQ(same.y.pixels(), src.y.pixels());
}

TEST(FrontEnd, ConcurrencyOnDisjointFramesGivesTheSerialResult) {
  const uint32_t modes[] = {ResizeBilinear, ResizeAreaExact, ResizePresetSharpen,
                            ResizePresetArea};
  Frame src(64, 48, 64);
  src.Fill(9);
  std::vector<std::vector<uint8_t>> serial;
  for (uint32_t mode : modes) {
    Frame dst(40, 30, 40);
    ResizeThroughFrontEnd(src, dst, mode);
    serial.push_back(dst.all());
  }
  std::vector<std::unique_ptr<Frame>> sources, results;
  for (size_t i = 0; i < 4; ++i) {
    // Each thread has its own source as well as its own destination, so shared state inside the
    // resizers would be the cause of a difference from the serial result.
    sources.push_back(std::make_unique<Frame>(64, 48, 64));
    sources.back()->Fill(9);
    results.push_back(std::make_unique<Frame>(40, 30, 40));
  }
  std::vector<std::thread> threads;
  // The index is captured by value, since the loop goes on changing it while the threads run.
  for (size_t i = 0; i < 4; ++i)
    threads.emplace_back([&, i] {
      for (int repeat = 0; repeat < 3; ++repeat)
        ResizeThroughFrontEnd(*sources[i], *results[i], modes[i]);
    });
  for (std::thread& t : threads) t.join();
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(results[i]->all(), serial[i]) << "mode " << modes[i];
}

}  // namespace
}  // namespace pelorin
