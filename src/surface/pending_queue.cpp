// The deferred-operation queue: resizes and conversions wait here until the
// pixels are next needed, and the last one may write straight into the
// caller's memory.
#include <atomic>
#include <new>

#include "surface/surface.h"

namespace pelorin {

namespace {
// Every surface's queue nodes together, so a lost node shows in any build.
std::atomic<int64_t> g_pendingNodes{0};
}  // namespace

int64_t PendingNodesAlive() { return g_pendingNodes.load(); }

int32_t CPelorin::Append(const PendingOp& op) {
  auto* node = new (std::nothrow) PendingNode{op, nullptr};
  if (node == nullptr) return kPelorinOutOfMemory;
  g_pendingNodes.fetch_add(1);
  ScopedLock hold(queueLock_);
  if (pendingTail_ == nullptr) {
    pendingHead_ = node;
  } else {
    pendingTail_->next = node;
  }
  pendingTail_ = node;
  ++pendingCount_;
  return kPelorinOk;
}

void CPelorin::RemoveFirst() {
  PendingNode* node = pendingHead_;
  pendingHead_ = node->next;
  if (pendingHead_ == nullptr) pendingTail_ = nullptr;
  --pendingCount_;
  node->op = PendingOp{};
  delete node;
  g_pendingNodes.fetch_sub(1);
}

int32_t CPelorin::PendingCount() const { return pendingCount_; }

int32_t CPelorin::QueueResize(int32_t width, int32_t height, int32_t keepAspect, int32_t mode) {
  if (width < 4 || height < 4) return kPelorinInvalidArgument;
  return Append(PendingOp{PendingResize, width, height, keepAspect, mode, 0});
}

int32_t CPelorin::QueueConvert(int32_t format) {
  return Append(PendingOp{PendingConvert, 0, 0, 0, 0, format});
}

int32_t CPelorin::RunRecord(const PendingOp& op) {
  if (op.type == PendingConvert) return DoConvert(op.format);
  if (desc_.format != SurfaceFormatYuy2) {
    return DoResize(op.width, op.height, op.keepAspect, op.mode);
  }
  // The scaling engine resizes YUY2 through planar 4:2:0. Into the target,
  // every step would write there and leave the surface unchanged, so that
  // case works on a private copy.
  if (target_.active) return DoResizeYuy2IntoTarget(op);
  int32_t status = DoConvert(SurfaceFormatYv12);
  if (status < 0) return status;
  status = DoResize(op.width, op.height, op.keepAspect, op.mode);
  if (status < 0) return status;
  return DoConvert(SurfaceFormatYuy2);
}

int32_t CPelorin::ExecutePending(int32_t n) {
  // Every record runs, but the answer is the first failure: a later
  // success must not report a result the failed record never made.
  int32_t status = kPelorinOk;
  bool failed = false;
  for (int32_t i = 0; i < n && pendingHead_ != nullptr; ++i) {
    PendingOp op = pendingHead_->op;
    const int32_t ran = RunRecord(op);
    RemoveFirst();
    if (!failed) status = ran;
    failed = failed || ran < 0;
  }
  return status;
}

int32_t CPelorin::FlushPending(bool toTarget) {
  ScopedLock hold(queueLock_);
  int32_t count = pendingCount_;
  if (count == 0) return kPelorinOk;
  if (!toTarget) return ExecutePending(count);
  if (count > 1) {
    int32_t status = ExecutePending(count - 1);
    if (status < 0) return status;
  }
  target_.active = 1;
  return ExecutePending(1);
}

int32_t CPelorin::Flush() { return FlushPending(false); }

void CPelorin::SetOutputTarget(uint8_t* bits, int32_t stride, int32_t topDown) {
  target_ = OutputTarget{0, bits, stride, topDown};
}

void CPelorin::ClearOutputTarget() { target_ = OutputTarget{0, nullptr, 0, 0}; }

int32_t CPelorin::Rotate(int32_t degrees) {
  int32_t status = FlushPending(false);
  if (status < 0) return status;
  return DoRotate(degrees);
}

int32_t CPelorin::Transform(void* p, uint32_t n, double a, double b, double c, double d,
                            int32_t k) {
  int32_t status = FlushPending(false);
  if (status < 0) return status;
  return DoTransform(p, n, a, b, c, d, k);
}

int32_t CPelorin::StretchToMemory(const RECT* srcRect, const RECT* dstRect, void* bits,
                                  int32_t width, int32_t height, int32_t stride, int32_t mode) {
  int32_t status = FlushPending(false);
  if (status < 0) return status;
  return DoStretchToMemory(srcRect, dstRect, bits, width, height, stride, mode);
}

int32_t CPelorin::BlitFrom(const RECT* dstRect, IPelorin* src, const RECT* srcRect,
                           int32_t mode) {
  int32_t status = FlushPending(false);
  if (status < 0) return status;
  return DoBlitFrom(dstRect, src, srcRect, mode);
}

int32_t CPelorin::FillRect(RECT* rect, uint32_t color) {
  int32_t status = FlushPending(false);
  if (status < 0) return status;
  return DoFillRect(rect, color);
}

}  // namespace pelorin
