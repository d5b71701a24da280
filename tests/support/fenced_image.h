// A test image fenced by unreadable pages, which a member may also walk
// with a negative stride. Two fences:
//   RowFence::Ends     rows `padding` canary bytes apart in one buffer whose
//                      last byte (GuardSide::After) or first byte
//                      (GuardSide::Before) touches a guard page;
//   RowFence::EveryRow every row on pages of its own, its last byte
//                      (After) or first byte (Before) against a guard page,
//                      so a read one byte into a row's padding faults, as
//                      the stride fences of well-tested pixel libraries do.
// Every readable byte outside the rows holds the canary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/guarded_buffer.h"

namespace pelorin::test {

enum class RowFence { Ends, EveryRow };

class FencedImage {
 public:
  FencedImage(size_t rowBytes, size_t rows, size_t padding, GuardSide side,
              RowFence fence = RowFence::Ends, uint8_t canary = 0x5A);
  ~FencedImage();
  FencedImage(const FencedImage&) = delete;
  FencedImage& operator=(const FencedImage&) = delete;

  uint8_t* row(size_t r) { return base_ + r * stride_; }
  const uint8_t* row(size_t r) const { return base_ + r * stride_; }
  size_t rows() const { return rows_; }
  size_t rowBytes() const { return rowBytes_; }
  int32_t stride() const { return static_cast<int32_t>(stride_); }

  // The pointer and stride a member is handed: row i at origin + i * stride.
  // Reversed, row i is the image's row rows - 1 - i, walked upward.
  uint8_t* Origin(bool reversed) { return reversed && rows_ ? row(rows_ - 1) : base_; }
  int32_t Stride(bool reversed) const { return reversed ? -stride() : stride(); }
  size_t Physical(size_t i, bool reversed) const { return reversed ? rows_ - 1 - i : i; }

  // The rows as the member sees them (row i of the walk).
  std::vector<std::vector<uint8_t>> Read(bool reversed) const;
  void FillRandom(Random& random);
  // True when no readable byte outside the rows has changed.
  bool CanariesIntact() const;

 private:
  struct Span {
    uint8_t* begin;
    size_t size;
  };
  size_t rowBytes_, rows_, stride_;
  uint8_t canary_;
  uint8_t* mapping_ = nullptr;
  size_t mappingSize_ = 0;
  std::vector<Span> readable_;
  uint8_t* base_ = nullptr;
};

}  // namespace pelorin::test
