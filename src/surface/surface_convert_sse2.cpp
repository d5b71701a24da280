// The chroma plane exchange of the I420 output, 16 bytes at a time.
#include <emmintrin.h>

#include "surface/surface_convert.h"

namespace pelorin {

int32_t SwapBytesSse2(uint8_t* a, uint8_t* b, int32_t count) {
  if (count <= 0) return 1;
  int32_t blocks = count / 16;
  for (; blocks > 0; --blocks) {
    // Both blocks are loaded before either is stored, otherwise one side's bytes would be lost.
    // The unaligned forms let the planes start at any address.
    const __m128i fromA = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i fromB = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    // A prefetch past the end is only a hint and does not fault.
    _mm_prefetch(reinterpret_cast<const char*>(a + 16), _MM_HINT_NTA);
    _mm_prefetch(reinterpret_cast<const char*>(b + 16), _MM_HINT_NTA);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(a), fromB);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(b), fromA);
    a += 16;
    b += 16;
  }
  // For 35 bytes, two blocks leave these last three.
  for (int32_t i = count % 16; i > 0; --i, ++a, ++b) {
    const uint8_t t = *a;
    *a = *b;
    *b = t;
  }
  return 1;
}

}  // namespace pelorin
