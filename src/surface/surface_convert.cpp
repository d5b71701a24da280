// Format conversion of a buffer surface.
#include "surface/surface_buffer.h"

int32_t CPelorinBuffer::DoConvert(int32_t) { return kPelorinNotSupported; }
