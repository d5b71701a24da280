// SSE2 paths of the 4-byte and 8-bit plane bilinear rows, beside their MMX
// kernels: four 4-byte pixels or sixteen samples a step. lerp(a, b, w) = a + floor((b - a) * w / 256)
// stays within 0..255 for w up to 255, so the signed high product of
// 2 (b - a) and 128 w gives the MMX kernel's bits without its byte mask.
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "scale/resize_rows.h"

namespace pelorin {
namespace {

constexpr uint32_t kStep = 4;

inline __m128i Load8(const uint8_t* p) {
  return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}

// Weights as 128 w per lane, the weight words' bytes in 16-bit lanes.
inline __m128i ScaledWeights(__m128i words) {
  return _mm_slli_epi16(_mm_unpacklo_epi8(words, _mm_setzero_si128()), 7);
}

inline __m128i Lerp(__m128i a, __m128i b, __m128i scaledWeight) {
  const __m128i difference = _mm_sub_epi16(b, a);
  return _mm_add_epi16(a, _mm_mulhi_epi16(_mm_add_epi16(difference, difference), scaledWeight));
}

// The pixel at p and the one after it for two offsets: the first pixels in
// `at`, the following ones in `next`, each as two pixels of 16-bit lanes.
inline void PixelPairs(const uint8_t* p0, const uint8_t* p1, __m128i& at, __m128i& next) {
  // a a' b b' becomes a b a' b'.
  const __m128i both = _mm_shuffle_epi32(_mm_unpacklo_epi64(Load8(p0), Load8(p1)),
                                         _MM_SHUFFLE(3, 1, 2, 0));
  at = _mm_unpacklo_epi8(both, _mm_setzero_si128());
  next = _mm_unpackhi_epi8(both, _mm_setzero_si128());
}

// Two destination pixels from offsets i and i + 1, as 16-bit lanes.
inline __m128i BilinearPair(const uint8_t* srcRow, const uint32_t* xOffsets,
                            const uint32_t* xWeights, ptrdiff_t pitch, __m128i wy) {
  const uint8_t* p0 = srcRow + xOffsets[0];
  const uint8_t* p1 = srcRow + xOffsets[1];
  const __m128i wx = ScaledWeights(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(xWeights[0])),
                                                      _mm_cvtsi32_si128(static_cast<int>(xWeights[1]))));
  __m128i top, topNext, bottom, bottomNext;
  PixelPairs(p0, p1, top, topNext);
  PixelPairs(p0 + pitch, p1 + pitch, bottom, bottomNext);
  return Lerp(Lerp(top, topNext, wx), Lerp(bottom, bottomNext, wx), wy);
}

// 8-bit planes, sixteen samples a step.
constexpr uint32_t kGray8Step = 16;

inline __m128i LowBytes() { return _mm_set1_epi16(0xFF); }

// A sample and the one after it, as exactly those two bytes.
inline int SamplePair(const uint8_t* p) {
  uint16_t pair;
  std::memcpy(&pair, p, 2);
  return pair;
}

// Eight sample pairs, one to a 16-bit lane: the sample low, the next high.
inline __m128i SamplePairs(const uint8_t* row, const uint32_t* offsets) {
  __m128i v = _mm_cvtsi32_si128(SamplePair(row + offsets[0]));
  v = _mm_insert_epi16(v, SamplePair(row + offsets[1]), 1);
  v = _mm_insert_epi16(v, SamplePair(row + offsets[2]), 2);
  v = _mm_insert_epi16(v, SamplePair(row + offsets[3]), 3);
  v = _mm_insert_epi16(v, SamplePair(row + offsets[4]), 4);
  v = _mm_insert_epi16(v, SamplePair(row + offsets[5]), 5);
  v = _mm_insert_epi16(v, SamplePair(row + offsets[6]), 6);
  return _mm_insert_epi16(v, SamplePair(row + offsets[7]), 7);
}

inline __m128i LerpPairs(__m128i pairs, __m128i scaledWeight) {
  return Lerp(_mm_and_si128(pairs, LowBytes()), _mm_srli_epi16(pairs, 8), scaledWeight);
}

// Eight destination samples from offsets i.. i + 7, as 16-bit lanes.
inline __m128i BilinearGray8(const uint8_t* srcRow, const uint32_t* xOffsets,
                             const uint8_t* xWeights, ptrdiff_t pitch, __m128i wy) {
  const __m128i wx = ScaledWeights(Load8(xWeights));
  const __m128i top = LerpPairs(SamplePairs(srcRow, xOffsets), wx);
  const __m128i bottom = LerpPairs(SamplePairs(srcRow + pitch, xOffsets), wx);
  return Lerp(top, bottom, wy);
}

inline __m128i RowWeightLanes(uint32_t rowWeight) {
  return _mm_set1_epi16(static_cast<short>((rowWeight & 0xFF) << 7));
}

}  // namespace

void ResizeRowBilinearRgb32Sse2(uint8_t* dst, const uint8_t* srcRow, const uint32_t* background,
                                const uint32_t* xOffsets, const uint32_t* xWeights,
                                int32_t srcPitch, uint32_t rowWeight, uint32_t count) {
  const ptrdiff_t pitch = srcPitch;
  const __m128i wy = ScaledWeights(_mm_set1_epi32(static_cast<int>(rowWeight)));
  // Without column weights the row is the MMX kernel's, which then blends by 0.
  const uint32_t whole = xWeights ? count - count % kStep : 0;
  for (uint32_t i = 0; i < whole; i += kStep) {
    const __m128i first = BilinearPair(srcRow, xOffsets + i, xWeights + i, pitch, wy);
    const __m128i second = BilinearPair(srcRow, xOffsets + i + 2, xWeights + i + 2, pitch, wy);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + static_cast<size_t>(i) * 4),
                     _mm_packus_epi16(first, second));
  }
  // The last pixels by the MMX kernel; its driver leaves the MMX state.
  if (whole < count)
    ResizeRowBilinearRgb32Mmx(dst + static_cast<size_t>(whole) * 4, srcRow, background,
                              xOffsets + whole, xWeights + whole, srcPitch, rowWeight,
                              count - whole);
}

void ResizeRowBilinearGray8Sse2(uint8_t* dst, const uint8_t* srcRow, const uint32_t* background,
                                const uint32_t* xOffsets, const uint8_t* xWeights,
                                int32_t srcPitch, uint32_t rowWeight, uint32_t count) {
  const ptrdiff_t pitch = srcPitch;
  const __m128i wy = RowWeightLanes(rowWeight);
  const uint32_t whole = count - count % kGray8Step;
  for (uint32_t i = 0; i < whole; i += kGray8Step) {
    const __m128i first = BilinearGray8(srcRow, xOffsets + i, xWeights + i, pitch, wy);
    const __m128i second = BilinearGray8(srcRow, xOffsets + i + 8, xWeights + i + 8, pitch, wy);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(first, second));
  }
  if (whole < count)
    ResizeRowBilinearGray8Mmx(dst + whole, srcRow, background, xOffsets + whole, xWeights + whole,
                              srcPitch, rowWeight, count - whole);
}

void ResizeRowVerticalGray8Sse2(uint8_t* dst, const uint8_t* srcRow, const uint32_t* background,
                                int32_t srcPitch, uint32_t rowWeight, uint32_t count) {
  const ptrdiff_t pitch = srcPitch;
  const __m128i wy = RowWeightLanes(rowWeight);
  const uint32_t whole = count - count % kGray8Step;
  for (uint32_t i = 0; i < whole; i += kGray8Step) {
    const __m128i top = _mm_loadu_si128(reinterpret_cast<const __m128i*>(srcRow + i));
    const __m128i bottom = _mm_loadu_si128(reinterpret_cast<const __m128i*>(srcRow + i + pitch));
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = Lerp(_mm_unpacklo_epi8(top, zero), _mm_unpacklo_epi8(bottom, zero), wy);
    const __m128i high = Lerp(_mm_unpackhi_epi8(top, zero), _mm_unpackhi_epi8(bottom, zero), wy);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(low, high));
  }
  if (whole < count)
    ResizeRowVerticalGray8Mmx(dst + whole, srcRow + whole, background, srcPitch, rowWeight,
                              count - whole);
}

}  // namespace pelorin
