// Turns of a 1920x1080 picture beside libyuv's right-angle rotations and
// pixman's nearest-neighbour affine transform, with the ratios printed at
// the end of the run. "Surface" rows are the host's call (a new buffer each
// turn); "glue" rows turn into a buffer made once, as the peers do.
#include <benchmark/benchmark.h>
#include <libyuv/rotate.h>
#include <libyuv/rotate_argb.h>
#include <pixman.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "component/surface_builder.h"
#include "surface/surface_rotate.h"

namespace {

// Times our turns and the peers' on pseudo-random pictures of one size, then divides the recorded
// times. The surface and glue benchmarks share one set of format and degree arguments, while the
// peers take degrees alone. main runs everything through RecordingReporter, which keeps a time per
// benchmark name, and then looks up pairs by names spelled out as strings. Renaming a benchmark or
// an argument therefore drops its ratio line without an error. The times are divided as reported,
// so all benchmarks here have to keep the same unit, milliseconds.
constexpr int32_t kW = 1920, kH = 1080;
constexpr double kPi = 3.14159;  // the pi the surface sizes its canvas with

std::vector<uint8_t> Picture(size_t bytes) {
  std::vector<uint8_t> v(bytes);
  uint32_t s = 12345;
  // Takes bits 16 to 23 of a linear congruential generator, since its lowest bits repeat with very
  // short periods. The fixed start value gives every benchmark of one size the same picture.
  for (auto& b : v) b = static_cast<uint8_t>((s = s * 1103515245u + 12345u) >> 16);
  return v;
}

// Returns a filled surface that the caller must Release, or null when creation fails.
IPelorin* MakeSurface(int32_t format) {
  PelorinDesc d;
  std::memset(&d, 0, sizeof d);
  d.cbSize = sizeof d;
  d.width = kW;
  d.height = kH;
  d.format = format;
  d.storage = 4;
  d.bitCount = format == SurfaceFormatYv12 ? 12 : 32;
  // The YV12 pitch counts luma bytes, one per pixel; the 12 bits per pixel above are the average
  // once the two quarter-size chroma planes are added.
  d.pitch = format == SurfaceFormatYv12 ? kW : 4 * kW;
  d.topDown = 1;
  CSurfaceBuilder builder;
  IPelorin* s = nullptr;
  if (builder.CreateSurface(&d, nullptr, &s) != kPelorinOk) return nullptr;
  void* bits = nullptr;
  s->GetBuffer(&bits);
  // The picture goes in as one block, 3,110,400 bytes for YV12 or 8,294,400 for RGB32, which
  // relies on rows and planes lying back to back with no padding.
  const size_t bytes = format == SurfaceFormatYv12 ? size_t{kW} * kH * 3 / 2 : size_t{kW} * kH * 4;
  std::vector<uint8_t> picture = Picture(bytes);
  std::memcpy(bits, picture.data(), bytes);
  return s;
}

// Both formats by 90, 180 and 30 degrees.
void OurTurns(benchmark::internal::Benchmark* b) {
  b->ArgNames({"format", "degrees"})->Unit(benchmark::kMillisecond);
  for (int64_t format : {SurfaceFormatYv12, SurfaceFormatRgb32}) {
    for (int64_t degrees : {90, 180, 30}) b->Args({format, degrees});
  }
}

// range(0): format; range(1): degrees. Right angles turn the same surface
// on and on; other angles turn a fresh copy each time (copy not timed).
void BM_SurfaceRotate(benchmark::State& state) {
  const auto format = static_cast<int32_t>(state.range(0));
  const auto degrees = static_cast<int32_t>(state.range(1));
  IPelorin* base = MakeSurface(format);
  if (base == nullptr) {
    // An errored run is left out of the recorded times, so its ratios are not printed either.
    state.SkipWithError("no surface");
    return;
  }
  const bool right = degrees % 90 == 0;
  for (auto _ : state) {
    // For right angles this is base itself, so with 90 degrees the iterations alternate between
    // turning a 1920x1080 and a 1080x1920 picture.
    IPelorin* turned = base;
    if (!right) {
      state.PauseTiming();
      // A 30 degree turn needs a canvas of roughly 2203x1895, so turning one surface again and
      // again would give each iteration a larger picture than the last.
      base->Clone(&turned);
      state.ResumeTiming();
    }
    if (turned->Rotate(degrees) != kPelorinOk) state.SkipWithError("rotate failed");
    benchmark::ClobberMemory();
    if (!right) {
      state.PauseTiming();
      turned->Release();
      state.ResumeTiming();
    }
  }
  // Balances MakeSurface in both cases: clones were released inside the loop, and right angles
  // never made one.
  base->Release();
}
BENCHMARK(BM_SurfaceRotate)->Apply(OurTurns);

// The glue alone, into a destination made once (black once for 30).
void BM_GlueRotate(benchmark::State& state) {
  const auto format = static_cast<int32_t>(state.range(0));
  const auto degrees = static_cast<int32_t>(state.range(1));
  // Of the angles in OurTurns only 90 swaps the sides; 180 keeps them and 30 takes the enclosing
  // canvas computed below. A 270 degree case would need the swap too.
  int32_t nw = degrees == 90 ? kH : kW, nh = degrees == 90 ? kW : kH;
  if (degrees % 90 != 0) pelorin::RotatedCanvasSides(degrees, kW, kH, &nw, &nh);
  const bool planar = format == SurfaceFormatYv12;
  std::vector<uint8_t> src = Picture(planar ? size_t{kW} * kH * 3 / 2 : size_t{kW} * kH * 4);
  std::vector<uint8_t> dst(planar ? size_t(nw) * nh * 3 / 2 : size_t(nw) * nh * 4);
  for (auto _ : state) {
    if (planar) {
      pelorin::RotateYv12Ipl(dst.data(), nw, nh, nw, src.data(), kW, kH, kW, degrees);
    } else {
      pelorin::RotateRgbIpl(dst.data(), nw, nh, 4 * nw, 32, src.data(), kW, kH, 4 * kW, 32,
                            degrees);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_GlueRotate)->Apply(OurTurns);

// Every value but 90 and 180 becomes a 270 degree turn, so the registrations must pass right
// angles only.
libyuv::RotationMode ModeOf(int64_t degrees) {
  return degrees == 90 ? libyuv::kRotate90 : degrees == 180 ? libyuv::kRotate180
                                                             : libyuv::kRotate270;
}

void BM_LibyuvI420Rotate(benchmark::State& state) {
  // Width of the turned picture, which is also its luma stride: 1080 after 90 degrees, 1920 after
  // 180. The byte count does not change, so the destination can take the source's size.
  const int32_t nw = state.range(0) == 180 ? kW : kH;
  std::vector<uint8_t> src = Picture(size_t{kW} * kH * 3 / 2), dst(src.size());
  const uint8_t* sy = src.data();
  // The planes share one buffer: luma fills 2,073,600 bytes and each 960x540 chroma plane 518,400,
  // so the last plane starts at 2,592,000.
  const uint8_t* su = sy + kW * kH;
  const uint8_t* sv = su + kW * kH / 4;
  uint8_t* dy = dst.data();
  uint8_t* du = dy + kW * kH;
  uint8_t* dv = du + kW * kH / 4;
  for (auto _ : state) {
    libyuv::I420Rotate(sy, kW, su, kW / 2, sv, kW / 2, dy, nw, du, nw / 2, dv, nw / 2, kW, kH,
                       ModeOf(state.range(0)));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LibyuvI420Rotate)->ArgName("degrees")->Arg(90)->Arg(180)->Unit(
    benchmark::kMillisecond);

void BM_LibyuvARGBRotate(benchmark::State& state) {
  const int32_t nw = state.range(0) == 180 ? kW : kH;
  std::vector<uint8_t> src = Picture(size_t{kW} * kH * 4), dst(src.size());
  for (auto _ : state) {
    // Strides are in bytes, so the destination's is 4320 after 90 degrees and 7680 after 180; the
    // width and height passed are those of the source.
    libyuv::ARGBRotate(src.data(), 4 * kW, dst.data(), 4 * nw, kW, kH, ModeOf(state.range(0)));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LibyuvARGBRotate)->ArgName("degrees")->Arg(90)->Arg(180)->Unit(
    benchmark::kMillisecond);

// pixman's nearest affine transform onto the canvas our 30 degree turn
// makes, with the same inverse map (destination to source).
void BM_PixmanNearestAffine(benchmark::State& state) {
  const int32_t degrees = static_cast<int32_t>(state.range(0));
  int32_t nw = 0, nh = 0;
  // Canvas and shift come from the same helpers the surface code offers, so pixman fills as many
  // pixels as our turn and samples the same region.
  pelorin::RotatedCanvasSides(degrees, kW, kH, &nw, &nh);
  pelorin::RotationShift shift = pelorin::RgbRotationShift(degrees, kW, kH);
  std::vector<uint8_t> src = Picture(size_t{kW} * kH * 4), dst(size_t(nw) * nh * 4, 0);
  pixman_image_t* in = pixman_image_create_bits(
      PIXMAN_x8r8g8b8, kW, kH, reinterpret_cast<uint32_t*>(src.data()), 4 * kW);
  pixman_image_t* out = pixman_image_create_bits(
      PIXMAN_x8r8g8b8, nw, nh, reinterpret_cast<uint32_t*>(dst.data()), 4 * nw);
  const double t = degrees * kPi / 180.0, c = std::cos(t), s = std::sin(t);
  pixman_f_transform f;
  pixman_f_transform_init_identity(&f);
  // The matrix takes a destination pixel (X, Y) to source x = c(X - shift.x) - s(Y - shift.y) and
  // y = s(X - shift.x) + c(Y - shift.y). The third column is the shift multiplied out, so the
  // pixel at the shift itself lands on source (0, 0). At 30 degrees one step right in the
  // destination moves 0.866 right and 0.5 down in the source.
  f.m[0][0] = c;
  f.m[0][1] = -s;
  f.m[0][2] = -(c * shift.x - s * shift.y);
  f.m[1][0] = s;
  f.m[1][1] = c;
  f.m[1][2] = -(s * shift.x + c * shift.y);
  pixman_transform transform;
  // pixman samples with 16.16 fixed-point matrices, so the double matrix is converted once,
  // outside the timed loop.
  pixman_transform_from_pixman_f_transform(&transform, &f);
  pixman_image_set_transform(in, &transform);
  pixman_image_set_filter(in, PIXMAN_FILTER_NEAREST, nullptr, 0);
  for (auto _ : state) {
    // The source operator overwrites the whole canvas, including the corners that map outside the
    // picture, so each iteration does the same work whatever the last one left.
    pixman_image_composite32(PIXMAN_OP_SRC, in, nullptr, out, 0, 0, 0, 0, 0, 0, nw, nh);
    benchmark::ClobberMemory();
  }
  // The images only wrap the vectors' memory and do not free it; the vectors have to live until
  // both are released.
  pixman_image_unref(in);
  pixman_image_unref(out);
}
BENCHMARK(BM_PixmanNearestAffine)->ArgName("degrees")->Arg(30)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration, for the ratios: the median
// when the run is repeated (--benchmark_repetitions), else the one run.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  // Repeated runs arrive under one name, because run_name leaves out the aggregate suffix. Each
  // plain run overwrites the one before until a median comes in; from then on plain runs of that
  // name are ignored. Means and deviations are never stored.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string name = run.run_name.str();
      const bool median = run.aggregate_name == "median";
      if (median || (run.aggregate_name.empty() && medians_.count(name) == 0)) {
        times_[name] = run.GetAdjustedRealTime();
      }
      if (median) medians_.insert(name);
    }
    // The base class still prints the usual table.
    ConsoleReporter::ReportRuns(runs);
  }
  // Prints nothing when either time is absent, as after a filter that left one benchmark out. A
  // ratio equal to the reach counts as met: 30 ms against 20 ms is 1.50x and meets 1.5.
  void PrintRatio(const char* what, const std::string& ours, const std::string& theirs,
                  double reach) const {
    auto a = times_.find(ours), b = times_.find(theirs);
    if (a == times_.end() || b == times_.end()) return;
    const double ratio = a->second / b->second;
    std::printf("%-44s %6.2fx  (reach %.1fx: %s)\n", what, ratio, reach,
                ratio <= reach ? "met" : "missed");
  }

 private:
  std::map<std::string, double> times_;
  std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  // Has to come before the run, since it reads the benchmark flags such as the repetition count
  // and removes them from argv.
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // These digits must equal the values of SurfaceFormatYv12 and SurfaceFormatRgb32, which the
  // library writes into names such as BM_GlueRotate/format:4/degrees:90.
  const std::string planar = "/format:4", rgb = "/format:2";
  auto ours = [](const char* kind, const std::string& format, int degrees) {
    return std::string("BM_") + kind + "Rotate" + format + "/degrees:" + std::to_string(degrees);
  };
  std::printf("\nratios, ours over the peer (lower is faster):\n");
  for (const char* kind : {"Surface", "Glue"}) {
    std::string k = kind;
    reporter.PrintRatio((k + " planar 90 / libyuv I420Rotate").c_str(), ours(kind, planar, 90),
                        "BM_LibyuvI420Rotate/degrees:90", 2.0);
    reporter.PrintRatio((k + " planar 180 / libyuv I420Rotate").c_str(), ours(kind, planar, 180),
                        "BM_LibyuvI420Rotate/degrees:180", 2.0);
    reporter.PrintRatio((k + " RGB32 90 / libyuv ARGBRotate").c_str(), ours(kind, rgb, 90),
                        "BM_LibyuvARGBRotate/degrees:90", 2.0);
    reporter.PrintRatio((k + " RGB32 180 / libyuv ARGBRotate").c_str(), ours(kind, rgb, 180),
                        "BM_LibyuvARGBRotate/degrees:180", 2.0);
    reporter.PrintRatio((k + " RGB32 30 / pixman nearest affine").c_str(), ours(kind, rgb, 30),
                        "BM_PixmanNearestAffine/degrees:30", 1.5);
    // This pair compares our own two formats, as no peer here turns planar pictures by 30 degrees;
    // a reach of 1.0 asks that planar be no slower than RGB32.
    reporter.PrintRatio((k + " planar 30 / our RGB32 30").c_str(), ours(kind, planar, 30),
                        ours(kind, rgb, 30), 1.0);
  }
  benchmark::Shutdown();
  return 0;
}
