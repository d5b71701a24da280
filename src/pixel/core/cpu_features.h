// The processor's features, read once while the library loads.
#pragma once

#include <cstdint>

namespace pelorin {

// Bits of CPUID leaf 1 EDX that the library keeps.
inline constexpr uint32_t CpuFeatureTsc = 0x00000010;
inline constexpr uint32_t CpuFeatureCmov = 0x00008000;
inline constexpr uint32_t CpuFeatureMmx = 0x00800000;
inline constexpr uint32_t CpuFeatureFxsr = 0x01000000;
inline constexpr uint32_t CpuFeatureSse = 0x02000000;
inline constexpr uint32_t CpuFeatureSse2 = 0x04000000;
inline constexpr uint32_t CpuFeatureHtt = 0x10000000;
inline constexpr uint32_t CpuFeatureMask = 0x17808010;

// Written once by the start-up initialiser, only read afterwards.
extern uint32_t g_cpuFeatures;

// Leaf 1 EDX masked by CpuFeatureMask; 0 when the processor cannot say.
uint32_t DetectCpuFeatures();

// Detects the features, builds the lookup tables and installs the best
// members in the pixel function table; every later call returns the first
// call's word at once and stores nothing. Defined with the function table
// (pixel_function_table.h has the same start-up for a given word).
uint32_t InitPixelFunctions();

}  // namespace pelorin
