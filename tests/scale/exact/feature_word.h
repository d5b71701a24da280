// Runs a check under the portable and the SSE2 members that a feature word
// selects, and puts the real word back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "pixel/core/cpu_features.h"

namespace pelorin::test {

inline constexpr uint32_t kSse2FeatureWord = CpuFeatureMmx | CpuFeatureSse | CpuFeatureSse2;

// body() once with a word without SSE2 and once with SSE2, the member named
// in any failure.
template <class Body>
void ForEachKernel(Body body) {
  const uint32_t saved = g_cpuFeatures;
  for (const uint32_t word : {0u, kSse2FeatureWord}) {
    SCOPED_TRACE(word == 0 ? "portable member" : "SSE2 member");
    g_cpuFeatures = word;
    body();
  }
  g_cpuFeatures = saved;
}

// body() with the given word, then the real word back.
template <class Body>
auto WithFeatureWord(uint32_t word, Body body) {
  const uint32_t saved = g_cpuFeatures;
  g_cpuFeatures = word;
  auto result = body();
  g_cpuFeatures = saved;
  return result;
}

}  // namespace pelorin::test
