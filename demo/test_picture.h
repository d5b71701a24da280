// The demo's built-in picture: colour bars over a grey ramp, with a white
// frame, so that a flipped or shifted copy is plain to see. Shared with the
// demo's end-to-end test.
#pragma once

#include <cstdint>
#include <vector>

namespace demo {

inline constexpr int32_t kPictureWidth = 640;
inline constexpr int32_t kPictureHeight = 480;

// B, G, R of the picture's pixel (x, y), y = 0 being the top row.
inline void PicturePixel(int32_t x, int32_t y, uint8_t* bgr) {
  static const uint8_t bars[8][3] = {{255, 255, 255}, {0, 255, 255}, {255, 255, 0}, {0, 255, 0},
                                     {255, 0, 255},   {0, 0, 255},   {255, 0, 0},   {0, 0, 0}};
  if (x < 4 || y < 4 || x >= kPictureWidth - 4 || y >= kPictureHeight - 4) {
    bgr[0] = bgr[1] = bgr[2] = 255;
  } else if (y < kPictureHeight * 2 / 3) {
    const uint8_t* bar = bars[x * 8 / kPictureWidth];
    bgr[0] = bar[0];
    bgr[1] = bar[1];
    bgr[2] = bar[2];
  } else {
    bgr[0] = bgr[1] = bgr[2] = static_cast<uint8_t>(x * 255 / (kPictureWidth - 1));
  }
}

// The picture as bottom-up 24-bit rows (rows padded to 4 bytes), the order
// of a packed bitmap.
inline std::vector<uint8_t> PictureBottomUpRows(int32_t* stride) {
  *stride = (kPictureWidth * 3 + 3) / 4 * 4;
  std::vector<uint8_t> rows(static_cast<size_t>(*stride) * kPictureHeight, 0);
  for (int32_t row = 0; row < kPictureHeight; ++row) {
    uint8_t* p = rows.data() + static_cast<size_t>(row) * *stride;
    for (int32_t x = 0; x < kPictureWidth; ++x) PicturePixel(x, kPictureHeight - 1 - row, p + 3 * x);
  }
  return rows;
}

}  // namespace demo
