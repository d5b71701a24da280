/*
 * Runs one picture through conversion, a letterboxed resize, two turns and an overlay composition,
 * saving a bitmap of each finished result. Two surfaces carry the work: a planar clone of the
 * picture at its own size, which the turns start from, and a letterbox surface filled from host
 * memory, which the overlays are drawn over. Library statuses pass through one check that prints
 * the failure, and the job then stops with false. Holders give up their references on those early
 * returns too.
 */
#include "main_job.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace demo {

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One reference, released when the holder goes.
class Surface {
 public:
  Surface() = default;
  ~Surface() {
    if (p_ != nullptr) p_->Release();
  }
  // A copied holder would release the same single reference a second time.
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  IPelorin* operator->() const { return p_; }
  IPelorin* get() const { return p_; }
  // Hands out the raw slot without releasing what it holds, so each holder is to be filled only
  // once, while still empty.
  IPelorin** out() { return &p_; }

 private:
  IPelorin* p_ = nullptr;
};

// Failure codes have the top bit set and so are negative as int32_t; the unsigned cast prints them
// as the header spells them, such as 0x81000002.
bool Check(int32_t status, const char* what) {
  if (status >= 0) return true;
  std::fprintf(stderr, "%s failed: 0x%08x\n", what, static_cast<uint32_t>(status));
  return false;
}

PelorinDesc BlankDesc(int32_t format, int32_t width, int32_t height, int32_t bitCount,
                      int32_t pitch) {
  // Zeroing leaves contentRect empty, which CreateSurface turns into the whole surface, and
  // composeInPlace at 0.
  PelorinDesc d = {};
  d.cbSize = sizeof d;
  d.width = width;
  d.height = height;
  d.format = format;
  d.storage = 4;
  d.bitCount = bitCount;
  d.pitch = pitch;
  d.topDown = 1;
  return d;
}

// A copy of the surface as RGB24, exported as a global bitmap and written.
bool WriteSurface(IPelorin* s, const std::string& path, WriteBmpFn writeBmp) {
  auto start = Clock::now();
  Surface copy;
  // The conversion is lasting, so it runs on a clone and the caller's surface keeps its format for
  // later steps.
  if (!Check(s->Clone(copy.out()), "Clone")) return false;
  if (!Check(copy->QueueConvert(SurfaceFormatRgb24), "QueueConvert")) return false;
  void* block = nullptr;
  int32_t created = 0;
  // The queued conversion runs inside this call, so its failure is reported under this name, not
  // QueueConvert.
  if (!Check(copy->ExportHandle(HandleKindGlobalBitmap, &block, &created), "ExportHandle")) {
    return false;
  }
  bool written = writeBmp(path, block);
  // Freed before the result is looked at, so a failed write does not leak the block.
  GlobalFree(block);
  if (!written) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("  wrote %s (%.3f ms)\n", path.c_str(), MillisecondsSince(start));
  return true;
}

// The badge: a disc with opaque alpha on a transparent square.
bool MakeBadge(ISurfaceBuilder* builder, Surface* badge) {
  PelorinDesc d = BlankDesc(SurfaceFormatRgb32, kBadgeSide, kBadgeSide, 32, 4 * kBadgeSide);
  if (!Check(builder->CreateSurface(&d, nullptr, badge->out()), "CreateSurface")) return false;
  void* bits = nullptr;
  if (!Check((*badge)->GetBuffer(&bits), "GetBuffer")) return false;
  auto* p = static_cast<uint8_t*>(bits);
  const int32_t c = kBadgeSide / 2;
  for (int32_t y = 0; y < kBadgeSide; ++y) {
    for (int32_t x = 0; x < kBadgeSide; ++x) {
      // With the centre at 32 and radius 28, pixel (32, 4) gives 784 <= 784 and is inside, while
      // (32, 3) gives 841 and is outside.
      const int32_t dx = x - c, dy = y - c;
      const bool inside = dx * dx + dy * dy <= kBadgeRadius * kBadgeRadius;
      std::memcpy(p + 4 * (y * kBadgeSide + x), inside ? kBadgeInside : kBadgeOutside, 4);
    }
  }
  // Both rectangles are needed: an empty source draws black and an empty destination makes Compose
  // fail. Here 64x64 is scaled to 96x96.
  return Check((*badge)->SetSourceRect(0, 0, kBadgeSide, kBadgeSide), "SetSourceRect") &&
         Check((*badge)->SetDestRect(kBadgeDest.left, kBadgeDest.top, kBadgeDest.right,
                                     kBadgeDest.bottom),
               "SetDestRect");
}

// The frame: a planar overlay, black but for its bright border.
bool MakeRing(ISurfaceBuilder* builder, Surface* ring) {
  PelorinDesc d = BlankDesc(SurfaceFormatYv12, kRingWidth, kRingHeight, 12, kRingWidth);
  if (!Check(builder->CreateSurface(&d, nullptr, ring->out()), "CreateSurface")) return false;
  void* bits = nullptr;
  if (!Check((*ring)->GetBuffer(&bits), "GetBuffer")) return false;
  auto* luma = static_cast<uint8_t*>(bits);
  for (int32_t y = 0; y < kRingHeight; ++y) {
    for (int32_t x = 0; x < kRingWidth; ++x) {
      const bool border = x < kRingBorder || y < kRingBorder || x >= kRingWidth - kRingBorder ||
                          y >= kRingHeight - kRingBorder;
      // Only luma is written. CreateSurface has already set luma 16 and chroma 128, so the border
      // is grey and the interior matches the black key.
      if (border) luma[y * kRingWidth + x] = kRingLuma;
    }
  }
  // Source and destination are both 96x48, so nothing is scaled. At transparency 64, border luma
  // 235 over a target luma of 16 gives (192 * 235 + 64 * 16) >> 8 = 180.
  return Check((*ring)->SetSourceRect(0, 0, kRingWidth, kRingHeight), "SetSourceRect") &&
         Check((*ring)->SetDestRect(kRingDest.left, kRingDest.top, kRingDest.right,
                                    kRingDest.bottom),
               "SetDestRect") &&
         Check((*ring)->SetColorKey(kRingKey), "SetColorKey") &&
         Check((*ring)->SetTransparency(kRingTransparency), "SetTransparency");
}

}  // namespace

bool RunMainJob(ISurfaceBuilder* builder, IPelorin* picture, const std::string& stem,
                WriteBmpFn writeBmp) {
  std::printf("main job:\n");
  // The road of one request: conversion and letterboxed resize queued,
  // then run straight into host memory by the copy-out.
  auto start = Clock::now();
  Surface work;
  if (!Check(picture->Clone(work.out()), "Clone")) return false;
  if (!Check(work->QueueConvert(SurfaceFormatYv12), "QueueConvert")) return false;
  if (!Check(work->QueueResize(kFrameSide, kFrameSide, 1, ResizeBilinear), "QueueResize")) {
    return false;
  }
  // Y takes 320 x 320 bytes and the two chroma planes a quarter of that each: 153600 in all.
  std::vector<uint8_t> frame(static_cast<size_t>(kFrameSide) * kFrameSide * 3 / 2);
  // The conversion changes work itself, but the resize, being the last record, writes only into
  // frame. work therefore stays planar at the picture's own size, which the turns below rely on.
  if (!Check(work->CopyToMemory(frame.data(), kFrameSide, 1), "CopyToMemory")) return false;
  std::printf("  converted to planar 4:2:0 and resized into a %dx%d letterbox in host memory "
              "(%.3f ms)\n", kFrameSide, kFrameSide, MillisecondsSince(start));

  Surface letterbox;
  PelorinDesc d = BlankDesc(SurfaceFormatYv12, kFrameSide, kFrameSide, 12, kFrameSide);
  if (!Check(builder->CreateSurface(&d, nullptr, letterbox.out()), "CreateSurface")) return false;
  void* bits = nullptr;
  if (!Check(letterbox->GetBuffer(&bits), "GetBuffer")) return false;
  // One copy is enough because the stride given to CopyToMemory equals this surface's pitch and
  // both hold Y, V, U in that order.
  std::memcpy(bits, frame.data(), frame.size());
  if (!WriteSurface(letterbox.get(), stem + "_letterbox.bmp", writeBmp)) return false;

  for (int32_t degrees : {90, kTurnDegrees}) {
    start = Clock::now();
    Surface turned;
    // Each turn starts from a fresh clone, so the angles do not add up.
    if (!Check(work->Clone(turned.out()), "Clone")) return false;
    if (!Check(turned->Rotate(degrees), "Rotate")) return false;
    PelorinDesc td = {};
    td.cbSize = sizeof td;
    turned->GetDesc(&td);
    std::printf("  turned the planar picture by %d degrees into %dx%d (%.3f ms)\n", degrees,
                td.width, td.height, MillisecondsSince(start));
    if (!WriteSurface(turned.get(), stem + "_rotated" + std::to_string(degrees) + ".bmp",
                      writeBmp)) {
      return false;
    }
  }

  start = Clock::now();
  Surface badge, ring, composed;
  if (!MakeBadge(builder, &badge) || !MakeRing(builder, &ring)) return false;
  // Compose draws in the order added and, with in-place off, onto a clone, leaving letterbox's
  // pixels alone. It makes the badge planar, turning its alpha into a mask of 0 inside the disc
  // and 255 outside.
  if (!Check(letterbox->AddOverlay(badge.get()), "AddOverlay") ||
      !Check(letterbox->AddOverlay(ring.get()), "AddOverlay") ||
      !Check(letterbox->SetComposeInPlace(0), "SetComposeInPlace") ||
      !Check(letterbox->Compose(composed.out()), "Compose")) {
    return false;
  }
  std::printf("  composed a masked badge and a colour-keyed frame onto a copy of the letterbox "
              "(%.3f ms)\n", MillisecondsSince(start));
  return WriteSurface(composed.get(), stem + "_composed.bmp", writeBmp);
}

}  // namespace demo
