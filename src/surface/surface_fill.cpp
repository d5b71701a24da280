// Rectangle fills of a buffer surface and the format fills under them.
#include <cstring>

#include "plxwin/plxwin.h"
#include "surface/buffer_layout.h"
#include "surface/rect_sides.h"
#include "surface/surface_buffer.h"
#include "surface/surface_fill.h"

namespace pelorin {

namespace {

// Only the upper end is capped. The sums in FillYuvFor stay between 16 and 240, so no negative
// value, which would wrap in the cast, arrives from there.
uint8_t LimitByte(int32_t v) { return static_cast<uint8_t>(v > 255 ? 255 : v); }

// 0 inside, 1 for an empty rectangle, -1 outside the buffer (signed).
int32_t CheckRect(const RECT* rect, int32_t width, int32_t height) {
  if (rect->left < 0 || rect->top < 0 || rect->right > width || rect->bottom > height) return -1;
  if (RectHeight(*rect) < 1 || RectWidth(*rect) < 1) return 1;
  return 0;
}

// memcpy allows an unaligned dst, which a row start or a leading single 16-bit pixel can produce.
void Store32(uint8_t* dst, uint32_t v) { std::memcpy(dst, &v, 4); }

}  // namespace

// The weights are scaled by 256, and 128 is added to round before the shift. For 0xFF0000, y is
// (16830 + 128) >> 8 = 66, plus 16 = 82; cb is (-9690 + 128) >> 8 = -38, plus 128 = 90; cr is 112
// + 128 = 240. Negative sums rely on the shift rounding down.
FillYuv FillYuvFor(uint32_t colour) {
  const int32_t r = static_cast<int32_t>((colour >> 16) & 0xFF);
  const int32_t g = static_cast<int32_t>((colour >> 8) & 0xFF);
  const int32_t b = static_cast<int32_t>(colour & 0xFF);
  return FillYuv{LimitByte(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16),
                 LimitByte(((112 * b - 38 * r - 74 * g + 128) >> 8) + 128),
                 LimitByte(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128)};
}

void FillPixels32(uint8_t* dst, const uint32_t* pixel, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) Store32(dst + 4 * static_cast<size_t>(i), *pixel);
}

// Takes the low three bytes of the little-endian pixel and writes exactly 3 x count bytes, so
// nothing beyond the last pixel is touched.
void FillPixels24(uint8_t* dst, const uint32_t* pixel, uint32_t count) {
  uint8_t bytes[4];
  std::memcpy(bytes, pixel, 4);
  for (uint32_t i = 0; i < count; ++i) std::memcpy(dst + 3 * static_cast<size_t>(i), bytes, 3);
}

// An odd count stores one pixel first, leaving an even number for the doubled 32-bit stores: 5
// pixels become one 2-byte store and two 4-byte stores.
void FillPixels16(uint8_t* dst, const uint32_t* pixel, uint32_t count) {
  const auto half = static_cast<uint16_t>(*pixel & 0xFFFF);
  if (count & 1) {
    std::memcpy(dst, &half, 2);
    dst += 2;
  }
  const uint32_t doubled = half | (static_cast<uint32_t>(half) << 16);
  for (uint32_t i = 0; i < count / 2; ++i) Store32(dst + 4 * static_cast<size_t>(i), doubled);
}

void FillRowsWithPixel(uint8_t* start, int32_t pitch, uint32_t bytesPerPixel, uint32_t width,
                       int32_t rows, uint32_t pixel) {
  void (*fill)(uint8_t*, const uint32_t*, uint32_t) = nullptr;
  size_t rowBytes = 0;
  switch (bytesPerPixel) {
    case 2:
    case 102: fill = FillPixels16; rowBytes = 2 * static_cast<size_t>(width); break;
    case 3: fill = FillPixels24; rowBytes = 3 * static_cast<size_t>(width); break;
    case 4: fill = FillPixels32; rowBytes = 4 * static_cast<size_t>(width); break;
    default: return;
  }
  for (int32_t y = 0; y < rows; ++y) {
    // The row offset is computed in ptrdiff_t, so large buffers do not overflow 32 bits. Bytes
    // between the end of a row and the next pitch step keep their values.
    uint8_t* row = start + static_cast<ptrdiff_t>(y) * pitch;
    if (pixel == 0) {
      std::memset(row, 0, rowBytes);
    } else {
      fill(row, &pixel, width);
    }
  }
}

int32_t FillRectRgb(uint8_t* buffer, uint32_t width, uint32_t height, int32_t pitch,
                    const RECT* rect, int32_t bitCount, uint32_t colour) {
  if (buffer == nullptr) return 0;
  const int32_t bytesPerPixel = bitCount / 8;
  uint8_t* start = buffer;
  uint32_t columns = width;
  int32_t rows = static_cast<int32_t>(height);
  if (rect != nullptr) {
    if (rect->left < 0 || rect->top < 0) return 0;
    if (static_cast<uint32_t>(rect->right) > width || static_cast<uint32_t>(rect->bottom) > height) {
      return 0;
    }
    if (RectHeight(*rect) < 1 || RectWidth(*rect) < 1) return 1;
    start = buffer + static_cast<ptrdiff_t>(rect->top) * pitch +
            static_cast<ptrdiff_t>(rect->left) * bytesPerPixel;
    columns = static_cast<uint32_t>(rect->right - rect->left);
    rows = rect->bottom - rect->top;
  }
  const uint32_t pixel = ((colour >> 16) & 0xFF) | (colour & 0xFF00) | ((colour & 0xFF) << 16);
  FillRowsWithPixel(start, pitch, static_cast<uint32_t>(bytesPerPixel), columns, rows, pixel);
  return 1;
}

int32_t FillRectYv12(uint8_t* buffer, int32_t width, int32_t height, int32_t pitch,
                     const RECT* rect, uint32_t colour) {
  if (buffer == nullptr) return 0;
  const FillYuv yuv = FillYuvFor(colour);
  const PlanarPlanes<uint8_t> planes = PlanarPlanesOf(buffer, pitch, height);
  if (rect == nullptr) {
    // Without a rectangle each plane is filled in one run, padding between width and pitch
    // included. The chroma product is taken before halving, so an odd height still counts its half
    // row.
    const ptrdiff_t luma = static_cast<ptrdiff_t>(pitch) * height;
    const ptrdiff_t chroma = (static_cast<ptrdiff_t>(planes.chromaPitch) * height) / 2;
    std::memset(buffer, yuv.y, static_cast<size_t>(luma));
    std::memset(planes.firstChroma, yuv.cb, static_cast<size_t>(chroma));
    std::memset(planes.secondChroma, yuv.cr, static_cast<size_t>(chroma));
    return 1;
  }
  const int32_t check = CheckRect(rect, width, height);
  if (check != 0) return check < 0 ? 0 : 1;
  const int32_t w = rect->right - rect->left;
  const int32_t h = rect->bottom - rect->top;
  for (int32_t y = 0; y < h; ++y) {
    std::memset(buffer + static_cast<ptrdiff_t>(rect->top + y) * pitch + rect->left, yuv.y,
                static_cast<size_t>(w));
  }
  // Chroma has half the resolution both ways, so top and left are halved, rounding down. With
  // pitch 16, top 4 and left 6 the offset is (2 x 16) / 2 + 3 = 19, the same in both chroma
  // planes.
  const ptrdiff_t chromaStart =
      (static_cast<ptrdiff_t>(rect->top / 2) * pitch) / 2 + rect->left / 2;
  // Halved sides round down too: a rectangle of 5 rows writes 2 chroma rows, and one of a single
  // row writes none.
  for (int32_t y = 0; y < h / 2; ++y) {
    const ptrdiff_t offset = chromaStart + static_cast<ptrdiff_t>(y) * planes.chromaPitch;
    std::memset(planes.firstChroma + offset, yuv.cb, static_cast<size_t>(w / 2));
    std::memset(planes.secondChroma + offset, yuv.cr, static_cast<size_t>(w / 2));
  }
  return 1;
}

int32_t FillRectYuy2(uint8_t* buffer, int32_t width, int32_t height, int32_t pitch,
                     const RECT* rect, uint32_t colour) {
  if (buffer == nullptr) return 0;
  const FillYuv yuv = FillYuvFor(colour);
  uint8_t* start = buffer;
  int32_t columns = width;
  int32_t rows = height;
  if (rect != nullptr) {
    const int32_t check = CheckRect(rect, width, height);
    if (check != 0) return check < 0 ? 0 : 1;
    start = buffer + static_cast<ptrdiff_t>(rect->top) * pitch + 2 * static_cast<ptrdiff_t>(rect->left);
    columns = rect->right - rect->left;
    rows = rect->bottom - rect->top;
  }
  const uint32_t pair = yuv.y | (static_cast<uint32_t>(yuv.cb) << 8) |
                        (static_cast<uint32_t>(yuv.y) << 16) | (static_cast<uint32_t>(yuv.cr) << 24);
  for (int32_t y = 0; y < rows; ++y) {
    uint8_t* row = start + static_cast<ptrdiff_t>(y) * pitch;
    // Each store covers two pixels. Five columns give two stores in bytes 0 to 7, and the last
    // pixel takes bytes 8 and 9.
    for (int32_t x = 0; x < columns / 2; ++x) Store32(row + 4 * static_cast<ptrdiff_t>(x), pair);
    if (columns & 1) {
      row[2 * static_cast<ptrdiff_t>(columns - 1)] = yuv.y;
      row[2 * static_cast<ptrdiff_t>(columns - 1) + 1] = yuv.cr;
    }
  }
  return 1;
}

int32_t CPelorinBuffer::DoFillRect(RECT* rect, uint32_t colour) {
  if (buffer_ == nullptr) return kPelorinInvalidArgument;
  if (rect != nullptr) {
    const int32_t check = CheckSurfaceRect(*rect, desc_.width, desc_.height);
    if (check <= 0) return check < 0 ? kPelorinInvalidArgument : kPelorinOk;
  }
  // Masks and packed 4:2:2 have no fill; a refusal changes nothing.
  if (!IsRgbFormat(desc_.format) && desc_.format != SurfaceFormatYv12) {
    return kPelorinNotSupported;
  }
  if (rect != nullptr) {
    UnionRect(&desc_.contentRect, &desc_.contentRect, rect);
    if (desc_.topDown == 0 && IsRgbFormat(desc_.format)) {
      const int32_t top = rect->top;
      rect->top = desc_.height - rect->bottom;
      rect->bottom = desc_.height - top;
    }
  } else {
    desc_.contentRect = RECT{0, 0, desc_.width, desc_.height};
  }
  if (IsRgbFormat(desc_.format)) {
    FillRectRgb(buffer_, static_cast<uint32_t>(desc_.width), static_cast<uint32_t>(desc_.height),
                desc_.pitch, rect, desc_.bitCount, colour);
  } else {
    FillRectYv12(buffer_, desc_.width, desc_.height, desc_.pitch, rect, colour);
  }
  return kPelorinOk;
}

}  // namespace pelorin
