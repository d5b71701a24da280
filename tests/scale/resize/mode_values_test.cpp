// The engine reads the host's resampling modes unchanged but, staying below
// the public header, keeps its own copy of their values: each one is held
// to the host's here, so a change to either list fails the build.
#include <cstdint>

#include "pelorin/pelorin.h"
#include "scale/resize_image.h"

#define PELORIN_SAME_MODE(name) \
  static_assert(pelorin::name == static_cast<uint32_t>(::name), #name " differs from the host's")

PELORIN_SAME_MODE(ResizeNearest);
PELORIN_SAME_MODE(ResizeBilinear);
PELORIN_SAME_MODE(ResizeBilinearBackground);
PELORIN_SAME_MODE(ResizeAreaAverage);
PELORIN_SAME_MODE(ResizeAreaAverageEdge);
PELORIN_SAME_MODE(ResizeBilinearFields);
PELORIN_SAME_MODE(ResizeAreaExact);
PELORIN_SAME_MODE(ResizePresetNearest);
PELORIN_SAME_MODE(ResizePresetSharpen);
PELORIN_SAME_MODE(ResizePresetArea);

#undef PELORIN_SAME_MODE
