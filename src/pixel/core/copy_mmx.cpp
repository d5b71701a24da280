#include <cstring>

#include "pixel/core/copy.h"
#include "pixel/core/deinterlace_rows.h"
#include "pixel/core/mmx_asm.h"
#include "pixel/core/tables.h"

namespace pelorin {

namespace {

// 64 bytes through the eight MMX registers: all loads, then all stores.
inline void CopyBlocks64(uint8_t* dst, const uint8_t* src, uint32_t byteCount) {
  uint32_t blocks = byteCount / 64;
  for (uint32_t b = 0; b < blocks; ++b) {
    mmx::Reg r0 = mmx::Load8(src + 0), r1 = mmx::Load8(src + 8);
    mmx::Reg r2 = mmx::Load8(src + 16), r3 = mmx::Load8(src + 24);
    mmx::Reg r4 = mmx::Load8(src + 32), r5 = mmx::Load8(src + 40);
    mmx::Reg r6 = mmx::Load8(src + 48), r7 = mmx::Load8(src + 56);
    mmx::Store8(dst + 0, r0);
    mmx::Store8(dst + 8, r1);
    mmx::Store8(dst + 16, r2);
    mmx::Store8(dst + 24, r3);
    mmx::Store8(dst + 32, r4);
    mmx::Store8(dst + 40, r5);
    mmx::Store8(dst + 48, r6);
    mmx::Store8(dst + 56, r7);
    src += 64;
    dst += 64;
  }
  std::memcpy(dst, src, byteCount % 64);
}

}  // namespace

void CopyMemoryMmx(void* dst, const void* src, uint32_t byteCount) {
  const mmx::EmmsOnExit emms;
  CopyBlocks64(static_cast<uint8_t*>(dst), static_cast<const uint8_t*>(src), byteCount);
}

void CopyPlaneMmx(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                  uint32_t rowBytes, int32_t height) {
  const mmx::EmmsOnExit emms;
  RowWalk rows = SourceRows(src, srcStride, height);
  for (uint32_t r = 0; r < rows.count; ++r) {
    CopyBlocks64(dst, rows.first, rowBytes);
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
                      return mmx::ShiftRight64(mmx::And(v, halving), 1);
                    };
                    uint32_t x = 0;
                    for (; x + 8 <= bytes; x += 8) {
                      mmx::Reg outer = mmx::AddSatU8(half(mmx::Load8(above + x)),
                                                     half(mmx::Load8(below + x)));
                      mmx::Store8(out + x, mmx::AddSatU8(half(outer), half(mmx::Load8(row + x))));
                    }
                    BlendRowRounding(out, above, row, below, x, bytes);
                  });
}

}  // namespace pelorin
