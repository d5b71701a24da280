// The 64-byte block copy shared by the MMX and SSE copy members. Internal
// linkage: each file gets its own copy, built with its own flags.
#pragma once

#include <cstdint>

#include "pixel/core/mmx_asm.h"

namespace pelorin {
namespace {

// Whole 64-byte blocks through the eight MMX registers, all loads and then
// all stores; `store` writes one register (plain or streaming) and
// `afterLoads` runs between the two (a prefetch). Returns the bytes done.
template <class Store, class AfterLoads>
[[gnu::always_inline]] inline uint32_t CopyBlocks64(uint8_t* dst, const uint8_t* src,
                                                    uint32_t byteCount, Store store,
                                                    AfterLoads afterLoads) {
  const uint32_t blocks = byteCount / 64;
  for (uint32_t b = 0; b < blocks; ++b, src += 64, dst += 64) {
    mmx::Reg r[8];
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) r[i] = mmx::Load8(src + 8 * i);
    afterLoads(src);
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) store(dst + 8 * i, r[i]);
  }
  return blocks * 64;
}

}  // namespace
}  // namespace pelorin
