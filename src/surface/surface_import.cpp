#include "surface/surface_import.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "ddraw7/ddraw7.h"
#include "plxwin/plxwin.h"
#include "quennet/quennet.h"
#include "surface/buffer_layout.h"
#include "surface/copy_fast.h"
#include "surface/surface_buffer.h"

using pelorin::CopyMemoryFast;

namespace {

constexpr uint32_t kCopyPixelsFlag = 4;

// The surface an import is making: destroyed directly on every failure
// (it has no reference yet), handed out with one reference on success.
class PendingImport {
 public:
  ~PendingImport() { delete surface_; }

  int32_t Construct(const PelorinDesc& desc) {
    surface_ = new (std::nothrow) CPelorinBuffer(&desc);
    return surface_ != nullptr ? kPelorinOk : kPelorinOutOfMemory;
  }
  bool Allocate(int32_t size) { return surface_->AllocBuffer(size) != 0; }
  uint8_t* Buffer() { return surface_->Buffer(); }
  int32_t Finish(uint32_t flags, IPelorin** out) {
    surface_->SetBufferFlags(flags);
    surface_->AddRef();
    *out = surface_;
    surface_ = nullptr;
    return kPelorinOk;
  }

 private:
  CPelorinBuffer* surface_ = nullptr;
};

PelorinDesc ImportDesc(int32_t format, int32_t width, int32_t height, int32_t pitch,
                       int32_t bitCount, int32_t topDown, RECT content) {
  PelorinDesc d;
  std::memset(&d, 0, sizeof d);
  d.cbSize = sizeof(PelorinDesc);
  d.width = width;
  d.height = height;
  d.format = format;
  d.storage = 4;
  d.bitCount = bitCount;
  d.pitch = pitch;
  d.contentRect = content;
  d.topDown = topDown;
  d.composeInPlace = 1;
  return d;
}

// RGB requests take the source's depth: 24 bits give format 1, 32 format 2.
int32_t RgbFormatFor(int64_t bitCount) {
  if (bitCount == 24) return SurfaceFormatRgb24;
  if (bitCount == 32) return SurfaceFormatRgb32;
  return 0;
}

bool IsRgbRequest(int32_t format) {
  return format == SurfaceFormatRgb24 || format == SurfaceFormatRgb32;
}

void CopyRowsForward(uint8_t* dst, ptrdiff_t dstPitch, const uint8_t* src, ptrdiff_t srcStride,
                     uint32_t rowBytes, int32_t rows) {
  for (int32_t i = 0; i < rows; ++i) CopyMemoryFast(dst + i * dstPitch, src + i * srcStride, rowBytes);
}

int32_t ReadLe32(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

uint16_t ReadLe16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

constexpr int32_t kDibHeaderBytes = 40;

}  // namespace

int32_t CreateSurfaceFromDib(void* handle, int32_t format, uint32_t flags, IPelorin** out) {
  if (handle == nullptr || out == nullptr) return kPelorinInvalidArgument;
  const size_t blockBytes = GlobalSize(handle);
  const auto* header = static_cast<const uint8_t*>(GlobalLock(handle));
  if (header == nullptr) return kPelorinInvalidArgument;
  if (blockBytes < static_cast<size_t>(kDibHeaderBytes)) {
    GlobalUnlock(handle);
    return kPelorinInvalidArgument;
  }
  const int32_t biSize = ReadLe32(header);
  const int32_t biWidth = ReadLe32(header + 4);
  const int32_t biHeight = ReadLe32(header + 8);
  const int32_t biBitCount = ReadLe16(header + 14);
  const int32_t biCompression = ReadLe32(header + 16);
  GlobalUnlock(handle);
  if (biSize != kDibHeaderBytes || biCompression != 0) return kPelorinInvalidArgument;
  if (biWidth < 4 || biHeight < 4) return kPelorinInvalidArgument;

  PelorinDesc d;
  int64_t sourceBytes = 0;  // what the copy reads after the header
  int64_t sourceStride = 0;
  if (IsRgbRequest(format)) {
    const int32_t rgb = RgbFormatFor(biBitCount);
    if (rgb == 0) return kPelorinNotSupported;
    const int32_t width = biWidth & ~3;
    const int32_t height = biHeight & ~1;
    sourceStride = (int64_t{biBitCount} * biWidth + 31) / 32 * 4;
    if (sourceStride > INT32_MAX) return kPelorinInvalidArgument;
    const int64_t pitch = biWidth % 4 == 0 ? sourceStride : int64_t{biBitCount} / 8 * width;
    d = ImportDesc(rgb, width, height, static_cast<int32_t>(pitch), biBitCount, 0,
                   RECT{0, 0, biWidth, biHeight});
    sourceBytes = sourceStride * biHeight;
  } else if (format == SurfaceFormatYv12 && biBitCount == 12) {
    d = ImportDesc(format, biWidth, biHeight, biWidth, 12, 1, RECT{0, 0, biWidth, biHeight});
    sourceBytes = int64_t{biWidth} * biHeight * 3 / 2;
  } else if (format == SurfaceFormatYuy2 && biBitCount == 16) {
    d = ImportDesc(format, biWidth, biHeight, 2 * biWidth, 16, 0, RECT{0, 0, biWidth, biHeight});
    sourceBytes = int64_t{2} * biWidth * biHeight;
  } else {
    return kPelorinNotSupported;
  }
  if (!(flags & kCopyPixelsFlag)) return kPelorinInvalidArgument;
  int32_t size = 0;
  int32_t status = CheckedBufferSize(d.format, d.width, d.height, d.pitch, &size);
  if (status < 0) return status;
  // The block must hold every row the header claims.
  if (sourceBytes > static_cast<int64_t>(blockBytes - kDibHeaderBytes)) {
    return kPelorinInvalidArgument;
  }

  PendingImport import;
  status = import.Construct(d);
  if (status < 0) return status;
  const auto* bits = static_cast<const uint8_t*>(GlobalLock(handle));
  if (bits == nullptr) return kPelorinOutOfMemory;
  if (!import.Allocate(size)) {
    GlobalUnlock(handle);
    return kPelorinOutOfMemory;
  }
  const uint8_t* pixels = bits + kDibHeaderBytes;
  if (IsRgbRequest(format)) {
    CopyRowsForward(import.Buffer(), d.pitch, pixels, sourceStride,
                    static_cast<uint32_t>(d.pitch), d.height);
  } else {
    CopyMemoryFast(import.Buffer(), pixels, static_cast<uint32_t>(size));
  }
  GlobalUnlock(handle);
  return import.Finish(flags, out);
}

int32_t CreateSurfaceFromDirectDrawSurface(void* handle, int32_t format, uint32_t flags,
                                           IPelorin** out) {
  if (handle == nullptr || out == nullptr) return kPelorinInvalidArgument;
  auto* source = static_cast<IDirectDrawSurface7*>(handle);
  DDSURFACEDESC2 sd;
  std::memset(&sd, 0, sizeof sd);
  sd.dwSize = sizeof sd;
  HRESULT hr = source->GetSurfaceDesc(&sd);
  if (hr < 0) return hr;
  if (sd.dwWidth < 4 || sd.dwHeight < 4 || sd.dwWidth > INT32_MAX || sd.dwHeight > INT32_MAX) {
    return kPelorinInvalidArgument;
  }
  const int64_t width = sd.dwWidth;
  const int64_t height = sd.dwHeight;
  const int32_t bits = static_cast<int32_t>(sd.ddpfPixelFormat.dwRGBBitCount);
  PelorinDesc d;
  if (IsRgbRequest(format)) {
    const int32_t rgb = RgbFormatFor(bits);
    if (rgb == 0) return kPelorinNotSupported;
    d = ImportDesc(rgb, static_cast<int32_t>(width), static_cast<int32_t>(height), sd.lPitch,
                   bits, 1, RECT{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)});
  } else if (format == SurfaceFormatYv12 && bits == 24) {
    // The frame travels as 24-bit rows of half its height.
    if (2 * height > INT32_MAX || sd.lPitch < 3 * width) return kPelorinInvalidArgument;
    const auto w = static_cast<int32_t>(width);
    const auto h = static_cast<int32_t>(2 * height);
    d = ImportDesc(format, w, h, w, 12, 1, RECT{0, 0, w, h});
  } else {
    return kPelorinNotSupported;
  }
  if (!(flags & kCopyPixelsFlag)) return kPelorinInvalidArgument;
  int32_t size = 0;
  int32_t status = CheckedBufferSize(d.format, d.width, d.height, d.pitch, &size);
  if (status < 0) return status;

  PendingImport import;
  status = import.Construct(d);
  if (status < 0) return status;
  DDSURFACEDESC2 locked;
  std::memset(&locked, 0, sizeof locked);
  locked.dwSize = sizeof locked;
  hr = source->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr);
  if (hr < 0) return hr;
  // The lock must describe the surface that was measured.
  if (locked.lpSurface == nullptr || locked.lPitch != sd.lPitch ||
      locked.dwWidth != sd.dwWidth || locked.dwHeight != sd.dwHeight) {
    source->Unlock(nullptr);
    return kPelorinFail;
  }
  if (!import.Allocate(size)) {
    source->Unlock(nullptr);
    return kPelorinOutOfMemory;
  }
  CopyMemoryFast(import.Buffer(), locked.lpSurface, static_cast<uint32_t>(size));
  source->Unlock(nullptr);
  return import.Finish(flags, out);
}

int32_t CreateSurfaceFromBitmap(void* handle, int32_t format, uint32_t flags, IPelorin** out) {
  if (handle == nullptr || out == nullptr) return kPelorinInvalidArgument;
  BmxBitmapInfo info;
  std::memset(&info, 0, sizeof info);
  if (BmxGetInfo(handle, &info) != 0) return kPelorinFail;
  if (info.width < 4 || info.height < 4) return kPelorinInvalidArgument;
  PelorinDesc d;
  if (IsRgbRequest(format)) {
    const int32_t rgb = RgbFormatFor(info.bitCount);
    if (rgb == 0) return kPelorinNotSupported;
    const int64_t bytesPerPixel = info.bitCount / 8;
    const int64_t width = (int64_t{info.width} + 3) / 4 * 4;
    if (width > INT32_MAX || info.stride < bytesPerPixel * info.width) {
      return kPelorinInvalidArgument;
    }
    const int64_t pitch = info.width % 4 == 0 ? info.stride : bytesPerPixel * width;
    if (pitch > INT32_MAX) return kPelorinInvalidArgument;
    d = ImportDesc(rgb, static_cast<int32_t>(width), info.height, static_cast<int32_t>(pitch),
                   info.bitCount, 0, RECT{0, 0, info.width, info.height});
  } else if (format == SurfaceFormatYv12 && info.bitCount == 24) {
    if (int64_t{2} * info.height > INT32_MAX || info.stride < int64_t{3} * info.width) {
      return kPelorinInvalidArgument;
    }
    d = ImportDesc(format, info.width, 2 * info.height, info.width, 12, 1,
                   RECT{0, 0, info.width, 2 * info.height});
  } else {
    return kPelorinNotSupported;
  }
  if (!(flags & kCopyPixelsFlag)) return kPelorinInvalidArgument;
  int32_t size = 0;
  int32_t status = CheckedBufferSize(d.format, d.width, d.height, d.pitch, &size);
  if (status < 0) return status;

  PendingImport import;
  status = import.Construct(d);
  if (status < 0) return status;
  void* data = nullptr;
  if (BmxLockData(handle, &data) != 0) return kPelorinFail;
  if (data == nullptr || !import.Allocate(size)) {
    BmxUnlockData(handle);
    return data == nullptr ? kPelorinFail : kPelorinOutOfMemory;
  }
  const auto* pixels = static_cast<const uint8_t*>(data);
  if (IsRgbRequest(format)) {
    // Bottom row first, so the surface is bottom-up; a rounded-up width
    // leaves the extra bytes of each row black.
    std::memset(import.Buffer(), 0, static_cast<size_t>(size));
    const uint32_t rowBytes = static_cast<uint32_t>(std::min(d.pitch, info.stride));
    for (int32_t i = 0; i < d.height; ++i) {
      CopyMemoryFast(import.Buffer() + static_cast<ptrdiff_t>(i) * d.pitch,
                     pixels + static_cast<ptrdiff_t>(d.height - 1 - i) * info.stride, rowBytes);
    }
  } else {
    CopyMemoryFast(import.Buffer(), pixels, static_cast<uint32_t>(size));
  }
  BmxUnlockData(handle);
  return import.Finish(flags, out);
}

int32_t CreateSurfaceFromData(const PelorinDesc* desc, Plivox::IPlxUnknown* dataObject,
                              IPelorin** out) {
  if (desc == nullptr || dataObject == nullptr || out == nullptr) return kPelorinInvalidArgument;
  PelorinDesc d = *desc;
  d.storage = 4;
  if (d.width < 4 || d.height < 4) return kPelorinInvalidArgument;
  const int32_t given = d.format;
  const int32_t sourcePitch = desc->pitch;
  bool rounded = false;
  switch (given) {
    case SurfaceFormatRgb24:
    case SurfaceFormatRgb32:
      if (d.bitCount != SurfaceBitCount(given)) return kPelorinInvalidArgument;
      rounded = d.width % 4 != 0;
      d.width &= ~3;
      d.height &= ~1;
      d.pitch = d.bitCount / 8 * d.width;
      // Rounded rows are read at the source's pitch, which must hold them.
      if (rounded && sourcePitch < d.pitch) return kPelorinInvalidArgument;
      break;
    case SurfaceFormatYv12:
    case SurfaceFormatI420:
      if (d.bitCount != 12) return kPelorinInvalidArgument;
      d.format = SurfaceFormatYv12;
      d.topDown = 1;
      d.pitch = d.width;
      break;
    case SurfaceFormatYuy2:
      if (d.bitCount != 16) return kPelorinInvalidArgument;
      break;
    default:
      return kPelorinNotSupported;
  }
  d.contentRect = RECT{0, 0, d.width, d.height};
  int32_t size = 0;
  int32_t status = CheckedBufferSize(d.format, d.width, d.height, d.pitch, &size);
  if (status < 0) return status;

  PendingImport import;
  status = import.Construct(d);
  if (status < 0) return status;
  const auto* pixels =
      static_cast<const uint8_t*>(static_cast<IPelorinDataObject*>(dataObject)->GetPixels());
  if (pixels == nullptr) return kPelorinInvalidArgument;
  if (!import.Allocate(size)) return kPelorinOutOfMemory;
  uint8_t* buffer = import.Buffer();
  if (given == SurfaceFormatI420) {
    // Stored as Y, V, U: the source's chroma planes change places.
    const PlanarLayout layout = PlanarLayoutFor(d.width, d.height);
    const auto chromaBytes = static_cast<uint32_t>(layout.lumaBytes / 4);
    CopyMemoryFast(buffer, pixels, static_cast<uint32_t>(layout.lumaBytes));
    CopyMemoryFast(buffer + layout.firstChroma, pixels + layout.secondChroma, chromaBytes);
    CopyMemoryFast(buffer + layout.secondChroma, pixels + layout.firstChroma, chromaBytes);
  } else if (rounded) {
    CopyRowsForward(buffer, d.pitch, pixels, sourcePitch, static_cast<uint32_t>(d.pitch),
                    d.height);
  } else {
    CopyMemoryFast(buffer, pixels, static_cast<uint32_t>(size));
  }
  return import.Finish(1, out);
}
