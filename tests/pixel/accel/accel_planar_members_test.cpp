// The MMX and SSE converters from planar 4:2:0 and the converters from
// NV12, bit for bit against their models (support/accel_models.h): every
// member of one table on widths around every group size, heights down to
// zero and negative, both stride signs, rows at odd offsets and buffers
// against guard pages (at the image's ends or at every row), the MMX state
// empty after every call. Then the NV12 sources with every row outside
// their areas unreadable, and the worked frames of the rules.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "pixel/core/cpu_features.h"
#include "pixel/planar/nv12_convert.h"
#include "pixel/planar/planar_convert.h"
#include "support/accel_models.h"
#include "support/fenced_image.h"
#include "support/guarded_buffer.h"
#include "support/mmx_state.h"

namespace pelorin {
namespace {

namespace models = test::models;
using models::Format;
using test::IsPlanes;
using test::FencedImage;
using test::GuardedBuffer;
using test::GuardSide;
using test::Random;
using test::RowFence;

// A member by its own name and argument list.
struct Member {
  // The spelling matters: it is the key for models::FindMemberModel, the argument of MemberNamed
  // and the name of the parameterized test.
  const char* name;
  // Exactly one of the three pointers is set in each entry of kMembers. RunPlanarCase and
  // Frame::Convert test fromYuv420Key first and otherwise call fromYuv420, so neither may be
  // handed an entry that has only rows.
  models::FromYuv420Model fromYuv420 = nullptr;
  models::FromYuv420KeyModel fromYuv420Key = nullptr;
  models::RowsModel rows = nullptr;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const Member& m, std::ostream* os) { *os << m.name; }

#define PELORIN_PLANAR(name) Member{#name, name, nullptr, nullptr}
#define PELORIN_KEY(name) Member{#name, nullptr, name, nullptr}
#define PELORIN_ROWS(name) Member{#name, nullptr, nullptr, name}
// The suffix is pasted on before PELORIN_PLANAR is expanded, so the string made there is the whole
// function name. Each use adds twelve entries.
#define PELORIN_PLANAR_FAMILY(suffix)                                                       \
  PELORIN_PLANAR(ConvertYuv420ToYv12##suffix), PELORIN_PLANAR(ConvertYuv420ToI420##suffix), \
      PELORIN_PLANAR(ConvertYuv420ToYuy2##suffix),                                          \
      PELORIN_PLANAR(ConvertYuv420ToYvyu##suffix),                                          \
      PELORIN_PLANAR(ConvertYuv420ToUyvy##suffix),                                          \
      PELORIN_PLANAR(ConvertYuv420ToVyuy##suffix),                                          \
      PELORIN_PLANAR(ConvertYuv420ToRgb32##suffix),                                         \
      PELORIN_PLANAR(ConvertYuv420ToRgb24##suffix),                                         \
      PELORIN_PLANAR(ConvertYuv420ToRgb565##suffix),                                        \
      PELORIN_PLANAR(ConvertYuv420ToRgb555##suffix),                                        \
      PELORIN_PLANAR(ConvertYuv420ToRgb32Luma##suffix),                                     \
      PELORIN_PLANAR(ConvertYuv420ToNv12##suffix)

// Three families of twelve, the key writer and four NV12 sources make 41 entries. The table test
// below compares this with the models, so a member added on one side alone fails there.
const Member kMembers[] = {
    PELORIN_PLANAR_FAMILY(Mmx),
    PELORIN_KEY(ConvertYuv420ToRgb32LumaKeyMmx),
    PELORIN_PLANAR_FAMILY(DeinterlaceMmx),
    PELORIN_PLANAR_FAMILY(DeinterlaceSse),
    PELORIN_ROWS(ConvertNv12ToRgb24C),
    PELORIN_ROWS(ConvertNv12FieldsToRgb24C),
    PELORIN_ROWS(ConvertNv12ToRgb24Mmx),
    PELORIN_ROWS(ConvertNv12FieldsToRgb24Mmx),
};

// An unknown name is a non-fatal failure, and the first entry is returned only so that the
// reference stays valid. The test goes on with the wrong member but is already marked as failed.
const Member& MemberNamed(const std::string& name) {
  for (const Member& m : kMembers) {
    if (name == m.name) return m;
  }
  ADD_FAILURE() << "no member " << name;
  return kMembers[0];
}

// Like MemberNamed, this records the failure and falls back to the first model, so callers can use
// the reference without a null check.
const models::MemberModel& ModelOf(const Member& m) {
  const models::MemberModel* model = models::FindMemberModel(m.name);
  EXPECT_NE(model, nullptr) << m.name;
  return model ? *model : models::MemberModels().front();
}

bool IsNv12Source(Format f) { return f == Format::Nv12 || f == Format::Nv12Fields; }
// The widening to 64 bits comes before the negation, because negating INT32_MIN in 32 bits would
// overflow. That height gives 2147483648.
uint32_t Abs(int32_t h) { return h < 0 ? uint32_t(-int64_t(h)) : uint32_t(h); }

// The table holds exactly the modelled members of these families.
TEST(AccelPlanarMembers, TheTableHoldsEveryModelledMemberOfTheseFamilies) {
  size_t modelled = 0;
  for (const models::MemberModel& model : models::MemberModels()) {
    // Scalar planar converters stay out of this table, while sources in NV12 belong to it in every
    // instruction set, the C ones included.
    const bool planarAccel = model.source == Format::Yuv420 && model.isa != models::Isa::C;
    if (!planarAccel && !IsNv12Source(model.source)) continue;
    ++modelled;
    EXPECT_EQ(std::string(MemberNamed(model.name).name), model.name);
  }
  // The lookups above catch a modelled member absent from the table; the equal count catches a
  // table entry that no model calls for.
  EXPECT_EQ(modelled, std::size(kMembers));
}

// ---------------------------------------------------------------------------
// One case: the member and its model on the same fenced sources, each into
// its own copy of the same destination.

GuardSide SideFor(bool upward) { return upward ? GuardSide::Before : GuardSide::After; }

// The bytes a plane member's layout reaches at destination stride `stride`.
size_t PlaneBytes(Format f, uint32_t width, uint32_t rows, size_t stride) {
  // Halves round down, so an odd last column or row has no chroma, and a frame one pixel wide or
  // one row high ends with its luma.
  const size_t cw = width / 2, crows = rows / 2;
  // The test for zero comes first because rows is unsigned: rows - 1 would wrap to a huge count on
  // an empty frame.
  size_t end = rows && width ? (rows - 1) * stride + width : 0;
  if (crows && cw) {
    if (f == Format::Nv12) {
      // Chroma starts at the luma height rounded up to 16. For 10 by 6 at stride 15, luma ends at
      // byte 85, the three chroma rows are rows 16 to 18, and the end is 18 * 15 + 10 = 280.
      end = std::max(end, ((rows + 15) / 16 * 16 + crows - 1) * stride + 2 * cw);
    } else {
      // The second chroma plane starts a quarter of the luma area after the first, and each has
      // half the stride, both rounded down. For 10 by 6 at stride 15, a is 90, the last plane
      // starts at 90 + 22 = 112, and its third row ends at 112 + 2 * 7 + 5 = 131.
      const size_t a = rows * stride;
      end = std::max(end, a + a / 4 + (crows - 1) * (stride / 2) + cw);
    }
  }
  return end;
}

::testing::AssertionResult SameBytes(const uint8_t* actual, const uint8_t* expected,
                                     size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) {
    if (actual[i] != expected[i]) {
      return ::testing::AssertionFailure() << "byte " << i << " is " << int(actual[i])
                                           << ", expected " << int(expected[i]);
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameRows(const FencedImage& actual, const FencedImage& expected,
                                    bool upward) {
  // Both images are read in the same direction, so the row number in a message counts in the order
  // in which the converter walked them.
  const auto a = actual.Read(upward), e = expected.Read(upward);
  for (size_t r = 0; r < e.size(); ++r) {
    for (size_t x = 0; x < e[r].size(); ++x) {
      if (a[r][x] != e[r][x]) {
        return ::testing::AssertionFailure() << "row " << r << " byte " << x << " is "
                                             << int(a[r][x]) << ", expected " << int(e[r][x]);
      }
    }
  }
  // The comparison above sees only bytes inside the rows. A stray write into the padding between
  // them shows up here.
  if (!actual.CanariesIntact()) return ::testing::AssertionFailure() << "wrote outside its rows";
  return ::testing::AssertionSuccess();
}

// Reaches only the key writer. Random luma falls on both sides of the middle value, so both key
// results occur.
constexpr uint32_t kThreshold = 128;

// Runs the model and the member on the same sources and compares the two destinations. Failures
// are non-fatal and do not name the case; the caller's trace does that, and the caller decides
// whether to stop.
void RunPlanarCase(const Member& m, const models::MemberModel& model, uint32_t width,
                   int32_t height, bool upward, RowFence fence, Random& random) {
  const uint32_t rows = Abs(height);
  // A block writer may read only the luma rows of its row pairs.
  const uint32_t lumaRows = IsPlanes(model.dest) ? rows : rows / 2 * 2;
  // With negative strides the rows are walked towards lower addresses, so the guard page goes in
  // front of the image, where running on too far would land.
  const GuardSide side = SideFor(upward);
  // The paddings of 3 and 1 keep the rows from settling on one alignment. U and V must have the
  // same shape, since the converters take a single chroma stride and are given that of U.
  FencedImage y(width, lumaRows, 3, side, fence), u(width / 2, rows / 2, 1, side, fence),
      v(width / 2, rows / 2, 1, side, fence);
  y.FillRandom(random), u.FillRandom(random), v.FillRandom(random);
  // Generic, so that one argument list serves the model's pointers and the member's. The caller
  // passes both pointers, and a non-null key pointer selects the form with the threshold.
  auto call = [&](auto fromYuv420, auto fromYuv420Key, uint8_t* dst, int32_t dstStride) {
    if (fromYuv420Key) {
      fromYuv420Key(dst, dstStride, y.Origin(upward), u.Origin(upward), v.Origin(upward),
                    y.Stride(upward), u.Stride(upward), width, height, kThreshold);
    } else {
      fromYuv420(dst, dstStride, y.Origin(upward), u.Origin(upward), v.Origin(upward),
                 y.Stride(upward), u.Stride(upward), width, height);
    }
  };
  // Both destinations are filled from this one seed. Bytes that neither call writes therefore
  // compare equal, and a byte written by just one of them shows as a difference unless it happens
  // to match the fill.
  const uint64_t fill = random.Next();
  if (IsPlanes(model.dest)) {
    // Planes go into one block with a positive stride, whatever `upward` says; here that flag
    // turns only the sources around. The buffer ends at the last byte the layout reaches.
    const size_t stride = width + 5;
    const size_t bytes = PlaneBytes(model.dest, width, rows, stride);
    GuardedBuffer actual(bytes), expected(bytes);
    Random(fill).Fill(actual.data(), bytes);
    Random(fill).Fill(expected.data(), bytes);
    call(model.fromYuv420, model.fromYuv420Key, expected.data(), int32_t(stride));
    call(m.fromYuv420, m.fromYuv420Key, actual.data(), int32_t(stride));
    // MMX registers share the x87 register file, and without an emms at the end later
    // floating-point code gets wrong results. The check follows the member's call directly, before
    // anything else could clear the state.
    EXPECT_TRUE(test::X87ArithmeticWorks()) << "the MMX state is left full";
    EXPECT_TRUE(SameBytes(actual.data(), expected.data(), bytes));
  } else {
    const size_t rowBytes = models::RowBytes(model.dest, width);
    FencedImage actual(rowBytes, rows, 5, side, fence), expected(rowBytes, rows, 5, side, fence);
    Random a(fill), e(fill);
    actual.FillRandom(a), expected.FillRandom(e);
    call(model.fromYuv420, model.fromYuv420Key, expected.Origin(upward), expected.Stride(upward));
    call(m.fromYuv420, m.fromYuv420Key, actual.Origin(upward), actual.Stride(upward));
    EXPECT_TRUE(test::X87ArithmeticWorks()) << "the MMX state is left full";
    EXPECT_TRUE(SameRows(actual, expected, upward));
  }
  // The sources are inputs, so a changed canary here means a write through a source pointer.
  EXPECT_TRUE(y.CanariesIntact() && u.CanariesIntact() && v.CanariesIntact());
}

void RunNv12Case(const Member& m, const models::MemberModel& model, uint32_t width,
                 int32_t height, bool upward, RowFence fence, Random& random) {
  const uint32_t rows = Abs(height);
  const GuardSide side = SideFor(upward);
  // Luma and chroma lie in one image with one stride, and the model's layout says how many rows
  // that takes for a progressive frame or for two fields.
  FencedImage src(width, models::Nv12SourceRows(model.source, rows), 3, side, fence);
  src.FillRandom(random);
  FencedImage actual(3 * size_t(width), rows, 5, side, fence),
      expected(3 * size_t(width), rows, 5, side, fence);
  // As in RunPlanarCase, one seed fills both destinations so that untouched bytes agree.
  const uint64_t fill = random.Next();
  Random a(fill), e(fill);
  actual.FillRandom(a), expected.FillRandom(e);
  model.rows(expected.Origin(upward), expected.Stride(upward), src.Origin(upward),
             src.Stride(upward), width, height);
  m.rows(actual.Origin(upward), actual.Stride(upward), src.Origin(upward), src.Stride(upward),
         width, height);
  EXPECT_TRUE(test::X87ArithmeticWorks()) << "the MMX state is left full";
  EXPECT_TRUE(SameRows(actual, expected, upward));
  EXPECT_TRUE(src.CanariesIntact());
}

class EveryMember : public ::testing::TestWithParam<Member> {};

// Stops at the first failing case of a member, which says enough.
TEST_P(EveryMember, MatchesItsModelOnEverySizeSignAndFence) {
  // Every test here that calls a converter runs this first; the table test calls none and goes
  // without it.
  InitPixelFunctions();
  const Member& m = GetParam();
  const models::MemberModel& model = ModelOf(m);
  // 45 widths, 21 heights, two stride signs and two fences make 3780 cases for each member.
  // Heights 16 and 17 lie on either side of the step where the chroma plane of an Nv12 destination
  // moves from row 16 to row 32.
  std::vector<uint32_t> widths;
  for (uint32_t w = 0; w <= 40; ++w) widths.push_back(w);
  for (uint32_t w = 63; w <= 66; ++w) widths.push_back(w);
  std::vector<int32_t> heights = {16, 17};
  for (int32_t h = -9; h <= 9; ++h) heights.push_back(h);
  // The seed comes from the member's name and not from its place in the table, so reordering the
  // table leaves each member's data alone. Setting the low bit keeps the seed from being zero.
  Random random(uint64_t(std::hash<std::string>{}(m.name)) | 1);
  for (RowFence fence : {RowFence::Ends, RowFence::EveryRow}) {
    for (uint32_t width : widths) {
      for (int32_t height : heights) {
        for (bool upward : {false, true}) {
          // The checks inside the run functions do not know the case, so this trace is what puts
          // width, height, direction and fence into a failure message.
          SCOPED_TRACE(std::string(m.name) + " width " + std::to_string(width) + " height " +
                       std::to_string(height) + (upward ? " negative strides" : "") +
                       (fence == RowFence::EveryRow ? " every row fenced" : ""));
          if (IsNv12Source(model.source)) {
            RunNv12Case(m, model, width, height, upward, fence, random);
          } else {
            RunPlanarCase(m, model, width, height, upward, fence, random);
          }
          // The run functions fail with EXPECT and return normally, so the loops have to be left
          // here.
          if (::testing::Test::HasFailure()) return;
        }
      }
    }
  }
}

// GoogleTest wants unique test names made of letters, digits and underscores, which C++ function
// names satisfy.
INSTANTIATE_TEST_SUITE_P(AccelPlanarMembers, EveryMember, ::testing::ValuesIn(kMembers),
                         [](const ::testing::TestParamInfo<Member>& info) {
                           return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------
// The NV12 sources read nothing but their areas: rows a page long, every
// row outside the luma rows of whole row pairs and the chroma rows the
// frame holds unreadable.

size_t PageSize() { return size_t(sysconf(_SC_PAGESIZE)); }

// Rows start out unreadable and are opened one by one, so touching a row that was not opened
// faults at once. A row owns a whole page, which means only a wrong row is caught here; running
// past the width is left to the fenced images of RunNv12Case.
class PagedRows {
 public:
  explicit PagedRows(size_t rows) : rows_(std::max<size_t>(rows, 1)) {
    // Two extra pages stay closed around the rows. Three rows take five pages: rows 0 to 2 are
    // pages 1 to 3, and pages 0 and 4 fence them.
    length_ = (rows_ + 2) * PageSize();
    void* m = mmap(nullptr, length_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) throw std::bad_alloc();
    map_ = static_cast<uint8_t*>(m);
  }
  ~PagedRows() { munmap(map_, length_); }
  // A copy would unmap the same pages a second time.
  PagedRows(const PagedRows&) = delete;
  PagedRows& operator=(const PagedRows&) = delete;

  // Makes the row accessible and gives it a pattern that depends on column and row, so that
  // reading a neighbouring open row changes the result.
  void Open(size_t r) {
    uint8_t* row = Row(r);
    mprotect(row, PageSize(), PROT_READ | PROT_WRITE);
    for (size_t i = 0; i < PageSize(); ++i) row[i] = uint8_t(i * 31 + r);
  }
  uint8_t* Row(size_t r) { return map_ + (r + 1) * PageSize(); }
  int32_t Stride() const { return int32_t(PageSize()); }

 private:
  size_t rows_, length_ = 0;
  uint8_t* map_ = nullptr;
};

TEST(AccelPlanarMembers, Nv12SourcesReadOnlyTheirAreas) {
  InitPixelFunctions();
  std::vector<int32_t> heights;
  // 480 splits into fields of 240 rows and 482 into fields of 241, so both an even and an odd
  // field height occur among the tall frames.
  for (int32_t h : {0, 1, 2, 3, 4, 5, 6, 7, 480, 482}) {
    heights.push_back(h);
    heights.push_back(-h);
  }
  for (const char* name : {"ConvertNv12ToRgb24C", "ConvertNv12ToRgb24Mmx",
                           "ConvertNv12FieldsToRgb24C", "ConvertNv12FieldsToRgb24Mmx"}) {
    const Member& m = MemberNamed(name);
    const Format from = ModelOf(m).source;
    for (int32_t h : heights) {
      for (uint32_t w : {7u, 18u}) {
        SCOPED_TRACE(std::string(name) + " height " + std::to_string(h) + " width " +
                     std::to_string(w));
        const uint32_t rows = Abs(h);
        PagedRows src(models::Nv12SourceRows(from, rows));
        if (from == Format::Nv12) {
          // For 5 rows this opens luma rows 0 to 3 and leaves row 4 closed; the next line opens
          // chroma rows 5 and 6, directly after all the luma rows.
          for (uint32_t r = 0; r < rows / 2 * 2; ++r) src.Open(r);
          for (uint32_t r = 0; r < rows / 2; ++r) src.Open(rows + r);
        } else {
          // Each field has its own luma and chroma area. The model's layout gives their first rows
          // and how many rows of each may be read.
          const models::Nv12FieldAreas a = models::Nv12FieldsLayout(rows);
          for (uint32_t r = 0; r < a.lumaRowsRead; ++r) src.Open(a.field1Luma + r), src.Open(a.field2Luma + r);
          for (uint32_t r = 0; r < a.chromaRowsRead; ++r)
            src.Open(a.field1Chroma + r), src.Open(a.field2Chroma + r);
        }
        // Strides are positive throughout this test; the sign of the height picks which side of
        // the destination is guarded.
        FencedImage actual(3 * w, rows, 0, SideFor(h < 0)), expected(3 * w, rows, 0, SideFor(h < 0));
        // The model reads the same paged source, so it is held to the same areas as the member.
        ModelOf(m).rows(expected.row(0), expected.stride(), src.Row(0), src.Stride(), w, h);
        m.rows(actual.row(0), actual.stride(), src.Row(0), src.Stride(), w, h);
        EXPECT_TRUE(SameRows(actual, expected, false));
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Worked frames: flat planes and whole rows of one value, tight strides.

struct Frame {
  // Each list entry becomes a whole row of that value, and chroma needs one entry for every two
  // luma rows. Width 10 with luma {235, 235} and one U and one V entry gives 20 luma bytes and 5
  // of each chroma.
  uint32_t width, rows;
  std::vector<uint8_t> y, u, v;
  // Luma by row, chroma by chroma row.
  Frame(uint32_t w, std::vector<uint8_t> lumaRows, std::vector<uint8_t> uRows,
        std::vector<uint8_t> vRows)
      : width(w), rows(uint32_t(lumaRows.size())) {
    for (uint8_t value : lumaRows) y.insert(y.end(), w, value);
    for (uint8_t value : uRows) u.insert(u.end(), w / 2, value);
    for (uint8_t value : vRows) v.insert(v.end(), w / 2, value);
  }
  // Takes a planar or key member by name; the NV12 sources have neither pointer. The stride is in
  // bytes and must cover a destination row. The 0xEE fill makes bytes left unwritten stand out,
  // and the threshold reaches only the key writer.
  std::vector<uint8_t> Convert(const char* name, size_t stride, uint32_t threshold = 0) const {
    const Member& m = MemberNamed(name);
    std::vector<uint8_t> out(stride * rows, 0xEE);
    if (m.fromYuv420Key) {
      m.fromYuv420Key(out.data(), int32_t(stride), y.data(), u.data(), v.data(), int32_t(width),
                      int32_t(width / 2), width, int32_t(rows), threshold);
    } else {
      m.fromYuv420(out.data(), int32_t(stride), y.data(), u.data(), v.data(), int32_t(width),
                   int32_t(width / 2), width, int32_t(rows));
    }
    return out;
  }
};

TEST(AccelPlanarMembers, TruncatingPackedGroupsOfAFlatFrame) {
  InitPixelFunctions();
  const Frame f(24, {201, 201, 201, 201}, {201, 201}, {201, 201});
  const std::vector<uint8_t> out = f.Convert("ConvertYuv420ToYuy2DeinterlaceMmx", 48);
  for (uint32_t r = 0; r < 4; ++r) {
    for (uint32_t x = 0; x < 24; ++x) {
      const uint8_t* pair = &out[r * 48 + 4 * (x / 2)];
      // The first 16 of the 24 pixels go through groups, the other 8 through the pairs left over.
      const bool group = x < 16;
      // The value 200 fits halving before adding: 201 gives 100 + 100. Only rows 1 and 2 have
      // neighbours on both sides and are blended; the edge rows keep luma 201.
      EXPECT_EQ(pair[x % 2 ? 2 : 0], (r == 1 || r == 2) && group ? 200 : 201) << r << ", " << x;
      // Chroma loses its odd bit in every row of a group, edge rows included, unlike luma.
      EXPECT_EQ(pair[1], group ? 200 : 201) << r << ", " << x;
      EXPECT_EQ(pair[3], group ? 200 : 201) << r << ", " << x;
    }
  }
}

// Pixels x0..x1 of destination row `row`: B, G, R and the fourth byte.
struct PixelRun {
  // x1 is inclusive: 0 to 7 is a group of eight pixels, 8 to 9 the pair after it.
  uint32_t row, x0, x1;
  uint8_t expected[4];
};

struct PixelCase {
  const char* member;
  uint32_t width;
  std::vector<uint8_t> luma, u, v;
  std::vector<PixelRun> runs;
};

TEST(AccelPlanarMembers, WorkedPixelsOfGroupsAndLeftoverPairs) {
  InitPixelFunctions();
  const std::vector<uint8_t> grey4(4, 128), grey6(6, 128);
  const PixelCase cases[] = {
      // The six-bit arithmetic in groups, the tables in the pairs left over.
      {"ConvertYuv420ToRgb32Mmx", 10, {235, 235}, {128}, {128},
       {{0, 0, 7, {253, 253, 253, 0}}, {1, 8, 9, {254, 254, 254, 0}}}},
      // Edge chroma: the groups average two rows (truncating: 150), the
      // pairs left over take chroma row 0 (100).
      {"ConvertYuv420ToRgb32DeinterlaceMmx", 10, grey4, {100, 200}, {100, 200},
       {{0, 0, 7, {173, 103, 164, 0}}, {2, 0, 7, {173, 103, 164, 0}},
        {3, 8, 9, {73, 164, 85, 0}}, {0, 8, 9, {73, 164, 85, 0}}}},
      // Rounding averages of SSE: U 105 in the first pair's groups, U 100
      // in its leftover pair; U 110 inside; U 115 and 110 in the last pair.
      {"ConvertYuv420ToRgb32DeinterlaceSse", 18, grey6, {100, 110, 120}, {128, 128, 128},
       {{1, 0, 15, {83, 138, 129, 0}},
        {0, 16, 17, {73, 141, 130, 0}},
        {2, 0, 15, {93, 136, 129, 0}},
        {3, 16, 17, {94, 137, 130, 0}},
        {5, 0, 15, {103, 134, 129, 0}},
        {4, 16, 17, {94, 137, 130, 0}}}},
  };
  for (const PixelCase& c : cases) {
    const Frame f(c.width, c.luma, c.u, c.v);
    const std::vector<uint8_t> out = f.Convert(c.member, 4 * c.width);
    for (const PixelRun& run : c.runs) {
      for (uint32_t x = run.x0; x <= run.x1; ++x) {
        for (int ch = 0; ch < 4; ++ch) {
          // Rows are tight at four bytes a pixel, so row 1, pixel 8 of a frame 10 wide starts at
          // byte 40 + 32 = 72.
          EXPECT_EQ(out[run.row * 4 * c.width + 4 * x + ch], run.expected[ch])
              << c.member << " row " << run.row << " pixel " << x << " byte " << ch;
        }
      }
    }
  }
}

// The luma byte of a blended row: by truncation in MMX groups (15 where
// the leftover pair rounds to 16), by rounding everywhere in SSE; the edge
// rows keep their source luma.
TEST(AccelPlanarMembers, FourthBytesOfTheLumaWriter) {
  InitPixelFunctions();
  struct LumaCase {
    const char* member;
    std::vector<uint8_t> luma;
    uint8_t expected[4][2];  // per row: in a group, in the leftover pair
  };
  // The rounded values come from two averages in turn, first of the neighbours, then with the row
  // itself. Row 2 of {21, 10, 21, 21}: 10 and 21 give 16, and 16 with 21 gives 19, where a single
  // rounding of (10 + 2 * 21 + 21) / 4 would give 18. Truncating halves give 5 + 10 = 15, then 7 +
  // 10 = 17.
  const LumaCase cases[] = {
      {"ConvertYuv420ToRgb32LumaDeinterlaceMmx", {21, 10, 21, 21},
       {{21, 21}, {15, 16}, {17, 19}, {21, 21}}},
      {"ConvertYuv420ToRgb32LumaDeinterlaceSse", {20, 10, 20, 20},
       {{20, 20}, {15, 15}, {18, 18}, {20, 20}}},
  };
  for (const LumaCase& c : cases) {
    const Frame f(18, c.luma, {128, 128}, {128, 128});
    const std::vector<uint8_t> out = f.Convert(c.member, 72);
    for (uint32_t r = 0; r < 4; ++r) {
      EXPECT_EQ(out[r * 72 + 3], c.expected[r][0]) << c.member << " group, row " << r;
      // Pixel 16 is the first one after the block of 16 in a frame 18 wide.
      EXPECT_EQ(out[r * 72 + 4 * 16 + 3], c.expected[r][1]) << c.member << " leftover, row " << r;
    }
  }
}

TEST(AccelPlanarMembers, LumaKeyThresholdsInGroupsAndLeftoverPairs) {
  InitPixelFunctions();
  struct KeyCase {
    uint32_t threshold;
    uint8_t luma;
    uint8_t key;
  };
  // Up to 255 the key is 255 exactly where luma exceeds the threshold, so equality gives 0. The
  // two thresholds above 255 expect 255 even for luma 0, so a plain luma > threshold does not
  // describe them.
  const KeyCase cases[] = {{16, 16, 0},     {16, 17, 255},   {0, 0, 0},    {0, 1, 255},
                           {255, 255, 0},   {254, 255, 255}, {256, 0, 255}, {0xFFFFFFFFu, 0, 255},
                           {100, 101, 255}, {100, 100, 0}};
  for (const KeyCase& c : cases) {
    const Frame f(10, {c.luma, c.luma}, {128}, {128});
    const std::vector<uint8_t> out = f.Convert("ConvertYuv420ToRgb32LumaKeyMmx", 40, c.threshold);
    for (uint32_t x = 0; x < 10; ++x) {
      EXPECT_EQ(out[4 * x + 3], c.key)
          << "threshold " << c.threshold << " luma " << int(c.luma) << " pixel " << x;
    }
  }
}

// Rows that touch: each row of 8 or 16 pixels ends after its last red byte.
TEST(AccelPlanarMembers, Rgb24GroupsWriteExactlyTheirPixels) {
  InitPixelFunctions();
  for (const char* name : {"ConvertYuv420ToRgb24Mmx", "ConvertYuv420ToRgb24DeinterlaceMmx",
                           "ConvertYuv420ToRgb24DeinterlaceSse"}) {
    for (uint32_t width : {8u, 16u}) {
      // An even grey: the truncating blend keeps it; 254 by the six-bit
      // arithmetic.
      const Frame f(width, {236, 236, 236, 236}, {128, 128}, {128, 128});
      // Holds exactly four tight rows. A spill from an earlier row could be covered by the next
      // one, but nothing follows the last row inside the buffer.
      GuardedBuffer out(3 * width * 4);
      std::memset(out.data(), 0xEE, out.size());
      const Member& m = MemberNamed(name);
      m.fromYuv420(out.data(), int32_t(3 * width), f.y.data(), f.u.data(), f.v.data(),
                   int32_t(width), int32_t(width / 2), width, 4);
      for (size_t i = 0; i < out.size(); ++i) {
        ASSERT_EQ(out.data()[i], 254) << name << " width " << width << " byte " << i;
      }
    }
  }
}

// The converters to Nv12 put the chroma plane after the luma rows rounded
// up to 16, the converters from Nv12 right after them: a frame written by
// the one reads back through the other only at a height that is a multiple
// of 16.
TEST(AccelPlanarMembers, Nv12FramesReadBackOnlyAtHeightsOfSixteenRows) {
  InitPixelFunctions();
  const uint32_t w = 16;
  for (uint32_t h : {64u, 72u}) {
    Frame random(w, std::vector<uint8_t>(h), std::vector<uint8_t>(h / 2),
                 std::vector<uint8_t>(h / 2));
    Random bytes(h);
    bytes.Fill(random.y.data(), random.y.size());
    bytes.Fill(random.u.data(), random.u.size());
    bytes.Fill(random.v.data(), random.v.size());
    // At 72 rows the writer puts chroma at row 80, while the reader starts at row 72 and finds
    // eight rows of these zeros first. The buffer has 80 + 36 = 116 rows, so the reader's rows 72
    // to 107 stay inside it.
    std::vector<uint8_t> nv12((h + 15) / 16 * 16 * w + h / 2 * w, 0);
    ConvertYuv420ToNv12Mmx(nv12.data(), int32_t(w), random.y.data(), random.u.data(),
                           random.v.data(), int32_t(w), int32_t(w / 2), w, int32_t(h));
    std::vector<uint8_t> readBack(3 * w * h), direct(3 * w * h);
    ConvertNv12ToRgb24C(readBack.data(), int32_t(3 * w), nv12.data(), int32_t(w), w, int32_t(h));
    ConvertYuv420ToRgb24C(direct.data(), int32_t(3 * w), random.y.data(), random.u.data(),
                          random.v.data(), int32_t(w), int32_t(w / 2), w, int32_t(h));
    if (h % 16 == 0) {
      EXPECT_EQ(readBack, direct) << "height " << h;
    } else {
      // Random chroma makes the shift of eight rows visible; flat planes would hide most of it.
      EXPECT_NE(readBack, direct) << "height " << h;
    }
  }
}

}  // namespace
}  // namespace pelorin
