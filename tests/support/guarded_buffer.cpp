/*
 * Reserves whole pages with no access and opens all but the first and last, so the bytes handed
 * out lie between two guard pages. CanaryImage places its rows in such a buffer and fills it with
 * the canary beforehand; a stray write that stays inside the buffer is then found by
 * CanariesIntact instead of by a fault.
 */
#include "support/guarded_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace pelorin::test {

namespace {
size_t PageSize() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }
}  // namespace

GuardedBuffer::GuardedBuffer(size_t size, GuardSide side) : size_(size) {
  size_t page = PageSize();
  size_t body = (size + page - 1) / page * page;
  // A size of zero still gets one open page between the guards.
  if (body == 0) body = page;
  mappingSize_ = body + 2 * page;
  void* m = mmap(nullptr, mappingSize_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m == MAP_FAILED) throw std::runtime_error("mmap failed");
  mapping_ = static_cast<uint8_t*>(m);
  if (mprotect(mapping_ + page, body, PROT_READ | PROT_WRITE) != 0) {
    throw std::runtime_error("mprotect failed");
  }
  // For 100 bytes and 4096-byte pages, After starts data_ 3996 bytes into the body, so byte 100 is
  // the guard's first.
  data_ = side == GuardSide::After ? mapping_ + page + body - size : mapping_ + page;
}

GuardedBuffer::~GuardedBuffer() { munmap(mapping_, mappingSize_); }

CanaryImage::CanaryImage(size_t rowBytes, size_t rows, size_t padding, uint8_t canary)
    : CanaryImage(rowBytes, rows, padding, GuardSide::After, canary) {}

CanaryImage::CanaryImage(size_t rowBytes, size_t rows, size_t padding, GuardSide side,
                         uint8_t canary)
    : rowBytes_(rowBytes),
      rows_(rows),
      padding_(padding),
      stride_(rowBytes + padding),
      canary_(canary),
      buffer_(padding + rows * (rowBytes + padding), side) {
  std::memset(buffer_.data(), canary_, buffer_.size());
  base_ = buffer_.data() + padding_;
}

bool CanaryImage::CanariesIntact() const {
  const uint8_t* all = buffer_.data();
  for (size_t i = 0; i < buffer_.size(); ++i) {
    bool content = false;
    if (i >= padding_) {
      size_t offset = i - padding_;
      // With 4-byte rows and padding 2, offset 4 leaves remainder 4 and is padding, while offset 6
      // starts row 1. stride_ is zero only when the buffer is empty, and then the loop never runs.
      content = offset / stride_ < rows_ && offset % stride_ < rowBytes_;
    }
    if (!content && all[i] != canary_) return false;
  }
  return true;
}

void CanaryImage::Fill(uint8_t value) {
  // Filling row by row leaves the canaries between rows untouched.
  for (size_t r = 0; r < rows_; ++r) std::memset(row(r), value, rowBytes_);
}

void CanaryImage::FillRandom(Random& random) {
  for (size_t r = 0; r < rows_; ++r) random.Fill(row(r), rowBytes_);
}

}  // namespace pelorin::test
