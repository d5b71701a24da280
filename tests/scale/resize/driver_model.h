// A per-pixel model of ResizeImage for modes 0, 1, 2 and 5 on every pixel-size
// pair, written from the drivers' rules: each destination pixel's row and
// column are classed from their own table entries (before, inside or past
// the source) and the forced last column and row, and the formula of the
// kernel that draws that class is applied.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "scale/resize/reference.h"

namespace pelorin::test {

enum class Family { Rgb32, Rgb24, Rgb24To32, Rgb32To24, Gray8 };

struct ModelImage {
  const uint8_t* data;
  int32_t pitch;
  uint32_t width, height, bytes;
};

// The 8-bit resizer's own tables, entry by entry.
inline RefTable RefGray8Table(uint32_t dstCount, uint32_t n, double step, uint32_t mode, bool rows) {
  RefTable t;
  t.entries.resize(dstCount);
  t.firstAfter = dstCount;
  const double last = static_cast<double>(n) - 1;
  auto inner = [](double p) {
    long long idx = static_cast<long long>(std::trunc(p));
    double f = p - idx;
    return RefEntry{Side::Inner, static_cast<uint32_t>(idx), f <= 0 ? 0u : RefRound(f), true};
  };
  if (rows && mode == 5) {
    const double lastH = static_cast<double>(n / 2) - 1;
    for (uint32_t j = 0; j < dstCount / 2; ++j) {
      double p = RefPosition(0.5 * step - 0.5, step, j);
      RefEntry e;
      if (p < 0) e = {Side::Leading, 0, 0, true};
      else if (p >= lastH) e = {Side::Trailing, static_cast<uint32_t>(lastH), 0, true};
      else e = inner(p);
      t.entries[2 * j] = {e.side, 2 * e.offset, e.weight, true};
      t.entries[2 * j + 1] = {e.side, 2 * e.offset + 1, e.weight, true};
    }
  } else {
    const bool centred = !rows || mode == 0;
    for (uint32_t i = 0; i < dstCount; ++i) {
      double p = RefPosition(centred ? 0.5 * step - 0.5 : 0.0, step, i);
      if (mode == 0) {
        if (p < 0) t.entries[i] = {Side::Leading, 0, 0, false};
        else if (p > last) t.entries[i] = {Side::Trailing, n - 1, 0, false};
        else t.entries[i] = {Side::Inner, static_cast<uint32_t>(std::trunc(p + 1e-9)), 0, false};
      } else {
        if (p < 0) t.entries[i] = {Side::Leading, 0, 0, true};
        else if (p >= last) t.entries[i] = {Side::Trailing, n - 1, 0, true};
        else t.entries[i] = inner(p);
      }
    }
  }
  for (uint32_t i = 0; i < dstCount / (mode == 5 && rows ? 2 : 1) * (mode == 5 && rows ? 2 : 1); ++i) {
    if (t.entries[i].side == Side::Leading) t.firstInside = i + 1;
    if (t.entries[i].side == Side::Trailing && t.firstAfter == dstCount) t.firstAfter = i;
  }
  return t;
}

// An odd field table's last row: the following row of the even field,
// held at that field's last row; before or after the picture it stays so.
inline void RefCompleteFields(RefTable& t, uint32_t dstCount, uint32_t srcRows) {
  if (dstCount % 2 == 0 || dstCount < 3) return;
  const RefEntry& prev = t.entries[dstCount - 3];
  RefEntry& last = t.entries[dstCount - 1];
  last = prev;
  if (prev.side == Side::Leading) {
    t.firstInside = dstCount;
  } else if (prev.side == Side::Inner) {
    uint32_t lastEven = (srcRows / 2 - 1) * 2;
    last.offset = std::min(prev.offset + 2, lastEven);
  }
}

struct Lanes {
  int v[4];
};

// The run a destination column or row is drawn by. Columns: leading,
// inner, trailing; rows: top, middle, bottom (the same three names).
enum class Run { Edge0, Inner, Edge1 };

// A column's or row's run, from its own table entry: before the source it is
// a leading (top) entry, at or past its end a trailing (bottom) one, else
// inner. `forcedLast`: the last one is drawn by the trailing (bottom) run
// even when its entry is inner; `leadingWins`: not when its entry leads.
inline Run RunOf(const RefTable& t, uint32_t i, uint32_t count, bool forcedLast, bool leadingWins) {
  const Side side = t.entries[i].side;
  if (i + 1 == count && forcedLast && !(leadingWins && side == Side::Leading)) return Run::Edge1;
  if (side == Side::Leading) return Run::Edge0;
  if (side == Side::Trailing) return Run::Edge1;
  return Run::Inner;
}

inline std::vector<uint8_t> ModelResize(Family family, const ModelImage& src, uint32_t dw, uint32_t dh,
                                        uint32_t mode, uint32_t bgWord) {
  const uint32_t sb = src.bytes;
  const uint32_t db = family == Family::Rgb24To32 || family == Family::Rgb32 ? 4
                      : family == Family::Gray8                             ? 1
                                                                            : 3;
  const bool gray = family == Family::Gray8;
  const double xStep = static_cast<double>(src.width) / dw;
  const double yStep = static_cast<double>(src.height) / dh;
  // The front end's normalisation.
  if (!(xStep >= 2.0 && yStep >= 2.0)) {
    if (mode == 3) mode = 1;
    if (mode == 4) mode = 2;
  }
  if (src.width == 1 || src.height == 1 || dw == 1 || dh == 1) mode = 0;
  if (!gray && mode > 5) mode = 1;

  RefTable cols = gray ? RefGray8Table(dw, src.width, xStep, mode, false)
                       : RefBuildTable(dw, src.width, sb, 0.0, xStep, mode == 5 ? 1 : mode);
  RefTable rows = gray ? RefGray8Table(dh, src.height, yStep, mode, true)
                       : RefBuildTable(dh, src.height, 1, 0.0, yStep, mode);
  if (mode == 5) RefCompleteFields(rows, dh, src.height);

  // Which last column and row the drivers draw by an edge run whatever
  // their entries say: the 3-byte families' last column (4 to 3 keeps a
  // leading one leading), and on the bilinear paths the last row of 3 to 3
  // and 4 to 3.
  const bool bilinearPath = mode != 0;
  const bool lastColumnForced =
      family == Family::Rgb24 || family == Family::Rgb24To32 || family == Family::Rgb32To24;
  const bool lastColumnKeepsLeading = family == Family::Rgb32To24;
  const bool lastRowForced =
      bilinearPath && (family == Family::Rgb24 || family == Family::Rgb32To24);
  // The 8-bit resizer reads its inner run's columns from the run's start.
  const uint32_t firstInner = cols.firstInside;

  Lanes bg{{int(bgWord & 0xFF), int(bgWord >> 8 & 0xFF), int(bgWord >> 16 & 0xFF), int(bgWord >> 24)}};
  auto at = [&](uint32_t row, uint32_t byteOffset) {
    const uint8_t* p = src.data + static_cast<ptrdiff_t>(row) * src.pitch + byteOffset;
    Lanes l{{0, 0, 0, 0}};
    for (uint32_t k = 0; k < sb; ++k) l.v[k] = p[k];
    return l;
  };
  auto mix = [](Lanes a, Lanes b, int w) {
    Lanes r;
    for (int k = 0; k < 4; ++k) r.v[k] = RefLerp(a.v[k], b.v[k], w);
    return r;
  };

  std::vector<uint8_t> out(static_cast<size_t>(dw) * dh * db);
  for (uint32_t r = 0; r < dh; ++r) {
    const RefEntry& re = rows.entries[r];
    const uint32_t sr = re.offset;
    const int wy = static_cast<int>(re.weight & 0xFF);
    const Run rowRun = RunOf(rows, r, dh, lastRowForced, true);
    const bool top = rowRun == Run::Edge0, middle = rowRun == Run::Inner;
    for (uint32_t c = 0; c < dw; ++c) {
      const RefEntry& ce = cols.entries[c];
      const uint32_t off = ce.offset;
      const int wx = static_cast<int>(ce.weight & 0xFF);
      const Run colRun = RunOf(cols, c, dw, lastColumnForced, lastColumnKeepsLeading);
      const bool leading = colRun == Run::Edge0, trailing = colRun == Run::Edge1;
      auto p = [&] { return at(sr, off); };
      auto p2 = [&] { return at(sr, off + sb); };
      auto q = [&] { return at(sr + 1, off); };
      auto q2 = [&] { return at(sr + 1, off + sb); };
      auto bilinear = [&] { return mix(mix(p(), p2(), wx), mix(q(), q2(), wx), wy); };
      // The edge kernels' shapes: a leading edge blends each row's sample
      // with the background before the vertical step; the same-size
      // drivers' right edge steps vertically first and blends last.
      auto leftEdge = [&] { return mix(mix(bg, p(), wx), mix(bg, q(), wx), wy); };
      auto rightEdge = [&] { return mix(bg, mix(p(), q(), wy), wx); };
      auto edgeRow = [&] { return mix(bg, mix(p(), p2(), wx), wy); };
      auto productCorner = [&] { return mix(bg, p(), (wx * wy) >> 8); };
      auto nestedCorner = [&] { return mix(bg, mix(bg, p(), wx), wy); };
      Lanes v;
      if (mode == 0) {
        v = p();
      } else if (gray) {
        const bool sameColumns = dw == src.width;
        if (!middle) v = top && sameColumns ? at(sr, c) : p();
        else if (sameColumns && wy == 0) v = at(sr, c);
        else if (leading || trailing) v = p();
        else if (sameColumns)
          v = mix(at(sr, c - firstInner), at(sr + 1, c - firstInner), wy);
        else v = bilinear();
      } else if (family == Family::Rgb32) {
        // Equal widths at start 0: a middle row of weight 0 is its source
        // row copied whole; other middle rows step vertically over the
        // inner run, reading from the source row's first pixel on.
        const bool equalWidth = dw == src.width;
        if (!middle)
          v = leading || trailing ? productCorner() : edgeRow();
        else if (equalWidth && wy == 0) v = at(sr, c * 4);
        else if (leading)
          v = leftEdge();
        else if (trailing)
          v = rightEdge();
        else if (equalWidth)
          v = mix(at(sr, (c - firstInner) * 4), at(sr + 1, (c - firstInner) * 4), wy);
        else v = bilinear();
      } else if (mode != 2) {
        // Clamped: edge rows interpolate across only, edge columns down only.
        if (!middle)
          v = leading || trailing ? p() : mix(p(), p2(), wx);
        else
          v = leading || trailing ? mix(p(), q(), wy) : bilinear();
      } else if (family == Family::Rgb24) {
        const uint32_t outerRow = top ? 0u : dh - 1;
        if (middle)
          v = leading ? leftEdge() : trailing ? rightEdge() : bilinear();
        else if (!leading && !trailing)
          v = edgeRow();
        else if (trailing && r == outerRow)
          v = p();
        else
          v = productCorner();
      } else {  // the mixed pixel sizes, background path
        if (middle)
          v = leading || trailing ? leftEdge() : bilinear();
        else if (trailing)
          v = p();
        else
          v = leading ? nestedCorner() : edgeRow();
      }
      uint8_t* d = out.data() + (static_cast<size_t>(r) * dw + c) * db;
      for (uint32_t k = 0; k < db; ++k) d[k] = static_cast<uint8_t>(v.v[k]);
      if (family == Family::Rgb24To32) d[3] = 0xFF;
    }
  }
  return out;
}

}  // namespace pelorin::test
