// The stretch routines: window pointers into both buffers, one call into
// the scaling engine, then the letterbox bands.
#include "scale/resize_image.h"
#include "scale/resize_yuv.h"
#include "surface/buffer_layout.h"
#include "surface/surface_fill.h"
#include "surface/surface_stretch.h"

namespace pelorin {

// The host's resampling modes reach the engine unchanged, and the engine,
// staying below the public header, keeps its own copy of their values:
// each one is held to the host's here, so a change to either list fails
// the library's build.
#define PELORIN_SAME_MODE(name) \
  static_assert(name == static_cast<uint32_t>(::name), #name " differs from the host's")
// Inside namespace pelorin the bare name finds the engine's constant and ::name the host's, so two
// separate definitions are compared.
PELORIN_SAME_MODE(ResizeNearest);
PELORIN_SAME_MODE(ResizeBilinear);
PELORIN_SAME_MODE(ResizeBilinearBackground);
PELORIN_SAME_MODE(ResizeAreaAverage);
PELORIN_SAME_MODE(ResizeAreaAverageEdge);
PELORIN_SAME_MODE(ResizeBilinearFields);
PELORIN_SAME_MODE(ResizeAreaExact);
PELORIN_SAME_MODE(ResizePresetNearest);
PELORIN_SAME_MODE(ResizePresetSharpen);
PELORIN_SAME_MODE(ResizePresetArea);
#undef PELORIN_SAME_MODE

namespace {

// Holds for negative values too: 7 gives 6 and -3 gives -4.
int32_t EvenDown(int32_t v) { return v - (v & 1); }

// Paints black everything of a dstWidth x dstHeight image outside `inner`:
// the bands above and below across the whole width, then left and right.
template <typename Fill>
void PaintBands(const RECT& inner, int32_t dstWidth, int32_t dstHeight, Fill&& fill) {
  // The side bands span the inner rows alone, so no pixel is painted twice. For a 100x80 image
  // with inner {10, 20, 90, 60} they are {0, 20, 10, 60} and {90, 20, 100, 60}.
  const RECT bands[4] = {{0, 0, dstWidth, inner.top},
                         {0, inner.bottom, dstWidth, dstHeight},
                         {0, inner.top, inner.left, inner.bottom},
                         {inner.right, inner.top, dstWidth, inner.bottom}};
  // Where inner touches an edge the band there is empty, yet fill is still called, so it has to
  // accept an empty rectangle.
  for (const RECT& band : bands) fill(&band);
}

// The pitch is not kept here: the caller passes the buffer's own pitch along with the window.
template <typename Byte>
struct PackedWindow {
  Byte* at;
  int32_t width;
  int32_t height;
};

// A YUY2 window: a rectangle starts on its left pixel's pair, so chroma
// stays in its bytes, and its sides are taken down to even.
template <typename Byte>
PackedWindow<Byte> Yuy2Window(Byte* image, int32_t width, int32_t height, int32_t pitch,
                              const RECT* rect) {
  if (rect == nullptr) return PackedWindow<Byte>{image, width, height};
  // The width is measured from the lowered edge so the window still reaches the right one: left 5
  // and right 12 give left 4, a start 8 bytes into the row and a width of 8. Measured from 5 it
  // would be 7, taken down to 6.
  const int32_t left = rect->left - (rect->left & 1);
  return PackedWindow<Byte>{
      image + static_cast<ptrdiff_t>(rect->top) * pitch + 2 * static_cast<ptrdiff_t>(left),
      EvenDown(rect->right - left), EvenDown(rect->bottom - rect->top)};
}

}  // namespace

int32_t StretchRectRgb(uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, const RECT* dstRect,
                       int32_t dstPitch, int32_t dstBitCount, uint32_t dstTopDown,
                       const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight,
                       const RECT* srcRect, int32_t srcPitch, int32_t srcBitCount,
                       uint32_t srcTopDown, uint32_t fillBorders, uint32_t mode) {
  if (src == nullptr || dst == nullptr) return 0;
  const int32_t dstBytes = dstBitCount / 8;
  const int32_t srcBytes = srcBitCount / 8;
  uint8_t* window = dst;
  uint32_t dw = dstWidth;
  uint32_t dh = dstHeight;
  if (dstRect != nullptr) {
    // Widened before the multiplication, because top * pitch can pass the 32-bit range in a large
    // buffer.
    window = dst + static_cast<ptrdiff_t>(dstRect->top) * dstPitch +
             static_cast<ptrdiff_t>(dstRect->left) * dstBytes;
    dw = static_cast<uint32_t>(dstRect->right - dstRect->left);
    dh = static_cast<uint32_t>(dstRect->bottom - dstRect->top);
  }
  const uint8_t* from = src;
  uint32_t sw = srcWidth;
  uint32_t sh = srcHeight;
  if (srcRect != nullptr) {
    from = src + static_cast<ptrdiff_t>(srcRect->top) * srcPitch +
           static_cast<ptrdiff_t>(srcRect->left) * srcBytes;
    sw = static_cast<uint32_t>(srcRect->right - srcRect->left);
    sh = static_cast<uint32_t>(srcRect->bottom - srcRect->top);
  }
  int32_t pitch = dstPitch;
  // The window starts at its last row and steps back: with dh 4 and a pitch of 400 it moves on
  // 1200 bytes, then walks by -400 over the same rows. dh is unsigned, so for an empty window dh -
  // 1 would wrap.
  if ((dstTopDown != 0) != (srcTopDown != 0) && dh > 0) {
    window += static_cast<ptrdiff_t>(dh - 1) * dstPitch;
    pitch = -dstPitch;
  }
  // An empty destination skips the engine, and with it the divisions by dw and dh, and counts as
  // success. The scales are source pixels per destination pixel: 640 into 320 gives 2.0.
  if (dw > 0 && dh > 0 &&
      !ResizeImage(window, dw, dh, pitch, static_cast<uint32_t>(dstBytes), from, sw, sh, srcPitch,
                   static_cast<uint32_t>(srcBytes), 0.0, static_cast<double>(sw) / dw, 0.0,
                   static_cast<double>(sh) / dh, mode, nullptr))
    return 0;
  // Bands are in buffer rows, so they go with dst and dstPitch, not with the possibly reversed
  // window and pitch. An empty dstRect gets the whole buffer painted.
  if (dstRect != nullptr && fillBorders != 0) {
    PaintBands(*dstRect, static_cast<int32_t>(dstWidth), static_cast<int32_t>(dstHeight),
               [&](const RECT* band) {
                 FillRectRgb(dst, dstWidth, dstHeight, dstPitch, band, dstBitCount, 0);
               });
  }
  return 1;
}

int32_t StretchRectYv12(const uint8_t* src, int32_t srcWidth, int32_t srcHeight,
                        int32_t srcPitch, const RECT* srcRect, uint8_t* dst, int32_t dstWidth,
                        int32_t dstHeight, int32_t dstPitch, const RECT* dstRect,
                        uint32_t fillBorders, uint32_t mode, uint32_t colour) {
  if (src == nullptr || dst == nullptr) return 0;
  // The planes are located from the whole buffer's pitch and height; the rectangle is added to
  // each plane pointer afterwards and must not enter here.
  PlanarPlanes<const uint8_t> from = PlanarPlanesOf(src, srcPitch, srcHeight);
  int32_t sw = srcWidth;
  int32_t sh = srcHeight;
  if (srcRect != nullptr) {
    sw = EvenDown(srcRect->right - srcRect->left);
    sh = EvenDown(srcRect->bottom - srcRect->top);
    // One chroma sample serves 2x2 luma pixels, so both offsets are halved. With left 10, top 6
    // and pitch 64 the luma moves by 394 bytes and each chroma plane by 5 + 96 = 101.
    const ptrdiff_t chroma = srcRect->left / 2 + (static_cast<ptrdiff_t>(srcRect->top / 2) * srcPitch) / 2;
    from.luma += static_cast<ptrdiff_t>(srcRect->top) * srcPitch + srcRect->left;
    from.firstChroma += chroma;
    from.secondChroma += chroma;
  }
  PlanarPlanes<uint8_t> to = PlanarPlanesOf(dst, dstPitch, dstHeight);
  int32_t dw = dstWidth;
  int32_t dh = dstHeight;
  if (dstRect != nullptr) {
    dw = EvenDown(dstRect->right - dstRect->left);
    dh = EvenDown(dstRect->bottom - dstRect->top);
    const ptrdiff_t chroma = static_cast<ptrdiff_t>(dstRect->top / 2) * (dstPitch / 2) + dstRect->left / 2;
    to.luma += static_cast<ptrdiff_t>(dstRect->top) * dstPitch + dstRect->left;
    to.firstChroma += chroma;
    to.secondChroma += chroma;
  }
  // Sizes are passed in luma pixels. An empty window is not filtered out here, as it is for RGB,
  // but goes on to the engine.
  if (!ResizeYuv420Planes(from.luma, from.firstChroma, from.secondChroma, sw, sh, srcPitch,
                          to.luma, to.firstChroma, to.secondChroma, dw, dh, dstPitch, mode))
    return 0;
  if (dstRect != nullptr && fillBorders != 0) {
    // The band colour is the caller's, where the RGB routine always paints 0.
    PaintBands(*dstRect, dstWidth, dstHeight, [&](const RECT* band) {
      FillRectYv12(dst, dstWidth, dstHeight, dstPitch, band, colour);
    });
  }
  return 1;
}

int32_t StretchRectYuy2(const uint8_t* src, int32_t srcWidth, int32_t srcHeight,
                        int32_t srcPitch, const RECT* srcRect, uint8_t* dst, int32_t dstWidth,
                        int32_t dstHeight, int32_t dstPitch, const RECT* dstRect,
                        uint32_t fillBorders, uint32_t /*mode*/, uint32_t colour) {
  if (src == nullptr || dst == nullptr) return 0;
  const PackedWindow<const uint8_t> from = Yuy2Window(src, srcWidth, srcHeight, srcPitch, srcRect);
  const PackedWindow<uint8_t> to = Yuy2Window(dst, dstWidth, dstHeight, dstPitch, dstRect);
  // The windows carry sizes only, so the row steps are still the full buffers' pitches.
  if (!BilinearResizeYuy2(from.at, from.width, from.height, srcPitch, to.at, to.width,
                          to.height, dstPitch))
    return 0;
  if (dstRect != nullptr && fillBorders != 0) {
    PaintBands(*dstRect, dstWidth, dstHeight, [&](const RECT* band) {
      FillRectYuy2(dst, dstWidth, dstHeight, dstPitch, band, colour);
    });
  }
  return 1;
}

}  // namespace pelorin
