// Overlay blend kernels: SSE2 loops. Sixteen bytes a step; the remainder of
// each row is done by the portable steps.
#include <emmintrin.h>
#include <xmmintrin.h>

#include <cstring>

#include "surface/surface_blend.h"
#include "surface/surface_blend_steps.h"

namespace pelorin {

namespace {

// ((256 - w) * o + w * t) >> 8 in 16-bit lanes; the sum is at most 256 * 255.
inline __m128i MixLanes(__m128i o, __m128i t, __m128i w) {
  const __m128i full = _mm_set1_epi16(256);
  __m128i sum = _mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(full, w), o), _mm_mullo_epi16(w, t));
  return _mm_srli_epi16(sum, 8);
}

// Sixteen bytes, each with its own weight byte.
inline __m128i MixBytes(__m128i o, __m128i t, __m128i w) {
  const __m128i zero = _mm_setzero_si128();
  __m128i lo = MixLanes(_mm_unpacklo_epi8(o, zero), _mm_unpacklo_epi8(t, zero),
                        _mm_unpacklo_epi8(w, zero));
  __m128i hi = MixLanes(_mm_unpackhi_epi8(o, zero), _mm_unpackhi_epi8(t, zero),
                        _mm_unpackhi_epi8(w, zero));
  return _mm_packus_epi16(lo, hi);
}

inline __m128i Load16(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void Store16(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
inline __m128i Load8(const uint8_t* p) {
  return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}
inline void Store8(uint8_t* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v); }

inline void PrefetchNext(const uint8_t* p) {
  _mm_prefetch(reinterpret_cast<const char*>(p + 64), _MM_HINT_NTA);
}

// Eight chroma samples, weighted by the odd bytes of the lower row's mask.
inline void MixChroma8(uint8_t* t, const uint8_t* o, __m128i weights) {
  const __m128i zero = _mm_setzero_si128();
  __m128i mixed = MixLanes(_mm_unpacklo_epi8(Load8(o), zero), _mm_unpacklo_epi8(Load8(t), zero),
                           weights);
  Store8(t, _mm_packus_epi16(mixed, mixed));
}

inline __m128i Load4(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return _mm_cvtsi32_si128(v);
}
inline void Store4(uint8_t* p, __m128i v) {
  int32_t lane = _mm_cvtsi128_si32(v);
  std::memcpy(p, &lane, 4);
}

// True when none of the eight overlay luma bytes at p can match the key, so
// all eight pass the key test whatever their chroma.
inline bool NoLumaMatchesKey(const uint8_t* p, int32_t keyY) {
  if (keyY < 0 || keyY > 255) return true;
  __m128i eq = _mm_cmpeq_epi8(Load8(p), _mm_set1_epi8(static_cast<char>(keyY)));
  return (_mm_movemask_epi8(eq) & 0xff) == 0;
}

// Eight passing pixels x .. x + 7 of a row as one group: their luma, and the
// chroma of pixels x + 1, x + 3, x + 5, x + 7, four neighbouring samples of
// each plane.
inline void KeyedGroupOfEight(const KeyedBlendJob& job, const blend_steps::KeyedRow& row,
                              int32_t x, size_t targetColumn, size_t overlayColumn,
                              __m128i weight) {
  const __m128i zero = _mm_setzero_si128();
  uint8_t* tl = row.targetLuma + x;
  __m128i luma = MixLanes(_mm_unpacklo_epi8(Load8(row.overlayLuma + x), zero),
                          _mm_unpacklo_epi8(Load8(tl), zero), weight);
  Store8(tl, _mm_packus_epi16(luma, luma));
  uint8_t* t1 = job.target.firstChroma + row.targetChromaRow + targetColumn;
  uint8_t* t2 = job.target.secondChroma + row.targetChromaRow + targetColumn;
  const uint8_t* o1 = job.overlay.firstChroma + row.overlayChromaRow + overlayColumn;
  const uint8_t* o2 = job.overlay.secondChroma + row.overlayChromaRow + overlayColumn;
  __m128i chroma = MixLanes(_mm_unpacklo_epi8(_mm_unpacklo_epi32(Load4(o1), Load4(o2)), zero),
                            _mm_unpacklo_epi8(_mm_unpacklo_epi32(Load4(t1), Load4(t2)), zero),
                            weight);
  chroma = _mm_packus_epi16(chroma, chroma);
  Store4(t1, chroma);
  Store4(t2, _mm_srli_si128(chroma, 4));
}

}  // namespace

void BlendYv12WithMaskSse2(const PlanarTarget& target, const PlanarSource& overlay,
                           const MaskedBlendJob& job) {
  int32_t pairs = job.width / 2;
  int32_t groups = pairs / 8;
  for (int32_t j = 0; j < job.height / 2; ++j) {
    size_t ty = static_cast<size_t>(job.dstTop + 2 * j);
    size_t oy = static_cast<size_t>(job.srcTop + 2 * j);
    uint8_t* t0 = target.luma + ty * target.pitch + static_cast<size_t>(job.dstLeft);
    uint8_t* t1 = t0 + target.pitch;
    const uint8_t* o0 = overlay.luma + oy * overlay.pitch + static_cast<size_t>(job.srcLeft);
    const uint8_t* o1 = o0 + overlay.pitch;
    const uint8_t* m0 =
        job.mask + static_cast<ptrdiff_t>(oy) * job.maskPitch + static_cast<ptrdiff_t>(job.srcLeft);
    const uint8_t* m1 = m0 + job.maskPitch;
    size_t tc = static_cast<size_t>(job.dstTop / 2 + j) * target.chromaPitch +
                static_cast<size_t>(job.dstLeft / 2);
    size_t oc = static_cast<size_t>(job.srcTop / 2 + j) * overlay.chromaPitch +
                static_cast<size_t>(job.srcLeft / 2);
    for (int32_t g = 0; g < groups; ++g) {
      size_t x = 16 * static_cast<size_t>(g);
      size_t c = 8 * static_cast<size_t>(g);
      PrefetchNext(o0 + x);
      PrefetchNext(o1 + x);
      PrefetchNext(m0 + x);
      PrefetchNext(m1 + x);
      __m128i lowerMask = Load16(m1 + x);
      Store16(t0 + x, MixBytes(Load16(o0 + x), Load16(t0 + x), Load16(m0 + x)));
      // Each block's bottom-right mask byte is the odd byte of its pair.
      __m128i chromaWeights = _mm_srli_epi16(lowerMask, 8);
      MixChroma8(target.firstChroma + tc + c, overlay.firstChroma + oc + c, chromaWeights);
      MixChroma8(target.secondChroma + tc + c, overlay.secondChroma + oc + c, chromaWeights);
      Store16(t1 + x, MixBytes(Load16(o1 + x), Load16(t1 + x), lowerMask));
    }
    for (int32_t i = groups * 8; i < pairs; ++i) {
      blend_steps::Yv12MaskedBlock(target, overlay, job, i, j);
    }
  }
}

void BlendYuy2WithMaskSse2(uint8_t* target, size_t targetPitch, const uint8_t* overlay,
                           size_t overlayPitch, const MaskedBlendJob& job) {
  int32_t groups = job.width / 8;
  for (int32_t r = 0; r < job.height; ++r) {
    const blend_steps::Yuy2MaskedRow row =
        blend_steps::Yuy2MaskedRowAt(target, targetPitch, overlay, overlayPitch, job, r);
    for (int32_t g = 0; g < groups; ++g) {
      size_t x = 8 * static_cast<size_t>(g);
      PrefetchNext(row.overlay + 2 * x);
      PrefetchNext(row.mask + x);
      __m128i eight = Load8(row.mask + x);
      // Each mask byte weights both bytes of its pixel.
      __m128i weights = _mm_unpacklo_epi8(eight, eight);
      Store16(row.target + 2 * x,
              MixBytes(Load16(row.overlay + 2 * x), Load16(row.target + 2 * x), weights));
    }
    blend_steps::Yuy2MaskedRowTail(row, groups * 8, job.width);
  }
}

void BlendYv12KeyedSse2(const KeyedBlendJob& job) {
  int32_t width = job.dr.right - job.dr.left;
  int32_t height = job.dr.bottom - job.dr.top;
  const __m128i weight = _mm_set1_epi16(static_cast<int16_t>(job.transparency));
  for (int32_t y = 0; y < height; ++y) {
    // The pixels of this row that pass the key test, eight at a time; a
    // chroma slot per pair of them holds the later pixel's samples.
    blend_steps::KeyedPixel collected[8];
    int32_t count = 0;
    const blend_steps::KeyedRow row = blend_steps::KeyedRowAt(job, y);
    for (int32_t x = 0; x < width; ++x) {
      if (count == 0 && x + 8 <= width) {
        // Eight pixels in a row that all pass make a group by themselves;
        // their slots' samples lie side by side unless the plane's edge
        // holds them back.
        const int32_t tc = job.dr.left / 2 + (x + 1) / 2, oc = job.sr.left / 2 + (x + 1) / 2;
        if (tc + 3 < job.target.chromaPitch && oc + 3 < job.overlay.chromaPitch &&
            NoLumaMatchesKey(row.overlayLuma + x, job.key.y)) {
          KeyedGroupOfEight(job, row, x, static_cast<size_t>(tc), static_cast<size_t>(oc),
                            weight);
          x += 7;
          continue;
        }
      }
      blend_steps::KeyedPixel p = blend_steps::KeyedPixelAt(job, row, x);
      if (blend_steps::KeyedPixelIsKey(job, p)) continue;
      collected[count++] = p;
      if (count < 8) continue;
      alignas(16) uint16_t lumaO[8], lumaT[8], chromaO[8], chromaT[8];
      for (int k = 0; k < 8; ++k) {
        lumaO[k] = *collected[k].overlayLuma;
        lumaT[k] = *collected[k].targetLuma;
      }
      // Slots 0-3 are the first plane, 4-7 the second.
      for (int s = 0; s < 4; ++s) {
        const blend_steps::KeyedPixel& later = collected[2 * s + 1];
        chromaO[s] = job.overlay.firstChroma[later.overlayChroma];
        chromaO[s + 4] = job.overlay.secondChroma[later.overlayChroma];
        chromaT[s] = job.target.firstChroma[later.targetChroma];
        chromaT[s + 4] = job.target.secondChroma[later.targetChroma];
      }
      __m128i luma = MixLanes(_mm_load_si128(reinterpret_cast<const __m128i*>(lumaO)),
                              _mm_load_si128(reinterpret_cast<const __m128i*>(lumaT)), weight);
      __m128i chroma = MixLanes(_mm_load_si128(reinterpret_cast<const __m128i*>(chromaO)),
                                _mm_load_si128(reinterpret_cast<const __m128i*>(chromaT)), weight);
      _mm_store_si128(reinterpret_cast<__m128i*>(lumaT), luma);
      _mm_store_si128(reinterpret_cast<__m128i*>(chromaT), chroma);
      for (int k = 0; k < 8; ++k) *collected[k].targetLuma = static_cast<uint8_t>(lumaT[k]);
      for (int s = 0; s < 4; ++s) {
        const blend_steps::KeyedPixel& later = collected[2 * s + 1];
        job.target.firstChroma[later.targetChroma] = static_cast<uint8_t>(chromaT[s]);
        job.target.secondChroma[later.targetChroma] = static_cast<uint8_t>(chromaT[s + 4]);
      }
      count = 0;
    }
    // The rest one by one: each pixel's luma, then its slot's chroma, the
    // slot holding the later pixel of its pair when the pair is complete.
    for (int32_t k = 0; k < count; ++k) {
      int32_t later = (k | 1) < count ? (k | 1) : k;
      blend_steps::KeyedLuma(job, collected[k]);
      blend_steps::KeyedChroma(job, collected[later]);
    }
  }
}

}  // namespace pelorin
