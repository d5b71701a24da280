// Forwarders of the slots of rows Yvyu, Vyuy, Rgb565 and Rgb555 that have no
// accelerated member: each hands its arguments unchanged to the slot's
// portable member, so these rows give the portable result on every
// processor. The MMX and SSE2 passes store them.
#pragma once

#include <cstdint>

#define PELORIN_FORWARDER_ROWS_PARAMS                                                \
  uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride, uint32_t width, \
      int32_t height
#define PELORIN_FORWARDER_PLANES_PARAMS                                              \
  uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY, int32_t dstStrideUV, \
      const uint8_t* src, int32_t srcStride, uint32_t width, int32_t height

namespace pelorin {

void ConvertYvyuToYuv420Mmx(PELORIN_FORWARDER_PLANES_PARAMS);
void ConvertYvyuToYuy2Mmx(PELORIN_FORWARDER_ROWS_PARAMS);
void ConvertYvyuToUyvyMmx(PELORIN_FORWARDER_ROWS_PARAMS);  // to ConvertYuy2ToVyuyC
void ConvertYvyuToRgb32Mmx(PELORIN_FORWARDER_ROWS_PARAMS);
void ConvertYvyuToRgb24Mmx(PELORIN_FORWARDER_ROWS_PARAMS);
void ConvertYvyuToRgb565Mmx(PELORIN_FORWARDER_ROWS_PARAMS);
void ConvertYvyuToRgb555Mmx(PELORIN_FORWARDER_ROWS_PARAMS);

void ConvertVyuyToYuv420Mmx(PELORIN_FORWARDER_PLANES_PARAMS);
void ConvertVyuyToYuy2Mmx(PELORIN_FORWARDER_ROWS_PARAMS);
// Vyuy to Yvyu and Yvyu to Vyuy, the same permutation: to ConvertUyvyToYuy2C.
void ConvertVyuyToYvyuMmx(PELORIN_FORWARDER_ROWS_PARAMS);
void ConvertVyuyToUyvyMmx(PELORIN_FORWARDER_ROWS_PARAMS);
void ConvertVyuyToRgb32Mmx(PELORIN_FORWARDER_ROWS_PARAMS);
void ConvertVyuyToRgb24Mmx(PELORIN_FORWARDER_ROWS_PARAMS);
void ConvertVyuyToRgb565Mmx(PELORIN_FORWARDER_ROWS_PARAMS);
void ConvertVyuyToRgb555Mmx(PELORIN_FORWARDER_ROWS_PARAMS);

void ConvertRgb565ToYuv420Mmx(PELORIN_FORWARDER_PLANES_PARAMS);
void ConvertRgb565ToYuy2Mmx(PELORIN_FORWARDER_ROWS_PARAMS);
void ConvertRgb565ToYvyuMmx(PELORIN_FORWARDER_ROWS_PARAMS);
void ConvertRgb565ToUyvyMmx(PELORIN_FORWARDER_ROWS_PARAMS);
void ConvertRgb565ToVyuyMmx(PELORIN_FORWARDER_ROWS_PARAMS);
void ConvertRgb565ToRgb32Mmx(PELORIN_FORWARDER_ROWS_PARAMS);
void ConvertRgb565ToRgb24Mmx(PELORIN_FORWARDER_ROWS_PARAMS);
void ConvertRgb565ToRgb555Mmx(PELORIN_FORWARDER_ROWS_PARAMS);

void ConvertRgb555ToYuv420Mmx(PELORIN_FORWARDER_PLANES_PARAMS);
void ConvertRgb555ToYuy2Mmx(PELORIN_FORWARDER_ROWS_PARAMS);
void ConvertRgb555ToYvyuMmx(PELORIN_FORWARDER_ROWS_PARAMS);
void ConvertRgb555ToUyvyMmx(PELORIN_FORWARDER_ROWS_PARAMS);
void ConvertRgb555ToVyuyMmx(PELORIN_FORWARDER_ROWS_PARAMS);
void ConvertRgb555ToRgb32Mmx(PELORIN_FORWARDER_ROWS_PARAMS);
void ConvertRgb555ToRgb24Mmx(PELORIN_FORWARDER_ROWS_PARAMS);
void ConvertRgb555ToRgb565Mmx(PELORIN_FORWARDER_ROWS_PARAMS);
// The diagonals of all four rows: to ConvertUyvyToUyvyC, the 16-bit copy.
void ConvertRgb555ToRgb555Mmx(PELORIN_FORWARDER_ROWS_PARAMS);

}  // namespace pelorin
