// Scalar models of the two YUV-to-RGB arithmetics and of the field blend,
// written from their formulas, for tests to compute expected pixels
// independently.
#pragma once

#include <cstdint>

namespace pelorin::test {

struct Bgr {
  int b, g, r;
  bool operator==(const Bgr&) const = default;
};

// The rounding average, and the deinterlacing blend of a row with the rows
// above and below it: two rounding averages, the outer rows first.
inline int RoundedAverageModel(int a, int b) { return (a + b + 1) >> 1; }
inline int FieldBlendModel(int above, int centre, int below) {
  return RoundedAverageModel(RoundedAverageModel(above, below), centre);
}

inline int Clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Table arithmetic: 13-bit products, arithmetic shift, no rounding term.
inline Bgr TableModel(int y, int u, int v) {
  int t = 9535 * (y - 16);
  int b = t + 16531 * (u - 128);
  int g = t - (3203 * (u - 128) + 6660 * (v - 128));
  int r = t + 13074 * (v - 128);
  return {Clamp255(b >> 13), Clamp255(g >> 13), Clamp255(r >> 13)};
}

// Six-bit arithmetic: 16-bit lanes with the saturation of the SIMD members.
inline int SaturateToInt16(int v) { return v < -32768 ? -32768 : (v > 32767 ? 32767 : v); }
inline int Low16(int v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

inline Bgr SixBitModel(int y, int u, int v) {
  int uu = u - 128, vv = v - 128;
  int ub = Low16(uu * 129), vr = Low16(vv * 102);
  int g = SaturateToInt16(Low16(uu * 25) + Low16(vv * 52));
  int yy = Low16((y - 16) * 74);
  int b = SaturateToInt16(yy + ub), r = SaturateToInt16(yy + vr);
  int gg = SaturateToInt16(yy - g);
  return {Clamp255(b >> 6), Clamp255(gg >> 6), Clamp255(r >> 6)};
}

}  // namespace pelorin::test
