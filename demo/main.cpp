// A host of the library: loads it as a shared object, asks for the builder
// through the one export and releases it again.
#include <dlfcn.h>

#include <chrono>
#include <cstdio>

#include "pelorin/pelorin.h"
#include "pixel/core/cpu_features.h"

namespace {

using CreateObjectFn = int32_t (*)(const GUID*, const GUID*, void**);

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

int main() {
  auto start = std::chrono::steady_clock::now();
  void* library = dlopen(PELORIN_SHARED_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "cannot load %s: %s\n", PELORIN_SHARED_LIBRARY, dlerror());
    return 1;
  }
  auto create = reinterpret_cast<CreateObjectFn>(dlsym(library, "CreateObject"));
  if (create == nullptr) {
    std::fprintf(stderr, "the library has no CreateObject\n");
    return 1;
  }
  std::printf("loaded %s (%.2f ms)\n", PELORIN_SHARED_LIBRARY, MillisecondsSince(start));

  uint32_t features = pelorin::DetectCpuFeatures();
  std::printf("processor features: 0x%08x (MMX %s, SSE %s, SSE2 %s)\n", features,
              features & pelorin::CpuFeatureMmx ? "yes" : "no",
              features & pelorin::CpuFeatureSse ? "yes" : "no",
              features & pelorin::CpuFeatureSse2 ? "yes" : "no");

  start = std::chrono::steady_clock::now();
  void* out = nullptr;
  int32_t status = create(&CLSID_SurfaceBuilder, &IID_ISurfaceBuilder, &out);
  if (status != kPelorinOk) {
    std::fprintf(stderr, "CreateObject failed: 0x%08x\n", static_cast<uint32_t>(status));
    return 1;
  }
  auto* builder = static_cast<ISurfaceBuilder*>(out);
  std::printf("created the surface builder (%.3f ms)\n", MillisecondsSince(start));
  uint32_t left = builder->Release();
  std::printf("released the builder, %u references left\n", left);
  dlclose(library);
  return left == 0 ? 0 : 1;
}
