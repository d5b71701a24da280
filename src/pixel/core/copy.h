// Copy primitives: bytes, planes, and planes with field blending.
//
// Planes copy |height| rows of rowBytes bytes; a negative height reads the
// source from its last row upward while the destination is always written
// from dst downward. Strides are signed. Source and destination must not
// overlap; no pointer needs any alignment.
#pragma once

#include <cstdint>

namespace pelorin {

void CopyMemoryC(void* dst, const void* src, uint32_t byteCount);
void CopyMemoryMmx(void* dst, const void* src, uint32_t byteCount);
// Streaming stores, fenced before returning so that another thread handed
// the buffer sees every byte.
void CopyMemorySse(void* dst, const void* src, uint32_t byteCount);
void CopyMemorySse2(void* dst, const void* src, uint32_t byteCount);

void CopyPlaneC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                uint32_t rowBytes, int32_t height);
void CopyPlaneMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                  uint32_t rowBytes, int32_t height);
void CopyPlaneSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                   uint32_t rowBytes, int32_t height);

// First and last rows copied; every inner row is a vertical [1 2 1] / 4
// blend of its neighbours (the Mmx member truncates, 0 to 2 below the
// others). Fewer than two rows are copied as they are.
void CopyPlaneDeinterlaceC(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                           int32_t srcStride, uint32_t rowBytes, int32_t height);
void CopyPlaneDeinterlaceMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                             int32_t srcStride, uint32_t rowBytes, int32_t height);
void CopyPlaneDeinterlaceSse(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                             int32_t srcStride, uint32_t rowBytes, int32_t height);
void CopyPlaneDeinterlaceSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                              int32_t srcStride, uint32_t rowBytes, int32_t height);

}  // namespace pelorin
