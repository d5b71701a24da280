// Copy-out and import of full frames: the two bulk paths every host uses.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "component/surface_builder.h"
#include "plxwin/plxwin.h"

namespace {

PelorinDesc FrameDesc(int32_t format, int32_t bitCount, int32_t bytesPerPixel) {
  PelorinDesc d;
  std::memset(&d, 0, sizeof d);
  d.width = 1920;
  d.height = 1080;
  d.format = format;
  d.bitCount = bitCount;
  // The caller gives bytes per pixel, not a pitch: 4 makes rows of 7680 bytes without padding.
  d.pitch = 1920 * bytesPerPixel;
  d.topDown = 1;
  return d;
}

void BM_CopyToMemory(benchmark::State& state) {
  const bool reverse = state.range(0) != 0;
  CSurfaceBuilder builder;
  PelorinDesc d = FrameDesc(SurfaceFormatRgb32, 32, 4);
  IPelorin* surface = nullptr;
  if (builder.CreateSurface(&d, nullptr, &surface) != kPelorinOk) {
    state.SkipWithError("no surface");
    return;
  }
  std::vector<uint8_t> memory(static_cast<size_t>(d.pitch) * d.height);
  for (auto _ : state) {
    // The surface is top-down, so reverse asks for the opposite order and the rows have to be
    // turned round on the way out.
    surface->CopyToMemory(memory.data(), d.pitch, reverse ? 0 : 1);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(memory.size()));
  surface->Release();
}
BENCHMARK(BM_CopyToMemory)->ArgName("reverse")->Arg(0)->Arg(1);

void BM_ImportGlobalBitmap(benchmark::State& state) {
  // 5760 is already a multiple of 4, so the bitmap's rows need no padding.
  const int32_t stride = 1920 * 3;
  const size_t imageBytes = static_cast<size_t>(stride) * 1080;
  // GHND zeroes the block, which supplies the header fields not written below, compression among
  // them, and a black picture.
  HGLOBAL block = GlobalAlloc(GHND, 40 + imageBytes);
  auto* p = static_cast<uint8_t*>(GlobalLock(block));
  const int32_t header[] = {40, 1920, 1080};
  std::memcpy(p, header, sizeof header);
  // Low bytes of the 16-bit plane and bit counts; their high bytes stay zero.
  p[12] = 1;
  p[14] = 24;
  GlobalUnlock(block);
  CSurfaceBuilder builder;
  for (auto _ : state) {
    IPelorin* surface = nullptr;
    // The same block is imported in each pass and stays owned here, so it is freed only once,
    // after the loop.
    if (builder.CreateSurfaceFromHandle(block, HandleKindGlobalBitmap, SurfaceFormatRgb24, 4,
                                        &surface) != kPelorinOk) {
      state.SkipWithError("import failed");
      break;
    }
    surface->Release();
  }
  // Counts pixel bytes only, without the 40 of the header.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(imageBytes));
  GlobalFree(block);
}
BENCHMARK(BM_ImportGlobalBitmap);

}  // namespace
