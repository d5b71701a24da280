// Overlays and composition.
#include "surface/surface_buffer.h"

// Overlays arrive with composition; until then a surface keeps none.
int32_t CPelorin::GetOverlayCount() { return 0; }
int32_t CPelorin::AddOverlay(IPelorin*) { return kPelorinNotSupported; }
int32_t CPelorin::RemoveOverlay(int32_t) { return kPelorinNotSupported; }
int32_t CPelorin::MoveOverlay(IPelorin*, int32_t) { return kPelorinNotSupported; }
int32_t CPelorin::FindOverlay(IPelorin*) { return -1; }
IPelorin* CPelorin::GetOverlay(int32_t) { return nullptr; }

int32_t CPelorinBuffer::Compose(IPelorin**) { return kPelorinNotSupported; }
