/*
 * Generates the forwarders from two macros: each function hands its arguments to one member with
 * the C suffix and returns. The header's parameter macros give both signatures, so a line in the
 * list only pairs a name with a target. No function checks or changes an argument, so empty sizes
 * and negative strides are left to the target.
 */
#include "pixel/core/pixel_function_forwarders.h"

#include "pixel/packed/packed_convert.h"
#include "pixel/rgb/rgb_convert.h"

namespace pelorin {

// The call uses the parameter names spelled in PELORIN_FORWARDER_ROWS_PARAMS, so renaming one
// there breaks the expansion here.
#define PELORIN_FORWARD_ROWS(name, target) \
  void name(PELORIN_FORWARDER_ROWS_PARAMS) { target(dst, dstStride, src, srcStride, width, height); }
// U comes before V, and one stride serves both; an exchange of the pointers would still compile
// and swap the chroma.
#define PELORIN_FORWARD_PLANES(name, target)                                                  \
  void name(PELORIN_FORWARDER_PLANES_PARAMS) {                                                \
    target(dstY, dstU, dstV, dstStrideY, dstStrideUV, src, srcStride, width, height);         \
  }

// Where the names differ, the byte positions agree: Yvyu to Uyvy takes source bytes 3, 0, 1, 2, as
// Yuy2 to Vyuy does, and Vyuy to Yvyu takes 1, 0, 3, 2, as Uyvy to Yuy2 does.
PELORIN_FORWARD_PLANES(ConvertYvyuToYuv420Mmx, ConvertYvyuToYuv420C)
PELORIN_FORWARD_ROWS(ConvertYvyuToYuy2Mmx, ConvertYvyuToYuy2C)
PELORIN_FORWARD_ROWS(ConvertYvyuToUyvyMmx, ConvertYuy2ToVyuyC)
PELORIN_FORWARD_ROWS(ConvertYvyuToRgb32Mmx, ConvertYvyuToRgb32C)
PELORIN_FORWARD_ROWS(ConvertYvyuToRgb24Mmx, ConvertYvyuToRgb24C)
PELORIN_FORWARD_ROWS(ConvertYvyuToRgb565Mmx, ConvertYvyuToRgb565C)
PELORIN_FORWARD_ROWS(ConvertYvyuToRgb555Mmx, ConvertYvyuToRgb555C)

PELORIN_FORWARD_PLANES(ConvertVyuyToYuv420Mmx, ConvertVyuyToYuv420C)
PELORIN_FORWARD_ROWS(ConvertVyuyToYuy2Mmx, ConvertVyuyToYuy2C)
PELORIN_FORWARD_ROWS(ConvertVyuyToYvyuMmx, ConvertUyvyToYuy2C)
PELORIN_FORWARD_ROWS(ConvertVyuyToUyvyMmx, ConvertVyuyToUyvyC)
PELORIN_FORWARD_ROWS(ConvertVyuyToRgb32Mmx, ConvertVyuyToRgb32C)
PELORIN_FORWARD_ROWS(ConvertVyuyToRgb24Mmx, ConvertVyuyToRgb24C)
PELORIN_FORWARD_ROWS(ConvertVyuyToRgb565Mmx, ConvertVyuyToRgb565C)
PELORIN_FORWARD_ROWS(ConvertVyuyToRgb555Mmx, ConvertVyuyToRgb555C)

PELORIN_FORWARD_PLANES(ConvertRgb565ToYuv420Mmx, ConvertRgb565ToYuv420C)
PELORIN_FORWARD_ROWS(ConvertRgb565ToYuy2Mmx, ConvertRgb565ToYuy2C)
PELORIN_FORWARD_ROWS(ConvertRgb565ToYvyuMmx, ConvertRgb565ToYvyuC)
PELORIN_FORWARD_ROWS(ConvertRgb565ToUyvyMmx, ConvertRgb565ToUyvyC)
PELORIN_FORWARD_ROWS(ConvertRgb565ToVyuyMmx, ConvertRgb565ToVyuyC)
PELORIN_FORWARD_ROWS(ConvertRgb565ToRgb32Mmx, ConvertRgb565ToRgb32C)
PELORIN_FORWARD_ROWS(ConvertRgb565ToRgb24Mmx, ConvertRgb565ToRgb24C)
PELORIN_FORWARD_ROWS(ConvertRgb565ToRgb555Mmx, ConvertRgb565ToRgb555C)

PELORIN_FORWARD_PLANES(ConvertRgb555ToYuv420Mmx, ConvertRgb555ToYuv420C)
PELORIN_FORWARD_ROWS(ConvertRgb555ToYuy2Mmx, ConvertRgb555ToYuy2C)
PELORIN_FORWARD_ROWS(ConvertRgb555ToYvyuMmx, ConvertRgb555ToYvyuC)
PELORIN_FORWARD_ROWS(ConvertRgb555ToUyvyMmx, ConvertRgb555ToUyvyC)
PELORIN_FORWARD_ROWS(ConvertRgb555ToVyuyMmx, ConvertRgb555ToVyuyC)
PELORIN_FORWARD_ROWS(ConvertRgb555ToRgb32Mmx, ConvertRgb555ToRgb32C)
PELORIN_FORWARD_ROWS(ConvertRgb555ToRgb24Mmx, ConvertRgb555ToRgb24C)
PELORIN_FORWARD_ROWS(ConvertRgb555ToRgb565Mmx, ConvertRgb555ToRgb565C)
PELORIN_FORWARD_ROWS(ConvertRgb555ToRgb555Mmx, ConvertUyvyToUyvyC)

}  // namespace pelorin
