// Converters from NV12 to 24-bit RGB (B, G, R): a frame stored as one
// picture, or an interlaced frame stored as two half-height pictures
// (fields) that are woven back into alternate output rows.
//
// Arguments: dst, dstStride (bytes between destination rows), src,
// srcStride (bytes between source rows, luma and chroma alike), width
// (pixels), height (rows, signed). None is validated; no pointer or stride
// needs any alignment.
//
// Nv12: n = |height| luma rows, then right after them (not rounded to 16
// rows, unlike the converters to Nv12: a frame those write reads back
// correctly only when its height is a multiple of 16) n / 2 rows of U, V
// byte pairs; pair k of chroma row j covers luma columns 2k, 2k + 1 of
// rows 2j, 2j + 1. The last row of an odd height is not written.
//
// Nv12 fields: with H32 = n rounded up to 32 and C32 = H32 / 2 rounded up
// to 32, field 1 luma at row 0, field 2 luma at row H32 / 2, field 1
// chroma at row H32, field 2 chroma at row H32 + C32 / 2, each field of
// n / 2 luma and n / 4 chroma rows. Field 1 fills output rows 0, 2, ...,
// field 2 rows 1, 3, ...; 4 * (n / 4) rows are written.
//
// Pixel pairs: an odd last column is neither read nor written. A negative
// height writes output row 0 to the destination's last row, upward; the
// source is always read top-down and placed from |height|.
//
// The portable members use the table arithmetic; the MMX members convert
// groups of 8 pixels of both rows of a row pair by the six-bit arithmetic
// (up to 2 per channel apart) and the pairs left over by the table
// arithmetic, and empty the MMX state before they return.
#pragma once

#include <cstdint>

namespace pelorin {

void ConvertNv12ToRgb24C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height);
void ConvertNv12FieldsToRgb24C(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                               int32_t srcStride, uint32_t width, int32_t height);
void ConvertNv12ToRgb24Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                           int32_t srcStride, uint32_t width, int32_t height);
void ConvertNv12FieldsToRgb24Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                                 int32_t srcStride, uint32_t width, int32_t height);

}  // namespace pelorin
