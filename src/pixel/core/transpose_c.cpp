/*
 * Transposes and mirrors planes of 1-, 3- and 4-byte pixels without SIMD. Each exported function
 * only fixes the pixel size; two templates supply the mover and leave signed heights and partial
 * blocks to the shared walks. A zero width or height writes nothing.
 */
#include "pixel/core/transpose.h"
#include "pixel/core/transpose_walk.h"

namespace pelorin {

namespace {

// Tiles of 8 x 8 pixels keep both sides of the move within a few cache
// lines at a time.
constexpr uint32_t kTile = 8;

template <size_t Pixel>
void TransposeTiles(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                    uint32_t width, int32_t height) {
  // The walk calls the lambda for full 8 x 8 blocks only. With 20 columns and 10 rows it runs
  // twice, then columns 16 to 19 and rows 8 and 9 follow pixel by pixel.
  TransposeWalk<Pixel, kTile>(dst, dstStride, src, srcStride, width, height,
                              [](uint8_t* out, ptrdiff_t outStride, const uint8_t* in,
                                 ptrdiff_t inStride) {
                                // Both pointers already sit on the block's first pixel, so the
                                // ranges start at 0.
                                TransposeRect<Pixel>(out, outStride, in, inStride, 0, kTile, 0,
                                                     kTile);
                              });
}

template <size_t Pixel>
void MirrorPixels(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                  uint32_t width, int32_t height) {
  // A group of one pixel divides every width, so no remainder is left: at width 5, pixel 0 comes
  // from pixel 4.
  MirrorWalk<Pixel, 1>(dst, dstStride, src, srcStride, width, height, MovePixel<Pixel>);
}

}  // namespace

void TransposePlane8C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                      uint32_t width, int32_t height) {
  TransposeTiles<1>(dst, dstStride, src, srcStride, width, height);
}

void TransposePlane24C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                       uint32_t width, int32_t height) {
  TransposeTiles<3>(dst, dstStride, src, srcStride, width, height);
}

void TransposePlane32C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                       uint32_t width, int32_t height) {
  TransposeTiles<4>(dst, dstStride, src, srcStride, width, height);
}

void MirrorPlane8C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                   uint32_t width, int32_t height) {
  MirrorPixels<1>(dst, dstStride, src, srcStride, width, height);
}

void MirrorPlane24C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                    uint32_t width, int32_t height) {
  // Each move copies exactly three bytes, so a row's last pixel touches nothing past it.
  MirrorPixels<3>(dst, dstStride, src, srcStride, width, height);
}

void MirrorPlane32C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                    uint32_t width, int32_t height) {
  MirrorPixels<4>(dst, dstStride, src, srcStride, width, height);
}

}  // namespace pelorin
