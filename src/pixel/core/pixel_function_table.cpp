/*
 * Holds the table of pixel copy and conversion functions and the store lists that put faster
 * members into it. Each entry has a progressive and a deinterlace word; a store names an entry,
 * one of its two words and the member to put there. The table starts as a copy of the portable
 * entries. StorePixelFunctionPasses then applies the MMX, SSE and SSE2 lists, in that order, for
 * the feature bits that are set, so a later list overrides an earlier one and a word that no
 * applied list names keeps what it had.
 */
#include "pixel/core/pixel_function_table.h"

#include "pixel/core/copy.h"
#include "pixel/core/cpu_features.h"
#include "pixel/core/pixel_function_forwarders.h"
#include "pixel/packed/packed_convert.h"
#include "pixel/planar/nv12_convert.h"
#include "pixel/planar/planar_convert.h"
#include "pixel/rgb/rgb_convert.h"

namespace pelorin {

namespace {

using F = PixelFormat;
using To = PlanarDestination;
// Selects an entry's progressive word. Entries whose deinterlace word is {} in kPortable appear in
// the lists with P alone, so no pass ever fills that word: Rgb32 to Yuy2, for example, has no
// deinterlacing member at any level.
constexpr PixelWord P = PixelWord::Progressive;
// Selects the deinterlace word. Stores with P and with D for the same entry are independent: the
// SSE list names CopyPlane with D only, so that pass leaves the progressive word as it was.
constexpr PixelWord D = PixelWord::Deinterlace;

// Entry number of a conversion from Yuv420, narrowed to one byte. The numbers index the table, and
// kPortable spells out 89 entries, 0 to 88, so they fit; past 255 the cast would wrap silently and
// a store would land in another entry. Planar(To::Nv12) converts into Nv12, while PixelEntryNv12
// is an entry that converts out of it.
constexpr uint8_t Planar(To to) { return static_cast<uint8_t>(PixelEntryOf(to)); }
// Entry number of a packed or RGB conversion, source first. Both arguments have the same type, so
// exchanging them compiles but names another slot: by position in kPortable, Yuy2 to Uyvy is entry
// 20 and Uyvy to Yuy2 is entry 36. PixelEntryOf has to number the pairs in the order kPortable
// lists them, nine destinations to a source, or stores would replace the wrong conversions.
constexpr uint8_t Row(F from, F to) { return static_cast<uint8_t>(PixelEntryOf(from, to)); }

// Every word holds its slot's portable member, except where one member
// serves several slots: the 16-bit copies, the same byte permutation between
// other orders, and the Uyvy to Yuy2 byte swap while deinterlacing.
constexpr PixelFunctionEntries kPortable = {{
    {CopyMemoryC, {}},
    {CopyPlaneC, CopyPlaneDeinterlaceC},
    {ConvertNv12ToRgb24C, {}},
    {ConvertNv12FieldsToRgb24C, {}},
    {ConvertYuv420ToYv12C, ConvertYuv420ToYv12DeinterlaceC},
    {ConvertYuv420ToI420C, ConvertYuv420ToI420DeinterlaceC},
    {ConvertYuv420ToYuy2C, ConvertYuv420ToYuy2DeinterlaceC},
    {ConvertYuv420ToYvyuC, ConvertYuv420ToYvyuDeinterlaceC},
    {ConvertYuv420ToUyvyC, ConvertYuv420ToUyvyDeinterlaceC},
    {ConvertYuv420ToVyuyC, ConvertYuv420ToVyuyDeinterlaceC},
    {ConvertYuv420ToRgb32C, ConvertYuv420ToRgb32DeinterlaceC},
    {ConvertYuv420ToRgb24C, ConvertYuv420ToRgb24DeinterlaceC},
    {ConvertYuv420ToRgb565C, ConvertYuv420ToRgb565DeinterlaceC},
    {ConvertYuv420ToRgb555C, ConvertYuv420ToRgb555DeinterlaceC},
    {ConvertYuv420ToRgb32LumaC, ConvertYuv420ToRgb32LumaDeinterlaceC},
    {ConvertYuv420ToNv12C, ConvertYuv420ToNv12DeinterlaceC},
    {ConvertYuv420ToRgb32LumaKeyC, ConvertYuv420ToRgb32LumaKeyDeinterlaceC},
    // Yuy2
    {ConvertYuy2ToYuv420C, ConvertYuy2ToYuv420DeinterlaceC},
    {ConvertUyvyToUyvyC, ConvertYuy2ToYuy2DeinterlaceC},
    {ConvertYuy2ToYvyuC, ConvertYuy2ToYvyuDeinterlaceC},
    {ConvertYuy2ToUyvyC, ConvertYuy2ToUyvyDeinterlaceC},
    {ConvertYuy2ToVyuyC, ConvertYuy2ToVyuyDeinterlaceC},
    {ConvertYuy2ToRgb32C, ConvertYuy2ToRgb32DeinterlaceC},
    {ConvertYuy2ToRgb24C, ConvertYuy2ToRgb24DeinterlaceC},
    {ConvertYuy2ToRgb565C, ConvertYuy2ToRgb565DeinterlaceC},
    {ConvertYuy2ToRgb555C, ConvertYuy2ToRgb555DeinterlaceC},
    // Yvyu
    {ConvertYvyuToYuv420C, {}},
    {ConvertYvyuToYuy2C, {}},
    {ConvertUyvyToUyvyC, {}},
    {ConvertYuy2ToVyuyC, {}},
    {ConvertUyvyToYuy2C, {}},
    {ConvertYvyuToRgb32C, {}},
    {ConvertYvyuToRgb24C, {}},
    {ConvertYvyuToRgb565C, {}},
    {ConvertYvyuToRgb555C, {}},
    // Uyvy
    {ConvertUyvyToYuv420C, ConvertUyvyToYuv420DeinterlaceC},
    {ConvertUyvyToYuy2C, ConvertYuy2ToUyvyDeinterlaceC},
    {ConvertUyvyToYvyuC, ConvertUyvyToYvyuDeinterlaceC},
    {ConvertUyvyToUyvyC, ConvertUyvyToUyvyDeinterlaceC},
    {ConvertUyvyToVyuyC, ConvertUyvyToVyuyDeinterlaceC},
    {ConvertUyvyToRgb32C, ConvertUyvyToRgb32DeinterlaceC},
    {ConvertUyvyToRgb24C, ConvertUyvyToRgb24DeinterlaceC},
    {ConvertUyvyToRgb565C, ConvertUyvyToRgb565DeinterlaceC},
    {ConvertUyvyToRgb555C, ConvertUyvyToRgb555DeinterlaceC},
    // Vyuy
    {ConvertVyuyToYuv420C, {}},
    {ConvertVyuyToYuy2C, {}},
    {ConvertUyvyToYuy2C, {}},
    {ConvertVyuyToUyvyC, {}},
    {ConvertUyvyToUyvyC, {}},
    {ConvertVyuyToRgb32C, {}},
    {ConvertVyuyToRgb24C, {}},
    {ConvertVyuyToRgb565C, {}},
    {ConvertVyuyToRgb555C, {}},
    // Rgb32
    {ConvertRgb32ToYuv420C, {}},
    {ConvertRgb32ToYuy2C, {}},
    {ConvertRgb32ToYvyuC, {}},
    {ConvertRgb32ToUyvyC, {}},
    {ConvertRgb32ToVyuyC, {}},
    {ConvertRgb32ToRgb32C, {}},
    {ConvertRgb32ToRgb24C, {}},
    {ConvertRgb32ToRgb565C, {}},
    {ConvertRgb32ToRgb555C, {}},
    // Rgb24
    {ConvertRgb24ToYuv420C, {}},
    {ConvertRgb24ToYuy2C, {}},
    {ConvertRgb24ToYvyuC, {}},
    {ConvertRgb24ToUyvyC, {}},
    {ConvertRgb24ToVyuyC, {}},
    {ConvertRgb24ToRgb32C, {}},
    {ConvertRgb24ToRgb24C, {}},
    {ConvertRgb24ToRgb565C, {}},
    {ConvertRgb24ToRgb555C, {}},
    // Rgb565
    {ConvertRgb565ToYuv420C, {}},
    {ConvertRgb565ToYuy2C, {}},
    {ConvertRgb565ToYvyuC, {}},
    {ConvertRgb565ToUyvyC, {}},
    {ConvertRgb565ToVyuyC, {}},
    {ConvertRgb565ToRgb32C, {}},
    {ConvertRgb565ToRgb24C, {}},
    {ConvertUyvyToUyvyC, {}},
    {ConvertRgb565ToRgb555C, {}},
    // Rgb555
    {ConvertRgb555ToYuv420C, {}},
    {ConvertRgb555ToYuy2C, {}},
    {ConvertRgb555ToYvyuC, {}},
    {ConvertRgb555ToUyvyC, {}},
    {ConvertRgb555ToVyuyC, {}},
    {ConvertRgb555ToRgb32C, {}},
    {ConvertRgb555ToRgb24C, {}},
    {ConvertRgb555ToRgb565C, {}},
    {ConvertUyvyToUyvyC, {}},
}};

// The forwarders that the MMX and the SSE2 pass both store: the slots of
// rows Rgb32 and Rgb24 without an accelerated member at either level, and
// every slot of the rows without any.
constexpr PixelFunctionStore kForwarders[] = {
    {Row(F::Yvyu, F::Yuv420), P, ConvertYvyuToYuv420Mmx},
    {Row(F::Yvyu, F::Yuy2), P, ConvertYvyuToYuy2Mmx},
    {Row(F::Yvyu, F::Yvyu), P, ConvertRgb555ToRgb555Mmx},
    {Row(F::Yvyu, F::Uyvy), P, ConvertYvyuToUyvyMmx},
    {Row(F::Yvyu, F::Vyuy), P, ConvertVyuyToYvyuMmx},
    {Row(F::Yvyu, F::Rgb32), P, ConvertYvyuToRgb32Mmx},
    {Row(F::Yvyu, F::Rgb24), P, ConvertYvyuToRgb24Mmx},
    {Row(F::Yvyu, F::Rgb565), P, ConvertYvyuToRgb565Mmx},
    {Row(F::Yvyu, F::Rgb555), P, ConvertYvyuToRgb555Mmx},
    {Row(F::Vyuy, F::Yuv420), P, ConvertVyuyToYuv420Mmx},
    {Row(F::Vyuy, F::Yuy2), P, ConvertVyuyToYuy2Mmx},
    {Row(F::Vyuy, F::Yvyu), P, ConvertVyuyToYvyuMmx},
    {Row(F::Vyuy, F::Uyvy), P, ConvertVyuyToUyvyMmx},
    {Row(F::Vyuy, F::Vyuy), P, ConvertRgb555ToRgb555Mmx},
    {Row(F::Vyuy, F::Rgb32), P, ConvertVyuyToRgb32Mmx},
    {Row(F::Vyuy, F::Rgb24), P, ConvertVyuyToRgb24Mmx},
    {Row(F::Vyuy, F::Rgb565), P, ConvertVyuyToRgb565Mmx},
    {Row(F::Vyuy, F::Rgb555), P, ConvertVyuyToRgb555Mmx},
    {Row(F::Rgb32, F::Yvyu), P, ConvertRgb32ToYvyuMmx},
    {Row(F::Rgb32, F::Uyvy), P, ConvertRgb32ToUyvyMmx},
    {Row(F::Rgb32, F::Vyuy), P, ConvertRgb32ToVyuyMmx},
    {Row(F::Rgb32, F::Rgb32), P, ConvertRgb32ToRgb32Mmx},
    {Row(F::Rgb32, F::Rgb24), P, ConvertRgb32ToRgb24Mmx},
    {Row(F::Rgb32, F::Rgb565), P, ConvertRgb32ToRgb565Mmx},
    {Row(F::Rgb32, F::Rgb555), P, ConvertRgb32ToRgb555Mmx},
    {Row(F::Rgb24, F::Yvyu), P, ConvertRgb24ToYvyuMmx},
    {Row(F::Rgb24, F::Uyvy), P, ConvertRgb24ToUyvyMmx},
    {Row(F::Rgb24, F::Vyuy), P, ConvertRgb24ToVyuyMmx},
    {Row(F::Rgb24, F::Rgb32), P, ConvertRgb24ToRgb32Mmx},
    {Row(F::Rgb24, F::Rgb24), P, ConvertRgb24ToRgb24Mmx},
    {Row(F::Rgb24, F::Rgb565), P, ConvertRgb24ToRgb565Mmx},
    {Row(F::Rgb24, F::Rgb555), P, ConvertRgb24ToRgb555Mmx},
    {Row(F::Rgb565, F::Yuv420), P, ConvertRgb565ToYuv420Mmx},
    {Row(F::Rgb565, F::Yuy2), P, ConvertRgb565ToYuy2Mmx},
    {Row(F::Rgb565, F::Yvyu), P, ConvertRgb565ToYvyuMmx},
    {Row(F::Rgb565, F::Uyvy), P, ConvertRgb565ToUyvyMmx},
    {Row(F::Rgb565, F::Vyuy), P, ConvertRgb565ToVyuyMmx},
    {Row(F::Rgb565, F::Rgb32), P, ConvertRgb565ToRgb32Mmx},
    {Row(F::Rgb565, F::Rgb24), P, ConvertRgb565ToRgb24Mmx},
    {Row(F::Rgb565, F::Rgb565), P, ConvertRgb555ToRgb555Mmx},
    {Row(F::Rgb565, F::Rgb555), P, ConvertRgb565ToRgb555Mmx},
    {Row(F::Rgb555, F::Yuv420), P, ConvertRgb555ToYuv420Mmx},
    {Row(F::Rgb555, F::Yuy2), P, ConvertRgb555ToYuy2Mmx},
    {Row(F::Rgb555, F::Yvyu), P, ConvertRgb555ToYvyuMmx},
    {Row(F::Rgb555, F::Uyvy), P, ConvertRgb555ToUyvyMmx},
    {Row(F::Rgb555, F::Vyuy), P, ConvertRgb555ToVyuyMmx},
    {Row(F::Rgb555, F::Rgb32), P, ConvertRgb555ToRgb32Mmx},
    {Row(F::Rgb555, F::Rgb24), P, ConvertRgb555ToRgb24Mmx},
    {Row(F::Rgb555, F::Rgb565), P, ConvertRgb555ToRgb565Mmx},
    {Row(F::Rgb555, F::Rgb555), P, ConvertRgb555ToRgb555Mmx},
};

// MMX: the Mmx members, and the forwarders in the other slots (Rgb32 and
// Rgb24 to Yuy2 too). Yuv420 to Rgb32LumaKey has no MMX deinterlacing member.
constexpr PixelFunctionStore kMmxMembers[] = {
    {PixelEntryCopyMemory, P, CopyMemoryMmx},
    {PixelEntryCopyPlane, P, CopyPlaneMmx},
    {PixelEntryCopyPlane, D, CopyPlaneDeinterlaceMmx},
    {PixelEntryNv12, P, ConvertNv12ToRgb24Mmx},
    {PixelEntryNv12Fields, P, ConvertNv12FieldsToRgb24Mmx},
    {Planar(To::Yv12), P, ConvertYuv420ToYv12Mmx},
    {Planar(To::Yv12), D, ConvertYuv420ToYv12DeinterlaceMmx},
    {Planar(To::I420), P, ConvertYuv420ToI420Mmx},
    {Planar(To::I420), D, ConvertYuv420ToI420DeinterlaceMmx},
    {Planar(To::Yuy2), P, ConvertYuv420ToYuy2Mmx},
    {Planar(To::Yuy2), D, ConvertYuv420ToYuy2DeinterlaceMmx},
    {Planar(To::Yvyu), P, ConvertYuv420ToYvyuMmx},
    {Planar(To::Yvyu), D, ConvertYuv420ToYvyuDeinterlaceMmx},
    {Planar(To::Uyvy), P, ConvertYuv420ToUyvyMmx},
    {Planar(To::Uyvy), D, ConvertYuv420ToUyvyDeinterlaceMmx},
    {Planar(To::Vyuy), P, ConvertYuv420ToVyuyMmx},
    {Planar(To::Vyuy), D, ConvertYuv420ToVyuyDeinterlaceMmx},
    {Planar(To::Rgb32), P, ConvertYuv420ToRgb32Mmx},
    {Planar(To::Rgb32), D, ConvertYuv420ToRgb32DeinterlaceMmx},
    {Planar(To::Rgb24), P, ConvertYuv420ToRgb24Mmx},
    {Planar(To::Rgb24), D, ConvertYuv420ToRgb24DeinterlaceMmx},
    {Planar(To::Rgb565), P, ConvertYuv420ToRgb565Mmx},
    {Planar(To::Rgb565), D, ConvertYuv420ToRgb565DeinterlaceMmx},
    {Planar(To::Rgb555), P, ConvertYuv420ToRgb555Mmx},
    {Planar(To::Rgb555), D, ConvertYuv420ToRgb555DeinterlaceMmx},
    {Planar(To::Rgb32Luma), P, ConvertYuv420ToRgb32LumaMmx},
    {Planar(To::Rgb32Luma), D, ConvertYuv420ToRgb32LumaDeinterlaceMmx},
    {Planar(To::Nv12), P, ConvertYuv420ToNv12Mmx},
    {Planar(To::Nv12), D, ConvertYuv420ToNv12DeinterlaceMmx},
    {Planar(To::Rgb32LumaKey), P, ConvertYuv420ToRgb32LumaKeyMmx},
    {Row(F::Yuy2, F::Yuv420), P, ConvertYuy2ToYuv420Mmx},
    {Row(F::Yuy2, F::Yuv420), D, ConvertYuy2ToYuv420DeinterlaceMmx},
    {Row(F::Yuy2, F::Yuy2), P, ConvertYuy2ToYuy2Mmx},
    {Row(F::Yuy2, F::Yuy2), D, ConvertYuy2ToYuy2DeinterlaceMmx},
    {Row(F::Yuy2, F::Yvyu), P, ConvertYuy2ToYvyuMmx},
    {Row(F::Yuy2, F::Yvyu), D, ConvertYuy2ToYvyuDeinterlaceMmx},
    {Row(F::Yuy2, F::Uyvy), P, ConvertYuy2ToUyvyMmx},
    {Row(F::Yuy2, F::Uyvy), D, ConvertYuy2ToUyvyDeinterlaceMmx},
    {Row(F::Yuy2, F::Vyuy), P, ConvertYuy2ToVyuyMmx},
    {Row(F::Yuy2, F::Vyuy), D, ConvertYuy2ToVyuyDeinterlaceMmx},
    {Row(F::Yuy2, F::Rgb32), P, ConvertYuy2ToRgb32Mmx},
    {Row(F::Yuy2, F::Rgb32), D, ConvertYuy2ToRgb32DeinterlaceMmx},
    {Row(F::Yuy2, F::Rgb24), P, ConvertYuy2ToRgb24Mmx},
    {Row(F::Yuy2, F::Rgb24), D, ConvertYuy2ToRgb24DeinterlaceMmx},
    {Row(F::Yuy2, F::Rgb565), P, ConvertYuy2ToRgb565Mmx},
    {Row(F::Yuy2, F::Rgb565), D, ConvertYuy2ToRgb565DeinterlaceMmx},
    {Row(F::Yuy2, F::Rgb555), P, ConvertYuy2ToRgb555Mmx},
    {Row(F::Yuy2, F::Rgb555), D, ConvertYuy2ToRgb555DeinterlaceMmx},
    {Row(F::Uyvy, F::Yuv420), P, ConvertUyvyToYuv420Mmx},
    {Row(F::Uyvy, F::Yuv420), D, ConvertUyvyToYuv420DeinterlaceMmx},
    {Row(F::Uyvy, F::Yuy2), P, ConvertUyvyToYuy2Mmx},
    {Row(F::Uyvy, F::Yuy2), D, ConvertUyvyToYuy2DeinterlaceMmx},
    {Row(F::Uyvy, F::Yvyu), P, ConvertUyvyToYvyuMmx},
    {Row(F::Uyvy, F::Yvyu), D, ConvertUyvyToYvyuDeinterlaceMmx},
    {Row(F::Uyvy, F::Uyvy), P, ConvertYuy2ToYuy2Mmx},
    {Row(F::Uyvy, F::Uyvy), D, ConvertYuy2ToYuy2DeinterlaceMmx},
    {Row(F::Uyvy, F::Vyuy), P, ConvertUyvyToVyuyMmx},
    {Row(F::Uyvy, F::Vyuy), D, ConvertUyvyToVyuyDeinterlaceMmx},
    {Row(F::Uyvy, F::Rgb32), P, ConvertUyvyToRgb32Mmx},
    {Row(F::Uyvy, F::Rgb32), D, ConvertUyvyToRgb32DeinterlaceMmx},
    {Row(F::Uyvy, F::Rgb24), P, ConvertUyvyToRgb24Mmx},
    {Row(F::Uyvy, F::Rgb24), D, ConvertUyvyToRgb24DeinterlaceMmx},
    {Row(F::Uyvy, F::Rgb565), P, ConvertUyvyToRgb565Mmx},
    {Row(F::Uyvy, F::Rgb565), D, ConvertUyvyToRgb565DeinterlaceMmx},
    {Row(F::Uyvy, F::Rgb555), P, ConvertUyvyToRgb555Mmx},
    {Row(F::Uyvy, F::Rgb555), D, ConvertUyvyToRgb555DeinterlaceMmx},
    {Row(F::Rgb32, F::Yuv420), P, ConvertRgb32ToYuv420Mmx},
    {Row(F::Rgb32, F::Yuy2), P, ConvertRgb32ToYuy2Mmx},
    {Row(F::Rgb24, F::Yuv420), P, ConvertRgb24ToYuv420Mmx},
    {Row(F::Rgb24, F::Yuy2), P, ConvertRgb24ToYuy2Mmx},
};

// SSE: the deinterlacing words that have an Sse member; every progressive
// word, CopyPlane included, keeps its MMX member.
constexpr PixelFunctionStore kSsePass[] = {
    {PixelEntryCopyMemory, P, CopyMemorySse},
    {PixelEntryCopyPlane, D, CopyPlaneDeinterlaceSse},
    {Planar(To::Yv12), D, ConvertYuv420ToYv12DeinterlaceSse},
    {Planar(To::I420), D, ConvertYuv420ToI420DeinterlaceSse},
    {Planar(To::Yuy2), D, ConvertYuv420ToYuy2DeinterlaceSse},
    {Planar(To::Yvyu), D, ConvertYuv420ToYvyuDeinterlaceSse},
    {Planar(To::Uyvy), D, ConvertYuv420ToUyvyDeinterlaceSse},
    {Planar(To::Vyuy), D, ConvertYuv420ToVyuyDeinterlaceSse},
    {Planar(To::Rgb32), D, ConvertYuv420ToRgb32DeinterlaceSse},
    {Planar(To::Rgb24), D, ConvertYuv420ToRgb24DeinterlaceSse},
    {Planar(To::Rgb565), D, ConvertYuv420ToRgb565DeinterlaceSse},
    {Planar(To::Rgb555), D, ConvertYuv420ToRgb555DeinterlaceSse},
    {Planar(To::Rgb32Luma), D, ConvertYuv420ToRgb32LumaDeinterlaceSse},
    {Planar(To::Nv12), D, ConvertYuv420ToNv12DeinterlaceSse},
    {Row(F::Yuy2, F::Yuv420), D, ConvertYuy2ToYuv420DeinterlaceSse},
    {Row(F::Yuy2, F::Yuy2), D, ConvertYuy2ToYuy2DeinterlaceSse},
    {Row(F::Yuy2, F::Yvyu), D, ConvertYuy2ToYvyuDeinterlaceSse},
    {Row(F::Yuy2, F::Uyvy), D, ConvertYuy2ToUyvyDeinterlaceSse},
    {Row(F::Yuy2, F::Vyuy), D, ConvertYuy2ToVyuyDeinterlaceSse},
    {Row(F::Yuy2, F::Rgb32), D, ConvertYuy2ToRgb32DeinterlaceSse},
    {Row(F::Yuy2, F::Rgb24), D, ConvertYuy2ToRgb24DeinterlaceSse},
    {Row(F::Yuy2, F::Rgb565), D, ConvertYuy2ToRgb565DeinterlaceSse},
    {Row(F::Yuy2, F::Rgb555), D, ConvertYuy2ToRgb555DeinterlaceSse},
    {Row(F::Uyvy, F::Yuv420), D, ConvertUyvyToYuv420DeinterlaceSse},
    {Row(F::Uyvy, F::Yuy2), D, ConvertUyvyToYuy2DeinterlaceSse},
    {Row(F::Uyvy, F::Yvyu), D, ConvertUyvyToYvyuDeinterlaceSse},
    {Row(F::Uyvy, F::Uyvy), D, ConvertYuy2ToYuy2DeinterlaceSse},
    {Row(F::Uyvy, F::Vyuy), D, ConvertUyvyToVyuyDeinterlaceSse},
    {Row(F::Uyvy, F::Rgb32), D, ConvertUyvyToRgb32DeinterlaceSse},
    {Row(F::Uyvy, F::Rgb24), D, ConvertUyvyToRgb24DeinterlaceSse},
    {Row(F::Uyvy, F::Rgb565), D, ConvertUyvyToRgb565DeinterlaceSse},
    {Row(F::Uyvy, F::Rgb555), D, ConvertUyvyToRgb555DeinterlaceSse},
};

// SSE2: every word of the MMX pass but the Nv12 entries and Yuv420 to
// Rgb32LumaKey, which keep their MMX members. The deinterlacing copy of
// both 16-bit diagonals is the SSE2 member, as it needs SSE2.
constexpr PixelFunctionStore kSse2Members[] = {
    {PixelEntryCopyMemory, P, CopyMemorySse2},
    {PixelEntryCopyPlane, P, CopyPlaneSse2},
    {PixelEntryCopyPlane, D, CopyPlaneDeinterlaceSse2},
    {Planar(To::Yv12), P, ConvertYuv420ToYv12Sse2},
    {Planar(To::Yv12), D, ConvertYuv420ToYv12DeinterlaceSse2},
    {Planar(To::I420), P, ConvertYuv420ToI420Sse2},
    {Planar(To::I420), D, ConvertYuv420ToI420DeinterlaceSse2},
    {Planar(To::Yuy2), P, ConvertYuv420ToYuy2Sse2},
    {Planar(To::Yuy2), D, ConvertYuv420ToYuy2DeinterlaceSse2},
    {Planar(To::Yvyu), P, ConvertYuv420ToYvyuSse2},
    {Planar(To::Yvyu), D, ConvertYuv420ToYvyuDeinterlaceSse2},
    {Planar(To::Uyvy), P, ConvertYuv420ToUyvySse2},
    {Planar(To::Uyvy), D, ConvertYuv420ToUyvyDeinterlaceSse2},
    {Planar(To::Vyuy), P, ConvertYuv420ToVyuySse2},
    {Planar(To::Vyuy), D, ConvertYuv420ToVyuyDeinterlaceSse2},
    {Planar(To::Rgb32), P, ConvertYuv420ToRgb32Sse2},
    {Planar(To::Rgb32), D, ConvertYuv420ToRgb32DeinterlaceSse2},
    {Planar(To::Rgb24), P, ConvertYuv420ToRgb24Sse2},
    {Planar(To::Rgb24), D, ConvertYuv420ToRgb24DeinterlaceSse2},
    {Planar(To::Rgb565), P, ConvertYuv420ToRgb565Sse2},
    {Planar(To::Rgb565), D, ConvertYuv420ToRgb565DeinterlaceSse2},
    {Planar(To::Rgb555), P, ConvertYuv420ToRgb555Sse2},
    {Planar(To::Rgb555), D, ConvertYuv420ToRgb555DeinterlaceSse2},
    {Planar(To::Rgb32Luma), P, ConvertYuv420ToRgb32LumaSse2},
    {Planar(To::Rgb32Luma), D, ConvertYuv420ToRgb32LumaDeinterlaceSse2},
    {Planar(To::Nv12), P, ConvertYuv420ToNv12Sse2},
    {Planar(To::Nv12), D, ConvertYuv420ToNv12DeinterlaceSse2},
    {Row(F::Yuy2, F::Yuv420), P, ConvertYuy2ToYuv420Sse2},
    {Row(F::Yuy2, F::Yuv420), D, ConvertYuy2ToYuv420DeinterlaceSse2},
    {Row(F::Yuy2, F::Yuy2), P, ConvertYuy2ToYuy2Sse2},
    {Row(F::Yuy2, F::Yuy2), D, ConvertUyvyToUyvyDeinterlaceSse2},
    {Row(F::Yuy2, F::Yvyu), P, ConvertYuy2ToYvyuSse2},
    {Row(F::Yuy2, F::Yvyu), D, ConvertYuy2ToYvyuDeinterlaceSse2},
    {Row(F::Yuy2, F::Uyvy), P, ConvertYuy2ToUyvySse2},
    {Row(F::Yuy2, F::Uyvy), D, ConvertYuy2ToUyvyDeinterlaceSse2},
    {Row(F::Yuy2, F::Vyuy), P, ConvertYuy2ToVyuySse2},
    {Row(F::Yuy2, F::Vyuy), D, ConvertYuy2ToVyuyDeinterlaceSse2},
    {Row(F::Yuy2, F::Rgb32), P, ConvertYuy2ToRgb32Sse2},
    {Row(F::Yuy2, F::Rgb32), D, ConvertYuy2ToRgb32DeinterlaceSse2},
    {Row(F::Yuy2, F::Rgb24), P, ConvertYuy2ToRgb24Sse2},
    {Row(F::Yuy2, F::Rgb24), D, ConvertYuy2ToRgb24DeinterlaceSse2},
    {Row(F::Yuy2, F::Rgb565), P, ConvertYuy2ToRgb565Sse2},
    {Row(F::Yuy2, F::Rgb565), D, ConvertYuy2ToRgb565DeinterlaceSse2},
    {Row(F::Yuy2, F::Rgb555), P, ConvertYuy2ToRgb555Sse2},
    {Row(F::Yuy2, F::Rgb555), D, ConvertYuy2ToRgb555DeinterlaceSse2},
    {Row(F::Uyvy, F::Yuv420), P, ConvertUyvyToYuv420Sse2},
    {Row(F::Uyvy, F::Yuv420), D, ConvertUyvyToYuv420DeinterlaceSse2},
    {Row(F::Uyvy, F::Yuy2), P, ConvertUyvyToYuy2Sse2},
    {Row(F::Uyvy, F::Yuy2), D, ConvertUyvyToYuy2DeinterlaceSse2},
    {Row(F::Uyvy, F::Yvyu), P, ConvertUyvyToYvyuSse2},
    {Row(F::Uyvy, F::Yvyu), D, ConvertUyvyToYvyuDeinterlaceSse2},
    {Row(F::Uyvy, F::Uyvy), P, ConvertYuy2ToYuy2Sse2},
    {Row(F::Uyvy, F::Uyvy), D, ConvertUyvyToUyvyDeinterlaceSse2},
    {Row(F::Uyvy, F::Vyuy), P, ConvertUyvyToVyuySse2},
    {Row(F::Uyvy, F::Vyuy), D, ConvertUyvyToVyuyDeinterlaceSse2},
    {Row(F::Uyvy, F::Rgb32), P, ConvertUyvyToRgb32Sse2},
    {Row(F::Uyvy, F::Rgb32), D, ConvertUyvyToRgb32DeinterlaceSse2},
    {Row(F::Uyvy, F::Rgb24), P, ConvertUyvyToRgb24Sse2},
    {Row(F::Uyvy, F::Rgb24), D, ConvertUyvyToRgb24DeinterlaceSse2},
    {Row(F::Uyvy, F::Rgb565), P, ConvertUyvyToRgb565Sse2},
    {Row(F::Uyvy, F::Rgb565), D, ConvertUyvyToRgb565DeinterlaceSse2},
    {Row(F::Uyvy, F::Rgb555), P, ConvertUyvyToRgb555Sse2},
    {Row(F::Uyvy, F::Rgb555), D, ConvertUyvyToRgb555DeinterlaceSse2},
    {Row(F::Rgb32, F::Yuv420), P, ConvertRgb32ToYuv420Sse2},
    {Row(F::Rgb32, F::Yuy2), P, ConvertRgb32ToYuy2Sse2},
    {Row(F::Rgb24, F::Yuv420), P, ConvertRgb24ToYuv420Sse2},
    {Row(F::Rgb24, F::Yuy2), P, ConvertRgb24ToYuy2Sse2},
};

// Concatenates two store lists during compilation. Taking the arrays by reference keeps their
// lengths in the types, so N and M are deduced and a list can grow with no count to update. The
// result keeps the order of both lists, with all of first before second; if both named the same
// word, the store from second would win when the pass is applied.
template <size_t N, size_t M>
constexpr std::array<PixelFunctionStore, N + M> Joined(const PixelFunctionStore (&first)[N],
                                                       const PixelFunctionStore (&second)[M]) {
  // Starts as value-initialised stores, and the two loops overwrite all N + M of them. A blank one
  // left behind would be applied to the table like any other store.
  std::array<PixelFunctionStore, N + M> stores{};
  // Fills indexes 0 to N - 1. Both calls below initialise constexpr variables, so an index outside
  // an array would stop the build instead of reading stray memory.
  for (size_t i = 0; i < N; ++i) stores[i] = first[i];
  // The second list starts right behind the first. For the MMX pass N is 70, so forwarder 0, Yvyu
  // to Yuv420, goes to index 70 and forwarder 49, Rgb555 to Rgb555, to index 119.
  for (size_t i = 0; i < M; ++i) stores[N + i] = second[i];
  // A std::array can be returned by value and initialise a constexpr variable; a built-in array
  // could not be returned.
  return stores;
}

// 70 members and 50 forwarders make 120 stores. The two lists have no word in common, so the order
// of joining does not matter now. It would if a slot gained an MMX member while still listed in
// kForwarders: the forwarder comes later and would replace the new member. Such a slot has to
// leave kForwarders, which also removes it from the SSE2 pass.
constexpr auto kMmxPass = Joined(kMmxMembers, kForwarders);
// 67 members and the same 50 forwarders make 117 stores. After the MMX pass the forwarders only
// store again what is already there, but they are also installed when the SSE2 bit is set and the
// MMX bit is clear.
constexpr auto kSse2Pass = Joined(kSse2Members, kForwarders);

}  // namespace

// constinit makes the compiler reject a starting value that would need code at run time. The table
// is therefore filled before any dynamic initialiser runs, and one that calls through it early
// reaches a portable member. Unlike kPortable the table stays writable, and as it is a copy,
// stores into it leave kPortable unchanged.
constinit PixelFunctionEntries PixelFunctionTable = kPortable;

// Refers to the constant itself and not to PixelFunctionTable, so it gives the portable members
// whichever passes have been stored. A copy of it is the right starting point for a separate table
// handed to StorePixelFunctionPasses.
const PixelFunctionEntries& PortablePixelFunctions() { return kPortable; }

// The span views a constant array with static storage, so it copies nothing and stays valid for
// the whole run. It includes the forwarders, so a caller that walks it also meets functions with
// the Mmx suffix that do portable work.
std::span<const PixelFunctionStore> MmxPixelFunctionPass() { return kMmxPass; }
// 32 stores: the progressive word of CopyMemory and 31 deinterlace words. The pass relies on the
// MMX one before it; applied to the portable table by itself, it would leave every other
// progressive word portable.
std::span<const PixelFunctionStore> SsePixelFunctionPass() { return kSsePass; }
// Names every word that the SSE pass names, so once it is applied no Sse member from that pass
// remains. The deinterlace word of Yuv420 to Rgb32LumaKey is in none of the three passes and stays
// portable at every level.
std::span<const PixelFunctionStore> Sse2PixelFunctionPass() { return kSse2Pass; }

// Applies the passes whose bit is set in word to the given table, which need not be
// PixelFunctionTable. It only overwrites and resets nothing, so the result matches word only if
// the table starts with the portable members; a word of 0 changes nothing. With 0x06800000, all
// three bits, the progressive word of CopyPlane goes from the C member to Mmx to Sse2, and its
// deinterlace word from C to Mmx to Sse to Sse2. The stores are plain assignments, so no other
// thread may use the table meanwhile.
void StorePixelFunctionPasses(uint32_t word, PixelFunctionEntries& table) {
  // The order of this array decides which member wins. With SSE2 listed before MMX, the Mmx
  // members would replace the Sse2 ones on a processor that has both.
  const struct {
    // Tested by itself: no bit implies another. A word with the SSE2 bit alone skips the MMX list,
    // so the Nv12 entries, which only that list names, keep their portable members.
    uint32_t feature;
    // A view of the static list, so building this array copies no stores. One span type covers the
    // two std::array passes and the built-in array of the SSE pass, whatever their lengths.
    std::span<const PixelFunctionStore> stores;
  } passes[] = {
      {CpuFeatureMmx, kMmxPass}, {CpuFeatureSse, kSsePass}, {CpuFeatureSse2, kSse2Pass}};
  // Runs in array order, so the last applied pass that names a word decides its member.
  for (const auto& pass : passes) {
    // A clear bit skips the whole list. For example, 0x02800000 has the MMX and SSE bits; masked
    // with 0x04000000 it gives 0, so the first two lists are applied and the SSE2 list is not.
    if ((word & pass.feature) == 0) continue;
    // No list names the same word twice, so the order of the stores inside one pass does not
    // affect the result; only the order of the passes does.
    for (const PixelFunctionStore& store : pass.stores) {
      // Must be a reference, or the assignment below would change a copy and the table would stay
      // as it was. The entry number is used as an index with no range check here, so it has to
      // come from the entry numbering. The conditional then picks a single word as the target:
      // Progressive selects the first, any other value the second, and the word not chosen keeps
      // its member.
      PixelFunctionEntry& entry = table[store.entry];
      (store.word == PixelWord::Progressive ? entry.progressive : entry.deinterlace) =
          store.member;
    }
  }
}

}  // namespace pelorin
