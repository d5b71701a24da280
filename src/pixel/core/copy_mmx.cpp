#include <mmintrin.h>

#include <cstring>

#include "pixel/core/copy.h"
#include "pixel/core/deinterlace_rows.h"
#include "pixel/core/tables.h"

namespace pelorin {

namespace {

// 64 bytes through the eight MMX registers: all loads, then all stores.
inline void CopyBlocks64(uint8_t* dst, const uint8_t* src, uint32_t byteCount) {
  uint32_t blocks = byteCount / 64;
  for (uint32_t b = 0; b < blocks; ++b) {
    const __m64* s = reinterpret_cast<const __m64*>(src);
    __m64 r0, r1, r2, r3, r4, r5, r6, r7;
    std::memcpy(&r0, s + 0, 8);
    std::memcpy(&r1, s + 1, 8);
    std::memcpy(&r2, s + 2, 8);
    std::memcpy(&r3, s + 3, 8);
    std::memcpy(&r4, s + 4, 8);
    std::memcpy(&r5, s + 5, 8);
    std::memcpy(&r6, s + 6, 8);
    std::memcpy(&r7, s + 7, 8);
    __m64* d = reinterpret_cast<__m64*>(dst);
    std::memcpy(d + 0, &r0, 8);
    std::memcpy(d + 1, &r1, 8);
    std::memcpy(d + 2, &r2, 8);
    std::memcpy(d + 3, &r3, 8);
    std::memcpy(d + 4, &r4, 8);
    std::memcpy(d + 5, &r5, 8);
    std::memcpy(d + 6, &r6, 8);
    std::memcpy(d + 7, &r7, 8);
    src += 64;
    dst += 64;
  }
  std::memcpy(dst, src, byteCount % 64);
}

inline __m64 Load8(const uint8_t* p) {
  __m64 v;
  std::memcpy(&v, p, 8);
  return v;
}

inline void Store8(uint8_t* p, __m64 v) { std::memcpy(p, &v, 8); }

}  // namespace

void CopyMemoryMmx(void* dst, const void* src, uint32_t byteCount) {
  CopyBlocks64(static_cast<uint8_t*>(dst), static_cast<const uint8_t*>(src), byteCount);
  _mm_empty();
}

void CopyPlaneMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                  uint32_t rowBytes, int32_t height) {
  RowWalk rows = SourceRows(src, srcStride, height);
  for (uint32_t r = 0; r < rows.count; ++r) {
    CopyBlocks64(dst, rows.first, rowBytes);
    dst += dstStride;
    rows.first += rows.step;
  }
  _mm_empty();
}

void CopyPlaneDeinterlaceMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                             int32_t srcStride, uint32_t rowBytes, int32_t height) {
  // Each byte is halved by masking off its low bit and shifting the whole
  // group; the halves never sum past 254, so the saturating adds are exact.
  __m64 halving = Load8(HalvingMaskMmx);
  DeinterlaceRows(dst, dstStride, src, srcStride, rowBytes, height,
                  [halving](uint8_t* out, const uint8_t* above, const uint8_t* row,
                            const uint8_t* below, uint32_t bytes) {
                    uint32_t x = 0;
                    for (; x + 8 <= bytes; x += 8) {
                      __m64 p = _mm_srli_si64(_mm_and_si64(Load8(above + x), halving), 1);
                      __m64 q = _mm_srli_si64(_mm_and_si64(Load8(below + x), halving), 1);
                      __m64 c = _mm_srli_si64(_mm_and_si64(Load8(row + x), halving), 1);
                      __m64 outer = _mm_adds_pu8(p, q);
                      outer = _mm_srli_si64(_mm_and_si64(outer, halving), 1);
                      Store8(out + x, _mm_adds_pu8(outer, c));
                    }
                    BlendRowRounding(out, above, row, below, x, bytes);
                  });
  _mm_empty();
}

}  // namespace pelorin
