// The shared library a host loads. Its objects come from the component's
// archives; this file holds the entry routine, which has nothing to do: the
// pixel library starts up from its own global initialiser.
#include <cstdint>

namespace {
[[maybe_unused]] int32_t DllMain(void*, uint32_t, void*) { return 1; }
}  // namespace
