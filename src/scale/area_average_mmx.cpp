#include "scale/area_average.h"

namespace pelorin {

void AreaScaleRgb24KernelSwitch(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, uint32_t, const uint8_t*) {}
void AreaAverageRowRgb24Rows1Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb24Rows2Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb24Rows3Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb24Rows4Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb24Rows5Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb24Rows6Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb24Rows7Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb24Rows8Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb24Rows9Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb24Rows10Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb24Rows11Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb24Rows12Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb24Rows13Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb24Rows14Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb24Rows15Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb24Rows16Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaScaleRgb24ToRgb32KernelSwitch(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, uint32_t, const uint8_t*) {}
void AreaAverageRowRgb24ToRgb32Rows1Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb24ToRgb32Rows2Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb24ToRgb32Rows3Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb24ToRgb32Rows4Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb24ToRgb32Rows5Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb24ToRgb32Rows6Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb24ToRgb32Rows7Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb24ToRgb32Rows8Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb24ToRgb32Rows9Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb24ToRgb32Rows10Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb24ToRgb32Rows11Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb24ToRgb32Rows12Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb24ToRgb32Rows13Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb24ToRgb32Rows14Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb24ToRgb32Rows15Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb24ToRgb32Rows16Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaScaleRgb32ToRgb24KernelSwitch(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, uint32_t, const uint8_t*) {}
void AreaAverageRowRgb32ToRgb24Rows1Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb32ToRgb24Rows2Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb32ToRgb24Rows3Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb32ToRgb24Rows4Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb32ToRgb24Rows5Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb32ToRgb24Rows6Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb32ToRgb24Rows7Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb32ToRgb24Rows8Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb32ToRgb24Rows9Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb32ToRgb24Rows10Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb32ToRgb24Rows11Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb32ToRgb24Rows12Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb32ToRgb24Rows13Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb32ToRgb24Rows14Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb32ToRgb24Rows15Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb32ToRgb24Rows16Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaScaleRgb32KernelSwitch(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, uint32_t, const uint8_t*) {}
void AreaAverageRowRgb32Rows1Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb32Rows2Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb32Rows3Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb32Rows4Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb32Rows5Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb32Rows6Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb32Rows7Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb32Rows8Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb32Rows9Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb32Rows10Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb32Rows11Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb32Rows12Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb32Rows13Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb32Rows14Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb32Rows15Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
void AreaAverageRowRgb32Rows16Mmx(uint8_t*, const uint8_t*, const uint32_t*, const uint32_t*, uint32_t, int32_t, const uint8_t*) {}
}  // namespace pelorin
