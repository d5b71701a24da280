// The models of accel_models.h: the arithmetic, one walker per family, and
// the members as thin calls of the walkers.
#include "support/accel_models.h"

namespace pelorin::test::models {
namespace {

uint8_t ClampToByte(int v) { return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v)); }
int Saturate16(int v) { return v < -32768 ? -32768 : (v > 32767 ? 32767 : v); }
// Keeps the low 16 bits and reads them as signed, so 40000 becomes -25536, as a 16-bit multiply
// that drops the high half does.
int Low16(int v) { return int16_t(uint16_t(v)); }

// Negating in unsigned arithmetic is defined for INT32_MIN too, where negating the signed value
// would overflow.
uint32_t RowCount(int32_t height) {
  return height < 0 ? 0u - uint32_t(height) : uint32_t(height);
}

// Row r of `rows` rows in reading order: from the last row upward when
// `upward`.
const uint8_t* ReadRow(const uint8_t* base, int32_t stride, uint32_t rows, uint32_t r,
                       bool upward) {
  // Of 4 rows read upward, row 0 is the one at index 3. The offset is signed so that a negative
  // stride works as well; r must be below rows.
  return base + ptrdiff_t(upward ? rows - 1 - r : r) * stride;
}

// Rounds down to whole groups: 11 pairs in groups of 4 give 8, and pairs 8 to 10 count as left
// over. A group size of 0 means that no pair is grouped.
uint32_t GroupedPairs(const Groups& groups, uint32_t pairs) {
  return groups.pairs ? pairs / groups.pairs * groups.pairs : 0;
}

// Bytes per pixel of a destination row; a plane's samples are one byte.
size_t RowPixelBytes(Format f) {
  switch (f) {
    case Format::Rgb24:
      return 3;
    case Format::Rgb32:
    case Format::Rgb32Luma:
    case Format::Rgb32LumaKey:
      return 4;
    case Format::Yuy2:
    case Format::Yvyu:
    case Format::Uyvy:
    case Format::Vyuy:
    case Format::Rgb565:
    case Format::Rgb555:
      return 2;
    default:
      return 1;
  }
}

// One pixel pair: the two lumas and the chroma they share.
struct Pair {
  // The walkers fill this by position, so reordering the members would silently swap luma and
  // chroma.
  uint8_t y0, u, y1, v;
};

// Byte positions of Y0, U, Y1 and V in a packed order's 4-byte group.
struct Lanes {
  int y0, u, y1, v;
};

// Used both for reading and for storing a group. Uyvy, for example, has U at byte 0, Y0 at 1, V at
// 2 and Y1 at 3; the default order is that of Yuy2.
Lanes LanesOf(Format f) {
  switch (f) {
    case Format::Yvyu:
      return {0, 3, 2, 1};
    case Format::Uyvy:
      return {1, 0, 3, 2};
    case Format::Vyuy:
      return {1, 2, 3, 0};
    default:
      return {0, 1, 2, 3};
  }
}

void StorePacked(Format to, uint8_t* group, const Pair& p) {
  const Lanes l = LanesOf(to);
  group[l.y0] = p.y0;
  group[l.u] = p.u;
  group[l.y1] = p.y1;
  group[l.v] = p.v;
}

// One RGB pixel in its destination layout; `fourth` is the last byte of
// the 32-bit layouts that carry one.
void StoreRgb(Format to, uint8_t* out, const Bgr& c, uint8_t fourth) {
  switch (to) {
    case Format::Rgb565:
    case Format::Rgb555: {
      // Red sits above the green bits, at bit 11 or 10: pure red becomes 0xF800 in 565 and 0x7C00
      // in 555. The word is stored low byte first whatever the host's byte order.
      const int greenBits = to == Format::Rgb565 ? 6 : 5;
      const unsigned word = (unsigned(c.r >> 3) << (5 + greenBits)) |
                            (unsigned(c.g >> (8 - greenBits)) << 5) | unsigned(c.b >> 3);
      out[0] = uint8_t(word);
      out[1] = uint8_t(word >> 8);
      return;
    }
    case Format::Rgb24:
      out[0] = c.b, out[1] = c.g, out[2] = c.r;
      return;
    default:
      out[0] = c.b, out[1] = c.g, out[2] = c.r, out[3] = fourth;
      return;
  }
}

// The fourth byte of a 32-bit pixel: 0, the pixel's luma, or its key.
uint8_t FourthByte(Format to, uint8_t y, bool inGroup, uint32_t threshold) {
  // Grouped pixels go through the model of the grouped key step, leftover ones through a plain
  // comparison. A threshold above 255 gives 255 in both.
  if (to == Format::Rgb32Luma) return y;
  if (to != Format::Rgb32LumaKey) return 0;
  if (inGroup) return LumaKeyGroupByte(y, threshold);
  return (threshold > 255 || y > threshold) ? 255 : 0;
}

// Pixels 2k and 2k + 1 of a row: a packed pair, or two RGB pixels that
// share the pair's chroma.
void StorePair(Format to, uint8_t* row, uint32_t k, const Pair& p, bool inGroup,
               const Groups& groups, uint32_t threshold) {
  // Packed output has no colour conversion, so the group only matters there through the averaging
  // already done by the caller.
  if (IsPacked(to)) {
    StorePacked(to, row + 4 * size_t(k), p);
    return;
  }
  // Pairs left over after the groups use the table arithmetic even when the groups use six-bit, so
  // the two parts of one row can differ slightly in colour.
  const Colour colour = inGroup ? groups.colour : Colour::Table;
  const size_t bytes = RowPixelBytes(to);
  uint8_t* out = row + 2 * size_t(k) * bytes;
  StoreRgb(to, out, ToBgr(colour, p.y0, p.u, p.v), FourthByte(to, p.y0, inGroup, threshold));
  StoreRgb(to, out + bytes, ToBgr(colour, p.y1, p.u, p.v),
           FourthByte(to, p.y1, inGroup, threshold));
}

}  // namespace

// ---------------------------------------------------------------------------
// Arithmetic.

Bgr TableBgr(uint8_t y, uint8_t u, uint8_t v) {
  // Factors carry 13 fraction bits, and the shift floors before the clamp. Neutral luma 235 gives
  // 9535 * 219 >> 13 = 254.
  const int t = 9535 * (y - 16);
  return {ClampToByte((t + 16531 * (u - 128)) >> 13),
          ClampToByte((t - (3203 * (u - 128) + 6660 * (v - 128))) >> 13),
          ClampToByte((t + 13074 * (v - 128)) >> 13)};
}

// Factors carry 6 fraction bits in 16-bit lanes. Neutral luma 235 gives 74 * 219 >> 6 = 253, one
// below the table's 254, so the two kinds of arithmetic must not be exchanged.
Bgr SixBitBgr(uint8_t y, uint8_t u, uint8_t v) {
  const int uu = Saturate16(u - 128), vv = Saturate16(v - 128);
  const int blue = Low16(uu * 129), red = Low16(vv * 102);
  const int green = Saturate16(Low16(uu * 25) + Low16(vv * 52));
  const int luma = Low16(Saturate16(y - 16) * 74);
  // The sum must saturate, not wrap: for y = 255 and u = 255, 17686 + 16383 = 34069 exceeds 32767
  // and would wrap to a negative value, turning full blue into 0.
  return {ClampToByte(Saturate16(luma + blue) >> 6), ClampToByte(Saturate16(luma - green) >> 6),
          ClampToByte(Saturate16(luma + red) >> 6)};
}

Bgr ToBgr(Colour colour, uint8_t y, uint8_t u, uint8_t v) {
  return colour == Colour::SixBit ? SixBitBgr(y, u, v) : TableBgr(y, u, v);
}

uint8_t LumaKeyGroupByte(uint8_t y, uint32_t threshold) {
  if (threshold > 255) return 255;
  const uint8_t key = uint8_t(threshold);
  // Both halves are below 128, so the signed comparison is exact.
  const bool halfAbove = int8_t(y >> 1) > int8_t(key >> 1);
  // Halving hides the lowest bit, and the difference test restores it. For key 100, y = 101 has
  // equal halves but differs by 1, and y = 102 has the greater half; together the tests amount to
  // y > key.
  const uint8_t difference = y > key ? uint8_t(y - key) : 0;
  return (halfAbove || difference == 1) ? 255 : 0;
}

// Counts every pixel of the width, whereas the pair walkers write whole pairs: at width 5 an Rgb24
// row has 15 bytes, of which 12 are written.
size_t RowBytes(Format f, uint32_t width) { return RowPixelBytes(f) * width; }

// ---------------------------------------------------------------------------
// Planar 4:2:0 to packed 4:2:2 and RGB.

void Yuv420ToBlocks(Format to, bool deinterlace, const Groups& groups, uint8_t* dst,
                    int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,
                    const uint8_t* srcV, int32_t srcStrideY, int32_t srcStrideUV,
                    uint32_t width, int32_t height, uint32_t threshold) {
  // An odd last row or column has no full chroma partner and is dropped. Filtering needs at least
  // two row pairs, so that an edge pair has a neighbour to average with.
  const uint32_t rows = RowCount(height), rowPairs = rows / 2, pairs = width >> 1;
  const uint32_t grouped = GroupedPairs(groups, pairs);
  const bool filtered = deinterlace && rowPairs >= 2;
  // With no row pairs this wraps around, but then the loop below does not run and the value is not
  // used.
  const uint32_t last = rowPairs - 1;
  auto luma = [&](uint32_t i, uint32_t x) { return srcY[ptrdiff_t(i) * srcStrideY + x]; };
  for (uint32_t i = 0; i < 2 * rowPairs; ++i) {
    const uint32_t j = i / 2;
    // A negative height flips the picture at the destination here. With 5 rows, source row 0 goes
    // to row 4, and the dropped odd row leaves row 0 unwritten.
    uint8_t* out = dst + ptrdiff_t(height < 0 ? rows - 1 - i : i) * dstStride;
    for (uint32_t k = 0; k < pairs; ++k) {
      const bool inGroup = k < grouped;
      const Averaging a = inGroup ? groups.averaging : Averaging::Rounding;
      // Packed writers, and the groups of every writer, average the two
      // chroma rows of an edge row pair; the RGB writers' pairs left over
      // take one row unfiltered, the second-to-last for the last pair.
      const bool averagedEdges = IsPacked(to) || inGroup;
      auto chroma = [&](const uint8_t* plane) -> uint8_t {
        auto c = [&](uint32_t row) { return plane[ptrdiff_t(row) * srcStrideUV + k]; };
        // Without filtering, both rows of a pair take the same chroma row. With it, chroma blends
        // over neighbouring row pairs, so j and not i picks the rows.
        if (!filtered) return c(j);
        if (j == 0) return averagedEdges ? Average(a, c(0), c(1)) : c(0);
        if (j == last) return averagedEdges ? Average(a, c(last - 1), c(last)) : c(last - 1);
        return Blend(a, c(j - 1), c(j), c(j + 1));
      };
      auto filteredLuma = [&](uint32_t x) -> uint8_t {
        // The first and last luma rows lack a neighbour on one side and pass as they are. With 8
        // rows, last is 3 and the final row is 2 * 3 + 1 = 7.
        if (!filtered || i == 0 || i == 2 * last + 1) return luma(i, x);
        return Blend(a, luma(i - 1, x), luma(i, x), luma(i + 1, x));
      };
      // The order is that of Pair: Y0, U, Y1, V.
      const Pair p{filteredLuma(2 * k), chroma(srcU), filteredLuma(2 * k + 1), chroma(srcV)};
      StorePair(to, out, k, p, inGroup, groups, threshold);
    }
  }
}

// ---------------------------------------------------------------------------
// Plane copies and the plane destinations.

void CopyPlane(bool deinterlace, const ByteGroups& groups, uint8_t* dst, int32_t dstStride,
               const uint8_t* src, int32_t srcStride, uint32_t rowBytes, int32_t height) {
  const uint32_t rows = RowCount(height);
  // Groups are counted in bytes here, not pairs: 20 bytes in groups of 8 leave columns 16 to 19 to
  // the rounding average.
  const uint32_t grouped = groups.bytes ? rowBytes / groups.bytes * groups.bytes : 0;
  // The flip happens on the reading side, so the output runs from its first row downward.
  auto in = [&](uint32_t r) { return ReadRow(src, srcStride, rows, r, height < 0); };
  for (uint32_t r = 0; r < rows; ++r) {
    uint8_t* out = dst + ptrdiff_t(r) * dstStride;
    const bool inner = deinterlace && r > 0 && r + 1 < rows;
    for (uint32_t x = 0; x < rowBytes; ++x) {
      const Averaging a = x < grouped ? groups.averaging : Averaging::Rounding;
      // The blend reads three source rows and no output, so an already blended row does not feed
      // into the next one.
      out[x] = inner ? Blend(a, in(r - 1)[x], in(r)[x], in(r + 1)[x]) : in(r)[x];
    }
  }
}

// The deinterlacing plane members blend from 4 rows up, two chroma rows
// per plane; below that every plane is copied as it is.
void Yuv420ToPlanes(Format to, bool deinterlace, const ByteGroups& luma, uint8_t* dst,
                    int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,
                    const uint8_t* srcV, int32_t srcStrideY, int32_t srcStrideUV,
                    uint32_t width, int32_t height) {
  const uint32_t rows = RowCount(height);
  // The decision is made once from the luma rows and handed to the chroma planes. With 4 rows a
  // chroma plane has 2, neither of them an inner one, so chroma is still copied.
  const bool blend = deinterlace && rows >= 4;
  CopyPlane(blend, luma, dst, dstStride, srcY, srcStrideY, width, height);
  if (to == Format::Nv12) {
    // U, V pairs after the luma rows rounded up to 16, blended by rounding
    // in every column; a negative height flips them with the luma rows.
    uint8_t* uv = dst + ptrdiff_t((rows + 15) & ~15u) * dstStride;
    const uint32_t chromaRows = rows / 2;
    for (uint32_t j = 0; j < chromaRows; ++j) {
      for (uint32_t k = 0; k < (width >> 1); ++k) {
        auto sample = [&](const uint8_t* plane) -> uint8_t {
          auto c = [&](uint32_t r) {
            // The flip is counted within the chroma rows, so the last chroma row becomes the
            // first.
            return ReadRow(plane, srcStrideUV, chromaRows, r, height < 0)[k];
          };
          const bool inner = blend && j > 0 && j + 1 < chromaRows;
          return inner ? Blend(Averaging::Rounding, c(j - 1), c(j), c(j + 1)) : c(j);
        };
        uv[ptrdiff_t(j) * dstStride + 2 * k] = sample(srcU);
        uv[ptrdiff_t(j) * dstStride + 2 * k + 1] = sample(srcV);
      }
    }
    return;
  }
  // Each chroma plane uses half the stride and half the rows, so a quarter of the luma bytes
  // separates the two starts when rows and stride are even.
  const ptrdiff_t lumaBytes = ptrdiff_t(rows) * dstStride;
  // Yv12 stores V before U; the other planar order stores U first.
  const uint8_t* first = to == Format::Yv12 ? srcV : srcU;
  const uint8_t* second = to == Format::Yv12 ? srcU : srcV;
  // Halving keeps the sign, so the chroma planes flip along with the luma. The division cuts
  // toward zero, -5 to -2, and agrees with the row count's 5 / 2.
  CopyPlane(blend, luma, dst + lumaBytes, dstStride / 2, first, srcStrideUV, width >> 1,
            height / 2);
  CopyPlane(blend, luma, dst + lumaBytes + lumaBytes / 4, dstStride / 2, second, srcStrideUV,
            width >> 1, height / 2);
}

size_t PlaneBufferBytes(Format f, uint32_t width, uint32_t rows, int32_t dstStride) {
  const size_t stride = size_t(dstStride), chromaRows = rows / 2;
  // For 20 rows at stride 32 this is 32 * 32 + 10 * 32 = 1344 bytes, padding rows included. The
  // stride must not be negative, because it is converted to an unsigned size.
  if (f == Format::Nv12) return (size_t(rows + 15) & ~size_t(15)) * stride + chromaRows * stride;
  const size_t lumaBytes = rows * stride;
  const size_t end = lumaBytes + lumaBytes / 4 + chromaRows * (stride / 2);
  // With no rows there is nothing after the luma, and the size falls back to half a row's samples
  // so that the buffer is not empty for widths from 2 up.
  return end > lumaBytes ? end : lumaBytes + (width >> 1);
}

// ---------------------------------------------------------------------------
// Packed 4:2:2 sources.

void PackedToRows(Format from, Format to, bool deinterlace, const Groups& groups, uint8_t* dst,
                  int32_t dstStride, const uint8_t* src, int32_t srcStride, uint32_t width,
                  int32_t height) {
  const uint32_t rows = RowCount(height), pairs = width >> 1;
  const uint32_t grouped = GroupedPairs(groups, pairs);
  const Lanes lanes = LanesOf(from);
  // Read upward for a negative height, so the neighbours of a blended row are also taken in the
  // flipped order.
  auto in = [&](uint32_t r) { return ReadRow(src, srcStride, rows, r, height < 0); };
  for (uint32_t r = 0; r < rows; ++r) {
    uint8_t* out = dst + ptrdiff_t(r) * dstStride;
    const bool inner = deinterlace && r > 0 && r + 1 < rows;
    for (uint32_t k = 0; k < pairs; ++k) {
      const bool inGroup = k < grouped;
      const Averaging a = inGroup ? groups.averaging : Averaging::Rounding;
      auto byte = [&](int lane) -> uint8_t {
        // The same byte position is read in all three rows, so luma blends with luma and a chroma
        // sample with its own kind.
        const size_t x = 4 * size_t(k) + lane;
        return inner ? Blend(a, in(r - 1)[x], in(r)[x], in(r + 1)[x]) : in(r)[x];
      };
      // These members take no threshold, so the key argument is fixed at 0.
      StorePair(to, out, k, {byte(lanes.y0), byte(lanes.u), byte(lanes.y1), byte(lanes.v)},
                inGroup, groups, 0);
    }
  }
}

// The rows of whole row pairs take part; the first and last of them pass
// unblended. Below 4 rows nothing is blended and the chroma average
// rounds, as the progressive member does.
void PackedToYuv420(Format from, bool deinterlace, const Groups& groups, uint8_t* dstY,
                    uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY, int32_t dstStrideUV,
                    const uint8_t* src, int32_t srcStride, uint32_t width, int32_t height) {
  const uint32_t rows = RowCount(height), used = rows & ~1u, pairs = width >> 1;
  const uint32_t grouped = GroupedPairs(groups, pairs);
  const bool filtered = deinterlace && used >= 4;
  const Lanes lanes = LanesOf(from);
  // The flip counts from the full row count, not from the rows used: with 5 rows and a negative
  // height, rows 4 to 1 are read and row 0 is the one left out.
  auto in = [&](uint32_t r) { return ReadRow(src, srcStride, rows, r, height < 0); };
  for (uint32_t j = 0; j < used / 2; ++j) {
    for (uint32_t k = 0; k < pairs; ++k) {
      // Without filtering, the grouped pairs round as well, whatever averaging the group names.
      const Averaging a = filtered && k < grouped ? groups.averaging : Averaging::Rounding;
      auto pair = [&](uint32_t r) {
        const bool inner = filtered && r > 0 && r + 1 < used;
        auto byte = [&](int lane) -> uint8_t {
          const size_t x = 4 * size_t(k) + lane;
          return inner ? Blend(a, in(r - 1)[x], in(r)[x], in(r + 1)[x]) : in(r)[x];
        };
        return Pair{byte(lanes.y0), byte(lanes.u), byte(lanes.y1), byte(lanes.v)};
      };
      // Both rows are blended first, and their chroma is averaged afterwards. The rounding steps
      // make the reverse order give other values.
      const Pair upper = pair(2 * j), lower = pair(2 * j + 1);
      uint8_t* y0 = dstY + ptrdiff_t(2 * j) * dstStrideY + 2 * k;
      uint8_t* y1 = y0 + dstStrideY;
      y0[0] = upper.y0, y0[1] = upper.y1, y1[0] = lower.y0, y1[1] = lower.y1;
      dstU[ptrdiff_t(j) * dstStrideUV + k] = Average(a, upper.u, lower.u);
      dstV[ptrdiff_t(j) * dstStrideUV + k] = Average(a, upper.v, lower.v);
    }
  }
}

// ---------------------------------------------------------------------------
// Nv12 sources.

Nv12FieldAreas Nv12FieldsLayout(uint32_t rows) {
  const uint32_t rows32 = (rows + 31) & ~31u;
  const uint32_t chroma32 = (rows32 / 2 + 31) & ~31u;
  return {0, rows32 / 2, rows32, rows32 + chroma32 / 2, 2 * (rows / 4), rows / 4};
}

uint32_t Nv12SourceRows(Format f, uint32_t rows) {
  if (f == Format::Nv12) return rows + rows / 2;
  // The buffer ends after the rows read from the second chroma field. Below 4 rows no chroma row
  // is read, and the source needs no rows at all.
  const Nv12FieldAreas a = Nv12FieldsLayout(rows);
  return a.chromaRowsRead ? a.field2Chroma + a.chromaRowsRead : 0;
}

void Nv12ToRgb24(Format from, const Groups& groups, uint8_t* dst, int32_t dstStride,
                 const uint8_t* src, int32_t srcStride, uint32_t width, int32_t height) {
  const uint32_t rows = RowCount(height), pairs = width >> 1;
  const uint32_t grouped = GroupedPairs(groups, pairs);
  // Luma and chroma share one buffer and one stride, so a single row index reaches both.
  auto at = [&](uint32_t row) { return src + ptrdiff_t(row) * srcStride; };
  auto out = [&](uint32_t i) { return dst + ptrdiff_t(height < 0 ? rows - 1 - i : i) * dstStride; };
  // Two luma rows with the chroma row that covers them.
  auto rowPair = [&](uint32_t lumaRow, uint32_t chromaRow, uint32_t out0, uint32_t out1) {
    const uint8_t* chroma = at(chromaRow);
    for (uint32_t k = 0; k < pairs; ++k) {
      // Chroma is interleaved, U at the even byte and V at the odd one, and serves both luma rows
      // of the pair.
      const uint8_t u = chroma[2 * k], v = chroma[2 * k + 1];
      for (uint32_t row = 0; row < 2; ++row) {
        const uint8_t* luma = at(lumaRow + row);
        StorePair(Format::Rgb24, out(row ? out1 : out0), k, {luma[2 * k], u, luma[2 * k + 1], v},
                  k < grouped, groups, 0);
      }
    }
  };
  if (from == Format::Nv12) {
    // Here the chroma follows directly after the luma rows, without the rounding up to 16 that the
    // Nv12 destination uses.
    for (uint32_t j = 0; j < rows / 2; ++j) rowPair(2 * j, rows + j, 2 * j, 2 * j + 1);
    return;
  }
  const Nv12FieldAreas a = Nv12FieldsLayout(rows);
  // Each field fills alternate output rows. For field 1 and j = 1, its luma rows 2 and 3 go to
  // rows 5 and 7 and share its chroma row 1. With 10 rows, two chroma rows per field are read and
  // rows 8 and 9 stay unwritten.
  for (uint32_t field = 0; field < 2; ++field) {
    const uint32_t luma = field ? a.field2Luma : a.field1Luma;
    const uint32_t chroma = field ? a.field2Chroma : a.field1Chroma;
    for (uint32_t j = 0; j < a.chromaRowsRead; ++j)
      rowPair(luma + 2 * j, chroma + j, 4 * j + field, 4 * j + 2 + field);
  }
}

// ---------------------------------------------------------------------------
// The members.

#define YUV420_ARGS dst, dstStride, srcY, srcU, srcV, srcStrideY, srcStrideUV, width, height
// These lists name the parameters of the functions generated below, so they expand correctly only
// inside such a body.
#define TO_YUV420_ARGS dstY, dstU, dstV, dstStrideY, dstStrideUV, src, srcStride, width, height
#define ROWS_ARGS dst, dstStride, src, srcStride, width, height
// A packed 4:2:2 pixel takes two bytes, so the width is passed on as a row length in bytes, which
// is what CopyPlane expects.
#define PACKED_COPY_ARGS dst, dstStride, src, srcStride, 2 * width, height

// The member list is included twice. In this first pass an entry becomes a function definition,
// which uses the name and the body and ignores the other columns.
#define PELORIN_MODEL_FROM_YUV420(name, isa, from, to, deinterlace, group, minHeight, positive, \
                                  twin, same, forwards, body)                               \
  void name(uint8_t* dst, int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,        \
            const uint8_t* srcV, int32_t srcStrideY, int32_t srcStrideUV, uint32_t width,     \
            int32_t height) {                                                                 \
    body;                                                                                     \
  }
// The same as above with a trailing threshold, which gives the function its own pointer type and
// its own slot in the table.
#define PELORIN_MODEL_FROM_YUV420_KEY(name, isa, from, to, deinterlace, group, minHeight,      \
                                      positive, twin, same, forwards, body)                   \
  void name(uint8_t* dst, int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,        \
            const uint8_t* srcV, int32_t srcStrideY, int32_t srcStrideUV, uint32_t width,     \
            int32_t height, uint32_t threshold) {                                             \
    body;                                                                                     \
  }
#define PELORIN_MODEL_TO_YUV420(name, isa, from, to, deinterlace, group, minHeight, positive,  \
                                twin, same, forwards, body)                                   \
  void name(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,                 \
            int32_t dstStrideUV, const uint8_t* src, int32_t srcStride, uint32_t width,       \
            int32_t height) {                                                                 \
    body;                                                                                     \
  }
#define PELORIN_MODEL_ROWS(name, isa, from, to, deinterlace, group, minHeight, positive, twin, \
                           same, forwards, body)                                              \
  void name(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,          \
            uint32_t width, int32_t height) {                                                 \
    body;                                                                                     \
  }
#include "support/accel_models_members.inc"
#undef PELORIN_MODEL_FROM_YUV420
#undef PELORIN_MODEL_FROM_YUV420_KEY
#undef PELORIN_MODEL_TO_YUV420
#undef PELORIN_MODEL_ROWS

// Second pass: the same entries become table rows. The brace opened here is closed by the four
// macros that use this one, after they add the function pointers. The name is turned into a
// string, so the lookup key and the function cannot drift apart.
#define PELORIN_MODEL_ENTRY(name, isa, from, to, deinterlace, group, minHeight, positive, twin, \
                            same, forwards)                                                   \
  MemberModel {                                                                               \
    #name, Isa::isa, Format::from, Format::to, deinterlace, group, minHeight, positive, twin,  \
        same, forwards
// The four macros could be defined anew because they were undefined after the first pass. Each
// puts the function in the slot for its own signature and null in the other three, so the non-null
// slot tells how to call the member.
#define PELORIN_MODEL_FROM_YUV420(name, isa, from, to, deinterlace, group, minHeight, positive, \
                                  twin, same, forwards, body)                                 \
  PELORIN_MODEL_ENTRY(name, isa, from, to, deinterlace, group, minHeight, positive, twin, same, \
                      forwards), name, nullptr, nullptr, nullptr },
#define PELORIN_MODEL_FROM_YUV420_KEY(name, isa, from, to, deinterlace, group, minHeight,      \
                                      positive, twin, same, forwards, body)                   \
  PELORIN_MODEL_ENTRY(name, isa, from, to, deinterlace, group, minHeight, positive, twin, same, \
                      forwards), nullptr, name, nullptr, nullptr },
#define PELORIN_MODEL_TO_YUV420(name, isa, from, to, deinterlace, group, minHeight, positive,  \
                                twin, same, forwards, body)                                   \
  PELORIN_MODEL_ENTRY(name, isa, from, to, deinterlace, group, minHeight, positive, twin, same, \
                      forwards), nullptr, nullptr, name, nullptr },
#define PELORIN_MODEL_ROWS(name, isa, from, to, deinterlace, group, minHeight, positive, twin, \
                           same, forwards, body)                                              \
  PELORIN_MODEL_ENTRY(name, isa, from, to, deinterlace, group, minHeight, positive, twin, same, \
                      forwards), nullptr, nullptr, nullptr, name },

// The table is a local static, built on the first call, so the span and pointers into it stay
// valid for the rest of the program. The functions must be defined before it, which fixes the
// order of the two passes.
std::span<const MemberModel> MemberModels() {
  static const MemberModel kModels[] = {
#include "support/accel_models_members.inc"
  };
  return kModels;
}

// Searches in list order and compares the text exactly. The result points into the static table
// and needs no freeing; an unknown name gives null, which the caller has to check.
const MemberModel* FindMemberModel(std::string_view name) {
  for (const MemberModel& m : MemberModels()) {
    if (name == m.name) return &m;
  }
  return nullptr;
}

}  // namespace pelorin::test::models
