// The scaling engine's general entry for single-buffer images (RGB of 3 or 4
// bytes per pixel and 8-bit planes), its drivers and the resampling tables
// they share.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pelorin {

// Resampling modes as the engine reads them: the host's ResizeMode values,
// passed through unchanged. The engine sits below the public header and so
// keeps its own copy; src/surface/surface_stretch_routines.cpp, where the
// host's modes enter the engine, holds every value to them at compile time.
inline constexpr uint32_t ResizeNearest = 0;
inline constexpr uint32_t ResizeBilinear = 1;
inline constexpr uint32_t ResizeBilinearBackground = 2;
inline constexpr uint32_t ResizeAreaAverage = 3;
inline constexpr uint32_t ResizeAreaAverageEdge = 4;
inline constexpr uint32_t ResizeBilinearFields = 5;
inline constexpr uint32_t ResizeAreaExact = 6;
inline constexpr uint32_t ResizePresetNearest = 0xff00;
inline constexpr uint32_t ResizePresetSharpen = 0xff01;
inline constexpr uint32_t ResizePresetArea = 0xff02;

// Marks an edge entry of a bilinear table; every kernel reads it as weight 255.
inline constexpr uint32_t kEdgeWeightWord = 0xFFFFFFFFu;
// Area-average count word of an entry wholly outside the source.
inline constexpr uint32_t kOutsideCountWord = 0x00FF0000u;

// Fills weights and offsets for dstCount entries of one direction. unitBytes
// is the source step in bytes (bytes per pixel for columns, the source pitch
// for rows). maxStep is accepted and unused. A mode above 6 writes nothing.
void BuildResampleTable(uint32_t dstCount, uint32_t srcCount, uint32_t* weights, uint32_t* offsets,
                        uint32_t unitBytes, double start, double step, uint32_t* firstInside,
                        uint32_t* firstAfter, uint32_t maxStep, uint32_t mode);

// Byte interpolation of every bilinear kernel: a + floor((b - a) * w / 256).
static inline uint8_t lerp(uint8_t a, uint8_t b, uint32_t w) {
  int32_t d = (static_cast<int32_t>(b) - static_cast<int32_t>(a)) * static_cast<int32_t>(w);
  return static_cast<uint8_t>(static_cast<int32_t>(a) + (d >> 8));
}

// Resamples srcWidth x srcHeight pixels at src into dstWidth x dstHeight
// pixels at dst. Pixel-size pairs 1-1, 3-3, 3-4, 4-3 and 4-4; any other pair
// or a zero size writes nothing. A negative dstPitch walks the destination
// upward from dst. A null background means black. Modes 3 and 4 box-average
// only when both steps are at least 2 (else they run as 1 and 2); 6 is the
// exact area average when both sides shrink between equal pixel sizes, else
// as 3; a side of 1 makes any mode nearest. RGB pairs resize every value
// above 6 as 1; 8-bit planes know nearest, fields and bilinear only, and
// every mode but 0, 5 and an exact 6 becomes bilinear there, with no fading
// edges. Returns false, dst
// unwritten, when the call's tables or scratch cannot be allocated; true
// otherwise (the no-ops included).
bool ResizeImage(uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, int32_t dstPitch,
                 uint32_t dstBytesPerPixel, const uint8_t* src, uint32_t srcWidth,
                 uint32_t srcHeight, int32_t srcPitch, uint32_t srcBytesPerPixel, double xStart,
                 double xStep, double yStart, double yStep, uint32_t mode,
                 const uint32_t* background);

// The drivers behind ResizeImage, same parameters and result; they expect a
// normalised mode and a non-null background.
#define PELORIN_RESIZE_DRIVER(name)                                                              \
  bool name(uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, int32_t dstPitch,               \
            uint32_t dstBytesPerPixel, const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, \
            int32_t srcPitch, uint32_t srcBytesPerPixel, double xStart, double xStep,            \
            double yStart, double yStep, uint32_t mode, const uint32_t* background)
PELORIN_RESIZE_DRIVER(ResizeRgb32);
PELORIN_RESIZE_DRIVER(ResizeRgb24);
PELORIN_RESIZE_DRIVER(ResizeGray8);
PELORIN_RESIZE_DRIVER(ResizeRgb24ToRgb32);
PELORIN_RESIZE_DRIVER(ResizeRgb32ToRgb24);
#undef PELORIN_RESIZE_DRIVER

}  // namespace pelorin
