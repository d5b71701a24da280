#include "component/base/plx_unknown.h"

#include <atomic>

namespace Plivox {

namespace {
// A host never turns counting on, so creating and destroying objects on many
// threads reads a flag no one writes and shares no written cache line.
alignas(64) std::atomic<bool> g_counting{false};
alignas(64) std::atomic<int32_t> g_liveObjects{0};

void CountObject(int32_t change) {
  if (g_counting.load(std::memory_order_relaxed)) {
    g_liveObjects.fetch_add(change, std::memory_order_relaxed);
  }
}
}  // namespace

CPlxUnknown::CPlxUnknown() {
  TulInitCriticalSection(&lock_);
  CountObject(1);
}

CPlxUnknown::~CPlxUnknown() {
  CountObject(-1);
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

void StartCountingLiveObjects() { g_counting.store(true, std::memory_order_relaxed); }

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
