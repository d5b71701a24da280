#include <gtest/gtest.h>

#include "pixel/core/cpu_features.h"
#include "pixel/core/tables.h"
#include "support/feature_word.h"

namespace pelorin {
namespace {

// The word start-up stored, whichever processor level the tests run at.
TEST(Startup, FeatureWordIsReadWhileTheLibraryLoads) {
  const uint32_t word = test::StartUpFeatureWord();
  // Every x86-64 processor has SSE2, MMX and SSE.
  EXPECT_NE(word & CpuFeatureSse2, 0u);
  EXPECT_NE(word & CpuFeatureMmx, 0u);
  EXPECT_NE(word & CpuFeatureSse, 0u);
  EXPECT_EQ(word & ~CpuFeatureMask, 0u);
  EXPECT_EQ(word, DetectCpuFeatures());
  // The tables were built before any caller ran.
  EXPECT_EQ(YuvToRgbTables.y[255], 9535 * (255 - 16));
}

TEST(Startup, ASecondInitialisationReturnsTheSameWord) {
  EXPECT_EQ(InitPixelFunctions(), test::StartUpFeatureWord());
}

}  // namespace
}  // namespace pelorin
