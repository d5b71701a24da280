#include <new>

#include "component/surface_builder.h"

extern "C" int32_t CreateObject(const GUID* classId, const GUID* interfaceId, void** out) {
  if (classId == nullptr || interfaceId == nullptr) return kPelorinInvalidArgument;
  if (!IsEqualGuid(*classId, CLSID_SurfaceBuilder)) return kPelorinFail;
  auto* builder = new (std::nothrow) CSurfaceBuilder;
  if (builder == nullptr) return kPelorinFail;
  // Hold a reference across the query so a failed query destroys the
  // builder and a good one leaves the caller's reference alone.
  builder->AddRef();
  int32_t status = builder->QueryInterface(interfaceId, out);
  builder->Release();
  return status;
}
