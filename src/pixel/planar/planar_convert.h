// Converters from planar 4:2:0 given as three planes (Y, U, V) to every
// destination: progressive, and deinterlacing (the two fields of an
// interlaced frame blended rather than shown as alternate lines).
//
// Arguments, destination first: dst, dstStride (bytes between destination
// rows), srcY, srcU, srcV, srcStrideY, srcStrideUV (bytes between source
// rows), width (luma pixels per row), height (luma rows, signed). None is
// validated; no pointer or stride needs any alignment.
//
// The source: a luma plane of |height| rows of width bytes and two chroma
// planes of |height| / 2 rows of width / 2 bytes; chroma sample (j, k)
// covers luma columns 2k, 2k + 1 of rows 2j, 2j + 1.
//
// Block writers (packed 4:2:2 and RGB destinations) work in pixel pairs and
// row pairs: an odd last column and an odd last row are neither read nor
// written, and each row writes (width & ~1) pixels. The destination holds
// |height| rows of dstStride bytes. A negative height fills the destination
// from its last row upward while the source is read top-down.
//
// Plane writers (Yv12, I420, Nv12) copy each plane; a negative height reads
// every source plane from its last row upward (a vertical flip).
//   Yv12 / I420: the luma plane, then with A = |height| * dstStride the
//     first chroma plane at dst + A and the second at dst + A + A / 4, each
//     |height| / 2 rows at dstStride / 2 (Yv12: V then U; I420: U then V).
//     A buffer of |height| * dstStride * 3 / 2 bytes holds the frame.
//   Nv12: the luma plane, then one plane of U, V byte pairs that starts at
//     |height| rounded up to a multiple of 16 rows: the caller supplies
//     ((|height| + 15) / 16 * 16 + |height| / 2) * dstStride bytes, the rows
//     between the luma plane and the UV plane left as they were.
//
// Deinterlacing: every output row but the first and last of the frame is a
// blend of three neighbouring source rows (FieldBlend), and chroma is
// blended across row pairs; the RGB writers take the second-to-last chroma
// row for the last row pair. A frame of fewer than 4 rows (fewer than two
// row pairs to blend across) converts exactly as the progressive member
// does.
//
// The luma key members' fourth byte is 255 where the pixel's luma sample
// (after the filter, when deinterlacing) is above threshold, else 0; a
// threshold above 255 makes every fourth byte 255.
#pragma once

#include <cstdint>

// The argument list every member takes, destination first; the definitions
// of every instruction set's members reuse it.
#define PELORIN_YUV420_PARAMS                                                         \
  uint8_t* dst, int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,          \
      const uint8_t* srcV, int32_t srcStrideY, int32_t srcStrideUV, uint32_t width,    \
      int32_t height
#define PELORIN_YUV420_ARGS dst, dstStride, srcY, srcU, srcV, srcStrideY, srcStrideUV, width, height

namespace pelorin {

// Portable progressive members.
void ConvertYuv420ToYv12C(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToI420C(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToYuy2C(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToYvyuC(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToUyvyC(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToVyuyC(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb32C(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb24C(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb565C(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb555C(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb32LumaC(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToNv12C(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb32LumaKeyC(PELORIN_YUV420_PARAMS, uint32_t threshold);

// Portable deinterlacing members.
void ConvertYuv420ToYv12DeinterlaceC(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToI420DeinterlaceC(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToYuy2DeinterlaceC(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToYvyuDeinterlaceC(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToUyvyDeinterlaceC(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToVyuyDeinterlaceC(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb32DeinterlaceC(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb24DeinterlaceC(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb565DeinterlaceC(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb555DeinterlaceC(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb32LumaDeinterlaceC(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToNv12DeinterlaceC(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb32LumaKeyDeinterlaceC(PELORIN_YUV420_PARAMS, uint32_t threshold);

// MMX progressive members. The packed writers (groups of 16 pixels), the
// plane members and Nv12 give the portable result exactly; the RGB writers
// convert groups of 8 pixels of both rows of a row pair by the six-bit
// arithmetic (up to 2 per channel from the portable result) and the pairs
// left over by the table arithmetic. Rgb24 writes exactly 3 bytes a pixel.
// Each empties the MMX state before it returns.
void ConvertYuv420ToYv12Mmx(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToI420Mmx(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToYuy2Mmx(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToYvyuMmx(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToUyvyMmx(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToVyuyMmx(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb32Mmx(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb24Mmx(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb565Mmx(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb555Mmx(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb32LumaMmx(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToNv12Mmx(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb32LumaKeyMmx(PELORIN_YUV420_PARAMS, uint32_t threshold);

// MMX deinterlacing members: the filters of the portable members, but with
// truncating averages inside groups (every byte halved before it is added,
// so a filtered byte is 0 to 2 below the portable one); the pairs left over
// are the portable member's. The RGB writers' groups use the six-bit
// arithmetic and, in the first and last row pairs, the average of the two
// edge chroma rows. The plane members blend with CopyPlaneDeinterlaceMmx;
// the Nv12 plane is the portable one. Below 4 rows nothing is blended: the
// progressive MMX result. Each empties the MMX state before it returns.
void ConvertYuv420ToYv12DeinterlaceMmx(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToI420DeinterlaceMmx(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToYuy2DeinterlaceMmx(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToYvyuDeinterlaceMmx(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToUyvyDeinterlaceMmx(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToVyuyDeinterlaceMmx(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb32DeinterlaceMmx(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb24DeinterlaceMmx(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb565DeinterlaceMmx(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb555DeinterlaceMmx(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb32LumaDeinterlaceMmx(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToNv12DeinterlaceMmx(PELORIN_YUV420_PARAMS);

// SSE deinterlacing members: as the MMX ones in MMX registers, with the
// byte average of SSE, which rounds exactly as the portable filters do, and
// prefetches of the next group. Packed and plane members give the portable
// result; the RGB writers' groups differ from it only by the six-bit
// arithmetic and the averaged edge chroma. Nv12 is the MMX member.
void ConvertYuv420ToYv12DeinterlaceSse(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToI420DeinterlaceSse(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToYuy2DeinterlaceSse(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToYvyuDeinterlaceSse(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToUyvyDeinterlaceSse(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToVyuyDeinterlaceSse(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb32DeinterlaceSse(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb24DeinterlaceSse(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb565DeinterlaceSse(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb555DeinterlaceSse(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb32LumaDeinterlaceSse(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToNv12DeinterlaceSse(PELORIN_YUV420_PARAMS);

// SSE2 progressive members. The RGB writers convert groups of 16 pixels of
// both rows of a row pair by the six-bit arithmetic (up to 2 per channel
// from the portable result) and the pairs left over by the table
// arithmetic; the packed writers (groups of 32 pixels) and the plane
// members give the portable result exactly; Nv12 is the portable member.
// ConvertYuv420ToRgb24Sse2 walks the frame one row at a time, 16 pixels
// per group: it also converts the last row of an odd height, from the last
// chroma row the planes hold (|height| / 2 rows), and leaves a frame of a
// single row untouched.
void ConvertYuv420ToYv12Sse2(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToI420Sse2(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToYuy2Sse2(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToYvyuSse2(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToUyvySse2(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToVyuySse2(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb32Sse2(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb24Sse2(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb565Sse2(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb555Sse2(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb32LumaSse2(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToNv12Sse2(PELORIN_YUV420_PARAMS);

// SSE2 deinterlacing members: the filters of the portable members, exactly
// (the byte average of SSE2 rounds as they do). Packed and plane members
// give the portable result; Nv12 is the portable member. The RGB writers
// convert groups of 16 pixels of both rows by the six-bit arithmetic, and
// in the first and last row pairs those groups take the average of the two
// edge chroma rows; the pairs left over are the portable member's. The
// Rgb24 writer keeps its first and last row pairs wholly portable. Below 4
// rows nothing is blended: the progressive row-pair result.
void ConvertYuv420ToYv12DeinterlaceSse2(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToI420DeinterlaceSse2(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToYuy2DeinterlaceSse2(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToYvyuDeinterlaceSse2(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToUyvyDeinterlaceSse2(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToVyuyDeinterlaceSse2(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb32DeinterlaceSse2(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb24DeinterlaceSse2(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb565DeinterlaceSse2(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb555DeinterlaceSse2(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToRgb32LumaDeinterlaceSse2(PELORIN_YUV420_PARAMS);
void ConvertYuv420ToNv12DeinterlaceSse2(PELORIN_YUV420_PARAMS);

}  // namespace pelorin
