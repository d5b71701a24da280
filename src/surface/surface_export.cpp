#include "surface/surface_export.h"

#include <cstring>

#include "surface/buffer_layout.h"
#include "surface/surface_buffer.h"

namespace pelorin {

int64_t DibImageSize(int32_t width, int32_t height, int32_t bitCount) {
  if (width < 1 || height < 1 || bitCount < 1) return -1;
  // A row past 32 bits is refused before it is multiplied by the height.
  const int64_t stride = (int64_t{width} * bitCount + 31) / 32 * 4;
  if (bitCount != 12 && stride > INT32_MAX) return -1;
  const int64_t bytes = bitCount == 12 ? PlanarFrameBytes(width, height) : stride * height;
  return bytes <= INT32_MAX - kDibHeaderSize ? bytes : -1;
}

namespace {

void Store32(uint8_t* p, int32_t v) { std::memcpy(p, &v, 4); }
void Store16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }

// Uses the same rounding as DibImageSize, so rows written at this stride exactly fill the image
// part of the block.
int32_t DibRowStride(int32_t width, int32_t bitCount) {
  return static_cast<int32_t>((int64_t{width} * bitCount + 31) / 32 * 4);
}

}  // namespace

HGLOBAL AllocDibGlobal(int32_t width, int32_t height, int32_t bitCount) {
  const int64_t imageSize = DibImageSize(width, height, bitCount);
  if (imageSize < 0) return nullptr;
  // Zero-filling matters because only some header fields are stored below. A movable block has a
  // usable address only while it is locked.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT,
                              static_cast<size_t>(kDibHeaderSize + imageSize));
  if (block == nullptr) return nullptr;
  auto* header = static_cast<uint8_t*>(GlobalLock(block));
  if (header == nullptr) {
    GlobalFree(block);
    return nullptr;
  }
  Store32(header, kDibHeaderSize);
  Store32(header + 4, width);
  // A positive height in this header declares the rows bottom-up.
  Store32(header + 8, height);
  Store16(header + 12, 1);
  Store16(header + 14, static_cast<uint16_t>(bitCount));
  Store32(header + 20, static_cast<int32_t>(imageSize));
  GlobalUnlock(block);
  return block;
}

HRESULT CreateDirectDrawSurface7(IDirectDrawSurface7** out, int32_t width, int32_t height,
                                 int32_t bitCount, int32_t layout, int32_t systemMemory) {
  if (out == nullptr || width < 1 || height < 1) return DDERR_INVALIDPARAMS;
  DDSURFACEDESC2 sd;
  std::memset(&sd, 0, sizeof sd);
  sd.dwSize = sizeof sd;
  sd.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
  sd.dwWidth = static_cast<uint32_t>(width);
  // Layout 2 fits a 4:2:0 picture into a 24-bit surface with half the rows: for 640 x 480, 240
  // rows of 1920 bytes are 460800 bytes, the planar size. An odd height rounds up.
  sd.dwHeight = static_cast<uint32_t>(layout == 2 ? (height + 1) / 2 : height);
  sd.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | (systemMemory ? DDSCAPS_SYSTEMMEMORY : 0);
  sd.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
  sd.ddpfPixelFormat.dwFlags = DDPF_RGB;
  sd.ddpfPixelFormat.dwRGBBitCount = static_cast<uint32_t>(layout == 2 ? 24 : bitCount);
  sd.ddpfPixelFormat.dwRBitMask = 0xFF0000;
  sd.ddpfPixelFormat.dwGBitMask = 0xFF00;
  sd.ddpfPixelFormat.dwBBitMask = 0xFF;

  void* object = nullptr;
  HRESULT hr = DirectDrawCreateEx(nullptr, &object, &IID_IDirectDraw7, nullptr);
  if (hr < 0 || object == nullptr) return hr < 0 ? hr : DDERR_GENERIC;
  auto* directDraw = static_cast<IDirectDraw7*>(object);
  // DirectDraw refuses to create a surface until a cooperative level is set.
  directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
  IDirectDrawSurface7* surface = nullptr;
  hr = directDraw->CreateSurface(&sd, &surface, nullptr);
  directDraw->Release();
  if (hr < 0) return hr;
  *out = surface;
  return DD_OK;
}

int32_t CPelorinBuffer::ExportHandle(int32_t kind, void** handle, int32_t* created) {
  if (handle == nullptr || created == nullptr) return kPelorinInvalidArgument;
  // Queued work can change the format and size, so it must finish before desc_ is read. It also
  // runs for a kind that is then refused.
  int32_t status = FlushPending(false);
  if (status < 0) return status;
  if (kind == HandleKindGlobalBitmap) return ExportGlobalBitmap(handle, created);
  if (kind == HandleKindDirectDraw) return ExportDirectDrawSurface(handle, created);
  return kPelorinNotSupported;
}

int32_t CPelorinBuffer::ExportGlobalBitmap(void** handle, int32_t* created) {
  const int32_t width = desc_.width;
  const int32_t bitCount = desc_.bitCount;
  HGLOBAL block = AllocDibGlobal(width, desc_.height, bitCount);
  if (block == nullptr) return kPelorinFail;
  auto* bits = static_cast<uint8_t*>(GlobalLock(block));
  if (bits == nullptr) {
    GlobalFree(block);
    return kPelorinFail;
  }
  switch (desc_.format) {
    case SurfaceFormatYv12:
      WritePixels(bits + kDibHeaderSize, width, 1);
      break;
    case SurfaceFormatYuy2:
      // Rows keep the surface's own order.
      WritePixels(bits + kDibHeaderSize, 2 * width, desc_.topDown);
      break;
    // Row order 0 matches the positive height in the header.
    default:  // RGB and masks: bottom row first
      WritePixels(bits + kDibHeaderSize, DibRowStride(width, bitCount), 0);
      break;
  }
  GlobalUnlock(block);
  *handle = block;
  *created = 1;
  return kPelorinOk;
}

int32_t CPelorinBuffer::ExportDirectDrawSurface(void** handle, int32_t* created) {
  const int32_t format = desc_.format;
  if (format != SurfaceFormatRgb24 && format != SurfaceFormatRgb32 &&
      format != SurfaceFormatYv12) {
    return kPelorinFail;
  }
  const bool planar = format == SurfaceFormatYv12;
  IDirectDrawSurface7* surface = nullptr;
  if (CreateDirectDrawSurface7(&surface, desc_.width, desc_.height, desc_.bitCount,
                               planar ? 2 : 1, 1) < 0) {
    return kPelorinFail;
  }
  DDSURFACEDESC2 locked;
  std::memset(&locked, 0, sizeof locked);
  locked.dwSize = sizeof locked;
  if (surface->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr) < 0 || locked.lpSurface == nullptr) {
    surface->Release();
    return kPelorinFail;
  }
  // The planar picture is written as one tightly packed run, with the luma width as stride,
  // because lPitch describes the 24-bit rows of the carrier surface.
  WritePixels(static_cast<uint8_t*>(locked.lpSurface), planar ? desc_.width : locked.lPitch, 1);
  // A surface still locked is no use to the host: it goes, as any other
  // failed step's does.
  if (surface->Unlock(nullptr) < 0) {
    surface->Release();
    return kPelorinFail;
  }
  *handle = surface;
  *created = 1;
  return kPelorinOk;
}

}  // namespace pelorin
