// Packed 4:2:2 bilinear resize by whole rows, with SSE2.
//
// The per-pixel rule blends in float and double, but where every horizontal
// weight is a multiple of 2^-14 and the row's vertical weight a multiple of
// 2^-7, none of its steps rounds: each row's blend is a multiple of 2^-14
// below 256, 22 significant bits (so rounding the top one to float keeps
// it), and the vertical step's product and difference are multiples of
// 2^-21 below 256, 29 bits. The result is then the exact bilinear value
// truncated, which integers give directly: blend the two rows first with
// 7-bit weights, then the columns with 14-bit weights, and drop 21 bits.
// Sides whose ratio is a short binary fraction (3:2, 2:1, 1:2, 3:4, 5:4, or
// 3:8 as from 720 to 1920 columns) sample on such grids; rows or frames that
// do not are blended by the portable row in float and double as the rule is.
#include <emmintrin.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#include "scale/resize_yuy2_rows.h"

namespace pelorin {

namespace {

constexpr int32_t kColumnBits = 14;
constexpr int32_t kRowBits = 7;
constexpr int32_t kColumnOne = 1 << kColumnBits;
constexpr int32_t kRowOne = 1 << kRowBits;

// True when weight times 2^bits is a whole number (weights lie in [0, 1)).
bool OnGrid(float weight, int32_t bits) {
  const double scaled = std::ldexp(static_cast<double>(weight), bits);
  return scaled == std::floor(scaled);
}

int16_t OnGridValue(float weight, int32_t bits) {
  return static_cast<int16_t>(std::ldexp(static_cast<double>(weight), bits));
}

// The two source rows blended with 7-bit weights, split by component into
// the padded rows of Yuy2ComponentLayout.
void BlendRowsByComponent(int16_t* luma, int16_t* chroma, const Yuy2ComponentLayout& layout,
                          const uint8_t* top, const uint8_t* bottom, int32_t srcWidth,
                          int32_t bottomWeight) {
  int16_t* const u = chroma + layout.uStart;
  int16_t* const v = chroma + layout.vStart;
  const int32_t topWeight = kRowOne - bottomWeight;
  const __m128i zero = _mm_setzero_si128();
  const __m128i topWeights = _mm_set1_epi16(static_cast<int16_t>(topWeight));
  const __m128i bottomWeights = _mm_set1_epi16(static_cast<int16_t>(bottomWeight));
  // 255 x 128 fits a signed 16-bit word, so the blend and the packs are exact.
  auto blend = [&](__m128i t, __m128i b) {
    return _mm_add_epi16(_mm_mullo_epi16(t, topWeights), _mm_mullo_epi16(b, bottomWeights));
  };
  auto evenWords = [](__m128i w) { return _mm_srai_epi32(_mm_slli_epi32(w, 16), 16); };
  auto oddWords = [](__m128i w) { return _mm_srai_epi32(w, 16); };
  int32_t p = 0;
  for (; p + 8 <= srcWidth; p += 8) {
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + 2 * p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + 2 * p));
    const __m128i low = blend(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(b, zero));
    const __m128i high = blend(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(b, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(luma + p),
                     _mm_packs_epi32(evenWords(low), evenWords(high)));
    // Chroma of pixels p to p + 7: U, V, U, V, ...
    const __m128i pairs = _mm_packs_epi32(oddWords(low), oddWords(high));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(u + p / 2),
                     _mm_packs_epi32(evenWords(pairs), zero));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(v + p / 2),
                     _mm_packs_epi32(oddWords(pairs), zero));
  }
  for (; p < srcWidth; ++p) {
    luma[p] = static_cast<int16_t>(top[2 * p] * topWeight + bottom[2 * p] * bottomWeight);
    const auto c = static_cast<int16_t>(top[2 * p + 1] * topWeight +
                                        bottom[2 * p + 1] * bottomWeight);
    if ((p & 1) == 0) {
      u[p / 2] = c;
    } else {
      v[p / 2] = c;
    }
  }
  // A one-pixel row has no V: its only chroma byte serves.
  if (srcWidth == 1) v[0] = u[0];
  luma[srcWidth] = luma[srcWidth - 1];
  u[layout.uPairs] = u[layout.uPairs - 1];
  v[layout.vPairs] = v[layout.vPairs - 1];
}

// Destination pixels from the blended rows: each pixel's luma and chroma
// pairs (a sample and its right neighbour) against 14-bit weights.
void BlendColumns(uint8_t* out, const int16_t* luma, const int16_t* chroma,
                  const Yuy2Column* columns, const int16_t* weights, int32_t dstWidth) {
  auto pairAt = [](const int16_t* p) {
    int32_t both;
    std::memcpy(&both, p, sizeof both);
    return both;
  };
  auto finish = [](__m128i samples, __m128i w) {
    const __m128i sums = _mm_srai_epi32(_mm_madd_epi16(samples, w), kColumnBits + kRowBits);
    const __m128i words = _mm_packs_epi32(sums, sums);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
  };
  int32_t x = 0;
  for (; x + 2 <= dstWidth; x += 2) {
    const Yuy2Column& a = columns[x];
    const Yuy2Column& b = columns[x + 1];
    const __m128i samples =
        _mm_setr_epi32(pairAt(luma + a.lumaPixel), pairAt(chroma + a.chromaPair),
                       pairAt(luma + b.lumaPixel), pairAt(chroma + b.chromaPair));
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + 4 * x));
    const uint32_t bytes = finish(samples, w);
    std::memcpy(out + 2 * x, &bytes, 4);
  }
  if (x < dstWidth) {
    const Yuy2Column& a = columns[x];
    const __m128i samples =
        _mm_setr_epi32(pairAt(luma + a.lumaPixel), pairAt(chroma + a.chromaPair), 0, 0);
    const __m128i w = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(weights + 4 * x));
    const uint32_t bytes = finish(samples, w);
    std::memcpy(out + 2 * x, &bytes, 2);
  }
}

}  // namespace

bool BilinearResizeYuy2Sse2(const uint8_t* src, int32_t srcWidth, int32_t srcHeight,
                            int32_t srcPitch, uint8_t* dst, int32_t dstWidth, int32_t dstHeight,
                            int32_t dstPitch) {
  const size_t width = static_cast<size_t>(dstWidth);
  const Yuy2ComponentLayout layout(srcWidth);
  std::unique_ptr<Yuy2Column[]> columns(new (std::nothrow) Yuy2Column[width]);
  std::unique_ptr<int16_t[]> weights(new (std::nothrow) int16_t[4 * width]);
  std::unique_ptr<int16_t[]> luma(new (std::nothrow) int16_t[static_cast<size_t>(srcWidth) + 1]);
  std::unique_ptr<int16_t[]> chroma(new (std::nothrow) int16_t[layout.chromaEntries]);
  if (!columns || !weights || !luma || !chroma) return false;

  BuildYuy2Columns(columns.get(), srcWidth, dstWidth);
  bool exactColumns = true;
  for (size_t x = 0; x < width && exactColumns; ++x) {
    const Yuy2Column& c = columns[x];
    exactColumns = OnGrid(c.tx, kColumnBits) && OnGrid(c.tp, kColumnBits);
    if (!exactColumns) break;
    const int16_t tx = OnGridValue(c.tx, kColumnBits), tp = OnGridValue(c.tp, kColumnBits);
    const int16_t w[4] = {static_cast<int16_t>(kColumnOne - tx), tx,
                          static_cast<int16_t>(kColumnOne - tp), tp};
    std::memcpy(&weights[4 * x], w, sizeof w);
  }

  const float sy = static_cast<float>(srcHeight) / static_cast<float>(dstHeight);
  auto row = [&](int32_t y) {
    const int32_t clamped = y < 0 ? 0 : (y >= srcHeight ? srcHeight - 1 : y);
    return src + static_cast<ptrdiff_t>(clamped) * srcPitch;
  };
  for (int32_t y = 0; y < dstHeight; ++y) {
    const float fy = static_cast<float>(y) * sy;
    const int32_t iy = static_cast<int32_t>(fy);
    const float ty = fy - static_cast<float>(iy);
    uint8_t* const out = dst + static_cast<ptrdiff_t>(y) * dstPitch;
    if (exactColumns && OnGrid(ty, kRowBits)) {
      BlendRowsByComponent(luma.get(), chroma.get(), layout, row(iy), row(iy + 1), srcWidth,
                           OnGridValue(ty, kRowBits));
      BlendColumns(out, luma.get(), chroma.get(), columns.get(), weights.get(), dstWidth);
    } else {
      BlendYuy2Row(out, row(iy), row(iy + 1), columns.get(), dstWidth, ty);
    }
  }
  return true;
}

}  // namespace pelorin
