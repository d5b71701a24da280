#include "scale/resize_yuv.h"

namespace pelorin {

// Placeholder until the front end lands: writes nothing.
void ResizeYuv420Planes(const uint8_t*, const uint8_t*, const uint8_t*, int32_t, int32_t, int32_t,
                        uint8_t*, uint8_t*, uint8_t*, int32_t, int32_t, int32_t, uint32_t) {}

}  // namespace pelorin
