#include "surface/buffer_layout.h"

#include <cstring>
#include <limits>

int32_t SurfaceBytesPerPixel(int32_t format) {
  switch (format) {
    case SurfaceFormatRgb24: return 3;
    case SurfaceFormatRgb32: return 4;
    case SurfaceFormatGray8: return 1;
    case SurfaceFormatYv12: return 1;
    case SurfaceFormatYuy2: return 2;
    default: return 0;
  }
}

int32_t SurfaceBitCount(int32_t format) {
  switch (format) {
    case SurfaceFormatRgb24: return 24;
    case SurfaceFormatRgb32: return 32;
    case SurfaceFormatGray8: return 8;
    case SurfaceFormatYv12: return 12;
    case SurfaceFormatYuy2: return 16;
    default: return 0;
  }
}

int64_t SurfaceRowBytes(int32_t format, int64_t width) {
  return width * SurfaceBytesPerPixel(format);
}

int32_t CheckedBufferSize(int32_t format, int64_t width, int64_t height, int64_t pitch,
                          int32_t* size) {
  *size = 0;
  if (SurfaceBytesPerPixel(format) == 0) return kPelorinNotSupported;
  // Sides are at most 2^31, so every product below fits 64 bits.
  if (width < 1 || height < 1 || width > INT32_MAX || height > INT32_MAX ||
      pitch < INT32_MIN || pitch > INT32_MAX) {
    return kPelorinInvalidArgument;
  }
  int64_t bytes = format == SurfaceFormatYv12 ? width * height * 3 / 2 : pitch * height;
  if (bytes > 0 && bytes <= std::numeric_limits<int32_t>::max()) {
    *size = static_cast<int32_t>(bytes);
  }
  if (format != SurfaceFormatYv12 && pitch < SurfaceRowBytes(format, width)) {
    return kPelorinInvalidArgument;
  }
  if (bytes < 1 || bytes > std::numeric_limits<int32_t>::max()) return kPelorinInvalidArgument;
  return kPelorinOk;
}

PlanarLayout PlanarLayoutFor(int32_t width, int32_t height) {
  size_t luma = static_cast<size_t>(width) * static_cast<size_t>(height);
  return PlanarLayout{luma, luma, luma * 5 / 4, width / 2, height / 2};
}

void FillBlack(uint8_t* buffer, int32_t format, int32_t width, int32_t height, int32_t pitch,
               int32_t size) {
  size_t total = static_cast<size_t>(size);
  switch (format) {
    case SurfaceFormatYv12: {
      size_t luma = PlanarLayoutFor(width, height).lumaBytes;
      std::memset(buffer, 16, luma);
      std::memset(buffer + luma, 128, total - luma);
      break;
    }
    case SurfaceFormatYuy2: {
      // Row by row from each row's start, so an odd pitch keeps its pairs.
      size_t rowBytes = static_cast<size_t>(pitch);
      for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = buffer + static_cast<size_t>(y) * rowBytes;
        for (size_t i = 0; i < rowBytes; ++i) row[i] = (i & 1) ? 128 : 16;
      }
      break;
    }
    default:
      std::memset(buffer, 0, total);
      break;
  }
}
