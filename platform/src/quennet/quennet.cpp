/*
 * Keeps bitmaps behind opaque handles, with pixels either supplied by the caller or allocated
 * here. Handles are looked up in a registry under g_lock before use, and the calls return 0 or an
 * error code. A bitmap is created, locked to obtain its pixel pointer, unlocked and then
 * destroyed. It takes one lock at a time and cannot be destroyed while locked.
 */
#include "quennet/quennet.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "../plxfaults/faults_internal.h"

namespace {

struct Bitmap {
  BmxBitmapInfo info;
  uint8_t* pixels;
  // True when BmxCreate allocated the pixels; only then does BmxDestroy free them, so a caller's
  // buffer stays the caller's to release.
  bool owned;
  bool locked;
};

std::mutex g_lock;
std::unordered_set<Bitmap*>& Bitmaps() {
  static std::unordered_set<Bitmap*> bitmaps;
  return bitmaps;
}

// Call with g_lock held, and keep holding it while using the result, since BmxDestroy frees the
// bitmap under the same lock.
Bitmap* Find(HBMX handle) {
  auto* bitmap = static_cast<Bitmap*>(handle);
  return Bitmaps().count(bitmap) ? bitmap : nullptr;
}

// Limits the buffers allocated here to 1 GiB, that is 1073741824 bytes.
constexpr int64_t kMaxBitmapBytes = int64_t{1} << 30;

}  // namespace

inline namespace plx {

int32_t BmxCreate(const BmxBitmapInfo* info, void* pixels, HBMX* out) {
  if (info == nullptr || out == nullptr) return BmxErrorInvalidArgument;
  auto* bitmap = static_cast<Bitmap*>(std::malloc(sizeof(Bitmap)));
  if (bitmap == nullptr) return BmxErrorNoMemory;
  *bitmap = Bitmap{*info, static_cast<uint8_t*>(pixels), pixels == nullptr, false};
  if (pixels == nullptr) {
    // Widening before the multiplication keeps the product exact: a stride and height of 65536
    // give 4294967296, which does not fit in 32 bits but is correctly seen as over the limit.
    int64_t bytes = int64_t{info->stride} * info->height;
    // Each factor is tested as well as the product, because two negative values would multiply to
    // a positive size.
    if (info->stride < 1 || info->height < 1 || bytes > kMaxBitmapBytes) {
      std::free(bitmap);
      return BmxErrorInvalidArgument;
    }
    bitmap->pixels = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(bytes), 1));
    if (bitmap->pixels == nullptr) {
      std::free(bitmap);
      return BmxErrorNoMemory;
    }
  }
  std::lock_guard<std::mutex> hold(g_lock);
  Bitmaps().insert(bitmap);
  ++plx::Count().bitmaps;
  *out = bitmap;
  return 0;
}

int32_t BmxDestroy(HBMX handle) {
  std::lock_guard<std::mutex> hold(g_lock);
  Bitmap* bitmap = Find(handle);
  if (bitmap == nullptr) return BmxErrorInvalidHandle;
  // Refusing here leaves the bitmap registered and its owned pixels allocated, so the pointer
  // given out by BmxLockData stays valid until the unlock.
  if (bitmap->locked) return BmxErrorBusy;
  Bitmaps().erase(bitmap);
  --plx::Count().bitmaps;
  if (bitmap->owned) std::free(bitmap->pixels);
  std::free(bitmap);
  return 0;
}

int32_t BmxGetInfo(HBMX handle, BmxBitmapInfo* info) {
  int32_t code = 0;
  if (plx::ShouldFail(PlxCallBmxGetInfo, &code)) return code;
  if (info == nullptr) return BmxErrorInvalidArgument;
  std::lock_guard<std::mutex> hold(g_lock);
  Bitmap* bitmap = Find(handle);
  if (bitmap == nullptr) return BmxErrorInvalidHandle;
  *info = bitmap->info;
  return 0;
}

int32_t BmxLockData(HBMX handle, void** data) {
  int32_t code = 0;
  if (plx::ShouldFail(PlxCallBmxLockData, &code)) return code;
  if (data == nullptr) return BmxErrorInvalidArgument;
  std::lock_guard<std::mutex> hold(g_lock);
  Bitmap* bitmap = Find(handle);
  if (bitmap == nullptr) return BmxErrorInvalidHandle;
  if (bitmap->locked) return BmxErrorBusy;
  bitmap->locked = true;
  ++plx::Count().bitmapLocks;
  *data = bitmap->pixels;
  return 0;
}

int32_t BmxUnlockData(HBMX handle) {
  std::lock_guard<std::mutex> hold(g_lock);
  Bitmap* bitmap = Find(handle);
  if (bitmap == nullptr) return BmxErrorInvalidHandle;
  if (!bitmap->locked) return BmxErrorNotLocked;
  bitmap->locked = false;
  --plx::Count().bitmapLocks;
  return 0;
}

}  // namespace plx
