// The function table on every processor level: which member each word
// holds, how many words each pass stores, and that a routine called through
// the table gives its member's bytes.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pixel/core/copy.h"
#include "pixel/core/cpu_features.h"
#include "pixel/core/pixel_function_forwarders.h"
#include "pixel/core/pixel_function_table.h"
#include "pixel/core/tables.h"
#include "pixel/packed/packed_convert.h"
#include "pixel/planar/nv12_convert.h"
#include "pixel/planar/planar_convert.h"
#include "pixel/rgb/rgb_convert.h"
#include "support/feature_word.h"
#include "support/guarded_buffer.h"

namespace pelorin {
namespace {

using F = PixelFormat;
using Nine = std::array<PixelFunction, 9>;
using Thirteen = std::array<PixelFunction, 13>;

// The four words are cumulative: each adds one bit to the one before. A table built from a later
// word therefore also shows what the earlier passes stored wherever the later pass stores nothing.
constexpr uint32_t kNone = 0;
constexpr uint32_t kMmx = CpuFeatureMmx;
constexpr uint32_t kMmxSse = CpuFeatureMmx | CpuFeatureSse;
constexpr uint32_t kMmxSseSse2 = CpuFeatureMmx | CpuFeatureSse | CpuFeatureSse2;

// Fills the nine entries of one source format. The array index is cast straight to PixelFormat, so
// both lists must follow the enum's order: Yuv420, Yuy2, Yvyu, Uyvy, Vyuy, Rgb32, Rgb24, Rgb565,
// Rgb555. A list in another order still compiles whenever the signatures allow it and expects the
// wrong member. Leaving out the second list gives nine variants at index 0, which are the null
// deinterlace words.
void SetRow(PixelFunctionEntries& t, F from, const Nine& progressive, const Nine& deinterlace = {}) {
  for (size_t d = 0; d < 9; ++d) {
    t[PixelEntryOf(from, F(d))] = {progressive[d], deinterlace[d]};
  }
}

// Does the same for the thirteen destinations of planar 4:2:0. The row has its own enum,
// PlanarDestination, because it reaches formats PixelFormat does not number here, such as Yv12,
// Nv12 and the two luma variants. Both lists are required, as this row has no null word at any
// level.
void SetPlanarRow(PixelFunctionEntries& t, const Thirteen& progressive,
                  const Thirteen& deinterlace) {
  // The index becomes a PlanarDestination, so the order inside PLANAR13 and PLANAR12 is part of
  // the expectation: 0 is Yv12, 11 is Nv12, 12 is Rgb32LumaKey.
  for (size_t d = 0; d < 13; ++d) {
    t[PixelEntryOf(PlanarDestination(d))] = {progressive[d], deinterlace[d]};
  }
}

// Pastes one suffix onto thirteen names, so PLANAR13(DeinterlaceC) starts with
// ConvertYuv420ToYv12DeinterlaceC. It can be used just for suffixes that have a member for every
// destination; a missing one is a compile error.
#define PLANAR13(S)                                                                     \
  Thirteen {                                                                            \
    ConvertYuv420ToYv12##S, ConvertYuv420ToI420##S, ConvertYuv420ToYuy2##S,             \
        ConvertYuv420ToYvyu##S, ConvertYuv420ToUyvy##S, ConvertYuv420ToVyuy##S,         \
        ConvertYuv420ToRgb32##S, ConvertYuv420ToRgb24##S, ConvertYuv420ToRgb565##S,     \
        ConvertYuv420ToRgb555##S, ConvertYuv420ToRgb32Luma##S, ConvertYuv420ToNv12##S,  \
        ConvertYuv420ToRgb32LumaKey##S                                                  \
  }
// The form for suffixes without a Rgb32LumaKey member: twelve names are pasted and the caller
// spells out the thirteenth, which comes from a lower level.
#define PLANAR12(S, LAST)                                                               \
  Thirteen {                                                                            \
    ConvertYuv420ToYv12##S, ConvertYuv420ToI420##S, ConvertYuv420ToYuy2##S,             \
        ConvertYuv420ToYvyu##S, ConvertYuv420ToUyvy##S, ConvertYuv420ToVyuy##S,         \
        ConvertYuv420ToRgb32##S, ConvertYuv420ToRgb24##S, ConvertYuv420ToRgb565##S,     \
        ConvertYuv420ToRgb555##S, ConvertYuv420ToRgb32Luma##S, ConvertYuv420ToNv12##S,  \
        LAST                                                                            \
  }

// Without MMX every word holds a portable member. Conversions that move
// bytes the same way share one: ConvertUyvyToUyvyC copies every 4:2:2 and
// 16-bit RGB format to itself, and one 4:2:2 byte reordering serves every
// pair of orders it fits.
PixelFunctionEntries ExpectedPortable() {
  // Value-initialised, so a word that nothing below sets stays at variant index 0 and is expected
  // to be null. The rows below set 121 words in all: 5 in entries 0 to 3, 26 planar, 72
  // progressive and 18 deinterlace.
  PixelFunctionEntries t{};
  t[0] = {CopyMemoryC, {}};
  t[1] = {CopyPlaneC, CopyPlaneDeinterlaceC};
  t[2] = {ConvertNv12ToRgb24C, {}};
  t[3] = {ConvertNv12FieldsToRgb24C, {}};
  SetPlanarRow(t, PLANAR13(C), PLANAR13(DeinterlaceC));
  SetRow(t, F::Yuy2,
         {ConvertYuy2ToYuv420C, ConvertUyvyToUyvyC, ConvertYuy2ToYvyuC, ConvertYuy2ToUyvyC,
          ConvertYuy2ToVyuyC, ConvertYuy2ToRgb32C, ConvertYuy2ToRgb24C, ConvertYuy2ToRgb565C,
          ConvertYuy2ToRgb555C},
         {ConvertYuy2ToYuv420DeinterlaceC, ConvertYuy2ToYuy2DeinterlaceC,
          ConvertYuy2ToYvyuDeinterlaceC, ConvertYuy2ToUyvyDeinterlaceC,
          ConvertYuy2ToVyuyDeinterlaceC, ConvertYuy2ToRgb32DeinterlaceC,
          ConvertYuy2ToRgb24DeinterlaceC, ConvertYuy2ToRgb565DeinterlaceC,
          ConvertYuy2ToRgb555DeinterlaceC});
  // Borrowed members work because they move byte positions without regard to meaning.
  // ConvertYuy2ToVyuyC puts bytes 3, 0, 1, 2 of a group in that order: Y0 U Y1 V becomes V Y0 U
  // Y1, and Y0 V Y1 U becomes U Y0 V Y1, which is Yvyu to Uyvy. ConvertUyvyToYuy2C swaps
  // neighbouring bytes, which turns Yvyu into Vyuy.
  SetRow(t, F::Yvyu,
         {ConvertYvyuToYuv420C, ConvertYvyuToYuy2C, ConvertUyvyToUyvyC, ConvertYuy2ToVyuyC,
          ConvertUyvyToYuy2C, ConvertYvyuToRgb32C, ConvertYvyuToRgb24C, ConvertYvyuToRgb565C,
          ConvertYvyuToRgb555C});
  // Swapping neighbouring bytes is its own inverse, so ConvertYuy2ToUyvyDeinterlaceC also serves
  // Uyvy to Yuy2 in the deinterlace list. The progressive list names ConvertUyvyToYuy2C for the
  // same pair; the test compares pointers, so the two names are not interchangeable here.
  SetRow(t, F::Uyvy,
         {ConvertUyvyToYuv420C, ConvertUyvyToYuy2C, ConvertUyvyToYvyuC, ConvertUyvyToUyvyC,
          ConvertUyvyToVyuyC, ConvertUyvyToRgb32C, ConvertUyvyToRgb24C, ConvertUyvyToRgb565C,
          ConvertUyvyToRgb555C},
         {ConvertUyvyToYuv420DeinterlaceC, ConvertYuy2ToUyvyDeinterlaceC,
          ConvertUyvyToYvyuDeinterlaceC, ConvertUyvyToUyvyDeinterlaceC,
          ConvertUyvyToVyuyDeinterlaceC, ConvertUyvyToRgb32DeinterlaceC,
          ConvertUyvyToRgb24DeinterlaceC, ConvertUyvyToRgb565DeinterlaceC,
          ConvertUyvyToRgb555DeinterlaceC});
  // Vyuy to Yvyu is again the swap of neighbouring bytes: V Y0 U Y1 becomes Y0 V Y1 U.
  SetRow(t, F::Vyuy,
         {ConvertVyuyToYuv420C, ConvertVyuyToYuy2C, ConvertUyvyToYuy2C, ConvertVyuyToUyvyC,
          ConvertUyvyToUyvyC, ConvertVyuyToRgb32C, ConvertVyuyToRgb24C, ConvertVyuyToRgb565C,
          ConvertVyuyToRgb555C});
  // Rgb32 and Rgb24 keep copies of their own on the diagonal, since their pixels take 4 and 3
  // bytes and the shared copy moves 2 bytes a pixel.
  SetRow(t, F::Rgb32,
         {ConvertRgb32ToYuv420C, ConvertRgb32ToYuy2C, ConvertRgb32ToYvyuC, ConvertRgb32ToUyvyC,
          ConvertRgb32ToVyuyC, ConvertRgb32ToRgb32C, ConvertRgb32ToRgb24C, ConvertRgb32ToRgb565C,
          ConvertRgb32ToRgb555C});
  SetRow(t, F::Rgb24,
         {ConvertRgb24ToYuv420C, ConvertRgb24ToYuy2C, ConvertRgb24ToYvyuC, ConvertRgb24ToUyvyC,
          ConvertRgb24ToVyuyC, ConvertRgb24ToRgb32C, ConvertRgb24ToRgb24C, ConvertRgb24ToRgb565C,
          ConvertRgb24ToRgb555C});
  SetRow(t, F::Rgb565,
         {ConvertRgb565ToYuv420C, ConvertRgb565ToYuy2C, ConvertRgb565ToYvyuC,
          ConvertRgb565ToUyvyC, ConvertRgb565ToVyuyC, ConvertRgb565ToRgb32C,
          ConvertRgb565ToRgb24C, ConvertUyvyToUyvyC, ConvertRgb565ToRgb555C});
  SetRow(t, F::Rgb555,
         {ConvertRgb555ToYuv420C, ConvertRgb555ToYuy2C, ConvertRgb555ToYvyuC,
          ConvertRgb555ToUyvyC, ConvertRgb555ToVyuyC, ConvertRgb555ToRgb32C,
          ConvertRgb555ToRgb24C, ConvertRgb555ToRgb565C, ConvertUyvyToUyvyC});
  return t;
}

// The forwarder rows, the same after the MMX and after the SSE2 pass.
void SetForwarderRows(PixelFunctionEntries& t) {
  // No deinterlace list is passed in these four rows, so their second words are null. The
  // diagonals all hold ConvertRgb555ToRgb555Mmx, a plain copy of two bytes a pixel, and Yvyu to
  // Vyuy holds ConvertVyuyToYvyuMmx because the neighbour swap works in both directions.
  SetRow(t, F::Yvyu,
         {ConvertYvyuToYuv420Mmx, ConvertYvyuToYuy2Mmx, ConvertRgb555ToRgb555Mmx,
          ConvertYvyuToUyvyMmx, ConvertVyuyToYvyuMmx, ConvertYvyuToRgb32Mmx,
          ConvertYvyuToRgb24Mmx, ConvertYvyuToRgb565Mmx, ConvertYvyuToRgb555Mmx});
  SetRow(t, F::Vyuy,
         {ConvertVyuyToYuv420Mmx, ConvertVyuyToYuy2Mmx, ConvertVyuyToYvyuMmx,
          ConvertVyuyToUyvyMmx, ConvertRgb555ToRgb555Mmx, ConvertVyuyToRgb32Mmx,
          ConvertVyuyToRgb24Mmx, ConvertVyuyToRgb565Mmx, ConvertVyuyToRgb555Mmx});
  SetRow(t, F::Rgb565,
         {ConvertRgb565ToYuv420Mmx, ConvertRgb565ToYuy2Mmx, ConvertRgb565ToYvyuMmx,
          ConvertRgb565ToUyvyMmx, ConvertRgb565ToVyuyMmx, ConvertRgb565ToRgb32Mmx,
          ConvertRgb565ToRgb24Mmx, ConvertRgb555ToRgb555Mmx, ConvertRgb565ToRgb555Mmx});
  SetRow(t, F::Rgb555,
         {ConvertRgb555ToYuv420Mmx, ConvertRgb555ToYuy2Mmx, ConvertRgb555ToYvyuMmx,
          ConvertRgb555ToUyvyMmx, ConvertRgb555ToVyuyMmx, ConvertRgb555ToRgb32Mmx,
          ConvertRgb555ToRgb24Mmx, ConvertRgb555ToRgb565Mmx, ConvertRgb555ToRgb555Mmx});
}

// With MMX and without SSE: the MMX members and forwarders everywhere but
// the deinterlace word of Yuv420 to Rgb32LumaKey, which has no MMX member
// and keeps the portable one.
PixelFunctionEntries ExpectedMmx() {
  // Starts from an empty table, although TableFor starts from the portable one. A portable member
  // that survives the MMX pass must therefore be written out here, or the word would be expected
  // to be null.
  PixelFunctionEntries t{};
  t[0] = {CopyMemoryMmx, {}};
  t[1] = {CopyPlaneMmx, CopyPlaneDeinterlaceMmx};
  t[2] = {ConvertNv12ToRgb24Mmx, {}};
  t[3] = {ConvertNv12FieldsToRgb24Mmx, {}};
  // The progressive row has all thirteen MMX members. The deinterlace row has twelve and names the
  // portable keyed member as its last.
  SetPlanarRow(t, PLANAR13(Mmx),
               PLANAR12(DeinterlaceMmx, ConvertYuv420ToRgb32LumaKeyDeinterlaceC));
  SetRow(t, F::Yuy2,
         {ConvertYuy2ToYuv420Mmx, ConvertYuy2ToYuy2Mmx, ConvertYuy2ToYvyuMmx,
          ConvertYuy2ToUyvyMmx, ConvertYuy2ToVyuyMmx, ConvertYuy2ToRgb32Mmx,
          ConvertYuy2ToRgb24Mmx, ConvertYuy2ToRgb565Mmx, ConvertYuy2ToRgb555Mmx},
         {ConvertYuy2ToYuv420DeinterlaceMmx, ConvertYuy2ToYuy2DeinterlaceMmx,
          ConvertYuy2ToYvyuDeinterlaceMmx, ConvertYuy2ToUyvyDeinterlaceMmx,
          ConvertYuy2ToVyuyDeinterlaceMmx, ConvertYuy2ToRgb32DeinterlaceMmx,
          ConvertYuy2ToRgb24DeinterlaceMmx, ConvertYuy2ToRgb565DeinterlaceMmx,
          ConvertYuy2ToRgb555DeinterlaceMmx});
  // The Uyvy diagonal holds the Yuy2 copy in both words: copying, and blending a byte with the
  // bytes above and below it, do not depend on which byte is luma.
  SetRow(t, F::Uyvy,
         {ConvertUyvyToYuv420Mmx, ConvertUyvyToYuy2Mmx, ConvertUyvyToYvyuMmx,
          ConvertYuy2ToYuy2Mmx, ConvertUyvyToVyuyMmx, ConvertUyvyToRgb32Mmx,
          ConvertUyvyToRgb24Mmx, ConvertUyvyToRgb565Mmx, ConvertUyvyToRgb555Mmx},
         {ConvertUyvyToYuv420DeinterlaceMmx, ConvertUyvyToYuy2DeinterlaceMmx,
          ConvertUyvyToYvyuDeinterlaceMmx, ConvertYuy2ToYuy2DeinterlaceMmx,
          ConvertUyvyToVyuyDeinterlaceMmx, ConvertUyvyToRgb32DeinterlaceMmx,
          ConvertUyvyToRgb24DeinterlaceMmx, ConvertUyvyToRgb565DeinterlaceMmx,
          ConvertUyvyToRgb555DeinterlaceMmx});
  SetRow(t, F::Rgb32,
         {ConvertRgb32ToYuv420Mmx, ConvertRgb32ToYuy2Mmx, ConvertRgb32ToYvyuMmx,
          ConvertRgb32ToUyvyMmx, ConvertRgb32ToVyuyMmx, ConvertRgb32ToRgb32Mmx,
          ConvertRgb32ToRgb24Mmx, ConvertRgb32ToRgb565Mmx, ConvertRgb32ToRgb555Mmx});
  SetRow(t, F::Rgb24,
         {ConvertRgb24ToYuv420Mmx, ConvertRgb24ToYuy2Mmx, ConvertRgb24ToYvyuMmx,
          ConvertRgb24ToUyvyMmx, ConvertRgb24ToVyuyMmx, ConvertRgb24ToRgb32Mmx,
          ConvertRgb24ToRgb24Mmx, ConvertRgb24ToRgb565Mmx, ConvertRgb24ToRgb555Mmx});
  SetForwarderRows(t);
  return t;
}

// With MMX and SSE, without SSE2: as with MMX, but CopyMemorySse,
// CopyPlaneDeinterlaceSse and the SSE members in the 30 deinterlace words
// of the planar, Yuy2 and Uyvy rows.
PixelFunctionEntries ExpectedMmxSse() {
  // Built as a change to the MMX table, so the words not assigned below are expected to hold what
  // the MMX pass left.
  PixelFunctionEntries t = ExpectedMmx();
  t[0].progressive = CopyMemorySse;
  t[1].deinterlace = CopyPlaneDeinterlaceSse;
  const Thirteen planar = PLANAR12(DeinterlaceSse, ConvertYuv420ToRgb32LumaKeyDeinterlaceC);
  // Assigns the deinterlace word alone. Going through SetPlanarRow would also replace the
  // progressive MMX members.
  for (size_t d = 0; d < 13; ++d) t[PixelEntryOf(PlanarDestination(d))].deinterlace = planar[d];
  const Nine yuy2 = {ConvertYuy2ToYuv420DeinterlaceSse, ConvertYuy2ToYuy2DeinterlaceSse,
                     ConvertYuy2ToYvyuDeinterlaceSse,   ConvertYuy2ToUyvyDeinterlaceSse,
                     ConvertYuy2ToVyuyDeinterlaceSse,   ConvertYuy2ToRgb32DeinterlaceSse,
                     ConvertYuy2ToRgb24DeinterlaceSse,  ConvertYuy2ToRgb565DeinterlaceSse,
                     ConvertYuy2ToRgb555DeinterlaceSse};
  const Nine uyvy = {ConvertUyvyToYuv420DeinterlaceSse, ConvertUyvyToYuy2DeinterlaceSse,
                     ConvertUyvyToYvyuDeinterlaceSse,   ConvertYuy2ToYuy2DeinterlaceSse,
                     ConvertUyvyToVyuyDeinterlaceSse,   ConvertUyvyToRgb32DeinterlaceSse,
                     ConvertUyvyToRgb24DeinterlaceSse,  ConvertUyvyToRgb565DeinterlaceSse,
                     ConvertUyvyToRgb555DeinterlaceSse};
  // Here d is the destination format for two source rows at once, which gives 18 words. With the
  // 12 planar words and the two copy words that makes the 32 stores of the SSE pass.
  for (size_t d = 0; d < 9; ++d) {
    t[PixelEntryOf(F::Yuy2, F(d))].deinterlace = yuy2[d];
    t[PixelEntryOf(F::Uyvy, F(d))].deinterlace = uyvy[d];
  }
  return t;
}

// With SSE2: the SSE2 members and forwarders, except where SSE2 has no
// member of its own: the NV12 entries 2 and 3 and the progressive word of
// Yuv420 to Rgb32LumaKey keep their MMX members, its deinterlace word the
// portable one. The deinterlacing copy of both 16-bit diagonals is
// ConvertUyvyToUyvyDeinterlaceSse2, the member that needs SSE2.
PixelFunctionEntries ExpectedSse2() {
  // Written out in full instead of derived from the SSE table, because nearly all words change:
  // 117 of the 121 that are not null are stored by the SSE2 pass.
  PixelFunctionEntries t{};
  t[0] = {CopyMemorySse2, {}};
  t[1] = {CopyPlaneSse2, CopyPlaneDeinterlaceSse2};
  t[2] = {ConvertNv12ToRgb24Mmx, {}};
  t[3] = {ConvertNv12FieldsToRgb24Mmx, {}};
  // The keyed progressive member can be the MMX one because this level's word has the MMX bit too.
  // With the SSE2 bit alone the entry stays portable, which EachPassNeedsOnlyItsOwnBit checks.
  SetPlanarRow(t, PLANAR12(Sse2, ConvertYuv420ToRgb32LumaKeyMmx),
               PLANAR12(DeinterlaceSse2, ConvertYuv420ToRgb32LumaKeyDeinterlaceC));
  SetRow(t, F::Yuy2,
         {ConvertYuy2ToYuv420Sse2, ConvertYuy2ToYuy2Sse2, ConvertYuy2ToYvyuSse2,
          ConvertYuy2ToUyvySse2, ConvertYuy2ToVyuySse2, ConvertYuy2ToRgb32Sse2,
          ConvertYuy2ToRgb24Sse2, ConvertYuy2ToRgb565Sse2, ConvertYuy2ToRgb555Sse2},
         {ConvertYuy2ToYuv420DeinterlaceSse2, ConvertUyvyToUyvyDeinterlaceSse2,
          ConvertYuy2ToYvyuDeinterlaceSse2, ConvertYuy2ToUyvyDeinterlaceSse2,
          ConvertYuy2ToVyuyDeinterlaceSse2, ConvertYuy2ToRgb32DeinterlaceSse2,
          ConvertYuy2ToRgb24DeinterlaceSse2, ConvertYuy2ToRgb565DeinterlaceSse2,
          ConvertYuy2ToRgb555DeinterlaceSse2});
  SetRow(t, F::Uyvy,
         {ConvertUyvyToYuv420Sse2, ConvertUyvyToYuy2Sse2, ConvertUyvyToYvyuSse2,
          ConvertYuy2ToYuy2Sse2, ConvertUyvyToVyuySse2, ConvertUyvyToRgb32Sse2,
          ConvertUyvyToRgb24Sse2, ConvertUyvyToRgb565Sse2, ConvertUyvyToRgb555Sse2},
         {ConvertUyvyToYuv420DeinterlaceSse2, ConvertUyvyToYuy2DeinterlaceSse2,
          ConvertUyvyToYvyuDeinterlaceSse2, ConvertUyvyToUyvyDeinterlaceSse2,
          ConvertUyvyToVyuyDeinterlaceSse2, ConvertUyvyToRgb32DeinterlaceSse2,
          ConvertUyvyToRgb24DeinterlaceSse2, ConvertUyvyToRgb565DeinterlaceSse2,
          ConvertUyvyToRgb555DeinterlaceSse2});
  // Just the Yuv420 and Yuy2 destinations have SSE2 members in the two RGB rows; the other seven
  // words name the same MMX members as ExpectedMmx.
  SetRow(t, F::Rgb32,
         {ConvertRgb32ToYuv420Sse2, ConvertRgb32ToYuy2Sse2, ConvertRgb32ToYvyuMmx,
          ConvertRgb32ToUyvyMmx, ConvertRgb32ToVyuyMmx, ConvertRgb32ToRgb32Mmx,
          ConvertRgb32ToRgb24Mmx, ConvertRgb32ToRgb565Mmx, ConvertRgb32ToRgb555Mmx});
  SetRow(t, F::Rgb24,
         {ConvertRgb24ToYuv420Sse2, ConvertRgb24ToYuy2Sse2, ConvertRgb24ToYvyuMmx,
          ConvertRgb24ToUyvyMmx, ConvertRgb24ToVyuyMmx, ConvertRgb24ToRgb32Mmx,
          ConvertRgb24ToRgb24Mmx, ConvertRgb24ToRgb565Mmx, ConvertRgb24ToRgb555Mmx});
  SetForwarderRows(t);
  return t;
}

// Pairs a feature word with the function that builds its expected table. The table is built anew
// on each call, so one test cannot alter what another compares with.
struct Level {
  const char* name;
  uint32_t word;
  PixelFunctionEntries (*expected)();
};

const Level kLevels[] = {{"none", kNone, ExpectedPortable},
                         {"MMX", kMmx, ExpectedMmx},
                         {"MMX+SSE", kMmxSse, ExpectedMmxSse},
                         {"MMX+SSE+SSE2", kMmxSseSse2, ExpectedSse2}};

// Works on a copy of the portable table, so the passes write to a local and the library's own
// tables keep their contents. The check that the word comes back unchanged is an EXPECT because an
// ASSERT returns without a value and would not compile in this function.
PixelFunctionEntries TableFor(uint32_t word) {
  PixelFunctionEntries table = PortablePixelFunctions();
  EXPECT_EQ(InitPixelFunctionsFor(word, table), word);
  return table;
}

std::string Where(const Level& level, size_t entry, PixelWord word) {
  return std::string(level.name) + ", entry " + std::to_string(entry) +
         (word == PixelWord::Progressive ? " progressive" : " deinterlace");
}

// Returns a reference into the table passed in, so the table must outlive its use; the callers
// below keep theirs in named variables.
const PixelFunction& WordOf(const PixelFunctionEntries& t, size_t entry, PixelWord word) {
  return word == PixelWord::Progressive ? t[entry].progressive : t[entry].deinterlace;
}

constexpr PixelWord kWords[] = {PixelWord::Progressive, PixelWord::Deinterlace};

TEST(PixelFunctionTable, EveryWordHoldsTheMemberOfItsProcessorLevel) {
  for (const Level& level : kLevels) {
    const PixelFunctionEntries table = TableFor(level.word);
    const PixelFunctionEntries expected = level.expected();
    for (size_t e = 0; e < PixelFunctionCount; ++e) {
      for (PixelWord w : kWords) {
        // Variants compare equal when they hold the same alternative and the same pointer. A
        // different routine that happens to produce the same bytes still fails, and a null word
        // matches nothing but a null word.
        EXPECT_TRUE(WordOf(table, e, w) == WordOf(expected, e, w)) << Where(level, e, w);
      }
    }
  }
}

TEST(PixelFunctionTable, BeforeStartUpTheTableIsPortable) {
  const PixelFunctionEntries expected = ExpectedPortable();
  EXPECT_TRUE(PortablePixelFunctions() == expected);
}

// Start-up's table at the detected level; a lower level's word brings its
// own members, as start-up would store them on a processor with that word.
TEST(PixelFunctionTable, TheLibraryTableHoldsTheMembersOfTheWordInForce) {
  const Level* inForce = nullptr;
  for (const Level& level : kLevels) {
    // The mask drops feature bits outside the three that choose passes; with one of them set, no
    // level would compare equal.
    if (level.word == (g_cpuFeatures & kMmxSseSse2)) inForce = &level;
  }
  // Stops the test when the detected combination is not one of the four levels, for instance SSE2
  // without SSE, before the pointer is used below.
  ASSERT_NE(inForce, nullptr) << "feature word " << g_cpuFeatures;
  EXPECT_TRUE(PixelFunctionTable == inForce->expected()) << inForce->name;
}

TEST(PixelFunctionTable, NullWordsStayNullOnEveryLevel) {
  // Entries 0, 2, 3 and the rows Yvyu, Vyuy, Rgb32, Rgb24, Rgb565, Rgb555.
  std::vector<size_t> single = {PixelEntryCopyMemory, PixelEntryNv12, PixelEntryNv12Fields};
  // Three single entries and six rows of nine give 57 entries whose deinterlace word has to be
  // null.
  for (F s : {F::Yvyu, F::Vyuy, F::Rgb32, F::Rgb24, F::Rgb565, F::Rgb555}) {
    for (size_t d = 0; d < 9; ++d) single.push_back(PixelEntryOf(s, F(d)));
  }
  for (const Level& level : kLevels) {
    const PixelFunctionEntries table = TableFor(level.word);
    size_t nulls = 0;
    for (size_t e = 0; e < PixelFunctionCount; ++e) {
      for (PixelWord w : kWords) nulls += WordOf(table, e, w).index() == 0;
    }
    // The total and the loop below work together: the loop shows that the listed words are null,
    // and a total of exactly 57 then leaves no null anywhere else.
    EXPECT_EQ(nulls, single.size()) << level.name;
    for (size_t e : single) {
      EXPECT_EQ(table[e].deinterlace.index(), 0u) << Where(level, e, PixelWord::Deinterlace);
      EXPECT_NE(table[e].progressive.index(), 0u) << Where(level, e, PixelWord::Progressive);
    }
  }
}

// The sizes follow from the 121 words that are not null. MMX stores all but the keyed deinterlace
// word, 120. SSE stores two copies and 30 deinterlace words, 32. SSE2 leaves out both Nv12 words
// and both keyed words, 117. Adding or removing a member changes a count here and the expected
// table above.
TEST(PixelFunctionTable, EachPassStoresItsWordsOnce) {
  const std::pair<const char*, std::span<const PixelFunctionStore>> passes[] = {
      {"MMX", MmxPixelFunctionPass()},
      {"SSE", SsePixelFunctionPass()},
      {"SSE2", Sse2PixelFunctionPass()}};
  const size_t counts[] = {120, 32, 117};
  for (size_t p = 0; p < 3; ++p) {
    EXPECT_EQ(passes[p].second.size(), counts[p]) << passes[p].first;
    // Without this set, a pass that stored one word twice and forgot another would still have the
    // right size. The key is the entry together with the word, as one entry may be stored once for
    // each.
    std::set<std::pair<int, int>> words;
    for (const PixelFunctionStore& store : passes[p].second) {
      EXPECT_TRUE(words.insert({store.entry, int(store.word)}).second)
          << passes[p].first << " stores entry " << int(store.entry) << " twice";
      // A null store would wipe out the portable member beneath it and leave the entry without a
      // routine.
      EXPECT_NE(store.member.index(), 0u) << passes[p].first << " stores a null word";
      EXPECT_LT(store.entry, PixelFunctionCount);
    }
  }
}

TEST(PixelFunctionTable, EachPassNeedsOnlyItsOwnBit) {
  // A word with one feature bit gets that pass alone: SSE alone leaves every
  // progressive word portable, SSE2 alone gives no Nv12 entry an MMX member.
  const PixelFunctionEntries sse = TableFor(CpuFeatureSse);
  const PixelFunctionEntries sse2 = TableFor(CpuFeatureSse2);
  const PixelFunctionEntries portable = ExpectedPortable();
  for (size_t e = 0; e < PixelFunctionCount; ++e) {
    // The memory copy is exempt because the SSE pass stores CopyMemorySse in its progressive word;
    // the pass's other 31 stores are deinterlace words.
    EXPECT_TRUE(sse[e].progressive == portable[e].progressive || e == PixelEntryCopyMemory)
        << "SSE alone, entry " << e;
  }
  // These three comparisons take whole entries, so they cover the deinterlace word as well as the
  // progressive one.
  EXPECT_TRUE(sse2[PixelEntryNv12] == portable[PixelEntryNv12]);
  EXPECT_TRUE(sse2[PixelEntryNv12Fields] == portable[PixelEntryNv12Fields]);
  EXPECT_TRUE(sse2[PixelEntryOf(PlanarDestination::Rgb32LumaKey)] ==
              portable[PixelEntryOf(PlanarDestination::Rgb32LumaKey)]);
}

// The table mixes five signatures, and a call through the wrong one would be undefined behaviour.
// The lookup therefore has to give a null pointer both for a word of another type and for a null
// word; the second and third checks cover one case each.
TEST(PixelFunctionTable, LookupGivesTheRoutineOnlyAsItsOwnType) {
  const PixelFunctionEntries& t = PortablePixelFunctions();
  EXPECT_EQ(LookupPixelFunction<CopyBytesFn>(t, 0, PixelWord::Progressive), &CopyMemoryC);
  EXPECT_EQ(LookupPixelFunction<RowsFn>(t, 0, PixelWord::Progressive), nullptr);
  EXPECT_EQ(LookupPixelFunction<CopyBytesFn>(t, 0, PixelWord::Deinterlace), nullptr);
  EXPECT_EQ(LookupPixelFunction<FromPlanesKeyedFn>(
                t, PixelEntryOf(PlanarDestination::Rgb32LumaKey), PixelWord::Progressive),
            &ConvertYuv420ToRgb32LumaKeyC);
  EXPECT_EQ(LookupPixelFunction<ToPlanesFn>(t, PixelEntryOf(F::Rgb24, F::Yuv420),
                                            PixelWord::Progressive),
            &ConvertRgb24ToYuv420C);
  // Expects the routine named for the opposite direction, since the portable table shares the
  // neighbour swap between both.
  EXPECT_EQ(LookupPixelFunction<RowsFn>(t, PixelEntryOf(F::Uyvy, F::Yuy2), PixelWord::Deinterlace),
            &ConvertYuy2ToUyvyDeinterlaceC);
}

// One small frame for every argument list: 6 pixels by 4 rows (enough rows
// to deinterlace into planar 4:2:0), strides wider than any row, buffers
// large enough for the Nv12 layouts.
constexpr size_t kBuffer = 4096;
// An even width, so 4:2:2 pairs and halved chroma rows come out whole: 3 chroma bytes a row. The
// widest row, Rgb32, takes 24 bytes of the 64-byte stride.
constexpr uint32_t kWidth = 6;
constexpr int32_t kStride = 64;

// The seed is fixed, so every Frame starts with the same source bytes and two runs can be compared
// byte for byte. The destinations start at 0xA5, which lets a run that writes nothing be
// recognised.
struct Frame {
  std::vector<uint8_t> src = test::Random(77).Bytes(kBuffer);
  std::array<std::vector<uint8_t>, 3> dst = {std::vector<uint8_t>(kBuffer, 0xA5),
                                             std::vector<uint8_t>(kBuffer, 0xA5),
                                             std::vector<uint8_t>(kBuffer, 0xA5)};
};

// Gathers one lambda for each alternative of PixelFunction into a single visitor. An alternative
// added to the variant without a lambda in Outputs fails to compile instead of being skipped.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Calls a word with the frame's arguments of its argument list and returns
// every destination byte.
std::vector<uint8_t> Outputs(const PixelFunction& f, int32_t height) {
  // A new frame for each call, so nothing written by one routine reaches the next.
  Frame frame;
  const uint8_t* s = frame.src.data();
  uint8_t* d0 = frame.dst[0].data();
  uint8_t* d1 = frame.dst[1].data();
  uint8_t* d2 = frame.dst[2].data();
  // The pointers are the same for both signs of height; a routine given a negative height still
  // starts from the beginning of the buffers. The copy of 37 bytes is no multiple of 8 or 16, so
  // block copies are left with a tail.
  std::visit(Overloaded{
                 [](std::monostate) {},
                 [&](CopyBytesFn fn) { fn(d0, s, 37); },
                 [&](RowsFn fn) { fn(d0, kStride, s, kStride, kWidth, height); },
                 [&](FromPlanesFn fn) {
                   // All three source planes lie in the one buffer. Four luma rows at stride 64
                   // end by byte 256 and two chroma rows at stride 32 take 64 bytes, so offsets
                   // 1024 and 2048 keep the planes apart.
                   fn(d0, kStride, s, s + 1024, s + 2048, kStride, kStride / 2, kWidth, height);
                 },
                 [&](FromPlanesKeyedFn fn) {
                   fn(d0, kStride, s, s + 1024, s + 2048, kStride, kStride / 2, kWidth, height,
                      100);
                 },
                 [&](ToPlanesFn fn) {
                   fn(d0, d1, d2, kStride, kStride / 2, s, kStride, kWidth, height);
                 },
             },
             f);
  // The three destinations are joined whatever the signature, 12288 bytes, so a stray write into a
  // buffer the routine was not given a pointer to, or into the gap after a row, shows up as well.
  std::vector<uint8_t> out = frame.dst[0];
  out.insert(out.end(), frame.dst[1].begin(), frame.dst[1].end());
  out.insert(out.end(), frame.dst[2].begin(), frame.dst[2].end());
  return out;
}

TEST(PixelFunctionTable, EveryRoutineThroughTheTableGivesItsMembersBytes) {
  // Routines are run here, not just compared, so start-up comes first. Repeating it is harmless,
  // as the last test shows. The loop runs all four levels whatever was detected, so the processor
  // must be able to execute SSE2.
  InitPixelFunctions();
  for (const Level& level : kLevels) {
    const PixelFunctionEntries table = TableFor(level.word);
    const PixelFunctionEntries expected = level.expected();
    for (size_t e = 0; e < PixelFunctionCount; ++e) {
      for (PixelWord w : kWords) {
        // A null word writes nothing and would fail the second check below, which demands a
        // change.
        if (WordOf(expected, e, w).index() == 0) continue;
        for (int32_t height : {4, -4}) {
          const std::vector<uint8_t> got = Outputs(WordOf(table, e, w), height);
          EXPECT_EQ(got, Outputs(WordOf(expected, e, w), height))
              << Where(level, e, w) << ", height " << height;
          // Two routines that both did nothing would agree with each other, so the result is also
          // compared with a run of the empty alternative, which leaves all bytes at 0xA5.
          EXPECT_NE(got, Outputs(std::monostate{}, height))
              << Where(level, e, w) << " wrote nothing";
        }
      }
    }
  }
}

// Stricter than the test before it: the MMX members of these rows must match the portable bytes,
// not merely their own. Progressive words suffice, as the deinterlace words of the four rows are
// null.
TEST(PixelFunctionTable, ForwarderRowsGiveThePortableBytesOnEveryLevel) {
  InitPixelFunctions();
  const PixelFunctionEntries& portable = PortablePixelFunctions();
  for (const Level& level : kLevels) {
    const PixelFunctionEntries table = TableFor(level.word);
    for (F s : {F::Yvyu, F::Vyuy, F::Rgb565, F::Rgb555}) {
      for (size_t d = 0; d < 9; ++d) {
        const size_t e = PixelEntryOf(s, F(d));
        EXPECT_EQ(Outputs(table[e].progressive, -4), Outputs(portable[e].progressive, -4))
            << Where(level, e, PixelWord::Progressive);
      }
    }
  }
}

TEST(PixelFunctionTable, ASecondStartUpStoresNothing) {
  const uint32_t word = test::StartUpFeatureWord();
  // The table and YuvToRgbTables are shared by the whole process, so both values are saved before
  // they are overwritten with marks that a repeated start-up would replace.
  const PixelFunctionEntry saved = PixelFunctionTable[PixelEntryCopyMemory];
  const int32_t savedLuma = YuvToRgbTables.y[0];
  PixelFunctionTable[PixelEntryCopyMemory].progressive = CopyMemoryC;
  YuvToRgbTables.y[0] = 0;
  // The second call must still report the feature word while leaving both marks in place.
  EXPECT_EQ(InitPixelFunctions(), word);
  EXPECT_TRUE(PixelFunctionTable[PixelEntryCopyMemory].progressive ==
              PixelFunction(CopyMemoryC));
  EXPECT_EQ(YuvToRgbTables.y[0], 0);
  // Restores what other tests read. The checks above are EXPECTs, so a failure does not return
  // early and skip this.
  PixelFunctionTable[PixelEntryCopyMemory] = saved;
  YuvToRgbTables.y[0] = savedLuma;
}

}  // namespace
}  // namespace pelorin
