// The walkers of every converter from planar 4:2:0 on the row protocol of
// pixel/core/row_protocol.h: the frame geometry, the row pairs (or single
// rows) with their chroma taps, the deinterlacing chroma rule and the
// destination writers. A member picks a writer, a walk and, in the SIMD
// files, a group kernel.
//
// Internal linkage throughout: files built for different instruction sets
// include this header, and each must get its own copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "pixel/core/rgb_pixels.h"
#include "pixel/core/row_protocol.h"
#include "pixel/core/signed_rows.h"
#include "pixel/core/yuv_arith.h"
#include "pixel/planar/planar_convert.h"

namespace pelorin {
namespace {

using CopyPlaneFunction = void (*)(uint8_t*, int32_t, const uint8_t*, int32_t, uint32_t, int32_t);

// ---------------------------------------------------------------------------
// Row sets: a row pair (its two destination rows, the luma taps of each and
// the chroma taps both share), or one destination row with its own chroma.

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

// One plane of a chroma row of U, V byte pairs (Nv12): the U tap starts at
// the row, the V tap one byte later.
struct InterleavedChroma {
  const uint8_t* row;
  uint8_t operator[](size_t k) const { return row[2 * k]; }
};

// ---------------------------------------------------------------------------
// The frame as the block writers see it.

struct PlanarFrame {
  uint8_t* dst;
  ptrdiff_t dstStride;
  RowWalk luma;       // top-down whatever the sign of the height
  const uint8_t* u;
  const uint8_t* v;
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
        luma(SourceRows(y_, strideY_, static_cast<int32_t>(RowCount(height)))),
        u(u_),
        v(v_),
        strideUV(strideUV_),
        rows(RowCount(height)),
        rowPairs(RowCount(height) / 2),
        pairs(width >> 1),
        upward(height < 0) {}

  uint8_t* DstRow(uint32_t i) const {
    uint32_t row = upward ? rows - 1 - i : i;
    return dst + static_cast<ptrdiff_t>(row) * dstStride;
  }
  const uint8_t* LumaRow(uint32_t i) const { return RowAt(luma, i); }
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

// What a group kernel needs of a packed order: whether each pair starts
// with its luma byte, and whether U comes before V.
template <class Writer>
struct PackedOrder;
template <int kY0, int kU, int kY1, int kV>
struct PackedOrder<PackedWriter<kY0, kU, kY1, kV>> {
  static constexpr bool kLumaFirst = kY0 == 0;
  static constexpr bool kUFirst = kU < kV;
};

using Yuy2Writer = PackedWriter<0, 1, 2, 3>;
using YvyuWriter = PackedWriter<0, 3, 2, 1>;
using UyvyWriter = PackedWriter<1, 0, 3, 2>;
using VyuyWriter = PackedWriter<1, 2, 3, 0>;

// The fourth byte of a 32-bit pixel beyond the packer's 0.
struct ZeroFourthByte {
  void Set(uint8_t*, uint8_t) const {}
};
struct LumaFourthByte {
  void Set(uint8_t* out, uint8_t y) const { out[3] = y; }
};
// 255 above the threshold, else 0; a threshold past 255 gives 255 everywhere.
struct LumaKeyFourthByte {
  uint32_t threshold;
  void Set(uint8_t* out, uint8_t y) const { out[3] = (threshold > 255 || y > threshold) ? 255 : 0; }
};

// RGB pixels through one of the packers of pixel/core/rgb_pixels.h.
template <class Pixels, class Fourth = ZeroFourthByte>
struct RgbWriter {
  using ChromaEdges = RgbChromaEdges;
  static constexpr size_t kPairBytes = 2 * Pixels::kBytes;
  Fourth fourth;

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
    StoreTablePixel<Pixels>(out, y0, chroma);
    fourth.Set(out, y0);
    StoreTablePixel<Pixels>(out + Pixels::kBytes, y1, chroma);
    fourth.Set(out + Pixels::kBytes, y1);
  }
};

using Rgb32Writer = RgbWriter<Rgb32Pixels>;
using Rgb24Writer = RgbWriter<Rgb24Pixels>;
using Rgb565Writer = RgbWriter<Rgb565Pixels>;
using Rgb555Writer = RgbWriter<Rgb555Pixels>;
using Rgb32LumaWriter = RgbWriter<Rgb32Pixels, LumaFourthByte>;
using Rgb32LumaKeyWriter = RgbWriter<Rgb32Pixels, LumaKeyFourthByte>;

// ---------------------------------------------------------------------------
// Chroma of row pair j, known from the pairing of its luma taps: both rows
// unfiltered (progressive, or fewer than two row pairs to blend across)
// take chroma row j as it is; when deinterlacing, the first and last row
// pairs take the writer's edge chroma and the inner ones chroma blended
// across row pairs.
template <class Edges, class Luma0, class Luma1, class Fn>
inline void ChromaView(const PlanarFrame& f, uint32_t j, Fn&& fn) {
  constexpr bool kUpperPasses = std::is_same_v<Luma0, SourceRow>;
  constexpr bool kLowerPasses = std::is_same_v<Luma1, SourceRow>;
  if constexpr (kUpperPasses && kLowerPasses) {
    fn(SourceRow{f.URow(j)}, SourceRow{f.VRow(j)});
  } else if constexpr (kUpperPasses) {
    fn(Edges::First(f.URow(0), f.URow(1)), Edges::First(f.VRow(0), f.VRow(1)));
  } else if constexpr (kLowerPasses) {
    fn(Edges::Last(f.URow(j - 1), f.URow(j)), Edges::Last(f.VRow(j - 1), f.VRow(j)));
  } else {
    fn(BlendedRows{f.URow(j - 1), f.URow(j), f.URow(j + 1)},
       BlendedRows{f.VRow(j - 1), f.VRow(j), f.VRow(j + 1)});
  }
}

// Row pairs top-down in the source, luma through the row filter over the
// rows of whole row pairs; an odd last column and an odd last row are
// neither read nor written.
template <class Filter, class Writer, class Kernel = NoGroups>
inline void WalkRowPairs(const PlanarFrame& f, const Writer& writer, const Kernel& kernel = {}) {
  using Edges = typename Writer::ChromaEdges;
  const uint32_t used = 2 * f.rowPairs;
  for (uint32_t j = 0; j < f.rowPairs; ++j) {
    uint8_t* dst0 = f.DstRow(2 * j);
    uint8_t* dst1 = f.DstRow(2 * j + 1);
    Filter::ViewPair(f.luma, used, 2 * j, [&](const auto& luma0, const auto& luma1) {
      using Luma0 = std::decay_t<decltype(luma0)>;
      using Luma1 = std::decay_t<decltype(luma1)>;
      ChromaView<Edges, Luma0, Luma1>(f, j, [&](const auto& u, const auto& v) {
        using Set = RowPair<Luma0, Luma1, std::decay_t<decltype(u)>>;
        ConvertRow(kernel, writer, Set{dst0, dst1, luma0, luma1, u, v}, f.pairs);
      });
    });
  }
}

// One row at a time, each with the chroma row of its row pair, so an odd
// last row is converted too. That row would take a chroma row the planes do
// not hold; it takes the last one they do. A single row has no chroma at
// all and is left untouched.
template <class Writer, class Kernel = NoGroups>
inline void WalkRows(const PlanarFrame& f, const Writer& writer, const Kernel& kernel = {}) {
  if (f.rowPairs == 0) return;
  for (uint32_t i = 0; i < f.rows; ++i) {
    const uint32_t j = i / 2 < f.rowPairs ? i / 2 : f.rowPairs - 1;
    SingleRow<SourceRow, SourceRow> row{f.DstRow(i), {f.LumaRow(i)}, {f.URow(j)}, {f.VRow(j)}};
    ConvertRow(kernel, writer, row, f.pairs);
  }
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

// One row of U, V byte pairs from a U tap and a V tap.
template <class UTap, class VTap>
struct UvRow {
  uint8_t* out;
  UTap u;
  VTap v;
  template <class Writer>
  void Leftover(const Writer& writer, size_t k) const {
    writer.Pair(out, u, v, k);
  }
};

struct UvWriter {
  template <class UTap, class VTap>
  void Pair(uint8_t* out, const UTap& u, const VTap& v, size_t k) const {
    out[2 * k] = u[k];
    out[2 * k + 1] = v[k];
  }
};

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
};

// Every UV row through the row filter: when deinterlacing, the first and
// last rows unfiltered and the inner ones blended in reading order.
template <class Filter, class Kernel = NoGroups>
inline void WalkNv12Chroma(const Nv12Chroma& c, const Kernel& kernel = {}) {
  for (uint32_t j = 0; j < c.u.count; ++j) {
    Filter::View(c.u, c.u.count, j, [&](const auto& u) {
      Filter::View(c.v, c.v.count, j, [&](const auto& v) {
        using Set = UvRow<std::decay_t<decltype(u)>, std::decay_t<decltype(v)>>;
        ConvertRow(kernel, UvWriter{}, Set{c.OutRow(j), u, v}, c.pairs);
      });
    });
  }
}

template <CopyPlaneFunction Copy, class Kernel = NoGroups>
inline void ConvertToNv12(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                          const uint8_t* srcU, const uint8_t* srcV, int32_t srcStrideY,
                          int32_t srcStrideUV, uint32_t width, int32_t height,
                          const Kernel& kernel = {}) {
  Copy(dst, dstStride, srcY, srcStrideY, width, height);
  WalkNv12Chroma<Progressive>(Nv12Chroma(dst, dstStride, srcU, srcV, srcStrideUV, width, height),
                              kernel);
}

// Below two UV rows there is nothing to blend across: the progressive result.
template <CopyPlaneFunction Copy, CopyPlaneFunction Deinterlace, class Kernel = NoGroups>
inline void ConvertToNv12Deinterlaced(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                                      const uint8_t* srcU, const uint8_t* srcV,
                                      int32_t srcStrideY, int32_t srcStrideUV, uint32_t width,
                                      int32_t height, const Kernel& kernel = {}) {
  if (RowCount(height) < 4) {
    ConvertToNv12<Copy>(dst, dstStride, srcY, srcU, srcV, srcStrideY, srcStrideUV, width, height,
                        kernel);
    return;
  }
  Deinterlace(dst, dstStride, srcY, srcStrideY, width, height);
  WalkNv12Chroma<Deinterlaced>(Nv12Chroma(dst, dstStride, srcU, srcV, srcStrideUV, width, height),
                               kernel);
}

}  // namespace
}  // namespace pelorin
