#include <emmintrin.h>

#include "pixel/core/memory_sse2.h"
#include "pixel/core/transpose.h"
#include "pixel/core/transpose_walk.h"

namespace pelorin {

namespace {

// One round of the 16 x 16 byte transpose: register 2i takes the low
// halves of registers i and i + 8 interleaved byte by byte, register 2i + 1
// the high halves. Unrolled and inlined, so the block stays in registers.
[[gnu::always_inline]] inline void InterleaveRound(const __m128i* in, __m128i* out) {
#pragma GCC unroll 8
  for (int i = 0; i < 8; ++i) {
    out[2 * i] = _mm_unpacklo_epi8(in[i], in[i + 8]);
    out[2 * i + 1] = _mm_unpackhi_epi8(in[i], in[i + 8]);
  }
}

// 16 x 16 bytes. A round moves a byte from register r, lane c to the
// register and lane whose 8-bit index (r, c) is rotated left by one bit, so
// four rounds swap r and c: register k then holds column k, rows in order.
[[gnu::always_inline]] inline void TransposeBlock8(uint8_t* dst, ptrdiff_t dstStride, const uint8_t* src,
                            ptrdiff_t srcStride) {
  __m128i a[16], b[16];
#pragma GCC unroll 16
  for (int i = 0; i < 16; ++i) a[i] = LoadU16(src + i * srcStride);
  InterleaveRound(a, b);
  InterleaveRound(b, a);
  InterleaveRound(a, b);
  InterleaveRound(b, a);
#pragma GCC unroll 16
  for (int i = 0; i < 16; ++i) StoreU16(dst + i * dstStride, a[i]);
}

// 4 x 4 dwords: unpacks at 32 then 64 bits.
inline void TransposeBlock32(uint8_t* dst, ptrdiff_t dstStride, const uint8_t* src,
                             ptrdiff_t srcStride) {
  const __m128i r0 = LoadU16(src), r1 = LoadU16(src + srcStride);
  const __m128i r2 = LoadU16(src + 2 * srcStride), r3 = LoadU16(src + 3 * srcStride);
  const __m128i t0 = _mm_unpacklo_epi32(r0, r1), t1 = _mm_unpackhi_epi32(r0, r1);
  const __m128i t2 = _mm_unpacklo_epi32(r2, r3), t3 = _mm_unpackhi_epi32(r2, r3);
  StoreU16(dst, _mm_unpacklo_epi64(t0, t2));
  StoreU16(dst + dstStride, _mm_unpackhi_epi64(t0, t2));
  StoreU16(dst + 2 * dstStride, _mm_unpacklo_epi64(t1, t3));
  StoreU16(dst + 3 * dstStride, _mm_unpackhi_epi64(t1, t3));
}

// 16 bytes reversed: dwords, then the words in each dword, then the bytes
// in each word (SSE2 has no byte shuffle).
inline void MirrorGroup8(uint8_t* dst, const uint8_t* src) {
  __m128i v = _mm_shuffle_epi32(LoadU16(src), _MM_SHUFFLE(0, 1, 2, 3));
  v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1)),
                          _MM_SHUFFLE(2, 3, 0, 1));
  StoreU16(dst, _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8)));
}

inline void MirrorGroup32(uint8_t* dst, const uint8_t* src) {
  StoreU16(dst, _mm_shuffle_epi32(LoadU16(src), _MM_SHUFFLE(0, 1, 2, 3)));
}

}  // namespace

void TransposePlane8Sse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                         int32_t srcStride, uint32_t width, int32_t height) {
  TransposeWalk<1, 16>(dst, dstStride, src, srcStride, width, height, TransposeBlock8);
}

void TransposePlane32Sse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                          int32_t srcStride, uint32_t width, int32_t height) {
  TransposeWalk<4, 4>(dst, dstStride, src, srcStride, width, height, TransposeBlock32);
}

void MirrorPlane8Sse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                      uint32_t width, int32_t height) {
  MirrorWalk<1, 16>(dst, dstStride, src, srcStride, width, height, MirrorGroup8);
}

void MirrorPlane32Sse2(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                       int32_t srcStride, uint32_t width, int32_t height) {
  MirrorWalk<4, 4>(dst, dstStride, src, srcStride, width, height, MirrorGroup32);
}

}  // namespace pelorin
