// Right-angle pixel moves: transposes and mirrors of planes of 1-, 3- and
// 4-byte pixels. A turn by a right angle is one of them with a row order
// chosen by the signs of the stride and the height; nothing is resampled.
//
// The source is `width` pixels by |height| rows; a negative height walks it
// from its last row upward (the library's signed-height rule). Strides are
// signed byte counts. Source and destination must not overlap; no pointer
// needs any alignment.
#pragma once

#include <cstdint>

namespace pelorin {

// Destination row x (at dst + x * dstStride) holds source column x: its
// pixel i is pixel x of source row i of the walk. `width` destination rows
// of |height| pixels are written, nothing else.
void TransposePlane8C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                      uint32_t width, int32_t height);
void TransposePlane8Sse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                         int32_t srcStride, uint32_t width, int32_t height);
void TransposePlane24C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                       uint32_t width, int32_t height);
void TransposePlane32C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                       uint32_t width, int32_t height);
void TransposePlane32Sse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                          int32_t srcStride, uint32_t width, int32_t height);

// Destination row i holds source row i of the walk with its pixels in
// reverse order: pixel x comes from pixel width - 1 - x.
void MirrorPlane8C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                   uint32_t width, int32_t height);
void MirrorPlane8Sse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                      uint32_t width, int32_t height);
void MirrorPlane24C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                    uint32_t width, int32_t height);
void MirrorPlane32C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                    uint32_t width, int32_t height);
void MirrorPlane32Sse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                       int32_t srcStride, uint32_t width, int32_t height);

}  // namespace pelorin
