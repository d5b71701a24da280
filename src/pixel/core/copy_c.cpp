/*
 * Implements the copy primitives in portable C++, with memcpy for the bytes and shared row helpers
 * for the plane walk and the field blend.
 */
#include <cstring>

#include "pixel/core/copy.h"
#include "pixel/core/deinterlace_rows.h"

namespace pelorin {

void CopyMemoryC(void* dst, const void* src, uint32_t byteCount) {
  std::memcpy(dst, src, byteCount);
}

void CopyPlaneC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                uint32_t rowBytes, int32_t height) {
  // The sign of height is settled once here, in the starting row and step, so the loop below
  // serves both source directions.
  RowWalk rows = SourceRows(src, srcStride, height);
  for (uint32_t r = 0; r < rows.count; ++r) {
    std::memcpy(dst, rows.first, rowBytes);
    dst += dstStride;
    rows.first += rows.step;
  }
}

void CopyPlaneDeinterlaceC(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                           int32_t srcStride, uint32_t rowBytes, int32_t height) {
  DeinterlaceRows(dst, dstStride, src, srcStride, rowBytes, height,
                  [](uint8_t* out, const uint8_t* above, const uint8_t* row,
                     const uint8_t* below, uint32_t bytes) {
                    // Starting at byte 0 makes the scalar blend cover the whole row; the vector
                    // versions use the same helper for their tails.
                    BlendRowRounding(out, above, row, below, 0, bytes);
                  });
}

}  // namespace pelorin
