// Surface conversions and resizes into caller memory, the road of a frame:
// each under the portable and the SSE2 members.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "component/surface_builder.h"
#include "pixel/core/cpu_features.h"

namespace {

// Written over the whole feature word, so an SSE2 run sees exactly these three bits whatever the
// machine reports.
constexpr uint32_t kSse2Word =
    pelorin::CpuFeatureMmx | pelorin::CpuFeatureSse | pelorin::CpuFeatureSse2;

// A 1920 x 1080 frame: RGB bottom-up, planar and YUY2 top-down.
PelorinDesc FrameDesc(int32_t format, int32_t bitCount, int32_t pitch) {
  PelorinDesc d;
  // Fields not set below must read as zero, not as stack garbage.
  std::memset(&d, 0, sizeof d);
  d.width = 1920;
  d.height = 1080;
  d.format = format;
  d.bitCount = bitCount;
  d.pitch = pitch;
  // Relies on the order of the format values: the planar and YUY2 formats must stay at or above
  // SurfaceFormatYv12.
  d.topDown = format >= SurfaceFormatYv12 ? 1 : 0;
  return d;
}

// Gives the caller one reference to release, or null on failure. The builder is gone by then, so
// the surface must live on without it. No pixels are filled in here.
IPelorin* Frame(int32_t format, int32_t bitCount, int32_t pitch) {
  const PelorinDesc d = FrameDesc(format, bitCount, pitch);
  CSurfaceBuilder builder;
  IPelorin* surface = nullptr;
  return builder.CreateSurface(&d, nullptr, &surface) == kPelorinOk ? surface : nullptr;
}

// range(0): source format; range(1): result format; range(2): 1 for SSE2.
void BM_ConvertIntoMemory(benchmark::State& state) {
  const auto from = static_cast<int32_t>(state.range(0));
  const auto to = static_cast<int32_t>(state.range(1));
  // Both tables are indexed by the format value, with slot 0 as filler, so a change to the enum
  // must be carried over here. Bits and bytes differ for planar: 12 bits per pixel, but a pitch of
  // one byte per luma sample.
  const int32_t bits[] = {0, 24, 32, 8, 12, 16};
  const int32_t bytes[] = {0, 3, 4, 1, 1, 2};
  IPelorin* surface = Frame(from, bits[from], 1920 * bytes[from]);
  if (surface == nullptr) {
    state.SkipWithError("no surface");
    return;
  }
  // Saved only after the early return above, so no path leaves the global word changed for the
  // next benchmark.
  const uint32_t saved = pelorin::g_cpuFeatures;
  pelorin::g_cpuFeatures = state.range(2) ? kSse2Word : 0;
  const int32_t stride = 1920 * bytes[to];
  // Twice stride x height leaves room for chroma: planar needs 1920 x 1080 x 3 / 2 = 3110400 bytes
  // and gets 4147200.
  std::vector<uint8_t> memory(static_cast<size_t>(stride) * 1080 * 2);
  for (auto _ : state) {
    // Asked for again in each pass, so queueing is timed together with the copy.
    surface->QueueConvert(to);
    surface->CopyToMemory(memory.data(), stride, 1);
    benchmark::ClobberMemory();
  }
  pelorin::g_cpuFeatures = saved;
  state.SetItemsProcessed(state.iterations() * 1920 * 1080);
  surface->Release();
}
BENCHMARK(BM_ConvertIntoMemory)
    ->ArgNames({"from", "to", "sse2"})
    ->Args({SurfaceFormatRgb32, SurfaceFormatYv12, 0})
    ->Args({SurfaceFormatRgb32, SurfaceFormatYv12, 1})
    ->Args({SurfaceFormatYv12, SurfaceFormatRgb32, 0})
    ->Args({SurfaceFormatYv12, SurfaceFormatRgb32, 1})
    ->Args({SurfaceFormatYuy2, SurfaceFormatRgb24, 0})
    ->Args({SurfaceFormatYuy2, SurfaceFormatRgb24, 1})
    ->Unit(benchmark::kMillisecond);

// A letterboxed planar resize of a 1920 x 1080 frame into 1280 x 720 memory.
void BM_LetterboxIntoMemory(benchmark::State& state) {
  IPelorin* surface = Frame(SurfaceFormatYv12, 12, 1920);
  if (surface == nullptr) {
    state.SkipWithError("no surface");
    return;
  }
  // Set once, before the loop. A 4:3 picture fitted into 1280 x 720 covers 960 x 720, which leaves
  // 320 columns for the bars.
  surface->SetAspectRatio(4, 3);
  // 921600 luma bytes and two chroma planes of 230400 each.
  std::vector<uint8_t> memory(1280 * 720 * 3 / 2);
  for (auto _ : state) {
    surface->QueueResize(1280, 720, 1, static_cast<int32_t>(state.range(0)));
    surface->CopyToMemory(memory.data(), 1280, 1);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 1280 * 720);
  surface->Release();
}
BENCHMARK(BM_LetterboxIntoMemory)->ArgName("mode")->Arg(ResizeBilinear)->Arg(ResizeAreaAverage)
    ->Unit(benchmark::kMillisecond);

// The whole road of a host's frame: a 1920 x 1080 RGB32 picture taken in,
// queued to planar and to 1280 x 720 bilinear, laid into caller memory.
// range(0): 1 to letterbox it at 4:3.
class HostFrame : public IPelorinDataObject {
 public:
  explicit HostFrame(void* pixels) : pixels_(pixels) {}
  // The object lives on the benchmark's stack, so the counts are constants and nothing is ever
  // deleted. It has to outlive each surface made from it.
  uint32_t AddRef() override { return 2; }
  uint32_t Release() override { return 1; }
  int32_t QueryInterface(const GUID*, void**) override { return kPelorinNotSupported; }
  void* GetPixels() override { return pixels_; }

 private:
  void* pixels_;
};

void BM_RoadIntoMemory(benchmark::State& state) {
  const int32_t keepAspect = static_cast<int32_t>(state.range(0));
  const PelorinDesc d = FrameDesc(SurfaceFormatRgb32, 32, 1920 * 4);
  std::vector<uint8_t> pixels(static_cast<size_t>(d.pitch) * d.height);
  // The bytes repeat every 256, and the shifted term moves the pattern on by one every 4096: byte
  // 0 holds 0, byte 4096 holds 1.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 + (i >> 12));
  HostFrame frame(pixels.data());
  std::vector<uint8_t> memory(1280 * 720 * 3 / 2);
  const uint32_t saved = pelorin::g_cpuFeatures;
  pelorin::g_cpuFeatures = kSse2Word;
  CSurfaceBuilder builder;
  for (auto _ : state) {
    IPelorin* surface = nullptr;
    if (builder.CreateSurfaceFromData(&d, &frame, &surface) != kPelorinOk) {
      state.SkipWithError("no surface");
      // Leaves the loop instead of returning, so that the feature word is still restored below.
      break;
    }
    if (keepAspect) surface->SetAspectRatio(4, 3);
    surface->QueueConvert(SurfaceFormatYv12);
    surface->QueueResize(1280, 720, keepAspect, ResizeBilinear);
    surface->CopyToMemory(memory.data(), 1280, 1);
    benchmark::ClobberMemory();
    surface->Release();
  }
  pelorin::g_cpuFeatures = saved;
  // Counts source pixels, 2073600 a pass, where the letterbox benchmark counts the 921600 of its
  // result; the two rates do not compare directly.
  state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}
BENCHMARK(BM_RoadIntoMemory)->ArgName("letterbox")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
