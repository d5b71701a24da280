// An image fenced on either side by an inaccessible page, with canary bytes
// between rows, that a member may also walk with a negative stride.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/guarded_buffer.h"

namespace pelorin::test {

class FencedImage {
 public:
  // `padding` canary bytes lie before the first row, between rows and after
  // the last; with padding 0 the rows touch each other and the guard page
  // on `side` (GuardSide::Before: the first row's first byte; After: the
  // last row's last byte).
  FencedImage(size_t rowBytes, size_t rows, size_t padding, GuardSide side, uint8_t canary = 0x5A);

  size_t rowBytes() const { return rowBytes_; }
  size_t rows() const { return rows_; }
  uint8_t* row(size_t r) { return base_ + r * stride_; }
  const uint8_t* row(size_t r) const { return base_ + r * stride_; }

  // The pointer and stride a member is handed: row i at origin + i * stride.
  // Reversed, row i is the image's row rows - 1 - i, walked upward.
  uint8_t* Origin(bool reversed) { return reversed && rows_ ? row(rows_ - 1) : base_; }
  int32_t Stride(bool reversed) const {
    return reversed ? -static_cast<int32_t>(stride_) : static_cast<int32_t>(stride_);
  }
  size_t Physical(size_t i, bool reversed) const { return reversed ? rows_ - 1 - i : i; }

  // The rows as the member sees them (row i of the walk), and back.
  std::vector<std::vector<uint8_t>> Read(bool reversed) const;
  void FillRandom(Random& random);

  // True when no byte outside the rows has changed.
  bool CanariesIntact() const;

 private:
  size_t rowBytes_, rows_, padding_, stride_;
  uint8_t canary_;
  GuardedBuffer buffer_;
  uint8_t* base_;
};

}  // namespace pelorin::test
