// The pixel library's directory of copy and conversion routines: one entry
// per pair of source and destination format, each with its progressive
// routine and, where the source may be interlaced, its deinterlacing one.
//
// The table starts out holding the portable members; start-up stores the
// best members the processor can run, in an MMX, an SSE and an SSE2 pass,
// later passes overwriting earlier ones. Nothing in the library reads it:
// the surface calls the members it needs directly.
//
// The entries' routines take one of five argument lists, so a word is a
// variant of the five function pointer types (monostate where the row has
// no routine); a lookup asks for the type its caller will call.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>

namespace pelorin {

// (dst, src, byteCount): entry 0.
using CopyBytesFn = void (*)(void*, const void*, uint32_t);
// (dst, dstStride, src, srcStride, width or rowBytes, height): entry 1, the
// Nv12 entries and every column but Yuv420 of the packed and RGB rows.
using RowsFn = void (*)(uint8_t*, int32_t, const uint8_t*, int32_t, uint32_t, int32_t);
// (dst, dstStride, srcY, srcU, srcV, srcStrideY, srcStrideUV, width,
// height): the Yuv420 row.
using FromPlanesFn = void (*)(uint8_t*, int32_t, const uint8_t*, const uint8_t*,
                              const uint8_t*, int32_t, int32_t, uint32_t, int32_t);
// The same with a luma threshold last: Yuv420 to Rgb32LumaKey.
using FromPlanesKeyedFn = void (*)(uint8_t*, int32_t, const uint8_t*, const uint8_t*,
                                   const uint8_t*, int32_t, int32_t, uint32_t, int32_t,
                                   uint32_t);
// (dstY, dstU, dstV, dstStrideY, dstStrideUV, src, srcStride, width,
// height): the Yuv420 column of the packed and RGB rows.
using ToPlanesFn = void (*)(uint8_t*, uint8_t*, uint8_t*, int32_t, int32_t, const uint8_t*,
                            int32_t, uint32_t, int32_t);

using PixelFunction =
    std::variant<std::monostate, CopyBytesFn, RowsFn, FromPlanesFn, FromPlanesKeyedFn, ToPlanesFn>;

struct PixelFunctionEntry {
  PixelFunction progressive;
  PixelFunction deinterlace;  // monostate where the row has none

  friend bool operator==(const PixelFunctionEntry&, const PixelFunctionEntry&) = default;
};

enum class PixelWord : uint8_t { Progressive, Deinterlace };

inline constexpr size_t PixelFunctionCount = 89;
using PixelFunctionEntries = std::array<PixelFunctionEntry, PixelFunctionCount>;

// Entries 0 to 3 and the first entry of each row.
inline constexpr size_t PixelEntryCopyMemory = 0;
inline constexpr size_t PixelEntryCopyPlane = 1;
inline constexpr size_t PixelEntryNv12 = 2;
inline constexpr size_t PixelEntryNv12Fields = 3;
inline constexpr size_t PixelEntryYuv420Row = 4;

// Destinations of the Yuv420 row, in its order.
enum class PlanarDestination : uint8_t {
  Yv12, I420, Yuy2, Yvyu, Uyvy, Vyuy, Rgb32, Rgb24, Rgb565, Rgb555, Rgb32Luma, Nv12,
  Rgb32LumaKey
};
inline constexpr size_t PlanarDestinationCount = 13;

// Sources of the nine-entry rows, and their destinations, in one order.
enum class PixelFormat : uint8_t { Yuv420, Yuy2, Yvyu, Uyvy, Vyuy, Rgb32, Rgb24, Rgb565, Rgb555 };
inline constexpr size_t PixelFormatCount = 9;

constexpr size_t PixelEntryOf(PlanarDestination to) {
  return PixelEntryYuv420Row + static_cast<size_t>(to);
}

// Sources begin at Yuy2: Yuv420 is no source of a nine-entry row.
constexpr size_t PixelEntryOf(PixelFormat from, PixelFormat to) {
  return PixelEntryYuv420Row + PlanarDestinationCount +
         (static_cast<size_t>(from) - 1) * PixelFormatCount + static_cast<size_t>(to);
}

// The library's table: portable before start-up, final after it.
extern PixelFunctionEntries PixelFunctionTable;

// The portable table, as the library's table is before start-up.
const PixelFunctionEntries& PortablePixelFunctions();

// The routine of a word as the type its caller calls; null where the word is
// empty or holds a routine of another argument list.
template <class Fn>
Fn LookupPixelFunction(const PixelFunctionEntries& table, size_t entry, PixelWord word) {
  const PixelFunctionEntry& e = table[entry];
  const PixelFunction& f = word == PixelWord::Progressive ? e.progressive : e.deinterlace;
  const Fn* fn = std::get_if<Fn>(&f);
  return fn != nullptr ? *fn : nullptr;
}

// One store of a start-up pass.
struct PixelFunctionStore {
  uint8_t entry;
  PixelWord word;
  PixelFunction member;
};

// The passes, each taken only when its feature bit is set.
std::span<const PixelFunctionStore> MmxPixelFunctionPass();
std::span<const PixelFunctionStore> SsePixelFunctionPass();
std::span<const PixelFunctionStore> Sse2PixelFunctionPass();

// Applies the passes that `word` allows to `table`, in the order MMX, SSE,
// SSE2.
void StorePixelFunctionPasses(uint32_t word, PixelFunctionEntries& table);

// Start-up with a given word in place of detection and a given table in
// place of the library's: builds the lookup tables and applies the passes
// that the word allows. Returns `word`. Lets a test see every processor's
// table on this one.
uint32_t InitPixelFunctionsFor(uint32_t word, PixelFunctionEntries& table);

}  // namespace pelorin
