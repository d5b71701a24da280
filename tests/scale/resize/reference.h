// Reference models of the resize tables and drivers, written entry by entry
// and pixel by pixel from the rules they check.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace pelorin::test {

// The division is floored, not truncated, so falling values round down too: from 10 to 0 at weight
// 1 the change is -10/256, which floors to -1 and gives 9. Weight 255 stops short of b: from 0 to
// 255 it yields 254.
inline int RefLerp(int a, int b, int w) {
  return a + static_cast<int>(std::floor((b - a) * w / 256.0));
}

// Position of entry i: start advanced by i additions of step.
inline double RefPosition(double first, double step, uint32_t i) {
  // Adding step repeatedly collects the rounding of a running sum. first + i * step can differ in
  // the last bits, and near a whole number that could change the index taken from it.
  double p = first;
  for (uint32_t k = 0; k < i; ++k) p += step;
  return p;
}

// Truncation is toward zero, so a position in (-1, 0) gives index 0 and a negative index needs p
// at about -1 or below. The 1e-9 lifts a sum such as 2.9999999999 to 3.
inline long long RefIndex(double p) { return static_cast<long long>(std::trunc(p + 1e-9)); }
inline uint32_t RefRound(double f) { return static_cast<uint32_t>(std::trunc(f * 255 + 0.5)); }

enum class Side { Leading, Inner, Trailing };

struct RefEntry {
  Side side = Side::Inner;
  uint32_t offset = 0;
  uint32_t weight = 0;
  bool hasWeight = true;
};

struct RefTable {
  std::vector<RefEntry> entries;
  uint32_t firstInside = 0, firstAfter = 0;
};

// The RGB table builder's rules, one entry at a time.
inline RefTable RefBuildTable(uint32_t dstCount, uint32_t n, uint32_t u, double start, double step,
                              uint32_t mode) {
  RefTable t;
  t.entries.resize(dstCount);
  t.firstAfter = dstCount;
  const long long last = static_cast<long long>(n) - 1;
  const uint32_t rep = 0x01010101u;
  // The test for frac <= 0 matters because a position of -0.25 has index 0 and so a negative
  // fraction, which must not reach the unsigned cast. A fraction of 0.5 gives 128, repeated in all
  // four bytes as 0x80808080.
  auto weightOf = [&](double frac) { return frac <= 0 ? 0u : RefRound(frac) * rep; };
  auto set = [&](uint32_t i, Side s, long long idx, uint32_t w, bool hasW = true) {
    t.entries[i] = {s, static_cast<uint32_t>(idx) * u, w, hasW};
  };
  if (mode == 5) {
    const long long lastH = static_cast<long long>(n / 2) - 1;
    for (uint32_t j = 0; j < dstCount / 2; ++j) {
      // Half a step minus half a sample aligns pixel centres: with start 0 and step 2 the first
      // position is 0.5, midway between samples 0 and 1.
      double p = RefPosition(start + 0.5 * step - 0.5, step, j);
      long long idx = RefIndex(p), field;
      Side s;
      uint32_t w;
      if (p < -step) s = Side::Leading, field = 0, w = 0;
      else if (p > lastH + step) s = Side::Trailing, field = lastH, w = 0xFFFFFFFF;
      else if (idx < 0) s = Side::Leading, field = 0, w = RefRound((p + step) / step) * rep;
      else if (idx >= lastH) {
        // With one field row a position in (-1, 0) lands here: its share of
        // that row is held at the whole pixel rather than above it.
        double f = (p - lastH) / step;
        s = Side::Trailing, field = lastH, w = (255 - (f < 0 ? 0 : RefRound(f))) * rep;
      }
      else s = Side::Inner, field = idx, w = weightOf(p - idx);
      // idx counts rows within one field, so it is doubled to reach a row of the whole picture.
      // Both entries share one weight and differ by one unit of offset: field row 3 gives rows 6
      // and 7.
      t.entries[2 * j] = {s, static_cast<uint32_t>(2 * field) * u, w, true};
      t.entries[2 * j + 1] = {s, static_cast<uint32_t>(2 * field) * u + u, w, true};
    }
  } else {
    for (uint32_t i = 0; i < dstCount; ++i) {
      if (mode == 0) {
        double p = RefPosition(start + 0.5 * step, step, i);
        long long idx = RefIndex(p);
        if (idx < 0) set(i, Side::Leading, 0, 0, false);
        else if (idx >= last) set(i, Side::Trailing, last, 0, false);
        else set(i, Side::Inner, idx, 0, false);
      } else if (mode == 1 || mode == 2) {
        double p = RefPosition(start + 0.5 * step - 0.5, step, i);
        long long idx = RefIndex(p);
        bool bg = mode == 2;
        // For 3-byte units in mode 1 the trailing run starts one sample early: with n = 6, index 4
        // is already trailing and takes sample 5.
        long long limit = (!bg && u == 3) ? last - 1 : last;
        if (p < -step) set(i, Side::Leading, 0, bg ? 0 : 0xFFFFFFFF);
        else if (p > last + step) set(i, Side::Trailing, last, bg ? 0 : 0xFFFFFFFF);
        else if (bg && p < 0) set(i, Side::Leading, 0, RefRound((p + step) / step) * rep);
        else if (!bg && idx < 0) set(i, Side::Leading, 0, 0xFFFFFFFF);
        else if (idx >= limit)
          set(i, Side::Trailing, last, bg ? (255 - RefRound((p - last) / step)) * rep : 0xFFFFFFFF);
        else set(i, Side::Inner, idx, weightOf(p - idx));
      } else {  // 3 and 4
        // An entry here covers the samples from p to p + step, with no half-pixel shift. The low
        // bits hold their count, and mode 4 adds a fade byte at bits 16 to 23. With n = 23 and
        // step 23/7 the first four counts are 3, 3, 3 and 4.
        double p = RefPosition(start, step, i);
        long long a = RefIndex(p), b = RefIndex(p + step);
        bool edge = mode == 4;
        uint32_t outside = edge ? 0x00FF0000u : 0u;
        if (b <= 0) set(i, Side::Leading, 0, outside);
        else if (a > last) set(i, Side::Trailing, last, outside);
        else if (a < 0) {
          uint32_t c = static_cast<uint32_t>(std::trunc(255 * (p + step) / step + 0.5));
          set(i, Side::Leading, 0, (edge ? (255 - c) << 16 : 0) | static_cast<uint32_t>(b));
        } else if (b >= static_cast<long long>(n)) {
          long long v = static_cast<long long>(std::trunc(255 - (255 * (n - p) / step + 0.5)));
          if (v < 0 || v > 255) v = 255;
          set(i, Side::Trailing, a, (edge ? static_cast<uint32_t>(v) << 16 : 0) | static_cast<uint32_t>(n - a));
        } else set(i, Side::Inner, a, static_cast<uint32_t>(b - a));
      }
    }
  }
  for (uint32_t i = 0; i < dstCount; ++i) {
    // With an odd count in mode 5 the pairs leave the last entry at its default, so a count of 7
    // is scanned up to entry 5.
    if (i >= dstCount / 2 * 2 && mode == 5) break;
    if (t.entries[i].side == Side::Leading) t.firstInside = i + 1;
    if (t.entries[i].side == Side::Trailing && t.firstAfter == dstCount) t.firstAfter = i;
  }
  return t;
}

}  // namespace pelorin::test
