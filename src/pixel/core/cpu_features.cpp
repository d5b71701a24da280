#include "pixel/core/cpu_features.h"

#include <cpuid.h>

namespace pelorin {

uint32_t g_cpuFeatures = 0;

uint32_t DetectCpuFeatures() {
  // The compiler's CPUID support checks that the instruction exists, so no
  // fault guard is needed.
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return 0;
  return edx & CpuFeatureMask;
}

}  // namespace pelorin
