// The one concrete surface: the pixels of a CPelorin in a single heap
// buffer, with creation, ownership and the copy-out path.
#pragma once

#include <cstdint>
#include <memory>

#include "surface/buffer_layout.h"
#include "surface/surface.h"

namespace pelorin {

class CPelorinBuffer : public CPelorin {
 public:
  explicit CPelorinBuffer(const PelorinDesc* desc);
  ~CPelorinBuffer() override;

  int32_t CopyToMemory(void* dst, int32_t stride, int32_t topDown) override;
  int32_t ExportHandle(int32_t kind, void** handle, int32_t* created) override;
  int32_t GetBuffer(void** bits) override;
  int32_t Clone(IPelorin** out) override;
  int32_t Compose(IPelorin** out) override;

  // Records size and allocates an uninitialised buffer; 1 on success, 0
  // for a size below 1 or a failed allocation. Only for a surface that has
  // no buffer yet.
  int32_t AllocBuffer(int32_t size);
  // Frees the buffer when the surface owns it; returns 1.
  int32_t FreeBuffer();

  // This library's buffer surface behind `surface`, or null for an object
  // made elsewhere. Borrowed: the caller's own reference keeps it alive.
  static CPelorinBuffer* FromInterface(IPelorin* surface);
  int32_t NonDelegatingQueryInterface(const GUID* iid, void** out) override;
  // This 8-bit mask follows a picture resized to width x height that now
  // fills `placement` (picture rows): resampled nearest into it, fully
  // transparent around it. Runs under this surface's queue lock, so the
  // pictures that share a mask may resize on their own threads.
  int32_t FollowLetterbox(int32_t width, int32_t height, const RECT& placement);

  uint8_t* Buffer() { return buffer_; }
  int32_t BufferSize() const { return bufferSize_; }
  bool OwnsBuffer() const { return (bufferFlags_ & kBufferOwnership) != 0; }
  using CPelorin::SetBufferFlags;

 protected:
  // Lays the surface's current pixels into foreign memory: rows cut to the
  // smaller of the pitch and dstStride, reversed when the row orders differ.
  void WritePixels(uint8_t* dst, int32_t dstStride, int32_t topDown);

  // The pixel operations. Each one that can fail makes everything it needs
  // before it writes a byte anyone can see, so a failure leaves the
  // surface, its mask, its description and the caller's memory as they were.
  int32_t DoResize(int32_t width, int32_t height, int32_t keepAspect, int32_t mode) override;
  int32_t DoRotate(int32_t degrees) override;
  int32_t DoConvert(int32_t format) override;
  int32_t DoBlitFrom(const RECT* dstRect, IPelorin* src, const RECT* srcRect,
                     int32_t mode) override;
  int32_t DoStretchToMemory(const RECT* srcRect, const RECT* dstRect, void* bits, int32_t width,
                            int32_t height, int32_t stride, int32_t mode) override;
  int32_t DoTransform(void* p, uint32_t n, double a, double b, double c, double d,
                      int32_t k) override;
  int32_t DoFillRect(RECT* rect, uint32_t color) override;
  int32_t DoResizeYuy2IntoTarget(const PendingOp& op) override;

  // The picture resampled to a new size, not yet the surface's.
  struct Resampled {
    std::unique_ptr<uint8_t[]> buffer;
    int32_t size = 0;
    int32_t pitch = 0;
    int32_t width = 0;
    int32_t height = 0;
    RECT letterbox = {0, 0, 0, 0};  // where the picture lies, in picture rows
  };
  // Resamples the picture into a new buffer of width x height (letterboxed
  // at its display proportions when keepAspect is set); the surface is not
  // touched. A negative status when the size is refused or memory is out.
  int32_t ResamplePicture(int32_t width, int32_t height, int32_t keepAspect, int32_t mode,
                          Resampled* out);
  // Resamples the mask, if any, to follow that picture; the mask stays as it
  // was on a negative status.
  int32_t MaskFollows(const Resampled& picture, int32_t keepAspect);
  // Makes the resampled picture the surface's: buffer, sides, pitch,
  // contentRect, and the aspect ratio cleared. Cannot fail.
  void InstallResampled(Resampled* picture);

  // A private copy of this surface's description, pixels and aspect ratio
  // (no mask, no queue), holding one reference.
  virtual int32_t CreateScratchCopy(CPelorinBuffer** out);

  // Replaces the pixels with a new buffer of `size` bytes that this surface
  // owns from now on; the old one is freed when it was owned.
  void InstallBuffer(uint8_t* buffer, int32_t size);
  // A format 3 mask holding 255 - alpha of this RGB32 surface, top-down,
  // made from the surface's pixels or, when given, from the picture
  // resampled from them and not yet installed; *out is left untouched when
  // none can be made.
  void CreateMaskFromAlpha(IPelorin** out, const Resampled* resampled = nullptr) const;
  // The blit once the source is known not to be this surface.
  int32_t BlitFromSource(const RECT* dstRect, IPelorin* src, const RECT* srcRect, int32_t mode);

 private:
  // The description, pixels and aspect ratio in a new surface holding one
  // reference: what Clone and the scratch copy start from.
  int32_t CopyPixelsAndAspect(CPelorinBuffer** out);
  int32_t ExportGlobalBitmap(void** handle, int32_t* created);
  int32_t ExportDirectDrawSurface(void** handle, int32_t* created);

  uint8_t* buffer_ = nullptr;
  int32_t bufferSize_ = 0;
};

// Makes a blank surface from a description, holding one reference: the
// builder's CreateSurface (black), and the copies and masks whose every byte
// their maker writes at once (Fresh::Overwritten).
int32_t CreateBlankBuffer(const PelorinDesc* desc, int32_t* bufferSize, CPelorinBuffer** out,
                          Fresh start = Fresh::Black);
int32_t CreateBlankSurface(const PelorinDesc* desc, int32_t* bufferSize, IPelorin** out);

}  // namespace pelorin
