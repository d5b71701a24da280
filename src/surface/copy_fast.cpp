/*
 * Routes block and row copies to one of three routines by the processor's feature bits; the row
 * copy looks the routine up once and reuses it for each row.
 */
#include "surface/copy_fast.h"

#include "pixel/core/copy.h"
#include "pixel/core/cpu_features.h"

namespace pelorin {

CopyMemoryFn SelectCopyMemory(uint32_t features) {
  if (features & CpuFeatureSse2) return CopyMemorySse;
  if (features & CpuFeatureMmx) return CopyMemoryMmx;
  return CopyMemoryC;
}

void CopyMemoryFast(void* dst, const void* src, uint32_t byteCount) {
  SelectCopyMemory(g_cpuFeatures)(dst, src, byteCount);
}

void CopyRowsFast(uint8_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride,
                  uint32_t rowBytes, int32_t rows, bool reverse) {
  if (rowBytes == 0) return;
  CopyMemoryFn copy = SelectCopyMemory(g_cpuFeatures);
  for (int32_t i = 0; i < rows; ++i) {
    // With 3 rows reversed, destination rows 0, 1, 2 read source rows 2, 1, 0.
    ptrdiff_t from = reverse ? rows - 1 - i : i;
    copy(dst + i * dstStride, src + from * srcStride, rowBytes);
  }
}

}  // namespace pelorin
