// SSE2 path of the 4-byte area-average set, beside its MMX kernels: blocks
// of two columns that lie side by side, four destination pixels per step,
// the same sums and the same division program, so the same bits. Every
// other block goes to the set's MMX kernel, whose MMX state the driver
// empties as before.
#include <emmintrin.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "scale/area_average.h"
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

template <int K>
void AverageRow(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
                const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch,
                const uint8_t* srcEnd) {
  const ptrdiff_t pitch = srcPitch;
  uint32_t i = 0;
  while (i < pixelCount) {
    if (i + kGroup <= pixelCount && PairedGroupAt(xOffsets, xCounts, i)) {
      AverageGroup<K>(dst + static_cast<ptrdiff_t>(i) * 4, srcRow + xOffsets[i], pitch);
      i += kGroup;
      continue;
    }
    // Up to where the next group could start, by the MMX kernel.
    uint32_t end = i + 1;
    while (end < pixelCount && !(end + kGroup <= pixelCount && PairedGroupAt(xOffsets, xCounts, end)))
      ++end;
    AreaScaleRgb32KernelSwitch(dst + static_cast<ptrdiff_t>(i) * 4, srcRow, xOffsets + i,
                               xCounts + i, end - i, srcPitch, K, srcEnd);
    i = end;
  }
}

template <size_t... I>
constexpr std::array<AreaAverageRowKernel*, 16> RowsOf(std::index_sequence<I...>) {
  return {&AverageRow<static_cast<int>(I) + 1>...};
}

}  // namespace

void AreaScaleRgb32KernelSwitchSse2(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
                                    const uint32_t* xCounts, uint32_t pixelCount,
                                    int32_t srcPitch, uint32_t k, const uint8_t* srcEnd) {
  static constexpr auto kRows = RowsOf(std::make_index_sequence<16>{});
  if (k >= 1 && k <= 16) kRows[k - 1](dst, srcRow, xOffsets, xCounts, pixelCount, srcPitch, srcEnd);
}

}  // namespace pelorin
