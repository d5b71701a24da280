// Resize, blit and stretch of a buffer surface.
#include <cstring>
#include <utility>

#include "plxwin/plxwin.h"
#include "surface/buffer_layout.h"
#include "surface/rect_sides.h"
#include "surface/surface_buffer.h"
#include "surface/surface_fill.h"
#include "surface/surface_stretch.h"

namespace pelorin {

namespace {

bool IsBottomUpRgb(const PelorinDesc& d) { return IsRgbFormat(d.format) && d.topDown == 0; }

// A picture rectangle in the buffer rows of a height-row image.
RECT FlipRows(const RECT& r, int32_t height) {
  return RECT{r.left, height - r.bottom, r.right, height - r.top};
}

// Resamples a whole surface image into dst (dstW x dstH at dstPitch), the
// picture inside `rect` with black bands when one is given. False when the
// scaling engine could not allocate its tables.
bool StretchWhole(const PelorinDesc& from, const uint8_t* src, uint8_t* dst, int32_t dstW,
                  int32_t dstH, int32_t dstPitch, int32_t dstTopDown, const RECT* rect,
                  int32_t mode) {
  const uint32_t borders = rect != nullptr ? 1 : 0;
  const auto m = static_cast<uint32_t>(mode);
  switch (from.format) {
    case SurfaceFormatYv12:
      return StretchRectYv12(src, from.width, from.height, from.pitch, nullptr, dst, dstW,
                                      dstH, dstPitch, rect, borders, m, 0) != 0;
    case SurfaceFormatYuy2:
      return StretchRectYuy2(src, from.width, from.height, from.pitch, nullptr, dst, dstW,
                                      dstH, dstPitch, rect, borders, m, 0) != 0;
    default:
      return StretchRectRgb(
                 dst, static_cast<uint32_t>(dstW), static_cast<uint32_t>(dstH), rect, dstPitch,
                 from.bitCount, static_cast<uint32_t>(dstTopDown), src,
                 static_cast<uint32_t>(from.width), static_cast<uint32_t>(from.height), nullptr,
                 from.pitch, from.bitCount, static_cast<uint32_t>(from.topDown), borders, m) != 0;
  }
}

// A mask follows its picture: resampled with the nearest mode into the same
// picture rows and columns the picture now fills (`placement`, null for the
// whole frame), the bands fully transparent. Returns a negative status, the
// mask as it was, when it cannot be resampled.
int32_t ResizeMaskLike(IPelorin* mask, int32_t width, int32_t height, const RECT* placement) {
  if (placement == nullptr) {
    const int32_t status = mask->QueueResize(width, height, 0, ResizeNearest);
    return status < 0 ? status : mask->Flush();
  }
  // The letterbox reads and rewrites the mask whole, which only the mask
  // itself can do under its own lock; a mask made elsewhere has none we know.
  CPelorinBuffer* own = CPelorinBuffer::FromInterface(mask);
  if (own == nullptr) return kPelorinNotSupported;
  return own->FollowLetterbox(width, height, *placement);
}

// Answered only by this library's buffer surfaces, never handed to a host.
constexpr GUID kIidBufferSurface = {
    0x5B0E2C47, 0x93D1, 0x4C6A, {0x8F, 0x12, 0x6D, 0xA4, 0x3B, 0x71, 0xE0, 0x95}};

}  // namespace

CPelorinBuffer* CPelorinBuffer::FromInterface(IPelorin* surface) {
  void* own = nullptr;
  if (surface->QueryInterface(&kIidBufferSurface, &own) < 0) return nullptr;
  surface->Release();
  return static_cast<CPelorinBuffer*>(own);
}

int32_t CPelorinBuffer::NonDelegatingQueryInterface(const GUID* iid, void** out) {
  if (iid == nullptr || !IsEqualGuid(*iid, kIidBufferSurface)) {
    return CPelorin::NonDelegatingQueryInterface(iid, out);
  }
  if (out == nullptr) return kPelorinInvalidArgument;
  *out = this;
  AddRef();
  return kPelorinOk;
}

int32_t CPelorinBuffer::FollowLetterbox(int32_t width, int32_t height, const RECT& placement) {
  return FlushThen([&]() -> int32_t {
    // Checked before any buffer is sized for it: the rows below are bytes.
    if (desc_.format != SurfaceFormatGray8) return kPelorinNotSupported;
    const RECT inRows = desc_.topDown != 0 ? placement : FlipRows(placement, height);
    const int64_t pitch = NaturalPitch(SurfaceFormatGray8, width);
    int32_t size = 0;
    uint8_t* laid =
        NewSurfaceBuffer(SurfaceFormatGray8, width, height, pitch, Fresh::Overwritten, &size);
    if (laid == nullptr) return kPelorinOutOfMemory;
    std::memset(laid, 255, static_cast<size_t>(size));
    int32_t status = DoStretchToMemory(nullptr, &inRows, laid, width, height,
                                       static_cast<int32_t>(pitch), ResizeNearest);
    // The plain resize gives the mask its new sides and follows its own mask;
    // the letterboxed rows then replace its pixels.
    if (status >= 0) status = DoResize(width, height, 0, ResizeNearest);
    if (status >= 0) {
      CopySurfaceRows(buffer_, desc_.pitch, laid, static_cast<int32_t>(pitch), SurfaceFormatGray8,
                      height, false, false);
    }
    delete[] laid;
    return status;
  });
}

int32_t CPelorinBuffer::ResamplePicture(int32_t width, int32_t height, int32_t keepAspect,
                                        int32_t mode, Resampled* out) {
  const int32_t format = desc_.format;
  const int64_t pitch = NaturalPitch(format, width);
  int32_t size = 0;
  const int32_t status = CheckedBufferSize(format, width, height, pitch, &size);
  if (status < 0) return status;
  Resampled r;
  r.width = width;
  r.height = height;
  r.pitch = static_cast<int32_t>(pitch);
  r.letterbox = RECT{0, 0, width, height};
  if (keepAspect) CalcAspectRect(width, height, &r.letterbox);
  const RECT inRows = desc_.topDown != 0 ? r.letterbox : FlipRows(r.letterbox, height);
  const RECT* rect = keepAspect ? &inRows : nullptr;
  r.buffer.reset(NewSurfaceBuffer(format, width, height, pitch,
                                  StretchStart(format, width, height, pitch, rect), &r.size));
  if (r.buffer == nullptr) return kPelorinOutOfMemory;
  if (!StretchWhole(desc_, buffer_, r.buffer.get(), width, height, r.pitch, desc_.topDown, rect,
                    mode)) {
    return kPelorinOutOfMemory;
  }
  *out = std::move(r);
  return kPelorinOk;
}

int32_t CPelorinBuffer::MaskFollows(const Resampled& picture, int32_t keepAspect) {
  if (mask_ == nullptr) return kPelorinOk;
  return ResizeMaskLike(mask_, picture.width, picture.height,
                        keepAspect ? &picture.letterbox : nullptr);
}

void CPelorinBuffer::InstallResampled(Resampled* picture) {
  desc_.contentRect = picture->letterbox;
  aspectX_ = 0;
  aspectY_ = 0;
  InstallBuffer(picture->buffer.release(), picture->size);
  desc_.pitch = picture->pitch;
  desc_.width = picture->width;
  desc_.height = picture->height;
}

int32_t CPelorinBuffer::DoResize(int32_t width, int32_t height, int32_t keepAspect, int32_t mode) {
  if (buffer_ == nullptr) return kPelorinInvalidArgument;
  const OutputTarget& target = Target();
  const bool toTarget = target.active != 0;
  if (width == desc_.width && height == desc_.height && aspectX_ == 0 && aspectY_ == 0) {
    if (toTarget) WritePixels(target.bits, target.stride, target.topDown);
    return kPelorinOk;
  }
  const int32_t format = desc_.format;
  if (!IsSurfaceFormat(format)) return kPelorinNotSupported;

  if (!toTarget) {
    // Nothing of the surface changes until both the picture and its mask
    // are resampled; the mask keeps its old image when it fails.
    Resampled picture;
    int32_t status = ResamplePicture(width, height, keepAspect, mode, &picture);
    if (status >= 0) status = MaskFollows(picture, keepAspect);
    if (status < 0) return status;
    InstallResampled(&picture);
    return kPelorinOk;
  }

  const int64_t pitch = NaturalPitch(format, width);
  int32_t size = 0;
  const int32_t checked = CheckedBufferSize(format, width, height, pitch, &size);
  if (checked < 0) return checked;
  // The letterbox is in picture rows; the target gets it in its own buffer
  // rows, so the pixels land where contentRect says.
  RECT letterbox = {0, 0, width, height};
  if (keepAspect) CalcAspectRect(width, height, &letterbox);
  // RGB and masks are walked into the target's own row order; planar and
  // YUY2 images are turned over on the way in when the orders differ.
  const bool walkedIntoRows = IsRgbFormat(format) || format == SurfaceFormatGray8;
  const bool reverse = !walkedIntoRows && (desc_.topDown != 0) != (target.topDown != 0);
  const int32_t dstTopDown = walkedIntoRows ? target.topDown : desc_.topDown;
  const RECT inRows = dstTopDown != 0 ? letterbox : FlipRows(letterbox, height);
  const RECT* rect = keepAspect ? &inRows : nullptr;
  // The stretch leaves a mask's bands and a planar picture's odd last
  // column and row unpainted: those letterboxes start from a black scratch,
  // so the caller's memory is never painted before the stretch is known to
  // succeed. A planar letterbox on even lines is painted whole.
  const Fresh start = StretchStart(format, width, height, pitch, rect);
  const bool unpaintedBands = rect != nullptr && start == Fresh::Black &&
                              (format == SurfaceFormatYv12 || format == SurfaceFormatGray8);
  CallerMemoryWrite write(format, width, height, target.bits, target.stride, reverse, start,
                          unpaintedBands);
  const int32_t status = write.Run([&](uint8_t* dst, int32_t dstPitch) {
    return StretchWhole(desc_, buffer_, dst, width, height, dstPitch, dstTopDown, rect, mode);
  });
  if (status < 0) return status;
  // A planar frame is black wherever the picture does not land, also
  // between its rows and a wider stride; the rows themselves are written
  // whole above, so only the gaps are painted, once the write has succeeded.
  if (format == SurfaceFormatYv12) ClearPlanarStrideGaps(target.bits, target.stride, width, height);
  desc_.contentRect = letterbox;
  return status;
}

int32_t CPelorinBuffer::DoBlitFrom(const RECT* dstRect, IPelorin* src, const RECT* srcRect,
                                   int32_t mode) {
  if (buffer_ == nullptr || src == nullptr) return kPelorinInvalidArgument;
  if (dstRect != nullptr) {
    const int32_t check = CheckSurfaceRect(*dstRect, desc_.width, desc_.height);
    if (check <= 0) return check < 0 ? kPelorinInvalidArgument : kPelorinOk;
  }
  const int32_t format = desc_.format;
  if (!IsStretchWritable(format)) return kPelorinNotSupported;

  // A blit from this very surface reads a copy, so the pixels it writes are
  // never read again.
  CPelorinBuffer* copy = nullptr;
  if (src == static_cast<IPelorin*>(this)) {
    const int32_t status = CreateScratchCopy(&copy);
    if (status < 0) return status;
    src = copy;
  }
  const int32_t status = BlitFromSource(dstRect, src, srcRect, mode);
  if (copy != nullptr) copy->Release();
  return status;
}

int32_t CPelorinBuffer::BlitFromSource(const RECT* dstRect, IPelorin* src, const RECT* srcRect,
                                       int32_t mode) {
  const int32_t format = desc_.format;
  PelorinDesc sd = {};
  sd.cbSize = sizeof(PelorinDesc);
  int32_t status = src->GetDesc(&sd);
  if (status < 0) return status;
  // Only the pairs that one conversion brings into this surface's family.
  const bool planarHere = format == SurfaceFormatYv12;
  int32_t convertTo = 0;
  if (planarHere && IsRgbFormat(sd.format)) convertTo = SurfaceFormatYv12;
  if (IsRgbFormat(format) && sd.format == SurfaceFormatYv12) convertTo = SurfaceFormatRgb24;
  if (convertTo != 0) {
    status = src->QueueConvert(convertTo);
    if (status < 0) return status;
  }
  void* bits = nullptr;
  status = src->GetBuffer(&bits);
  if (status < 0) return status;
  sd.cbSize = sizeof(PelorinDesc);
  status = src->GetDesc(&sd);
  if (status < 0) return status;
  const bool sameFamily =
      planarHere ? sd.format == SurfaceFormatYv12
                 : (IsRgbFormat(format) ? IsRgbFormat(sd.format) : sd.format == format);
  if (!sameFamily) return kPelorinNotSupported;
  if (bits == nullptr) return kPelorinOk;

  RECT srcRows = {};
  if (srcRect != nullptr) {
    const int32_t check = CheckSurfaceRect(*srcRect, sd.width, sd.height);
    if (check <= 0) return check < 0 ? kPelorinInvalidArgument : kPelorinOk;
    srcRows = IsBottomUpRgb(sd) ? FlipRows(*srcRect, sd.height) : *srcRect;
  }
  const RECT keptContent = desc_.contentRect;
  RECT dstRows = {};
  if (dstRect != nullptr) {
    UnionRect(&desc_.contentRect, &desc_.contentRect, dstRect);
    dstRows = IsBottomUpRgb(desc_) ? FlipRows(*dstRect, desc_.height) : *dstRect;
  } else {
    desc_.contentRect = RECT{0, 0, desc_.width, desc_.height};
  }
  const RECT* from = srcRect != nullptr ? &srcRows : nullptr;
  const RECT* to = dstRect != nullptr ? &dstRows : nullptr;
  const auto* source = static_cast<const uint8_t*>(bits);
  // The engine writes nothing when it fails, for planar frames too.
  int32_t wrote = 0;
  if (planarHere) {
    wrote =
        StretchRectYv12(source, sd.width, sd.height, sd.pitch, from, buffer_, desc_.width,
                                 desc_.height, desc_.pitch, to, 0, static_cast<uint32_t>(mode), 0);
  } else {
    wrote = StretchRectRgb(
        buffer_, static_cast<uint32_t>(desc_.width), static_cast<uint32_t>(desc_.height), to,
        desc_.pitch, desc_.bitCount, static_cast<uint32_t>(desc_.topDown), source,
        static_cast<uint32_t>(sd.width), static_cast<uint32_t>(sd.height), from, sd.pitch,
        sd.bitCount, static_cast<uint32_t>(sd.topDown), 0, static_cast<uint32_t>(mode));
  }
  if (wrote == 0) {
    desc_.contentRect = keptContent;
    return kPelorinOutOfMemory;
  }
  return kPelorinOk;
}

int32_t CPelorinBuffer::DoStretchToMemory(const RECT* srcRect, const RECT* dstRect, void* bits,
                                          int32_t width, int32_t height, int32_t stride,
                                          int32_t mode) {
  if (bits == nullptr || width < 1 || height < 1) return kPelorinInvalidArgument;
  if (buffer_ == nullptr) return kPelorinInvalidArgument;
  if (srcRect != nullptr) {
    const int32_t check = CheckSurfaceRect(*srcRect, desc_.width, desc_.height);
    if (check <= 0) return check < 0 ? kPelorinInvalidArgument : kPelorinOk;
  }
  if (dstRect != nullptr) {
    if (dstRect->left < 0 || dstRect->top < 0 || dstRect->right > width ||
        dstRect->bottom > height) {
      return kPelorinInvalidArgument;
    }
    // Right and bottom compare signed: a negative one passes, and the side
    // it leaves, which may not fit 32 bits, is below 2.
    if (RectHeight(*dstRect) < 2 || RectWidth(*dstRect) < 2) return kPelorinOk;
  }
  const int32_t format = desc_.format;
  if (!IsStretchWritable(format)) return kPelorinNotSupported;
  if (stride < 1) {
    const int64_t natural = NaturalPitch(format, width);
    stride = natural > INT32_MAX ? 0 : static_cast<int32_t>(natural);
  }
  // The caller's memory must hold every row the stretch writes.
  int32_t size = 0;
  if (CheckedBufferSize(format, width, height, stride, &size) < 0 ||
      (format == SurfaceFormatYv12 &&
       (stride < width || CheckedBufferSize(format, stride, height, stride, &size) < 0))) {
    return kPelorinInvalidArgument;
  }
  auto* dst = static_cast<uint8_t*>(bits);
  const auto m = static_cast<uint32_t>(mode);
  int32_t wrote = 0;
  if (format == SurfaceFormatYv12) {
    wrote = StretchRectYv12(buffer_, desc_.width, desc_.height, desc_.pitch, srcRect, dst,
                                     width, height, stride, dstRect, 0, m, 0);
  } else {
    wrote = StretchRectRgb(
        dst, static_cast<uint32_t>(width), static_cast<uint32_t>(height), dstRect, stride,
        desc_.bitCount, static_cast<uint32_t>(desc_.topDown), buffer_,
        static_cast<uint32_t>(desc_.width), static_cast<uint32_t>(desc_.height), srcRect,
        desc_.pitch, desc_.bitCount, static_cast<uint32_t>(desc_.topDown), 0, m);
  }
  return wrote != 0 ? kPelorinOk : kPelorinOutOfMemory;
}

int32_t CPelorinBuffer::DoTransform(void* p, uint32_t, double a, double, double c, double,
                                    int32_t) {
  if (p == nullptr || a < 0 || c < 0) return kPelorinInvalidArgument;
  return kPelorinNotSupported;
}

}  // namespace pelorin
