// Detail enhancement (a contrast stretch of a plane's difference from its
// Gaussian blur) and the preset resizes of planar 4:2:0 frames built on it.
#pragma once

#include <cstdint>

namespace pelorin {

// Allocates (new[], freed by the caller with delete[]) and fills a
// normalised Gaussian kernel of 2r + 1 float taps, r = trunc(3 sigma), tap r
// the centre. Returns false, with *kernel null and *tapCount 0, for a sigma
// that is not positive and finite or when the memory cannot be had.
bool BuildGaussianKernel(float sigma, float** kernel, int32_t* tapCount);

// Separable blur of a contiguous plane (pitch = width) into another of the
// same size; taps outside the plane are left out and the rest renormalised.
// Returns false, dst unwritten, for an empty plane, a bad sigma or a failed
// allocation.
bool GaussianBlurPlane(const uint8_t* src, int32_t width, int32_t height, float sigma,
                       uint8_t* dst);

// Enhances the plane in place (sigma 1.5). Returns false, the plane
// unchanged, for an empty plane or a failed allocation.
bool SharpenPlane(uint8_t* plane, uint32_t width, uint32_t height, int32_t pitch);

// The presets 0xff00 (nearest), 0xff01 (sharpened luma, bilinear) and 0xff02
// (exact area when shrinking both ways, else bilinear with background). The
// chroma planes have half the luma sides and pitch. Equal sizes copy the
// planes whatever the mode. 0xff01 sharpens a scratch copy of the source
// luma, never the source itself, and resizes unsharpened if that copy cannot
// be had. Returns 1 when handled; 0 for another mode or a side of 0 or less
// (nothing written), and 0 when a plane's tables cannot be allocated (the
// planes before it written, the rest not).
uint32_t ResizeYuv420Preset(const uint8_t* srcY, const uint8_t* srcChroma1,
                            const uint8_t* srcChroma2, int32_t srcWidth, int32_t srcHeight,
                            int32_t srcPitch, uint8_t* dstY, uint8_t* dstChroma1,
                            uint8_t* dstChroma2, int32_t dstWidth, int32_t dstHeight,
                            int32_t dstPitch, uint32_t mode);

}  // namespace pelorin
