// Every test binary counts live component objects from before main, so a
// test may compare Plivox::LiveObjectCount before and after its work.
#include "component/base/plx_unknown.h"

namespace {

[[maybe_unused]] const bool kCounting = (Plivox::StartCountingLiveObjects(), true);

}  // namespace
