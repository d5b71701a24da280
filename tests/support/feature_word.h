// The feature word set for one scope, so that a test runs every path a
// driver chooses by it on whatever processor runs the test.
#pragma once

#include <cstdint>

#include "pixel/core/cpu_features.h"

namespace pelorin::test {

inline constexpr uint32_t kSse2FeatureWord = CpuFeatureMmx | CpuFeatureSse | CpuFeatureSse2;
inline constexpr uint32_t kMmxFeatureWord = CpuFeatureMmx;

// The words a driver test runs under: the MMX members and the SSE2 paths.
inline constexpr uint32_t kPathFeatureWords[] = {kMmxFeatureWord, kSse2FeatureWord};

inline const char* PathName(uint32_t word) {
  return (word & CpuFeatureSse2) != 0 ? "SSE2 path" : "MMX path";
}

class ScopedFeatureWord {
 public:
  explicit ScopedFeatureWord(uint32_t word) : saved_(g_cpuFeatures) { g_cpuFeatures = word; }
  ~ScopedFeatureWord() { g_cpuFeatures = saved_; }
  ScopedFeatureWord(const ScopedFeatureWord&) = delete;
  ScopedFeatureWord& operator=(const ScopedFeatureWord&) = delete;

 private:
  uint32_t saved_;
};

}  // namespace pelorin::test
