/*
 * Copies and blends through the 128-bit SSE2 registers. One block copier serves both a single run
 * of memory and each row of a plane, and the blend works in 16-byte groups before handing the rest
 * to the scalar helper. These registers are separate from the x87 stack, so no EmmsOnExit guard is
 * needed.
 */
#include <emmintrin.h>

#include <cstring>

#include "pixel/core/copy.h"
#include "pixel/core/deinterlace_rows.h"
#include "pixel/core/memory_sse2.h"

namespace pelorin {

namespace {

// 128 bytes through eight registers: all loads, then all stores.
inline void CopyBlocks128(uint8_t* dst, const uint8_t* src, uint32_t byteCount) {
  uint32_t blocks = byteCount / 128;
  for (uint32_t b = 0; b < blocks; ++b) {
    // Requests the next block early; after the last whole block this may point past the data,
    // which a prefetch tolerates.
    PrefetchNta(src + 128);
    __m128i r0 = LoadU16(src + 0), r1 = LoadU16(src + 16), r2 = LoadU16(src + 32);
    __m128i r3 = LoadU16(src + 48), r4 = LoadU16(src + 64), r5 = LoadU16(src + 80);
    __m128i r6 = LoadU16(src + 96), r7 = LoadU16(src + 112);
    StoreU16(dst + 0, r0);
    StoreU16(dst + 16, r1);
    StoreU16(dst + 32, r2);
    StoreU16(dst + 48, r3);
    StoreU16(dst + 64, r4);
    StoreU16(dst + 80, r5);
    StoreU16(dst + 96, r6);
    StoreU16(dst + 112, r7);
    src += 128;
    dst += 128;
  }
  // Both pointers already stand past the whole blocks, so no offset is added: 300 bytes leave 44
  // after two blocks.
  std::memcpy(dst, src, byteCount % 128);
}

}  // namespace

void CopyMemorySse2(void* dst, const void* src, uint32_t byteCount) {
  CopyBlocks128(static_cast<uint8_t*>(dst), static_cast<const uint8_t*>(src), byteCount);
}

void CopyPlaneSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                   uint32_t rowBytes, int32_t height) {
  RowWalk rows = SourceRows(src, srcStride, height);
  for (uint32_t r = 0; r < rows.count; ++r) {
    CopyBlocks128(dst, rows.first, rowBytes);
    dst += dstStride;
    rows.first += rows.step;
  }
}

void CopyPlaneDeinterlaceSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                              int32_t srcStride, uint32_t rowBytes, int32_t height) {
  DeinterlaceRows(dst, dstStride, src, srcStride, rowBytes, height,
                  [](uint8_t* out, const uint8_t* above, const uint8_t* row,
                     const uint8_t* below, uint32_t bytes) {
                    uint32_t x = 0;
                    // The condition admits only full groups, so the vector loads and stores stay
                    // inside the row. With 40 bytes the loop stops at x = 32 and the scalar blend
                    // finishes the last 8.
                    for (; x + 16 <= bytes; x += 16) {
                      PrefetchNta(above + x + 16);
                      PrefetchNta(row + x + 16);
                      PrefetchNta(below + x + 16);
                      __m128i outer = _mm_avg_epu8(LoadU16(above + x), LoadU16(below + x));
                      // The outer rows must be averaged first to give the current row half the
                      // weight: above 10, row 40 and below 30 give 20 and then 30, equal to (10 +
                      // 80 + 30) / 4.
                      StoreU16(out + x, _mm_avg_epu8(outer, LoadU16(row + x)));
                    }
                    BlendRowRounding(out, above, row, below, x, bytes);
                  });
}

}  // namespace pelorin
