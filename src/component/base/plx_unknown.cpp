#include "component/base/plx_unknown.h"

#include <atomic>

namespace Plivox {

namespace {
std::atomic<int32_t> g_liveObjects{0};
}  // namespace

CPlxUnknown::CPlxUnknown() {
  TulInitCriticalSection(&lock_);
  g_liveObjects.fetch_add(1, std::memory_order_relaxed);
}

CPlxUnknown::~CPlxUnknown() {
  g_liveObjects.fetch_sub(1, std::memory_order_relaxed);
  TulDeleteCriticalSection(&lock_);
}

uint32_t CPlxUnknown::AddRef() {
  TulEnterCriticalSection(&lock_);
  uint32_t count = ++refCount_;
  TulLeaveCriticalSection(&lock_);
  return count;
}

uint32_t CPlxUnknown::Release() {
  TulEnterCriticalSection(&lock_);
  uint32_t count = --refCount_;
  TulLeaveCriticalSection(&lock_);
  // Only the call that produced zero under the lock destroys the object.
  if (count == 0) delete this;
  return count;
}

int32_t CPlxUnknown::NonDelegatingQueryInterface(const GUID*, void**) {
  return kPelorinNotSupported;
}

int32_t LiveObjectCount() { return g_liveObjects.load(std::memory_order_relaxed); }

int32_t QueryOwnInterface(CPlxUnknown& object, void* self, const GUID& ownIid,
                          const GUID* iid, void** out) {
  if (iid == nullptr) return kPelorinNotSupported;
  if (!IsEqualGuid(*iid, ownIid) && !IsEqualGuid(*iid, IID_IPlxUnknown)) {
    return kPelorinNotSupported;
  }
  if (out == nullptr) return kPelorinInvalidArgument;
  *out = self;
  object.AddRef();
  return kPelorinOk;
}

}  // namespace Plivox
