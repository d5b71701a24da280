// The one list of pixel formats the converter tests name, and what each is.
#pragma once

#include <cstddef>

namespace pelorin::test {

enum class Format {
  Yuv420,  // three planes, as the RGB and packed members write them
  Yv12,
  I420,
  Nv12,
  Nv12Fields,  // two NV12 fields in one buffer (a source only)
  Yuy2,
  Yvyu,
  Uyvy,
  Vyuy,
  Rgb32,
  Rgb24,
  Rgb565,
  Rgb555,
  Rgb32Luma,     // Rgb32 with the luma sample in the fourth byte
  Rgb32LumaKey,  // Rgb32 with a luma key in the fourth byte
};

inline const char* FormatName(Format f) {
  static const char* const kNames[] = {"Yuv420", "Yv12",   "I420",   "Nv12",      "Nv12Fields",
                                       "Yuy2",   "Yvyu",   "Uyvy",   "Vyuy",      "Rgb32",
                                       "Rgb24",  "Rgb565", "Rgb555", "Rgb32Luma", "Rgb32LumaKey"};
  return kNames[static_cast<int>(f)];
}

// The single-buffer planar layouts of the converters from planar 4:2:0.
inline bool IsPlanes(Format f) { return f == Format::Yv12 || f == Format::I420 || f == Format::Nv12; }
inline bool IsPacked(Format f) {
  return f == Format::Yuy2 || f == Format::Yvyu || f == Format::Uyvy || f == Format::Vyuy;
}
inline bool IsRgb(Format f) {
  return f == Format::Rgb32 || f == Format::Rgb24 || f == Format::Rgb565 || f == Format::Rgb555 ||
         f == Format::Rgb32Luma || f == Format::Rgb32LumaKey;
}

// Bytes per pixel of a single-plane format.
inline size_t PixelBytes(Format f) {
  switch (f) {
    case Format::Rgb32:
    case Format::Rgb32Luma:
    case Format::Rgb32LumaKey:
      return 4;
    case Format::Rgb24:
      return 3;
    default:
      return 2;
  }
}

}  // namespace pelorin::test
