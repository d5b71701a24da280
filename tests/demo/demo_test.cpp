#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <string>
#include <vector>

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
