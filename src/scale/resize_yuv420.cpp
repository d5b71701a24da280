// Planar 4:2:0 front end: derives the chroma geometry and hands each plane to
// the 8-bit resizer, the exact area resampler or the preset resizer.
#include "scale/resize_yuv.h"

#include "scale/area_resample.h"
#include "scale/detail_enhance.h"
#include "scale/resize_image.h"

namespace pelorin {

bool ResizeYuv420Planes(const uint8_t* srcY, const uint8_t* srcPlaneA, const uint8_t* srcPlaneB,
                        int32_t srcWidth, int32_t srcHeight, int32_t srcPitch, uint8_t* dstY,
                        uint8_t* dstPlaneA, uint8_t* dstPlaneB, int32_t dstWidth,
                        int32_t dstHeight, int32_t dstPitch, uint32_t mode) {
  // Also keeps the steps below finite.
  if (srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0) return true;
  if (!srcY || !srcPlaneA || !srcPlaneB || !dstY || !dstPlaneA || !dstPlaneB) return true;

  if (mode == ResizePresetNearest || mode == ResizePresetSharpen || mode == ResizePresetArea) {
    // The preset resizer takes plane B first on both sides.
    return ResizeYuv420Preset(srcY, srcPlaneB, srcPlaneA, srcWidth, srcHeight, srcPitch, dstY,
                              dstPlaneB, dstPlaneA, dstWidth, dstHeight, dstPitch, mode) != 0;
  }

  // Chroma geometry: half the luma's, each by signed division.
  const int32_t srcChromaWidth = srcWidth / 2, srcChromaHeight = srcHeight / 2;
  const int32_t srcChromaPitch = srcPitch / 2;
  const int32_t dstChromaWidth = dstWidth / 2, dstChromaHeight = dstHeight / 2;
  const int32_t dstChromaPitch = dstPitch / 2;
  const uint8_t* const srcChroma[2] = {srcPlaneA, srcPlaneB};
  uint8_t* const dstChroma[2] = {dstPlaneA, dstPlaneB};

  if (mode == ResizeAreaExact) {
    if (srcWidth > dstWidth && srcHeight > dstHeight) {
      if (!AreaResamplePlane(srcY, srcWidth, srcHeight, srcPitch, &dstY, dstWidth, dstHeight,
                             dstPitch))
        return false;
      // An empty chroma plane (a side of 1) is a no-op, not a failure.
      for (int p = 0; p < 2; ++p)
        if (srcChromaWidth > 0 && srcChromaHeight > 0 && dstChromaWidth > 0 &&
            dstChromaHeight > 0 &&
            !AreaResamplePlane(srcChroma[p], srcChromaWidth, srcChromaHeight, srcChromaPitch,
                               &dstChroma[p], dstChromaWidth, dstChromaHeight, dstChromaPitch))
          return false;
      return true;
    }
    mode = ResizeBilinearBackground;
  }

  // Chroma follows the luma grid: the steps come from the luma sides even
  // where an odd side makes the halved sides' ratio differ.
  const double xStep = static_cast<double>(srcWidth) / dstWidth;
  const double yStep = static_cast<double>(srcHeight) / dstHeight;
  if (!ResizeImage(dstY, static_cast<uint32_t>(dstWidth), static_cast<uint32_t>(dstHeight),
                   dstPitch, 1, srcY, static_cast<uint32_t>(srcWidth),
                   static_cast<uint32_t>(srcHeight), srcPitch, 1, 0.0, xStep, 0.0, yStep, mode,
                   nullptr))
    return false;
  // Luma is resampled field by field; chroma as one picture.
  if (mode == ResizeBilinearFields) mode = ResizeBilinear;
  for (int p = 0; p < 2; ++p)
    if (!ResizeImage(dstChroma[p], static_cast<uint32_t>(dstChromaWidth),
                     static_cast<uint32_t>(dstChromaHeight), dstChromaPitch, 1, srcChroma[p],
                     static_cast<uint32_t>(srcChromaWidth),
                     static_cast<uint32_t>(srcChromaHeight), srcChromaPitch, 1, 0.0, xStep, 0.0,
                     yStep, mode, nullptr))
      return false;
  return true;
}

}  // namespace pelorin
