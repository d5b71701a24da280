#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

#include "../../demo/main_job.h"
#include "../../demo/test_picture.h"

namespace {

const std::string kDemo = std::string(PELORIN_BINARY_DIR) + "/demo/pelorin_demo";

std::string TempFolder() {
  char name[] = "/tmp/pelorin_demo_test_XXXXXX";
  return mkdtemp(name) ? name : "";
}

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return bytes;
  int c;
  while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(f);
  return bytes;
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t{b[at + 3]} << 24;
}

int RunDemo(const std::string& arguments) {
  std::string command = kDemo + " " + arguments + " > /dev/null 2>&1";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Demo, TurnsTheBuiltInPictureIntoABmpFile) {
  std::string folder = TempFolder();
  ASSERT_FALSE(folder.empty());
  ASSERT_EQ(RunDemo("-o " + folder), 0);
  std::vector<uint8_t> bmp = ReadAll(folder + "/test_picture_export.bmp");
  int32_t stride = 0;
  std::vector<uint8_t> rows = demo::PictureBottomUpRows(&stride);
  ASSERT_EQ(bmp.size(), 54 + rows.size());
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(Le32(bmp, 2), bmp.size());
  EXPECT_EQ(Le32(bmp, 10), 54u);
  EXPECT_EQ(Le32(bmp, 14), 40u);
  EXPECT_EQ(Le32(bmp, 18), static_cast<uint32_t>(demo::kPictureWidth));
  EXPECT_EQ(Le32(bmp, 22), static_cast<uint32_t>(demo::kPictureHeight));
  EXPECT_EQ(bmp[28], 24);
  EXPECT_EQ(Le32(bmp, 30), 0u);
  EXPECT_TRUE(std::equal(rows.begin(), rows.end(), bmp.begin() + 54));

  // Its own output read back as input gives the same picture again.
  ASSERT_EQ(RunDemo(folder + "/test_picture_export.bmp -o " + folder + "/again.bmp"), 0);
  EXPECT_EQ(ReadAll(folder + "/again.bmp"), bmp);
  std::system(("rm -rf " + folder).c_str());
}

// A 24-bit BMP file read back: pixel (x, y) with y = 0 the top row.
struct Bmp {
  std::vector<uint8_t> bytes;
  int32_t width = 0, height = 0;
  explicit Bmp(const std::string& path) : bytes(ReadAll(path)) {
    if (bytes.size() < 54 || bytes[28] != 24) return;
    width = static_cast<int32_t>(Le32(bytes, 18));
    height = static_cast<int32_t>(Le32(bytes, 22));
    size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    if (bytes.size() < 54 + stride * height) width = height = 0;
  }
  const uint8_t* At(int32_t x, int32_t y) const {
    size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    return bytes.data() + 54 + stride * (height - 1 - y) + 3 * x;
  }
};

int MaxDifference(const uint8_t* a, const uint8_t* b) {
  int d = 0;
  for (int i = 0; i < 3; ++i) d = std::max(d, std::abs(int{a[i]} - int{b[i]}));
  return d;
}

bool Inside(const RECT& r, int32_t x, int32_t y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

TEST(Demo, MainJobWritesTheLetterboxTheTurnsAndTheComposition) {
  std::string folder = TempFolder();
  ASSERT_FALSE(folder.empty());
  ASSERT_EQ(RunDemo("-o " + folder), 0);
  const std::string stem = folder + "/test_picture";
  // Colours survive the trip through planar 4:2:0 within this much.
  const int kTrip = 24;

  // 640x480 into 320x320 keeping 4:3: 320x240 between two 40-row bands.
  Bmp letterbox(stem + "_letterbox.bmp");
  ASSERT_EQ(letterbox.width, demo::kFrameSide);
  ASSERT_EQ(letterbox.height, demo::kFrameSide);
  const uint8_t black[3] = {0, 0, 0};
  for (int32_t y : {0, 39, 280, 319}) {
    for (int32_t x = 0; x < 320; x += 7) ASSERT_LE(MaxDifference(letterbox.At(x, y), black), 2);
  }
  for (int32_t bar = 0; bar < 8; ++bar) {
    uint8_t want[3];
    demo::PicturePixel(40 + 80 * bar, 150, want);
    EXPECT_LE(MaxDifference(letterbox.At(20 + 40 * bar, 40 + 75), want), kTrip) << bar;
  }

  // Turned clockwise by 90: new (x, y) shows the picture's (y, 479 - x).
  Bmp turned(stem + "_rotated90.bmp");
  ASSERT_EQ(turned.width, demo::kPictureHeight);
  ASSERT_EQ(turned.height, demo::kPictureWidth);
  for (auto [x, y] : {std::pair{329, 40}, {329, 200}, {329, 600}, {79, 320}, {79, 100}}) {
    uint8_t want[3];
    demo::PicturePixel(y, 479 - x, want);
    EXPECT_LE(MaxDifference(turned.At(x, y), want), kTrip) << x << "," << y;
  }
  Bmp tilted(stem + "_rotated30.bmp");
  ASSERT_EQ(tilted.width, 794);
  ASSERT_EQ(tilted.height, 736);
  for (auto [x, y] : {std::pair{0, 0}, {793, 0}, {0, 735}, {793, 735}}) {
    EXPECT_LE(MaxDifference(tilted.At(x, y), black), 2) << x << "," << y;
  }

  Bmp composed(stem + "_composed.bmp");
  ASSERT_EQ(composed.width, demo::kFrameSide);
  ASSERT_EQ(composed.height, demo::kFrameSide);
  // Nothing moves outside the two destination rectangles.
  for (int32_t y = 0; y < 320; ++y) {
    for (int32_t x = 0; x < 320; ++x) {
      if (Inside(demo::kBadgeDest, x, y) || Inside(demo::kRingDest, x, y)) continue;
      ASSERT_EQ(0, MaxDifference(composed.At(x, y), letterbox.At(x, y))) << x << "," << y;
    }
  }
  // The badge's disc shows; the square around it is hidden by its mask,
  // which keeps the target within a unit of luma.
  const RECT& b = demo::kBadgeDest;
  const int32_t cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
  const uint8_t* inside = demo::kBadgeInside;
  EXPECT_LE(MaxDifference(composed.At(cx, cy), inside), kTrip);
  for (auto [x, y] : {std::pair{b.left + 1, b.top + 1}, {b.right - 2, b.bottom - 2}}) {
    EXPECT_LE(MaxDifference(composed.At(x, y), letterbox.At(x, y)), 3) << x << "," << y;
  }
  // What the mask hides never tints the picture: a blue outside, say, comes
  // back through the 4:2:0 chroma of the blocks along the disc's edge. Blue
  // over green (B - G) depends on chroma alone, and the blend mixes the
  // disc's chroma with the picture's, so no pixel may rise above both.
  auto blueOverGreen = [](const uint8_t* bgr) { return int{bgr[0]} - int{bgr[1]}; };
  const int discBlueOverGreen = blueOverGreen(inside);
  for (int32_t y = b.top; y < b.bottom; ++y) {
    for (int32_t x = b.left; x < b.right; ++x) {
      const int bound = std::max(blueOverGreen(letterbox.At(x, y)), discBlueOverGreen);
      ASSERT_LE(blueOverGreen(composed.At(x, y)), bound + 8) << x << "," << y;
    }
  }
  // The frame: its black inside matches the key and leaves the target;
  // its border is drawn three quarters opaque in a bright luma.
  const RECT& r = demo::kRingDest;
  for (int32_t y = r.top + demo::kRingBorder + 2; y < r.bottom - demo::kRingBorder - 2; ++y) {
    for (int32_t x = r.left + demo::kRingBorder + 2; x < r.right - demo::kRingBorder - 2; ++x) {
      ASSERT_EQ(0, MaxDifference(composed.At(x, y), letterbox.At(x, y))) << x << "," << y;
    }
  }
  for (auto [x, y] : {std::pair{r.left + 2, r.top + 20}, {r.right - 3, r.top + 20},
                      {r.left + 40, r.top + 1}}) {
    const uint8_t* got = composed.At(x, y);
    const uint8_t* was = letterbox.At(x, y);
    EXPECT_GE(int{got[1]}, std::min(230, was[1] + 20)) << x << "," << y;
  }
  std::system(("rm -rf " + folder).c_str());
}

TEST(Demo, RefusesWhatIsNotABmpFile) {
  std::string folder = TempFolder();
  ASSERT_FALSE(folder.empty());
  std::string bogus = folder + "/bogus.bmp";
  FILE* f = std::fopen(bogus.c_str(), "wb");
  std::fputs("not a bitmap", f);
  std::fclose(f);
  EXPECT_EQ(RunDemo(bogus + " -o " + folder), 1);
  EXPECT_EQ(RunDemo(folder + "/missing.bmp -o " + folder), 1);
  EXPECT_EQ(RunDemo("--bogus"), 2);
  std::system(("rm -rf " + folder).c_str());
}

}  // namespace
