// Every model reads only the bytes its member may read and writes only
// the bytes it may write: sources and destinations sized exactly and set
// against pages that fault on any access, on either side, for every size
// and sign; the Nv12 sources with every row outside their areas fenced.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/accel_models.h"

namespace pelorin {
namespace {

using namespace test::models;

size_t PageSize() { return size_t(sysconf(_SC_PAGESIZE)); }

// `rows` rows of `stride` bytes whose first byte (leading) or last byte
// (trailing) touches a page that faults on any access. With a stride of a
// whole page, rows outside `open` can be made to fault as well.
class Fenced {
 public:
  Fenced(size_t rows, size_t stride, bool leading) : stride_(stride) {
    const size_t page = PageSize(), size = rows * stride;
    const size_t body = (size + page - 1) / page * page;
    length_ = body + 2 * page;
    void* m = mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) throw std::bad_alloc();
    map_ = static_cast<uint8_t*>(m);
    mprotect(map_, page, PROT_NONE);
    mprotect(map_ + page + body, page, PROT_NONE);
    data_ = leading ? map_ + page : map_ + page + body - size;
    for (size_t i = 0; i < size; ++i) data_[i] = uint8_t(i * 37 + 11);
  }
  ~Fenced() { munmap(map_, length_); }
  Fenced(const Fenced&) = delete;
  Fenced& operator=(const Fenced&) = delete;

  uint8_t* data() { return data_; }
  int32_t stride() const { return int32_t(stride_); }
  // Rows of a page each: makes row r fault.
  void Close(size_t r) { mprotect(data_ + r * stride_, stride_, PROT_NONE); }

 private:
  uint8_t* map_ = nullptr;
  size_t length_ = 0;
  uint8_t* data_ = nullptr;
  size_t stride_;
};

uint32_t Abs(int32_t h) { return h < 0 ? uint32_t(-int64_t(h)) : uint32_t(h); }

// One run of a member's model with every buffer fenced tight.
void RunFenced(const MemberModel& m, uint32_t w, int32_t h, bool leading) {
  const uint32_t rows = Abs(h);
  if (m.source == Format::Yuv420) {
    Fenced y(rows, w, leading), u(rows / 2, w / 2, leading), v(rows / 2, w / 2, leading);
    const bool planes = m.dest == Format::Yv12 || m.dest == Format::I420 || m.dest == Format::Nv12;
    // The plane writers halve the stride for chroma: keep it even.
    const size_t stride = planes ? w + (w & 1) : RowBytes(m.dest, w);
    const size_t bytes = planes ? PlaneBufferBytes(m.dest, w, rows, int32_t(stride)) : stride * rows;
    Fenced dst(1, bytes, leading);
    if (m.fromYuv420Key) {
      m.fromYuv420Key(dst.data(), int32_t(stride), y.data(), u.data(), v.data(), int32_t(w),
                      int32_t(w / 2), w, h, 100);
    } else {
      m.fromYuv420(dst.data(), int32_t(stride), y.data(), u.data(), v.data(), int32_t(w),
                   int32_t(w / 2), w, h);
    }
  } else if (m.source == Format::Nv12 || m.source == Format::Nv12Fields) {
    Fenced src(Nv12SourceRows(m.source, rows), w, leading), dst(rows, 3 * w, leading);
    m.rows(dst.data(), dst.stride(), src.data(), src.stride(), w, h);
  } else if (m.dest == Format::Yuv420) {
    Fenced src(rows, 2 * w, leading), y(rows, w, leading), u(rows / 2, w / 2, leading),
        v(rows / 2, w / 2, leading);
    m.toYuv420(y.data(), u.data(), v.data(), y.stride(), u.stride(), src.data(), src.stride(), w,
               h);
  } else {
    Fenced src(rows, 2 * w, leading), dst(rows, RowBytes(m.dest, w), leading);
    m.rows(dst.data(), dst.stride(), src.data(), src.stride(), w, h);
  }
}

TEST(AccelModelFences, EveryModelStaysInsideItsImages) {
  const uint32_t widths[] = {0, 1, 2, 7, 8, 9, 15, 16, 17, 33, 34, 66};
  const int32_t heights[] = {-9, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 8, 9, 17};
  for (const MemberModel& m : MemberModels()) {
    for (uint32_t w : widths) {
      for (int32_t h : heights) {
        for (bool leading : {false, true}) {
          SCOPED_TRACE(std::string(m.name) + " width " + std::to_string(w) + " height " +
                       std::to_string(h) + (leading ? " leading" : " trailing"));
          RunFenced(m, w, h, leading);
        }
      }
    }
  }
}

// A row a page long: every row outside the source's areas faults, so a
// model that reads anything else (a chroma row the frame does not hold, an
// odd last luma row, the rows between two fields' areas) stops the test.
void RunNv12Paged(const char* name, Format from, int32_t h, uint32_t w) {
  const MemberModel* m = FindMemberModel(name);
  ASSERT_NE(m, nullptr) << name;
  const uint32_t rows = Abs(h);
  const size_t total = std::max<size_t>(Nv12SourceRows(from, rows), 1);
  Fenced src(total, PageSize(), false);
  std::vector<bool> open(total, false);
  if (from == Format::Nv12) {
    for (uint32_t r = 0; r < 2 * (rows / 2); ++r) open[r] = true;
    for (uint32_t r = 0; r < rows / 2; ++r) open[rows + r] = true;
  } else {
    const Nv12FieldAreas a = Nv12FieldsLayout(rows);
    for (uint32_t r = 0; r < a.lumaRowsRead; ++r) open[a.field1Luma + r] = open[a.field2Luma + r] = true;
    for (uint32_t r = 0; r < a.chromaRowsRead; ++r)
      open[a.field1Chroma + r] = open[a.field2Chroma + r] = true;
  }
  for (size_t r = 0; r < total; ++r) {
    if (!open[r]) src.Close(r);
  }
  Fenced dst(rows, 3 * w, h < 0);
  m->rows(dst.data(), dst.stride(), src.data(), src.stride(), w, h);
}

TEST(AccelModelFences, Nv12SourcesReadOnlyTheirAreas) {
  std::vector<int32_t> heights;
  for (int32_t h : {0, 1, 2, 3, 4, 5, 6, 7, 480, 482}) {
    heights.push_back(h);
    heights.push_back(-h);
  }
  for (const char* name : {"ConvertNv12ToRgb24C", "ConvertNv12ToRgb24Mmx",
                           "ConvertNv12FieldsToRgb24C", "ConvertNv12FieldsToRgb24Mmx"}) {
    const Format from = std::string(name).find("Fields") != std::string::npos ? Format::Nv12Fields
                                                                               : Format::Nv12;
    for (int32_t h : heights) {
      for (uint32_t w : {7u, 10u}) {
        SCOPED_TRACE(std::string(name) + " height " + std::to_string(h) + " width " +
                     std::to_string(w));
        RunNv12Paged(name, from, h, w);
      }
    }
  }
}

}  // namespace
}  // namespace pelorin
