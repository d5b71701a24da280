// Bilinear resize of packed 4:2:2 frames in YUY2 byte order.
//
// Luma is sampled at each destination pixel's left/top edge position. Chroma
// is resampled per component: U samples (even source pixels) and V samples
// (odd source pixels) are two half-width pictures on the pixel-pair grid,
// and both components of a destination pair are taken at that pair's
// position, so U and V stay co-sited and equal sizes copy exactly.
//
// The per-pixel routine below is the rule as written; where the feature word
// has SSE2 the resize runs by whole rows instead, with the same bytes.
#include <cstddef>
#include <cstring>

#include "pixel/core/cpu_features.h"
#include "scale/resize_yuv.h"
#include "scale/resize_yuy2_rows.h"

namespace pelorin {

namespace {

struct Yuy2Image {
  const uint8_t* data;
  int32_t width;
  int32_t height;
  int32_t pitch;

  void Fetch(int32_t x, int32_t y, int32_t* first, int32_t* second) const {
    FetchYuy2PairClamped(data, x, y, width, height, pitch, first, second);
  }
};

// The bilinear blend of four samples with the rounding sequence the luma
// rule gives: the top row's blend rounded to float, the bottom row's kept in
// double, the result truncated toward zero.
uint8_t Blend(int32_t s00, int32_t s10, int32_t s01, int32_t s11, float tx, float ty) {
  const float top = static_cast<float>(s00 - static_cast<double>(s00 - s10) * tx);
  const double bottom = s01 - static_cast<double>(s01 - s11) * tx;
  const double value = top - (top - bottom) * ty;
  return static_cast<uint8_t>(static_cast<int32_t>(value));
}

// Where destination column x samples: luma pixel ix at weight tx for pixel
// ix + 1, and the pixel's pair position in source pairs (the even pixel's,
// shared by both pixels of a pair) as pair and tp.
struct ColumnPosition {
  int32_t ix;
  float tx;
  int32_t pair;
  float tp;
};

ColumnPosition PositionOf(int32_t x, float sx) {
  const float fx = static_cast<float>(x) * sx;
  const int32_t ix = static_cast<int32_t>(fx);
  const float pairPosition = static_cast<float>(x & ~1) * sx * 0.5f;
  const int32_t pair = static_cast<int32_t>(pairPosition);
  return {ix, fx - static_cast<float>(ix), pair, pairPosition - static_cast<float>(pair)};
}

// The last pair that holds the component of this parity (an odd width has a
// last U without V; a one-pixel row has no V at all and falls back on its
// only chroma byte).
int32_t LastPair(int32_t width, int32_t parity) {
  const int32_t pairsWithComponent = parity == 0 ? (width + 1) / 2 : width / 2;
  return pairsWithComponent > 0 ? pairsWithComponent - 1 : 0;
}

// The source pixel of pair p's component of this parity.
int32_t ChromaColumn(int32_t p, int32_t parity, int32_t lastPair) {
  return 2 * (p < lastPair ? p : lastPair) + parity;
}

uint8_t BlendLuma(const Yuy2Image& src, int32_t ix, int32_t iy, float tx, float ty) {
  int32_t y00, y10, y01, y11, chroma;
  src.Fetch(ix, iy, &y00, &chroma);
  src.Fetch(ix + 1, iy, &y10, &chroma);
  src.Fetch(ix, iy + 1, &y01, &chroma);
  src.Fetch(ix + 1, iy + 1, &y11, &chroma);
  return Blend(y00, y10, y01, y11, tx, ty);
}

// One chroma component at pair position (pair, tp): parity 0 reads U from the
// even pixel of a pair, parity 1 reads V from the odd one.
uint8_t BlendChroma(const Yuy2Image& src, int32_t parity, int32_t pair, int32_t iy, float tp,
                    float ty) {
  const int32_t lastPair = LastPair(src.width, parity);
  int32_t luma, c00, c10, c01, c11;
  src.Fetch(ChromaColumn(pair, parity, lastPair), iy, &luma, &c00);
  src.Fetch(ChromaColumn(pair + 1, parity, lastPair), iy, &luma, &c10);
  src.Fetch(ChromaColumn(pair, parity, lastPair), iy + 1, &luma, &c01);
  src.Fetch(ChromaColumn(pair + 1, parity, lastPair), iy + 1, &luma, &c11);
  return Blend(c00, c10, c01, c11, tp, ty);
}

uint32_t ClampedPixel(int32_t x, int32_t width) {
  return static_cast<uint32_t>(x < 0 ? 0 : (x >= width ? width - 1 : x));
}

}  // namespace

void FetchYuy2PairClamped(const uint8_t* image, int32_t x, int32_t y, int32_t width,
                          int32_t height, int32_t pitch, int32_t* first, int32_t* second) {
  const int32_t row = y < 0 ? 0 : (y >= height ? height - 1 : y);
  const int32_t pixel = x < 0 ? 0 : (x >= width ? width - 1 : x);
  const uint8_t* p = image + static_cast<ptrdiff_t>(row) * pitch + 2 * static_cast<ptrdiff_t>(pixel);
  *first = p[0];
  *second = p[1];
}

void BuildYuy2Columns(Yuy2Column* columns, int32_t srcWidth, int32_t dstWidth) {
  const float sx = static_cast<float>(srcWidth) / static_cast<float>(dstWidth);
  const Yuy2ComponentLayout layout(srcWidth);
  for (int32_t x = 0; x < dstWidth; ++x) {
    const ColumnPosition at = PositionOf(x, sx);
    const int32_t parity = x & 1;
    const int32_t lastPair = LastPair(srcWidth, parity);
    const uint32_t first = ClampedPixel(ChromaColumn(at.pair, parity, lastPair), srcWidth);
    const uint32_t second = ClampedPixel(ChromaColumn(at.pair + 1, parity, lastPair), srcWidth);
    const uint32_t pixel = ClampedPixel(at.ix, srcWidth);
    columns[x] = {2 * pixel,
                  2 * ClampedPixel(at.ix + 1, srcWidth),
                  2 * first + 1,
                  2 * second + 1,
                  pixel,
                  static_cast<uint32_t>((parity == 0 ? layout.uStart : layout.vStart) +
                                        static_cast<size_t>(at.pair < lastPair ? at.pair
                                                                                : lastPair)),
                  at.tx,
                  at.tp};
  }
}

void BlendYuy2Row(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                  const Yuy2Column* columns, int32_t dstWidth, float ty) {
  for (int32_t x = 0; x < dstWidth; ++x) {
    const Yuy2Column& c = columns[x];
    out[2 * x] = Blend(top[c.luma0], top[c.luma1], bottom[c.luma0], bottom[c.luma1], c.tx, ty);
    out[2 * x + 1] = Blend(top[c.chroma0], top[c.chroma1], bottom[c.chroma0],
                           bottom[c.chroma1], c.tp, ty);
  }
}

bool BilinearResizeYuy2(const uint8_t* src, int32_t srcWidth, int32_t srcHeight, int32_t srcPitch,
                        uint8_t* dst, int32_t dstWidth, int32_t dstHeight, int32_t dstPitch) {
  if (src == nullptr || dst == nullptr) return true;
  if (srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0) return true;
  // Without memory for its tables the row resize leaves the frame to the
  // per-pixel one, which needs none.
  if ((g_cpuFeatures & CpuFeatureSse2) != 0 &&
      BilinearResizeYuy2Sse2(src, srcWidth, srcHeight, srcPitch, dst, dstWidth, dstHeight,
                             dstPitch))
    return true;

  const Yuy2Image image{src, srcWidth, srcHeight, srcPitch};
  const float sx = static_cast<float>(srcWidth) / static_cast<float>(dstWidth);
  const float sy = static_cast<float>(srcHeight) / static_cast<float>(dstHeight);

  for (int32_t y = 0; y < dstHeight; ++y) {
    const float fy = static_cast<float>(y) * sy;
    const int32_t iy = static_cast<int32_t>(fy);
    const float ty = fy - static_cast<float>(iy);
    uint8_t* out = dst + static_cast<ptrdiff_t>(y) * dstPitch;

    for (int32_t x = 0; x < dstWidth; ++x) {
      const ColumnPosition at = PositionOf(x, sx);
      // Both bytes in one little-endian store.
      const uint16_t pixel = static_cast<uint16_t>(
          BlendLuma(image, at.ix, iy, at.tx, ty) |
          static_cast<uint32_t>(BlendChroma(image, x & 1, at.pair, iy, at.tp, ty)) << 8);
      std::memcpy(out + 2 * static_cast<ptrdiff_t>(x), &pixel, sizeof pixel);
    }
  }
  return true;
}

}  // namespace pelorin
