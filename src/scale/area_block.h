// Scalar block sums shared by the portable row filters and the kernels'
// fallback for blocks wider than they handle, and the kernels' choice by row
// count. Included by files built with different instruction sets, so
// everything here is static inline.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace pelorin {

struct BgrSums {
  uint64_t c[3];
};

// Sums bytes 0-2 of the rows x columns block whose top-left pixel is at p.
// 64-bit: a block of up to 65535 x 65535 pixels of 255 exceeds 32 bits.
static inline BgrSums SumBlockBgr(const uint8_t* p, uint32_t columns, uint32_t rows,
                                  ptrdiff_t srcPitch, uint32_t srcPixelBytes) {
  BgrSums s{{0, 0, 0}};
  for (uint32_t r = 0; r < rows; ++r, p += srcPitch) {
    const uint8_t* q = p;
    uint32_t c = 0;
    // Two pixels per step, then the odd one.
    for (; c + 2 <= columns; c += 2, q += 2 * srcPixelBytes) {
      s.c[0] += uint32_t{q[0]} + q[srcPixelBytes + 0];
      s.c[1] += uint32_t{q[1]} + q[srcPixelBytes + 1];
      s.c[2] += uint32_t{q[2]} + q[srcPixelBytes + 2];
    }
    if (c < columns) {
      s.c[0] += q[0];
      s.c[1] += q[1];
      s.c[2] += q[2];
    }
  }
  return s;
}

// Bytes 0-2 of dst become the truncated block averages; nothing is written
// for an empty block.
static inline void WriteBlockAverageBgr(uint8_t* dst, const uint8_t* p, uint32_t columns,
                                        uint32_t rows, ptrdiff_t srcPitch,
                                        uint32_t srcPixelBytes) {
  const uint64_t area = uint64_t{columns} * rows;
  if (area == 0) return;
  const BgrSums s = SumBlockBgr(p, columns, rows, srcPitch, srcPixelBytes);
  for (int c = 0; c < 3; ++c) dst[c] = static_cast<uint8_t>(s.c[c] / area);
}

// The parameters of a row kernel, and the call that passes them on.
#define PELORIN_AREA_KERNEL_PARAMS                                                        \
  uint8_t *dst, const uint8_t *srcRow, const uint32_t *xOffsets, const uint32_t *xCounts, \
      uint32_t pixelCount, int32_t srcPitch, const uint8_t *srcEnd
#define PELORIN_AREA_KERNEL_CALL dst, srcRow, xOffsets, xCounts, pixelCount, srcPitch, srcEnd

// Runs Rows::Row<k>, a row kernel for k rows, for k of 1 to 16; nothing for
// any other k.
template <class Rows>
static inline void RunRowKernelFor(uint32_t k, PELORIN_AREA_KERNEL_PARAMS) {
  using Kernel = void (*)(PELORIN_AREA_KERNEL_PARAMS);
  static constexpr auto kKernels = []<size_t... I>(std::index_sequence<I...>) {
    return std::array<Kernel, 16>{&Rows::template Row<static_cast<int>(I) + 1>...};
  }(std::make_index_sequence<16>{});
  if (k >= 1 && k <= 16) kKernels[k - 1](PELORIN_AREA_KERNEL_CALL);
}

}  // namespace pelorin
