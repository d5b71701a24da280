// Fixtures for the conversion, resize and fill tests: surfaces whose top
// rows are light and the rest dark, so the row order of any result shows.
#pragma once

#include <cstdint>
#include <cstring>

#include "pelorin/pelorin.h"
#include "pixel/core/cpu_features.h"
#include "surface/surface_buffer.h"
#include "../surface_fixtures.h"

namespace pelorin::surfconv_test {

inline constexpr int kLight = 200;  // the top rows: grey, or luma
inline constexpr int kDark = 50;    // every other row
inline constexpr int kLightRows = 3;

inline constexpr uint32_t kSse2Word =
    CpuFeatureMmx | CpuFeatureSse | CpuFeatureSse2;
inline constexpr uint32_t kMmxWord = CpuFeatureMmx;

class FeatureWord {
 public:
  explicit FeatureWord(uint32_t word) : saved_(g_cpuFeatures) {
    g_cpuFeatures = word;
  }
  ~FeatureWord() { g_cpuFeatures = saved_; }
  FeatureWord(const FeatureWord&) = delete;
  FeatureWord& operator=(const FeatureWord&) = delete;

 private:
  uint32_t saved_;
};

inline int32_t BitsOf(int32_t format) { return surface_test::BitCountOf(format); }
inline int32_t PixelBytesOf(int32_t format) { return surface_test::BytesPerPixelOf(format); }

inline PelorinDesc DescOf(int32_t format, int32_t width, int32_t height, int32_t topDown) {
  // RGB24 rows padded to 4 bytes, as bitmaps keep them.
  const int32_t pitch = format == 1 ? ((24 * width + 31) / 32) * 4 : -1;
  return surface_test::Desc(format, width, height, pitch, topDown);
}

inline CPelorinBuffer* Make(int32_t format, int32_t width, int32_t height, int32_t topDown) {
  PelorinDesc d = DescOf(format, width, height, topDown);
  CPelorinBuffer* s = nullptr;
  return CreateBlankBuffer(&d, nullptr, &s) == kPelorinOk ? s : nullptr;
}

// Buffer row that holds picture row r.
inline int32_t BufferRow(int32_t r, int32_t height, int32_t topDown) {
  return topDown ? r : height - 1 - r;
}

// Paints picture row r light (r < kLightRows) or dark: grey RGB with the
// given alpha, or luma with neutral chroma.
inline void PaintRows(uint8_t* bits, int32_t format, int32_t width, int32_t height, int32_t pitch,
                      int32_t topDown, uint8_t alpha = 0) {
  for (int32_t r = 0; r < height; ++r) {
    const auto level = static_cast<uint8_t>(r < kLightRows ? kLight : kDark);
    uint8_t* row = bits + static_cast<ptrdiff_t>(BufferRow(r, height, topDown)) * pitch;
    for (int32_t x = 0; x < width; ++x) {
      switch (format) {
        case 1: std::memset(row + 3 * x, level, 3); break;
        case 2: std::memset(row + 4 * x, level, 3); row[4 * x + 3] = alpha; break;
        case 3:
        case 4: row[x] = level; break;
        case 5: row[2 * x] = level; row[2 * x + 1] = 128; break;
      }
    }
  }
  if (format == 4) {
    std::memset(bits + static_cast<ptrdiff_t>(pitch) * height, 128,
                static_cast<size_t>(pitch / 2) * (height / 2) + static_cast<size_t>(pitch) * height / 4);
  }
}

inline void Paint(CPelorinBuffer* s, uint8_t alpha = 0) {
  PelorinDesc d;
  s->GetDesc(&d);
  PaintRows(s->Buffer(), d.format, d.width, d.height, d.pitch, d.topDown, alpha);
}

// The level of the first pixel of picture row r: the green byte of RGB,
// the luma of YUV.
inline int LevelAt(const uint8_t* bits, int32_t format, int32_t height, int32_t pitch,
                   int32_t topDown, int32_t r) {
  const uint8_t* row = bits + static_cast<ptrdiff_t>(BufferRow(r, height, topDown)) * pitch;
  return format == 1 || format == 2 ? row[1] : row[0];
}

}  // namespace pelorin::surfconv_test
