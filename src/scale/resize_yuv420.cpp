// Planar 4:2:0 front end: derives the chroma geometry and hands each plane to
// the 8-bit resizer, the exact area resampler or the preset resizer.
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#include "scale/area_resample.h"
#include "scale/detail_enhance.h"
#include "scale/resize_image.h"
#include "scale/resize_yuv.h"

namespace pelorin {

namespace {

// Planes of a private frame: nothing reaches the caller's frame until every
// plane is resampled, so a failed table allocation leaves it whole.
struct ScratchPlanes {
  std::unique_ptr<uint8_t[]> bytes;
  uint8_t* luma = nullptr;
  uint8_t* chroma[2] = {nullptr, nullptr};
  int32_t lumaPitch = 0;
  int32_t chromaPitch = 0;
};

// Room for a luma plane of lumaWidth x lumaHeight (none when 0) and two
// chroma planes of chromaWidth x chromaHeight; false when memory is out.
bool MakeScratch(int32_t lumaWidth, int32_t lumaHeight, int32_t chromaWidth, int32_t chromaHeight,
                 ScratchPlanes* s) {
  const size_t lumaBytes = static_cast<size_t>(lumaWidth) * static_cast<size_t>(lumaHeight);
  const size_t chromaBytes = static_cast<size_t>(chromaWidth) * static_cast<size_t>(chromaHeight);
  const size_t total = lumaBytes + 2 * chromaBytes;
  if (total == 0) return true;
  s->bytes.reset(new (std::nothrow) uint8_t[total]);
  if (!s->bytes) return false;
  s->luma = s->bytes.get();
  s->chroma[0] = s->luma + lumaBytes;
  s->chroma[1] = s->chroma[0] + chromaBytes;
  s->lumaPitch = lumaWidth;
  s->chromaPitch = chromaWidth;
  return true;
}

void CopyPlane(uint8_t* dst, int32_t dstPitch, const uint8_t* src, int32_t srcPitch, int32_t width,
               int32_t height) {
  for (int32_t y = 0; y < height; ++y) {
    std::memcpy(dst + static_cast<ptrdiff_t>(y) * dstPitch,
                src + static_cast<ptrdiff_t>(y) * srcPitch, static_cast<size_t>(width));
  }
}

}  // namespace

bool ResizeYuv420Planes(const uint8_t* srcY, const uint8_t* srcPlaneA, const uint8_t* srcPlaneB,
                        int32_t srcWidth, int32_t srcHeight, int32_t srcPitch, uint8_t* dstY,
                        uint8_t* dstPlaneA, uint8_t* dstPlaneB, int32_t dstWidth,
                        int32_t dstHeight, int32_t dstPitch, uint32_t mode) {
  // Also keeps the steps below finite.
  if (srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0) return true;
  if (!srcY || !srcPlaneA || !srcPlaneB || !dstY || !dstPlaneA || !dstPlaneB) return true;

  // Chroma geometry: half the luma's, each by signed division.
  const int32_t srcChromaWidth = srcWidth / 2, srcChromaHeight = srcHeight / 2;
  const int32_t srcChromaPitch = srcPitch / 2;
  const int32_t dstChromaWidth = dstWidth / 2, dstChromaHeight = dstHeight / 2;
  const int32_t dstChromaPitch = dstPitch / 2;
  const uint8_t* const srcChroma[2] = {srcPlaneA, srcPlaneB};
  uint8_t* const finalChroma[2] = {dstPlaneA, dstPlaneB};

  if (mode == ResizePresetNearest || mode == ResizePresetSharpen || mode == ResizePresetArea) {
    // The preset resizer takes plane B first on both sides. Equal sizes are
    // a plain copy; otherwise it resamples luma before chroma, so the whole
    // frame goes through a scratch and lands only when every plane did.
    if (srcWidth == dstWidth && srcHeight == dstHeight) {
      return ResizeYuv420Preset(srcY, srcPlaneB, srcPlaneA, srcWidth, srcHeight, srcPitch, dstY,
                                dstPlaneB, dstPlaneA, dstWidth, dstHeight, dstPitch, mode) != 0;
    }
    ScratchPlanes frame;
    if (!MakeScratch(dstWidth, dstHeight, dstWidth >> 1, dstHeight >> 1, &frame)) return false;
    if (ResizeYuv420Preset(srcY, srcPlaneB, srcPlaneA, srcWidth, srcHeight, srcPitch, frame.luma,
                           frame.chroma[1], frame.chroma[0], dstWidth, dstHeight, frame.lumaPitch,
                           mode) == 0)
      return false;
    CopyPlane(dstY, dstPitch, frame.luma, frame.lumaPitch, dstWidth, dstHeight);
    for (int p = 0; p < 2; ++p)
      CopyPlane(finalChroma[p], dstChromaPitch, frame.chroma[p], frame.chromaPitch, dstChromaWidth,
                dstChromaHeight);
    return true;
  }

  // Chroma is resampled into a scratch first and luma straight into the
  // frame last, so the frame is written only once nothing can fail.
  ScratchPlanes held;
  if (!MakeScratch(0, 0, dstChromaWidth, dstChromaHeight, &held)) return false;
  uint8_t* dstChroma[2] = {held.chroma[0], held.chroma[1]};
  const int32_t heldPitch = held.chromaPitch;
  const auto landChroma = [&] {
    for (int p = 0; p < 2; ++p)
      if (dstChroma[p] != nullptr)
        CopyPlane(finalChroma[p], dstChromaPitch, dstChroma[p], heldPitch, dstChromaWidth,
                  dstChromaHeight);
  };

  if (mode == ResizeAreaExact) {
    if (srcWidth > dstWidth && srcHeight > dstHeight) {
      // An empty chroma plane (a side of 1) is a no-op, not a failure.
      for (int p = 0; p < 2; ++p)
        if (srcChromaWidth > 0 && srcChromaHeight > 0 && dstChromaWidth > 0 &&
            dstChromaHeight > 0 &&
            !AreaResamplePlane(srcChroma[p], srcChromaWidth, srcChromaHeight, srcChromaPitch,
                               &dstChroma[p], dstChromaWidth, dstChromaHeight, heldPitch))
          return false;
      if (!AreaResamplePlane(srcY, srcWidth, srcHeight, srcPitch, &dstY, dstWidth, dstHeight,
                             dstPitch))
        return false;
      landChroma();
      return true;
    }
    mode = ResizeBilinearBackground;
  }

  // Chroma follows the luma grid: the steps come from the luma sides even
  // where an odd side makes the halved sides' ratio differ.
  const double xStep = static_cast<double>(srcWidth) / dstWidth;
  const double yStep = static_cast<double>(srcHeight) / dstHeight;
  // Luma is resampled field by field; chroma as one picture.
  const uint32_t chromaMode = mode == ResizeBilinearFields ? ResizeBilinear : mode;
  for (int p = 0; p < 2; ++p)
    if (dstChroma[p] != nullptr &&
        !ResizeImage(dstChroma[p], static_cast<uint32_t>(dstChromaWidth),
                     static_cast<uint32_t>(dstChromaHeight), heldPitch, 1, srcChroma[p],
                     static_cast<uint32_t>(srcChromaWidth), static_cast<uint32_t>(srcChromaHeight),
                     srcChromaPitch, 1, 0.0, xStep, 0.0, yStep, chromaMode, nullptr))
      return false;
  if (!ResizeImage(dstY, static_cast<uint32_t>(dstWidth), static_cast<uint32_t>(dstHeight),
                   dstPitch, 1, srcY, static_cast<uint32_t>(srcWidth),
                   static_cast<uint32_t>(srcHeight), srcPitch, 1, 0.0, xStep, 0.0, yStep, mode,
                   nullptr))
    return false;
  landChroma();
  return true;
}

}  // namespace pelorin
