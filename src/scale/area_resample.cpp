#include "scale/area_resample.h"

namespace pelorin {

// Placeholder until the resampler lands: writes nothing.
bool AreaResamplePlane(const uint8_t*, int32_t, int32_t, int32_t, uint8_t* const*, int32_t,
                       int32_t, int32_t) { return true; }
bool AreaResampleRgb24(const uint8_t*, int32_t, int32_t, int32_t, uint8_t* const*, int32_t,
                       int32_t, int32_t) { return true; }
bool AreaResampleRgb32(const uint8_t*, int32_t, int32_t, int32_t, uint8_t* const*, int32_t,
                       int32_t, int32_t) { return true; }

}  // namespace pelorin
