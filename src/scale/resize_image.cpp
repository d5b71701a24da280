#include "scale/resize_image.h"

namespace pelorin {

// Placeholder until the drivers land: writes nothing.
void BuildResampleTable(uint32_t, uint32_t, uint32_t*, uint32_t*, uint32_t, double, double,
                        uint32_t*, uint32_t*, uint32_t, uint32_t) {}

void ResizeImage(uint8_t*, uint32_t, uint32_t, int32_t, uint32_t, const uint8_t*, uint32_t,
                 uint32_t, int32_t, uint32_t, double, double, double, double, uint32_t,
                 const uint32_t*) {}

}  // namespace pelorin
