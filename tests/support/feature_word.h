// Tests that choose members through the feature word: set it as a processor
// with other features would have it, and put the word in force back. The word
// in force is the processor level's the test main set (test_main.cpp), which
// is the detected word unless a lower level was asked for.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "pixel/core/cpu_features.h"

namespace pelorin::test {

inline constexpr uint32_t kSse2FeatureWord = CpuFeatureMmx | CpuFeatureSse | CpuFeatureSse2;

// The word start-up stored while the library loaded, before the test main put
// its level's word in g_cpuFeatures.
uint32_t StartUpFeatureWord();

// The word for as long as the object lives.
class FeatureWord {
 public:
  explicit FeatureWord(uint32_t word) : saved_(g_cpuFeatures) { g_cpuFeatures = word; }
  ~FeatureWord() { g_cpuFeatures = saved_; }
  FeatureWord(const FeatureWord&) = delete;
  FeatureWord& operator=(const FeatureWord&) = delete;

 private:
  uint32_t saved_;
};

// body() once with a word without SSE2 (portable or MMX members, as each
// caller chooses) and once with SSE2, the word named in any failure.
template <class Body>
void ForEachKernel(Body body) {
  for (const uint32_t word : {0u, kSse2FeatureWord}) {
    SCOPED_TRACE(word == 0 ? "feature word without SSE2" : "SSE2 feature word");
    const FeatureWord set(word);
    body();
  }
}

// body() with the given word, then the word in force back.
template <class Body>
auto WithFeatureWord(uint32_t word, Body body) {
  const FeatureWord set(word);
  return body();
}

}  // namespace pelorin::test
