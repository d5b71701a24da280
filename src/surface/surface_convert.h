// The surface's conversion wrappers: each takes a whole surface buffer
// (source first), derives the planar side's planes from the one layout
// helper, applies the row-order flag and calls the library member that the
// feature word picks (SSE2, else MMX, else portable). Each returns 1 when it
// converted (or had nothing to convert) and 0 for a null pointer.
#pragma once

#include <cstdint>

namespace pelorin {

// Which set of members a feature word picks: bit 26 SSE2, else bit 23 MMX.
enum class ConverterTier { Portable, Mmx, Sse2 };
ConverterTier ConverterTierFor(uint32_t cpuFeatures);

using PlanarSourceMember = void (*)(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                                    const uint8_t* srcU, const uint8_t* srcV, int32_t srcStrideY,
                                    int32_t srcStrideUV, uint32_t width, int32_t height);
using PlanarDestMember = void (*)(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV,
                                  int32_t dstStrideY, int32_t dstStrideUV, const uint8_t* src,
                                  int32_t srcStride, uint32_t width, int32_t height);
using PackedMember = void (*)(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                              int32_t srcStride, uint32_t width, int32_t height);

// The member each wrapper calls for a feature word (bitCount 24 or 32 where
// the wrapper takes one; nullptr for any other bit count).
PlanarSourceMember SelectYv12ToRgb(int32_t bitCount, uint32_t cpuFeatures);
PlanarDestMember SelectRgbToYv12(int32_t bitCount, uint32_t cpuFeatures);
PlanarSourceMember SelectYv12ToYuy2(uint32_t cpuFeatures);
PlanarDestMember SelectYuy2ToYv12(uint32_t cpuFeatures);
PackedMember SelectRgb24ToRgb32(uint32_t cpuFeatures);
PackedMember SelectRgb32ToRgb24(uint32_t cpuFeatures);
PackedMember SelectRgbToYuy2(int32_t bitCount, uint32_t cpuFeatures);
PackedMember SelectYuy2ToRgb(int32_t bitCount, uint32_t cpuFeatures);

// topDown: for the wrappers from planar and packed YUV to RGB a non-zero
// value reverses the rows; for the wrappers from RGB a zero value reverses
// them. The two YUV wrappers keep the rows unless `reverse` is set.
int32_t SurfaceConvertYv12ToRgb(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                int32_t dstPitch, int32_t width, int32_t height, int32_t bitCount,
                                uint32_t cpuFeatures, int32_t topDown);
int32_t SurfaceConvertRgbToYv12(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                int32_t dstPitch, int32_t width, int32_t height, int32_t bitCount,
                                uint32_t cpuFeatures, int32_t topDown);
int32_t SurfaceConvertYv12ToYuy2(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                 int32_t dstPitch, int32_t width, int32_t height,
                                 uint32_t cpuFeatures, int32_t reverse = 0);
int32_t SurfaceConvertYuy2ToYv12(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                 int32_t dstPitch, int32_t width, int32_t height,
                                 uint32_t cpuFeatures, int32_t reverse = 0);
int32_t SurfaceConvertRgb24ToRgb32(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                   int32_t dstPitch, int32_t width, int32_t height,
                                   uint32_t cpuFeatures, int32_t topDown);
int32_t SurfaceConvertRgb32ToRgb24(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                   int32_t dstPitch, int32_t width, int32_t height,
                                   uint32_t cpuFeatures, int32_t topDown);
int32_t SurfaceConvertRgbToYuy2(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                int32_t dstPitch, int32_t width, int32_t height, int32_t bitCount,
                                uint32_t cpuFeatures, int32_t topDown);
int32_t SurfaceConvertYuy2ToRgb(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                int32_t dstPitch, int32_t width, int32_t height, int32_t bitCount,
                                uint32_t cpuFeatures, int32_t topDown);

// Exchanges count bytes between a and b (nothing for count <= 0); returns 1.
int32_t SwapBytesSse2(uint8_t* a, uint8_t* b, int32_t count);

}  // namespace pelorin
