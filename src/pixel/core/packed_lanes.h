// Packed 4:2:2 byte orders, shared by the converters from, to and between
// them. Everything here has internal linkage: files built for different
// instruction sets must never share one copy.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pelorin {
namespace {

// One pixel pair: the left and right lumas and the chroma they share.
struct PairYuv {
  uint8_t y0, u, y1, v;
};

// Byte positions of the pair's samples inside its 4-byte group.
struct Yuy2Lanes {
  static constexpr size_t kY0 = 0, kU = 1, kY1 = 2, kV = 3;
};
struct YvyuLanes {
  static constexpr size_t kY0 = 0, kV = 1, kY1 = 2, kU = 3;
};
struct UyvyLanes {
  static constexpr size_t kU = 0, kY0 = 1, kV = 2, kY1 = 3;
};
struct VyuyLanes {
  static constexpr size_t kV = 0, kY0 = 1, kU = 2, kY1 = 3;
};

// Reads pair `pair` through any row view that yields bytes by index.
template <class Lanes, class Row>
inline PairYuv ReadPair(const Row& row, size_t pair) {
  size_t at = 4 * pair;
  return {row[at + Lanes::kY0], row[at + Lanes::kU], row[at + Lanes::kY1], row[at + Lanes::kV]};
}

template <class Lanes>
inline void WritePair(uint8_t* group, const PairYuv& p) {
  group[Lanes::kY0] = p.y0;
  group[Lanes::kU] = p.u;
  group[Lanes::kY1] = p.y1;
  group[Lanes::kV] = p.v;
}

}  // namespace
}  // namespace pelorin
