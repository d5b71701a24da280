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

}  // namespace pelorin
