#include <cpuid.h>

#include "pixel/core/cpu_features.h"
#include "pixel/core/tables.h"

namespace pelorin {

uint32_t g_cpuFeatures = 0;
YuvToRgbTableSet YuvToRgbTables = {};

namespace {

uint32_t g_cachedCpuFeatures = 0;

// The store passes of the function table hook in here as the table grows;
// until then every entry keeps its portable member.
void InstallAcceleratedMembers(uint32_t word) { (void)word; }

// Runs during the library's start-up, before any export can be called.
// Defined beside g_cpuFeatures so that whatever reads the word also links
// the initialiser.
struct InitCpuFeatureWord {
  InitCpuFeatureWord() { g_cpuFeatures = InitPixelFunctions(); }
} g_initCpuFeatureWord;

}  // namespace

uint32_t DetectCpuFeatures() {
  // The compiler's CPUID support checks that the instruction exists, so no
  // fault guard is needed.
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return 0;
  return edx & CpuFeatureMask;
}

uint32_t InitPixelFunctionsFor(uint32_t word) {
  BuildYuvToRgbTables();
  InstallAcceleratedMembers(word);
  return word;
}

uint32_t InitPixelFunctions() {
  if (g_cachedCpuFeatures != 0) return g_cachedCpuFeatures;
  uint32_t word = DetectCpuFeatures();
  g_cachedCpuFeatures = word;
  return InitPixelFunctionsFor(word);
}

}  // namespace pelorin
