// The factory a host receives from CreateObject.
#pragma once

#include "component/base/plx_unknown.h"

// Stateless factory object: PlxObject supplies the reference counting and sends QueryInterface to
// the override here. The count starts at zero, so a creator takes a reference before querying, and
// the Release that returns it to zero destroys the builder.
class CSurfaceBuilder : public Plivox::PlxObject<ISurfaceBuilder> {
 public:
  CSurfaceBuilder() = default;
  ~CSurfaceBuilder() override = default;

  int32_t NonDelegatingQueryInterface(const GUID* iid, void** out) override;

  int32_t CreateSurfaceFromHandle(void* handle, int32_t kind, int32_t format, uint32_t flags,
                                  IPelorin** out) override;
  int32_t CreateSurface(const PelorinDesc* desc, int32_t* bufferSize, IPelorin** out) override;
  int32_t CreateSurfaceFromData(const PelorinDesc* desc, Plivox::IPlxUnknown* dataObject,
                                IPelorin** out) override;
};
