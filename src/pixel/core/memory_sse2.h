// Unaligned loads and stores on caller buffers, aligned loads of the
// constant vectors and the non-temporal prefetch, for the SSE2 members.
// Include only from files built for SSE2; internal linkage.
#pragma once

#include <emmintrin.h>

#include <cstdint>

namespace pelorin {
namespace {

inline __m128i LoadU16(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void StoreU16(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
// Eight bytes into the low half, the high half zero.
inline __m128i LoadU8(const uint8_t* p) {
  return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}
inline __m128i LoadConst(const void* p) { return _mm_load_si128(static_cast<const __m128i*>(p)); }
inline void PrefetchNta(const uint8_t* p) {
  _mm_prefetch(reinterpret_cast<const char*>(p), _MM_HINT_NTA);
}

}  // namespace
}  // namespace pelorin
