// A canary image that a member may also walk with a negative stride.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/guarded_buffer.h"

namespace pelorin::test {

class FencedImage : public CanaryImage {
 public:
  FencedImage(size_t rowBytes, size_t rows, size_t padding, GuardSide side, uint8_t canary = 0x5A)
      : CanaryImage(rowBytes, rows, padding, side, canary) {}

  // The pointer and stride a member is handed: row i at origin + i * stride.
  // Reversed, row i is the image's row rows - 1 - i, walked upward.
  uint8_t* Origin(bool reversed) { return reversed && rows() ? row(rows() - 1) : data(); }
  int32_t Stride(bool reversed) const { return reversed ? -stride() : stride(); }
  size_t Physical(size_t i, bool reversed) const { return reversed ? rows() - 1 - i : i; }

  // The rows as the member sees them (row i of the walk).
  std::vector<std::vector<uint8_t>> Read(bool reversed) const;
};

}  // namespace pelorin::test
