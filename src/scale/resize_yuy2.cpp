#include "scale/resize_yuv.h"

namespace pelorin {

// Placeholder until the resizer lands: writes nothing.
void BilinearResizeYuy2(const uint8_t*, int32_t, int32_t, int32_t, uint8_t*, int32_t, int32_t,
                        int32_t) {}
void FetchYuy2PairClamped(const uint8_t*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t*,
                          int32_t*) {}

}  // namespace pelorin
