// Gaussian kernel, separable blur, detail enhancement and the preset resizes.
// Filter sums are floats rounded after every step, taps in kernel order.
#include "scale/detail_enhance.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#include "scale/area_resample.h"
#include "scale/resize_image.h"

namespace pelorin {

namespace {

// 2 pi rounded to a float.
constexpr double kTwoPiFloat = 6.283185005187988;
constexpr float kSharpenSigma = 1.5f;
// Differences within this margin of the extremes get no stretch room.
constexpr int32_t kStretchMargin = 30;

// Bytes of a width x height plane, or 0 when a side is not positive or the
// plane cannot be addressed.
size_t PlaneBytes(int64_t width, int64_t height) {
  if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) return 0;
  const uint64_t n = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
  return n > PTRDIFF_MAX ? 0 : static_cast<size_t>(n);
}

void CopyRows(uint8_t* dst, ptrdiff_t dstPitch, const uint8_t* src, ptrdiff_t srcPitch,
              size_t rowBytes, int32_t rows) {
  for (int32_t y = 0; y < rows; ++y)
    std::memcpy(dst + y * dstPitch, src + y * srcPitch, rowBytes);
}

typedef float Float4 __attribute__((vector_size(16)));
typedef int32_t Int4 __attribute__((vector_size(16)));
typedef int16_t Short8 __attribute__((vector_size(16)));
typedef uint8_t Byte16 __attribute__((vector_size(16)));

Byte16 LoadBytes(const uint8_t* p) {
  Byte16 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Bytes 0-7 (or 8-15) of v as 16-bit lanes.
Short8 LowBytes(Byte16 v) {
  const Byte16 zero = {};
  return reinterpret_cast<Short8>(__builtin_shufflevector(v, zero, 0, 16, 1, 17, 2, 18, 3, 19,
                                                          4, 20, 5, 21, 6, 22, 7, 23));
}
Short8 HighBytes(Byte16 v) {
  const Byte16 zero = {};
  return reinterpret_cast<Short8>(__builtin_shufflevector(v, zero, 8, 24, 9, 25, 10, 26, 11, 27,
                                                          12, 28, 13, 29, 14, 30, 15, 31));
}

// Lanes 0-3 (or 4-7) of non-negative 16-bit lanes as 32-bit lanes.
Int4 LowWords(Short8 v) {
  const Short8 zero = {};
  return reinterpret_cast<Int4>(__builtin_shufflevector(v, zero, 0, 8, 1, 9, 2, 10, 3, 11));
}
Int4 HighWords(Short8 v) {
  const Short8 zero = {};
  return reinterpret_cast<Int4>(__builtin_shufflevector(v, zero, 4, 12, 5, 13, 6, 14, 7, 15));
}

// out[i] = in[i] as a float, sixteen at a time.
void BytesToFloats(float* out, const uint8_t* in, int32_t count) {
  int32_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const Byte16 bytes = LoadBytes(in + i);
    const Short8 low = LowBytes(bytes), high = HighBytes(bytes);
    const Float4 floats[4] = {__builtin_convertvector(LowWords(low), Float4),
                              __builtin_convertvector(HighWords(low), Float4),
                              __builtin_convertvector(LowWords(high), Float4),
                              __builtin_convertvector(HighWords(high), Float4)};
    std::memcpy(out + i, floats, sizeof floats);
  }
  for (; i < count; ++i) out[i] = static_cast<float>(in[i]);
}

// Widens [*dMin, *dMax] to every input - blurred of count pixels, sixteen at
// a time in 16-bit lanes (differences lie in -255..255).
void WidenDifferenceRange(const uint8_t* input, const uint8_t* blurred, size_t count,
                          int32_t* dMax, int32_t* dMin) {
  Short8 most, least;
  for (int lane = 0; lane < 8; ++lane) {
    most[lane] = static_cast<int16_t>(*dMax);
    least[lane] = static_cast<int16_t>(*dMin);
  }
  auto widen = [&](Short8 d) {
    const Short8 above = d > most, below = d < least;
    most = (d & above) | (most & ~above);
    least = (d & below) | (least & ~below);
  };
  size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const Byte16 o = LoadBytes(input + i), b = LoadBytes(blurred + i);
    widen(LowBytes(o) - LowBytes(b));
    widen(HighBytes(o) - HighBytes(b));
  }
  for (int lane = 0; lane < 8; ++lane) {
    *dMax = std::max<int32_t>(*dMax, most[lane]);
    *dMin = std::min<int32_t>(*dMin, least[lane]);
  }
  for (; i < count; ++i) {
    const int32_t d = static_cast<int32_t>(input[i]) - blurred[i];
    *dMax = std::max(*dMax, d);
    *dMin = std::min(*dMin, d);
  }
}

// Contrast stretch of each pixel's difference from the blur. The input rows
// lie pitch apart; the contiguous blurred plane is overwritten with the
// result, so the stretch needs no plane of its own.
void StretchDetail(const uint8_t* input, ptrdiff_t pitch, uint8_t* blurred, int32_t width,
                   int32_t height) {
  const size_t rowBytes = static_cast<size_t>(width);
  const size_t count = rowBytes * static_cast<size_t>(height);
  int32_t dMax = static_cast<int32_t>(input[0]) - blurred[0];
  int32_t dMin = dMax;
  for (int32_t y = 0; y < height; ++y)
    WidenDifferenceRange(input + y * pitch, blurred + y * rowBytes, rowBytes, &dMax, &dMin);
  const int32_t hi = dMax - kStretchMargin;
  const int32_t lo = dMin + kStretchMargin;
  auto stretched = [hi, lo](int32_t o, int32_t b) {
    const int32_t d = o - b;
    int32_t v = o;
    // The side tests also keep both divisors away from zero.
    if (d > 0 && hi > 0) {
      v = o + (255 - o) * d / hi;
    } else if (d < 0 && lo < 0) {
      v = o - o * d / lo;
    }
    return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
  };
  // The result depends on the input and blurred bytes alone: large planes
  // divide once per pair of values instead of once per pixel.
  constexpr size_t kPairs = 256 * 256;
  std::unique_ptr<uint8_t[]> table(count > 2 * kPairs ? new (std::nothrow) uint8_t[kPairs]
                                                       : nullptr);
  if (table) {
    for (int32_t o = 0; o < 256; ++o)
      for (int32_t b = 0; b < 256; ++b) table[o * 256 + b] = stretched(o, b);
  }
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* in = input + y * pitch;
    uint8_t* out = blurred + y * rowBytes;
    if (table) {
      for (size_t i = 0; i < rowBytes; ++i) out[i] = table[in[i] * 256 + out[i]];
    } else {
      for (size_t i = 0; i < rowBytes; ++i) out[i] = stretched(in[i], out[i]);
    }
  }
}

// out[i] = sum over j of inputs[j][i] * taps[j] for n outputs, each sum
// started at zero and taken in tap order. Four outputs at a time: each lane
// rounds its products and sums exactly as the scalar steps do.
void SumTaps(float* out, const float* const* inputs, const float* taps, int32_t tapCount,
             int32_t n) {
  int32_t i = 0;
  // Four vectors at once keep the adders busy while each sum waits on its
  // previous step.
  for (; i + 16 <= n; i += 16) {
    Float4 a0 = {}, a1 = {}, a2 = {}, a3 = {};
    for (int32_t j = 0; j < tapCount; ++j) {
      const Float4 tap = {taps[j], taps[j], taps[j], taps[j]};
      const float* p = inputs[j] + i;
      Float4 v0, v1, v2, v3;
      std::memcpy(&v0, p, sizeof v0);
      std::memcpy(&v1, p + 4, sizeof v1);
      std::memcpy(&v2, p + 8, sizeof v2);
      std::memcpy(&v3, p + 12, sizeof v3);
      a0 += v0 * tap;
      a1 += v1 * tap;
      a2 += v2 * tap;
      a3 += v3 * tap;
    }
    std::memcpy(out + i, &a0, sizeof a0);
    std::memcpy(out + i + 4, &a1, sizeof a1);
    std::memcpy(out + i + 8, &a2, sizeof a2);
    std::memcpy(out + i + 12, &a3, sizeof a3);
  }
  for (; i + 4 <= n; i += 4) {
    Float4 acc = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int32_t j = 0; j < tapCount; ++j) {
      Float4 v;
      std::memcpy(&v, inputs[j] + i, sizeof v);
      const Float4 tap = {taps[j], taps[j], taps[j], taps[j]};
      acc += v * tap;
    }
    std::memcpy(out + i, &acc, sizeof acc);
  }
  for (; i < n; ++i) {
    float acc = 0.0f;
    for (int32_t j = 0; j < tapCount; ++j) acc += inputs[j][i] * taps[j];
    out[i] = acc;
  }
}

// Points inputs[j] at first + j * step for each of count taps.
void PointTaps(const float** inputs, const float* first, ptrdiff_t step, int32_t count) {
  for (int32_t j = 0; j < count; ++j) inputs[j] = first + j * step;
}

// num[i] /= den[i], four lanes at a time (each lane one rounded division).
void DivideLanes(float* num, const float* den, int32_t n) {
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    Float4 a, b;
    std::memcpy(&a, num + i, sizeof a);
    std::memcpy(&b, den + i, sizeof b);
    a /= b;
    std::memcpy(num + i, &a, sizeof a);
  }
  for (; i < n; ++i) num[i] /= den[i];
}

// out[i] = trunc(trunc(sums[i]) / wsum), truncated before the division as the
// filter is defined, the low byte of each step kept. Four lanes at a time.
void StoreNormalised(uint8_t* out, const float* sums, float wsum, int32_t n) {
  const Float4 divisor = {wsum, wsum, wsum, wsum};
  const Int4 lowByte = {0xff, 0xff, 0xff, 0xff};
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    Float4 v;
    std::memcpy(&v, sums + i, sizeof v);
    const Int4 truncated = __builtin_convertvector(v, Int4) & lowByte;
    const Int4 q = __builtin_convertvector(__builtin_convertvector(truncated, Float4) / divisor,
                                           Int4);
    for (int32_t lane = 0; lane < 4; ++lane) out[i + lane] = static_cast<uint8_t>(q[lane]);
  }
  for (; i < n; ++i) {
    const int32_t truncated = static_cast<int32_t>(sums[i]) & 0xff;
    out[i] = static_cast<uint8_t>(static_cast<int32_t>(static_cast<float>(truncated) / wsum));
  }
}

// The separable blur of a plane whose rows lie srcPitch apart into a
// contiguous plane.
bool BlurRows(const uint8_t* src, ptrdiff_t srcPitch, int32_t width, int32_t height, float sigma,
              uint8_t* dst) {
  const size_t count = PlaneBytes(width, height);
  if (count == 0 || src == nullptr || dst == nullptr) return false;
  float* kernelTaps = nullptr;
  int32_t tapCount = 0;
  if (!BuildGaussianKernel(sigma, &kernelTaps, &tapCount)) return false;
  const std::unique_ptr<float[]> kernel(kernelTaps);
  const int32_t r = tapCount / 2;

  // The vertical pass reads at most 2r + 1 rows of the horizontal pass at a
  // time, so only that many are kept, in turn.
  const int32_t keptRows = tapCount < height ? tapCount : height;
  std::unique_ptr<float[]> horizontal(
      new (std::nothrow) float[static_cast<size_t>(keptRows) * static_cast<size_t>(width)]);
  // Per-column weight sums depend only on the column, so each is summed
  // once, in the same tap order as the pixels' sums.
  std::unique_ptr<float[]> columnWeight(new (std::nothrow) float[static_cast<size_t>(width)]);
  std::unique_ptr<float[]> rowFloats(new (std::nothrow) float[static_cast<size_t>(width)]);
  std::unique_ptr<const float*[]> inputs(
      new (std::nothrow) const float*[static_cast<size_t>(tapCount)]);
  if (!horizontal || !columnWeight || !rowFloats || !inputs) return false;
  auto horizontalRow = [&](int32_t y) {
    return horizontal.get() + static_cast<size_t>(y % keptRows) * static_cast<size_t>(width);
  };

  for (int32_t x = 0; x < width; ++x) {
    float wsum = 0.0f;
    for (int32_t k = -r; k <= r; ++k)
      if (x + k >= 0 && x + k < width) wsum += kernel[k + r];
    columnWeight[x] = wsum;
  }

  // Columns whose taps all lie inside the row, and the border columns
  // around them that leave some out.
  const int32_t innerFirst = r < width ? r : width;
  const int32_t innerEnd = width - r > innerFirst ? width - r : innerFirst;
  auto blurRow = [&](int32_t y) {
    const uint8_t* row = src + y * srcPitch;
    float* out = horizontalRow(y);
    BytesToFloats(rowFloats.get(), row, width);
    PointTaps(inputs.get(), rowFloats.get() + innerFirst - r, 1, tapCount);
    SumTaps(out + innerFirst, inputs.get(), kernel.get(), tapCount, innerEnd - innerFirst);
    for (int32_t x = 0; x < width; ++x) {
      if (x == innerFirst) x = innerEnd;
      if (x >= width) break;
      const int32_t k0 = x - r < 0 ? r - x : 0;
      const int32_t k1 = x + r >= width ? r + width - 1 - x : 2 * r;
      PointTaps(inputs.get(), rowFloats.get() + x - r + k0, 1, k1 - k0 + 1);
      SumTaps(out + x, inputs.get(), kernel.get() + k0, k1 - k0 + 1, 1);
    }
    DivideLanes(out, columnWeight.get(), width);
  };

  float* const sums = rowFloats.get();
  int32_t blurred = 0;
  for (int32_t y = 0; y < height; ++y) {
    const int32_t k0 = y - r < 0 ? r - y : 0;
    const int32_t k1 = y + r >= height ? r + height - 1 - y : 2 * r;
    for (; blurred <= y - r + k1; ++blurred) blurRow(blurred);
    float wsum = 0.0f;
    for (int32_t k = k0; k <= k1; ++k) wsum += kernel[k];
    for (int32_t k = k0; k <= k1; ++k) inputs[k - k0] = horizontalRow(y - r + k);
    SumTaps(sums, inputs.get(), kernel.get() + k0, k1 - k0 + 1, width);
    StoreNormalised(dst + static_cast<size_t>(y) * width, sums, wsum, width);
  }
  return true;
}

// A contiguous, sharpened copy of the plane, or null when memory is short.
// A contiguous, sharpened copy of the plane, or null when memory is short:
// the blur goes into the copy, and the stretch turns it into the result.
std::unique_ptr<uint8_t[]> SharpenedCopy(const uint8_t* plane, int32_t width, int32_t height,
                                         ptrdiff_t pitch) {
  const size_t count = PlaneBytes(width, height);
  if (count == 0) return nullptr;
  std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[count]);
  if (!copy || !BlurRows(plane, pitch, width, height, kSharpenSigma, copy.get())) return nullptr;
  StretchDetail(plane, pitch, copy.get(), width, height);
  return copy;
}

}  // namespace

bool BuildGaussianKernel(float sigma, float** kernel, int32_t* tapCount) {
  *kernel = nullptr;
  *tapCount = 0;
  // A zero, negative or non-finite sigma has no kernel (its taps would be NaN).
  if (!(sigma > 0.0f) || !std::isfinite(sigma)) return false;
  const float reach = 3.0f * sigma;
  if (!(reach < 1.0e6f)) return false;
  const int32_t r = static_cast<int32_t>(reach);
  const int32_t count = 2 * r + 1;
  float* taps = new (std::nothrow) float[static_cast<size_t>(count)];
  if (taps == nullptr) return false;

  const float norm = static_cast<float>(std::sqrt(kTwoPiFloat)) * sigma;
  const double sigmaSquared = static_cast<double>(sigma) * sigma;
  float sum = 0.0f;
  for (int32_t i = -r; i <= r; ++i) {
    const double x = i;
    const float a = static_cast<float>((-0.5 * x) * x / sigmaSquared);
    const float tap = static_cast<float>(std::exp(static_cast<double>(a))) / norm;
    taps[i + r] = tap;
    sum += tap;
  }
  for (int32_t i = 0; i < count; ++i) taps[i] /= sum;
  *kernel = taps;
  *tapCount = count;
  return true;
}

bool GaussianBlurPlane(const uint8_t* src, int32_t width, int32_t height, float sigma,
                       uint8_t* dst) {
  return BlurRows(src, width, width, height, sigma, dst);
}

bool SharpenPlane(uint8_t* plane, uint32_t width, uint32_t height, int32_t pitch) {
  if (plane == nullptr || PlaneBytes(width, height) == 0) return false;
  const int32_t w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
  const std::unique_ptr<uint8_t[]> sharpened = SharpenedCopy(plane, w, h, pitch);
  if (!sharpened) return false;
  CopyRows(plane, pitch, sharpened.get(), w, width, h);
  return true;
}

uint32_t ResizeYuv420Preset(const uint8_t* srcY, const uint8_t* srcChroma1,
                            const uint8_t* srcChroma2, int32_t srcWidth, int32_t srcHeight,
                            int32_t srcPitch, uint8_t* dstY, uint8_t* dstChroma1,
                            uint8_t* dstChroma2, int32_t dstWidth, int32_t dstHeight,
                            int32_t dstPitch, uint32_t mode) {
  if (srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0) return 0;
  if (!srcY || !srcChroma1 || !srcChroma2 || !dstY || !dstChroma1 || !dstChroma2) return 0;

  const uint8_t* const srcChroma[2] = {srcChroma1, srcChroma2};
  uint8_t* const dstChroma[2] = {dstChroma1, dstChroma2};

  if (srcWidth == dstWidth && srcHeight == dstHeight) {
    CopyRows(dstY, dstPitch, srcY, srcPitch, static_cast<size_t>(srcWidth), srcHeight);
    for (int p = 0; p < 2; ++p)
      CopyRows(dstChroma[p], dstPitch >> 1, srcChroma[p], srcPitch >> 1,
               static_cast<size_t>(srcWidth >> 1), srcHeight >> 1);
    return 1;
  }
  if (mode != ResizePresetNearest && mode != ResizePresetSharpen && mode != ResizePresetArea)
    return 0;

  const double xStep = static_cast<double>(srcWidth) / dstWidth;
  const double yStep = static_cast<double>(srcHeight) / dstHeight;
  auto resize = [&](uint8_t* dst, int32_t dw, int32_t dh, int32_t dp, const uint8_t* src,
                    int32_t sw, int32_t sh, int32_t sp, uint32_t planeMode) {
    return ResizeImage(dst, static_cast<uint32_t>(dw), static_cast<uint32_t>(dh), dp, 1, src,
                       static_cast<uint32_t>(sw), static_cast<uint32_t>(sh), sp, 1, 0.0, xStep,
                       0.0, yStep, planeMode, nullptr);
  };

  if (mode == ResizePresetArea && srcWidth > dstWidth && srcHeight > dstHeight) {
    if (!AreaResamplePlane(srcY, srcWidth, srcHeight, srcPitch, &dstY, dstWidth, dstHeight,
                           dstPitch))
      return 0;
    // An empty chroma plane (a side of 1) is a no-op, not a failure.
    for (int p = 0; p < 2; ++p)
      if ((srcWidth >> 1) > 0 && (srcHeight >> 1) > 0 && (dstWidth >> 1) > 0 &&
          (dstHeight >> 1) > 0 &&
          !AreaResamplePlane(srcChroma[p], srcWidth >> 1, srcHeight >> 1, srcPitch >> 1,
                             &dstChroma[p], dstWidth >> 1, dstHeight >> 1, dstPitch >> 1))
        return 0;
    return 1;
  }

  const uint8_t* lumaSource = srcY;
  int32_t lumaPitch = srcPitch;
  uint32_t planeMode = ResizeNearest;
  std::unique_ptr<uint8_t[]> sharpened;
  if (mode == ResizePresetSharpen) {
    planeMode = ResizeBilinear;
    // The caller's frame is left as it is; without memory for the copy the
    // luma is resized unsharpened.
    sharpened = SharpenedCopy(srcY, srcWidth, srcHeight, srcPitch);
    if (sharpened) {
      lumaSource = sharpened.get();
      lumaPitch = srcWidth;
    }
  }
  // The area preset's bilinear fallback halves the chroma sides by signed
  // division; for the positive sides here that equals the shift.
  if (mode == ResizePresetArea) planeMode = ResizeBilinearBackground;

  if (!resize(dstY, dstWidth, dstHeight, dstPitch, lumaSource, srcWidth, srcHeight, lumaPitch,
              planeMode))
    return 0;
  for (int p = 0; p < 2; ++p)
    if (!resize(dstChroma[p], dstWidth >> 1, dstHeight >> 1, dstPitch >> 1, srcChroma[p],
                srcWidth >> 1, srcHeight >> 1, srcPitch >> 1, planeMode))
      return 0;
  return 1;
}

}  // namespace pelorin
