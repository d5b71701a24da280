// Format conversion of a buffer surface: into a new buffer of its own, or,
// as the last queued record of a copy-out, into the caller's memory.
#include <memory>
#include <new>

#include "pixel/core/cpu_features.h"
#include "surface/buffer_layout.h"
#include "surface/surface_buffer.h"
#include "surface/surface_convert.h"

namespace pelorin {

namespace {

// One value for each pair of formats that StepFor accepts. ExchangeChroma is carried out by
// DoConvert itself and never handed to RunStep, whose default branch would do nothing for it.
enum class Step {
  Unsupported,
  Rgb24ToRgb32,
  Rgb32ToRgb24,
  RgbToYv12,
  RgbToYuy2,
  Yv12ToRgb,
  Yv12ToYuy2,
  Yuy2ToYv12,
  Yuy2ToRgb,
  ExchangeChroma,
};

// Any pair not listed is refused. I420 is a destination for a YV12 source only and is never
// accepted as a source. Equal formats also fall through to Unsupported, so DoConvert has to deal
// with them before it asks.
Step StepFor(int32_t from, int32_t to) {
  const bool fromRgb = from == SurfaceFormatRgb24 || from == SurfaceFormatRgb32;
  const bool toRgb = to == SurfaceFormatRgb24 || to == SurfaceFormatRgb32;
  if (from == SurfaceFormatRgb24 && to == SurfaceFormatRgb32) return Step::Rgb24ToRgb32;
  if (from == SurfaceFormatRgb32 && to == SurfaceFormatRgb24) return Step::Rgb32ToRgb24;
  if (fromRgb && to == SurfaceFormatYv12) return Step::RgbToYv12;
  if (fromRgb && to == SurfaceFormatYuy2) return Step::RgbToYuy2;
  if (from == SurfaceFormatYv12 && toRgb) return Step::Yv12ToRgb;
  if (from == SurfaceFormatYv12 && to == SurfaceFormatYuy2) return Step::Yv12ToYuy2;
  if (from == SurfaceFormatYv12 && to == SurfaceFormatI420) return Step::ExchangeChroma;
  if (from == SurfaceFormatYuy2 && to == SurfaceFormatYv12) return Step::Yuy2ToYv12;
  if (from == SurfaceFormatYuy2 && toRgb) return Step::Yuy2ToRgb;
  return Step::Unsupported;
}

// Converted RGB buffers run bottom-up, planar and YUY2 ones top-down.
int32_t ResultTopDown(int32_t format) {
  return format == SurfaceFormatYv12 || format == SurfaceFormatYuy2 ? 1 : 0;
}

// One conversion from (src, srcPitch) into (dst, dstPitch). `reverse` turns
// the rows over; every wrapper's own flag is derived from it here.
void RunStep(Step step, const uint8_t* src, int32_t srcPitch, int32_t srcBitCount, uint8_t* dst,
             int32_t dstPitch, int32_t toFormat, int32_t width, int32_t height, bool reverse) {
  const uint32_t features = g_cpuFeatures;
  // The wrappers read their last argument in two opposite senses: those with an RGB source reverse
  // on zero, the others on non-zero. With reverse true, keep is 0 and turn is 1, and both mean
  // reversed rows. A new case must pass the one that fits its wrapper.
  const int32_t keep = reverse ? 0 : 1;
  const int32_t turn = reverse ? 1 : 0;
  const int32_t toBits = SurfaceBitCount(toFormat);
  switch (step) {
    case Step::Rgb24ToRgb32:
      SurfaceConvertRgb24ToRgb32(src, srcPitch, dst, dstPitch, width, height, features,
                                          keep);
      break;
    case Step::Rgb32ToRgb24:
      SurfaceConvertRgb32ToRgb24(src, srcPitch, dst, dstPitch, width, height, features,
                                          keep);
      break;
    case Step::RgbToYv12:
      // The source depth picks the 24-bit or 32-bit member. For any other depth the wrapper writes
      // nothing and still returns 1; RunStep drops that result, so its callers cannot tell.
      SurfaceConvertRgbToYv12(src, srcPitch, dst, dstPitch, width, height, srcBitCount,
                                       features, keep);
      break;
    case Step::RgbToYuy2:
      SurfaceConvertRgbToYuy2(src, srcPitch, dst, dstPitch, width, height, srcBitCount,
                                       features, keep);
      break;
    case Step::Yv12ToRgb:
      SurfaceConvertYv12ToRgb(src, srcPitch, dst, dstPitch, width, height, toBits,
                                       features, turn);
      break;
    case Step::Yuy2ToRgb:
      SurfaceConvertYuy2ToRgb(src, srcPitch, dst, dstPitch, width, height, toBits,
                                       features, turn);
      break;
    case Step::Yv12ToYuy2:
      SurfaceConvertYv12ToYuy2(src, srcPitch, dst, dstPitch, width, height, features,
                                        turn);
      break;
    case Step::Yuy2ToYv12:
      SurfaceConvertYuy2ToYv12(src, srcPitch, dst, dstPitch, width, height, features,
                                        turn);
      break;
    default:
      break;
  }
}

}  // namespace

// Converts in one of two directions: with an active target the result goes to the caller's memory
// and desc_ keeps its format, otherwise a fresh buffer replaces buffer_ and desc_ is rewritten to
// match. Failures on the way to the fresh buffer return before buffer_ or the format in desc_ is
// touched.
int32_t CPelorinBuffer::DoConvert(int32_t format) {
  if (buffer_ == nullptr) return kPelorinFail;
  const OutputTarget& target = Target();
  const bool toTarget = target.active != 0;
  if (format == desc_.format) {
    if (toTarget) WritePixels(target.bits, target.stride, target.topDown);
    return kPelorinOk;
  }
  const Step step = StepFor(desc_.format, format);
  if (step == Step::Unsupported) return kPelorinNotSupported;

  // YV12 and I420 differ only in which chroma plane comes first, so no pixel arithmetic and no
  // second buffer are needed.
  if (step == Step::ExchangeChroma) {
    const int32_t p = desc_.pitch;
    const int32_t h = desc_.height;
    if (toTarget) {
      // Comparing both flags with zero first makes any two non-zero values count as the same
      // order. A target of 1 and a surface of 0 differ, which gives true.
      CopySurfaceRows(target.bits, target.stride, buffer_, p, SurfaceFormatYv12, h,
                      (target.topDown != 0) != (desc_.topDown != 0), true);
      return kPelorinOk;
    }
    const PlanarPlanes<uint8_t> planes = PlanarPlanesOf(buffer_, p, h);
    // A chroma plane has half the picture's rows, so with a chroma pitch of 160 and a height of
    // 240 each plane holds 19200 bytes. Padding at the row ends is exchanged along with the
    // samples.
    const int32_t count = (planes.chromaPitch * h) / 2;
    if (g_cpuFeatures & CpuFeatureSse2) {
      if (SwapBytesSse2(planes.firstChroma, planes.secondChroma, count) == 0) {
        return kPelorinChromaSwapFailed;
      }
    } else {
      for (int32_t i = 0; i < count; ++i) {
        const uint8_t t = planes.firstChroma[i];
        planes.firstChroma[i] = planes.secondChroma[i];
        planes.secondChroma[i] = t;
      }
    }
    return kPelorinOk;
  }

  // The planar result needs even sides: an odd RGB picture is first
  // rescaled to the even sides below, into a buffer of its own, and the
  // surface takes it (even when the conversion then goes to the caller's
  // memory) only once nothing more can fail.
  Resampled even;
  // The lowest bit of the OR is set when either side is odd: 641 x 480 resizes, 640 x 480 does
  // not. Conversions from RGB to YUY2 keep an odd size.
  const bool resizes = step == Step::RgbToYv12 && ((desc_.width | desc_.height) & 1) != 0;
  if (resizes) {
    // Odd sides lose one pixel and even sides stay, so 641 x 479 becomes 640 x 478.
    const int32_t status =
        ResamplePicture(desc_.width - (desc_.width & 1), desc_.height - (desc_.height & 1), 1,
                        ResizeBilinear, &even);
    if (status < 0) return status;
  }
  const int32_t w = resizes ? even.width : desc_.width;
  const int32_t h = resizes ? even.height : desc_.height;
  const int32_t srcPitch = resizes ? even.pitch : desc_.pitch;
  // The rescaled picture is read with the surface's own bit count, so either source leads to the
  // same member.
  const int32_t srcBits = desc_.bitCount;
  const uint8_t* src = resizes ? even.buffer.get() : buffer_;

  if (toTarget) {
    const bool reverse = (desc_.topDown != 0) != (target.topDown != 0);
    CallerMemoryWrite write(format, w, h, target.bits, target.stride, false,
                            ConversionStart(format, w, h, NaturalPitch(format, w)));
    int32_t status = write.Status();
    // The mask is brought to the even size before any pixel is converted, so a failure here still
    // returns without the step having run.
    if (status >= 0 && resizes) status = MaskFollows(even, 1);
    if (status < 0) return status;
    status = write.Run([&](uint8_t* dst, int32_t dstPitch) {
      RunStep(step, src, srcPitch, srcBits, dst, dstPitch, format, w, h, reverse);
      return true;
    });
    // This has to come after Run, because src points into even.buffer while the step reads it.
    if (resizes) InstallResampled(&even);
    return status;
  }

  const int64_t naturalPitch = NaturalPitch(format, w);
  int32_t size = 0;
  // The smart pointer owns the new buffer until release() below, so each early return in between
  // frees it.
  std::unique_ptr<uint8_t[]> fresh(NewSurfaceBuffer(
      format, w, h, naturalPitch, ConversionStart(format, w, h, naturalPitch), &size));
  if (fresh == nullptr) return kPelorinOutOfMemory;
  const auto pitch = static_cast<int32_t>(naturalPitch);
  // The alpha bytes are gone after the conversion: without a mask to keep
  // them the conversion does not happen.
  IPelorin* alphaMask = nullptr;
  // Only this path needs the mask, since a copy-out leaves the surface's RGB32 pixels in place.
  // With a resize the mask is built from the rescaled picture and already has the even size, which
  // is why MaskFollows is called only in the other branch.
  if (desc_.format == SurfaceFormatRgb32 && mask_ == nullptr) {
    CreateMaskFromAlpha(&alphaMask, resizes ? &even : nullptr);
    if (alphaMask == nullptr) return kPelorinOutOfMemory;
  } else if (resizes) {
    const int32_t status = MaskFollows(even, 1);
    if (status < 0) return status;
  }
  // A bottom-up RGB picture going to YV12 has 0 against 1 and is reversed; a bottom-up RGB24 going
  // to RGB32 has 0 on both sides and is not. desc_.topDown must still hold the old order here.
  RunStep(step, src, srcPitch, srcBits, fresh.get(), pitch, format, w, h,
          (desc_.topDown != 0) != (ResultTopDown(format) != 0));
  // The reference from CreateMaskFromAlpha passes to the surface. alphaMask is set only when mask_
  // was null, so no earlier mask is overwritten.
  if (alphaMask != nullptr) mask_ = alphaMask;
  // The rescaled RGB picture goes in first and the converted buffer then takes its place. The
  // other way round, the surface would end up with RGB pixels under the new format.
  if (resizes) InstallResampled(&even);
  InstallBuffer(fresh.release(), size);
  desc_.format = format;
  desc_.bitCount = SurfaceBitCount(format);
  desc_.pitch = pitch;
  desc_.topDown = ResultTopDown(format);
  return kPelorinOk;
}

// Failure is reported only by leaving *out untouched, so the caller must set it to null
// beforehand.
void CPelorinBuffer::CreateMaskFromAlpha(IPelorin** out, const Resampled* resampled) const {
  const uint8_t* image = resampled != nullptr ? resampled->buffer.get() : buffer_;
  const int32_t w = resampled != nullptr ? resampled->width : desc_.width;
  const int32_t h = resampled != nullptr ? resampled->height : desc_.height;
  const int32_t pitch = resampled != nullptr ? resampled->pitch : desc_.pitch;
  if (image == nullptr || out == nullptr) return;
  PelorinDesc maskDesc = {};
  maskDesc.cbSize = sizeof(PelorinDesc);
  maskDesc.width = w;
  maskDesc.height = h;
  maskDesc.format = SurfaceFormatGray8;
  maskDesc.bitCount = 8;
  // One byte per pixel without padding; the row offsets below step by w and depend on it.
  maskDesc.pitch = w;
  maskDesc.topDown = 1;
  // Every byte is written below.
  CPelorinBuffer* mask = nullptr;
  if (CreateBlankBuffer(&maskDesc, nullptr, &mask, Fresh::Overwritten) < 0) return;
  // The mask runs top-down: a bottom-up picture's rows are taken last first.
  const bool reverse = desc_.topDown == 0;
  uint8_t* dst = mask->Buffer();
  for (int32_t y = 0; y < h; ++y) {
    // With four rows and a bottom-up picture, mask row 0 comes from row 3. The order is read from
    // desc_ for a rescaled picture too.
    const uint8_t* row = image + static_cast<ptrdiff_t>(reverse ? h - 1 - y : y) * pitch;
    uint8_t* maskRow = dst + static_cast<ptrdiff_t>(y) * w;
    // Alpha is the fourth byte of a pixel and is stored inverted: 255 becomes 0, and 200 becomes
    // 55.
    for (int32_t x = 0; x < w; ++x) maskRow[x] = static_cast<uint8_t>(255 - row[4 * x + 3]);
  }
  *out = mask;
}

}  // namespace pelorin
