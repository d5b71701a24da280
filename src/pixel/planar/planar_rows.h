// The walkers shared by every converter from planar 4:2:0: the frame
// geometry, the row-pair and pixel-pair walk, the deinterlacing filters and
// the destination writers. A member picks a writer and, in the SIMD files, a
// group kernel; the rules below are written once.
//
// Internal linkage throughout: files built for different instruction sets
// include this header, and each must get its own copy.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pixel/core/deinterlace_rows.h"
#include "pixel/core/signed_rows.h"
#include "pixel/core/yuv_arith.h"
#include "pixel/planar/planar_convert.h"

namespace pelorin {
namespace {

using CopyPlaneFunction = void (*)(uint8_t*, int32_t, const uint8_t*, int32_t, uint32_t, int32_t);

// ---------------------------------------------------------------------------
// Taps: where the samples of one output row come from. A SIMD group kernel
// overloads on these types to load and filter whole groups.

struct SourceRow {
  const uint8_t* row;
  uint8_t operator[](size_t x) const { return row[x]; }
};

struct AveragedRows {
  const uint8_t* first;
  const uint8_t* second;
  uint8_t operator[](size_t x) const { return RoundedAverage(first[x], second[x]); }
};

// An edge row pair's chroma taken from one row unfiltered; the row next to
// it rides along for group kernels that average the two edge rows instead.
struct EdgeRow {
  const uint8_t* row;
  const uint8_t* neighbour;
  uint8_t operator[](size_t x) const { return row[x]; }
};

struct BlendedRows {
  const uint8_t* above;
  const uint8_t* centre;
  const uint8_t* below;
  uint8_t operator[](size_t x) const { return FieldBlend(above[x], centre[x], below[x]); }
};

// One row pair: its two destination rows, the luma taps of each and the
// chroma taps that both share.
template <class Luma0, class Luma1, class Chroma>
struct RowPair {
  uint8_t* dst0;
  uint8_t* dst1;
  Luma0 luma0;
  Luma1 luma1;
  Chroma u;
  Chroma v;

  template <class Writer>
  void Leftover(const Writer& writer, size_t k) const {
    writer.Pair(dst0, dst1, k, luma0[2 * k], luma0[2 * k + 1], luma1[2 * k], luma1[2 * k + 1],
                u[k], v[k]);
  }
};

// One destination row with its own chroma, for members that walk the frame
// a row at a time.
template <class Luma, class Chroma>
struct SingleRow {
  uint8_t* dst;
  Luma luma;
  Chroma u;
  Chroma v;

  template <class Writer>
  void Leftover(const Writer& writer, size_t k) const {
    writer.Pair(dst, k, luma[2 * k], luma[2 * k + 1], u[k], v[k]);
  }
};

// ---------------------------------------------------------------------------
// The frame as the block writers see it.

struct PlanarFrame {
  uint8_t* dst;
  ptrdiff_t dstStride;
  const uint8_t* y;
  const uint8_t* u;
  const uint8_t* v;
  ptrdiff_t strideY;
  ptrdiff_t strideUV;
  uint32_t rows;      // |height|
  uint32_t rowPairs;  // |height| / 2
  uint32_t pairs;     // pixel pairs per row
  bool upward;        // negative height: destination filled from its last row

  PlanarFrame(uint8_t* dst_, int32_t dstStride_, const uint8_t* y_, const uint8_t* u_,
              const uint8_t* v_, int32_t strideY_, int32_t strideUV_, uint32_t width,
              int32_t height)
      : dst(dst_),
        dstStride(dstStride_),
        y(y_),
        u(u_),
        v(v_),
        strideY(strideY_),
        strideUV(strideUV_),
        rows(RowCount(height)),
        rowPairs(RowCount(height) / 2),
        pairs(width >> 1),
        upward(height < 0) {}

  // The source is read top-down whatever the sign of the height.
  uint8_t* DstRow(uint32_t i) const {
    uint32_t row = upward ? rows - 1 - i : i;
    return dst + static_cast<ptrdiff_t>(row) * dstStride;
  }
  const uint8_t* LumaRow(uint32_t i) const { return y + static_cast<ptrdiff_t>(i) * strideY; }
  const uint8_t* URow(uint32_t j) const { return u + static_cast<ptrdiff_t>(j) * strideUV; }
  const uint8_t* VRow(uint32_t j) const { return v + static_cast<ptrdiff_t>(j) * strideUV; }
};

// ---------------------------------------------------------------------------
// Writers: how one pixel pair of both rows lands in the destination. Each
// names the chroma its first and last row pairs take when deinterlacing.

// Packed and Nv12 writers: both edge pairs average the two edge chroma rows.
struct AveragedChromaEdges {
  using Edge = AveragedRows;
  static Edge First(const uint8_t* row0, const uint8_t* row1) { return {row0, row1}; }
  static Edge Last(const uint8_t* secondToLast, const uint8_t* last) {
    return {secondToLast, last};
  }
};

// RGB writers: the first pair takes chroma row 0, the last pair the
// second-to-last chroma row, both unfiltered.
struct RgbChromaEdges {
  using Edge = EdgeRow;
  static Edge First(const uint8_t* row0, const uint8_t* row1) { return {row0, row1}; }
  static Edge Last(const uint8_t* secondToLast, const uint8_t* last) {
    return {secondToLast, last};
  }
};

// Packed 4:2:2: the byte offsets of Y0, U, Y1 and V inside one pixel pair.
template <int kY0, int kU, int kY1, int kV>
struct PackedWriter {
  using ChromaEdges = AveragedChromaEdges;
  static constexpr size_t kPairBytes = 4;

  static void Store(uint8_t* out, uint8_t y0, uint8_t y1, uint8_t u, uint8_t v) {
    out[kY0] = y0;
    out[kU] = u;
    out[kY1] = y1;
    out[kV] = v;
  }
  void Pair(uint8_t* dst0, uint8_t* dst1, size_t k, uint8_t y00, uint8_t y01, uint8_t y10,
            uint8_t y11, uint8_t u, uint8_t v) const {
    Store(dst0 + k * kPairBytes, y00, y01, u, v);
    Store(dst1 + k * kPairBytes, y10, y11, u, v);
  }
};

using Yuy2Writer = PackedWriter<0, 1, 2, 3>;
using YvyuWriter = PackedWriter<0, 3, 2, 1>;
using UyvyWriter = PackedWriter<1, 0, 3, 2>;
using VyuyWriter = PackedWriter<1, 2, 3, 0>;

// RGB pixel packings: one pixel from its luma sample and its block's chroma.
struct Rgb32Pixel {
  static constexpr size_t kBytes = 4;
  void Store(uint8_t* out, uint8_t y, const TableChroma& chroma) const {
    TablePixelToBgr(y, chroma, out);
    out[3] = 0;
  }
};

struct Rgb24Pixel {
  static constexpr size_t kBytes = 3;
  void Store(uint8_t* out, uint8_t y, const TableChroma& chroma) const {
    TablePixelToBgr(y, chroma, out);
  }
};

// 16-bit words keep the top bits of each clamped channel, little-endian.
template <int kGreenBits>
struct Rgb16Pixel {
  static constexpr size_t kBytes = 2;
  void Store(uint8_t* out, uint8_t y, const TableChroma& chroma) const {
    uint8_t bgr[3];
    TablePixelToBgr(y, chroma, bgr);
    unsigned word = (unsigned(bgr[2] >> 3) << (5 + kGreenBits)) |
                    (unsigned(bgr[1] >> (8 - kGreenBits)) << 5) | unsigned(bgr[0] >> 3);
    out[0] = static_cast<uint8_t>(word);
    out[1] = static_cast<uint8_t>(word >> 8);
  }
};
using Rgb565Pixel = Rgb16Pixel<6>;
using Rgb555Pixel = Rgb16Pixel<5>;

struct Rgb32LumaPixel {
  static constexpr size_t kBytes = 4;
  void Store(uint8_t* out, uint8_t y, const TableChroma& chroma) const {
    TablePixelToBgr(y, chroma, out);
    out[3] = y;
  }
};

// Fourth byte 255 above the threshold, else 0; a threshold past 255 gives 255 everywhere.
struct Rgb32LumaKeyPixel {
  static constexpr size_t kBytes = 4;
  uint32_t threshold;
  void Store(uint8_t* out, uint8_t y, const TableChroma& chroma) const {
    TablePixelToBgr(y, chroma, out);
    out[3] = (threshold > 255 || y > threshold) ? 255 : 0;
  }
};

template <class Pixel>
struct RgbWriter {
  using ChromaEdges = RgbChromaEdges;
  static constexpr size_t kPairBytes = 2 * Pixel::kBytes;
  Pixel pixel;

  // The chroma sums are read once per block and serve its four pixels.
  void Pair(uint8_t* dst0, uint8_t* dst1, size_t k, uint8_t y00, uint8_t y01, uint8_t y10,
            uint8_t y11, uint8_t u, uint8_t v) const {
    TableChroma chroma = TableChromaFor(u, v);
    StorePair(dst0 + k * kPairBytes, y00, y01, chroma);
    StorePair(dst1 + k * kPairBytes, y10, y11, chroma);
  }
  // The pixel pair of one row.
  void Pair(uint8_t* dst, size_t k, uint8_t y0, uint8_t y1, uint8_t u, uint8_t v) const {
    StorePair(dst + k * kPairBytes, y0, y1, TableChromaFor(u, v));
  }

 private:
  void StorePair(uint8_t* out, uint8_t y0, uint8_t y1, const TableChroma& chroma) const {
    pixel.Store(out, y0, chroma);
    pixel.Store(out + Pixel::kBytes, y1, chroma);
  }
};

// ---------------------------------------------------------------------------
// Group kernels. A SIMD member supplies one converting kPairs pixel pairs of
// both rows of a pair (or of a single row) from pair `first` on; the walker
// finishes the pairs left over with the writer. The portable members have
// no groups.

struct NoGroups {
  static constexpr uint32_t kPairs = 0;
  template <class Writer, class Pair>
  void operator()(const Writer&, const Pair&, size_t) const {}
};

// A group kernel converts every row pair unless it says otherwise with a
// `kTakes<Rows>` flag (for a member whose edge row pairs stay scalar).
template <class Group, class Rows>
constexpr bool GroupTakes() {
  if constexpr (Group::kPairs == 0) {
    return false;
  } else if constexpr (requires { Group::template kTakes<Rows>; }) {
    return Group::template kTakes<Rows>;
  } else {
    return true;
  }
}

// One row pair (or single row): the groups from left to right, then the
// pairs left over, one at a time.
template <class Writer, class Group, class Rows>
inline void ConvertRows(const Writer& writer, const Group& group, const Rows& rows,
                        uint32_t pairs) {
  size_t k = 0;
  if constexpr (GroupTakes<Group, Rows>()) {
    for (; k + Group::kPairs <= pairs; k += Group::kPairs) group(writer, rows, k);
  }
  for (; k < pairs; ++k) rows.Leftover(writer, k);
}

// Row pairs top-down in the source; an odd last column and an odd last row
// are neither read nor written.
template <class Writer, class Group = NoGroups>
inline void WalkRowPairs(const PlanarFrame& f, const Writer& writer, const Group& group = {}) {
  for (uint32_t j = 0; j < f.rowPairs; ++j) {
    RowPair<SourceRow, SourceRow, SourceRow> rows{
        f.DstRow(2 * j),        f.DstRow(2 * j + 1), {f.LumaRow(2 * j)},
        {f.LumaRow(2 * j + 1)}, {f.URow(j)},         {f.VRow(j)}};
    ConvertRows(writer, group, rows, f.pairs);
  }
}

// One row at a time, each with the chroma row of its row pair, so an odd
// last row is converted too. That row would take a chroma row the planes do
// not hold; it takes the last one they do. A single row has no chroma at
// all and is left untouched.
template <class Writer, class Group = NoGroups>
inline void WalkRows(const PlanarFrame& f, const Writer& writer, const Group& group = {}) {
  if (f.rowPairs == 0) return;
  for (uint32_t i = 0; i < f.rows; ++i) {
    const uint32_t j = i / 2 < f.rowPairs ? i / 2 : f.rowPairs - 1;
    SingleRow<SourceRow, SourceRow> row{f.DstRow(i), {f.LumaRow(i)}, {f.URow(j)}, {f.VRow(j)}};
    ConvertRows(writer, group, row, f.pairs);
  }
}

// The deinterlacing walk: inner luma rows blended with their neighbours,
// chroma blended across row pairs, the edge pairs' chroma by the writer's
// rule. With fewer than two row pairs the filter has nothing to blend
// across, and the frame converts as it does progressively.
template <class Writer, class Group = NoGroups>
inline void WalkRowPairsDeinterlaced(const PlanarFrame& f, const Writer& writer,
                                     const Group& group = {}) {
  if (f.rowPairs < 2) {
    WalkRowPairs(f, writer, group);
    return;
  }
  const uint32_t last = f.rowPairs - 1;
  using Edges = typename Writer::ChromaEdges;
  auto y = [&](uint32_t i) { return f.LumaRow(i); };

  RowPair<SourceRow, BlendedRows, typename Edges::Edge> first{
      f.DstRow(0),       f.DstRow(1),
      {y(0)},            {y(0), y(1), y(2)},
      Edges::First(f.URow(0), f.URow(1)), Edges::First(f.VRow(0), f.VRow(1))};
  ConvertRows(writer, group, first, f.pairs);

  for (uint32_t j = 1; j < last; ++j) {
    RowPair<BlendedRows, BlendedRows, BlendedRows> inner{
        f.DstRow(2 * j),
        f.DstRow(2 * j + 1),
        {y(2 * j - 1), y(2 * j), y(2 * j + 1)},
        {y(2 * j), y(2 * j + 1), y(2 * j + 2)},
        {f.URow(j - 1), f.URow(j), f.URow(j + 1)},
        {f.VRow(j - 1), f.VRow(j), f.VRow(j + 1)}};
    ConvertRows(writer, group, inner, f.pairs);
  }

  RowPair<BlendedRows, SourceRow, typename Edges::Edge> end{
      f.DstRow(2 * last),
      f.DstRow(2 * last + 1),
      {y(2 * last - 1), y(2 * last), y(2 * last + 1)},
      {y(2 * last + 1)},
      Edges::Last(f.URow(last - 1), f.URow(last)),
      Edges::Last(f.VRow(last - 1), f.VRow(last))};
  ConvertRows(writer, group, end, f.pairs);
}

// ---------------------------------------------------------------------------
// Plane members: Yv12 and I420 are the three planes copied one by one. The
// chroma planes follow the luma plane: the first at |height| * dstStride,
// the second a quarter of that further on, both at half the stride.

template <CopyPlaneFunction Copy>
inline void CopyThreePlanes(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                            const uint8_t* firstChroma, const uint8_t* secondChroma,
                            int32_t srcStrideY, int32_t srcStrideUV, uint32_t width,
                            int32_t height) {
  const ptrdiff_t lumaBytes = static_cast<ptrdiff_t>(RowCount(height)) * dstStride;
  Copy(dst, dstStride, srcY, srcStrideY, width, height);
  Copy(dst + lumaBytes, dstStride / 2, firstChroma, srcStrideUV, width >> 1, height / 2);
  Copy(dst + lumaBytes + lumaBytes / 4, dstStride / 2, secondChroma, srcStrideUV, width >> 1,
       height / 2);
}

// The deinterlacing plane members need two chroma rows to blend; below that
// the planes are copied as they are.
template <CopyPlaneFunction Copy, CopyPlaneFunction Deinterlace>
inline void CopyThreePlanesDeinterlaced(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                                        const uint8_t* firstChroma, const uint8_t* secondChroma,
                                        int32_t srcStrideY, int32_t srcStrideUV, uint32_t width,
                                        int32_t height) {
  if (RowCount(height) < 4) {
    CopyThreePlanes<Copy>(dst, dstStride, srcY, firstChroma, secondChroma, srcStrideY,
                          srcStrideUV, width, height);
  } else {
    CopyThreePlanes<Deinterlace>(dst, dstStride, srcY, firstChroma, secondChroma, srcStrideY,
                                 srcStrideUV, width, height);
  }
}

// ---------------------------------------------------------------------------
// Nv12: the luma plane copied, then one plane of U, V byte pairs starting
// at |height| rounded up to 16 rows, its rows dstStride apart. A negative
// height reads every source plane from its last row upward, so the UV rows
// flip with the luma rows.

inline uint8_t* Nv12ChromaPlane(uint8_t* dst, int32_t dstStride, int32_t height) {
  const uint32_t paddedRows = (RowCount(height) + 15) & ~15u;
  return dst + static_cast<ptrdiff_t>(paddedRows) * dstStride;
}

// Nv12 group kernels convert kPairs U, V pairs of one UV row.
struct NoUvGroups {
  static constexpr uint32_t kPairs = 0;
  template <class Chroma>
  void operator()(uint8_t*, const Chroma&, const Chroma&, size_t) const {}
};

template <class Chroma, class Group>
inline void ConvertUvRow(uint8_t* out, const Chroma& u, const Chroma& v, uint32_t pairs,
                         const Group& group) {
  size_t k = 0;
  if constexpr (Group::kPairs > 0) {
    for (; k + Group::kPairs <= pairs; k += Group::kPairs) group(out, u, v, k);
  }
  for (; k < pairs; ++k) {
    out[2 * k] = u[k];
    out[2 * k + 1] = v[k];
  }
}

struct Nv12Chroma {
  uint8_t* out;
  ptrdiff_t outStride;
  RowWalk u;
  RowWalk v;
  uint32_t pairs;

  Nv12Chroma(uint8_t* dst, int32_t dstStride, const uint8_t* srcU, const uint8_t* srcV,
             int32_t srcStrideUV, uint32_t width, int32_t height)
      : out(Nv12ChromaPlane(dst, dstStride, height)),
        outStride(dstStride),
        u(SourceRows(srcU, srcStrideUV, height / 2)),
        v(SourceRows(srcV, srcStrideUV, height / 2)),
        pairs(width >> 1) {}

  uint8_t* OutRow(uint32_t j) const { return out + static_cast<ptrdiff_t>(j) * outStride; }
  const uint8_t* URow(uint32_t j) const { return u.first + static_cast<ptrdiff_t>(j) * u.step; }
  const uint8_t* VRow(uint32_t j) const { return v.first + static_cast<ptrdiff_t>(j) * v.step; }
};

template <class Group = NoUvGroups>
inline void WalkNv12Chroma(const Nv12Chroma& c, const Group& group = {}) {
  for (uint32_t j = 0; j < c.u.count; ++j) {
    ConvertUvRow(c.OutRow(j), SourceRow{c.URow(j)}, SourceRow{c.VRow(j)}, c.pairs, group);
  }
}

// First and last UV rows unfiltered, inner rows blended in reading order;
// fewer than two rows are copied as they are.
template <class Group = NoUvGroups>
inline void WalkNv12ChromaDeinterlaced(const Nv12Chroma& c, const Group& group = {}) {
  const uint32_t rows = c.u.count;
  if (rows < 2) {
    WalkNv12Chroma(c, group);
    return;
  }
  ConvertUvRow(c.OutRow(0), SourceRow{c.URow(0)}, SourceRow{c.VRow(0)}, c.pairs, group);
  for (uint32_t j = 1; j + 1 < rows; ++j) {
    ConvertUvRow(c.OutRow(j), BlendedRows{c.URow(j - 1), c.URow(j), c.URow(j + 1)},
                 BlendedRows{c.VRow(j - 1), c.VRow(j), c.VRow(j + 1)}, c.pairs, group);
  }
  ConvertUvRow(c.OutRow(rows - 1), SourceRow{c.URow(rows - 1)}, SourceRow{c.VRow(rows - 1)},
               c.pairs, group);
}

template <CopyPlaneFunction Copy, class Group = NoUvGroups>
inline void ConvertToNv12(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                          const uint8_t* srcU, const uint8_t* srcV, int32_t srcStrideY,
                          int32_t srcStrideUV, uint32_t width, int32_t height,
                          const Group& group = {}) {
  Copy(dst, dstStride, srcY, srcStrideY, width, height);
  WalkNv12Chroma(Nv12Chroma(dst, dstStride, srcU, srcV, srcStrideUV, width, height), group);
}

// Below two UV rows there is nothing to blend across: the progressive result.
template <CopyPlaneFunction Copy, CopyPlaneFunction Deinterlace, class Group = NoUvGroups>
inline void ConvertToNv12Deinterlaced(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                                      const uint8_t* srcU, const uint8_t* srcV,
                                      int32_t srcStrideY, int32_t srcStrideUV, uint32_t width,
                                      int32_t height, const Group& group = {}) {
  if (RowCount(height) < 4) {
    ConvertToNv12<Copy>(dst, dstStride, srcY, srcU, srcV, srcStrideY, srcStrideUV, width, height,
                        group);
    return;
  }
  Deinterlace(dst, dstStride, srcY, srcStrideY, width, height);
  WalkNv12ChromaDeinterlaced(Nv12Chroma(dst, dstStride, srcU, srcV, srcStrideUV, width, height),
                             group);
}

}  // namespace
}  // namespace pelorin
