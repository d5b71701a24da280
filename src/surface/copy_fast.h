// The bulk copy every surface operation uses: the fastest copy member for
// the processor, chosen from the feature word on every call.
#pragma once

#include <cstdint>

namespace pelorin {

using CopyMemoryFn = void (*)(void* dst, const void* src, uint32_t byteCount);

// SSE2 present: the SSE member; else MMX present: the MMX member; else the
// portable one. A processor with SSE but no SSE2 copies with the MMX member.
CopyMemoryFn SelectCopyMemory(uint32_t features);

void CopyMemoryFast(void* dst, const void* src, uint32_t byteCount);

}  // namespace pelorin
