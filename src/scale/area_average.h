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
using AreaScaleDriver = void(uint8_t* dst, const uint8_t* src, const uint32_t* xCounts,
                             const uint32_t* xOffsets, const uint32_t* yCounts,
                             const uint32_t* yOffsets, uint32_t dstWidth, uint32_t dstHeight,
                             int32_t dstPitch, int32_t maxStep, uint32_t unused11,
                             uint32_t xFirstAfter, uint32_t yFirstAfter, uint32_t xFirstInside,
                             uint32_t yFirstInside, uint32_t innerCount, uint32_t rightCount,
                             uint32_t unusedLeftBytes, uint32_t unusedRightBytes,
                             int32_t srcPitch, uint32_t unused21, uint32_t edgeBackground,
                             uint32_t edgeMode);
AreaScaleDriver AreaScaleRgb24Rows;
AreaScaleDriver AreaScaleRgb24ToRgb32Rows;
AreaScaleDriver AreaScaleRgb32ToRgb24Rows;
AreaScaleDriver AreaScaleRgb32Rows;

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

// MMX row kernels: k source rows by n (0-16) source columns per destination
// pixel, divided by fixed shift-and-add programs; a count of 0 stores a zero
// pixel. They leave the MMX state in use: whoever calls them runs
// _mm_empty() before any floating-point work.
//
// srcEnd, when not null, is one past the last source byte that may be read:
// a 3-byte source pixel whose fourth byte would lie at or past it is read as
// three bytes (its fourth lane then 0). The drivers always pass it.
using AreaAverageRowKernel = void(uint8_t* dst, const uint8_t* srcRow,
                                  const uint32_t* xOffsets, const uint32_t* xCounts,
                                  uint32_t pixelCount, int32_t srcPitch, const uint8_t* srcEnd);

// Kernel switches: the set's kernel for k rows (1-16), nothing for any other k.
using AreaScaleKernelSwitch = void(uint8_t* dst, const uint8_t* srcRow,
                                   const uint32_t* xOffsets, const uint32_t* xCounts,
                                   uint32_t pixelCount, int32_t srcPitch, uint32_t k,
                                   const uint8_t* srcEnd);

AreaScaleKernelSwitch AreaScaleRgb24KernelSwitch;
AreaAverageRowKernel AreaAverageRowRgb24Rows1Mmx;
AreaAverageRowKernel AreaAverageRowRgb24Rows2Mmx;
AreaAverageRowKernel AreaAverageRowRgb24Rows3Mmx;
AreaAverageRowKernel AreaAverageRowRgb24Rows4Mmx;
AreaAverageRowKernel AreaAverageRowRgb24Rows5Mmx;
AreaAverageRowKernel AreaAverageRowRgb24Rows6Mmx;
AreaAverageRowKernel AreaAverageRowRgb24Rows7Mmx;
AreaAverageRowKernel AreaAverageRowRgb24Rows8Mmx;
AreaAverageRowKernel AreaAverageRowRgb24Rows9Mmx;
AreaAverageRowKernel AreaAverageRowRgb24Rows10Mmx;
AreaAverageRowKernel AreaAverageRowRgb24Rows11Mmx;
AreaAverageRowKernel AreaAverageRowRgb24Rows12Mmx;
AreaAverageRowKernel AreaAverageRowRgb24Rows13Mmx;
AreaAverageRowKernel AreaAverageRowRgb24Rows14Mmx;
AreaAverageRowKernel AreaAverageRowRgb24Rows15Mmx;
AreaAverageRowKernel AreaAverageRowRgb24Rows16Mmx;

AreaScaleKernelSwitch AreaScaleRgb24ToRgb32KernelSwitch;
AreaAverageRowKernel AreaAverageRowRgb24ToRgb32Rows1Mmx;
AreaAverageRowKernel AreaAverageRowRgb24ToRgb32Rows2Mmx;
AreaAverageRowKernel AreaAverageRowRgb24ToRgb32Rows3Mmx;
AreaAverageRowKernel AreaAverageRowRgb24ToRgb32Rows4Mmx;
AreaAverageRowKernel AreaAverageRowRgb24ToRgb32Rows5Mmx;
AreaAverageRowKernel AreaAverageRowRgb24ToRgb32Rows6Mmx;
AreaAverageRowKernel AreaAverageRowRgb24ToRgb32Rows7Mmx;
AreaAverageRowKernel AreaAverageRowRgb24ToRgb32Rows8Mmx;
AreaAverageRowKernel AreaAverageRowRgb24ToRgb32Rows9Mmx;
AreaAverageRowKernel AreaAverageRowRgb24ToRgb32Rows10Mmx;
AreaAverageRowKernel AreaAverageRowRgb24ToRgb32Rows11Mmx;
AreaAverageRowKernel AreaAverageRowRgb24ToRgb32Rows12Mmx;
AreaAverageRowKernel AreaAverageRowRgb24ToRgb32Rows13Mmx;
AreaAverageRowKernel AreaAverageRowRgb24ToRgb32Rows14Mmx;
AreaAverageRowKernel AreaAverageRowRgb24ToRgb32Rows15Mmx;
AreaAverageRowKernel AreaAverageRowRgb24ToRgb32Rows16Mmx;

AreaScaleKernelSwitch AreaScaleRgb32ToRgb24KernelSwitch;
AreaAverageRowKernel AreaAverageRowRgb32ToRgb24Rows1Mmx;
AreaAverageRowKernel AreaAverageRowRgb32ToRgb24Rows2Mmx;
AreaAverageRowKernel AreaAverageRowRgb32ToRgb24Rows3Mmx;
AreaAverageRowKernel AreaAverageRowRgb32ToRgb24Rows4Mmx;
AreaAverageRowKernel AreaAverageRowRgb32ToRgb24Rows5Mmx;
AreaAverageRowKernel AreaAverageRowRgb32ToRgb24Rows6Mmx;
AreaAverageRowKernel AreaAverageRowRgb32ToRgb24Rows7Mmx;
AreaAverageRowKernel AreaAverageRowRgb32ToRgb24Rows8Mmx;
AreaAverageRowKernel AreaAverageRowRgb32ToRgb24Rows9Mmx;
AreaAverageRowKernel AreaAverageRowRgb32ToRgb24Rows10Mmx;
AreaAverageRowKernel AreaAverageRowRgb32ToRgb24Rows11Mmx;
AreaAverageRowKernel AreaAverageRowRgb32ToRgb24Rows12Mmx;
AreaAverageRowKernel AreaAverageRowRgb32ToRgb24Rows13Mmx;
AreaAverageRowKernel AreaAverageRowRgb32ToRgb24Rows14Mmx;
AreaAverageRowKernel AreaAverageRowRgb32ToRgb24Rows15Mmx;
AreaAverageRowKernel AreaAverageRowRgb32ToRgb24Rows16Mmx;

AreaScaleKernelSwitch AreaScaleRgb32KernelSwitch;
// The same results with SSE2: side-by-side blocks of two columns four
// destination pixels a step, all others through AreaScaleRgb32KernelSwitch.
AreaScaleKernelSwitch AreaScaleRgb32KernelSwitchSse2;
// The same for a row whose blocks all have two columns, each starting where
// the one before ends (as a table of an even halving lays them): nothing is
// checked per block.
AreaScaleKernelSwitch AreaScaleRgb32PairsSwitchSse2;
AreaAverageRowKernel AreaAverageRowRgb32Rows1Mmx;
AreaAverageRowKernel AreaAverageRowRgb32Rows2Mmx;
AreaAverageRowKernel AreaAverageRowRgb32Rows3Mmx;
AreaAverageRowKernel AreaAverageRowRgb32Rows4Mmx;
AreaAverageRowKernel AreaAverageRowRgb32Rows5Mmx;
AreaAverageRowKernel AreaAverageRowRgb32Rows6Mmx;
AreaAverageRowKernel AreaAverageRowRgb32Rows7Mmx;
AreaAverageRowKernel AreaAverageRowRgb32Rows8Mmx;
AreaAverageRowKernel AreaAverageRowRgb32Rows9Mmx;
AreaAverageRowKernel AreaAverageRowRgb32Rows10Mmx;
AreaAverageRowKernel AreaAverageRowRgb32Rows11Mmx;
AreaAverageRowKernel AreaAverageRowRgb32Rows12Mmx;
AreaAverageRowKernel AreaAverageRowRgb32Rows13Mmx;
AreaAverageRowKernel AreaAverageRowRgb32Rows14Mmx;
AreaAverageRowKernel AreaAverageRowRgb32Rows15Mmx;
AreaAverageRowKernel AreaAverageRowRgb32Rows16Mmx;

}  // namespace pelorin
