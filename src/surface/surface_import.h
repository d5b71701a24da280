// Surfaces copied from a host's handles and data. Each answers a status and
// on success stores a new surface holding one reference; the source is only
// read, locked for the copy and unlocked before the call returns.
#pragma once

#include <cstdint>

#include "pelorin/pelorin.h"

namespace pelorin {

// A packed bitmap in a global memory handle (header, then pixels).
int32_t CreateSurfaceFromDib(void* handle, int32_t format, uint32_t flags, IPelorin** out);
// An IDirectDrawSurface7.
int32_t CreateSurfaceFromDirectDrawSurface(void* handle, int32_t format, uint32_t flags,
                                           IPelorin** out);
// A Quennet bitmap handle.
int32_t CreateSurfaceFromBitmap(void* handle, int32_t format, uint32_t flags, IPelorin** out);
// Pixels that the host's data object points to, laid out as desc says.
int32_t CreateSurfaceFromData(const PelorinDesc* desc, Plivox::IPlxUnknown* dataObject,
                              IPelorin** out);

}  // namespace pelorin
