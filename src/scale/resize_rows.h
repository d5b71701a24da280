// Row kernels and helpers of the resize drivers. Each kernel writes count
// consecutive destination pixels from dst; a pixel i takes the next word of
// xOffsets (byte offset in srcRow) and xWeights when it has them. Weight words
// carry one byte per lane; 0xFFFFFFFF acts as 255.
#pragma once

#include <cstdint>

namespace pelorin {

#define PELORIN_ROW8(name)                                                                   \
  void name(uint8_t* dst, const uint8_t* srcRow, const uint32_t* background,                 \
            const uint32_t* xOffsets, const uint32_t* xWeights, int32_t srcPitch,            \
            uint32_t rowWeight, uint32_t count)
#define PELORIN_ROW5(name)                                                                   \
  void name(uint8_t* dst, const uint8_t* srcRow, const uint32_t* background,                 \
            const uint32_t* xOffsets, uint32_t count)

// 4-byte pixels to 4-byte pixels.
PELORIN_ROW8(ResizeRowTopLeftRgb32Mmx);
PELORIN_ROW8(ResizeRowTopRightRgb32Mmx);
PELORIN_ROW8(ResizeRowBottomLeftRgb32Mmx);
PELORIN_ROW8(ResizeRowBottomRightRgb32Mmx);
PELORIN_ROW8(ResizeRowTopRgb32Mmx);
PELORIN_ROW8(ResizeRowBottomRgb32Mmx);
PELORIN_ROW8(ResizeRowLeftRgb32Mmx);
PELORIN_ROW8(ResizeRowRightRgb32Mmx);
PELORIN_ROW8(ResizeRowBilinearRgb32Mmx);
// The same bits with SSE2, four pixels a step.
PELORIN_ROW8(ResizeRowBilinearRgb32Sse2);
void ResizeRowHorizontalRgb32Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* background,
                                 const uint32_t* xOffsets, const uint32_t* xWeights,
                                 uint32_t count);
void ResizeRowVerticalRgb32Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* background,
                               int32_t srcPitch, uint32_t rowWeight, uint32_t count);
PELORIN_ROW5(ResizeRowNearestRgb32);

// 3-byte pixels to 3-byte pixels.
PELORIN_ROW8(ResizeRowTopLeftRgb24Mmx);
PELORIN_ROW8(ResizeRowTopRightRgb24Mmx);
PELORIN_ROW8(ResizeRowBottomLeftRgb24Mmx);
PELORIN_ROW8(ResizeRowBottomRightRgb24Mmx);
PELORIN_ROW8(ResizeRowTopRgb24Mmx);
PELORIN_ROW8(ResizeRowBottomRgb24Mmx);
PELORIN_ROW8(ResizeRowLeftRgb24Mmx);
PELORIN_ROW8(ResizeRowRightRgb24Mmx);
PELORIN_ROW8(ResizeRowBilinearRgb24Mmx);
PELORIN_ROW8(ResizeRowHorizontalRgb24Mmx);
PELORIN_ROW8(ResizeRowVerticalPixelRgb24Mmx);
PELORIN_ROW8(ResizeRowCopyPixelRgb24);
PELORIN_ROW5(ResizeRowNearestRgb24);

// 3-byte pixels to 4-byte pixels (the fourth byte is written as 0xFF).
PELORIN_ROW8(ResizeRowTopLeftRgb24ToRgb32Mmx);
PELORIN_ROW8(ResizeRowBottomLeftRgb24ToRgb32Mmx);
PELORIN_ROW8(ResizeRowTopRgb24ToRgb32Mmx);
PELORIN_ROW8(ResizeRowBottomRgb24ToRgb32Mmx);
PELORIN_ROW8(ResizeRowLeftRgb24ToRgb32Mmx);
PELORIN_ROW8(ResizeRowRightRgb24ToRgb32Mmx);
PELORIN_ROW8(ResizeRowBilinearRgb24ToRgb32Mmx);
PELORIN_ROW8(ResizeRowHorizontalRgb24ToRgb32Mmx);
PELORIN_ROW8(ResizeRowVerticalPixelRgb24ToRgb32Mmx);
PELORIN_ROW5(ResizeRowNearestRgb24ToRgb32);

// 4-byte pixels to 3-byte pixels.
PELORIN_ROW8(ResizeRowTopLeftRgb32ToRgb24Mmx);
PELORIN_ROW8(ResizeRowBottomLeftRgb32ToRgb24Mmx);
PELORIN_ROW8(ResizeRowTopRgb32ToRgb24Mmx);
PELORIN_ROW8(ResizeRowBottomRgb32ToRgb24Mmx);
PELORIN_ROW8(ResizeRowLeftRgb32ToRgb24Mmx);
PELORIN_ROW8(ResizeRowRightRgb32ToRgb24Mmx);
PELORIN_ROW8(ResizeRowBilinearRgb32ToRgb24Mmx);
PELORIN_ROW8(ResizeRowHorizontalRgb32ToRgb24Mmx);
PELORIN_ROW8(ResizeRowVerticalPixelRgb32ToRgb24Mmx);
PELORIN_ROW8(ResizeRowCopyPixelRgb32ToRgb24);
PELORIN_ROW5(ResizeRowNearestRgb32ToRgb24);

// Whole-row pixel-size conversions: 0xFF in every fourth byte, or dropped.
void ExpandRowRgb24ToRgb32(uint8_t* dst, const uint8_t* src, uint32_t count);
void PackRowRgb32ToRgb24(uint8_t* dst, const uint8_t* src, uint32_t count);

// 8-bit planes: xOffsets are sample indexes, xWeights one byte per column.
PELORIN_ROW5(ResizeRowNearestGray8);
void ResizeRowBilinearGray8Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* background,
                               const uint32_t* xOffsets, const uint8_t* xWeights,
                               int32_t srcPitch, uint32_t rowWeight, uint32_t count);
void ResizeRowVerticalGray8Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* background,
                               int32_t srcPitch, uint32_t rowWeight, uint32_t count);
// The same bits with SSE2, sixteen samples a step.
void ResizeRowBilinearGray8Sse2(uint8_t* dst, const uint8_t* srcRow, const uint32_t* background,
                                const uint32_t* xOffsets, const uint8_t* xWeights,
                                int32_t srcPitch, uint32_t rowWeight, uint32_t count);
void ResizeRowVerticalGray8Sse2(uint8_t* dst, const uint8_t* srcRow, const uint32_t* background,
                                int32_t srcPitch, uint32_t rowWeight, uint32_t count);

#undef PELORIN_ROW8
#undef PELORIN_ROW5

// Tables of the 8-bit resizer: its own positions (see the builders).
void BuildResampleTableGray8Columns(uint32_t dstCount, uint32_t srcCount, uint8_t* weights,
                                    uint32_t* offsets, double start, double step,
                                    uint32_t* firstInside, uint32_t* firstAfter, uint32_t mode);
void BuildResampleTableGray8Rows(uint32_t dstCount, uint32_t srcCount, uint32_t* weights,
                                 uint32_t* offsets, uint32_t unitBytes, double start, double step,
                                 uint32_t* firstInside, uint32_t* firstAfter, uint32_t mode);

// A field table of an odd height has no entry for its last row: give it the
// following row of the even field, held at that field's last row.
void CompleteFieldTable(uint32_t* weights, uint32_t* offsets, uint32_t dstCount, uint32_t srcRows,
                        uint32_t rowUnit, uint32_t* firstInside, uint32_t* firstAfter);

// Leaves the MMX state for floating-point code; every driver calls it once.
void LeaveMmxState();

}  // namespace pelorin
