// MMX converters from 32-bit and 24-bit RGB to planar 4:2:0, one 2x2 block
// per step, and the MMX entries that hand their arguments to the portable
// members.

#include <cstring>

#include "pixel/core/mmx_asm.h"
#include "pixel/core/tables.h"
#include "pixel/rgb/rgb_convert.h"
#include "pixel/rgb/rgb_rows.h"

namespace pelorin {

namespace {

// One pixel in the low four bytes, B G R X. A 32-bit pixel is one 4-byte
// load (X reaches no result: its coefficients are 0).
struct Rgb32PixelMmx {
  static constexpr size_t kBytes = 4;
  [[gnu::always_inline]] static mmx::Reg Load(const uint8_t* p, bool /*lastOfRow*/) {
    return mmx::FromWord(LoadWord32(p));
  }
};

// A 24-bit pixel is a 4-byte load masked to three bytes, except the last
// pixel of a row, read byte by byte so that nothing after the row is
// touched.
struct Rgb24PixelMmx {
  static constexpr size_t kBytes = 3;
  [[gnu::always_inline]] static mmx::Reg Load(const uint8_t* p, bool lastOfRow) {
    if (lastOfRow) return mmx::FromWord(p[0] | (p[1] << 8) | (p[2] << 16));
    return mmx::And(mmx::FromWord(LoadWord32(p)), mmx::Mem(Rgb24PixelMaskMmx));
  }
};

// The low dword of a vector of two dwords plus its high dword.
[[gnu::always_inline]] inline int32_t SumOfDwords(mmx::Reg v) {
  return static_cast<int32_t>(mmx::ToWord(mmx::Add32(v, mmx::ShiftRight64(v, 32))));
}

[[gnu::always_inline]] inline uint8_t Luma(mmx::Reg lanes) {
  return static_cast<uint8_t>(
      (SumOfDwords(mmx::MulAdd16(lanes, mmx::Mem(RgbToYuvVectorsMmx.y))) >> 8) + 16);
}

// Chroma of the lane sums of a 2x2 block.
[[gnu::always_inline]] inline uint8_t BlockChroma(mmx::Reg sums, mmx::Mem vector) {
  return static_cast<uint8_t>((SumOfDwords(mmx::MulAdd16(sums, vector)) >> 10) + 128);
}

// Every pair of a row pair: four lumas by a multiply-add with the luma
// vector, the block's chroma from the lane sums of its four pixels. Equal
// to the portable arithmetic for every pixel.
template <class Pixel>
struct BlockGroupsMmx {
  template <class Writer>
  size_t operator()(const Writer&, const RowPairToPlanes<SourceRow, SourceRow>& rows,
                    size_t pairs) const {
    return Run(rows.out, rows.upper.row, rows.lower.row, pairs);
  }

  static uint32_t Run(const Yuv420Rows& out, const uint8_t* upper, const uint8_t* lower,
                      size_t pairs) {
    const mmx::Reg zero = mmx::Zero();
    for (size_t j = 0; j < pairs; ++j) {
      const bool last = j + 1 == pairs;
      const uint8_t* a = upper + 2 * j * Pixel::kBytes;
      const uint8_t* b = lower + 2 * j * Pixel::kBytes;
      mmx::Reg a0 = mmx::UnpackLo8(Pixel::Load(a, false), zero);
      mmx::Reg a1 = mmx::UnpackLo8(Pixel::Load(a + Pixel::kBytes, last), zero);
      mmx::Reg b0 = mmx::UnpackLo8(Pixel::Load(b, false), zero);
      mmx::Reg b1 = mmx::UnpackLo8(Pixel::Load(b + Pixel::kBytes, last), zero);
      out.yUpper[2 * j] = Luma(a0);
      out.yUpper[2 * j + 1] = Luma(a1);
      out.yLower[2 * j] = Luma(b0);
      out.yLower[2 * j + 1] = Luma(b1);
      mmx::Reg sums = mmx::Add16(mmx::Add16(a0, a1), mmx::Add16(b0, b1));
      out.u[j] = BlockChroma(sums, mmx::Mem(RgbToYuvVectorsMmx.u));
      out.v[j] = BlockChroma(sums, mmx::Mem(RgbToYuvVectorsMmx.v));
    }
    return static_cast<uint32_t>(pairs);
  }
};

}  // namespace

void ConvertRgb32ToYuv420Mmx(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                             int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                             uint32_t width, int32_t height) {
  const mmx::EmmsOnExit emms;
  RgbRowsToYuv420<Rgb32Pixels>(dstY, dstU, dstV, dstStrideY, dstStrideUV, src, srcStride, width,
                               height, BlockGroupsMmx<Rgb32PixelMmx>{});
}

void ConvertRgb24ToYuv420Mmx(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                             int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                             uint32_t width, int32_t height) {
  const mmx::EmmsOnExit emms;
  RgbRowsToYuv420<Rgb24Pixels>(dstY, dstU, dstV, dstStrideY, dstStrideUV, src, srcStride, width,
                               height, BlockGroupsMmx<Rgb24PixelMmx>{});
}

void ConvertRgb32ToYuy2Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  ConvertRgb32ToYuy2C(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb32ToYvyuMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  ConvertRgb32ToYvyuC(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb32ToUyvyMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  ConvertRgb32ToUyvyC(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb32ToVyuyMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  ConvertRgb32ToVyuyC(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb32ToRgb32Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height) {
  ConvertRgb32ToRgb32C(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb32ToRgb24Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height) {
  ConvertRgb32ToRgb24C(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb32ToRgb565Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                             uint32_t width, int32_t height) {
  ConvertRgb32ToRgb565C(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb32ToRgb555Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                             uint32_t width, int32_t height) {
  ConvertRgb32ToRgb555C(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb24ToYuy2Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  ConvertRgb24ToYuy2C(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb24ToYvyuMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  ConvertRgb24ToYvyuC(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb24ToUyvyMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  ConvertRgb24ToUyvyC(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb24ToVyuyMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           uint32_t width, int32_t height) {
  ConvertRgb24ToVyuyC(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb24ToRgb32Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height) {
  ConvertRgb24ToRgb32C(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb24ToRgb24Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                            uint32_t width, int32_t height) {
  ConvertRgb24ToRgb24C(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb24ToRgb565Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                             uint32_t width, int32_t height) {
  ConvertRgb24ToRgb565C(dst, dstStride, src, srcStride, width, height);
}

void ConvertRgb24ToRgb555Mmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                             uint32_t width, int32_t height) {
  ConvertRgb24ToRgb555C(dst, dstStride, src, srcStride, width, height);
}

}  // namespace pelorin
