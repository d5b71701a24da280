// Quennet, the bitmap-tool library: memory bitmaps behind opaque handles,
// whose pixels are reached only between BmxLockData and BmxUnlockData.
#pragma once

#include <cstdint>

#include "plxtypes/plxtypes.h"

using HBMX = void*;

// Every call answers 0 for success or one of these.
inline constexpr int32_t BmxErrorInvalidHandle = 1;
inline constexpr int32_t BmxErrorInvalidArgument = 2;
inline constexpr int32_t BmxErrorNoMemory = 3;
inline constexpr int32_t BmxErrorBusy = 4;
inline constexpr int32_t BmxErrorNotLocked = 5;

struct BmxBitmapInfo {
  int32_t width;
  int32_t height;
  int32_t bitCount;
  int32_t stride;  // bytes from one row to the next
  int32_t reserved[4];
};

inline namespace plx {
// A bitmap of info's size. pixels null: the library keeps zeroed memory of
// stride x height bytes (refused above 1 GB); otherwise the bitmap lies
// over the caller's memory, which it never frees. Row 0 is at the lowest
// address. Sides and stride are taken as given, so a test can describe a
// broken bitmap.
PLX_PLATFORM_API int32_t BmxCreate(const BmxBitmapInfo* info, void* pixels, HBMX* out);
PLX_PLATFORM_API int32_t BmxDestroy(HBMX bitmap);
PLX_PLATFORM_API int32_t BmxGetInfo(HBMX bitmap, BmxBitmapInfo* info);
// The address of row 0; one lock at a time.
PLX_PLATFORM_API int32_t BmxLockData(HBMX bitmap, void** data);
PLX_PLATFORM_API int32_t BmxUnlockData(HBMX bitmap);
}  // namespace plx
