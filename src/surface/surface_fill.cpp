// Rectangle fills of a buffer surface.
#include "surface/surface_buffer.h"

int32_t CPelorinBuffer::DoFillRect(RECT*, uint32_t) { return kPelorinNotSupported; }
