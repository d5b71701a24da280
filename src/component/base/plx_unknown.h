// The reference-counting base every component object mixes in beside its
// interface. Surfaces sit below the component in the layout but derive from
// this base, so it lives in a folder of its own that both may include.
#pragma once

#include <cstdint>

#include "ostrel/ostrel.h"
#include "pelorin/pelorin.h"

namespace Plivox {

class CPlxUnknown {
 public:
  CPlxUnknown();
  virtual ~CPlxUnknown();
  CPlxUnknown(const CPlxUnknown&) = delete;
  CPlxUnknown& operator=(const CPlxUnknown&) = delete;

  virtual uint32_t AddRef();
  // Destroys the object when this call takes the count to zero.
  virtual uint32_t Release();
  // The base answers no identifier; every class overrides it.
  virtual int32_t NonDelegatingQueryInterface(const GUID* iid, void** out);

 private:
  uint32_t refCount_ = 0;
  TulCriticalSection lock_;
};

// Test support: from this call on, every component object made counts from
// construction to destruction, counted or internal alike. Call it before the
// first object is made (the test binaries do, before main); the library
// itself never does, so a host pays nothing for the count.
void StartCountingLiveObjects();
// Objects counted since StartCountingLiveObjects and not yet destroyed.
int32_t LiveObjectCount();

// Hands out `self` for `ownIid` or IID_IPlxUnknown, the rule every class
// follows: the identifier is tested before out.
int32_t QueryOwnInterface(CPlxUnknown& object, void* self, const GUID& ownIid,
                          const GUID* iid, void** out);

// Interface first, counting base second, so the interface part is the
// object's first sub-object and the pointer handed out. The three base slots
// forward into the counting base, alike in every class.
template <class Interface>
class PlxObject : public Interface, public CPlxUnknown {
 public:
  uint32_t AddRef() override { return CPlxUnknown::AddRef(); }
  uint32_t Release() override { return CPlxUnknown::Release(); }
  int32_t QueryInterface(const GUID* iid, void** out) override {
    return NonDelegatingQueryInterface(iid, out);
  }
};

}  // namespace Plivox
