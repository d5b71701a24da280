#include "ipl/ipl.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>

namespace {

std::atomic<int32_t> g_liveHeaders{0};

// Degrees to radians with the pi the surfaces size their canvases with.
constexpr double kPi = 3.14159;

// Up to four characters, not terminated when all four are used.
void CopyTag(char (&out)[4], const char* tag) {
  std::memset(out, 0, sizeof out);
  for (size_t i = 0; tag != nullptr && i < sizeof out && tag[i] != '\0'; ++i) out[i] = tag[i];
}

int64_t BytesPerPixel(const IplImageHeader* h) { return h->nChannels * (h->depth / 8); }

// One destination row's inverse map: destination pixel x reads the source
// pixel whose column and row are the integer parts of x0 + c x and y0 + s x
// (the half pixel that rounds to nearest is already in x0 and y0).
struct RowMap {
  double x0, y0, c, s;
  double Column(int64_t x) const { return x0 + c * static_cast<double>(x); }
  double Row(int64_t x) const { return y0 + s * static_cast<double>(x); }
};

// The destination pixels [first, last) whose source pixel lies inside a
// w x h source.
struct Span {
  int64_t first, last;
};

// Where base + step x lies in [0, limit), as a range of x, widened by a
// pixel each way: the exact ends are settled by the caller's own test.
void NarrowTo(double base, double step, double limit, double* lower, double* upper) {
  if (step == 0) {
    if (!(base >= 0 && base < limit)) *upper = -1;
    return;
  }
  double a = (0 - base) / step, b = (limit - base) / step;
  if (step < 0) std::swap(a, b);
  *lower = std::max(*lower, std::floor(a) - 1);
  *upper = std::min(*upper, std::ceil(b) + 1);
}

// Each coordinate is a rounded product and sum that only grows (or only
// shrinks) with x, so the pixels inside form one run; its ends are found from
// the line's equations and then checked with the very sums the row uses.
Span InsideSpan(const RowMap& m, double w, double h, int64_t width) {
  double lower = 0, upper = static_cast<double>(width - 1);
  NarrowTo(m.x0, m.c, w, &lower, &upper);
  NarrowTo(m.y0, m.s, h, &lower, &upper);
  if (!(lower <= upper)) return {0, 0};
  auto inside = [&](int64_t x) {
    const double col = m.Column(x), row = m.Row(x);
    return col >= 0 && col < w && row >= 0 && row < h;
  };
  int64_t first = static_cast<int64_t>(lower), last = static_cast<int64_t>(upper);
  while (first <= last && !inside(first)) ++first;
  while (last >= first && !inside(last)) --last;
  return {first, last + 1};
}

// Moves the run [x, end) of one row, inside the source at every pixel by the
// row's map. Positions step in 32.32 fixed point from a start taken from the
// map, so the error over a run of a tile's width stays below 1e-8 pixel;
// when the fixed-point ends of the run do not both fall inside the source
// (only within that error of its border) the run goes by the map itself.
template <size_t Pixel>
void MoveRun(uint8_t* out, const uint8_t* in, ptrdiff_t inStep, const RowMap& m, int64_t x,
             int64_t end, int32_t w, int32_t h) {
  constexpr double kOne = 4294967296.0;
  const auto dx = static_cast<int64_t>(std::llround(m.c * kOne));
  const auto dy = static_cast<int64_t>(std::llround(m.s * kOne));
  auto column = static_cast<int64_t>(m.Column(x) * kOne);
  auto row = static_cast<int64_t>(m.Row(x) * kOne);
  const int64_t lastColumn = column + (end - 1 - x) * dx, lastRow = row + (end - 1 - x) * dy;
  const int64_t columns = int64_t{w} << 32, rows = int64_t{h} << 32;
  auto within = [](int64_t p, int64_t limit) { return p >= 0 && p < limit; };
  if (within(column, columns) && within(lastColumn, columns) && within(row, rows) &&
      within(lastRow, rows)) {
    for (; x < end; ++x, column += dx, row += dy) {
      std::memcpy(out + x * static_cast<ptrdiff_t>(Pixel),
                  in + (row >> 32) * inStep + (column >> 32) * static_cast<ptrdiff_t>(Pixel),
                  Pixel);
    }
    return;
  }
  for (; x < end; ++x) {
    std::memcpy(out + x * static_cast<ptrdiff_t>(Pixel),
                in + static_cast<int32_t>(m.Row(x)) * inStep +
                    static_cast<int32_t>(m.Column(x)) * static_cast<ptrdiff_t>(Pixel),
                Pixel);
  }
}

// Destination tiles of kTile x kTile pixels: the source pixels one tile
// reads lie in a small turned square, so they stay in the first-level cache
// and its pages in the translation buffer while the tile is written.
constexpr int32_t kTile = 64;

// Nearest-neighbour inverse mapping: every destination row is clipped once
// to the run of pixels that fall inside the source, and the rows of a band
// are then walked tile by tile with fixed moves of one pixel.
template <size_t Pixel>
void RotateRows(const IplImageHeader* src, IplImageHeader* dst, double c, double s,
                double xShift, double yShift) {
  const double w = src->width, h = src->height;
  RowMap maps[kTile];
  Span spans[kTile];
  for (int32_t y0 = 0; y0 < dst->height; y0 += kTile) {
    const int32_t rows = std::min(kTile, dst->height - y0);
    int64_t first = dst->width, last = 0;
    for (int32_t i = 0; i < rows; ++i) {
      // The inverse of the forward relation, a rotation by -t about the
      // shifted origin, along destination row y0 + i.
      const double v = y0 + i - yShift;
      maps[i] = RowMap{-c * xShift - s * v + 0.5, -s * xShift + c * v + 0.5, c, s};
      spans[i] = InsideSpan(maps[i], w, h, dst->width);
      if (spans[i].first < spans[i].last) {
        first = std::min(first, spans[i].first);
        last = std::max(last, spans[i].last);
      }
    }
    for (int64_t x0 = first; x0 < last; x0 += kTile) {
      for (int32_t i = 0; i < rows; ++i) {
        const RowMap& m = maps[i];
        uint8_t* out = dst->imageData + static_cast<ptrdiff_t>(y0 + i) * dst->widthStep;
        const int64_t x = std::max(spans[i].first, x0);
        const int64_t end = std::min(spans[i].last, x0 + kTile);
        if (x < end) {
          MoveRun<Pixel>(out, src->imageData, src->widthStep, m, x, end, src->width,
                         src->height);
        }
      }
    }
  }
}

}  // namespace

IplImageHeader* iplCreateImageHeader(int32_t nChannels, int32_t alphaChannel, int32_t depth,
                                     const char* colorModel, const char* channelSeq,
                                     int32_t dataOrder, int32_t origin, int32_t align,
                                     int32_t width, int32_t height, void* roi, void* maskRoi,
                                     void* imageId, void* tileInfo) {
  if (nChannels < 1 || nChannels > 4 || (depth != 1 && depth != 8) || dataOrder != 0 ||
      origin != 0 || (align != 4 && align != 8) || width < 1 || height < 1 || roi || maskRoi ||
      imageId || tileInfo || alphaChannel < 0 || alphaChannel > nChannels) {
    return nullptr;
  }
  IplImageHeader* h = new (std::nothrow) IplImageHeader{};
  if (!h) return nullptr;
  h->nSize = static_cast<int32_t>(sizeof(IplImageHeader));
  h->nChannels = nChannels;
  h->alphaChannel = alphaChannel;
  h->depth = depth;
  CopyTag(h->colorModel, colorModel);
  CopyTag(h->channelSeq, channelSeq);
  h->align = align;
  h->width = width;
  h->height = height;
  // The kit's own pitch until the caller sets its pitch.
  int64_t rowBits = static_cast<int64_t>(width) * nChannels * depth;
  h->widthStep = static_cast<int32_t>(((rowBits + 8 * align - 1) / (8 * align)) * align);
  g_liveHeaders.fetch_add(1, std::memory_order_relaxed);
  return h;
}

int32_t ValidateImageHeader(const IplImageHeader* h) {
  if (!h || h->nSize != static_cast<int32_t>(sizeof(IplImageHeader))) return 1;
  if (!h->imageData || !h->imageDataOrigin) return 2;
  if (h->width < 1 || h->height < 1) return 3;
  int64_t rowBytes = (static_cast<int64_t>(h->width) * h->nChannels * h->depth + 7) / 8;
  if (h->widthStep < rowBytes) return 4;
  return 0;
}

void AddRotationCentreShift(double xCentre, double yCentre, double angle, double* xShift,
                            double* yShift) {
  double t = angle * kPi / 180.0;
  double c = std::cos(t), s = std::sin(t);
  *xShift += xCentre - (xCentre * c + yCentre * s);
  *yShift += yCentre - (-xCentre * s + yCentre * c);
}

void iplRotate(const IplImageHeader* src, IplImageHeader* dst, double angle, double xShift,
               double yShift, int32_t interpolation) {
  if (ValidateImageHeader(src) != 0 || ValidateImageHeader(dst) != 0) return;
  if (src->nChannels != dst->nChannels || src->depth != dst->depth || src->depth != 8) return;
  if ((interpolation & ~IPL_SMOOTH_EDGE) != IPL_INTER_NN) return;
  const double t = angle * kPi / 180.0;
  const double c = std::cos(t), s = std::sin(t);
  switch (BytesPerPixel(src)) {
    case 1: RotateRows<1>(src, dst, c, s, xShift, yShift); break;
    case 2: RotateRows<2>(src, dst, c, s, xShift, yShift); break;
    case 3: RotateRows<3>(src, dst, c, s, xShift, yShift); break;
    default: RotateRows<4>(src, dst, c, s, xShift, yShift); break;
  }
}

int32_t ReleaseImageHeader(IplImageHeader* h) {
  if (!h) return 0;
  if (h->imageData || h->imageDataOrigin) return 1;
  delete h;
  g_liveHeaders.fetch_sub(1, std::memory_order_relaxed);
  return 0;
}

int32_t IplLiveHeaderCount() { return g_liveHeaders.load(std::memory_order_relaxed); }
