// Side by side with the field's libraries: each row times our member and its
// peer in one run, on the same 1920x1080 frames, one thread, and the table at
// the end gives the ratio of the medians (ours / peer; below 1 is faster).
// libyuv runs with SSSE3 and below only, the fair peer for SSE2 code.
#include <benchmark/benchmark.h>
#include <libyuv/convert.h>
#include <libyuv/convert_argb.h>
#include <libyuv/convert_from.h>
#include <libyuv/convert_from_argb.h>
#include <libyuv/cpu_id.h>
#include <libyuv/scale.h>
#include <libyuv/scale_argb.h>

extern "C" {
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "component/surface_builder.h"
#include "pixel/core/cpu_features.h"
#include "pixel/planar/planar_convert.h"
#include "pixel/rgb/rgb_convert.h"
#include "scale/resize_image.h"
#include "scale/resize_yuv.h"

namespace {

// Times pairs of equivalent image operations and prints a table of how their median times compare.
// Rows() lists the pairs, main registers each side under the string Name() makes, MedianKeeper
// stores medians under that string as results arrive, and main looks the same strings up to print
// the ratios. Source frames are generated once and shared read-only, while each benchmark owns its
// output. Two settings are process-wide: libyuv's CPU mask, set by its benchmarks before their
// loops, and g_cpuFeatures, which the surface benchmark replaces and restores.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// Two thirds of the full size on both axes, so one target pixel spans 1.5 source pixels each way.
constexpr int kSmallWidth = 1280;
constexpr int kSmallHeight = 720;

// SurfaceRoadOurs puts this into g_cpuFeatures for its run. The converter rows name their SSE2
// member directly instead.
constexpr uint32_t kSse2Word =
    pelorin::CpuFeatureMmx | pelorin::CpuFeatureSse | pelorin::CpuFeatureSse2;

// Varied bytes, so no branch of the arithmetic is always taken.
std::vector<uint8_t> Pattern(size_t bytes, uint32_t seed) {
  std::vector<uint8_t> v(bytes);
  // Unsigned arithmetic wraps modulo 2^32, so a given seed yields the same bytes on each run and
  // results stay comparable.
  uint32_t s = seed * 2654435761u + 1;
  // The ramp climbs 7 per byte and shifts by one every 512 bytes, and the top three bits of s add
  // 0 to 7. At i = 600 the ramp is 4200 + 1 = 4201, which is 105 in the low byte, so the result
  // lies between 105 and 112.
  for (size_t i = 0; i < bytes; ++i) {
    s = s * 1664525u + 1013904223u;
    // Smooth runs with noise on top, like a picture rather than white noise.
    v[i] = static_cast<uint8_t>((i * 7 + (i >> 9)) + (s >> 29));
  }
  return v;
}

// A 4:2:0 picture with unpadded planes: the strides are w and w / 2, as the callers assume. Both
// dimensions should be even, since the halves round down. At 1920 x 1080 luma takes 2,073,600
// bytes and each chroma plane 518,400. Consecutive seeds keep the three planes different. Output
// pictures get the pattern too, so their memory has been touched before timing starts.
struct Planes {
  int width, height;
  std::vector<uint8_t> y, u, v;
  Planes(int w, int h, uint32_t seed)
      : width(w), height(h), y(Pattern(size_t(w) * h, seed)),
        u(Pattern(size_t(w / 2) * (h / 2), seed + 1)),
        v(Pattern(size_t(w / 2) * (h / 2), seed + 2)) {}
};

// The frames every row reads.
const std::vector<uint8_t>& Rgb32Frame() {
  // Built on the first call and kept until exit; later calls return the same vector without
  // copying it.
  static const std::vector<uint8_t> frame = Pattern(size_t(kWidth) * kHeight * 4, 1);
  return frame;
}
const std::vector<uint8_t>& Rgb24Frame() {
  static const std::vector<uint8_t> frame = Pattern(size_t(kWidth) * kHeight * 3, 2);
  return frame;
}
const std::vector<uint8_t>& Yuy2Frame() {
  static const std::vector<uint8_t> frame = Pattern(size_t(kWidth) * kHeight * 2, 3);
  return frame;
}
const Planes& PlanarFrame() {
  static const Planes frame(kWidth, kHeight, 4);
  return frame;
}

// The mask is combined with what libyuv detected, so it can take features away but not claim ones
// the processor lacks. kCpuInitialized has to stay in it, or libyuv would take its flags as unset
// and detect them again, bringing AVX code back. The setting is global, and repeating the call is
// harmless.
void LibyuvSsse3() {
  libyuv::MaskCpuFlags(libyuv::kCpuInitialized | libyuv::kCpuHasX86 | libyuv::kCpuHasSSE2 |
                       libyuv::kCpuHasSSSE3);
}

// ---- Rows: each a pair (or more) of benchmarks named "<row>/<side>" ----

using Frame = const std::vector<uint8_t>& (*)();
using OurToPlanar = void (*)(uint8_t*, uint8_t*, uint8_t*, int32_t, int32_t, const uint8_t*,
                             int32_t, uint32_t, int32_t);
using PeerToPlanar = int (*)(const uint8_t*, int, uint8_t*, int, uint8_t*, int, uint8_t*, int,
                             int, int);

// An RGB frame of kBytes per pixel to planar 4:2:0: ours, then the peer's.
template <OurToPlanar Convert, Frame kFrame, int kBytes>
void ToPlanarOurs(benchmark::State& state) {
  Planes out(kWidth, kHeight, 9);
  for (auto _ : state) {
    // Our converters take the destination first and one stride for both chroma planes; the peer
    // takes the source first and a stride after each plane.
    Convert(out.y.data(), out.u.data(), out.v.data(), kWidth, kWidth / 2, kFrame().data(),
            kWidth * kBytes, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
}
template <PeerToPlanar Convert, Frame kFrame, int kBytes>
void ToPlanarPeer(benchmark::State& state) {
  Planes out(kWidth, kHeight, 9);
  // Called before the loop so that the masking is not part of the measured time.
  LibyuvSsse3();
  for (auto _ : state) {
    Convert(kFrame().data(), kWidth * kBytes, out.y.data(), kWidth, out.u.data(), kWidth / 2,
            out.v.data(), kWidth / 2, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
}

// The converter is a template argument so that the SSE2 member and the portable twin run through
// identical code around the call.
template <void (*Convert)(uint8_t*, int32_t, const uint8_t*, int32_t, uint32_t, int32_t)>
void Rgb32ToYuy2Ours(benchmark::State& state) {
  std::vector<uint8_t> out(size_t(kWidth) * kHeight * 2);
  for (auto _ : state) {
    Convert(out.data(), kWidth * 2, Rgb32Frame().data(), kWidth * 4, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
}
void Rgb32ToYuy2Peer(benchmark::State& state) {
  std::vector<uint8_t> out(size_t(kWidth) * kHeight * 2);
  LibyuvSsse3();
  for (auto _ : state) {
    // libyuv names ARGB after the little-endian word, so the bytes in memory run B, G, R, A.
    libyuv::ARGBToYUY2(Rgb32Frame().data(), kWidth * 4, out.data(), kWidth * 2, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
}

void PlanarToRgb24Ours(benchmark::State& state) {
  const Planes& in = PlanarFrame();
  std::vector<uint8_t> out(size_t(kWidth) * kHeight * 3);
  for (auto _ : state) {
    // The planes go in as Y, U, V here, unlike the V-before-U order of ResizeYuv420Planes below.
    pelorin::ConvertYuv420ToRgb24Sse2(out.data(), kWidth * 3, in.y.data(), in.u.data(),
                                      in.v.data(), kWidth, kWidth / 2, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
}
void PlanarToRgb24Peer(benchmark::State& state) {
  const Planes& in = PlanarFrame();
  std::vector<uint8_t> out(size_t(kWidth) * kHeight * 3);
  LibyuvSsse3();
  for (auto _ : state) {
    libyuv::I420ToRGB24(in.y.data(), kWidth, in.u.data(), kWidth / 2, in.v.data(), kWidth / 2,
                        out.data(), kWidth * 3, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
}

// RGB32 through ResizeImage in one mode, and libyuv's ARGBScale in one filter.
template <uint32_t kMode, int kDstWidth, int kDstHeight>
void Rgb32ResizeOurs(benchmark::State& state) {
  std::vector<uint8_t> out(static_cast<size_t>(kDstWidth) * kDstHeight * 4);
  for (auto _ : state) {
    // Each axis gets a start of 0.0 and a source-to-target ratio: 1920 / 1280 = 1.5 for the small
    // size and 1920 / 960 = 2.0 for the half size. The cast to double matters, since integer
    // division would turn 1.5 into 1.
    pelorin::ResizeImage(out.data(), kDstWidth, kDstHeight, kDstWidth * 4, 4, Rgb32Frame().data(),
                         kWidth, kHeight, kWidth * 4, 4, 0.0, double(kWidth) / kDstWidth, 0.0,
                         double(kHeight) / kDstHeight, kMode, nullptr);
    benchmark::ClobberMemory();
  }
}
template <libyuv::FilterMode kFilter, int kDstWidth, int kDstHeight>
void Rgb32ResizePeer(benchmark::State& state) {
  std::vector<uint8_t> out(static_cast<size_t>(kDstWidth) * kDstHeight * 4);
  LibyuvSsse3();
  for (auto _ : state) {
    // libyuv derives its own steps from the two sizes, so no ratios are passed.
    libyuv::ARGBScale(Rgb32Frame().data(), kWidth * 4, kWidth, kHeight, out.data(),
                      kDstWidth * 4, kDstWidth, kDstHeight, kFilter);
    benchmark::ClobberMemory();
  }
}

// Planar 4:2:0 through ResizeYuv420Planes in one mode.
template <uint32_t kMode>
void PlanarResizeOurs(benchmark::State& state) {
  const Planes& in = PlanarFrame();
  Planes out(kSmallWidth, kSmallHeight, 9);
  for (auto _ : state) {
    // Chroma is passed V before U on both the source and the target side. Reversing just one side
    // would exchange the colour planes. A single stride per picture is given, the luma one.
    pelorin::ResizeYuv420Planes(in.y.data(), in.v.data(), in.u.data(), kWidth, kHeight, kWidth,
                                out.y.data(), out.v.data(), out.u.data(), kSmallWidth,
                                kSmallHeight, kSmallWidth, kMode);
    benchmark::ClobberMemory();
  }
}
void PlanarAreaPeer(benchmark::State& state) {
  const Planes& in = PlanarFrame();
  Planes out(kSmallWidth, kSmallHeight, 9);
  // The context is created once outside the loop, so building the scaler's tables is not timed and
  // the loop measures scaling alone.
  SwsContext* context = sws_getContext(kWidth, kHeight, AV_PIX_FMT_YUV420P, kSmallWidth,
                                       kSmallHeight, AV_PIX_FMT_YUV420P, SWS_AREA, nullptr,
                                       nullptr, nullptr);
  // Nothing has been allocated by libswscale at this point, so returning needs no cleanup.
  if (context == nullptr) {
    state.SkipWithError("no libswscale context");
    return;
  }
  // AV_PIX_FMT_YUV420P orders its planes Y, U, V, and the stride arrays must follow the same
  // order.
  const uint8_t* const source[3] = {in.y.data(), in.u.data(), in.v.data()};
  const int sourceStrides[3] = {kWidth, kWidth / 2, kWidth / 2};
  uint8_t* const target[3] = {out.y.data(), out.u.data(), out.v.data()};
  const int targetStrides[3] = {kSmallWidth, kSmallWidth / 2, kSmallWidth / 2};
  for (auto _ : state) {
    // Row 0 and kHeight rows hand over the whole picture as a single slice.
    sws_scale(context, source, sourceStrides, 0, kHeight, target, targetStrides);
    benchmark::ClobberMemory();
  }
  sws_freeContext(context);
}

void Yuy2BilinearOurs(benchmark::State& state) {
  std::vector<uint8_t> out(size_t(kSmallWidth) * kSmallHeight * 2);
  for (auto _ : state) {
    // This function takes the source before the target, the reverse of ResizeImage. Strides are in
    // bytes, so 1920 pixels give 3840.
    pelorin::BilinearResizeYuy2(Yuy2Frame().data(), kWidth, kHeight, kWidth * 2, out.data(),
                                kSmallWidth, kSmallHeight, kSmallWidth * 2);
    benchmark::ClobberMemory();
  }
}
// libyuv's bilinear planar scale of a whole frame to the small size.
void ScaleBilinear(Planes& full, Planes& small) {
  // Sizes come from the constants and not from the structs, so full must be 1920x1080 and small
  // 1280x720.
  libyuv::I420Scale(full.y.data(), kWidth, full.u.data(), kWidth / 2, full.v.data(), kWidth / 2,
                    kWidth, kHeight, small.y.data(), kSmallWidth, small.u.data(), kSmallWidth / 2,
                    small.v.data(), kSmallWidth / 2, kSmallWidth, kSmallHeight,
                    libyuv::kFilterBilinear);
}

void Yuy2BilinearPeer(benchmark::State& state) {
  // The intermediate pictures are allocated once, so the peer's time covers its three calls and no
  // allocation.
  Planes full(kWidth, kHeight, 9);
  Planes small(kSmallWidth, kSmallHeight, 10);
  std::vector<uint8_t> out(size_t(kSmallWidth) * kSmallHeight * 2);
  LibyuvSsse3();
  for (auto _ : state) {
    // The peer goes through planar: unpack to 4:2:0, scale, then pack again. Its time is the sum
    // of all three steps, against a single call on our side.
    libyuv::YUY2ToI420(Yuy2Frame().data(), kWidth * 2, full.y.data(), kWidth, full.u.data(),
                       kWidth / 2, full.v.data(), kWidth / 2, kWidth, kHeight);
    ScaleBilinear(full, small);
    libyuv::I420ToYUY2(small.y.data(), kSmallWidth, small.u.data(), kSmallWidth / 2,
                       small.v.data(), kSmallWidth / 2, out.data(), kSmallWidth * 2, kSmallWidth,
                       kSmallHeight);
    benchmark::ClobberMemory();
  }
}

// The surface's road: an RGB32 surface holding the frame, queued to planar and
// bilinear 1280x720, run into caller memory, with the SSE2 members.
void SurfaceRoadOurs(benchmark::State& state) {
  PelorinDesc d;
  // Clears the descriptor so that fields not set below are zero.
  std::memset(&d, 0, sizeof d);
  d.width = kWidth;
  d.height = kHeight;
  d.format = SurfaceFormatRgb32;
  d.bitCount = 32;
  d.pitch = kWidth * 4;
  d.topDown = 1;
  CSurfaceBuilder builder;
  IPelorin* frame = nullptr;
  void* bits = nullptr;
  // The short circuit matters: frame is only dereferenced once CreateSurface has succeeded.
  if (builder.CreateSurface(&d, nullptr, &frame) != kPelorinOk || frame->GetBuffer(&bits) < 0) {
    state.SkipWithError("no surface");
    return;
  }
  // One copy of 8,294,400 bytes is enough because the pitch asked for, 7680, equals the row size
  // of the source frame.
  std::memcpy(bits, Rgb32Frame().data(), Rgb32Frame().size());
  // The feature word is global, so the old value is kept and put back after the loop; otherwise
  // later benchmarks would run with the reduced set.
  const uint32_t saved = pelorin::g_cpuFeatures;
  pelorin::g_cpuFeatures = kSse2Word;
  // Luma plus two quarter-size chroma planes: 1280 x 720 x 3 / 2 = 1,382,400 bytes.
  std::vector<uint8_t> memory(size_t(kSmallWidth) * kSmallHeight * 3 / 2);
  for (auto _ : state) {
    // A fresh surface holding the frame each time; making it is not the road.
    state.PauseTiming();
    IPelorin* surface = nullptr;
    const bool cloned = frame->Clone(&surface) >= 0;
    // Timing resumes before the clone is checked, so the timer is running on the failure path as
    // well.
    state.ResumeTiming();
    if (!cloned) {
      state.SkipWithError("no clone");
      // Leaves by break, not return, so that the feature word is still restored and the frame
      // released.
      break;
    }
    surface->QueueConvert(SurfaceFormatYv12);
    surface->QueueResize(kSmallWidth, kSmallHeight, 0, ResizeBilinear);
    // The stride equals the small width, which fits the unpadded size of memory.
    surface->CopyToMemory(memory.data(), kSmallWidth, 1);
    // Releasing the clone falls inside the timed part.
    surface->Release();
    benchmark::ClobberMemory();
  }
  pelorin::g_cpuFeatures = saved;
  frame->Release();
}
void SurfaceRoadPeer(benchmark::State& state) {
  Planes full(kWidth, kHeight, 9);
  Planes small(kSmallWidth, kSmallHeight, 10);
  LibyuvSsse3();
  for (auto _ : state) {
    // Converts at full size and scales afterwards, the same order as the operations queued on the
    // surface.
    libyuv::ARGBToI420(Rgb32Frame().data(), kWidth * 4, full.y.data(), kWidth, full.u.data(),
                       kWidth / 2, full.v.data(), kWidth / 2, kWidth, kHeight);
    ScaleBilinear(full, small);
    benchmark::ClobberMemory();
  }
}

// One benchmark of a row. The label is part of the registered name and also the peer column of the
// table, so it must be unique within its row.
struct Side {
  const char* label;
  void (*run)(benchmark::State&);
};

struct Row {
  const char* operation;
  Side ours;
  std::vector<Side> peers;  // the first is the one the ratio is taken against
};

// The position in this list becomes the row number in the benchmark names, so inserting a row
// renumbers those after it and changes what a name filter selects.
const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"RGB32 to planar 4:2:0, SSE2 member",
       {"ours", ToPlanarOurs<pelorin::ConvertRgb32ToYuv420Sse2, Rgb32Frame, 4>},
       {{"libyuv SSSE3 ARGBToI420", ToPlanarPeer<libyuv::ARGBToI420, Rgb32Frame, 4>}}},
      {"RGB24 to planar 4:2:0, SSE2 member",
       {"ours", ToPlanarOurs<pelorin::ConvertRgb24ToYuv420Sse2, Rgb24Frame, 3>},
       {{"libyuv SSSE3 RGB24ToI420", ToPlanarPeer<libyuv::RGB24ToI420, Rgb24Frame, 3>}}},
      {"RGB32 to YUY2, SSE2 member",
       {"ours", Rgb32ToYuy2Ours<pelorin::ConvertRgb32ToYuy2Sse2>},
       {{"libyuv SSSE3 ARGBToYUY2", Rgb32ToYuy2Peer},
        {"our portable twin", Rgb32ToYuy2Ours<pelorin::ConvertRgb32ToYuy2C>}}},
      {"planar 4:2:0 to RGB24, SSE2 member",
       {"ours", PlanarToRgb24Ours},
       {{"libyuv SSSE3 I420ToRGB24", PlanarToRgb24Peer}}},
      {"RGB32 bilinear resize to 1280x720",
       {"ours", Rgb32ResizeOurs<pelorin::ResizeBilinear, kSmallWidth, kSmallHeight>},
       {{"libyuv SSSE3 ARGBScale bilinear",
         Rgb32ResizePeer<libyuv::kFilterBilinear, kSmallWidth, kSmallHeight>}}},
      {"RGB32 area average 2x (to 960x540)",
       {"ours", Rgb32ResizeOurs<pelorin::ResizeAreaAverage, kWidth / 2, kHeight / 2>},
       {{"libyuv SSSE3 ARGBScale box",
         Rgb32ResizePeer<libyuv::kFilterBox, kWidth / 2, kHeight / 2>}}},
      {"planar exact area to 1280x720",
       {"ours", PlanarResizeOurs<pelorin::ResizeAreaExact>},
       {{"libswscale area", PlanarAreaPeer}}},
      {"planar sharpen preset to 1280x720",
       {"ours", PlanarResizeOurs<pelorin::ResizePresetSharpen>},
       {{"our own planar bilinear", PlanarResizeOurs<pelorin::ResizeBilinear>}}},
      {"YUY2 bilinear resize to 1280x720",
       {"ours", Yuy2BilinearOurs},
       {{"libyuv SSSE3 YUY2ToI420, I420Scale, I420ToYUY2", Yuy2BilinearPeer}}},
      {"surface: RGB32 queued to planar + bilinear 1280x720 into caller memory",
       {"ours", SurfaceRoadOurs},
       {{"libyuv SSSE3 ARGBToI420 + I420Scale", SurfaceRoadPeer}}},
  };
  return rows;
}

// Counts from 1: index 0 with label "ours" gives "row1/ours". The number is needed because every
// row has a side called "ours". Registration and lookup both go through here, which keeps their
// keys identical.
std::string Name(size_t row, const Side& side) {
  return "row" + std::to_string(row + 1) + "/" + side.label;
}

// Keeps the median real time of every benchmark as it is reported.
class MedianKeeper : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // Passes the runs on first, so the usual console output still appears.
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // Drops the other aggregates, such as mean and standard deviation, which would otherwise
      // overwrite the median under the same name.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      // A single run with no aggregates stands for its own median.
      const std::string name = run.run_name.function_name;
      // A median replaces whatever is stored, while a plain run is taken only when the name has no
      // entry yet.
      if (run.run_type == Run::RT_Aggregate || medians.count(name) == 0)
        medians[name] = run.GetAdjustedRealTime();
    }
  }
  // The unit holds because main registers each benchmark with kMillisecond, and the adjusted time
  // follows that unit.
  std::map<std::string, double> medians;  // milliseconds
};

}  // namespace

int main(int argc, char** argv) {
  for (size_t r = 0; r < Rows().size(); ++r) {
    const Row& row = Rows()[r];
    // Our side goes first and its peers directly after it, so the sides of a row are registered
    // next to each other.
    std::vector<Side> sides = {row.ours};
    sides.insert(sides.end(), row.peers.begin(), row.peers.end());
    // Five repetitions make the median the third-fastest time, so one disturbed run does not shift
    // it. Reporting aggregates only keeps single runs away from the reporter.
    for (const Side& side : sides)
      benchmark::RegisterBenchmark(Name(r, side).c_str(), side.run)
          ->Unit(benchmark::kMillisecond)
          ->Repetitions(5)
          ->ReportAggregatesOnly(true);
  }
  // Removes the flags the library knows from argv; anything left over ends the program with 1
  // before a benchmark runs.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  MedianKeeper keeper;
  benchmark::RunSpecifiedBenchmarks(&keeper);

  // Column widths match the data lines below: the ratio prints as six characters plus an x,
  // filling the seven of its heading.
  std::printf("\n%-74s %9s  %-48s %9s %7s\n", "operation", "ours ms", "peer", "peer ms",
              "ratio");
  for (size_t r = 0; r < Rows().size(); ++r) {
    const Row& row = Rows()[r];
    const auto ours = keeper.medians.find(Name(r, row.ours));
    // One line per peer, each with its own ratio, so a row with two peers prints twice with the
    // same time for ours.
    for (const Side& peer : row.peers) {
      const auto theirs = keeper.medians.find(Name(r, peer));
      // A name filter on the command line can leave a side without a result; that pair is left out
      // of the table.
      if (ours == keeper.medians.end() || theirs == keeper.medians.end()) continue;
      // With 2.0 ms for ours and 2.5 ms for the peer, the ratio prints as 0.80x.
      std::printf("%-74s %9.3f  %-48s %9.3f %6.2fx\n", row.operation, ours->second, peer.label,
                  theirs->second, ours->second / theirs->second);
    }
  }
  benchmark::Shutdown();
  return 0;
}
