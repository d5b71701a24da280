// SSE2 path of the 4-byte area-average set, beside its MMX kernels: blocks
// of two columns that lie side by side, four destination pixels per step,
// the same sums and the same division program, so the same bits (two rows
// by two columns, whose program is a shift by two, from byte averages).
// Every other block goes to the set's MMX kernel, whose MMX state the driver
// empties as before.
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "scale/area_average.h"
#include "scale/area_block.h"
#include "scale/area_programs.h"

namespace pelorin {
namespace {

constexpr uint32_t kGroup = 4;
constexpr uint32_t kColumns = 2;

// Whether the four blocks from i have two columns each, one after the other:
// their count and offset words compared four at a time.
inline bool PairedGroupAt(const uint32_t* xOffsets, const uint32_t* xCounts, uint32_t i) {
  const __m128i counts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(xCounts + i));
  const __m128i offsets = _mm_loadu_si128(reinterpret_cast<const __m128i*>(xOffsets + i));
  const __m128i expected = _mm_add_epi32(_mm_set1_epi32(static_cast<int>(xOffsets[i])),
                                         _mm_setr_epi32(0, 8, 16, 24));
  const __m128i same = _mm_and_si128(_mm_cmpeq_epi32(counts, _mm_set1_epi32(kColumns)),
                                     _mm_cmpeq_epi32(offsets, expected));
  return _mm_movemask_epi8(same) == 0xFFFF;
}

inline __m128i RunProgram(__m128i sum, const DivisionProgram& program) {
  const __m128i a = _mm_srli_epi16(sum, program.p0);
  __m128i acc = a;
  __m128i term = a;
  for (int i = 0; i < 6 && program.shifts[i] != 0; ++i) {
    term = _mm_srli_epi16(term, program.shifts[i]);
    acc = _mm_add_epi16(acc, term);
  }
  return _mm_srli_epi16(acc, program.q);
}

// Eight source pixels of K rows into four destination pixels.
template <int K>
inline void AverageGroup(uint8_t* dst, const uint8_t* p, ptrdiff_t pitch) {
  static constexpr DivisionProgram kProgram = AreaProgramFor(true, K, kColumns);
  const __m128i zero = _mm_setzero_si128();
  __m128i lo = zero, hi = zero;  // destination pixels 0-1 and 2-3, 16-bit lanes
  for (int r = 0; r < K; ++r, p += pitch) {
    // Pixels a b c d become a c b d: each half then holds the first or the
    // second column of two blocks.
    const __m128i first = _mm_shuffle_epi32(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _MM_SHUFFLE(3, 1, 2, 0));
    const __m128i second = _mm_shuffle_epi32(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)), _MM_SHUFFLE(3, 1, 2, 0));
    lo = _mm_add_epi16(lo, _mm_add_epi16(_mm_unpacklo_epi8(first, zero),
                                         _mm_unpackhi_epi8(first, zero)));
    hi = _mm_add_epi16(hi, _mm_add_epi16(_mm_unpacklo_epi8(second, zero),
                                         _mm_unpackhi_epi8(second, zero)));
  }
  const __m128i out = _mm_packus_epi16(RunProgram(lo, kProgram), RunProgram(hi, kProgram));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), out);
}

// Two rows by two columns, sixteen destination pixels' worth of bytes at once:
// floor((a + b + c + d) / 4), the program of this block, from byte averages.
// With a + b = 2 h1 + l1 and c + d = 2 h2 + l2 (l the lost low bits), the
// result is floor((h1 + h2) / 2), one more when l1, l2 and h1 + h2 are odd.
inline __m128i FloorAverage(__m128i x, __m128i y, __m128i& lowBit) {
  lowBit = _mm_and_si128(_mm_xor_si128(x, y), _mm_set1_epi8(1));
  return _mm_sub_epi8(_mm_avg_epu8(x, y), lowBit);
}

inline __m128i LoadColumns(const uint8_t* p, bool second) {
  const __m128 a = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  const __m128 b = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)));
  return _mm_castps_si128(second ? _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))
                                 : _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
}

constexpr bool IsShiftByTwo(const DivisionProgram& program) {
  return program.p0 == 0 && program.shifts[0] == 0 && program.q == 2;
}
static_assert(IsShiftByTwo(AreaProgramFor(true, 2, kColumns)));

// Eight source pixels of two rows into four destination pixels.
inline void AverageTwoByTwo(uint8_t* dst, const uint8_t* p, ptrdiff_t pitch) {
  __m128i l1, l2, l3;
  const __m128i h1 = FloorAverage(LoadColumns(p, false), LoadColumns(p, true), l1);
  const __m128i h2 = FloorAverage(LoadColumns(p + pitch, false), LoadColumns(p + pitch, true), l2);
  const __m128i average = FloorAverage(h1, h2, l3);
  const __m128i carry = _mm_and_si128(_mm_and_si128(l1, l2), l3);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_add_epi8(average, carry));
}

template <int K>
inline void AverageFour(uint8_t* dst, const uint8_t* p, ptrdiff_t pitch) {
  if constexpr (K == 2)
    AverageTwoByTwo(dst, p, pitch);
  else
    AverageGroup<K>(dst, p, pitch);
}

// Paired: the caller knows every block of the row to have two columns, each
// after the one before, so no group is checked.
template <bool Paired>
struct PathRows {
  template <int K>
  static void Row(PELORIN_AREA_KERNEL_PARAMS) {
    const ptrdiff_t pitch = srcPitch;
    uint32_t i = 0;
    if constexpr (Paired) {
      if (pixelCount == 0) return;
      const uint8_t* p = srcRow + xOffsets[0];
      for (; i + kGroup <= pixelCount; i += kGroup, p += kGroup * kColumns * 4)
        AverageFour<K>(dst + static_cast<ptrdiff_t>(i) * 4, p, pitch);
    }
    while (i < pixelCount) {
      if (i + kGroup <= pixelCount && PairedGroupAt(xOffsets, xCounts, i)) {
        AverageFour<K>(dst + static_cast<ptrdiff_t>(i) * 4, srcRow + xOffsets[i], pitch);
        i += kGroup;
        continue;
      }
      // Up to where the next group could start, by the MMX kernel.
      uint32_t end = i + 1;
      while (end < pixelCount &&
             !(end + kGroup <= pixelCount && PairedGroupAt(xOffsets, xCounts, end)))
        ++end;
      AreaScaleRgb32KernelSwitch(dst + static_cast<ptrdiff_t>(i) * 4, srcRow, xOffsets + i,
                                 xCounts + i, end - i, srcPitch, K, srcEnd);
      i = end;
    }
  }
};

}  // namespace

void AreaScaleRgb32KernelSwitchSse2(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
                                    const uint32_t* xCounts, uint32_t pixelCount,
                                    int32_t srcPitch, uint32_t k, const uint8_t* srcEnd) {
  RunRowKernelFor<PathRows<false>>(k, PELORIN_AREA_KERNEL_CALL);
}

void AreaScaleRgb32PairsSwitchSse2(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
                                   const uint32_t* xCounts, uint32_t pixelCount,
                                   int32_t srcPitch, uint32_t k, const uint8_t* srcEnd) {
  RunRowKernelFor<PathRows<true>>(k, PELORIN_AREA_KERNEL_CALL);
}

}  // namespace pelorin
