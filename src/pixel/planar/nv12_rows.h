// The walk of the converters from NV12 to RGB24 on the row protocol: row
// pairs of luma with the chroma row of U, V pairs that covers them, handed
// to the planar row pair set so that the RGB writer and group kernels of
// planar 4:2:0 serve unchanged. Internal linkage.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pixel/core/row_protocol.h"
#include "pixel/core/signed_rows.h"
#include "pixel/planar/planar_rows.h"

namespace pelorin {
namespace {

struct Nv12Walk {
  uint8_t* dst;
  ptrdiff_t dstStride;
  const uint8_t* src;
  ptrdiff_t srcStride;
  uint32_t rows;   // |height|: every source area is placed from it
  uint32_t pairs;  // pixel pairs per row
  bool upward;     // negative height: output row 0 in the destination's last row

  Nv12Walk(uint8_t* dst_, int32_t dstStride_, const uint8_t* src_, int32_t srcStride_,
           uint32_t width, int32_t height)
      : dst(dst_),
        dstStride(dstStride_),
        src(src_),
        srcStride(srcStride_),
        rows(RowCount(height)),
        pairs(width >> 1),
        upward(height < 0) {}

  uint8_t* Out(uint32_t i) const {
    return dst + static_cast<ptrdiff_t>(upward ? rows - 1 - i : i) * dstStride;
  }
  const uint8_t* SourceRowAt(uint64_t r) const {
    return src + static_cast<ptrdiff_t>(r) * srcStride;
  }

  // Luma rows lumaRow and lumaRow + 1 with chroma row chromaRow (rows of the
  // source buffer) into output rows out0 and out1.
  template <class Writer, class Kernel>
  void RowPairAt(uint64_t lumaRow, uint64_t chromaRow, uint32_t out0, uint32_t out1,
                 const Writer& writer, const Kernel& kernel) const {
    const uint8_t* luma = SourceRowAt(lumaRow);
    const uint8_t* chroma = SourceRowAt(chromaRow);
    const RowPair<SourceRow, SourceRow, InterleavedChroma> set{
        Out(out0), Out(out1), {luma}, {luma + srcStride}, {chroma}, {chroma + 1}};
    ConvertRow(kernel, writer, set, pairs);
  }
};

// One picture: chroma right after the |height| luma rows.
template <class Writer, class Kernel = NoGroups>
inline void WalkNv12(const Nv12Walk& w, const Writer& writer, const Kernel& kernel = {}) {
  for (uint32_t j = 0; j < w.rows / 2; ++j) {
    w.RowPairAt(2 * uint64_t(j), uint64_t(w.rows) + j, 2 * j, 2 * j + 1, writer, kernel);
  }
}

// Two fields, each area placed from |height| rounded up to 32 rows; field
// f's row pair j fills output rows 4j + f and 4j + 2 + f.
template <class Writer, class Kernel = NoGroups>
inline void WalkNv12Fields(const Nv12Walk& w, const Writer& writer, const Kernel& kernel = {}) {
  const uint64_t rows32 = (uint64_t(w.rows) + 31) & ~uint64_t(31);
  const uint64_t chroma32 = (rows32 / 2 + 31) & ~uint64_t(31);
  const uint64_t luma[2] = {0, rows32 / 2};
  const uint64_t chroma[2] = {rows32, rows32 + chroma32 / 2};
  for (uint32_t field = 0; field < 2; ++field) {
    for (uint32_t j = 0; j < w.rows / 4; ++j) {
      w.RowPairAt(luma[field] + 2 * uint64_t(j), chroma[field] + j, 4 * j + field,
                  4 * j + 2 + field, writer, kernel);
    }
  }
}

}  // namespace
}  // namespace pelorin
