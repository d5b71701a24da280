// Scalar models of the converters from planar 4:2:0, written from their
// rules row by row, for tests to compute expected destinations
// independently of the walkers under test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/formats.h"
#include "support/yuv_models.h"

namespace pelorin::test {

// A planar 4:2:0 frame in top-down order: |height| luma rows of width
// bytes, |height| / 2 chroma rows of width / 2 bytes.
struct Yuv420Frame {
  uint32_t width = 0;
  uint32_t rows = 0;
  std::vector<uint8_t> y, u, v;

  Yuv420Frame(uint32_t w, uint32_t r) : width(w), rows(r) {
    y.assign(size_t(w) * r, 0);
    u.assign(size_t(w / 2) * (r / 2), 0);
    v.assign(size_t(w / 2) * (r / 2), 0);
  }
  uint32_t chromaWidth() const { return width / 2; }
  uint32_t chromaRows() const { return rows / 2; }
  uint8_t& Y(uint32_t i, uint32_t x) { return y[size_t(i) * width + x]; }
  uint8_t& U(uint32_t j, uint32_t k) { return u[size_t(j) * chromaWidth() + k]; }
  uint8_t& V(uint32_t j, uint32_t k) { return v[size_t(j) * chromaWidth() + k]; }
  uint8_t Y(uint32_t i, uint32_t x) const { return y[size_t(i) * width + x]; }
  uint8_t U(uint32_t j, uint32_t k) const { return u[size_t(j) * chromaWidth() + k]; }
  uint8_t V(uint32_t j, uint32_t k) const { return v[size_t(j) * chromaWidth() + k]; }
};

// Packs one pixel of a block writer's destination at out.
inline void RefStorePixel(Format d, uint8_t* out, int y, const Bgr& c, uint32_t threshold) {
  switch (d) {
    case Format::Rgb24:
      out[0] = uint8_t(c.b), out[1] = uint8_t(c.g), out[2] = uint8_t(c.r);
      break;
    case Format::Rgb32:
    case Format::Rgb32Luma:
    case Format::Rgb32LumaKey: {
      out[0] = uint8_t(c.b), out[1] = uint8_t(c.g), out[2] = uint8_t(c.r);
      int fourth = 0;
      if (d == Format::Rgb32Luma) fourth = y;
      if (d == Format::Rgb32LumaKey) fourth = (threshold > 255 || uint32_t(y) > threshold) ? 255 : 0;
      out[3] = uint8_t(fourth);
      break;
    }
    case Format::Rgb565: {
      unsigned w = (unsigned(c.r >> 3) << 11) | (unsigned(c.g >> 2) << 5) | unsigned(c.b >> 3);
      out[0] = uint8_t(w), out[1] = uint8_t(w >> 8);
      break;
    }
    case Format::Rgb555: {
      unsigned w = (unsigned(c.r >> 3) << 10) | (unsigned(c.g >> 3) << 5) | unsigned(c.b >> 3);
      out[0] = uint8_t(w), out[1] = uint8_t(w >> 8);
      break;
    }
    default: break;
  }
}

// Where the model writes destination row i of the picture (0 = top).
using RefRowAt = std::function<uint8_t*(uint32_t row)>;
// The colour of one pixel; SIMD tests may swap in the six-bit model for the
// pixels of their groups.
using RefColour = std::function<Bgr(int y, int u, int v, uint32_t column)>;

inline Bgr TableColour(int y, int u, int v, uint32_t) { return TableModel(y, u, v); }

// How a SIMD member splits each row pair: from the left, groups of
// groupPairs pixel pairs whose colour is the six-bit arithmetic, then the
// pairs left over, converted as the portable member converts them. In the
// first and last row pairs of a deinterlaced frame a group's chroma is the
// average of the two edge chroma rows; a member may keep those row pairs
// free of groups altogether.
struct SimdGroups {
  uint32_t groupPairs = 0;  // 0: no groups, the portable member
  bool groupsInEdgeRowPairs = true;
};

// Packed and RGB writers. `height` is the signed height; rows holds
// |height| picture rows, the model writes row i of the walk at
// rowAt(height < 0 ? |height| - 1 - i : i).
inline void RefBlockWriter(Format d, bool deinterlace, const Yuv420Frame& f, int32_t height,
                           uint32_t threshold, const RefRowAt& rowAt,
                           const RefColour& colour = TableColour, SimdGroups groups = {}) {
  const uint32_t n = f.width / 2, pairs = f.rows / 2;
  const bool filtered = deinterlace && pairs >= 2;
  const uint32_t groupedPairs = groups.groupPairs ? n / groups.groupPairs * groups.groupPairs : 0;
  auto isEdge = [&](uint32_t j) { return filtered && (j == 0 || j == pairs - 1); };
  auto inGroup = [&](uint32_t j, uint32_t k) {
    return k < groupedPairs && (groups.groupsInEdgeRowPairs || !isEdge(j));
  };
  auto luma = [&](uint32_t i, uint32_t x) -> int {
    if (!filtered || i == 0 || i == 2 * pairs - 1) return f.Y(i, x);
    return FieldBlendModel(f.Y(i - 1, x), f.Y(i, x), f.Y(i + 1, x));
  };
  auto chroma = [&](bool isU, uint32_t j, uint32_t k) -> int {
    auto c = [&](uint32_t row) -> int { return isU ? f.U(row, k) : f.V(row, k); };
    if (!filtered) return c(j);
    bool averaged = IsPacked(d) || inGroup(j, k);
    if (j == 0) return averaged ? RoundedAverageModel(c(0), c(1)) : c(0);
    if (j == pairs - 1) return averaged ? RoundedAverageModel(c(pairs - 2), c(pairs - 1)) : c(pairs - 2);
    return FieldBlendModel(c(j - 1), c(j), c(j + 1));
  };
  for (uint32_t i = 0; i < 2 * pairs; ++i) {
    uint8_t* out = rowAt(height < 0 ? f.rows - 1 - i : i);
    for (uint32_t k = 0; k < n; ++k) {
      int u = chroma(true, i / 2, k), v = chroma(false, i / 2, k);
      int y0 = luma(i, 2 * k), y1 = luma(i, 2 * k + 1);
      if (!IsPacked(d) && inGroup(i / 2, k)) {
        size_t bpp = PixelBytes(d);
        RefStorePixel(d, out + 2 * k * bpp, y0, SixBitModel(y0, u, v), threshold);
        RefStorePixel(d, out + (2 * k + 1) * bpp, y1, SixBitModel(y1, u, v), threshold);
        continue;
      }
      if (IsPacked(d)) {
        uint8_t* p = out + 4 * size_t(k);
        uint8_t bytes[4];
        switch (d) {
          case Format::Yuy2: bytes[0] = y0, bytes[1] = u, bytes[2] = y1, bytes[3] = v; break;
          case Format::Yvyu: bytes[0] = y0, bytes[1] = v, bytes[2] = y1, bytes[3] = u; break;
          case Format::Uyvy: bytes[0] = u, bytes[1] = y0, bytes[2] = v, bytes[3] = y1; break;
          default: bytes[0] = v, bytes[1] = y0, bytes[2] = u, bytes[3] = y1; break;
        }
        for (int b = 0; b < 4; ++b) p[b] = bytes[b];
      } else {
        size_t bpp = PixelBytes(d);
        RefStorePixel(d, out + 2 * k * bpp, y0, colour(y0, u, v, 2 * k), threshold);
        RefStorePixel(d, out + (2 * k + 1) * bpp, y1, colour(y1, u, v, 2 * k + 1), threshold);
      }
    }
  }
}

// An Rgb24 writer that walks the frame one row at a time: row i takes chroma
// row i / 2, except that the last row of an odd height takes the last
// chroma row the planes hold; with no chroma row nothing is written.
// Groups of groupPairs pairs by the six-bit arithmetic, then the table
// arithmetic.
inline void RefRgb24Rows(const Yuv420Frame& f, int32_t height, uint32_t groupPairs,
                         const RefRowAt& rowAt) {
  const uint32_t n = f.width / 2, chromaRows = f.chromaRows();
  if (chromaRows == 0) return;
  const uint32_t groupedPairs = n / groupPairs * groupPairs;
  for (uint32_t i = 0; i < f.rows; ++i) {
    uint8_t* out = rowAt(height < 0 ? f.rows - 1 - i : i);
    const uint32_t j = i / 2 < chromaRows ? i / 2 : chromaRows - 1;
    for (uint32_t x = 0; x < 2 * n; ++x) {
      int y = f.Y(i, x), u = f.U(j, x / 2), v = f.V(j, x / 2);
      Bgr c = x / 2 < groupedPairs ? SixBitModel(y, u, v) : TableModel(y, u, v);
      RefStorePixel(Format::Rgb24, out + 3 * size_t(x), y, c, 0);
    }
  }
}

// One plane copied, blended when asked: `rows` rows of rowBytes bytes read
// through readRow (in reading order), written at dst + r * dstStride.
inline void RefPlane(uint8_t* dst, ptrdiff_t dstStride, uint32_t rowBytes, uint32_t rows,
                     const std::function<const uint8_t*(uint32_t)>& readRow, bool blend) {
  for (uint32_t r = 0; r < rows; ++r) {
    for (uint32_t x = 0; x < rowBytes; ++x) {
      int c = readRow(r)[x];
      if (blend && r > 0 && r + 1 < rows) c = FieldBlendModel(readRow(r - 1)[x], c, readRow(r + 1)[x]);
      dst[r * dstStride + x] = uint8_t(c);
    }
  }
}

// Yv12, I420 and Nv12 into one buffer at dst with a positive dstStride. A
// negative height reads every plane from its last row upward. A
// deinterlacing member blends from 4 rows up and copies below that.
inline void RefPlaneWriter(Format d, bool deinterlace, const Yuv420Frame& f, int32_t height,
                           uint8_t* dst, ptrdiff_t dstStride) {
  const uint32_t rows = f.rows, crows = f.chromaRows(), cw = f.chromaWidth();
  const bool up = height < 0, blend = deinterlace && rows >= 4;
  auto lumaRow = [&](uint32_t r) { return f.y.data() + size_t(up ? rows - 1 - r : r) * f.width; };
  auto uRow = [&](uint32_t r) { return f.u.data() + size_t(up ? crows - 1 - r : r) * cw; };
  auto vRow = [&](uint32_t r) { return f.v.data() + size_t(up ? crows - 1 - r : r) * cw; };
  RefPlane(dst, dstStride, f.width, rows, lumaRow, blend);
  if (d == Format::Nv12) {
    uint8_t* uv = dst + ptrdiff_t((rows + 15) / 16 * 16) * dstStride;
    for (uint32_t j = 0; j < crows; ++j) {
      for (uint32_t k = 0; k < cw; ++k) {
        auto pick = [&](auto row) -> int {
          if (!blend || j == 0 || j + 1 == crows) return row(j)[k];
          return FieldBlendModel(row(j - 1)[k], row(j)[k], row(j + 1)[k]);
        };
        uv[j * dstStride + 2 * k] = uint8_t(pick(uRow));
        uv[j * dstStride + 2 * k + 1] = uint8_t(pick(vRow));
      }
    }
    return;
  }
  const ptrdiff_t a = ptrdiff_t(rows) * dstStride;
  using ReadRow = std::function<const uint8_t*(uint32_t)>;
  const bool vFirst = d == Format::Yv12;
  ReadRow first = vFirst ? ReadRow(vRow) : ReadRow(uRow);
  ReadRow second = vFirst ? ReadRow(uRow) : ReadRow(vRow);
  RefPlane(dst + a, dstStride / 2, cw, crows, first, blend);
  RefPlane(dst + a + a / 4, dstStride / 2, cw, crows, second, blend);
}

}  // namespace pelorin::test
