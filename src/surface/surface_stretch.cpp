// Resize, blit and stretch of a buffer surface.
#include "surface/surface_buffer.h"

int32_t CPelorinBuffer::DoResize(int32_t, int32_t, int32_t, int32_t) {
  return kPelorinNotSupported;
}

int32_t CPelorinBuffer::DoBlitFrom(const RECT*, IPelorin*, const RECT*, int32_t) {
  return kPelorinNotSupported;
}

int32_t CPelorinBuffer::DoStretchToMemory(const RECT*, const RECT*, void*, int32_t, int32_t,
                                          int32_t, int32_t) {
  return kPelorinNotSupported;
}

int32_t CPelorinBuffer::DoTransform(void*, uint32_t, double, double, double, double, int32_t) {
  return kPelorinNotSupported;
}
