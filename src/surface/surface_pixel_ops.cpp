// The pixel operations of a buffer surface, each in one place. Until the
// conversion, scaling, fill, rotation and composition work lands they answer
// kPelorinNotSupported and leave the surface as it was.
#include "surface/surface_buffer.h"

int32_t CPelorinBuffer::DoResize(int32_t, int32_t, int32_t, int32_t) {
  return kPelorinNotSupported;
}

int32_t CPelorinBuffer::DoRotate(int32_t) { return kPelorinNotSupported; }

int32_t CPelorinBuffer::DoConvert(int32_t) { return kPelorinNotSupported; }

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

int32_t CPelorinBuffer::DoFillRect(RECT*, uint32_t) { return kPelorinNotSupported; }

int32_t CPelorinBuffer::Compose(IPelorin**) { return kPelorinNotSupported; }
