// Rotation of a buffer surface: right angles as transposes and mirrors of
// the pixel library, every other angle through the image kit.
#include "surface/surface_rotate.h"

#include <cmath>
#include <cstring>
#include <new>

#include "ipl/ipl.h"
#include "pixel/core/cpu_features.h"
#include "pixel/core/transpose.h"
#include "surface/buffer_layout.h"
#include "surface/rect_sides.h"
#include "surface/surface_buffer.h"

namespace pelorin {

namespace {

// The canvas sizing and the kit share this pi.
constexpr double kPi = 3.14159;

double SinDeg(double d) { return std::sin(d * kPi / 180.0); }
double CosDeg(double d) { return std::cos(d * kPi / 180.0); }

int32_t Reduced(int32_t degrees) { return ((degrees % 360) + 360) % 360; }

bool IsRightAngle(int32_t d) { return d == 90 || d == 180 || d == 270; }

bool SupportsRotation(int32_t format) {
  return format == SurfaceFormatRgb24 || format == SurfaceFormatRgb32 ||
         format == SurfaceFormatGray8 || format == SurfaceFormatYv12;
}

// A plane of caller pixels as the glue sees it.
struct Plane {
  const uint8_t* bits;
  int32_t width, height, pitch;
};

using PlaneMoveFn = void (*)(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                             int32_t srcStride, uint32_t width, int32_t height);
struct PlaneMoves {
  PlaneMoveFn transpose, mirror;
};

// The members for 1, 3 or 4 bytes a pixel, SSE2 when the processor has it;
// none for other sizes.
PlaneMoves MovesFor(int32_t pixelBytes) {
  const bool sse2 = (g_cpuFeatures & CpuFeatureSse2) != 0;
  switch (pixelBytes) {
    case 1:
      return sse2 ? PlaneMoves{TransposePlane8Sse2, MirrorPlane8Sse2}
                  : PlaneMoves{TransposePlane8C, MirrorPlane8C};
    case 3: return PlaneMoves{TransposePlane24C, MirrorPlane24C};
    case 4:
      return sse2 ? PlaneMoves{TransposePlane32Sse2, MirrorPlane32Sse2}
                  : PlaneMoves{TransposePlane32C, MirrorPlane32C};
    default: return PlaneMoves{nullptr, nullptr};
  }
}

// Whether `to` has the sides of `from` turned by the right angle `ccw`, so
// that the turn covers it exactly.
bool FitsTurn(const Plane& to, const Plane& from, int32_t ccw) {
  return ccw == 180 ? to.width == from.width && to.height == from.height
                    : to.width == from.height && to.height == from.width;
}

// Turns `from` counter-clockwise by the right angle `ccw` in buffer
// coordinates onto `to`, whose sides fit the turn: the kit's relation at that
// angle, with every pixel moved and none resampled.
void TurnPlane(const Plane& to, const Plane& from, const PlaneMoves& moves, int32_t ccw) {
  auto* out = const_cast<uint8_t*>(to.bits);
  const auto width = static_cast<uint32_t>(from.width);
  switch (ccw) {
    case 90:  // new row y holds old column w - 1 - y, old rows downward
      moves.transpose(out + static_cast<ptrdiff_t>(to.height - 1) * to.pitch, -to.pitch,
                      from.bits, from.pitch, width, from.height);
      break;
    case 180:  // new row y is old row h - 1 - y reversed
      moves.mirror(out, to.pitch, from.bits, from.pitch, width, -from.height);
      break;
    default:  // 270: new row y holds old column y, old rows upward
      moves.transpose(out, to.pitch, from.bits, from.pitch, width, -from.height);
      break;
  }
}

// Turns the planes by the kit's angle: by pixel moves at a right angle whose
// destination fits it exactly, with both sides of pixelBytes bytes a pixel
// (0 when they differ), else through the kit with the shifts that
// shiftOf(degrees, width, height) gives.
void TurnPlanes(IplImageHeader* const* in, IplImageHeader* const* out, const Plane* from,
                const Plane* to, int planeCount, int32_t pixelBytes, int32_t kitAngle,
                int32_t interpolation, RotationShift (*shiftOf)(int32_t, int32_t, int32_t),
                int32_t degrees) {
  const int32_t ccw = Reduced(kitAngle);
  const PlaneMoves moves = MovesFor(pixelBytes);
  bool exact = IsRightAngle(ccw) && moves.transpose != nullptr;
  for (int i = 0; i < planeCount; ++i) exact = exact && FitsTurn(to[i], from[i], ccw);
  for (int i = 0; i < planeCount; ++i) {
    if (exact) {
      TurnPlane(to[i], from[i], moves, ccw);
    } else {
      RotationShift shift = shiftOf(degrees, from[i].width, from[i].height);
      iplRotate(in[i], out[i], kitAngle, shift.x, shift.y, interpolation);
    }
  }
}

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
  const Plane from{src, srcWidth, srcHeight, srcPitch}, to{dst, dstWidth, dstHeight, dstPitch};
  const int32_t pixelBytes = srcBitCount == dstBitCount ? srcBitCount / 8 : 0;
  TurnPlanes(&in, &out, &from, &to, 1, pixelBytes, Reduced(degrees), IPL_INTER_NN,
             RgbRotationShift, degrees);
  return 1;
}

int32_t RotateYv12Ipl(uint8_t* dst, int32_t dstWidth, int32_t dstHeight, int32_t dstPitch,
                      const uint8_t* src, int32_t srcWidth, int32_t srcHeight, int32_t srcPitch,
                      int32_t degrees) {
  if (src == nullptr || dst == nullptr) return 0;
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
  // Planar buffers turn by -degrees in buffer coordinates.
  TurnPlanes(inHeaders, outHeaders, in, out, planeCount, 1, -d, interpolation,
             Yv12RotationShift, d);
  return 1;
}

namespace {

// The bytes of a right-angle turn's buffer that no turned pixel covers, made
// black: RGB and mask row padding; the chroma area of a planar buffer whose
// odd sides leave gaps between its chroma planes or that has no chroma rows
// or columns to turn.
void BlackenUncovered(uint8_t* buffer, int32_t format, int32_t width, int32_t height,
                      int64_t pitch, int32_t size) {
  if (format == SurfaceFormatYv12) {
    const size_t luma = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (((width | height) & 1) != 0 || width < 2 || height < 2) {
      std::memset(buffer + luma, 128, static_cast<size_t>(size) - luma);
    }
    return;
  }
  const int64_t rowBytes = SurfaceRowBytes(format, width);
  if (pitch == rowBytes) return;
  for (int32_t y = 0; y < height; ++y) {
    std::memset(buffer + y * pitch + rowBytes, 0, static_cast<size_t>(pitch - rowBytes));
  }
}

// A new buffer for the turned picture. A right angle covers every pixel, so
// only what it leaves uncovered is made black first; any other angle gets a
// black canvas whose corners stay black.
uint8_t* NewTurnBuffer(int32_t format, int32_t width, int32_t height, int64_t pitch,
                       bool rightAngle, int32_t* size) {
  if (!rightAngle) return NewBlackBuffer(format, width, height, pitch, size);
  *size = 0;
  int32_t bytes = 0;
  if (CheckedBufferSize(format, width, height, pitch, &bytes) < 0) return nullptr;
  auto* buffer = new (std::nothrow) uint8_t[static_cast<size_t>(bytes)];
  if (buffer == nullptr) return nullptr;
  BlackenUncovered(buffer, format, width, height, pitch, bytes);
  *size = bytes;
  return buffer;
}

}  // namespace

int32_t CPelorinBuffer::DoRotate(int32_t degrees) {
  uint8_t* old = Buffer();
  if (old == nullptr) return kPelorinInvalidArgument;
  const int32_t d = Reduced(degrees);
  if (d == 0) return kPelorinOk;
  const int32_t format = desc_.format;
  if (!SupportsRotation(format)) return kPelorinNotSupported;
  const int32_t w = desc_.width, h = desc_.height;
  int32_t nw = w, nh = h;
  if (d == 90 || d == 270) {
    nw = h;
    nh = w;
  } else if (d != 180) {
    RotatedCanvasSides(d, w, h, &nw, &nh);
  }
  const int64_t pitch = NaturalPitch(format, nw);
  int32_t size = 0;
  uint8_t* fresh = NewTurnBuffer(format, nw, nh, pitch, IsRightAngle(d), &size);
  if (fresh == nullptr) {
    int32_t checked = 0;
    int32_t status = CheckedBufferSize(format, nw, nh, pitch, &checked);
    return status != kPelorinOk ? status : kPelorinOutOfMemory;
  }
  const int32_t turned =
      format == SurfaceFormatYv12
          ? RotateYv12Ipl(fresh, nw, nh, static_cast<int32_t>(pitch), old, w, h,
                                   desc_.pitch, d)
          : RotateRgbIpl(fresh, nw, nh, static_cast<int32_t>(pitch), desc_.bitCount, old,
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
  if (IsRightAngle(d)) {
    // The content rectangle follows the picture's clockwise turn. A host's
    // rectangle may reach anywhere in 32 bits: a side minus an edge is kept
    // to what an edge holds.
    const RECT r = desc_.contentRect;
    const auto minus = [](int32_t side, int32_t edge) {
      return ClampToInt32(int64_t{side} - edge);
    };
    switch (d) {
      case 90:
        desc_.contentRect = RECT{minus(h, r.bottom), r.left, minus(h, r.top), r.right};
        break;
      case 180:
        desc_.contentRect =
            RECT{minus(w, r.right), minus(h, r.bottom), minus(w, r.left), minus(h, r.top)};
        break;
      default:
        desc_.contentRect = RECT{r.top, minus(w, r.right), r.bottom, minus(w, r.left)};
        break;
    }
  }
  desc_.width = nw;
  desc_.height = nh;
  desc_.pitch = static_cast<int32_t>(pitch);
  return kPelorinOk;
}

}  // namespace pelorin
