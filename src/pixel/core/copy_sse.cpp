#include <mmintrin.h>
#include <xmmintrin.h>

#include <cstring>

#include "pixel/core/copy.h"
#include "pixel/core/deinterlace_rows.h"

namespace pelorin {

namespace {

inline __m64 Load8(const uint8_t* p) {
  __m64 v;
  std::memcpy(&v, p, 8);
  return v;
}

inline void Store8(uint8_t* p, __m64 v) { std::memcpy(p, &v, 8); }

inline void Prefetch(const uint8_t* p) {
  _mm_prefetch(reinterpret_cast<const char*>(p), _MM_HINT_NTA);
}

}  // namespace

void CopyMemorySse(void* dstBytes, const void* srcBytes, uint32_t byteCount) {
  auto* dst = static_cast<uint8_t*>(dstBytes);
  const auto* src = static_cast<const uint8_t*>(srcBytes);
  uint32_t blocks = byteCount / 64;
  for (uint32_t b = 0; b < blocks; ++b) {
    __m64 r0 = Load8(src + 0), r1 = Load8(src + 8), r2 = Load8(src + 16), r3 = Load8(src + 24);
    __m64 r4 = Load8(src + 32), r5 = Load8(src + 40), r6 = Load8(src + 48), r7 = Load8(src + 56);
    Prefetch(src + 64);
    __m64* d = reinterpret_cast<__m64*>(dst);
    _mm_stream_pi(d + 0, r0);
    _mm_stream_pi(d + 1, r1);
    _mm_stream_pi(d + 2, r2);
    _mm_stream_pi(d + 3, r3);
    _mm_stream_pi(d + 4, r4);
    _mm_stream_pi(d + 5, r5);
    _mm_stream_pi(d + 6, r6);
    _mm_stream_pi(d + 7, r7);
    src += 64;
    dst += 64;
  }
  // Streaming stores are weakly ordered: fence them so that whoever is
  // handed the buffer next sees every byte.
  _mm_sfence();
  std::memcpy(dst, src, byteCount % 64);
  _mm_empty();
}

void CopyPlaneDeinterlaceSse(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                             int32_t srcStride, uint32_t rowBytes, int32_t height) {
  DeinterlaceRows(dst, dstStride, src, srcStride, rowBytes, height,
                  [](uint8_t* out, const uint8_t* above, const uint8_t* row,
                     const uint8_t* below, uint32_t bytes) {
                    uint32_t x = 0;
                    for (; x + 8 <= bytes; x += 8) {
                      Prefetch(above + x + 8);
                      Prefetch(row + x + 8);
                      Prefetch(below + x + 8);
                      __m64 outer = _mm_avg_pu8(Load8(above + x), Load8(below + x));
                      Store8(out + x, _mm_avg_pu8(outer, Load8(row + x)));
                    }
                    BlendRowRounding(out, above, row, below, x, bytes);
                  });
  _mm_empty();
}

}  // namespace pelorin
