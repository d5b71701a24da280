// Lookup tables and constant vectors shared by every converter.
#pragma once

#include <cstdint>

namespace pelorin {

// Five products with a 13-bit fraction, indexed by the raw source byte.
struct YuvToRgbTableSet {
  int32_t y[256];     // 9535 * (i - 16)
  int32_t uToB[256];  // 16531 * (i - 128)
  int32_t uToG[256];  // 3203 * (i - 128), subtracted
  int32_t vToG[256];  // 6660 * (i - 128), subtracted
  int32_t vToR[256];  // 13074 * (i - 128)
};

// Built at start-up; zero before it, read-only after it.
extern YuvToRgbTableSet YuvToRgbTables;

// Fills YuvToRgbTables as running sums. Called by the start-up.
void BuildYuvToRgbTables();

// The six-bit arithmetic's multipliers and offsets, every lane equal.
struct alignas(8) YuvToRgbVectorSetMmx {
  int16_t lumaOffset[4];
  int16_t chromaOffset[4];
  int16_t lumaGain[4];
  int16_t uToG[4];
  int16_t vToG[4];
  int16_t uToB[4];
  int16_t vToR[4];
};

struct alignas(16) YuvToRgbVectorSetSse2 {
  alignas(16) int16_t lumaOffset[8];
  alignas(16) int16_t chromaOffset[8];
  alignas(16) int16_t lumaGain[8];
  alignas(16) int16_t uToG[8];
  alignas(16) int16_t vToG[8];
  alignas(16) int16_t uToB[8];
  alignas(16) int16_t vToR[8];
};

// Lanes follow a 32-bit pixel's bytes B, G, R, X.
struct alignas(8) RgbToYuvVectorSetMmx {
  int16_t y[4];
  int16_t u[4];
  int16_t v[4];
};

struct alignas(16) RgbToYuvVectorSetSse2 {
  alignas(16) int16_t y[8];
  alignas(16) int16_t u[8];
  alignas(16) int16_t v[8];
};

extern const YuvToRgbVectorSetMmx YuvToRgbVectorsMmx;
extern const YuvToRgbVectorSetSse2 YuvToRgbVectorsSse2;

alignas(8) extern const int16_t RoundOneMmx[4];
alignas(8) extern const uint16_t LowByteMaskMmx[4];
alignas(8) extern const uint16_t HighByteMaskMmx[4];
extern const RgbToYuvVectorSetMmx RgbToYuvVectorsMmx;
alignas(8) extern const uint8_t Rgb24PixelMaskMmx[8];
alignas(8) extern const uint8_t HalvingMaskMmx[8];
alignas(16) extern const uint16_t LowByteMaskSse2[8];
alignas(16) extern const uint16_t HighByteMaskSse2[8];
extern const RgbToYuvVectorSetSse2 RgbToYuvVectorsSse2;
alignas(16) extern const uint8_t Rgb24RegroupMasksSse2[4][16];

}  // namespace pelorin
