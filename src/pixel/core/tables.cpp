/*
 * Defines the YUV-to-RGB product tables, filled at run time, and the fixed multiplier and mask
 * vectors for MMX and SSE2 code. The tables start zeroed, so BuildYuvToRgbTables has to run before
 * any lookup. Running it again stores the same values.
 */
#include "pixel/core/tables.h"

namespace pelorin {

YuvToRgbTableSet YuvToRgbTables = {};

void BuildYuvToRgbTables() {
  // Running sums from multiplier * (0 - offset), one multiplier per step.
  int32_t y = 9535 * (0 - 16);
  int32_t uToB = 16531 * (0 - 128);
  int32_t uToG = 3203 * (0 - 128);
  int32_t vToG = 6660 * (0 - 128);
  int32_t vToR = 13074 * (0 - 128);
  for (int i = 0; i < 256; ++i) {
    // Storing before adding keeps entry i at 9535 * (i - 16): y[0] is -152560, y[16] is 0 and
    // y[235] is 2088165, which shifted right by 13 gives 254.
    YuvToRgbTables.y[i] = y;
    YuvToRgbTables.uToB[i] = uToB;
    YuvToRgbTables.uToG[i] = uToG;
    YuvToRgbTables.vToG[i] = vToG;
    YuvToRgbTables.vToR[i] = vToR;
    y += 9535;
    uToB += 16531;
    uToG += 3203;
    vToG += 6660;
    vToR += 13074;
  }
}

#define PELORIN_LANES4(v) {v, v, v, v}
#define PELORIN_LANES8(v) {v, v, v, v, v, v, v, v}

// Values are positional and must follow the struct's member order.
const YuvToRgbVectorSetMmx YuvToRgbVectorsMmx = {
    PELORIN_LANES4(16), PELORIN_LANES4(128), PELORIN_LANES4(74), PELORIN_LANES4(25),
    PELORIN_LANES4(52), PELORIN_LANES4(129), PELORIN_LANES4(102)};

const YuvToRgbVectorSetSse2 YuvToRgbVectorsSse2 = {
    PELORIN_LANES8(16), PELORIN_LANES8(128), PELORIN_LANES8(74), PELORIN_LANES8(25),
    PELORIN_LANES8(52), PELORIN_LANES8(129), PELORIN_LANES8(102)};

alignas(8) const int16_t RoundOneMmx[4] = PELORIN_LANES4(1);
alignas(8) const uint16_t LowByteMaskMmx[4] = PELORIN_LANES4(0x00FF);
alignas(8) const uint16_t HighByteMaskMmx[4] = PELORIN_LANES4(0xFF00);

// Lane 3 is 0, so the X byte adds nothing; u and v each sum to 0, so a grey pixel yields no
// chroma.
const RgbToYuvVectorSetMmx RgbToYuvVectorsMmx = {
    {25, 129, 66, 0}, {112, -74, -38, 0}, {-18, -94, 112, 0}};

alignas(8) const uint8_t Rgb24PixelMaskMmx[8] = {0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0};
// With each byte's low bit cleared, a wider lane shifted right by one passes no bit into the byte
// below.
alignas(8) const uint8_t HalvingMaskMmx[8] = PELORIN_LANES8(0xFE);

alignas(16) const uint16_t LowByteMaskSse2[8] = PELORIN_LANES8(0x00FF);
alignas(16) const uint16_t HighByteMaskSse2[8] = PELORIN_LANES8(0xFF00);

const RgbToYuvVectorSetSse2 RgbToYuvVectorsSse2 = {
    {25, 129, 66, 0, 25, 129, 66, 0},
    {112, -74, -38, 0, 112, -74, -38, 0},
    {-18, -94, 112, 0, -18, -94, 112, 0}};

// Mask k keeps bytes 3k to 3k + 2.
alignas(16) const uint8_t Rgb24RegroupMasksSse2[4][16] = {
    {0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}};

#undef PELORIN_LANES4
#undef PELORIN_LANES8

}  // namespace pelorin
