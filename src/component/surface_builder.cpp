#include "component/surface_builder.h"

#include "surface/surface_buffer.h"

int32_t CSurfaceBuilder::NonDelegatingQueryInterface(const GUID* iid, void** out) {
  return Plivox::QueryOwnInterface(*this, static_cast<ISurfaceBuilder*>(this),
                                   IID_ISurfaceBuilder, iid, out);
}

int32_t CSurfaceBuilder::CreateSurfaceFromHandle(void*, int32_t, int32_t, uint32_t,
                                                 IPelorin**) {
  return kPelorinNotSupported;
}

int32_t CSurfaceBuilder::CreateSurface(const PelorinDesc* desc, int32_t* bufferSize,
                                       IPelorin** out) {
  return CreateBlankSurface(desc, bufferSize, out);
}

int32_t CSurfaceBuilder::CreateSurfaceFromData(const PelorinDesc*, Plivox::IPlxUnknown*,
                                               IPelorin**) {
  return kPelorinNotSupported;
}
