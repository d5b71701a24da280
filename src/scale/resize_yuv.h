// Front ends of the scaling engine for YUV frames: planar 4:2:0 (three plane
// pointers per side) and packed 4:2:2 in YUY2 byte order.
#pragma once

#include <cstdint>

namespace pelorin {

// Resamples the luma plane at the given sides and pitch and each chroma plane
// at half of them (signed division), with the luma's steps. Planes A and B are
// treated alike. Modes 0-6 and the presets 0xff00-0xff02. A side of 0 or less
// writes nothing. All or nothing: returns false, the destination planes
// unwritten, when a plane's tables or scratch cannot be allocated; true
// otherwise.
bool ResizeYuv420Planes(const uint8_t* srcY, const uint8_t* srcPlaneA, const uint8_t* srcPlaneB,
                        int32_t srcWidth, int32_t srcHeight, int32_t srcPitch, uint8_t* dstY,
                        uint8_t* dstPlaneA, uint8_t* dstPlaneB, int32_t dstWidth,
                        int32_t dstHeight, int32_t dstPitch, uint32_t mode);

// Bilinear resample of a YUY2 picture (sizes in 2-byte pixels, pitches in
// bytes, no half-pixel centring). U is interpolated from U samples and V from
// V samples. A side of 0 or less writes nothing. Needs no memory of its own,
// so it always returns true.
bool BilinearResizeYuy2(const uint8_t* src, int32_t srcWidth, int32_t srcHeight, int32_t srcPitch,
                        uint8_t* dst, int32_t dstWidth, int32_t dstHeight, int32_t dstPitch);

// Reads the two bytes of pixel (x, y), coordinates clamped to the image.
void FetchYuy2PairClamped(const uint8_t* image, int32_t x, int32_t y, int32_t width,
                          int32_t height, int32_t pitch, int32_t* first, int32_t* second);

}  // namespace pelorin
