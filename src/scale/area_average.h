// Area-average scaler: box averaging of RGB images for the area modes of the
// RGB resize drivers, which build the column and row tables and hand them in.
//
// Count words: bits 0-15 the number of source pixels (columns or rows) in the
// block, bits 16-23 the uncovered share u (0 = fully covered; only the edge
// mode sets it). 0x00FF0000 marks an entry wholly outside the source.
#pragma once

#include <cstdint>

namespace pelorin {

// Set drivers, one per pair of pixel sizes (source -> destination): 3->3,
// 3->4, 4->3, 4->4. The 23 words are in the order the RGB drivers pass them;
// words 11, 18, 19 and 21 are ignored. yOffsets are row index times srcPitch
// (read as signed words when srcPitch is negative). Rows are written in table
// order, dst advancing by dstPitch. maxStep at most 15 selects the MMX
// kernels; edgeMode 1 fades the border blocks toward edgeBackground.

void AreaScaleRgb24Rows(uint8_t* dst, const uint8_t* src, const uint32_t* xCounts,
    const uint32_t* xOffsets, const uint32_t* yCounts, const uint32_t* yOffsets,
    uint32_t dstWidth, uint32_t dstHeight, int32_t dstPitch, int32_t maxStep,
    uint32_t unused11, uint32_t xFirstAfter, uint32_t yFirstAfter,
    uint32_t xFirstInside, uint32_t yFirstInside, uint32_t innerCount,
    uint32_t rightCount, uint32_t unusedLeftBytes, uint32_t unusedRightBytes,
    int32_t srcPitch, uint32_t unused21, uint32_t edgeBackground, uint32_t edgeMode);
void AreaScaleRgb24ToRgb32Rows(uint8_t* dst, const uint8_t* src, const uint32_t* xCounts,
    const uint32_t* xOffsets, const uint32_t* yCounts, const uint32_t* yOffsets,
    uint32_t dstWidth, uint32_t dstHeight, int32_t dstPitch, int32_t maxStep,
    uint32_t unused11, uint32_t xFirstAfter, uint32_t yFirstAfter,
    uint32_t xFirstInside, uint32_t yFirstInside, uint32_t innerCount,
    uint32_t rightCount, uint32_t unusedLeftBytes, uint32_t unusedRightBytes,
    int32_t srcPitch, uint32_t unused21, uint32_t edgeBackground, uint32_t edgeMode);
void AreaScaleRgb32ToRgb24Rows(uint8_t* dst, const uint8_t* src, const uint32_t* xCounts,
    const uint32_t* xOffsets, const uint32_t* yCounts, const uint32_t* yOffsets,
    uint32_t dstWidth, uint32_t dstHeight, int32_t dstPitch, int32_t maxStep,
    uint32_t unused11, uint32_t xFirstAfter, uint32_t yFirstAfter,
    uint32_t xFirstInside, uint32_t yFirstInside, uint32_t innerCount,
    uint32_t rightCount, uint32_t unusedLeftBytes, uint32_t unusedRightBytes,
    int32_t srcPitch, uint32_t unused21, uint32_t edgeBackground, uint32_t edgeMode);
void AreaScaleRgb32Rows(uint8_t* dst, const uint8_t* src, const uint32_t* xCounts,
    const uint32_t* xOffsets, const uint32_t* yCounts, const uint32_t* yOffsets,
    uint32_t dstWidth, uint32_t dstHeight, int32_t dstPitch, int32_t maxStep,
    uint32_t unused11, uint32_t xFirstAfter, uint32_t yFirstAfter,
    uint32_t xFirstInside, uint32_t yFirstInside, uint32_t innerCount,
    uint32_t rightCount, uint32_t unusedLeftBytes, uint32_t unusedRightBytes,
    int32_t srcPitch, uint32_t unused21, uint32_t edgeBackground, uint32_t edgeMode);

// Portable row filters. AreaAverageRowC writes plain truncated block averages
// of bytes 0-2 (a column count of 0 leaves the pixel untouched, k <= 0 writes
// nothing). AreaAverageRowEdgeC weights each block by its coverage and fades
// it toward the first three bytes of *edgeBackground; maxStep is unused.
void AreaAverageRowC(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
                     const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
                     int32_t k, uint32_t dstPixelBytes, uint32_t srcPixelBytes);
void AreaAverageRowEdgeC(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
                         const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
                         uint32_t rowCountWord, int32_t maxStep, uint32_t dstPixelBytes,
                         uint32_t srcPixelBytes, const uint32_t* edgeBackground);

// Kernel switches: call the set's MMX kernel for k rows (1-16), nothing for
// any other k.
//
// MMX row kernels: k source rows by n (0-16) source columns per destination
// pixel, divided by fixed shift-and-add programs. They leave the MMX state in
// use; whoever calls them runs _mm_empty() before any floating-point work.
//
// srcEnd, when not null, is one past the last source byte that may be read:
// a 3-byte source pixel whose fourth byte would lie at or past it is read as
// three bytes (its fourth lane then 0). The drivers always pass it.

void AreaScaleRgb24KernelSwitch(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch, uint32_t k,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb24Rows1Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb24Rows2Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb24Rows3Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb24Rows4Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb24Rows5Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb24Rows6Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb24Rows7Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb24Rows8Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb24Rows9Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb24Rows10Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb24Rows11Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb24Rows12Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb24Rows13Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb24Rows14Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb24Rows15Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb24Rows16Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);

void AreaScaleRgb24ToRgb32KernelSwitch(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch, uint32_t k,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb24ToRgb32Rows1Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb24ToRgb32Rows2Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb24ToRgb32Rows3Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb24ToRgb32Rows4Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb24ToRgb32Rows5Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb24ToRgb32Rows6Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb24ToRgb32Rows7Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb24ToRgb32Rows8Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb24ToRgb32Rows9Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb24ToRgb32Rows10Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb24ToRgb32Rows11Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb24ToRgb32Rows12Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb24ToRgb32Rows13Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb24ToRgb32Rows14Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb24ToRgb32Rows15Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb24ToRgb32Rows16Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);

void AreaScaleRgb32ToRgb24KernelSwitch(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch, uint32_t k,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb32ToRgb24Rows1Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb32ToRgb24Rows2Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb32ToRgb24Rows3Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb32ToRgb24Rows4Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb32ToRgb24Rows5Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb32ToRgb24Rows6Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb32ToRgb24Rows7Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb32ToRgb24Rows8Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb32ToRgb24Rows9Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb32ToRgb24Rows10Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb32ToRgb24Rows11Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb32ToRgb24Rows12Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb32ToRgb24Rows13Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb32ToRgb24Rows14Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb32ToRgb24Rows15Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb32ToRgb24Rows16Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);

void AreaScaleRgb32KernelSwitch(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch, uint32_t k,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb32Rows1Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb32Rows2Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb32Rows3Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb32Rows4Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb32Rows5Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb32Rows6Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb32Rows7Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb32Rows8Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb32Rows9Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb32Rows10Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb32Rows11Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb32Rows12Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb32Rows13Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb32Rows14Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb32Rows15Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);
void AreaAverageRowRgb32Rows16Mmx(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
    const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
    const uint8_t* srcEnd = nullptr);

}  // namespace pelorin
