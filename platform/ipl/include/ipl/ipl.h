// Image-processing kit stand-in: image headers that describe caller pixels,
// and rotation by an angle with a shift. The kit never owns the pixels: a
// header's data pointers are the caller's, and releasing a header frees the
// header only.
#pragma once

#include <cstdint>

struct IplImageHeader {
  int32_t nSize;        // sizeof(IplImageHeader)
  int32_t nChannels;
  int32_t alphaChannel;
  int32_t depth;        // bits per channel: 1 or 8
  char colorModel[4];
  char channelSeq[4];
  int32_t dataOrder;    // 0: pixel-interleaved
  int32_t origin;       // 0: top-left
  int32_t align;        // row alignment in bytes: 4 or 8
  int32_t width;
  int32_t height;
  int32_t widthStep;    // row pitch in bytes, set by the caller
  uint8_t* imageData;   // set by the caller
  uint8_t* imageDataOrigin;
};

// Interpolation codes of iplRotate.
inline constexpr int32_t IPL_INTER_NN = 0;
inline constexpr int32_t IPL_SMOOTH_EDGE = 16;

// A new header for a width x height image; null for a side below 1, a
// channel count other than 1-4, a depth other than 1 or 8, a data order or
// origin other than 0, an alignment other than 4 or 8, or any region,
// mask, image identifier or tiling (which this kit does not have).
IplImageHeader* iplCreateImageHeader(int32_t nChannels, int32_t alphaChannel, int32_t depth,
                                     const char* colorModel, const char* channelSeq,
                                     int32_t dataOrder, int32_t origin, int32_t align,
                                     int32_t width, int32_t height, void* roi, void* maskRoi,
                                     void* imageId, void* tileInfo);

// 0 when the header can be used: made by this kit, both data pointers set,
// sides of at least 1 and a pitch that holds a row; non-zero otherwise.
int32_t ValidateImageHeader(const IplImageHeader* header);

// Adds to the shifts what turns a rotation by `angle` degrees about the
// origin into one about (xCentre, yCentre).
void AddRotationCentreShift(double xCentre, double yCentre, double angle, double* xShift,
                            double* yShift);

// Every destination pixel (x', y') whose source position (x, y) lies inside
// the source takes that source pixel, where
//   x' = x cos t + y sin t + xShift,  y' = -x sin t + y cos t + yShift,
// t = angle in degrees; positions are pixel indices and the source position
// is rounded to the nearest pixel. Other destination pixels keep their
// content. Interpolation IPL_INTER_NN or IPL_INTER_NN | IPL_SMOOTH_EDGE
// (this kit's turned edges are whole pixels, so smoothing changes nothing).
// Turns 8-bit channels only; does nothing when either header is unusable or
// the two differ in channels or depth.
void iplRotate(const IplImageHeader* src, IplImageHeader* dst, double angle, double xShift,
               double yShift, int32_t interpolation);

// Frees a header whose data pointers the caller has set back to null.
// Returns 0, or non-zero (and frees nothing) while a data pointer is set.
int32_t ReleaseImageHeader(IplImageHeader* header);

// Headers alive now, for tests that check every header is released.
int32_t IplLiveHeaderCount();
