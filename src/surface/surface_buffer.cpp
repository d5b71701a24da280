/*
 * Manages the heap block behind a surface: making it, swapping it, handing it out, copying it to
 * caller memory and cloning it. Creation runs through CreateBlankBuffer, which checks and
 * completes a private description, sizes and allocates the block, then marks it owned. That
 * ownership flag decides whether FreeBuffer deletes. Public reads flush the pending operations
 * first, so the pixels and description they use are up to date.
 */
#include "surface/surface_buffer.h"

#include <algorithm>
#include <new>

#include "surface/buffer_layout.h"
#include "surface/copy_fast.h"

namespace pelorin {

CPelorinBuffer::CPelorinBuffer(const PelorinDesc* desc) : CPelorin(desc) {}

CPelorinBuffer::~CPelorinBuffer() { FreeBuffer(); }

// Ownership is not recorded here: CreateBlankBuffer sets kBufferOwned afterwards, and FreeBuffer
// goes by that flag. The size is stored even when the allocation fails.
int32_t CPelorinBuffer::AllocBuffer(int32_t size) {
  if (size < 1) return 0;
  bufferSize_ = size;
  buffer_ = new (std::nothrow) uint8_t[static_cast<size_t>(size)];
  return buffer_ != nullptr ? 1 : 0;
}

int32_t CPelorinBuffer::FreeBuffer() {
  // A buffer the surface does not own is neither deleted nor cleared, so the pointer stays set.
  if (buffer_ != nullptr && OwnsBuffer()) {
    delete[] buffer_;
    buffer_ = nullptr;
  }
  return 1;
}

// The old buffer must go before the flags change, because FreeBuffer judges it by the old flags;
// marking it owned first would delete foreign memory. Pitch, sides and format are left to the
// caller.
void CPelorinBuffer::InstallBuffer(uint8_t* buffer, int32_t size) {
  FreeBuffer();
  buffer_ = buffer;
  bufferSize_ = size;
  bufferFlags_ = kBufferOwned;
}

int32_t CPelorinBuffer::GetBuffer(void** bits) {
  if (bits == nullptr) return kPelorinInvalidArgument;
  // Flushed before the pointer is read, since a pending operation may install another buffer.
  int32_t status = FlushPending(false);
  if (status < 0) return status;
  *bits = buffer_;
  return status;
}

int32_t CPelorinBuffer::CopyToMemory(void* dst, int32_t stride, int32_t topDown) {
  if (dst == nullptr || stride < 1) return kPelorinInvalidArgument;
  // Set before the flush so that a pending operation can write its result straight into dst. If
  // the target is active afterwards, the plain copy is skipped. It is cleared on failure too, so
  // no later flush writes to the caller's memory.
  SetOutputTarget(static_cast<uint8_t*>(dst), stride, topDown);
  int32_t status = FlushPending(true);
  if (status >= 0 && !Target().active) WritePixels(static_cast<uint8_t*>(dst), stride, topDown);
  ClearOutputTarget();
  return status;
}

void CPelorinBuffer::WritePixels(uint8_t* dst, int32_t dstStride, int32_t topDown) {
  if (buffer_ == nullptr || dst == nullptr) return;
  // Both flags are reduced to true or false before comparing, so topDown 2 and 1 count as the same
  // order and nothing is reversed.
  CopySurfaceRows(dst, dstStride, buffer_, desc_.pitch, desc_.format, desc_.height,
                  (topDown != 0) != (desc_.topDown != 0), false);
}

int32_t CreateBlankBuffer(const PelorinDesc* desc, int32_t* bufferSize, CPelorinBuffer** out,
                          Fresh start) {
  if (desc == nullptr || out == nullptr) return kPelorinInvalidArgument;
  PelorinDesc d = *desc;
  d.storage = kStorageMemory;
  if (d.width < 4 || d.height < 4) return kPelorinInvalidArgument;
  if (d.contentRect.right <= d.contentRect.left || d.contentRect.bottom <= d.contentRect.top) {
    d.contentRect = RECT{0, 0, d.width, d.height};
  }
  if (SurfaceBitCount(d.format) == 0) return kPelorinNotSupported;
  if (d.format == SurfaceFormatYv12) d.pitch = d.width;
  int32_t size = 0;
  int32_t status = CheckedBufferSize(d.format, d.width, d.height, d.pitch, &size);
  // Reported before the status is checked, so the caller's size is written even when this call
  // then fails.
  if (bufferSize != nullptr) *bufferSize = size;
  if (status < 0) return status;
  if (d.bitCount != SurfaceBitCount(d.format)) return kPelorinInvalidArgument;

  auto* surface = new (std::nothrow) CPelorinBuffer(&d);
  if (surface == nullptr) return kPelorinOutOfMemory;
  if (!surface->AllocBuffer(size)) {
    // No reference has been taken yet, so the object is deleted directly instead of released.
    delete surface;
    return kPelorinOutOfMemory;
  }
  if (start == Fresh::Black) {
    FillBlack(surface->Buffer(), d.format, d.width, d.height, d.pitch, size);
  }
  surface->SetBufferFlags(kBufferOwned);
  surface->AddRef();
  *out = surface;
  return kPelorinOk;
}

int32_t CreateBlankSurface(const PelorinDesc* desc, int32_t* bufferSize, IPelorin** out) {
  if (out == nullptr) return kPelorinInvalidArgument;
  CPelorinBuffer* surface = nullptr;
  int32_t status = CreateBlankBuffer(desc, bufferSize, &surface);
  if (status >= 0) *out = surface;
  return status;
}

// The overlay list is not carried over; Compose draws this surface's overlays onto the clone.
int32_t CPelorinBuffer::Clone(IPelorin** out) {
  if (out == nullptr) return kPelorinInvalidArgument;
  if (desc_.storage != kStorageMemory) return kPelorinNotSupported;
  int32_t status = FlushPending(false);
  if (status < 0) return status;
  CPelorinBuffer* copy = nullptr;
  status = CopyPixelsAndAspect(&copy);
  if (status < 0) return status;
  copy->destRect_ = destRect_;
  copy->sourceRect_ = sourceRect_;
  if (mask_ != nullptr) {
    IPelorin* maskCopy = nullptr;
    status = mask_->Clone(&maskCopy);
    if (status < 0) {
      // Hand out nothing rather than a clone that silently lost its mask.
      copy->Release();
      return status;
    }
    copy->SetAlphaMask(maskCopy);
    maskCopy->Release();
  }
  *out = copy;
  return status;
}

// Unlike Clone, this does not flush: it serves an operation already being carried out and takes
// the pixels as they stand.
int32_t CPelorinBuffer::CreateScratchCopy(CPelorinBuffer** out) {
  return CopyPixelsAndAspect(out);
}

int32_t CPelorinBuffer::CopyPixelsAndAspect(CPelorinBuffer** out) {
  CPelorinBuffer* copy = nullptr;
  int32_t size = 0;
  int32_t status = CreateBlankBuffer(&desc_, &size, &copy, Fresh::Overwritten);
  if (status < 0) return status;
  // The pixels are copied over below; only a copy larger than this
  // surface's buffer has bytes beyond them.
  if (size > bufferSize_) {
    const PelorinDesc& d = copy->desc_;
    FillBlack(copy->Buffer(), d.format, d.width, d.height, d.pitch, size);
  }
  copy->SetAspectRatio(aspectX_, aspectY_);
  // The smaller size bounds both buffers: with a copy of 600 bytes and a source of 500, 500 are
  // copied and the last 100 stay as FillBlack left them.
  CopyMemoryFast(copy->Buffer(), buffer_,
                          static_cast<uint32_t>(std::min(size, bufferSize_)));
  *out = copy;
  return kPelorinOk;
}

// Resizes by way of planar on a scratch copy, then converts back to packed. The target is written
// only once all three steps succeed, and this surface keeps its own pixels and size.
int32_t CPelorinBuffer::DoResizeYuy2IntoTarget(const PendingOp& op) {
  CPelorinBuffer* scratch = nullptr;
  int32_t status = CreateScratchCopy(&scratch);
  if (status < 0) return status;
  status = scratch->DoConvert(SurfaceFormatYv12);
  if (status >= 0) status = scratch->DoResize(op.width, op.height, op.keepAspect, op.mode);
  if (status >= 0) status = scratch->DoConvert(SurfaceFormatYuy2);
  if (status >= 0) {
    const OutputTarget& target = Target();
    scratch->WritePixels(target.bits, target.stride, target.topDown);
    // As every format's resize into the target does: contentRect tells
    // where the picture lies in what the caller received.
    desc_.contentRect = scratch->desc_.contentRect;
  }
  scratch->Release();
  return status;
}

}  // namespace pelorin
