// How a surface's pixels lie in its one buffer, and the one place where a
// buffer's size is worked out from numbers a host may have given.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pelorin/pelorin.h"

namespace pelorin {

// Formats 1 to 5, the ones a surface holds.
inline bool IsSurfaceFormat(int32_t format) {
  return format >= SurfaceFormatRgb24 && format <= SurfaceFormatYuy2;
}
inline bool IsRgbFormat(int32_t format) {
  return format == SurfaceFormatRgb24 || format == SurfaceFormatRgb32;
}
// The formats the stretch routines write in place: RGB, masks and planar
// 4:2:0; packed 4:2:2 has no rectangle resampler of its own.
inline bool IsStretchWritable(int32_t format) {
  return IsSurfaceFormat(format) && format != SurfaceFormatYuy2;
}

// Bytes per pixel of a packed row (1, 2 and 3: the pixel; 5: two bytes per
// pixel of a pair; 4: the luma plane's byte); 0 for an unknown format.
int32_t SurfaceBytesPerPixel(int32_t format);

// The bit count that goes with a surface format, 0 for an unknown format.
int32_t SurfaceBitCount(int32_t format);

// The size of a surface's buffer, in 64-bit arithmetic. Formats 1, 2, 3 and
// 5: pitch x height, with pitch at least the row's bytes; format 4:
// width x height x 3/2 (its pitch is the width). Answers kPelorinOk with
// *size set, kPelorinNotSupported for an unknown format, and
// kPelorinInvalidArgument for a side below 1, a pitch below the row or a
// size that does not fit a 32-bit signed count. *size is the product when it
// fits in 32 bits (also when the pitch is refused), else 0.
int32_t CheckedBufferSize(int32_t format, int64_t width, int64_t height, int64_t pitch,
                          int32_t* size);

// A row's bytes in 64-bit arithmetic (width x bytes per pixel).
int64_t SurfaceRowBytes(int32_t format, int64_t width);

// The bytes of a planar 4:2:0 frame, width x height x 3/2 truncated toward
// zero, in 64-bit arithmetic that does not overflow for any sides of 32-bit
// magnitude.
int64_t PlanarFrameBytes(int64_t width, int64_t height);

// Paints the whole buffer black for its format: 0 for RGB and masks; luma 16
// and chroma 128 for planar 4:2:0 (every byte after the luma plane); the
// pairs 16, 128 along every YUY2 row, padding included.
void FillBlack(uint8_t* buffer, int32_t format, int32_t width, int32_t height, int32_t pitch,
               int32_t size);

// The one view of a planar 4:2:0 image in one block at `pitch`: the luma
// plane of pitch x height bytes, then two chroma planes of height/2 rows
// pitch/2 bytes apart, the first (V in the surface's order) right after the
// luma plane. In a surface's own buffer (pitch = width) the second starts
// (pitch x height)/4 bytes after the first; in caller memory it follows the
// first plane's last row, so the three planes fill stride x height plus two
// chroma planes exactly. The two agree for even pitches and heights.
template <typename Byte>
struct PlanarPlanes {
  Byte* luma;
  Byte* firstChroma;
  Byte* secondChroma;
  int32_t pitch;        // luma bytes a row
  int32_t chromaPitch;  // chroma bytes a row, and the samples a chroma row holds
  int32_t chromaRows;
};
template <typename Byte>
PlanarPlanes<Byte> PlanarPlanesOf(Byte* buffer, int32_t pitch, int32_t height) {
  const ptrdiff_t luma = static_cast<ptrdiff_t>(pitch) * height;
  return PlanarPlanes<Byte>{buffer, buffer + luma, buffer + luma + luma / 4,
                            pitch,  pitch / 2,     height / 2};
}
template <typename Byte>
PlanarPlanes<Byte> PlanarMemoryPlanesOf(Byte* memory, int32_t stride, int32_t height) {
  PlanarPlanes<Byte> planes = PlanarPlanesOf(memory, stride, height);
  planes.secondChroma =
      planes.firstChroma + static_cast<ptrdiff_t>(planes.chromaRows) * planes.chromaPitch;
  return planes;
}
// Whether caller memory at this stride lays planes where a surface would.
inline bool PlanarLayoutsAgree(int32_t stride, int32_t height) {
  return ((stride | height) & 1) == 0;
}

// A planar picture laid into caller memory wider than its rows leaves the
// bytes between each row and the stride as the caller had them; a frame
// must be black there as everywhere outside the picture: luma 16 after the
// width, chroma 128 after half of it, in the planes as copy-out lays them.
// Nothing when the stride is not wider than the width.
void ClearPlanarStrideGaps(uint8_t* memory, int32_t stride, int32_t width, int32_t height);

// Lays an image of `format` from a surface-laid buffer into caller memory
// of the same format: rows cut to the smaller of the two pitches, reversed
// when `reverse` is set; a planar image's chroma planes go where caller
// memory holds them, in the opposite order when `exchangeChroma` is set
// (the I420 order).
void CopySurfaceRows(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcPitch,
                     int32_t format, int32_t height, bool reverse, bool exchangeChroma);

// The pitch a buffer the surface makes for itself gets: RGB and masks
// padded to 4 bytes, planar 4:2:0 its width, YUY2 two bytes a pixel.
// 64-bit, so an overflowing width shows as a pitch CheckedBufferSize refuses.
int64_t NaturalPitch(int32_t format, int64_t width);

// How a new buffer starts: black for its format, or as the heap gives it,
// for a writer that covers every byte before anyone can read one.
enum class Fresh { Black, Overwritten };

// What a new buffer of `pitch` must start as before a stretch fills it
// whole, or inside `letterbox` (buffer rows) with its bands. Rows without
// padding are covered; a mask's bands are never painted; the 4:2:0 and
// 4:2:2 writers work in pixel and row pairs, so they cover the frame only
// on even sides and lines.
Fresh StretchStart(int32_t format, int32_t width, int32_t height, int64_t pitch,
                   const RECT* letterbox);
// The same before a converter writes the whole image: its pairs of pixels
// and rows cover rows without padding on even sides.
Fresh ConversionStart(int32_t format, int32_t width, int32_t height, int64_t pitch);

// A new buffer of the checked size for format, sides and pitch, starting as
// `start` says; nullptr when the size is refused or memory is out.
uint8_t* NewSurfaceBuffer(int32_t format, int32_t width, int32_t height, int64_t pitch,
                          Fresh start, int32_t* size);
inline uint8_t* NewBlackBuffer(int32_t format, int32_t width, int32_t height, int64_t pitch,
                               int32_t* size) {
  return NewSurfaceBuffer(format, width, height, pitch, Fresh::Black, size);
}

// Writes a result into caller memory of `stride` bytes a row, in two steps
// so that a caller can finish everything that may fail in between: the
// constructor picks the road and makes the scratch image it needs, Run()
// writes. write(dst, pitch) -> bool produces the image laid as a surface
// lays it and answers false, having written nothing, when it cannot. When
// the stride is below the result's row, the rows must be turned over
// (`reverse`), the planar layouts differ, or `viaScratch` asks for it, the
// image goes through a scratch image (starting as `scratchStart` says)
// whose rows hold the row's own bytes and no padding; they are then laid in,
// cut to a narrower stride, so each row of the caller's memory receives at
// most width x bytes per pixel bytes, the bytes after it keep the caller's
// values and nothing lands past the last row. The caller's memory is touched
// only once the image is whole.
class CallerMemoryWrite {
 public:
  CallerMemoryWrite(int32_t format, int32_t width, int32_t height, uint8_t* bits, int32_t stride,
                    bool reverse, Fresh scratchStart, bool viaScratch = false)
      : format_(format), height_(height), bits_(bits), stride_(stride), reverse_(reverse) {
    if (!viaScratch && !reverse && stride >= SurfaceRowBytes(format, width) &&
        (format != SurfaceFormatYv12 || PlanarLayoutsAgree(stride, height))) {
      return;
    }
    // Unpadded: a padded scratch row would lay its padding into the caller's
    // memory wherever the stride is wider than the row.
    const int64_t pitch = SurfaceRowBytes(format, width);
    int32_t size = 0;
    scratch_ = NewSurfaceBuffer(format, width, height, pitch, scratchStart, &size);
    scratchPitch_ = static_cast<int32_t>(pitch);
    failed_ = scratch_ == nullptr;
  }
  ~CallerMemoryWrite() { delete[] scratch_; }
  CallerMemoryWrite(const CallerMemoryWrite&) = delete;
  CallerMemoryWrite& operator=(const CallerMemoryWrite&) = delete;

  // kPelorinOutOfMemory when the scratch image could not be made.
  int32_t Status() const { return failed_ ? kPelorinOutOfMemory : kPelorinOk; }

  // kPelorinOutOfMemory, the caller's memory untouched, when the scratch
  // was not made or write answered false.
  template <typename Write>
  int32_t Run(Write&& write) {
    if (failed_) return kPelorinOutOfMemory;
    if (scratch_ == nullptr) return write(bits_, stride_) ? kPelorinOk : kPelorinOutOfMemory;
    if (!write(scratch_, scratchPitch_)) return kPelorinOutOfMemory;
    CopySurfaceRows(bits_, stride_, scratch_, scratchPitch_, format_, height_, reverse_, false);
    return kPelorinOk;
  }

 private:
  int32_t format_;
  int32_t height_;
  uint8_t* bits_;
  int32_t stride_;
  bool reverse_;
  uint8_t* scratch_ = nullptr;
  int32_t scratchPitch_ = 0;
  bool failed_ = false;
};

}  // namespace pelorin
