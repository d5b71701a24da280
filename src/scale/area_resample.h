// Exact area resampler: shrinks an image so that every destination pixel is
// the area-weighted average of the source pixels its footprint covers, with
// fractional weights at the footprint's edges. Sums are single-precision
// floats rounded after every step; results round half up.
#pragma once

#include <cstdint>

namespace pelorin {

// One column tap: the source byte offset within a row (column times pixel
// size), the first accumulator of the destination column (column times pixel
// size) and the tap's weight.
struct AreaTap {
  uint32_t offset;
  uint32_t index;
  float weight;
};

// Front routines by pixel size (1, 3, 4 bytes; every byte resampled alike).
// Meant for a source strictly larger than the destination both ways. *dst is
// only read; a negative dstPitch writes the rows upward from *dst. A side of 0
// or less writes nothing. Returns false only when the scratch memory cannot be
// had (nothing written then).
bool AreaResamplePlane(const uint8_t* src, int32_t srcWidth, int32_t srcHeight, int32_t srcPitch,
                       uint8_t* const* dst, int32_t dstWidth, int32_t dstHeight, int32_t dstPitch);
bool AreaResampleRgb24(const uint8_t* src, int32_t srcWidth, int32_t srcHeight, int32_t srcPitch,
                       uint8_t* const* dst, int32_t dstWidth, int32_t dstHeight, int32_t dstPitch);
bool AreaResampleRgb32(const uint8_t* src, int32_t srcWidth, int32_t srcHeight, int32_t srcPitch,
                       uint8_t* const* dst, int32_t dstWidth, int32_t dstHeight, int32_t dstPitch);

// Row kernels: walk the source rows once and emit each destination row where
// the walk crosses its lower edge. current and pending hold pixelSize x
// dstWidth + 4 floats each, zeroed by the caller.
#define PELORIN_AREA_RESAMPLE_ROWS(name)                                                        \
  void name(const uint8_t* src, int32_t srcPitch, int32_t srcWidth, int32_t srcHeight,          \
            uint8_t* dst, int32_t dstPitch, int32_t dstWidth, int32_t dstHeight,                \
            uint32_t pixelSize, const AreaTap* taps, uint32_t tapCount, float* current,         \
            float* pending)
PELORIN_AREA_RESAMPLE_ROWS(AreaResampleRowsPlane);
PELORIN_AREA_RESAMPLE_ROWS(AreaResampleRowsRgb24);
PELORIN_AREA_RESAMPLE_ROWS(AreaResampleRowsRgb32);
#undef PELORIN_AREA_RESAMPLE_ROWS

// The same walk with SSE2, for any of the three pixel sizes: every byte as
// the row kernels give it, several sums side by side. The front routines
// take it when the feature word has SSE2. Returns false, nothing written,
// when its own scratch cannot be had.
bool AreaResampleRowsSse2(const uint8_t* src, int32_t srcPitch, int32_t srcWidth,
                          int32_t srcHeight, uint8_t* dst, int32_t dstPitch, int32_t dstWidth,
                          int32_t dstHeight, uint32_t pixelSize, const AreaTap* taps,
                          uint32_t tapCount, float* current, float* pending);

}  // namespace pelorin
