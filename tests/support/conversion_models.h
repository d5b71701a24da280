// Scalar models of the conversions from RGB and packed 4:2:2, each written
// straight from its formula, and the picture a member should leave in its
// destination. Tests compare members against these, never against another
// member.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/formats.h"
#include "support/yuv_models.h"

namespace pelorin::test {

struct Rgb {
  int b, g, r;
};

inline uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// 16-bit fields move to the top of their byte, low bits zero.
inline Rgb DecodeRgb(Format f, const uint8_t* p) {
  switch (f) {
    case Format::Rgb565: {
      int v = Word(p);
      return {(v & 0x1F) << 3, (v >> 3) & 0xFC, (v >> 8) & 0xF8};
    }
    case Format::Rgb555: {
      int v = Word(p);
      return {(v & 0x1F) << 3, (v >> 2) & 0xF8, (v >> 7) & 0xF8};
    }
    default:
      return {p[0], p[1], p[2]};
  }
}

inline void EncodeRgb(Format f, const Rgb& c, uint8_t* p) {
  int w = 0;
  switch (f) {
    case Format::Rgb32:
      p[3] = 0;
      [[fallthrough]];
    case Format::Rgb24:
      p[0] = static_cast<uint8_t>(c.b);
      p[1] = static_cast<uint8_t>(c.g);
      p[2] = static_cast<uint8_t>(c.r);
      return;
    case Format::Rgb565:
      w = ((c.r & 0xF8) << 8) | ((c.g & 0xFC) << 3) | (c.b >> 3);
      break;
    default:
      w = ((c.r & 0xF8) << 7) | ((c.g & 0xF8) << 2) | (c.b >> 3);
      break;
  }
  p[0] = static_cast<uint8_t>(w);
  p[1] = static_cast<uint8_t>(w >> 8);
}

inline int LumaModel(const Rgb& c) { return ((66 * c.r + 129 * c.g + 25 * c.b) >> 8) + 16; }
// Chroma of channel sums: shift 9 for a pair, 10 for a 2x2 block.
inline int ChromaUModel(const Rgb& s, int shift) {
  return ((112 * s.b - 74 * s.g - 38 * s.r) >> shift) + 128;
}
inline int ChromaVModel(const Rgb& s, int shift) {
  return ((112 * s.r - 94 * s.g - 18 * s.b) >> shift) + 128;
}

struct Pair {
  int y0, u, y1, v;
};

// Byte positions of Y0, U, Y1, V in a packed group.
inline const int* PairLanes(Format f) {
  static const int kLanes[4][4] = {{0, 1, 2, 3}, {0, 3, 2, 1}, {1, 0, 3, 2}, {1, 2, 3, 0}};
  return kLanes[static_cast<int>(f) - static_cast<int>(Format::Yuy2)];
}

inline Pair DecodePair(Format f, const uint8_t* p) {
  const int* l = PairLanes(f);
  return {p[l[0]], p[l[1]], p[l[2]], p[l[3]]};
}

inline void EncodePair(Format f, const Pair& q, uint8_t* p) {
  const int* l = PairLanes(f);
  p[l[0]] = static_cast<uint8_t>(q.y0);
  p[l[1]] = static_cast<uint8_t>(q.u);
  p[l[2]] = static_cast<uint8_t>(q.y1);
  p[l[3]] = static_cast<uint8_t>(q.v);
}

// How an accelerated member's whole vector groups differ from the portable
// arithmetic; the pairs after the last group always convert portably.
enum class Groups {
  None,
  // YUV to RGB: groups of sixteen pixels take the six-bit arithmetic.
  SixBitRgb16,
  // RGB to a packed order: groups of eight pixels take each pair's chroma
  // from its right-hand pixel alone, shift 8.
  PointChroma8,
};

// The six-bit arithmetic as its formula states it: floor shifts, clamped,
// no rounding term.
inline Bgr SixBitFormulaModel(int y, int u, int v) {
  int yy = 74 * (y - 16), uu = u - 128, vv = v - 128;
  return {Clamp255((yy + 129 * uu) >> 6), Clamp255((yy - (25 * uu + 52 * vv)) >> 6),
          Clamp255((yy + 102 * vv) >> 6)};
}

using Rows = std::vector<std::vector<uint8_t>>;

// A destination's rows as the member walks them: `y` holds the rows of a
// single-plane image or the luma plane, `u` and `v` the chroma planes.
struct Picture {
  Rows y, u, v;
};

// Writes into `out` (which starts as the destination's old content) what
// converting `src` (rows in reading order) from `from` to `to` leaves there.
// A deinterlacing conversion first blends every inner row of the rows it
// uses; to planar those are the rows of whole row pairs.
inline void ExpectedConversion(Format from, Format to, bool deinterlace, Rows src, uint32_t width,
                               Picture& out, Groups groups = Groups::None) {
  const size_t n = src.size();
  const size_t pairs = width / 2;
  if (deinterlace) {
    const size_t used = to == Format::Yuv420 ? n / 2 * 2 : n;
    Rows blended = src;
    for (size_t r = 1; r + 1 < used; ++r)
      for (size_t x = 0; x < src[r].size(); ++x)
        blended[r][x] =
            static_cast<uint8_t>(FieldBlendModel(src[r - 1][x], src[r][x], src[r + 1][x]));
    src = blended;
  }
  auto rgbAt = [&](size_t r, size_t x) { return DecodeRgb(from, &src[r][x * PixelBytes(from)]); };
  auto pairAt = [&](size_t r, size_t j) { return DecodePair(from, &src[r][4 * j]); };

  // Same-format members are whole-row copies, odd last pixel included.
  if (from == to) {
    for (size_t r = 0; r < n; ++r) out.y[r] = src[r];
    return;
  }
  if (to == Format::Yuv420) {
    for (size_t k = 0; k < n / 2; ++k) {
      for (size_t j = 0; j < pairs; ++j) {
        if (IsRgb(from)) {
          Rgb a0 = rgbAt(2 * k, 2 * j), a1 = rgbAt(2 * k, 2 * j + 1);
          Rgb b0 = rgbAt(2 * k + 1, 2 * j), b1 = rgbAt(2 * k + 1, 2 * j + 1);
          out.y[2 * k][2 * j] = static_cast<uint8_t>(LumaModel(a0));
          out.y[2 * k][2 * j + 1] = static_cast<uint8_t>(LumaModel(a1));
          out.y[2 * k + 1][2 * j] = static_cast<uint8_t>(LumaModel(b0));
          out.y[2 * k + 1][2 * j + 1] = static_cast<uint8_t>(LumaModel(b1));
          Rgb s{a0.b + a1.b + b0.b + b1.b, a0.g + a1.g + b0.g + b1.g, a0.r + a1.r + b0.r + b1.r};
          out.u[k][j] = static_cast<uint8_t>(ChromaUModel(s, 10));
          out.v[k][j] = static_cast<uint8_t>(ChromaVModel(s, 10));
        } else {
          Pair a = pairAt(2 * k, j), b = pairAt(2 * k + 1, j);
          out.y[2 * k][2 * j] = static_cast<uint8_t>(a.y0);
          out.y[2 * k][2 * j + 1] = static_cast<uint8_t>(a.y1);
          out.y[2 * k + 1][2 * j] = static_cast<uint8_t>(b.y0);
          out.y[2 * k + 1][2 * j + 1] = static_cast<uint8_t>(b.y1);
          out.u[k][j] = static_cast<uint8_t>(RoundedAverageModel(a.u, b.u));
          out.v[k][j] = static_cast<uint8_t>(RoundedAverageModel(a.v, b.v));
        }
      }
    }
    return;
  }
  for (size_t r = 0; r < n; ++r) {
    if (IsPacked(to)) {
      for (size_t j = 0; j < pairs; ++j) {
        Pair q;
        if (IsRgb(from)) {
          Rgb a = rgbAt(r, 2 * j), b = rgbAt(r, 2 * j + 1);
          Rgb s{a.b + b.b, a.g + b.g, a.r + b.r};
          q = {LumaModel(a), ChromaUModel(s, 9), LumaModel(b), ChromaVModel(s, 9)};
          if (groups == Groups::PointChroma8 && j < width / 8 * 4)
            q = {LumaModel(a), ChromaUModel(b, 8), LumaModel(b), ChromaVModel(b, 8)};
        } else {
          q = pairAt(r, j);
        }
        EncodePair(to, q, &out.y[r][4 * j]);
      }
    } else if (IsRgb(from)) {
      for (size_t x = 0; x < width; ++x) EncodeRgb(to, rgbAt(r, x), &out.y[r][x * PixelBytes(to)]);
    } else {
      for (size_t j = 0; j < pairs; ++j) {
        Pair q = pairAt(r, j);
        const bool sixBit = groups == Groups::SixBitRgb16 && j < width / 16 * 8;
        auto model = sixBit ? SixBitFormulaModel : TableModel;
        Bgr left = model(q.y0, q.u, q.v), right = model(q.y1, q.u, q.v);
        EncodeRgb(to, {left.b, left.g, left.r}, &out.y[r][2 * j * PixelBytes(to)]);
        EncodeRgb(to, {right.b, right.g, right.r}, &out.y[r][(2 * j + 1) * PixelBytes(to)]);
      }
    }
  }
}

}  // namespace pelorin::test
