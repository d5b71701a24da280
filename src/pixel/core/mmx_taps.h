// The MMX and SSE group kernels' view of the row protocol's taps: the
// averaging policies of the deinterlacing filters and the loads of 4 or 8
// bytes of a tap, averaged as the tap says. Shared by the converters from
// planar 4:2:0 and from packed 4:2:2.
//
// Include only from *_mmx.cpp and *_sse.cpp files (ByteAverageSse only from
// the latter); everything has internal linkage.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pixel/core/mmx_asm.h"
#include "pixel/core/row_protocol.h"
#include "pixel/core/tables.h"

namespace pelorin {
namespace {

using mmx::Reg;

// ---------------------------------------------------------------------------
// Averaging policies.

// MMX: each byte halved (low bit dropped) before the halves are added; they
// never sum past 254, so the saturating add is exact.
struct TruncatingAverage {
  [[gnu::always_inline]] static Reg Of(Reg a, Reg b) {
    const mmx::Mem halving(HalvingMaskMmx);
    return mmx::AddSatU8(mmx::ShiftRight64(mmx::And(a, halving), 1),
                         mmx::ShiftRight64(mmx::And(b, halving), 1));
  }
  [[gnu::always_inline]] static Reg SwapWordPairs(Reg a) {
    return mmx::Or(mmx::ShiftLeft32(a, 16), mmx::ShiftRight32(a, 16));
  }
  static void Prefetch(const void*) {}
};

// MMX: (a | b) - ((a ^ b) >> 1), the portable rounding average.
struct RoundingAverageMmx {
  [[gnu::always_inline]] static Reg Of(Reg a, Reg b) {
    const Reg halfDifference =
        mmx::ShiftRight64(mmx::And(mmx::Xor(a, b), mmx::Mem(HalvingMaskMmx)), 1);
    return mmx::Sub8(mmx::Or(a, b), halfDifference);
  }
  static void Prefetch(const void*) {}
};

// SSE integer extensions, for *_sse.cpp files only: the byte average
// (rounds as the portable members do), the word shuffle and a
// non-temporal prefetch ahead of the reads.
struct ByteAverageSse {
  [[gnu::always_inline]] static Reg Of(Reg a, Reg b) { return mmx::Avg8(a, b); }
  // Words 1 0 3 2.
  [[gnu::always_inline]] static Reg SwapWordPairs(Reg a) { return mmx::Shuffle16<0xB1>(a); }
  [[gnu::always_inline]] static void Prefetch(const void* p) { mmx::PrefetchNta(p); }
};

// ---------------------------------------------------------------------------
// Taps in MMX registers: kBytes (4 or 8) bytes from byte x of each row.

template <size_t kBytes>
[[gnu::always_inline]] inline Reg LoadBytes(const uint8_t* p) {
  if constexpr (kBytes == 8) {
    return mmx::Load8(p);
  } else {
    static_assert(kBytes == 4);
    return mmx::Load4(p);
  }
}

template <class Avg, size_t kBytes>
[[gnu::always_inline]] inline Reg TapBytes(const SourceRow& t, size_t x) {
  return LoadBytes<kBytes>(t.row + x);
}
template <class Avg, size_t kBytes>
[[gnu::always_inline]] inline Reg TapBytes(const AveragedRows& t, size_t x) {
  return Avg::Of(LoadBytes<kBytes>(t.first + x), LoadBytes<kBytes>(t.second + x));
}
// Groups of an edge row pair average the edge chroma row with its
// neighbour; only the pairs left over take the edge row alone.
template <class Avg, size_t kBytes>
[[gnu::always_inline]] inline Reg TapBytes(const EdgeRow& t, size_t x) {
  return Avg::Of(LoadBytes<kBytes>(t.row + x), LoadBytes<kBytes>(t.neighbour + x));
}
template <class Avg, size_t kBytes>
[[gnu::always_inline]] inline Reg TapBytes(const BlendedRows& t, size_t x) {
  const Reg outer = Avg::Of(LoadBytes<kBytes>(t.above + x), LoadBytes<kBytes>(t.below + x));
  return Avg::Of(outer, LoadBytes<kBytes>(t.centre + x));
}

template <class Avg>
inline void PrefetchTap(const SourceRow& t, size_t x) {
  Avg::Prefetch(t.row + x);
}
template <class Avg>
inline void PrefetchTap(const AveragedRows& t, size_t x) {
  Avg::Prefetch(t.first + x);
  Avg::Prefetch(t.second + x);
}
template <class Avg>
inline void PrefetchTap(const EdgeRow& t, size_t x) {
  Avg::Prefetch(t.row + x);
  Avg::Prefetch(t.neighbour + x);
}
template <class Avg>
inline void PrefetchTap(const BlendedRows& t, size_t x) {
  Avg::Prefetch(t.above + x);
  Avg::Prefetch(t.centre + x);
  Avg::Prefetch(t.below + x);
}

}  // namespace
}  // namespace pelorin
