/*
 * Builds an image inside a mapping that starts out wholly inaccessible, then opens only the bodies
 * that hold rows, so the pages left closed act as fences. Each opened body is filled with the
 * canary and recorded in readable_, which CanariesIntact later scans for changes outside the rows.
 * Both fence layouts reduce to base_ and stride_, so the row accessors need not know which was
 * chosen.
 */
#include "support/fenced_image.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace pelorin::test {

namespace {
size_t PageSize() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }
size_t WholePages(size_t bytes, size_t page) {
  const size_t pages = (bytes + page - 1) / page;
  // With 4096-byte pages, 4097 bytes round up to 8192. Zero bytes still take one page, so an empty
  // image has a body between its guards.
  return (pages ? pages : 1) * page;
}
}  // namespace

FencedImage::FencedImage(size_t rowBytes, size_t rows, size_t padding, GuardSide side,
                         RowFence fence, uint8_t canary)
    : rowBytes_(rowBytes), rows_(rows), canary_(canary) {
  const size_t page = PageSize();
  const bool after = side == GuardSide::After;
  // Readable bodies between guard pages: one for the whole image, or one
  // per row with the rows a body and a guard page apart.
  size_t body, bodies;
  if (fence == RowFence::Ends) {
    stride_ = rowBytes + padding;
    // The last row has no padding after it, so its final byte can touch the guard: 3 rows of 10
    // bytes with padding 6 take 2 * 16 + 10 = 42 bytes.
    const size_t bytes = rows ? (rows - 1) * stride_ + rowBytes : 0;
    body = WholePages(bytes, page);
    bodies = 1;
    mappingSize_ = body + 2 * page;
    mapping_ = static_cast<uint8_t*>(
        mmap(nullptr, mappingSize_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (mapping_ == MAP_FAILED) throw std::runtime_error("mmap failed");
    base_ = mapping_ + page + (after ? body - bytes : 0);
  } else {
    body = WholePages(rowBytes, page);
    bodies = rows ? rows : 1;
    stride_ = body + page;
    // One leading guard page, then each stride_ covers a body and the guard page behind it.
    mappingSize_ = page + bodies * stride_;
    mapping_ = static_cast<uint8_t*>(
        mmap(nullptr, mappingSize_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (mapping_ == MAP_FAILED) throw std::runtime_error("mmap failed");
    base_ = mapping_ + page + (after ? body - rowBytes : 0);
  }
  for (size_t b = 0; b < bodies; ++b) {
    uint8_t* begin = mapping_ + page + b * (body + page);
    if (mprotect(begin, body, PROT_READ | PROT_WRITE) != 0) {
      // The destructor does not run when a constructor throws, so the mapping is released here.
      munmap(mapping_, mappingSize_);
      throw std::runtime_error("mprotect failed");
    }
    std::memset(begin, canary_, body);
    readable_.push_back({begin, body});
  }
}

FencedImage::~FencedImage() { munmap(mapping_, mappingSize_); }

std::vector<std::vector<uint8_t>> FencedImage::Read(bool reversed) const {
  std::vector<std::vector<uint8_t>> out(rows_);
  for (size_t i = 0; i < rows_; ++i) {
    const uint8_t* r = row(Physical(i, reversed));
    out[i].assign(r, r + rowBytes_);
  }
  return out;
}

void FencedImage::FillRandom(Random& random) {
  for (size_t r = 0; r < rows_; ++r) random.Fill(row(r), rowBytes_);
}

bool FencedImage::CanariesIntact() const {
  for (const Span& span : readable_) {
    for (size_t i = 0; i < span.size; ++i) {
      const uint8_t* p = span.begin + i;
      bool content = false;
      if (p >= base_ && rowBytes_ > 0) {
        const size_t offset = static_cast<size_t>(p - base_);
        // The quotient is the row and the remainder the column. The test above keeps bytes before
        // base_ from wrapping the offset, and a zero stride_ from being a divisor.
        content = offset / stride_ < rows_ && offset % stride_ < rowBytes_;
      }
      if (!content && *p != canary_) return false;
    }
  }
  return true;
}

}  // namespace pelorin::test
