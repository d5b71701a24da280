// Overlays and composition.
#include "surface/surface_compose.h"

#include <algorithm>
#include <new>

#include "pixel/core/cpu_features.h"
#include "plxwin/plxwin.h"
#include "surface/buffer_layout.h"
#include "surface/rect_sides.h"
#include "surface/surface_blend.h"
#include "surface/surface_buffer.h"
#include "surface/surface_stretch.h"

namespace pelorin {

namespace {

// One reference, released when the holder goes.
class Held {
 public:
  explicit Held(IPelorin* p = nullptr) : p_(p) {}
  ~Held() { Reset(nullptr); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  void Reset(IPelorin* p) {
    if (p_ != nullptr) p_->Release();
    p_ = p;
  }
  IPelorin* get() const { return p_; }
  IPelorin* Take() {
    IPelorin* p = p_;
    p_ = nullptr;
    return p;
  }
  IPelorin** out() {
    Reset(nullptr);
    return &p_;
  }

 private:
  IPelorin* p_;
};

int32_t Describe(IPelorin* s, PelorinDesc* d) {
  *d = PelorinDesc{};
  d->cbSize = sizeof(PelorinDesc);
  return s->GetDesc(d);
}

bool Inside(const RECT& r, int32_t width, int32_t height) {
  return r.left >= 0 && r.top >= 0 && r.right >= r.left && r.bottom >= r.top &&
         r.right <= width && r.bottom <= height;
}

// Brings a surface to `format` for good; kPelorinOverlayFormat when its
// conversion does not get there.
int32_t BringToFormat(IPelorin* s, int32_t format) {
  PelorinDesc d;
  int32_t status = Describe(s, &d);
  if (status < 0) return status;
  if (d.format == format) return kPelorinOk;
  status = s->QueueConvert(format);
  if (status >= 0) status = s->Flush();
  if (status < 0) return status;
  status = Describe(s, &d);
  if (status < 0) return status;
  return d.format == format ? kPelorinOk : kPelorinOverlayFormat;
}

// Cuts dr to the target and sr by the same amounts, so the pixels that
// still land keep their source: 1 when some of dr is on the target, 0 when
// none is, -1 when sr so moved leaves 32 bits (and so any overlay).
int32_t ClipToTarget(RECT* dr, RECT* sr, int32_t width, int32_t height) {
  const RECT cut = {std::max(dr->left, 0), std::max(dr->top, 0), std::min(dr->right, width),
                    std::min(dr->bottom, height)};
  if (cut.right <= cut.left || cut.bottom <= cut.top) return 0;
  // The moves are never negative, so only right and bottom can pass 32 bits.
  const int64_t left = int64_t{sr->left} + (int64_t{cut.left} - dr->left);
  const int64_t top = int64_t{sr->top} + (int64_t{cut.top} - dr->top);
  const int64_t right = left + RectWidth(cut);
  const int64_t bottom = top + RectHeight(cut);
  if (right > INT32_MAX || bottom > INT32_MAX) return -1;
  *sr = RECT{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
             static_cast<int32_t>(bottom)};
  *dr = cut;
  return 1;
}

// A blank copy of `from`'s kind with the given sides, into which sr of
// `from` is resampled (nearest for planar 4:2:0 and masks; packed 4:2:2
// has one resampler). An empty sr leaves the copy black.
int32_t ScaledCopy(IPelorin* from, const RECT& sr, int64_t width, int64_t height, Held* out) {
  PelorinDesc d;
  int32_t status = Describe(from, &d);
  if (status < 0) return status;
  // Planar and packed copies take their own pitch; anything else is a mask,
  // a byte a pixel in rows padded to 4.
  const bool yuv = d.format == SurfaceFormatYv12 || d.format == SurfaceFormatYuy2;
  const int64_t pitch = NaturalPitch(yuv ? d.format : SurfaceFormatGray8, width);
  // Sides or rows past 32 bits make a buffer that no surface holds.
  if (width > INT32_MAX || height > INT32_MAX || pitch > INT32_MAX) {
    return kPelorinInvalidArgument;
  }
  d.width = static_cast<int32_t>(width);
  d.height = static_cast<int32_t>(height);
  d.pitch = static_cast<int32_t>(pitch);
  d.contentRect = RECT{0, 0, 0, 0};
  Held copy;
  status = CreateBlankSurface(&d, nullptr, copy.out());
  if (status < 0) return status;
  if (!IsRectEmpty(&sr)) {
    if (d.format == SurfaceFormatYuy2) {
      void* src = nullptr;
      void* dst = nullptr;
      PelorinDesc sd;
      status = from->GetBuffer(&src);
      if (status >= 0) status = copy.get()->GetBuffer(&dst);
      if (status >= 0) status = Describe(from, &sd);
      if (status < 0) return status;
      if (!Inside(sr, sd.width, sd.height)) return kPelorinInvalidArgument;
      if (StretchRectYuy2(static_cast<const uint8_t*>(src), sd.width, sd.height,
                                   sd.pitch, &sr, static_cast<uint8_t*>(dst), d.width, d.height,
                                   d.pitch, nullptr, 0, ResizeNearest, 0) == 0)
        return kPelorinOutOfMemory;
    } else {
      status = copy.get()->BlitFrom(nullptr, from, &sr, ResizeNearest);
      if (status < 0) return status;
    }
  }
  out->Reset(copy.Take());
  return kPelorinOk;
}

// When sr and dr differ in size, the overlay (and its mask, when given) are
// replaced by copies scaled to dr's sides, and sr becomes the whole copy.
int32_t ScaleToDestination(const RECT& dr, RECT* sr, Held* drawn, Held* mask) {
  const int64_t width = RectWidth(dr), height = RectHeight(dr);
  if (width == RectWidth(*sr) && height == RectHeight(*sr)) return kPelorinOk;
  Held scaled, scaledMask;
  int32_t status = ScaledCopy(drawn->get(), *sr, width, height, &scaled);
  if (status >= 0 && mask != nullptr) {
    status = ScaledCopy(mask->get(), *sr, width, height, &scaledMask);
  }
  if (status < 0) return status;
  drawn->Reset(scaled.Take());
  if (mask != nullptr) mask->Reset(scaledMask.Take());
  // The copies were made, so their sides fit 32 bits.
  *sr = RECT{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
  return kPelorinOk;
}

}  // namespace

int32_t BlendOverlayWithMask(IPelorin* target, IPelorin* overlay) {
  Held drawn(overlay);
  if (target == nullptr || overlay == nullptr) return kPelorinInvalidArgument;
  Held mask;
  if (overlay->GetAlphaMask(mask.out()) < 0 || mask.get() == nullptr) return kPelorinFail;
  RECT dr = {}, sr = {};
  overlay->GetDestRect(&dr);
  overlay->GetSourceRect(&sr);
  PelorinDesc td, md;
  int32_t status = Describe(mask.get(), &md);
  if (status < 0) return status;
  // Scaled and walked at a byte a pixel: nothing else is read as a mask.
  if (md.format != SurfaceFormatGray8) return kPelorinInvalidArgument;
  status = Describe(target, &td);
  if (status < 0) return status;
  if (td.format != SurfaceFormatYv12 && td.format != SurfaceFormatYuy2) {
    return kPelorinOverlayFormat;
  }
  status = BringToFormat(overlay, td.format);
  if (status < 0) return status;
  if (IsRectEmpty(&dr)) return kPelorinInvalidArgument;

  status = ScaleToDestination(dr, &sr, &drawn, &mask);
  if (status < 0) return status;
  const int32_t clipped = ClipToTarget(&dr, &sr, td.width, td.height);
  if (clipped <= 0) return clipped < 0 ? kPelorinInvalidArgument : kPelorinOk;
  if (RectWidth(dr) < 2 || RectHeight(dr) < 2) return kPelorinOk;

  void* targetBits = nullptr;
  void* overlayBits = nullptr;
  void* maskBits = nullptr;
  PelorinDesc od;
  status = target->GetBuffer(&targetBits);
  if (status >= 0) status = drawn.get()->GetBuffer(&overlayBits);
  if (status >= 0) status = mask.get()->GetBuffer(&maskBits);
  if (status >= 0) status = Describe(target, &td);
  if (status >= 0) status = Describe(drawn.get(), &od);
  if (status >= 0) status = Describe(mask.get(), &md);
  if (status < 0) return status;
  if (targetBits == nullptr || overlayBits == nullptr || maskBits == nullptr) {
    return kPelorinInvalidArgument;
  }
  // Packed 4:2:2 alternates U and V bytes: a source column of the other
  // parity than its destination would land U on V. Move the source window
  // one pixel, or narrow the destination by one where it cannot move.
  if (td.format == SurfaceFormatYuy2 && ((dr.left ^ sr.left) & 1) != 0) {
    if (sr.left > 0) {
      --sr.left;
      --sr.right;
    } else if (sr.right < od.width) {
      ++sr.left;
      ++sr.right;
    } else {
      ++dr.left;
      --sr.right;
    }
    if (RectWidth(dr) < 2) return kPelorinOk;
  }
  // The kernels read sr of the overlay and of the mask: both must hold it.
  if (!Inside(sr, od.width, od.height) || md.format != SurfaceFormatGray8 ||
      !Inside(sr, md.width, md.height)) {
    return kPelorinInvalidArgument;
  }
  // The mask is walked in the overlay's row order.
  const auto* maskRows = static_cast<const uint8_t*>(maskBits);
  int32_t maskPitch = md.pitch;
  if ((md.topDown != 0) != (od.topDown != 0)) {
    maskRows += static_cast<ptrdiff_t>(md.height - 1) * md.pitch;
    maskPitch = -md.pitch;
  }
  const int useSse2 = BlendUsesSse2(g_cpuFeatures);
  auto* t = static_cast<uint8_t*>(targetBits);
  const auto* o = static_cast<const uint8_t*>(overlayBits);
  if (td.format == SurfaceFormatYv12) {
    return BlendYv12WithMask(t, o, maskRows, td.pitch, td.height, od.pitch, od.height,
                                      &dr, &sr, useSse2, maskPitch);
  }
  return BlendYuy2WithMask(t, o, maskRows, td.width, td.height, od.width, od.height,
                                    td.pitch, od.pitch, &dr, &sr, useSse2, maskPitch);
}

int32_t BlendOverlayKeyed(IPelorin* target, IPelorin* overlay) {
  Held drawn(overlay);
  if (target == nullptr || overlay == nullptr) return kPelorinInvalidArgument;
  RECT dr = {}, sr = {};
  overlay->GetDestRect(&dr);
  overlay->GetSourceRect(&sr);
  if (IsRectEmpty(&dr)) return kPelorinInvalidArgument;
  uint32_t transparency = 0, key = kPelorinNoColorKey;
  overlay->GetTransparency(&transparency);
  overlay->GetColorKey(&key);
  if (transparency >= 256) return kPelorinOk;
  PelorinDesc td;
  int32_t status = Describe(target, &td);
  if (status < 0) return status;
  if (td.format != SurfaceFormatYv12) return kPelorinOverlayFormat;
  status = BringToFormat(overlay, SurfaceFormatYv12);
  if (status < 0) return status;

  status = ScaleToDestination(dr, &sr, &drawn, nullptr);
  if (status < 0) return status;
  const int32_t clipped = ClipToTarget(&dr, &sr, td.width, td.height);
  if (clipped <= 0) return clipped < 0 ? kPelorinInvalidArgument : kPelorinOk;
  if (RectWidth(dr) < 2 || RectHeight(dr) < 2) return kPelorinOk;

  void* targetBits = nullptr;
  void* overlayBits = nullptr;
  PelorinDesc od;
  status = target->GetBuffer(&targetBits);
  if (status >= 0) status = drawn.get()->GetBuffer(&overlayBits);
  if (status >= 0) status = Describe(target, &td);
  if (status >= 0) status = Describe(drawn.get(), &od);
  if (status < 0) return status;
  if (targetBits == nullptr || overlayBits == nullptr) return kPelorinInvalidArgument;
  if (!Inside(sr, od.width, od.height)) return kPelorinInvalidArgument;

  KeyedBlendJob job{
      PlanarTargetFor(static_cast<uint8_t*>(targetBits), td.pitch, td.height),
      PlanarSourceFor(static_cast<const uint8_t*>(overlayBits), od.pitch, od.height),
      dr,
      sr,
      transparency,
      PlanarKeyFor(key)};
  BlendYv12Keyed(job, BlendUsesSse2(g_cpuFeatures));
  return kPelorinOk;
}

// The overlay list.

void CPelorin::ReleaseOverlays() {
  for (int32_t i = 0; i < overlayCount_; ++i) overlays_[i]->Release();
  delete[] overlays_;
  overlays_ = nullptr;
  overlayCount_ = 0;
  overlayCapacity_ = 0;
}

int32_t CPelorin::GetOverlayCount() { return overlayCount_; }

int32_t CPelorin::AddOverlay(IPelorin* overlay) {
  // A surface in its own list would hold a reference to itself and never
  // be destroyed, and would blend onto the buffer it reads.
  if (overlay == nullptr || overlay == static_cast<IPelorin*>(this)) {
    return kPelorinInvalidArgument;
  }
  if (overlayCount_ == overlayCapacity_) {
    const int32_t capacity = overlayCapacity_ ? 2 * overlayCapacity_ : 4;
    IPelorin** grown = new (std::nothrow) IPelorin*[static_cast<size_t>(capacity)];
    if (grown == nullptr) return kPelorinOutOfMemory;
    std::copy(overlays_, overlays_ + overlayCount_, grown);
    delete[] overlays_;
    overlays_ = grown;
    overlayCapacity_ = capacity;
  }
  overlay->AddRef();
  overlays_[overlayCount_++] = overlay;
  return kPelorinOk;
}

int32_t CPelorin::RemoveOverlay(int32_t index) {
  if (index < 0 || index >= overlayCount_) return kPelorinInvalidArgument;
  IPelorin* removed = overlays_[index];
  std::copy(overlays_ + index + 1, overlays_ + overlayCount_, overlays_ + index);
  --overlayCount_;
  removed->Release();
  return kPelorinOk;
}

int32_t CPelorin::MoveOverlay(IPelorin* overlay, int32_t newIndex) {
  if (overlay == nullptr || newIndex < 0) return kPelorinInvalidArgument;
  const int32_t from = FindOverlay(overlay);
  if (from < 0) return kPelorinFail;
  if (from == newIndex) return kPelorinOk;
  // Unlinked, then put before the entry now at newIndex, or at the end.
  std::copy(overlays_ + from + 1, overlays_ + overlayCount_, overlays_ + from);
  const int32_t to = std::min(newIndex, overlayCount_ - 1);
  std::copy_backward(overlays_ + to, overlays_ + overlayCount_ - 1, overlays_ + overlayCount_);
  overlays_[to] = overlay;
  return kPelorinOk;
}

int32_t CPelorin::FindOverlay(IPelorin* overlay) {
  if (overlay == nullptr) return -1;
  for (int32_t i = 0; i < overlayCount_; ++i) {
    if (overlays_[i] == overlay) return i;
  }
  return -1;
}

IPelorin* CPelorin::GetOverlay(int32_t index) {
  if (index < 0 || index >= overlayCount_) return nullptr;
  overlays_[index]->AddRef();
  return overlays_[index];
}

int32_t CPelorinBuffer::Compose(IPelorin** out) {
  if (out == nullptr) return kPelorinInvalidArgument;
  const int32_t flushed = FlushPending(false);
  if (flushed < 0) return flushed;
  if (overlayCount_ == 0) {
    AddRef();
    *out = this;
    return flushed;
  }
  IPelorin* target = nullptr;
  if (desc_.composeInPlace != 0) {
    target = this;
  } else {
    // A clone that memory could not hold answers as every allocation does.
    const int32_t cloned = Clone(&target);
    if (cloned < 0) return cloned;
    if (target == nullptr) return kPelorinFail;
  }
  // Every overlay that can be drawn is drawn; the answer is the first
  // failure, so a later success never hides it.
  int32_t status = flushed;
  bool failed = false;
  for (int32_t i = 0; i < overlayCount_; ++i) {
    Held overlay(GetOverlay(i));
    PelorinDesc td;
    Describe(target, &td);
    // The target becomes planar for good, and the overlay takes the target's
    // format; a conversion that fails answers for itself and that overlay
    // is not drawn.
    int32_t drawn = kPelorinOk;
    if (td.format != SurfaceFormatYv12 && td.format != SurfaceFormatYuy2) {
      drawn = BringToFormat(target, SurfaceFormatYv12);
      // A target of a format with no road to planar is one no overlay can use.
      if (drawn == kPelorinNotSupported) drawn = kPelorinOverlayFormat;
      if (drawn >= 0) drawn = Describe(target, &td);
    }
    if (drawn >= 0) drawn = BringToFormat(overlay.get(), td.format);
    if (drawn >= 0) {
      Held mask;
      overlay.get()->GetAlphaMask(mask.out());
      if (mask.get() != nullptr) {
        drawn = BlendOverlayWithMask(target, overlay.Take());
      } else if (td.format == SurfaceFormatYv12) {
        drawn = BlendOverlayKeyed(target, overlay.Take());
      }
      // A packed target draws masked overlays only.
    }
    if (!failed) status = drawn;
    failed = failed || drawn < 0;
  }
  ReleaseOverlays();
  if (failed) {
    // Nothing half drawn goes back; an in-place target keeps the overlays
    // that were drawn.
    if (target != this) target->Release();
    *out = nullptr;
    return status;
  }
  if (target == this) AddRef();
  *out = target;
  return status;
}

}  // namespace pelorin
