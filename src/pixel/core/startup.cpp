#include "pixel/core/cpu_features.h"
#include "pixel/core/pixel_function_table.h"
#include "pixel/core/tables.h"

namespace pelorin {

namespace {

uint32_t g_cachedCpuFeatures = 0;
// Apart from the word, which may be 0: a later call then still stores
// nothing.
bool g_pixelFunctionsInstalled = false;

// Runs during the library's start-up, before any export can be called. It
// comes with the function table's target, which everything that loads the
// component links.
struct InitCpuFeatureWord {
  InitCpuFeatureWord() { g_cpuFeatures = InitPixelFunctions(); }
} g_initCpuFeatureWord;

}  // namespace

uint32_t InitPixelFunctionsFor(uint32_t word, PixelFunctionEntries& table) {
  BuildYuvToRgbTables();
  StorePixelFunctionPasses(word, table);
  return word;
}

uint32_t InitPixelFunctions() {
  if (g_pixelFunctionsInstalled) return g_cachedCpuFeatures;
  g_cachedCpuFeatures = DetectCpuFeatures();
  g_pixelFunctionsInstalled = true;
  return InitPixelFunctionsFor(g_cachedCpuFeatures, PixelFunctionTable);
}

}  // namespace pelorin
