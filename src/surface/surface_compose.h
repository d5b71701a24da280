// Composition of overlays onto a planar 4:2:0 or packed 4:2:2 target.
#pragma once

#include <cstdint>

#include "pelorin/pelorin.h"

namespace pelorin {

// Draws overlay through its alpha mask into target (planar 4:2:0 or packed
// 4:2:2), scaling overlay and mask to the destination rectangle when the
// rectangles differ in size and clipping the destination to the target.
// Consumes the caller's reference to a non-null overlay on every path.
int32_t BlendOverlayWithMask(IPelorin* target, IPelorin* overlay);
// Draws overlay through its colour key and transparency into a planar
// 4:2:0 target, with the same scaling and clipping. Consumes the caller's
// reference to a non-null overlay on every path.
int32_t BlendOverlayKeyed(IPelorin* target, IPelorin* overlay);

}  // namespace pelorin
