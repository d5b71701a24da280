/*
 * Copies and blends through the 64-bit MMX registers, leaving bytes that do not fill a vector step
 * to memcpy or the scalar blend. Those registers share storage with the x87 stack, so each public
 * function holds an EmmsOnExit guard until it returns. CopyRow has no guard of its own and relies
 * on its caller's, which spares a plane copy from clearing the state on every row.
 */
#include <cstring>

#include "pixel/core/copy.h"
#include "pixel/core/copy_blocks.h"
#include "pixel/core/deinterlace_rows.h"
#include "pixel/core/mmx_asm.h"
#include "pixel/core/tables.h"

namespace pelorin {

namespace {

inline void CopyRow(uint8_t* dst, const uint8_t* src, uint32_t byteCount) {
  const uint32_t done = CopyBlocks64(
      dst, src, byteCount, [](uint8_t* at, mmx::Reg v) { mmx::Store8(at, v); },
      [](const uint8_t*) {});
  // For 150 bytes the blocks cover 128 and this copies the other 22; a row shorter than 64 bytes
  // is copied entirely here.
  std::memcpy(dst + done, src + done, byteCount - done);
}

}  // namespace

void CopyMemoryMmx(void* dst, const void* src, uint32_t byteCount) {
  const mmx::EmmsOnExit emms;
  CopyRow(static_cast<uint8_t*>(dst), static_cast<const uint8_t*>(src), byteCount);
}

void CopyPlaneMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                  uint32_t rowBytes, int32_t height) {
  const mmx::EmmsOnExit emms;
  RowWalk rows = SourceRows(src, srcStride, height);
  for (uint32_t r = 0; r < rows.count; ++r) {
    CopyRow(dst, rows.first, rowBytes);
    dst += dstStride;
    rows.first += rows.step;
  }
}

void CopyPlaneDeinterlaceMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                             int32_t srcStride, uint32_t rowBytes, int32_t height) {
  const mmx::EmmsOnExit emms;
  // Each byte is halved by masking off its low bit and shifting the whole
  // group; the halves never sum past 254, so the saturating adds are exact.
  const mmx::Mem halving(HalvingMaskMmx);
  DeinterlaceRows(dst, dstStride, src, srcStride, rowBytes, height,
                  [halving](uint8_t* out, const uint8_t* above, const uint8_t* row,
                            const uint8_t* below, uint32_t bytes) {
                    auto half = [halving](mmx::Reg v) {
                      // The shift treats all eight bytes as one number, so without the mask each
                      // byte's low bit would slide into the top bit of the byte below it.
                      return mmx::ShiftRight64(mmx::And(v, halving), 1);
                    };
                    uint32_t x = 0;
                    for (; x + 8 <= bytes; x += 8) {
                      mmx::Reg outer = mmx::AddSatU8(half(mmx::Load8(above + x)),
                                                     half(mmx::Load8(below + x)));
                      // Halving drops fractions at both stages: when all three rows hold 3, outer
                      // is 1 + 1 = 2 and the result is 1 + 1 = 2, where the exact blend is 3.
                      mmx::Store8(out + x, mmx::AddSatU8(half(outer), half(mmx::Load8(row + x))));
                    }
                    BlendRowRounding(out, above, row, below, x, bytes);
                  });
}

}  // namespace pelorin
