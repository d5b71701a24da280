/*
 * Offers a streaming memory copy and a rounding field blend for processors with SSE. Both work in
 * MMX registers, so both hold an EmmsOnExit guard. The copy's block stores bypass the cache and
 * need a fence, while the blend writes with ordinary stores and needs none.
 */
#include <cstring>

#include "pixel/core/copy.h"
#include "pixel/core/copy_blocks.h"
#include "pixel/core/deinterlace_rows.h"
#include "pixel/core/mmx_asm.h"

namespace pelorin {

void CopyMemorySse(void* dstBytes, const void* srcBytes, uint32_t byteCount) {
  const mmx::EmmsOnExit emms;
  auto* dst = static_cast<uint8_t*>(dstBytes);
  const auto* src = static_cast<const uint8_t*>(srcBytes);
  const uint32_t done = CopyBlocks64(
      dst, src, byteCount, [](uint8_t* at, mmx::Reg v) { mmx::StreamStore8(at, v); },
      [](const uint8_t* block) { mmx::PrefetchNta(block + 64); });
  // Streaming stores are weakly ordered: fence them so that whoever is
  // handed the buffer next sees every byte.
  mmx::StoreFence();
  // The tail uses ordinary stores, so it can follow the fence. For 200 bytes, 192 are streamed and
  // 8 are copied here.
  std::memcpy(dst + done, src + done, byteCount - done);
}

void CopyPlaneDeinterlaceSse(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                             int32_t srcStride, uint32_t rowBytes, int32_t height) {
  const mmx::EmmsOnExit emms;
  DeinterlaceRows(dst, dstStride, src, srcStride, rowBytes, height,
                  [](uint8_t* out, const uint8_t* above, const uint8_t* row,
                     const uint8_t* below, uint32_t bytes) {
                    uint32_t x = 0;
                    for (; x + 8 <= bytes; x += 8) {
                      // A prefetch is only a hint and does not fault, so it needs no bounds check
                      // when the last group points it past the row.
                      mmx::PrefetchNta(above + x + 8);
                      mmx::PrefetchNta(row + x + 8);
                      mmx::PrefetchNta(below + x + 8);
                      // Each average rounds up, so the result can exceed the exact blend: above 0,
                      // below 1 and row 0 give 1 and then 1, against an exact 0.25.
                      mmx::Reg outer = mmx::Avg8(mmx::Load8(above + x), mmx::Load8(below + x));
                      mmx::Store8(out + x, mmx::Avg8(outer, mmx::Load8(row + x)));
                    }
                    BlendRowRounding(out, above, row, below, x, bytes);
                  });
}

}  // namespace pelorin
