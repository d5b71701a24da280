// The exact area resampler's row walk, shared by its portable and SSE2 row
// kernels: which source row closes which destination row, and how the source
// row that holds a boundary splits between the two. The kernels differ only
// in how they do the per-entry work the walk asks for.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pelorin::area_walk {

// A last part of a footprint (and a row split) this small is dropped.
inline constexpr double kSliverThreshold = 0.001;

// Kernel, over its own accumulator rows `current` and `pending`:
//   Accumulate(y): current = the taps of source row y; rows come in order,
//     each once;
//   Carry(): pending += current;
//   EmitWhole(out): out = round(current + pending), then pending = 0;
//   EmitSplit(out, frac): out = round(current * (1 - frac) + pending), then
//     pending = current * frac;
//   ClearCurrent(): current = 0, before a source row closes a second
//     destination row.
// Every instantiation takes a kernel type local to one file, so the portable
// and the SSE2 walks stay apart whatever flags their files are built with.
template <class Kernel>
void WalkRows(int32_t srcHeight, uint8_t* dst, int32_t dstPitch, int32_t dstHeight,
              Kernel& kernel) {
  const double sy = static_cast<float>(srcHeight) / static_cast<float>(dstHeight);
  int32_t d = 1;
  uint8_t* out = dst;
  for (int32_t y = 0; y < srcHeight && d <= dstHeight; ++y) {
    kernel.Accumulate(y);
    const bool lastSourceRow = y == srcHeight - 1;
    if (static_cast<double>(y + 1) < d * sy && !lastSourceRow) {
      kernel.Carry();
      continue;
    }
    // The last source row closes every row still open: normally just the
    // last one, but at large heights float rounding of sy can leave the row
    // before it open too.
    for (bool first = true;; first = false) {
      if (!first) kernel.ClearCurrent();
      float frac = static_cast<float>(static_cast<double>(y + 1) - d * sy);
      if (!(frac > 0.0f)) frac = 0.0f;
      if (frac < kSliverThreshold) {
        kernel.EmitWhole(out);
      } else {
        kernel.EmitSplit(out, frac);
      }
      out += dstPitch;
      ++d;
      if (!lastSourceRow || d > dstHeight) break;
    }
  }
}

}  // namespace pelorin::area_walk
