// The common surface: description, properties, the deferred-operation
// queue with its output target, and the queue lock. Pixel work is left to
// the protected operations that the buffer surface implements.
#pragma once

#include <cstdint>

#include "component/base/plx_unknown.h"
#include "pelorin/pelorin.h"
#include "surface/surface_lock.h"

namespace pelorin {

// One queued operation.
struct PendingOp {
  int32_t type;  // PendingResize or PendingConvert
  int32_t width;
  int32_t height;
  int32_t keepAspect;
  int32_t mode;
  int32_t format;
};
inline constexpr int32_t PendingResize = 1;
inline constexpr int32_t PendingConvert = 2;

// Queue records allocated and not yet removed, over every surface.
int64_t PendingNodesAlive();

// The buffer flags: either bit means the surface owns its buffer and frees
// it. A surface that makes or takes a buffer of its own stores
// kBufferOwned; an import stores the caller's flags, where kBufferCopied
// (the request to copy the pixels) is always set.
inline constexpr uint32_t kBufferOwned = 1;
inline constexpr uint32_t kBufferCopied = 4;
inline constexpr uint32_t kBufferOwnership = kBufferOwned | kBufferCopied;

// The one storage a surface has: its pixels in a memory buffer.
inline constexpr int32_t kStorageMemory = 4;

// Caller memory that receives the last queued operation.
struct OutputTarget {
  int32_t active;
  uint8_t* bits;
  int32_t stride;
  int32_t topDown;
};

class CPelorin : public Plivox::PlxObject<IPelorin> {
 public:
  explicit CPelorin(const PelorinDesc* desc);
  ~CPelorin() override;

  int32_t NonDelegatingQueryInterface(const GUID* iid, void** out) override;

  int32_t GetDesc(PelorinDesc* out) override;
  int32_t GetAspectRatio(int32_t* x, int32_t* y) override;
  int32_t SetAspectRatio(int32_t x, int32_t y) override;
  int32_t SetComposeInPlace(uint32_t value) override;
  int32_t GetComposeInPlace(uint32_t* out) override;
  int32_t QueueResize(int32_t width, int32_t height, int32_t keepAspect, int32_t mode) override;
  int32_t QueueConvert(int32_t format) override;
  int32_t Rotate(int32_t degrees) override;
  int32_t Transform(void* p, uint32_t n, double a, double b, double c, double d,
                    int32_t k) override;
  int32_t StretchToMemory(const RECT* srcRect, const RECT* dstRect, void* bits, int32_t width,
                          int32_t height, int32_t stride, int32_t mode) override;
  int32_t BlitFrom(const RECT* dstRect, IPelorin* src, const RECT* srcRect,
                   int32_t mode) override;
  int32_t FillRect(RECT* rect, uint32_t color) override;
  int32_t Flush() override;
  int32_t SetColorKey(uint32_t key) override;
  int32_t GetColorKey(uint32_t* out) override;
  int32_t SetTransparency(uint32_t value) override;
  int32_t GetTransparency(uint32_t* out) override;
  int32_t SetAlphaMask(IPelorin* mask) override;
  int32_t GetAlphaMask(IPelorin** out) override;
  int32_t SetSourceRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  int32_t GetSourceRect(RECT* out) override;
  int32_t SetDestRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  int32_t GetDestRect(RECT* out) override;
  int32_t GetOverlayCount() override;
  int32_t AddOverlay(IPelorin* overlay) override;
  int32_t RemoveOverlay(int32_t index) override;
  int32_t MoveOverlay(IPelorin* overlay, int32_t newIndex) override;
  int32_t FindOverlay(IPelorin* overlay) override;
  IPelorin* GetOverlay(int32_t index) override;

  // The letterbox: where the whole picture lands, centred at its display
  // proportions, inside an output frame of outW x outH pixels.
  virtual int32_t CalcAspectRect(int32_t outW, int32_t outH, RECT* out);

 protected:
  virtual int32_t SetBufferFlags(uint32_t flags);
  virtual int32_t DoResize(int32_t width, int32_t height, int32_t keepAspect, int32_t mode) = 0;
  virtual int32_t DoRotate(int32_t degrees) = 0;
  virtual int32_t DoConvert(int32_t format) = 0;
  virtual int32_t DoBlitFrom(const RECT* dstRect, IPelorin* src, const RECT* srcRect,
                             int32_t mode) = 0;
  virtual int32_t DoStretchToMemory(const RECT* srcRect, const RECT* dstRect, void* bits,
                                    int32_t width, int32_t height, int32_t stride,
                                    int32_t mode) = 0;
  virtual int32_t DoTransform(void* p, uint32_t n, double a, double b, double c, double d,
                              int32_t k) = 0;
  virtual int32_t DoFillRect(RECT* rect, uint32_t color) = 0;
  // A resize of a YUY2 surface that writes into the active output target:
  // the target receives the YUY2 frame at the requested size while the
  // surface stays as it was.
  virtual int32_t DoResizeYuy2IntoTarget(const PendingOp& op) = 0;

  // Runs the queue under the queue lock; toTarget runs the last record into
  // the output target.
  int32_t FlushPending(bool toTarget);
  // Runs and removes the first n records, every one of them even after a
  // failure, and answers the first failure (else the last record's
  // status); the queue lock must be held.
  int32_t ExecutePending(int32_t n);
  // Runs the queue and then work(), both under the queue lock, so a request
  // from another surface's thread finds and leaves this one whole.
  template <typename Work>
  int32_t FlushThen(Work&& work) {
    ScopedLock hold(queueLock_);
    const int32_t status = ExecutePending(pendingCount_);
    return status < 0 ? status : work();
  }

  int32_t PendingCount() const;
  void SetOutputTarget(uint8_t* bits, int32_t stride, int32_t topDown);
  void ClearOutputTarget();
  const OutputTarget& Target() const { return target_; }

  PelorinDesc desc_;
  uint32_t bufferFlags_ = 0;
  int32_t aspectX_ = 0;
  int32_t aspectY_ = 0;
  uint32_t colorKey_ = kPelorinNoColorKey;
  uint32_t transparency_ = 0;
  RECT destRect_ = {0, 0, 0, 0};
  RECT sourceRect_ = {0, 0, 0, 0};
  IPelorin* mask_ = nullptr;
  // The overlays in drawing order; each entry holds one reference.
  IPelorin** overlays_ = nullptr;
  int32_t overlayCount_ = 0;
  int32_t overlayCapacity_ = 0;
  // Releases every overlay and empties the list.
  void ReleaseOverlays();

 private:
  struct PendingNode {
    PendingOp op;
    PendingNode* next;
  };

  int32_t RunRecord(const PendingOp& op);
  int32_t Append(const PendingOp& op);
  void RemoveFirst();
  bool MaskChainReaches(IPelorin* candidate);

  PendingNode* pendingHead_ = nullptr;
  PendingNode* pendingTail_ = nullptr;
  int32_t pendingCount_ = 0;
  OutputTarget target_ = {0, nullptr, 0, 0};
  SurfaceLock queueLock_;
};

}  // namespace pelorin
