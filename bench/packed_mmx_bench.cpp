// The MMX and SSE converters from YUY2 and UYVY beside their portable
// twins and their SSE2 siblings, at 1920 pixels a row: eight rows (in
// cache) and the whole 1080-row frame (streaming).
#include "pixel/packed/packed_convert.h"
#include "rgb_frame_bench.h"

namespace pelorin::bench {
namespace {

// Registers timings for the packed 4:2:2 converters in groups, one conversion to a group, with the
// portable row first and the accelerated rows after it. BM_SizedToYuv420 drives the converters
// with planar output and BM_SizedToSingle those that write one packed buffer. The numbers after a
// converter are bytes per pixel, source first and then, for a single buffer, destination. Apply
// calls this function once for each registration to add the same two argument sets, so rows within
// a group can be compared directly.
void InCacheAndStreaming(benchmark::internal::Benchmark* b) {
  // The names label the values by position, so each Args list below has to keep the order flip,
  // width, rows.
  b->ArgNames({"flip", "width", "rows"});
  // Eight rows of a 2-byte source are 1920 x 8 x 2 = 30,720 bytes. With RGB32 output, the widest
  // here, the destination adds 61,440, making 92,160 bytes in total.
  b->Args({0, 1920, 8});
  // A full source frame is 4,147,200 bytes and its RGB32 output 8,294,400, so this set measures
  // memory traffic as well as arithmetic. Both row counts are even, which suits 4:2:0 output with
  // its one chroma row for two picture rows.
  b->Args({0, 1920, 1080});
}


// Yuy2, progressive.
BENCHMARK(BM_SizedToYuv420<ConvertYuy2ToYuv420C, 2>)->Apply(InCacheAndStreaming);
// Progressive groups run portable, MMX, SSE2. There is no separate SSE row in them, unlike the
// deinterlacing groups further down.
BENCHMARK(BM_SizedToYuv420<ConvertYuy2ToYuv420Mmx, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToYuv420<ConvertYuy2ToYuv420Sse2, 2>)->Apply(InCacheAndStreaming);
// Source and destination layouts are the same in this group, so no byte changes its place within a
// pixel pair. The portable row is the Uyvy member and the two after it are Yuy2 members; the byte
// counts are equal on all three.
BENCHMARK(BM_SizedToSingle<ConvertUyvyToUyvyC, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToYuy2Mmx, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToYuy2Sse2, 2, 2>)->Apply(InCacheAndStreaming);
// Yuy2 stores a pixel pair as Y0 U Y1 V and Yvyu as Y0 V Y1 U, so luma stays put and the two
// chroma bytes trade places.
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToYvyuC, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToYvyuMmx, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToYvyuSse2, 2, 2>)->Apply(InCacheAndStreaming);
// Going to U Y0 V Y1 swaps the two bytes of every 16-bit unit. The swap is its own inverse, so the
// same reordering also turns Uyvy into Yuy2.
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToUyvyC, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToUyvyMmx, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToUyvySse2, 2, 2>)->Apply(InCacheAndStreaming);
// The target order is V Y0 U Y1: the last byte of each four moves to the front and the other three
// shift up by one.
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToVyuyC, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToVyuyMmx, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToVyuySse2, 2, 2>)->Apply(InCacheAndStreaming);
// From here to the end of the progressive group the output is RGB, so each pixel needs colour
// arithmetic and not just a reordering. The destination figure is 4, twice the source's bytes.
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToRgb32C, 2, 4>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToRgb32Mmx, 2, 4>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToRgb32Sse2, 2, 4>)->Apply(InCacheAndStreaming);
// Three bytes per pixel do not divide evenly into 8-byte or 16-byte registers: eight pixels fill
// 24 bytes. The destination figure must be 3 here to match the row size.
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToRgb24C, 2, 3>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToRgb24Mmx, 2, 3>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToRgb24Sse2, 2, 3>)->Apply(InCacheAndStreaming);
// Rgb565 packs a pixel into 16 bits, so the destination is as large as the source and a frame
// writes half the bytes of the RGB32 rows.
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToRgb565C, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToRgb565Mmx, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToRgb565Sse2, 2, 2>)->Apply(InCacheAndStreaming);
// Rgb555 uses five bits for each colour, also in two bytes. The template numbers therefore equal
// those of Rgb565, and only the converter's name tells the rows apart.
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToRgb555C, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToRgb555Mmx, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToRgb555Sse2, 2, 2>)->Apply(InCacheAndStreaming);

// Yuy2, deinterlacing.
BENCHMARK(BM_SizedToYuv420<ConvertYuy2ToYuv420DeinterlaceC, 2>)->Apply(InCacheAndStreaming);
// Deinterlacing groups have four rows: portable, MMX, SSE and SSE2. The sizes are those of the
// progressive groups, so the extra cost of deinterlacing can be read by comparing a row with its
// progressive counterpart.
BENCHMARK(BM_SizedToYuv420<ConvertYuy2ToYuv420DeinterlaceMmx, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToYuv420<ConvertYuy2ToYuv420DeinterlaceSse, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToYuv420<ConvertYuy2ToYuv420DeinterlaceSse2, 2>)->Apply(InCacheAndStreaming);
// Input and output layouts match again, so what this group adds over a plain copy is the
// deinterlacing.
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToYuy2DeinterlaceC, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToYuy2DeinterlaceMmx, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToYuy2DeinterlaceSse, 2, 2>)->Apply(InCacheAndStreaming);
// The SSE2 row of the same-layout group is the Uyvy member, while the three before it are Yuy2
// members. Keep it here, as the Uyvy section has no same-layout group of its own.
BENCHMARK(BM_SizedToSingle<ConvertUyvyToUyvyDeinterlaceSse2, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToYvyuDeinterlaceC, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToYvyuDeinterlaceMmx, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToYvyuDeinterlaceSse, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToYvyuDeinterlaceSse2, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToUyvyDeinterlaceC, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToUyvyDeinterlaceMmx, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToUyvyDeinterlaceSse, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToUyvyDeinterlaceSse2, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToVyuyDeinterlaceC, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToVyuyDeinterlaceMmx, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToVyuyDeinterlaceSse, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToVyuyDeinterlaceSse2, 2, 2>)->Apply(InCacheAndStreaming);
// The deinterlacing RGB groups follow the progressive order: 4, 3, 2 and 2 destination bytes per
// pixel.
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToRgb32DeinterlaceC, 2, 4>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToRgb32DeinterlaceMmx, 2, 4>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToRgb32DeinterlaceSse, 2, 4>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToRgb32DeinterlaceSse2, 2, 4>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToRgb24DeinterlaceC, 2, 3>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToRgb24DeinterlaceMmx, 2, 3>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToRgb24DeinterlaceSse, 2, 3>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToRgb24DeinterlaceSse2, 2, 3>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToRgb565DeinterlaceC, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToRgb565DeinterlaceMmx, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToRgb565DeinterlaceSse, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToRgb565DeinterlaceSse2, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToRgb555DeinterlaceC, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToRgb555DeinterlaceMmx, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToRgb555DeinterlaceSse, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertYuy2ToRgb555DeinterlaceSse2, 2, 2>)->Apply(InCacheAndStreaming);

// Uyvy, progressive.
BENCHMARK(BM_SizedToYuv420<ConvertUyvyToYuv420C, 2>)->Apply(InCacheAndStreaming);
// The Uyvy section repeats the planar and RGB groups with luma in the odd bytes instead of the
// even ones. Comparing it with the Yuy2 section shows what the source byte order costs.
BENCHMARK(BM_SizedToYuv420<ConvertUyvyToYuv420Mmx, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToYuv420<ConvertUyvyToYuv420Sse2, 2>)->Apply(InCacheAndStreaming);
// U Y0 V Y1 becomes Y0 V Y1 U: the first byte of each four moves to the end, the opposite rotation
// to Yuy2 to Vyuy.
BENCHMARK(BM_SizedToSingle<ConvertUyvyToYvyuC, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToYvyuMmx, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToYvyuSse2, 2, 2>)->Apply(InCacheAndStreaming);
// Only bytes 0 and 2 trade places here, as U Y0 V Y1 becomes V Y0 U Y1 and luma keeps its
// position.
BENCHMARK(BM_SizedToSingle<ConvertUyvyToVyuyC, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToVyuyMmx, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToVyuySse2, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToRgb32C, 2, 4>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToRgb32Mmx, 2, 4>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToRgb32Sse2, 2, 4>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToRgb24C, 2, 3>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToRgb24Mmx, 2, 3>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToRgb24Sse2, 2, 3>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToRgb565C, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToRgb565Mmx, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToRgb565Sse2, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToRgb555C, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToRgb555Mmx, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToRgb555Sse2, 2, 2>)->Apply(InCacheAndStreaming);

// Uyvy, deinterlacing.
BENCHMARK(BM_SizedToYuv420<ConvertUyvyToYuv420DeinterlaceC, 2>)->Apply(InCacheAndStreaming);
// Same four-row pattern as the Yuy2 deinterlacing groups; a converter added here needs its
// portable row first to keep the comparison readable.
BENCHMARK(BM_SizedToYuv420<ConvertUyvyToYuv420DeinterlaceMmx, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToYuv420<ConvertUyvyToYuv420DeinterlaceSse, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToYuv420<ConvertUyvyToYuv420DeinterlaceSse2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToYvyuDeinterlaceC, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToYvyuDeinterlaceMmx, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToYvyuDeinterlaceSse, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToYvyuDeinterlaceSse2, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToVyuyDeinterlaceC, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToVyuyDeinterlaceMmx, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToVyuyDeinterlaceSse, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToVyuyDeinterlaceSse2, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToRgb32DeinterlaceC, 2, 4>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToRgb32DeinterlaceMmx, 2, 4>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToRgb32DeinterlaceSse, 2, 4>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToRgb32DeinterlaceSse2, 2, 4>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToRgb24DeinterlaceC, 2, 3>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToRgb24DeinterlaceMmx, 2, 3>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToRgb24DeinterlaceSse, 2, 3>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToRgb24DeinterlaceSse2, 2, 3>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToRgb565DeinterlaceC, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToRgb565DeinterlaceMmx, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToRgb565DeinterlaceSse, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToRgb565DeinterlaceSse2, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToRgb555DeinterlaceC, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToRgb555DeinterlaceMmx, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToRgb555DeinterlaceSse, 2, 2>)->Apply(InCacheAndStreaming);
BENCHMARK(BM_SizedToSingle<ConvertUyvyToRgb555DeinterlaceSse2, 2, 2>)->Apply(InCacheAndStreaming);

}  // namespace
}  // namespace pelorin::bench
