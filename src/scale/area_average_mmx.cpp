// Area-average MMX row kernels: one template over the pair of pixel sizes and
// the row count k. A row is walked in runs of equal column count n: one jump
// per run picks a loop whose straight-line block (each of its k rows
// unrolled, a 4-byte source two columns per load) and division program are
// fixed at compile time. Integer only; the kernels leave the MMX state in use
// (the drivers empty it).
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "pixel/core/mmx_asm.h"
#include "scale/area_average.h"
#include "scale/area_block.h"
#include "scale/area_programs.h"

namespace pelorin {

namespace {

// Forces the small helpers into each AverageRun instantiation, so K, N and the division program
// are constants inside the loop and the tests on them can be settled when compiling. Without it a
// block could cost several calls per destination pixel.
#define PELORIN_ALWAYS_INLINE inline __attribute__((always_inline))

// A compile-time tag that is passed as Set and never holds data. The row code reads its constants
// to pick strides, load widths, store widths and division programs.
template <uint32_t SrcBytes, uint32_t DstBytes>
struct PixelSizes {
  // Stride between source columns in bytes. A value of 4 also selects the two-column loads in
  // SumBlock and switches the source end test off.
  static constexpr uint32_t kSrc = SrcBytes;
  // Both the step from one destination pixel to the next and the number of bytes StorePixel
  // writes.
  static constexpr uint32_t kDst = DstBytes;
  // Selects which division programs AreaProgramFor returns. It needs both sizes to be 4, so the
  // 4->3 set gets false here although it shares the 4-byte source loads.
  static constexpr bool kFourByteSet = SrcBytes == 4 && DstBytes == 4;
};

using Rgb24Set = PixelSizes<3, 3>;
using Rgb24ToRgb32Set = PixelSizes<3, 4>;
using Rgb32ToRgb24Set = PixelSizes<4, 3>;
using Rgb32Set = PixelSizes<4, 4>;

// Widest block with its own run loop, and the length of the loop table. With 16 rows the largest
// lane sum is 16 x 16 x 255 = 65280; a 17th column would allow 69360, which wraps a 16-bit lane.
constexpr uint32_t kMaxColumns = 16;

using mmx::Reg;

// One source pixel as four 16-bit lanes: the four bytes from its first.
PELORIN_ALWAYS_INLINE Reg LoadPixel(const uint8_t* p) {
  // Interleaving with zero widens each byte to a 16-bit lane. For a 3-byte source, lane 3 takes
  // the first byte of the next pixel and is summed and divided like the others: a 3-byte
  // destination drops it, a 4-byte one stores it as its fourth byte.
  return mmx::UnpackLo8(mmx::Load4(p), mmx::Zero());
}

// A 3-byte pixel whose fourth byte lies at or past srcEnd: three bytes, lane 3 zero.
PELORIN_ALWAYS_INLINE Reg LoadPixelBefore(const uint8_t* p, const uint8_t* srcEnd) {
  // Four bytes from p are readable only if srcEnd is at least 4 further on. With exactly 3 left,
  // the last pixel of the source, the wide load would touch the byte at srcEnd. The three colour
  // bytes themselves must lie before srcEnd.
  if (srcEnd - p >= 4) return LoadPixel(p);
  // Builds the word in little-endian order, so bytes 0-2 land in the same lanes as after a 4-byte
  // load.
  const uint32_t word = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
  return mmx::UnpackLo8(mmx::FromWord(word), mmx::Zero());
}

// Lane sums of K rows by N columns, each row unrolled; a 4-byte source gives
// two columns per 8-byte load. Unrolling the rows as well makes the object
// eight times larger and its sanitizer build take many minutes. 16 x 16 x 255
// fits 16 bits, and integer sums do not depend on their order.
template <class Set, int K, int N>
PELORIN_ALWAYS_INLINE Reg SumBlock(const uint8_t* p, ptrdiff_t srcPitch) {
  const Reg zero = mmx::Zero();
  Reg sum = zero;
#pragma GCC unroll 1
  for (int r = 0; r < K; ++r) {
    if constexpr (Set::kSrc == 4) {
#pragma GCC unroll 8
      // Takes whole pairs only. For N = 5 it loads columns 0-1 and 2-3 and leaves column 4 to the
      // odd-column step.
      for (int c = 0; c + 2 <= N; c += 2) {
        const Reg two = mmx::Load8(p + c * 4);
        // The low half of the load is column c and the high half column c + 1. Both go into the
        // same four lanes, which merges the columns per channel.
        sum = mmx::Add16(sum, mmx::UnpackLo8(two, zero));
        sum = mmx::Add16(sum, mmx::UnpackHi8(two, zero));
      }
      // A 4-byte load for the last odd column, since an 8-byte one would read a pixel beyond the
      // block.
      if constexpr (N % 2 != 0) sum = mmx::Add16(sum, LoadPixel(p + (N - 1) * 4));
    } else {
#pragma GCC unroll 16
      // Each load takes 4 bytes but advances 3, so the last one reads a byte past the block.
      // Callers must rule out the source end with ReachesSourceEnd first.
      for (int c = 0; c < N; ++c) sum = mmx::Add16(sum, LoadPixel(p + c * Set::kSrc));
    }
    // The pitch is signed, so a negative one walks to lower addresses.
    p += srcPitch;
  }
  return sum;
}

// The same sums for a block that touches the end of the source.
template <class Set, int K>
__attribute__((noinline)) void SumBlockBefore(const uint8_t* p, uint32_t n, ptrdiff_t srcPitch,
                                              const uint8_t* srcEnd, uint16_t lanes[4]) {
  // Here n is an ordinary argument, so one out-of-line copy serves all widths of a set and row
  // count; this path is rare enough that unrolling it would only add code.
  Reg sum = mmx::Zero();
  // The end test is made for each pixel, so only pixels within the last bytes lose their fourth
  // lane; the others sum exactly as in SumBlock.
  for (int r = 0; r < K; ++r, p += srcPitch)
    for (uint32_t c = 0; c < n; ++c)
      sum = mmx::Add16(sum, LoadPixelBefore(p + c * Set::kSrc, srcEnd));
  // The sum goes back through memory and AverageRun reloads it into a register.
  mmx::Store8(lanes, sum);
}

// Divides all four lanes by a constant using shifts and adds, truncating at each shift. A program
// with p0 0, shifts 2, 2 and q 2 turns 64 into 64 + 16 + 4 = 84 and then 21, which is 64 / 3
// rounded down. The SSE2 file repeats these steps on wider registers, so a change here must be
// made there too or the two paths give different bytes.
PELORIN_ALWAYS_INLINE Reg RunProgram(Reg sum, const DivisionProgram& program) {
  const Reg a = mmx::ShiftRight16(sum, program.p0);
  Reg acc = a;
  Reg term = a;
#pragma GCC unroll 6
  for (int i = 0; i < 6; ++i) {
    // A zero shift ends the program early. Running on would add the last term again unchanged.
    if (program.shifts[i] == 0) break;
    // Each shift acts on the previous term and not on a, so the shifts accumulate: 2, 2 adds a / 4
    // and then a / 16.
    term = mmx::ShiftRight16(term, program.shifts[i]);
    acc = mmx::Add16(acc, term);
  }
  return mmx::ShiftRight16(acc, program.q);
}

template <class Set, int K, int N>
PELORIN_ALWAYS_INLINE Reg AverageBlock(const uint8_t* p, ptrdiff_t srcPitch) {
  // Being constexpr, the program is looked up while compiling and costs nothing per pixel.
  static constexpr DivisionProgram kProgram = AreaProgramFor(Set::kFourByteSet, K, N);
  return RunProgram(SumBlock<Set, K, N>(p, srcPitch), kProgram);
}

template <class Set>
PELORIN_ALWAYS_INLINE void StorePixel(uint8_t* dst, Reg lanes) {
  // Packing narrows the lanes to bytes, clamping at 255. Both operands are the same because only
  // the low four bytes are kept. The memcpy that follows takes the first kDst of them and puts no
  // alignment demand on dst.
  const uint32_t word = mmx::ToWord(mmx::PackSatU16To8(lanes, lanes));
  // A 3-byte destination leaves the byte after the pixel untouched.
  std::memcpy(dst, &word, Set::kDst);
}

// Whether a block's last pixel in its highest row would be read past srcEnd.
template <class Set, int K>
PELORIN_ALWAYS_INLINE bool ReachesSourceEnd(const uint8_t* p, uint32_t n, ptrdiff_t srcPitch,
                                            const uint8_t* srcEnd) {
  // A 4-byte source pixel is loaded at its exact size and cannot run past itself, so only 3-byte
  // sources need the test. A null srcEnd turns it off.
  if (Set::kSrc != 3 || srcEnd == nullptr) return false;
  // First byte of the last column in the block's first row; n must be at least 1.
  const uint8_t* last = p + static_cast<ptrdiff_t>(n - 1) * 3;
  // With a positive pitch the last row has the highest address. With a negative one it is the
  // first row, so last already points there.
  if (srcPitch > 0) last += static_cast<ptrdiff_t>(K - 1) * srcPitch;
  // For a one-row block of two pixels starting 6 bytes before srcEnd, last is 3 bytes before it,
  // and 3 < 4 sends the block to the careful path.
  return srcEnd - last < 4;
}

// A run of blocks that all have N columns (1 to 16).
template <class Set, int K, int N>
void AverageRun(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets, uint32_t count,
                ptrdiff_t pitch, const uint8_t* srcEnd) {
  for (uint32_t i = 0; i < count; ++i, dst += Set::kDst) {
    // Offsets are in bytes from srcRow, already scaled by the pixel size.
    const uint8_t* p = srcRow + xOffsets[i];
    // Tested for every block and not just the last of the run, so the offsets need not be in
    // ascending order.
    if (ReachesSourceEnd<Set, K>(p, N, pitch, srcEnd)) {
      uint16_t lanes[4];
      SumBlockBefore<Set, K>(p, N, pitch, srcEnd, lanes);
      // Uses the same program as the fast path, so lanes 0-2 come out identical whichever path a
      // block takes.
      StorePixel<Set>(dst, RunProgram(mmx::Load8(lanes), AreaProgramFor(Set::kFourByteSet, K, N)));
      continue;
    }
    StorePixel<Set>(dst, AverageBlock<Set, K, N>(p, pitch));
  }
}

using RunLoop = void(uint8_t*, const uint8_t*, const uint32_t*, uint32_t, ptrdiff_t,
                     const uint8_t*);

// The run loops of a row count, indexed by n - 1.
template <class Set, int K, size_t... I>
constexpr std::array<RunLoop*, kMaxColumns> RunLoopsOf(std::index_sequence<I...>) {
  // The pack expands I = 0 to 15 into the loops for 1 to 16 columns, which is why lookups use n -
  // 1.
  return {&AverageRun<Set, K, static_cast<int>(I) + 1>...};
}

// The set's row kernels, by row count.
template <class Set>
struct SetRows {
  // The row count is a template parameter so that RunRowKernelFor can turn a run-time k into one
  // of these functions.
  template <int K>
  static void Row(PELORIN_AREA_KERNEL_PARAMS) {
    // One table per set and row count, built at compile time and shared by all calls.
    static constexpr auto kRunLoops = RunLoopsOf<Set, K>(std::make_index_sequence<kMaxColumns>{});
    const ptrdiff_t pitch = srcPitch;
    // Each pass handles one run and jumps i to its end. Counts 2 2 3 3 3 give two passes, pixels
    // 0-1 and 2-4, and so two indirect calls instead of five.
    for (uint32_t i = 0; i < pixelCount;) {
      // The full count word is compared, so entries that differ only in bits 16-23 do not share a
      // run.
      const uint32_t n = xCounts[i];
      uint32_t end = i + 1;
      while (end < pixelCount && xCounts[end] == n) ++end;
      uint8_t* d = dst + static_cast<ptrdiff_t>(i) * Set::kDst;
      // Also true for a word with any of bits 16-23 set, as n is unmasked; only its low 16 bits
      // are passed on as the column count.
      if (n > kMaxColumns) {
        // Wider than any block here: the portable filter's plain average.
        for (uint32_t j = i; j < end; ++j, d += Set::kDst)
          WriteBlockAverageBgr(d, srcRow + xOffsets[j], n & 0xFFFF, K, pitch, Set::kSrc);
      } else if (n == 0) {
        // Must be caught before the table lookup, where n - 1 would wrap round and index far
        // outside it.
        for (uint32_t j = i; j < end; ++j, d += Set::kDst) StorePixel<Set>(d, mmx::Zero());
      } else {
        // The offset table is advanced to the run because the loop counts from 0; srcRow stays put
        // because offsets are relative to the row start.
        kRunLoops[n - 1](d, srcRow, xOffsets + i, end - i, pitch, srcEnd);
      }
      i = end;
    }
  }
};

// Names the function pointer for one set and row count, so the exported kernels below run the very
// code the switch reaches through RunKernel.
template <class Set, int K>
constexpr auto AreaAverageRow = &SetRows<Set>::template Row<K>;

// Maps k to SetRows<Set>::Row<k>, giving the four exported switches one shared body.
template <class Set>
void RunKernel(uint8_t* dst, const uint8_t* srcRow, const uint32_t* xOffsets,
               const uint32_t* xCounts, uint32_t pixelCount, int32_t srcPitch, uint32_t k,
               const uint8_t* srcEnd) {
  RunRowKernelFor<SetRows<Set>>(k, PELORIN_AREA_KERNEL_CALL);
}

}  // namespace

// The switch parameters differ from the kernel ones only by k before srcEnd. Order and types must
// match AreaScaleKernelSwitch in the header.
#define PELORIN_AREA_KERNEL_PARAMS_K                                                      \
  uint8_t *dst, const uint8_t *srcRow, const uint32_t *xOffsets, const uint32_t *xCounts, \
      uint32_t pixelCount, int32_t srcPitch, uint32_t k, const uint8_t *srcEnd
// Forwards by name, so it works only in a function declared with the parameter macro above. Both
// macros are undefined at the end of the file.
#define PELORIN_AREA_KERNEL_CALL_K dst, srcRow, xOffsets, xCounts, pixelCount, srcPitch, k, srcEnd

void AreaScaleRgb24KernelSwitch(PELORIN_AREA_KERNEL_PARAMS_K) { RunKernel<Rgb24Set>(PELORIN_AREA_KERNEL_CALL_K); }
// With a single row the pitch never affects which bytes are read.
void AreaAverageRowRgb24Rows1Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb24Set, 1>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb24Rows2Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb24Set, 2>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb24Rows3Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb24Set, 3>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb24Rows4Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb24Set, 4>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb24Rows5Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb24Set, 5>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb24Rows6Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb24Set, 6>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb24Rows7Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb24Set, 7>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb24Rows8Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb24Set, 8>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb24Rows9Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb24Set, 9>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb24Rows10Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb24Set, 10>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb24Rows11Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb24Set, 11>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb24Rows12Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb24Set, 12>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb24Rows13Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb24Set, 13>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb24Rows14Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb24Set, 14>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb24Rows15Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb24Set, 15>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb24Rows16Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb24Set, 16>(PELORIN_AREA_KERNEL_CALL); }

// In this set lane 3 reaches the destination: it is the average of the bytes that follow each
// source pixel, with 0 for a pixel at the source end.
void AreaScaleRgb24ToRgb32KernelSwitch(PELORIN_AREA_KERNEL_PARAMS_K) { RunKernel<Rgb24ToRgb32Set>(PELORIN_AREA_KERNEL_CALL_K); }
void AreaAverageRowRgb24ToRgb32Rows1Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb24ToRgb32Set, 1>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb24ToRgb32Rows2Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb24ToRgb32Set, 2>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb24ToRgb32Rows3Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb24ToRgb32Set, 3>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb24ToRgb32Rows4Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb24ToRgb32Set, 4>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb24ToRgb32Rows5Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb24ToRgb32Set, 5>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb24ToRgb32Rows6Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb24ToRgb32Set, 6>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb24ToRgb32Rows7Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb24ToRgb32Set, 7>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb24ToRgb32Rows8Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb24ToRgb32Set, 8>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb24ToRgb32Rows9Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb24ToRgb32Set, 9>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb24ToRgb32Rows10Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb24ToRgb32Set, 10>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb24ToRgb32Rows11Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb24ToRgb32Set, 11>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb24ToRgb32Rows12Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb24ToRgb32Set, 12>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb24ToRgb32Rows13Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb24ToRgb32Set, 13>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb24ToRgb32Rows14Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb24ToRgb32Set, 14>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb24ToRgb32Rows15Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb24ToRgb32Set, 15>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb24ToRgb32Rows16Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb24ToRgb32Set, 16>(PELORIN_AREA_KERNEL_CALL); }

// The fourth source byte is summed but dropped by the 3-byte store. With a 4-byte source, srcEnd
// has no effect on the reads.
void AreaScaleRgb32ToRgb24KernelSwitch(PELORIN_AREA_KERNEL_PARAMS_K) { RunKernel<Rgb32ToRgb24Set>(PELORIN_AREA_KERNEL_CALL_K); }
void AreaAverageRowRgb32ToRgb24Rows1Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb32ToRgb24Set, 1>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb32ToRgb24Rows2Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb32ToRgb24Set, 2>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb32ToRgb24Rows3Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb32ToRgb24Set, 3>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb32ToRgb24Rows4Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb32ToRgb24Set, 4>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb32ToRgb24Rows5Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb32ToRgb24Set, 5>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb32ToRgb24Rows6Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb32ToRgb24Set, 6>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb32ToRgb24Rows7Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb32ToRgb24Set, 7>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb32ToRgb24Rows8Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb32ToRgb24Set, 8>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb32ToRgb24Rows9Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb32ToRgb24Set, 9>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb32ToRgb24Rows10Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb32ToRgb24Set, 10>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb32ToRgb24Rows11Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb32ToRgb24Set, 11>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb32ToRgb24Rows12Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb32ToRgb24Set, 12>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb32ToRgb24Rows13Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb32ToRgb24Set, 13>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb32ToRgb24Rows14Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb32ToRgb24Set, 14>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb32ToRgb24Rows15Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb32ToRgb24Set, 15>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb32ToRgb24Rows16Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb32ToRgb24Set, 16>(PELORIN_AREA_KERNEL_CALL); }

// All four channels are averaged alike, the fourth byte included. The SSE2 rows call this switch
// for the stretches between their paired groups, so its results must stay bit-identical to theirs.
void AreaScaleRgb32KernelSwitch(PELORIN_AREA_KERNEL_PARAMS_K) { RunKernel<Rgb32Set>(PELORIN_AREA_KERNEL_CALL_K); }
void AreaAverageRowRgb32Rows1Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb32Set, 1>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb32Rows2Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb32Set, 2>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb32Rows3Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb32Set, 3>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb32Rows4Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb32Set, 4>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb32Rows5Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb32Set, 5>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb32Rows6Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb32Set, 6>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb32Rows7Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb32Set, 7>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb32Rows8Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb32Set, 8>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb32Rows9Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb32Set, 9>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb32Rows10Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb32Set, 10>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb32Rows11Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb32Set, 11>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb32Rows12Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb32Set, 12>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb32Rows13Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb32Set, 13>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb32Rows14Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb32Set, 14>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb32Rows15Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb32Set, 15>(PELORIN_AREA_KERNEL_CALL); }
void AreaAverageRowRgb32Rows16Mmx(PELORIN_AREA_KERNEL_PARAMS) { AreaAverageRow<Rgb32Set, 16>(PELORIN_AREA_KERNEL_CALL); }

#undef PELORIN_AREA_KERNEL_PARAMS_K
#undef PELORIN_AREA_KERNEL_CALL_K

}  // namespace pelorin
