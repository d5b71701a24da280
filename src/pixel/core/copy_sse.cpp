#include <cstring>

#include "pixel/core/copy.h"
#include "pixel/core/deinterlace_rows.h"
#include "pixel/core/mmx_asm.h"

namespace pelorin {

void CopyMemorySse(void* dstBytes, const void* srcBytes, uint32_t byteCount) {
  const mmx::EmmsOnExit emms;
  auto* dst = static_cast<uint8_t*>(dstBytes);
  const auto* src = static_cast<const uint8_t*>(srcBytes);
  uint32_t blocks = byteCount / 64;
  for (uint32_t b = 0; b < blocks; ++b) {
    mmx::Reg r0 = mmx::Load8(src + 0), r1 = mmx::Load8(src + 8);
    mmx::Reg r2 = mmx::Load8(src + 16), r3 = mmx::Load8(src + 24);
    mmx::Reg r4 = mmx::Load8(src + 32), r5 = mmx::Load8(src + 40);
    mmx::Reg r6 = mmx::Load8(src + 48), r7 = mmx::Load8(src + 56);
    mmx::PrefetchNta(src + 64);
    mmx::StreamStore8(dst + 0, r0);
    mmx::StreamStore8(dst + 8, r1);
    mmx::StreamStore8(dst + 16, r2);
    mmx::StreamStore8(dst + 24, r3);
    mmx::StreamStore8(dst + 32, r4);
    mmx::StreamStore8(dst + 40, r5);
    mmx::StreamStore8(dst + 48, r6);
    mmx::StreamStore8(dst + 56, r7);
    src += 64;
    dst += 64;
  }
  // Streaming stores are weakly ordered: fence them so that whoever is
  // handed the buffer next sees every byte.
  mmx::StoreFence();
  std::memcpy(dst, src, byteCount % 64);
}

void CopyPlaneDeinterlaceSse(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                             int32_t srcStride, uint32_t rowBytes, int32_t height) {
  const mmx::EmmsOnExit emms;
  DeinterlaceRows(dst, dstStride, src, srcStride, rowBytes, height,
                  [](uint8_t* out, const uint8_t* above, const uint8_t* row,
                     const uint8_t* below, uint32_t bytes) {
                    uint32_t x = 0;
                    for (; x + 8 <= bytes; x += 8) {
                      mmx::PrefetchNta(above + x + 8);
                      mmx::PrefetchNta(row + x + 8);
                      mmx::PrefetchNta(below + x + 8);
                      mmx::Reg outer = mmx::Avg8(mmx::Load8(above + x), mmx::Load8(below + x));
                      mmx::Store8(out + x, mmx::Avg8(outer, mmx::Load8(row + x)));
                    }
                    BlendRowRounding(out, above, row, below, x, bytes);
                  });
}

}  // namespace pelorin
