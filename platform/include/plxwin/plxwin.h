// Windows memory and rectangle services, as this platform provides them.
// A global memory handle names a block; its address comes only from
// GlobalLock, so code that treats the handle as the data fails.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plxtypes/plxtypes.h"

using BOOL = int32_t;
using HGLOBAL = void*;

inline constexpr uint32_t GMEM_FIXED = 0x0000;
inline constexpr uint32_t GMEM_MOVEABLE = 0x0002;
inline constexpr uint32_t GMEM_ZEROINIT = 0x0040;
inline constexpr uint32_t GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

inline namespace plx {
// A new block of `bytes` bytes (at least 1 is kept), zeroed when
// GMEM_ZEROINIT is given, otherwise filled with 0xCD; null when it cannot
// be had.
PLX_PLATFORM_API HGLOBAL GlobalAlloc(uint32_t flags, size_t bytes);
// The block's address, counting one lock; null for an unknown handle.
PLX_PLATFORM_API void* GlobalLock(HGLOBAL block);
// Drops one lock; non-zero while the block stays locked, 0 when it is now
// unlocked or was not locked at all.
PLX_PLATFORM_API BOOL GlobalUnlock(HGLOBAL block);
// Null on success; the handle itself when it names no block.
PLX_PLATFORM_API HGLOBAL GlobalFree(HGLOBAL block);
// The block's size in bytes; 0 for an unknown handle.
PLX_PLATFORM_API size_t GlobalSize(HGLOBAL block);

PLX_PLATFORM_API BOOL IsRectEmpty(const RECT* rect);
// The smallest rectangle holding both; an empty one counts as nothing.
// Non-zero when the union is not empty.
PLX_PLATFORM_API BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b);
PLX_PLATFORM_API BOOL CopyRect(RECT* dst, const RECT* src);
}  // namespace plx
