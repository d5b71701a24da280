/*
 * Routes the factory's calls to the surface layer, passing arguments on and returning that layer's
 * status. Only creation from a handle makes a choice, taking the importer from the kind. The
 * builder keeps no state of its own between calls.
 */
#include "component/surface_builder.h"

#include "surface/surface_buffer.h"
#include "surface/surface_import.h"

int32_t CSurfaceBuilder::NonDelegatingQueryInterface(const GUID* iid, void** out) {
  // Converting to the interface before the pointer becomes void* ensures that the address handed
  // out is that of the interface part.
  return Plivox::QueryOwnInterface(*this, static_cast<ISurfaceBuilder*>(this),
                                   IID_ISurfaceBuilder, iid, out);
}

int32_t CSurfaceBuilder::CreateSurfaceFromHandle(void* handle, int32_t kind, int32_t format,
                                                 uint32_t flags, IPelorin** out) {
  switch (kind) {
    case HandleKindQuennet: return pelorin::CreateSurfaceFromBitmap(handle, format, flags, out);
    case HandleKindDirectDraw:
      return pelorin::CreateSurfaceFromDirectDrawSurface(handle, format, flags, out);
    case HandleKindGlobalBitmap: return pelorin::CreateSurfaceFromDib(handle, format, flags, out);
    // An unknown kind is refused without looking at handle or writing out.
    default: return kPelorinNotSupported;
  }
}

int32_t CSurfaceBuilder::CreateSurface(const PelorinDesc* desc, int32_t* bufferSize,
                                       IPelorin** out) {
  return pelorin::CreateBlankSurface(desc, bufferSize, out);
}

int32_t CSurfaceBuilder::CreateSurfaceFromData(const PelorinDesc* desc,
                                               Plivox::IPlxUnknown* dataObject, IPelorin** out) {
  return pelorin::CreateSurfaceFromData(desc, dataObject, out);
}
