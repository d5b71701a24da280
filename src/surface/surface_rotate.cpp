// Rotation of a buffer surface through the image kit.
#include "surface/surface_rotate.h"

#include <cmath>
#include <new>

#include "ipl/ipl.h"
#include "surface/buffer_layout.h"
#include "surface/surface_buffer.h"

namespace pelorin {

namespace {

// The canvas sizing and the kit share this pi; at right angles the error it
// leaves is far below half a pixel for any side a buffer can have.
constexpr double kPi = 3.14159;

double SinDeg(double d) { return std::sin(d * kPi / 180.0); }
double CosDeg(double d) { return std::cos(d * kPi / 180.0); }

int32_t Reduced(int32_t degrees) { return ((degrees % 360) + 360) % 360; }

bool IsRightAngle(int32_t d) { return d == 90 || d == 180 || d == 270; }

// Shifts that turn a w x h plane by `angle` (a right angle, any sign) about
// the centre that lands it exactly on its turned canvas.
RotationShift RightAngleShift(int32_t angle, int32_t w, int32_t h) {
  double half = 0;
  double xCentre = 0, yCentre = 0;
  switch (Reduced(angle)) {
    case 90: half = (w - 1) / 2.0; xCentre = yCentre = half; break;
    case 180: xCentre = (w - 1) / 2.0; yCentre = (h - 1) / 2.0; break;
    default: half = (h - 1) / 2.0; xCentre = yCentre = half; break;
  }
  RotationShift shift{0.0, 0.0};
  AddRotationCentreShift(xCentre, yCentre, angle, &shift.x, &shift.y);
  return shift;
}

// Up to six kit headers over caller pixels; every one is released with its
// data pointers cleared, so the kit never owns the pixels.
class HeaderSet {
 public:
  ~HeaderSet() {
    for (int i = 0; i < count_; ++i) {
      headers_[i]->imageData = nullptr;
      headers_[i]->imageDataOrigin = nullptr;
      FreeIplHeader(headers_[i]);
    }
  }
  // A header over `bits`; null when the kit makes none or refuses it.
  IplImageHeader* Add(const uint8_t* bits, int32_t width, int32_t height, int32_t pitch,
                      uint32_t bitCount) {
    IplImageHeader* h = CreateIplHeaderForBits(width, height, bitCount);
    if (h == nullptr) return nullptr;
    headers_[count_++] = h;
    h->widthStep = pitch;
    // The kit only reads a source; the destination is the caller's own.
    h->imageData = const_cast<uint8_t*>(bits);
    h->imageDataOrigin = h->imageData;
    return h;
  }
  bool AllValid() const {
    for (int i = 0; i < count_; ++i) {
      if (ValidateImageHeader(headers_[i]) != 0) return false;
    }
    return true;
  }

 private:
  IplImageHeader* headers_[6] = {};
  int count_ = 0;
};

}  // namespace

IplImageHeader* CreateIplHeaderForBits(int32_t width, int32_t height, uint32_t bitCount) {
  struct Shape {
    int32_t channels, depth;
    const char* model;
    const char* order;
  };
  Shape shape;
  switch (bitCount) {
    case 1: shape = {1, 1, "GRAY", "GRAY"}; break;
    case 8: shape = {1, 8, "GRAY", "GRAY"}; break;
    case 24: shape = {3, 8, "RGB", "BGR"}; break;
    case 32: shape = {4, 8, "RGBA", "BGRA"}; break;
    default: return nullptr;
  }
  return iplCreateImageHeader(shape.channels, 0, shape.depth, shape.model, shape.order, 0, 0, 4,
                              width, height, nullptr, nullptr, nullptr, nullptr);
}

void FreeIplHeader(IplImageHeader* header) { ReleaseImageHeader(header); }

RotationShift RgbRotationShift(int32_t degrees, int32_t width, int32_t height) {
  int32_t d = Reduced(degrees);
  if (IsRightAngle(d)) return RightAngleShift(d, width, height);
  double w = width, h = height;
  if (d >= 1 && d <= 90) return {0.0, w * SinDeg(d)};
  if (d >= 91 && d <= 180) return {w * SinDeg(d - 90), w * SinDeg(d) - h * CosDeg(d)};
  if (d >= 181 && d <= 270) return {w * SinDeg(d - 90) - h * CosDeg(d - 90), -h * CosDeg(d)};
  if (d >= 271) return {-h * SinDeg(d), 0.0};
  return {0.0, 0.0};
}

RotationShift Yv12RotationShift(int32_t degrees, int32_t width, int32_t height) {
  int32_t d = Reduced(degrees);
  if (IsRightAngle(d)) return RightAngleShift(-d, width, height);
  double w = width, h = height;
  if (d >= 1 && d <= 90) return {h * SinDeg(d), 0.0};
  if (d >= 91 && d <= 180) return {h * CosDeg(d - 90) + w * SinDeg(d - 90), -h * CosDeg(d)};
  if (d >= 181 && d <= 270) return {w * SinDeg(d - 90), -w * SinDeg(d) - h * CosDeg(d)};
  if (d >= 271) return {0.0, -w * SinDeg(d)};
  return {0.0, 0.0};
}

void RotatedCanvasSides(int32_t degrees, int32_t width, int32_t height, int32_t* newWidth,
                        int32_t* newHeight) {
  int32_t a = Reduced(degrees);
  if (a > 180) a -= 180;
  double theta = (a <= 90 ? a : 180 - a) * kPi / 180.0;
  double w = std::trunc(width * std::cos(theta) + height * std::sin(theta));
  double h = std::trunc(width * std::sin(theta) + height * std::cos(theta));
  // Even sides keep the planar chroma planes whole.
  int64_t nw = static_cast<int64_t>(w), nh = static_cast<int64_t>(h);
  nw += nw % 2;
  nh += nh % 2;
  *newWidth = nw > INT32_MAX ? INT32_MAX : static_cast<int32_t>(nw);
  *newHeight = nh > INT32_MAX ? INT32_MAX : static_cast<int32_t>(nh);
}

int32_t RotateRgbIpl(uint8_t* dst, int32_t dstWidth, int32_t dstHeight, int32_t dstPitch,
                     int32_t dstBitCount, const uint8_t* src, int32_t srcWidth, int32_t srcHeight,
                     int32_t srcPitch, int32_t srcBitCount, int32_t degrees) {
  if (src == nullptr || dst == nullptr) return 0;
  HeaderSet headers;
  IplImageHeader* out =
      headers.Add(dst, dstWidth, dstHeight, dstPitch, static_cast<uint32_t>(dstBitCount));
  IplImageHeader* in =
      headers.Add(src, srcWidth, srcHeight, srcPitch, static_cast<uint32_t>(srcBitCount));
  if (out == nullptr || in == nullptr || !headers.AllValid()) return 0;
  RotationShift shift = RgbRotationShift(degrees, srcWidth, srcHeight);
  iplRotate(in, out, Reduced(degrees), shift.x, shift.y, IPL_INTER_NN);
  return 1;
}

int32_t RotateYv12Ipl(uint8_t* dst, int32_t dstWidth, int32_t dstHeight, int32_t dstPitch,
                      const uint8_t* src, int32_t srcWidth, int32_t srcHeight, int32_t srcPitch,
                      int32_t degrees) {
  if (src == nullptr || dst == nullptr) return 0;
  struct Plane {
    const uint8_t* bits;
    int32_t width, height, pitch;
  };
  auto planesOf = [](const uint8_t* bits, int32_t w, int32_t h, int32_t pitch, Plane* p) {
    PlanarPlanes<const uint8_t> planes = PlanarPlanesOf(bits, pitch, h);
    p[0] = {planes.luma, w, h, pitch};
    p[1] = {planes.firstChroma, w / 2, h / 2, planes.chromaPitch};
    p[2] = {planes.secondChroma, w / 2, h / 2, planes.chromaPitch};
  };
  Plane in[3], out[3];
  planesOf(src, srcWidth, srcHeight, srcPitch, in);
  planesOf(dst, dstWidth, dstHeight, dstPitch, out);
  // A picture one pixel high or wide has no chroma samples to turn.
  const int planeCount = (in[1].width > 0 && in[1].height > 0 && out[1].width > 0 &&
                          out[1].height > 0) ? 3 : 1;
  HeaderSet headers;
  IplImageHeader* inHeaders[3] = {};
  IplImageHeader* outHeaders[3] = {};
  for (int i = 0; i < planeCount; ++i) {
    inHeaders[i] = headers.Add(in[i].bits, in[i].width, in[i].height, in[i].pitch, 8);
    if (inHeaders[i] == nullptr) return 0;
  }
  for (int i = 0; i < planeCount; ++i) {
    outHeaders[i] = headers.Add(out[i].bits, out[i].width, out[i].height, out[i].pitch, 8);
    if (outHeaders[i] == nullptr) return 0;
  }
  if (!headers.AllValid()) return 0;
  const int32_t d = Reduced(degrees);
  const int32_t interpolation = IsRightAngle(d) ? IPL_INTER_NN | IPL_SMOOTH_EDGE : IPL_INTER_NN;
  for (int i = 0; i < planeCount; ++i) {
    RotationShift shift = Yv12RotationShift(d, in[i].width, in[i].height);
    iplRotate(inHeaders[i], outHeaders[i], -d, shift.x, shift.y, interpolation);
  }
  return 1;
}

}  // namespace pelorin

using pelorin::Reduced;

int32_t CPelorinBuffer::DoRotate(int32_t degrees) {
  uint8_t* old = Buffer();
  if (old == nullptr) return kPelorinInvalidArgument;
  const int32_t d = Reduced(degrees);
  if (d == 0) return kPelorinOk;
  const int32_t format = desc_.format;
  if (format < SurfaceFormatRgb24 || format > SurfaceFormatYv12) return kPelorinNotSupported;
  const int32_t w = desc_.width, h = desc_.height;
  int32_t nw = w, nh = h;
  if (d == 90 || d == 270) {
    nw = h;
    nh = w;
  } else if (d != 180) {
    pelorin::RotatedCanvasSides(d, w, h, &nw, &nh);
  }
  const int64_t pitch = NaturalPitch(format, nw);
  int32_t size = 0;
  // Black first: corners outside a turned picture stay black, and row
  // padding never carries stale heap bytes.
  uint8_t* fresh = NewBlackBuffer(format, nw, nh, pitch, &size);
  if (fresh == nullptr) {
    int32_t checked = 0;
    int32_t status = CheckedBufferSize(format, nw, nh, pitch, &checked);
    return status != kPelorinOk ? status : kPelorinOutOfMemory;
  }
  const int32_t turned =
      format == SurfaceFormatYv12
          ? pelorin::RotateYv12Ipl(fresh, nw, nh, static_cast<int32_t>(pitch), old, w, h,
                                   desc_.pitch, d)
          : pelorin::RotateRgbIpl(fresh, nw, nh, static_cast<int32_t>(pitch), desc_.bitCount, old,
                                  w, h, desc_.pitch, desc_.bitCount, d);
  if (!turned) {
    // The kit refuses only the headers it could not allocate.
    delete[] fresh;
    return kPelorinOutOfMemory;
  }
  if (mask_ != nullptr) {
    // The mask must end up turned the same way as displayed. RGB and mask
    // buffers turn by +degrees in buffer rows, planar ones by -degrees, so
    // the displayed direction follows the format and the row order.
    PelorinDesc maskDesc{};
    maskDesc.cbSize = sizeof maskDesc;
    int32_t status = mask_->GetDesc(&maskDesc);
    if (status < 0) {
      delete[] fresh;
      return status;
    }
    const bool pictureClockwise = format == SurfaceFormatYv12 || desc_.topDown == 0;
    const bool maskClockwise = maskDesc.topDown == 0;
    status = mask_->Rotate(pictureClockwise == maskClockwise ? d : 360 - d);
    if (status >= 0) status = mask_->Flush();
    if (status < 0) {
      delete[] fresh;
      return status;
    }
  }
  InstallBuffer(fresh, size);
  if (d == 90 || d == 270) {
    // The content rectangle follows the picture's clockwise turn.
    const RECT r = desc_.contentRect;
    desc_.contentRect = d == 90 ? RECT{h - r.bottom, r.left, h - r.top, r.right}
                                : RECT{r.top, w - r.right, r.bottom, w - r.left};
  }
  desc_.width = nw;
  desc_.height = nh;
  desc_.pitch = static_cast<int32_t>(pitch);
  return kPelorinOk;
}
