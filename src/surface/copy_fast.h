// The bulk copy every surface operation uses: the fastest copy member for
// the processor, chosen from the feature word on every call.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pelorin {

using CopyMemoryFn = void (*)(void* dst, const void* src, uint32_t byteCount);

// SSE2 present: the SSE member; else MMX present: the MMX member; else the
// portable one. A processor with SSE but no SSE2 copies with the MMX member.
CopyMemoryFn SelectCopyMemory(uint32_t features);

void CopyMemoryFast(void* dst, const void* src, uint32_t byteCount);

// `rows` rows of rowBytes bytes through CopyMemoryFast; destination row i
// takes source row i, or source row rows-1-i when reverse is set.
void CopyRowsFast(uint8_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride,
                  uint32_t rowBytes, int32_t rows, bool reverse);

}  // namespace pelorin
