/*
 * Keeps a surface's description, its drawing properties and its reference to an alpha mask, and
 * computes the letterbox. Setters that check their arguments do so before storing, so a refused
 * call leaves the old value in place. GetDesc and CalcAspectRect read desc_ as it stands and do
 * not run the deferred queue. Masks are shared by reference count, and SetAlphaMask walks the
 * candidate's own chain of masks before linking it, to refuse a cycle.
 */
#include "surface/surface.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace pelorin {

// The stored cbSize is this structure's own size, whatever the caller put there.
CPelorin::CPelorin(const PelorinDesc* desc) : desc_(*desc) { desc_.cbSize = sizeof(PelorinDesc); }

// Queued records are deleted, not run: the derived surface that implements the Do operations is
// already destroyed by now. The lock is a member, so it outlives hold, which lets go at the end of
// this body.
CPelorin::~CPelorin() {
  ScopedLock hold(queueLock_);
  bufferFlags_ = 0;
  ClearOutputTarget();
  while (pendingHead_ != nullptr) RemoveFirst();
  // The mask's own locks nest inside this surface's queue lock.
  if (mask_ != nullptr) {
    mask_->Release();
    mask_ = nullptr;
  }
  ReleaseOverlays();
}

int32_t CPelorin::NonDelegatingQueryInterface(const GUID* iid, void** out) {
  return Plivox::QueryOwnInterface(*this, static_cast<IPelorin*>(this), IID_IPelorin, iid, out);
}

int32_t CPelorin::GetDesc(PelorinDesc* out) {
  if (out == nullptr) return kPelorinInvalidArgument;
  *out = desc_;
  return kPelorinOk;
}

int32_t CPelorin::GetAspectRatio(int32_t* x, int32_t* y) {
  if (x == nullptr || y == nullptr) return kPelorinInvalidArgument;
  *x = aspectX_;
  *y = aspectY_;
  return kPelorinOk;
}

int32_t CPelorin::SetAspectRatio(int32_t x, int32_t y) {
  if (x < 0 || y < 0) return kPelorinInvalidArgument;
  aspectX_ = x;
  aspectY_ = y;
  return kPelorinOk;
}

int32_t CPelorin::SetComposeInPlace(uint32_t value) {
  desc_.composeInPlace = static_cast<int32_t>(value);
  return kPelorinOk;
}

int32_t CPelorin::GetComposeInPlace(uint32_t* out) {
  if (out == nullptr) return kPelorinInvalidArgument;
  *out = static_cast<uint32_t>(desc_.composeInPlace);
  return kPelorinOk;
}

int32_t CPelorin::SetColorKey(uint32_t key) {
  colorKey_ = key;
  return kPelorinOk;
}

int32_t CPelorin::GetColorKey(uint32_t* out) {
  if (out == nullptr) return kPelorinInvalidArgument;
  *out = colorKey_;
  return kPelorinOk;
}

int32_t CPelorin::SetTransparency(uint32_t value) {
  if (value > 256) return kPelorinInvalidArgument;
  transparency_ = value;
  return kPelorinOk;
}

int32_t CPelorin::GetTransparency(uint32_t* out) {
  if (out == nullptr) return kPelorinInvalidArgument;
  *out = transparency_;
  return kPelorinOk;
}

bool CPelorin::MaskChainReaches(IPelorin* candidate) {
  // The chain holds no cycle (every link was checked when it was made), so
  // this walk ends.
  IPelorin* self = this;
  IPelorin* link = candidate;
  // The walk owns one reference to its current link. This one is balanced by a Release below;
  // later links arrive with the reference GetAlphaMask adds.
  link->AddRef();
  while (link != nullptr) {
    if (link == self) {
      link->Release();
      return true;
    }
    // The next link is fetched before the current one is released, because that release may free
    // it. A link without a mask leaves next null, which ends the loop.
    IPelorin* next = nullptr;
    link->GetAlphaMask(&next);
    link->Release();
    link = next;
  }
  return false;
}

int32_t CPelorin::SetAlphaMask(IPelorin* mask) {
  if (mask == nullptr) return kPelorinInvalidArgument;
  // Every reader sizes a mask's buffer at a byte a pixel.
  PelorinDesc md = {};
  md.cbSize = sizeof(PelorinDesc);
  if (mask->GetDesc(&md) < 0 || md.format != SurfaceFormatGray8) return kPelorinInvalidArgument;
  // A mask that leads back here would keep both alive forever and make a
  // resize take this surface's queue lock twice.
  if (MaskChainReaches(mask)) return kPelorinInvalidArgument;
  // Taking the new reference before dropping the old one keeps the mask alive when the same mask
  // is set again.
  mask->AddRef();
  if (mask_ != nullptr) mask_->Release();
  mask_ = mask;
  return kPelorinOk;
}

// On success the caller owns a reference and must release it. With no mask set, out becomes null
// and the call fails.
int32_t CPelorin::GetAlphaMask(IPelorin** out) {
  if (out == nullptr) return kPelorinInvalidArgument;
  *out = mask_;
  if (mask_ == nullptr) return kPelorinFail;
  mask_->AddRef();
  return kPelorinOk;
}

int32_t CPelorin::SetSourceRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // Right and bottom compare unsigned, so a negative one is refused too.
  if (left < 0 || top < 0 || static_cast<uint32_t>(bottom) > static_cast<uint32_t>(desc_.height) ||
      static_cast<uint32_t>(right) > static_cast<uint32_t>(desc_.width)) {
    return kPelorinInvalidArgument;
  }
  sourceRect_ = RECT{left, top, right, bottom};
  return kPelorinOk;
}

int32_t CPelorin::GetSourceRect(RECT* out) {
  if (out == nullptr) return kPelorinInvalidArgument;
  *out = sourceRect_;
  return kPelorinOk;
}

int32_t CPelorin::SetDestRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (left < 0 || top < 0) return kPelorinInvalidArgument;
  destRect_ = RECT{left, top, right, bottom};
  return kPelorinOk;
}

int32_t CPelorin::GetDestRect(RECT* out) {
  if (out == nullptr) return kPelorinInvalidArgument;
  *out = destRect_;
  return kPelorinOk;
}

int32_t CPelorin::SetBufferFlags(uint32_t flags) {
  bufferFlags_ = flags;
  return 1;
}

// First finds the picture's shape pw:ph, then fits that shape into the output. A 720x576 surface
// with aspect 16:9 gets ph = 720 * 9 / 16 = 405; in a 1024x768 frame the full width is used, h is
// 576 and top is 96, giving the rectangle (0, 96, 1024, 672).
int32_t CPelorin::CalcAspectRect(int32_t outW, int32_t outH, RECT* out) {
  if (out == nullptr) return kPelorinInvalidArgument;
  // The call fails, but out still receives an empty rectangle with no negative edge.
  if (outW < 1 || outH < 1) {
    *out = RECT{0, 0, std::max(outW, 0), std::max(outH, 0)};
    return kPelorinInvalidArgument;
  }
  int64_t width = desc_.width;
  int64_t height = desc_.height;
  int64_t pw = width;
  int64_t ph = height;
  // Without a positive aspect pair the stored size itself is the shape. The tolerance also keeps
  // the stored size when the two ratios agree, avoiding a needless integer truncation.
  if (aspectX_ > 0 && aspectY_ > 0 && height > 0 &&
      std::fabs(static_cast<double>(width) / static_cast<double>(height) -
                static_cast<double>(aspectX_) / static_cast<double>(aspectY_)) > 1e-6) {
    // The side that is too long for the aspect is shortened and the other kept, so neither grows.
    // The products are 64-bit and cannot overflow.
    if (static_cast<double>(width) / aspectX_ <= static_cast<double>(height) / aspectY_) {
      ph = width * aspectY_ / aspectX_;
    } else {
      pw = height * aspectX_ / aspectY_;
    }
  }
  // A proportion that truncates to nothing still shows one pixel of picture.
  pw = std::max<int64_t>(pw, 1);
  ph = std::max<int64_t>(ph, 1);
  double r = static_cast<double>(pw) / static_cast<double>(ph);
  if (static_cast<double>(outW) / outH <= r) {
    double exact = std::trunc(outW / r);
    int32_t h = static_cast<int32_t>(std::min(exact, static_cast<double>(outH)));
    int32_t top = (outH - h) / 2;
    *out = RECT{0, top, outW, top + h};
  } else {
    double exact = std::trunc(outH * r);
    int32_t w = static_cast<int32_t>(std::min(exact, static_cast<double>(outW)));
    int32_t left = (outW - w) / 2;
    *out = RECT{left, 0, left + w, outH};
  }
  return kPelorinOk;
}

}  // namespace pelorin
