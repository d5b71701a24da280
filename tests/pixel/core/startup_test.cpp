#include <gtest/gtest.h>

#include "pixel/core/cpu_features.h"
#include "pixel/core/tables.h"

namespace pelorin {
namespace {

TEST(Startup, FeatureWordIsReadWhileTheLibraryLoads) {
  // Every x86-64 processor has SSE2, MMX and SSE.
  EXPECT_NE(g_cpuFeatures & CpuFeatureSse2, 0u);
  EXPECT_NE(g_cpuFeatures & CpuFeatureMmx, 0u);
  EXPECT_NE(g_cpuFeatures & CpuFeatureSse, 0u);
  EXPECT_EQ(g_cpuFeatures & ~CpuFeatureMask, 0u);
  EXPECT_EQ(g_cpuFeatures, DetectCpuFeatures());
  // The tables were built before any caller ran.
  EXPECT_EQ(YuvToRgbTables.y[255], 9535 * (255 - 16));
}

TEST(Startup, ASecondInitialisationReturnsTheSameWord) {
  EXPECT_EQ(InitPixelFunctions(), g_cpuFeatures);
}

}  // namespace
}  // namespace pelorin
