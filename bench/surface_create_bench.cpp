// Creating and releasing small surfaces on several threads at once: each
// thread has its own builder and surfaces, so nothing is shared but the
// component's code, and the rate should grow with the threads.
#include <benchmark/benchmark.h>

#include <cstring>

#include "component/surface_builder.h"

namespace {

void BM_CreateAndReleaseSurface(benchmark::State& state) {
  PelorinDesc d;
  std::memset(&d, 0, sizeof d);
  d.width = 16;
  d.height = 16;
  d.format = SurfaceFormatRgb32;
  d.bitCount = 32;
  d.pitch = 16 * 4;
  d.topDown = 1;
  CSurfaceBuilder builder;
  for (auto _ : state) {
    IPelorin* surface = nullptr;
    if (builder.CreateSurface(&d, nullptr, &surface) != kPelorinOk) {
      state.SkipWithError("no surface");
      break;
    }
    benchmark::DoNotOptimize(surface);
    surface->Release();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CreateAndReleaseSurface)->Threads(1)->Threads(4)->Threads(16)->UseRealTime();

}  // namespace
