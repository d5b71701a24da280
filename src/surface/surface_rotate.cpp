// Rotation of a buffer surface.
#include "surface/surface_buffer.h"

int32_t CPelorinBuffer::DoRotate(int32_t) { return kPelorinNotSupported; }
