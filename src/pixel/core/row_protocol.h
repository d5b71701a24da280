// The row protocol of every converter: how a frame's rows are walked, which
// rows a deinterlacing filter blends, and how an accelerated member shares a
// row with the portable code.
//
// A walker (EachRow and EachRowPair below for one source plane; WalkRowPairs
// and WalkRows of pixel/planar for planar 4:2:0) visits each row, or row
// pair, and builds a row set: the destination row(s) and one tap per source
// row, a tap yielding the source bytes after the row filter. The filter
// (Progressive or Deinterlaced) picks the taps: View for one row, ViewPair
// for both rows of a pair; deinterlacing passes the frame's first and last
// used rows as SourceRow and blends every inner row (BlendedRows). The
// walker then calls ConvertRow:
//
//   size_t done = kernel(writer, rows, pairs);   // the group kernel
//   for (k = done; k < pairs; ++k) rows.Leftover(writer, k);
//
// A group kernel receives the writer (the portable per-pair code, whose
// type names the destination), the row set (so a row pair's two rows and
// their shared chroma arrive together) and the count of pixel pairs in the
// row. It converts whole groups from pair 0 on and returns how many pairs
// it converted: EachGroup<N>(pairs, body) runs the body for every whole
// group and returns pairs / N * N, libyuv's `width & ~mask`. A kernel
// overloads on the row set's tap types to load SourceRow, BlendedRows,
// AveragedRows or EdgeRow groups, and may return 0 for a row set it leaves
// to the portable code. The writer finishes the row one pair at a time, so
// a kernel never sees a partial group and the leftover pairs are the
// portable member's by construction.
//
// A new accelerated member is therefore a kernel struct with
//   template <class Writer, class RowSet>
//   size_t operator()(const Writer&, const RowSet&, size_t pairs) const;
// handed to its family's walker; a portable member passes NoGroups.
// Internal linkage throughout: every instruction set's file gets its own
// copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "pixel/core/field_blend.h"
#include "pixel/core/signed_rows.h"

namespace pelorin {
namespace {

// ---------------------------------------------------------------------------
// Taps: the bytes of one source row after the row filter.

struct SourceRow {
  const uint8_t* row;
  uint8_t operator[](size_t x) const { return row[x]; }
};

// An inner row of an interlaced frame, blended with the rows above and
// below it in reading order, byte by byte at the same positions.
struct BlendedRows {
  const uint8_t* above;
  const uint8_t* centre;
  const uint8_t* below;
  uint8_t operator[](size_t x) const { return FieldBlend(above[x], centre[x], below[x]); }
};

struct AveragedRows {
  const uint8_t* first;
  const uint8_t* second;
  uint8_t operator[](size_t x) const { return RoundedAverage(first[x], second[x]); }
};

// An edge row taken unfiltered; the row next to it rides along for group
// kernels that average the two edge rows instead.
struct EdgeRow {
  const uint8_t* row;
  const uint8_t* neighbour;
  uint8_t operator[](size_t x) const { return row[x]; }
};

// ---------------------------------------------------------------------------
// Group kernels.

// The portable members' kernel: no groups, the writer does every pair.
struct NoGroups {
  template <class Writer, class Rows>
  size_t operator()(const Writer&, const Rows&, size_t) const {
    return 0;
  }
};

// Calls group(k) for k = 0, kGroupPairs, ... while a whole group fits and
// returns the pairs covered: a kernel's loop, written once.
template <size_t kGroupPairs, class Group>
inline size_t EachGroup(size_t pairs, Group&& group) {
  const size_t covered = pairs / kGroupPairs * kGroupPairs;
  for (size_t k = 0; k < covered; k += kGroupPairs) group(k);
  return covered;
}

// One row (or row pair): the kernel's groups, then the writer's pairs.
template <class Kernel, class Writer, class Rows>
inline void ConvertRow(const Kernel& kernel, const Writer& writer, const Rows& rows,
                       size_t pairs) {
  for (size_t k = kernel(writer, rows, pairs); k < pairs; ++k) rows.Leftover(writer, k);
}

// ---------------------------------------------------------------------------
// Row filters: hand row r of the `used` rows of a walk to `fn` as a tap.

inline const uint8_t* RowAt(const RowWalk& rows, uint32_t r) {
  return rows.first + static_cast<ptrdiff_t>(r) * rows.step;
}

struct Progressive {
  template <class Fn>
  static void View(const RowWalk& rows, uint32_t /*used*/, uint32_t r, Fn&& fn) {
    fn(SourceRow{RowAt(rows, r)});
  }
  // Rows r and r + 1 of a row pair at once.
  template <class Fn>
  static void ViewPair(const RowWalk& rows, uint32_t /*used*/, uint32_t r, Fn&& fn) {
    fn(SourceRow{RowAt(rows, r)}, SourceRow{RowAt(rows, r + 1)});
  }
};

// The first and last used rows pass as they are, so a frame too short for
// the filter (one or two rows, or one row pair) converts unblended and no
// row outside the image is ever read.
struct Deinterlaced {
  static bool Passes(uint32_t used, uint32_t r) { return r == 0 || r + 1 >= used; }
  static BlendedRows Blend(const RowWalk& rows, const uint8_t* row) {
    return {row - rows.step, row, row + rows.step};
  }

  template <class Fn>
  static void View(const RowWalk& rows, uint32_t used, uint32_t r, Fn&& fn) {
    const uint8_t* row = RowAt(rows, r);
    if (Passes(used, r)) {
      fn(SourceRow{row});
    } else {
      fn(Blend(rows, row));
    }
  }

  // Rows r and r + 1 of a row pair at once, by the same rule: a frame's
  // pairs take one of four pairings (both unfiltered, first, inner, last),
  // so a walk instantiates its kernel four times, not once per tap mix.
  template <class Fn>
  static void ViewPair(const RowWalk& rows, uint32_t used, uint32_t r, Fn&& fn) {
    const uint8_t* upper = RowAt(rows, r);
    const uint8_t* lower = upper + rows.step;
    const bool upperPasses = Passes(used, r), lowerPasses = Passes(used, r + 1);
    if (upperPasses && lowerPasses) {
      fn(SourceRow{upper}, SourceRow{lower});
    } else if (upperPasses) {
      fn(SourceRow{upper}, Blend(rows, lower));
    } else if (lowerPasses) {
      fn(Blend(rows, upper), SourceRow{lower});
    } else {
      fn(Blend(rows, upper), Blend(rows, lower));
    }
  }
};

// ---------------------------------------------------------------------------
// Row sets of the converters from one source plane (RGB, packed 4:2:2). A
// writer converts unit k of a row set: a pixel pair, or a pixel for the
// RGB-to-RGB members.

// One destination row from one source row.
template <class Tap>
struct RowToRow {
  uint8_t* dst;
  Tap src;
  template <class Writer>
  void Leftover(const Writer& writer, size_t k) const {
    writer.Pair(dst, src, k);
  }
};

// The destination rows of one row pair of a planar 4:2:0 image.
struct Yuv420Rows {
  uint8_t* yUpper;
  uint8_t* yLower;
  uint8_t* u;
  uint8_t* v;
};

// One source row pair to the three planes.
template <class Upper, class Lower>
struct RowPairToPlanes {
  Yuv420Rows out;
  Upper upper;
  Lower lower;
  template <class Writer>
  void Leftover(const Writer& writer, size_t k) const {
    writer.Pair(out, upper, lower, k);
  }
};

// ---------------------------------------------------------------------------
// Frame walks from one source plane. A negative height reads the source
// from its last row upward; the destination is written from its first row
// downward, rows one stride apart whatever the width.

// Converts `units` units of each of the |height| rows.
template <class Filter, class Kernel, class Writer>
inline void EachRow(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                     int32_t height, size_t units, const Writer& writer, const Kernel& kernel) {
  const RowWalk rows = SourceRows(src, srcStride, height);
  for (uint32_t r = 0; r < rows.count; ++r) {
    uint8_t* out = dst + static_cast<ptrdiff_t>(r) * dstStride;
    Filter::View(rows, rows.count, r, [&](const auto& in) {
      ConvertRow(kernel, writer, RowToRow<std::decay_t<decltype(in)>>{out, in}, units);
    });
  }
}

// Converts `pairs` pixel pairs of each of the |height| / 2 row pairs into
// the planes; an odd last source row is neither read nor written.
template <class Filter, class Kernel, class Writer>
inline void EachRowPair(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                        int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                        int32_t height, size_t pairs, const Writer& writer,
                        const Kernel& kernel) {
  const RowWalk rows = SourceRows(src, srcStride, height);
  const uint32_t used = rows.count & ~1u;
  for (uint32_t k = 0; 2 * k < used; ++k) {
    const ptrdiff_t lumaOffset = static_cast<ptrdiff_t>(2 * k) * dstStrideY;
    const ptrdiff_t chromaOffset = static_cast<ptrdiff_t>(k) * dstStrideUV;
    const Yuv420Rows out{dstY + lumaOffset, dstY + lumaOffset + dstStrideY, dstU + chromaOffset,
                         dstV + chromaOffset};
    Filter::ViewPair(rows, used, 2 * k, [&](const auto& upper, const auto& lower) {
      using Set = RowPairToPlanes<std::decay_t<decltype(upper)>, std::decay_t<decltype(lower)>>;
      ConvertRow(kernel, writer, Set{out, upper, lower}, pairs);
    });
  }
}

}  // namespace
}  // namespace pelorin
