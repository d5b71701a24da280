#include "surface/buffer_layout.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "surface/copy_fast.h"

namespace pelorin {

// Planar 4:2:0 counts 1 here, for its luma row alone, but 12 in SurfaceBitCount, which averages in
// the chroma. CheckedBufferSize takes 0 as the sign of an unknown format.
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

int64_t PlanarFrameBytes(int64_t width, int64_t height) {
  // n + n/2 is n x 3/2 truncated, without the product 3n, which passes 63
  // bits for sides near 2^31.
  const int64_t luma = width * height;
  return luma + luma / 2;
}

int32_t CheckedBufferSize(int32_t format, int64_t width, int64_t height, int64_t pitch,
                          int32_t* size) {
  *size = 0;
  if (SurfaceBytesPerPixel(format) == 0) return kPelorinNotSupported;
  // Every operand is now below 2^31, so pitch x height and width x height
  // stay below 2^62; the planar size is taken without tripling the latter.
  if (width < 1 || height < 1 || width > INT32_MAX || height > INT32_MAX ||
      pitch < INT32_MIN || pitch > INT32_MAX) {
    return kPelorinInvalidArgument;
  }
  const int64_t bytes =
      format == SurfaceFormatYv12 ? PlanarFrameBytes(width, height) : pitch * height;
  if (bytes > 0 && bytes <= std::numeric_limits<int32_t>::max()) {
    *size = static_cast<int32_t>(bytes);
  }
  if (format != SurfaceFormatYv12 && pitch < SurfaceRowBytes(format, width)) {
    return kPelorinInvalidArgument;
  }
  if (bytes < 1 || bytes > std::numeric_limits<int32_t>::max()) return kPelorinInvalidArgument;
  return kPelorinOk;
}

void FillBlack(uint8_t* buffer, int32_t format, int32_t width, int32_t height, int32_t pitch,
               int32_t size) {
  size_t total = static_cast<size_t>(size);
  switch (format) {
    case SurfaceFormatYv12: {
      const size_t luma = static_cast<size_t>(width) * static_cast<size_t>(height);
      std::memset(buffer, 16, luma);
      // Taking the remainder, not two computed planes, also paints the odd bytes that rounding
      // leaves on odd sides.
      std::memset(buffer + luma, 128, total - luma);
      break;
    }
    case SurfaceFormatYuy2: {
      // Row by row from each row's start, so an odd pitch keeps its pairs.
      size_t rowBytes = static_cast<size_t>(pitch);
      for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = buffer + static_cast<size_t>(y) * rowBytes;
        // At pitch 5 the second row starts at offset 5, where one alternating run over the buffer
        // would put 128 in a luma byte.
        for (size_t i = 0; i < rowBytes; ++i) row[i] = (i & 1) ? 128 : 16;
      }
      break;
    }
    default:
      std::memset(buffer, 0, total);
      break;
  }
}

void CopySurfaceRows(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcPitch,
                     int32_t format, int32_t height, bool reverse, bool exchangeChroma) {
  if (dst == nullptr || src == nullptr || height < 1) return;
  // A negative pitch becomes 0 bytes here; cast directly to unsigned it would be a huge count.
  const auto rowBytes = static_cast<uint32_t>(std::max(std::min(srcPitch, dstStride), 0));
  CopyRowsFast(dst, dstStride, src, srcPitch, rowBytes, height, reverse);
  // A planar image of one row has no chroma rows to copy.
  if (format != SurfaceFormatYv12 || height < 2) return;
  // The two sides place the second chroma plane differently on odd sizes. With pitch 6 and height
  // 5 it lies 30 / 4 = 7 bytes after the first in the source, but 2 rows x 3 = 6 bytes after it in
  // the destination.
  const PlanarPlanes<const uint8_t> from = PlanarPlanesOf(src, srcPitch, height);
  const PlanarPlanes<uint8_t> to = PlanarMemoryPlanesOf(dst, dstStride, height);
  const uint8_t* first = exchangeChroma ? from.secondChroma : from.firstChroma;
  const uint8_t* second = exchangeChroma ? from.firstChroma : from.secondChroma;
  CopyRowsFast(to.firstChroma, to.chromaPitch, first, from.chromaPitch, rowBytes / 2,
                        from.chromaRows, reverse);
  CopyRowsFast(to.secondChroma, to.chromaPitch, second, from.chromaPitch, rowBytes / 2,
                        from.chromaRows, reverse);
}

void ClearPlanarStrideGaps(uint8_t* memory, int32_t stride, int32_t width, int32_t height) {
  if (memory == nullptr || stride <= width || width < 0 || height < 1) return;
  const auto clearGaps = [](uint8_t* rows, int32_t pitch, int32_t used, int32_t count,
                            uint8_t value) {
    // Halving can close the gap: stride 5 over width 4 leaves one luma byte, but chroma rows of 2
    // bytes with both used.
    if (pitch <= used) return;
    for (int32_t r = 0; r < count; ++r) {
      std::memset(rows + static_cast<ptrdiff_t>(r) * pitch + used, value,
                  static_cast<size_t>(pitch - used));
    }
  };
  const PlanarPlanes<uint8_t> planes = PlanarMemoryPlanesOf(memory, stride, height);
  clearGaps(planes.luma, planes.pitch, width, height, 16);
  // A one-row image has no chroma rows (copy-out writes none either).
  if (height < 2) return;
  clearGaps(planes.firstChroma, planes.chromaPitch, width / 2, planes.chromaRows, 128);
  clearGaps(planes.secondChroma, planes.chromaPitch, width / 2, planes.chromaRows, 128);
}

int64_t NaturalPitch(int32_t format, int64_t width) {
  switch (format) {
    case SurfaceFormatYv12: return width;
    case SurfaceFormatYuy2: return 2 * width;
    // Rounds the row's bits up to whole 32-bit words: RGB24 at width 5 is 120 bits, so 4 words or
    // 16 bytes.
    default: return ((SurfaceBitCount(format) * width + 31) / 32) * 4;
  }
}

namespace {

bool Even(int64_t v) { return (v & 1) == 0; }

}  // namespace

Fresh StretchStart(int32_t format, int32_t width, int32_t height, int64_t pitch,
                   const RECT* letterbox) {
  // Padding is left to FillBlack, so that RGB24 row of 15 bytes at pitch 16 starts black.
  if (pitch != SurfaceRowBytes(format, width)) return Fresh::Black;
  switch (format) {
    case SurfaceFormatRgb24:
    case SurfaceFormatRgb32:
      return Fresh::Overwritten;
    case SurfaceFormatGray8:
      return letterbox == nullptr ? Fresh::Overwritten : Fresh::Black;
    case SurfaceFormatYv12:
    case SurfaceFormatYuy2: {
      bool pairs = Even(width) && Even(height);
      if (letterbox != nullptr) {
        pairs = pairs && Even(letterbox->left) && Even(letterbox->top) &&
                Even(letterbox->right) && Even(letterbox->bottom);
      }
      return pairs ? Fresh::Overwritten : Fresh::Black;
    }
    default:
      return Fresh::Black;
  }
}

// Even sides are required for every format here, RGB and masks included, unlike in StretchStart.
Fresh ConversionStart(int32_t format, int32_t width, int32_t height, int64_t pitch) {
  const bool covered = IsSurfaceFormat(format) && pitch == SurfaceRowBytes(format, width) &&
                       Even(width) && Even(height);
  return covered ? Fresh::Overwritten : Fresh::Black;
}

// The caller owns the returned array and must release it with delete[]. *size stays 0 whenever
// nullptr is returned.
uint8_t* NewSurfaceBuffer(int32_t format, int32_t width, int32_t height, int64_t pitch,
                          Fresh start, int32_t* size) {
  *size = 0;
  int32_t bytes = 0;
  if (CheckedBufferSize(format, width, height, pitch, &bytes) < 0) return nullptr;
  auto* buffer = new (std::nothrow) uint8_t[static_cast<size_t>(bytes)];
  if (buffer == nullptr) return nullptr;
  if (start == Fresh::Black) {
    FillBlack(buffer, format, width, height, static_cast<int32_t>(pitch), bytes);
  }
  *size = bytes;
  return buffer;
}

}  // namespace pelorin
