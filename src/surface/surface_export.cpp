#include "surface/surface_buffer.h"

int32_t CPelorinBuffer::ExportHandle(int32_t, void**, int32_t*) { return kPelorinNotSupported; }
