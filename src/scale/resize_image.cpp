// ResizeImage: normalises the mode, rejects empty sizes and dispatches by the
// pair of pixel sizes to a driver or to the exact area resampler.
#include "scale/resize_image.h"

#include <cstdint>

#include "scale/area_resample.h"

namespace pelorin {
namespace {

using ExactResampler = bool (*)(const uint8_t*, int32_t, int32_t, int32_t, uint8_t* const*,
                                int32_t, int32_t, int32_t);

// Box averaging needs both directions to shrink by at least two; a NaN step
// counts as below.
uint32_t AreaModeForSteps(uint32_t mode, double xStep, double yStep) {
  const bool shrinksEnough = xStep >= 2.0 && yStep >= 2.0;
  if (shrinksEnough) return mode;
  if (mode == ResizeAreaAverageEdge) return ResizeBilinearBackground;
  if (mode == ResizeAreaAverage) return ResizeBilinear;
  return mode;
}

bool FitsInt32(uint32_t v) { return v <= static_cast<uint32_t>(INT32_MAX); }

}  // namespace

bool ResizeImage(uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, int32_t dstPitch,
                 uint32_t dstBytesPerPixel, const uint8_t* src, uint32_t srcWidth,
                 uint32_t srcHeight, int32_t srcPitch, uint32_t srcBytesPerPixel, double xStart,
                 double xStep, double yStart, double yStep, uint32_t mode,
                 const uint32_t* background) {
  const uint32_t zero = 0;
  if (!background) background = &zero;
  mode = AreaModeForSteps(mode, xStep, yStep);
  if (srcWidth == 1 || srcHeight == 1 || dstWidth == 1 || dstHeight == 1) mode = ResizeNearest;
  if (srcWidth == 0 || srcHeight == 0 || dstWidth == 0 || dstHeight == 0) return true;

  decltype(&ResizeRgb32) driver = nullptr;
  ExactResampler exact = nullptr;
  const uint32_t pair = srcBytesPerPixel << 8 | dstBytesPerPixel;
  switch (pair) {
    case 0x101: driver = ResizeGray8; exact = AreaResamplePlane; break;
    case 0x303: driver = ResizeRgb24; exact = AreaResampleRgb24; break;
    case 0x404: driver = ResizeRgb32; exact = AreaResampleRgb32; break;
    case 0x304: driver = ResizeRgb24ToRgb32; break;
    case 0x403: driver = ResizeRgb32ToRgb24; break;
    default: return true;
  }

  if (mode == ResizeAreaExact) {
    const bool shrinks = srcWidth > dstWidth && srcHeight > dstHeight;
    if (exact && shrinks && FitsInt32(srcWidth) && FitsInt32(srcHeight)) {
      uint8_t* const target = dst;
      return exact(src, static_cast<int32_t>(srcWidth), static_cast<int32_t>(srcHeight),
                   srcPitch, &target, static_cast<int32_t>(dstWidth),
                   static_cast<int32_t>(dstHeight), dstPitch);
    }
    mode = AreaModeForSteps(ResizeAreaAverage, xStep, yStep);
  }
  // The RGB tables serve modes 0 to 5 only; anything else (presets included)
  // resizes bilinearly, as the 8-bit resizer treats it.
  if (pair != 0x101 && mode > ResizeBilinearFields) mode = ResizeBilinear;

  return driver(dst, dstWidth, dstHeight, dstPitch, dstBytesPerPixel, src, srcWidth, srcHeight,
                srcPitch, srcBytesPerPixel, xStart, xStep, yStart, yStep, mode, background);
}

}  // namespace pelorin
