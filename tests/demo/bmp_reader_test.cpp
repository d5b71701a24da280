// The demo host's BMP reading and file writing, seen as a user runs it: a
// table of BMP headers it must take or refuse (with a message naming what is
// not taken), and outputs it cannot write, refused before any work with
// nothing left behind.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kDemo = std::string(PELORIN_BINARY_DIR) + "/demo/pelorin_demo";

// Eight pixels fill 24 bytes at 24 bits and 32 bytes at 32 bits, so the rows of these files need
// no padding.
constexpr int32_t kWidth = 8, kHeight = 6;
constexpr uint32_t kBiRgb = 0, kBiRle8 = 1, kBiBitfields = 3, kBiJpeg = 4;
constexpr uint32_t kStandardMasks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};

// Channel c of pixel (x, y), y = 0 the top row; channel 3 is alpha.
uint8_t Sample(int32_t x, int32_t y, int32_t c) {
  // Within a channel no two pixels share a value: a row adds 37, more than the 35 that the last
  // column adds, and 37 * 5 + 5 * 7 = 220 stays below 256. Flipped or shifted pictures therefore
  // show up in the comparison.
  return static_cast<uint8_t>(37 * y + 5 * x + 60 * c + 1);
}

// A BMP file's header words; the pixels follow from the model.
struct BmpLayout {
  // The defaults describe a file the demo takes, so a refused case changes just the fields it is
  // about.
  uint32_t infoSize = 40;
  uint16_t bits = 24;
  uint32_t compression = kBiRgb;
  bool topDown = false;
  uint32_t masks[4] = {kStandardMasks[0], kStandardMasks[1], kStandardMasks[2], kStandardMasks[3]};
  int32_t width = kWidth;
  int32_t height = kHeight;  // rows in the file; negative when topDown
  uint16_t planes = 1;
  int64_t offset = -1;  // the pixel data offset; -1: right after the header
  size_t keepBytes = SIZE_MAX;  // the file cut to this many bytes
};

// Writes the low bytes of v in little-endian order and grows the buffer when needed, so a write at
// b->size() appends.
void Put(std::vector<uint8_t>* b, size_t at, uint32_t v, int bytes) {
  if (b->size() < at + bytes) b->resize(at + bytes);
  for (int i = 0; i < bytes; ++i) (*b)[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Rows of the model in the file's order, 4-byte aligned.
std::vector<uint8_t> ModelRows(int32_t bits, bool topDown, int32_t rows) {
  // Bits are rounded up to whole 32-bit words, then turned into bytes: 24 * 8 + 31 = 223, 223 / 32
  // = 6 words, 24 bytes.
  const size_t stride = (static_cast<size_t>(bits) * kWidth + 31) / 32 * 4;
  std::vector<uint8_t> out(stride * rows, 0);
  for (int32_t r = 0; r < rows; ++r) {
    // A bottom-up file starts with the lowest row: of 6 rows, file row 0 holds y = 5.
    const int32_t y = topDown ? r : rows - 1 - r;
    for (int32_t x = 0; x < kWidth; ++x) {
      for (int32_t c = 0; c < bits / 8; ++c) out[r * stride + x * bits / 8 + c] = Sample(x, y, c);
    }
  }
  return out;
}

// The order matters: the masks may lengthen the header, the pixel offset follows from its final
// length, the size field counts the pixels, and the cut comes last.
std::vector<uint8_t> MakeBmp(const BmpLayout& s) {
  // 14 bytes of file header, then the info header.
  std::vector<uint8_t> b(14 + s.infoSize, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put(&b, 14, s.infoSize, 4);
  Put(&b, 18, static_cast<uint32_t>(s.width), 4);
  Put(&b, 22, static_cast<uint32_t>(s.topDown ? -s.height : s.height), 4);
  Put(&b, 26, s.planes, 2);
  Put(&b, 28, s.bits, 2);
  Put(&b, 30, s.compression, 4);
  // Longer headers hold four masks inside themselves, from byte 54. A 40-byte header has no room
  // for them, so with BI_BITFIELDS three follow it, without alpha, and the pixels start at 14 + 40
  // + 12 = 66.
  if (s.infoSize >= 56) {
    for (int i = 0; i < 4; ++i) Put(&b, 54 + 4 * i, s.masks[i], 4);
  } else if (s.compression == kBiBitfields) {
    for (int i = 0; i < 3; ++i) Put(&b, b.size(), s.masks[i], 4);
  }
  const size_t offset = s.offset >= 0 ? static_cast<size_t>(s.offset) : b.size();
  Put(&b, 10, static_cast<uint32_t>(offset), 4);
  // A zero or negative height writes no rows, so the model is never asked for a negative count.
  const int32_t rows = s.height > 0 ? s.height : 0;
  // Depths other than 32 get 24-bit rows; the 8- and 16-bit files serve only as refused cases.
  std::vector<uint8_t> pixels = ModelRows(s.bits == 32 ? 32 : 24, s.topDown, rows);
  // An offset past the header leaves a gap of zeros, while one inside the header leaves the buffer
  // as long as it was.
  b.resize(std::max(b.size(), offset));
  b.insert(b.end(), pixels.begin(), pixels.end());
  // Written before the cut, so a shortened file still states its full length.
  Put(&b, 2, static_cast<uint32_t>(b.size()), 4);
  if (s.keepBytes < b.size()) b.resize(s.keepBytes);
  return b;
}

class Scratch {
 public:
  Scratch() {
    char name[] = "/tmp/pelorin_bmp_test_XXXXXX";
    // The path stays empty when the folder could not be made. The tests assert on that before they
    // use it, and the destructor then removes nothing.
    if (mkdtemp(name) != nullptr) path_ = name;
  }
  ~Scratch() {
    // Write permission is restored first, since rm cannot empty a folder that lacks it.
    if (!path_.empty()) std::system(("chmod -R u+w " + path_ + "; rm -rf " + path_).c_str());
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Buffered bytes may reach the disk only at fclose, so its result counts too. It is called
  // first, so the file is closed even after a short write.
  return std::fclose(f) == 0 && ok;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return bytes;
  // c is an int so that a 0xFF byte is not taken for EOF.
  for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(f);
  return bytes;
}

std::string ReadText(const std::string& path) {
  std::vector<uint8_t> bytes = ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// Every name in a folder, hidden ones included.
std::set<std::string> Entries(const std::string& folder) {
  // A folder that cannot be opened gives an empty set, the same as an empty folder, so the tests
  // for nothing written pass in both cases.
  std::set<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.insert(name);
    }
    closedir(dir);
  }
  return names;
}

struct DemoRun {
  int status = -1;
  std::string out, err;
};

// Runs the demo with `arguments`; `prefix` goes before it in the shell
// (limits, ignored signals). Its output is kept outside the folders tested.
DemoRun RunDemo(const std::string& arguments, const std::string& prefix = "") {
  Scratch logs;
  const std::string out = logs.path() + "/out", err = logs.path() + "/err";
  // exec puts the demo in the inner shell's place, so it runs under the limits and ignored signals
  // the prefix has set. The arguments sit inside double quotes, where single quotes such as those
  // of the trap survive.
  const std::string command =
      "sh -c \"" + prefix + " exec " + kDemo + " " + arguments + "\" >" + out + " 2>" + err;
  DemoRun run;
  int status = std::system(command.c_str());
  // -1 stands for a run that did not exit normally and matches no status the tests expect.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadText(out);
  run.err = ReadText(err);
  return run;
}

struct TakenCase {
  const char* name;
  BmpLayout layout;
};

BmpLayout Taken(uint32_t infoSize, uint16_t bits, uint32_t compression, bool topDown,
              uint32_t alphaMask = kStandardMasks[3]) {
  BmpLayout s;
  s.infoSize = infoSize;
  s.bits = bits;
  s.compression = compression;
  s.topDown = topDown;
  // Reaches the file only with headers of 56 bytes or more; a 40-byte header carries no alpha
  // mask.
  s.masks[3] = alphaMask;
  return s;
}

void PrintTo(const TakenCase& c, std::ostream* os) { *os << c.name; }

class BmpTaken : public testing::TestWithParam<TakenCase> {};

// The picture goes through the import and comes out as the export: a
// bottom-up BMP with a 40-byte header, the same pixels at the same depth.
TEST_P(BmpTaken, ImportsThePictureAsTheFileDescribesIt) {
  const BmpLayout& layout = GetParam().layout;
  Scratch scratch;
  ASSERT_FALSE(scratch.path().empty());
  const std::string input = scratch.path() + "/in.bmp";
  ASSERT_TRUE(WriteBytes(input, MakeBmp(layout)));
  // The result folder is not made beforehand: the demo has to create it, and at the end it may
  // hold the export alone, with no temporary file.
  const std::string output = scratch.path() + "/result/export.bmp";
  DemoRun run = RunDemo(input + " -o " + output);
  ASSERT_EQ(run.status, 0) << run.err;

  std::vector<uint8_t> got = ReadBytes(output);
  // Expected bottom-up whatever the input's order, so a top-down file passes only if its rows were
  // reversed. At 32 bits the fourth byte is compared as well, even where the alpha mask is 0.
  std::vector<uint8_t> rows = ModelRows(layout.bits, /*topDown=*/false, kHeight);
  // 54 is the 14-byte file header plus the 40-byte info header; 24-bit pictures make 54 + 144 =
  // 198 bytes.
  ASSERT_EQ(got.size(), 54 + rows.size());
  // One byte of each field is enough, as the expected values are all below 256.
  EXPECT_EQ(got[28], layout.bits);
  EXPECT_EQ(got[18], kWidth);
  EXPECT_EQ(got[22], kHeight);
  EXPECT_EQ(std::vector<uint8_t>(got.begin() + 54, got.end()), rows);
  EXPECT_EQ(Entries(scratch.path() + "/result"), std::set<std::string>{"export.bmp"});
}

// Each header size appears with both row orders.
INSTANTIATE_TEST_SUITE_P(
    Demo, BmpTaken,
    testing::Values(TakenCase{"Info40Rgb24BottomUp", Taken(40, 24, kBiRgb, false)},
                    TakenCase{"Info40Rgb24TopDown", Taken(40, 24, kBiRgb, true)},
                    TakenCase{"Info40Rgb32BottomUp", Taken(40, 32, kBiRgb, false)},
                    TakenCase{"Info40Bitfields32TopDown", Taken(40, 32, kBiBitfields, true)},
                    TakenCase{"Info108Rgb24TopDown", Taken(108, 24, kBiRgb, true)},
                    TakenCase{"Info108Bitfields32BottomUp", Taken(108, 32, kBiBitfields, false)},
                    TakenCase{"Info124Rgb24BottomUp", Taken(124, 24, kBiRgb, false)},
                    TakenCase{"Info124Rgb32TopDown", Taken(124, 32, kBiRgb, true)},
                    TakenCase{"Info124Bitfields32NoAlphaTopDown",
                              Taken(124, 32, kBiBitfields, true, 0)}),
    [](const testing::TestParamInfo<TakenCase>& info) { return std::string(info.param.name); });

struct RefusedCase {
  const char* name;
  std::vector<uint8_t> file;
  // The start of the text expected after the file's name; it may stop short of the full message.
  const char* message;
};

// The layout is taken by value, so a change made for one case does not reach the next.
template <class Change>
std::vector<uint8_t> Changed(BmpLayout layout, Change change) {
  change(layout);
  return MakeBmp(layout);
}

// A default file is 54 + 24 * 6 = 198 bytes long. RowsCut keeps 54 + 120 + 10 = 184 of them, so
// the last row is incomplete, and OffsetPastEnd keeps 300 bytes while its header still points to
// 100000.
std::vector<RefusedCase> RefusedCases() {
  return {
      {"NotBmp", {'P', 'N', 'G', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0}, "not a BMP file"},
      {"CoreHeader", Changed({}, [](BmpLayout& s) { s.infoSize = 12; }),
       "a 12-byte info header is not taken (40, 108 and 124 bytes are)"},
      {"Info64Header", Changed({}, [](BmpLayout& s) { s.infoSize = 64; }),
       "a 64-byte info header is not taken"},
      {"EndsInHeader", Changed({}, [](BmpLayout& s) { s.keepBytes = 30; }),
       "the file ends inside its header"},
      {"BitfieldMasksMissing",
       Changed({}, [](BmpLayout& s) {
         s.bits = 32;
         s.compression = kBiBitfields;
         // The cut falls between the end of the info header at 54 and the end of the masks at 66.
         s.keepBytes = 60;
       }),
       "the file ends inside its header"},
      {"TwoPlanes", Changed({}, [](BmpLayout& s) { s.planes = 2; }),
       "2 colour planes are not taken (1 is)"},
      {"Bits16", Changed({}, [](BmpLayout& s) { s.bits = 16; }),
       "16-bit pixels are not taken (24 and 32 bits are)"},
      {"Bits8", Changed({}, [](BmpLayout& s) { s.bits = 8; }), "8-bit pixels are not taken"},
      {"Rle8", Changed({}, [](BmpLayout& s) { s.compression = kBiRle8; }),
       "24-bit BI_RLE8 pixels are not taken (BI_RGB, and BI_BITFIELDS with 32 bits, are)"},
      {"Bitfields24", Changed({}, [](BmpLayout& s) { s.compression = kBiBitfields; }),
       "24-bit BI_BITFIELDS pixels are not taken"},
      {"Jpeg32",
       Changed({}, [](BmpLayout& s) {
         s.bits = 32;
         s.compression = kBiJpeg;
       }),
       "32-bit BI_JPEG pixels are not taken"},
      {"SwappedMasks",
       Changed({}, [](BmpLayout& s) {
         s.bits = 32;
         s.compression = kBiBitfields;
         // Red and blue trade places. The 40-byte header has no alpha mask, which the message
         // shows as A 00000000.
         std::swap(s.masks[0], s.masks[2]);
       }),
       "BI_BITFIELDS masks R 000000ff G 0000ff00 B 00ff0000 A 00000000 are not taken"},
      {"OddAlphaMask",
       Changed({}, [](BmpLayout& s) {
         // A long header is needed for the alpha mask to be written at all. The taken cases cover
         // 0 and FF000000 there; this value is neither.
         s.infoSize = 124;
         s.bits = 32;
         s.compression = kBiBitfields;
         s.masks[3] = 0x0F000000;
       }),
       "BI_BITFIELDS masks R 00ff0000 G 0000ff00 B 000000ff A 0f000000 are not taken"},
      {"NarrowWidth", Changed({}, [](BmpLayout& s) { s.width = 3; }),
       "a 3x6 picture is not taken (both sides must be at least 4)"},
      {"ZeroHeight", Changed({}, [](BmpLayout& s) { s.height = 0; }), "a 8x0 picture is not taken"},
      {"LowestHeight", Changed({}, [](BmpLayout& s) { s.height = INT32_MIN; }),
       "a 8x-2147483648 picture is not taken"},
      {"OffsetPastEnd", Changed({}, [](BmpLayout& s) { s.offset = 100000; s.keepBytes = 300; }),
       "the pixel data offset 100000 lies outside the file's pixels"},
      {"OffsetInHeader", Changed({}, [](BmpLayout& s) { s.offset = 20; }),
       "the pixel data offset 20 lies outside the file's pixels"},
      {"RowsCut", Changed({}, [](BmpLayout& s) { s.keepBytes = 54 + 24 * 5 + 10; }),
       "the file is shorter than its rows"},
  };
}

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class BmpRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(BmpRefused, IsRefusedWithItsReasonAndNothingIsWritten) {
  Scratch scratch;
  ASSERT_FALSE(scratch.path().empty());
  const std::string input = scratch.path() + "/in.bmp";
  ASSERT_TRUE(WriteBytes(input, GetParam().file));
  const std::string output = scratch.path() + "/result";
  DemoRun run = RunDemo(input + " -o " + output);
  EXPECT_EQ(run.status, 1);
  // Searched for, not compared whole, since the table may hold just the start of a message.
  EXPECT_NE(run.err.find(input + ": " + GetParam().message), std::string::npos) << run.err;
  EXPECT_EQ(Entries(output), std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Demo, BmpRefused, testing::ValuesIn(RefusedCases()),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// A folder under a regular file cannot be made, by root either.
TEST(DemoOutput, AFolderThatCannotBeMadeStopsTheRunBeforeAnyWork) {
  Scratch scratch;
  ASSERT_FALSE(scratch.path().empty());
  const std::string file = scratch.path() + "/file";
  ASSERT_TRUE(WriteBytes(file, {1}));
  // One output names a folder and the other a .bmp file. Both need the folder file/sub, so both
  // must fail with the same message.
  for (const std::string& output : {file + "/sub/deeper", file + "/sub/picture.bmp"}) {
    DemoRun run = RunDemo("-o " + output);
    EXPECT_EQ(run.status, 1) << output;
    EXPECT_NE(run.err.find("cannot make folder " + file + "/sub: Not a directory"),
              std::string::npos)
        << run.err;
    // Nothing was loaded, imported or written.
    EXPECT_EQ(run.out, "") << output;
    EXPECT_EQ(Entries(scratch.path()), std::set<std::string>{"file"});
  }
}

TEST(DemoOutput, AFolderWithoutWritePermissionStopsTheRunBeforeAnyWork) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes whatever the permission bits say";
  Scratch scratch;
  ASSERT_FALSE(scratch.path().empty());
  const std::string folder = scratch.path() + "/locked";
  // Mode 0555 still lets the folder be listed, so Entries below really looks inside it.
  ASSERT_EQ(mkdir(folder.c_str(), 0555), 0);
  DemoRun run = RunDemo("-o " + folder);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot write into " + folder + ": Permission denied"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(Entries(folder), std::set<std::string>{});
}

// A write cut short (here by a file size limit, as a full disk cuts it)
// is reported with its reason and leaves neither the file nor a
// temporary one.
TEST(DemoOutput, AWriteCutShortLeavesNoFileBehind) {
  Scratch scratch;
  ASSERT_FALSE(scratch.path().empty());
  const std::string folder = scratch.path() + "/result";
  // Going past a file size limit normally kills the process with SIGXFSZ. Once ignored, a setting
  // that survives exec, the write fails with "File too large" instead and the demo can report it
  // and clean up.
  DemoRun run = RunDemo("-o " + folder, "trap '' XFSZ; ulimit -f 100;");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot write " + folder + "/test_picture_export.bmp: File too large"),
            std::string::npos)
      << run.err;
  // The folder itself may remain, but no file in it, hidden ones included.
  EXPECT_EQ(Entries(folder), std::set<std::string>{});
}

}  // namespace
