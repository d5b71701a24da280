/*
 * Builds memory surfaces by copying pixels out of a DIB handle, a DirectDraw surface, a bitmap
 * handle or a host's data object. Each entry point checks the source's numbers, settles a
 * PelorinDesc from them and passes FinishImport three lambdas that lock, unlock and copy that one
 * kind of source. FinishImport runs the shared steps in a fixed order, so the entry points hold
 * only what differs between sources. Some lambdas capture locals by reference, which works because
 * they run before the entry point returns. The caller's out pointer is written only on success.
 */
#include "surface/surface_import.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "ddraw7/ddraw7.h"
#include "plxwin/plxwin.h"
#include "quennet/quennet.h"
#include "surface/buffer_layout.h"
#include "surface/copy_fast.h"
#include "surface/surface_export.h"
#include "surface/surface_buffer.h"

namespace pelorin {

namespace {

// The host asks for a copy with the flag the surface then stores as its own.
static_assert(kBufferCopied == kPelorinImportCopyPixels);

// The tail every import shares once the source's numbers are checked:
// size the buffer, construct the surface, lock the source, allocate, copy,
// unlock. A failure destroys the surface directly (it has no reference
// yet) and leaves the source unlocked; success hands it out with one
// reference and `storedFlags` as its buffer flags.
//   lock(const uint8_t** pixels) -> status; unlock(); copy(dst, pixels, size)
template <class Lock, class Unlock, class Copy>
int32_t FinishImport(const PelorinDesc& d, uint32_t storedFlags, Lock lock, Unlock unlock,
                     Copy copy, IPelorin** out) {
  int32_t size = 0;
  // The size comes first, so impossible dimensions are refused before anything is constructed or
  // locked.
  int32_t status = CheckedBufferSize(d.format, d.width, d.height, d.pitch, &size);
  if (status < 0) return status;
  std::unique_ptr<CPelorinBuffer> surface(new (std::nothrow) CPelorinBuffer(&d));
  if (surface == nullptr) return kPelorinOutOfMemory;
  const uint8_t* pixels = nullptr;
  status = lock(&pixels);
  // A failed lock is not followed by unlock(), so a lock callback that fails after taking its
  // source must release it itself.
  if (status < 0) return status;
  if (!surface->AllocBuffer(size)) {
    unlock();
    return kPelorinOutOfMemory;
  }
  copy(surface->Buffer(), pixels, size);
  unlock();
  surface->SetBufferFlags(storedFlags);
  // The reference is taken while the unique_ptr still owns the surface; release() then ends that
  // ownership without destroying it, and the caller holds the one reference.
  surface->AddRef();
  *out = surface.release();
  return kPelorinOk;
}

PelorinDesc ImportDesc(int32_t format, int32_t width, int32_t height, int32_t pitch,
                       int32_t bitCount, int32_t topDown, RECT content) {
  PelorinDesc d;
  // Fields not set below stay zero.
  std::memset(&d, 0, sizeof d);
  d.cbSize = sizeof(PelorinDesc);
  d.width = width;
  d.height = height;
  d.format = format;
  d.storage = kStorageMemory;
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
  // Zero marks a depth with no RGB surface format; the callers turn it into kPelorinNotSupported.
  return 0;
}

bool IsRgbRequest(int32_t format) {
  return format == SurfaceFormatRgb24 || format == SurfaceFormatRgb32;
}

// Copying the bytes instead of casting the pointer puts no alignment demand on p.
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

}  // namespace

// Reads the header under a first, short lock, works out the surface from it and locks the block
// again for the copy. RGB sizes are rounded down, while the planar and packed formats keep the
// header's sizes.
int32_t CreateSurfaceFromDib(void* handle, int32_t format, uint32_t flags, IPelorin** out) {
  if (handle == nullptr || out == nullptr) return kPelorinInvalidArgument;
  const size_t blockBytes = GlobalSize(handle);
  const auto* header = static_cast<const uint8_t*>(GlobalLock(handle));
  if (header == nullptr) return kPelorinInvalidArgument;
  // The whole header must fit before a field is read. This also keeps the unsigned subtraction of
  // the header size further down from wrapping.
  if (blockBytes < static_cast<size_t>(kDibHeaderSize)) {
    GlobalUnlock(handle);
    return kPelorinInvalidArgument;
  }
  const int32_t biSize = ReadLe32(header);
  const int32_t biWidth = ReadLe32(header + 4);
  const int32_t biHeight = ReadLe32(header + 8);
  const int32_t biBitCount = ReadLe16(header + 14);
  const int32_t biCompression = ReadLe32(header + 16);
  GlobalUnlock(handle);
  // Only the plain header with compression 0 is taken, so the YUV layouts are recognised by the
  // requested format and the bit count together, 12 for YV12 and 16 for YUY2.
  if (biSize != kDibHeaderSize || biCompression != 0) return kPelorinInvalidArgument;
  // This also refuses a negative height, the DIB convention for top-down rows, so the arithmetic
  // below sees only positive sides.
  if (biWidth < 4 || biHeight < 4) return kPelorinInvalidArgument;

  PelorinDesc d;
  int64_t sourceBytes = 0;  // what the copy reads after the header
  int64_t sourceStride = 0;
  if (IsRgbRequest(format)) {
    const int32_t rgb = RgbFormatFor(biBitCount);
    if (rgb == 0) return kPelorinNotSupported;
    // Width drops to a multiple of 4 and height to an even number: a 10 x 7 source gives an 8 x 6
    // surface.
    const int32_t width = biWidth & ~3;
    const int32_t height = biHeight & ~1;
    // DIB rows are padded to 4 bytes. At 24 bits and width 10 this is (240 + 31) / 32 * 4 = 32
    // bytes for 30 bytes of pixels. The 64-bit product cannot overflow for a large width.
    sourceStride = (int64_t{biBitCount} * biWidth + 31) / 32 * 4;
    if (sourceStride > INT32_MAX) return kPelorinInvalidArgument;
    // Both branches give a packed row. With a width divisible by 4 the stride has no padding (8
    // pixels at 24 bits are 24 bytes); otherwise the rounded width counts, so width 10 gives 3 * 8
    // = 24.
    const int64_t pitch = biWidth % 4 == 0 ? sourceStride : int64_t{biBitCount} / 8 * width;
    d = ImportDesc(rgb, width, height, static_cast<int32_t>(pitch), biBitCount, 0,
                   RECT{0, 0, biWidth, biHeight});
    // The full biHeight counts here, so the block must also hold an odd last row that is not
    // copied.
    sourceBytes = sourceStride * biHeight;
  } else if (format == SurfaceFormatYv12 && biBitCount == 12) {
    d = ImportDesc(format, biWidth, biHeight, biWidth, 12, 1, RECT{0, 0, biWidth, biHeight});
    sourceBytes = PlanarFrameBytes(biWidth, biHeight);
  } else if (format == SurfaceFormatYuy2 && biBitCount == 16) {
    // A row of more than 2^31 - 1 bytes makes a buffer no surface holds.
    const int64_t pitch = SurfaceRowBytes(SurfaceFormatYuy2, biWidth);
    if (pitch > INT32_MAX) return kPelorinInvalidArgument;
    d = ImportDesc(format, biWidth, biHeight, static_cast<int32_t>(pitch), 16, 0,
                   RECT{0, 0, biWidth, biHeight});
    sourceBytes = pitch * biHeight;
  } else {
    return kPelorinNotSupported;
  }
  // Checked after the format, so an unsupported format answers kPelorinNotSupported whether or not
  // the flag is set.
  if (!(flags & kBufferCopied)) return kPelorinInvalidArgument;
  // The block must hold every row the header claims.
  if (sourceBytes > static_cast<int64_t>(blockBytes - kDibHeaderSize)) {
    return kPelorinInvalidArgument;
  }
  auto lock = [handle](const uint8_t** pixels) {
    const auto* bits = static_cast<const uint8_t*>(GlobalLock(handle));
    if (bits == nullptr) return kPelorinOutOfMemory;
    *pixels = bits + kDibHeaderSize;
    return kPelorinOk;
  };
  auto unlock = [handle] { GlobalUnlock(handle); };
  auto copy = [&](uint8_t* buffer, const uint8_t* pixels, int32_t size) {
    if (IsRgbRequest(format)) {
      // Takes the first d.pitch bytes of each source row and steps by the source stride, which
      // skips both the dropped pixels and the padding. Row order is kept, matching topDown 0.
      CopyRowsFast(buffer, d.pitch, pixels, sourceStride, static_cast<uint32_t>(d.pitch),
                            d.height, false);
    } else {
      CopyMemoryFast(buffer, pixels, static_cast<uint32_t>(size));
    }
  };
  return FinishImport(d, flags, lock, unlock, copy, out);
}

// Measures the surface with GetSurfaceDesc, settles the layout from that, and locks it only for
// the copy. The pixels move as one block in both formats, so an RGB surface keeps the source's
// pitch.
int32_t CreateSurfaceFromDirectDrawSurface(void* handle, int32_t format, uint32_t flags,
                                           IPelorin** out) {
  if (handle == nullptr || out == nullptr) return kPelorinInvalidArgument;
  auto* source = static_cast<IDirectDrawSurface7*>(handle);
  DDSURFACEDESC2 sd;
  std::memset(&sd, 0, sizeof sd);
  // DirectDraw identifies the structure by dwSize, so it must be set before the call.
  sd.dwSize = sizeof sd;
  HRESULT hr = source->GetSurfaceDesc(&sd);
  if (hr < 0) return hr;
  // The sides are unsigned; the upper limit makes the later casts to int32_t exact.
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
    // Both views hold the same number of bytes: 640 x 240 at 3 bytes a pixel is 460800, and so is
    // a 640 x 480 planar frame at 12 bits. The pitch check above ensures that the locked rows span
    // that many.
    const auto w = static_cast<int32_t>(width);
    const auto h = static_cast<int32_t>(2 * height);
    d = ImportDesc(format, w, h, w, 12, 1, RECT{0, 0, w, h});
  } else {
    return kPelorinNotSupported;
  }
  if (!(flags & kBufferCopied)) return kPelorinInvalidArgument;
  auto lock = [&](const uint8_t** pixels) {
    DDSURFACEDESC2 locked;
    std::memset(&locked, 0, sizeof locked);
    locked.dwSize = sizeof locked;
    HRESULT lockResult = source->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr);
    if (lockResult < 0) return lockResult;
    // The lock must describe the surface that was measured.
    if (locked.lpSurface == nullptr || locked.lPitch != sd.lPitch ||
        locked.dwWidth != sd.dwWidth || locked.dwHeight != sd.dwHeight) {
      // The lock succeeded but is reported as a failure, so it has to be undone here; FinishImport
      // will not do it.
      source->Unlock(nullptr);
      return kPelorinFail;
    }
    *pixels = static_cast<const uint8_t*>(locked.lpSurface);
    return kPelorinOk;
  };
  auto unlock = [source] { source->Unlock(nullptr); };
  auto copy = [](uint8_t* buffer, const uint8_t* pixels, int32_t size) {
    CopyMemoryFast(buffer, pixels, static_cast<uint32_t>(size));
  };
  return FinishImport(d, flags, lock, unlock, copy, out);
}

// Unlike the DIB import, an RGB width is rounded up and the height is kept. RGB rows are reversed
// on the way in, whereas a planar frame carried in 24-bit rows is copied as one block in its own
// order.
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
    // Rounds up to a multiple of 4: 10 becomes (10 + 3) / 4 * 4 = 12, which at 24 bits gives a
    // pitch of 36 bytes.
    const int64_t width = (int64_t{info.width} + 3) / 4 * 4;
    // Requiring the stride to hold a full row of pixels also refuses a negative stride.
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
  if (!(flags & kBufferCopied)) return kPelorinInvalidArgument;
  auto lock = [handle](const uint8_t** pixels) {
    void* data = nullptr;
    if (BmxLockData(handle, &data) != 0) return kPelorinFail;
    if (data == nullptr) {
      // Releases the lock that did succeed, since a failing callback gets no unlock from
      // FinishImport.
      BmxUnlockData(handle);
      return kPelorinFail;
    }
    *pixels = static_cast<const uint8_t*>(data);
    return kPelorinOk;
  };
  auto unlock = [handle] { BmxUnlockData(handle); };
  auto copy = [&](uint8_t* buffer, const uint8_t* pixels, int32_t size) {
    if (!IsRgbRequest(format)) {
      CopyMemoryFast(buffer, pixels, static_cast<uint32_t>(size));
      return;
    }
    // Bottom row first, so the surface is bottom-up; a rounded-up width
    // leaves the extra bytes of each row black.
    std::memset(buffer, 0, static_cast<size_t>(size));
    // The smaller of the two keeps the copy inside both rows: a stride of 32 going into a pitch of
    // 36 copies 32 bytes.
    const auto rowBytes = static_cast<uint32_t>(std::min(d.pitch, info.stride));
    CopyRowsFast(buffer, d.pitch, pixels, info.stride, rowBytes, d.height, true);
  };
  return FinishImport(d, flags, lock, unlock, copy, out);
}

// Works on a copy of the host's description, adjusting it to the layout the surface will store.
// The original format and pitch are kept aside, because the copy step needs them to read the
// host's pixels.
int32_t CreateSurfaceFromData(const PelorinDesc* desc, Plivox::IPlxUnknown* dataObject,
                              IPelorin** out) {
  if (desc == nullptr || dataObject == nullptr || out == nullptr) return kPelorinInvalidArgument;
  PelorinDesc d = *desc;
  d.storage = kStorageMemory;
  if (d.width < 4 || d.height < 4) return kPelorinInvalidArgument;
  const int32_t given = d.format;
  const int32_t sourcePitch = desc->pitch;
  bool rowByRow = false;
  switch (given) {
    case SurfaceFormatRgb24:
    case SurfaceFormatRgb32: {
      if (d.bitCount != SurfaceBitCount(given)) return kPelorinInvalidArgument;
      // For 24-bit pixels, 10 x 7 becomes 8 x 6 with rows of 24 bytes. A host pitch of 32 is then
      // copied row by row, a host pitch of 24 as one block.
      d.width &= ~3;
      d.height &= ~1;
      // The surface's rows are packed; the host's lie at its own pitch,
      // which must hold one, and are read one by one unless the two agree.
      const int64_t row = SurfaceRowBytes(given, d.width);
      if (row > INT32_MAX || sourcePitch < row) return kPelorinInvalidArgument;
      d.pitch = static_cast<int32_t>(row);
      rowByRow = sourcePitch != d.pitch;
      break;
    }
    case SurfaceFormatYv12:
    case SurfaceFormatI420:
      if (d.bitCount != 12) return kPelorinInvalidArgument;
      // I420 input is stored as YV12 too; `given` still tells the copy step to exchange the chroma
      // planes.
      d.format = SurfaceFormatYv12;
      d.topDown = 1;
      // Planar luma rows are taken to lie d.width bytes apart, whatever pitch the description
      // gave.
      d.pitch = d.width;
      break;
    case SurfaceFormatYuy2:
      if (d.bitCount != 16) return kPelorinInvalidArgument;
      break;
    default:
      return kPelorinNotSupported;
  }
  // Set after the rounding above, so it replaces the host's rectangle with the surface's final
  // sides.
  d.contentRect = RECT{0, 0, d.width, d.height};
  auto lock = [dataObject](const uint8_t** pixels) {
    *pixels =
        static_cast<const uint8_t*>(static_cast<IPelorinDataObject*>(dataObject)->GetPixels());
    return *pixels != nullptr ? kPelorinOk : kPelorinInvalidArgument;
  };
  // The lock step only fetches a pointer, so there is nothing to release.
  auto unlock = [] {};
  auto copy = [&](uint8_t* buffer, const uint8_t* pixels, int32_t size) {
    if (given == SurfaceFormatI420) {
      // Stored as Y, V, U: the source's chroma planes change places.
      const PlanarPlanes<uint8_t> to = PlanarPlanesOf(buffer, d.pitch, d.height);
      const PlanarPlanes<const uint8_t> from = PlanarPlanesOf(pixels, d.pitch, d.height);
      const auto lumaBytes = static_cast<size_t>(to.firstChroma - to.luma);
      // Each chroma plane has a quarter of the luma bytes: 8 x 4 luma is 32 bytes, followed by two
      // planes of 8.
      const auto chromaBytes = static_cast<uint32_t>(lumaBytes / 4);
      // An odd luma count leaves a byte or two past the planes: black, not
      // whatever the heap held.
      std::memset(to.firstChroma, 128, static_cast<size_t>(size) - lumaBytes);
      CopyMemoryFast(to.luma, from.luma, static_cast<uint32_t>(lumaBytes));
      CopyMemoryFast(to.firstChroma, from.secondChroma, chromaBytes);
      CopyMemoryFast(to.secondChroma, from.firstChroma, chromaBytes);
    } else if (rowByRow) {
      CopyRowsFast(buffer, d.pitch, pixels, sourcePitch, static_cast<uint32_t>(d.pitch),
                            d.height, false);
    } else {
      CopyMemoryFast(buffer, pixels, static_cast<uint32_t>(size));
    }
  };
  // There is no flags parameter here, so the surface is marked kBufferOwned instead of carrying a
  // caller's flags.
  return FinishImport(d, kBufferOwned, lock, unlock, copy, out);
}

}  // namespace pelorin
