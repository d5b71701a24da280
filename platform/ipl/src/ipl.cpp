#include "ipl/ipl.h"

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
  double t = angle * kPi / 180.0;
  double c = std::cos(t), s = std::sin(t);
  size_t pixel = static_cast<size_t>(BytesPerPixel(src));
  for (int32_t yd = 0; yd < dst->height; ++yd) {
    uint8_t* out = dst->imageData + static_cast<ptrdiff_t>(yd) * dst->widthStep;
    double v = yd - yShift;
    for (int32_t xd = 0; xd < dst->width; ++xd) {
      // The inverse of the forward relation: a rotation by -t.
      double u = xd - xShift;
      double xs = std::floor(c * u - s * v + 0.5);
      double ys = std::floor(s * u + c * v + 0.5);
      if (xs < 0 || ys < 0 || xs >= src->width || ys >= src->height) continue;
      const uint8_t* in = src->imageData + static_cast<ptrdiff_t>(ys) * src->widthStep +
                          static_cast<ptrdiff_t>(xs) * static_cast<ptrdiff_t>(pixel);
      std::memcpy(out + static_cast<size_t>(xd) * pixel, in, pixel);
    }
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
