// MMX values and operations that every compiler keeps in MMX registers.
//
// Intrinsics leave the choice of registers to the compiler, and newer
// compilers lower them to SSE2; a member that must run on a processor with
// MMX alone cannot depend on that. Here every operation is one instruction
// in extended inline assembly whose operands are constrained to MMX
// registers ("y") or memory, so GCC and clang, at every optimisation level,
// emit exactly the instruction written; the compiler still allocates the
// registers, schedules, and keeps values in registers across operations.
//
// Using it:
//   - mmx::Reg is one 64-bit MMX value. Load8/Load4/FromWord bring values in,
//     Store8/Store4/ToWord take them out. No pointer needs alignment, and
//     AddressSanitizer sees every load and store.
//   - mmx::Mem names eight bytes of memory (a colour constant, a mask) used
//     directly as the second operand of any two-operand operation:
//       mmx::MulAdd16(lanes, mmx::Mem(RgbToYuvVectorsMmx.y))
//   - Shift counts are plain numbers: a constant becomes the instruction's
//     immediate, anything else is moved into an MMX register.
//   - The operations from "SSE integer extensions" on belong in *_sse.cpp
//     files only; the instruction-set check rejects them in *_mmx.cpp.
//   - A member that touches MMX registers empties the MMX state on every
//     return, including those that convert nothing: declare
//     `const mmx::EmmsOnExit emms;` first in its body. Results leave through
//     stores to memory: emms is ordered after every store, not after a value
//     held in a general register, so a member returns nothing computed by
//     these operations (the compiler could compute it after emms).
//
// The files that use this are built with -mmmx -mno-sse, so nothing else in
// them can reach an xmm register either.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pelorin::mmx {

#define PELORIN_MMX_OP [[gnu::always_inline]] inline

#if defined(__SANITIZE_ADDRESS__)
#define PELORIN_MMX_CHECKED_ACCESS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELORIN_MMX_CHECKED_ACCESS 1
#endif
#endif
#ifndef PELORIN_MMX_CHECKED_ACCESS
#define PELORIN_MMX_CHECKED_ACCESS 0
#endif

// A scalar type of its own, not a class: no conversions to or from numbers,
// and no class temporaries, which an instrumented build would give a stack
// slot each.
enum class Reg : uint64_t {};

PELORIN_MMX_OP uint64_t BitsOf(Reg a) { return static_cast<uint64_t>(a); }

// Unaligned words that may alias anything: a load or store through them is
// one plain access that the sanitizers check, with no local whose address
// is taken.
typedef uint32_t UnalignedWord __attribute__((may_alias, aligned(1)));
typedef uint64_t UnalignedQuad __attribute__((may_alias, aligned(1)));

// Eight bytes in memory as an operand; they need no alignment.
struct Mem {
  struct Bytes {
    uint8_t b[8];
  };
  const Bytes* at;
  template <class T, size_t N>
    requires(sizeof(T) * N == 8)
  explicit Mem(const T (&lanes)[N]) : at(reinterpret_cast<const Bytes*>(lanes)) {}
  explicit Mem(const void* p) : at(static_cast<const Bytes*>(p)) {}
};

PELORIN_MMX_OP Reg FromWord(uint32_t word) {
  uint64_t r;
  __asm__("movd %1, %0" : "=y"(r) : "r"(word));
  return Reg{r};
}

PELORIN_MMX_OP uint32_t ToWord(Reg a) {
  uint32_t word;
  __asm__("movd %1, %0" : "=r"(word) : "y"(BitsOf(a)));
  return word;
}

PELORIN_MMX_OP Reg Load8(const void* p) {
  uint64_t r;
  __asm__("" : "=y"(r) : "0"(*static_cast<const UnalignedQuad*>(p)));
  return Reg{r};
}

PELORIN_MMX_OP Reg Load8(Mem m) { return Load8(m.at); }

// Four bytes into the low half, the high half zero. Read by the movd itself
// (through a general register it costs a transfer on the critical path),
// except under AddressSanitizer, which checks only the compiler's own loads.
PELORIN_MMX_OP Reg Load4(const void* p) {
#if PELORIN_MMX_CHECKED_ACCESS
  return FromWord(*static_cast<const UnalignedWord*>(p));
#else
  uint64_t r;
  __asm__("movd %1, %0" : "=y"(r) : "m"(*static_cast<const UnalignedWord*>(p)));
  return Reg{r};
#endif
}

PELORIN_MMX_OP void Store8(void* p, Reg a) {
  uint64_t v;
  __asm__("" : "=y"(v) : "0"(BitsOf(a)));
  *static_cast<UnalignedQuad*>(p) = v;
}

// The low four bytes, written by the movd itself as Load4 reads.
PELORIN_MMX_OP void Store4(void* p, Reg a) {
#if PELORIN_MMX_CHECKED_ACCESS
  *static_cast<UnalignedWord*>(p) = ToWord(a);
#else
  __asm__("movd %1, %0" : "=m"(*static_cast<UnalignedWord*>(p)) : "y"(BitsOf(a)));
#endif
}

PELORIN_MMX_OP Reg Zero() {
  uint64_t r;
  __asm__("pxor %0, %0" : "=y"(r));
  return Reg{r};
}

PELORIN_MMX_OP Reg AllOnes() {
  uint64_t r;
  __asm__("pcmpeqb %0, %0" : "=y"(r));
  return Reg{r};
}

// a = a op b, b in a register or in memory (AT&T order: source first). A
// register operand is "y" alone: given "ym", clang spills it to the stack.
#define PELORIN_MMX_BINARY(Name, insn)                                              \
  PELORIN_MMX_OP Reg Name(Reg a, Reg b) {                                           \
    uint64_t r = BitsOf(a);                                                         \
    __asm__(insn " %1, %0" : "+y"(r) : "y"(BitsOf(b)));                             \
    return Reg{r};                                                                  \
  }                                                                                 \
  PELORIN_MMX_OP Reg Name(Reg a, Mem b) {                                           \
    uint64_t r = BitsOf(a);                                                         \
    __asm__(insn " %1, %0" : "+y"(r) : "m"(*b.at));                                 \
    return Reg{r};                                                                  \
  }

// Lane-wise arithmetic; "Sat" saturates signed, "SatU" unsigned.
PELORIN_MMX_BINARY(Add8, "paddb")
PELORIN_MMX_BINARY(Add16, "paddw")
PELORIN_MMX_BINARY(Add32, "paddd")
PELORIN_MMX_BINARY(AddSat8, "paddsb")
PELORIN_MMX_BINARY(AddSat16, "paddsw")
PELORIN_MMX_BINARY(AddSatU8, "paddusb")
PELORIN_MMX_BINARY(AddSatU16, "paddusw")
PELORIN_MMX_BINARY(Sub8, "psubb")
PELORIN_MMX_BINARY(Sub16, "psubw")
PELORIN_MMX_BINARY(Sub32, "psubd")
PELORIN_MMX_BINARY(SubSat8, "psubsb")
PELORIN_MMX_BINARY(SubSat16, "psubsw")
PELORIN_MMX_BINARY(SubSatU8, "psubusb")
PELORIN_MMX_BINARY(SubSatU16, "psubusw")
// Low and high 16 bits of the signed 32-bit products.
PELORIN_MMX_BINARY(MulLo16, "pmullw")
PELORIN_MMX_BINARY(MulHi16, "pmulhw")
// Signed products of the 16-bit lanes, adjacent pairs summed into 32 bits.
PELORIN_MMX_BINARY(MulAdd16, "pmaddwd")

PELORIN_MMX_BINARY(And, "pand")
// ~a & b.
PELORIN_MMX_BINARY(AndNot, "pandn")
PELORIN_MMX_BINARY(Or, "por")
PELORIN_MMX_BINARY(Xor, "pxor")

// All ones in each lane where the comparison holds (signed for Gt).
PELORIN_MMX_BINARY(CmpEq8, "pcmpeqb")
PELORIN_MMX_BINARY(CmpEq16, "pcmpeqw")
PELORIN_MMX_BINARY(CmpEq32, "pcmpeqd")
PELORIN_MMX_BINARY(CmpGt8, "pcmpgtb")
PELORIN_MMX_BINARY(CmpGt16, "pcmpgtw")
PELORIN_MMX_BINARY(CmpGt32, "pcmpgtd")

// Interleave the low (Lo) or high (Hi) halves, a's lane first.
PELORIN_MMX_BINARY(UnpackLo8, "punpcklbw")
PELORIN_MMX_BINARY(UnpackLo16, "punpcklwd")
PELORIN_MMX_BINARY(UnpackLo32, "punpckldq")
PELORIN_MMX_BINARY(UnpackHi8, "punpckhbw")
PELORIN_MMX_BINARY(UnpackHi16, "punpckhwd")
PELORIN_MMX_BINARY(UnpackHi32, "punpckhdq")

// Narrow with saturation: a's lanes in the low half, b's in the high half.
PELORIN_MMX_BINARY(PackSat16To8, "packsswb")
PELORIN_MMX_BINARY(PackSatU16To8, "packuswb")
PELORIN_MMX_BINARY(PackSat32To16, "packssdw")

// Shifts by a count in bits; "Arith" shifts in the sign.
#define PELORIN_MMX_SHIFT(Name, insn)                                               \
  PELORIN_MMX_OP Reg Name(Reg a, uint64_t count) {                                  \
    uint64_t r = BitsOf(a);                                                         \
    __asm__(insn " %1, %0" : "+y"(r) : "yi"(count));                                \
    return Reg{r};                                                                  \
  }

PELORIN_MMX_SHIFT(ShiftLeft16, "psllw")
PELORIN_MMX_SHIFT(ShiftLeft32, "pslld")
PELORIN_MMX_SHIFT(ShiftLeft64, "psllq")
PELORIN_MMX_SHIFT(ShiftRight16, "psrlw")
PELORIN_MMX_SHIFT(ShiftRight32, "psrld")
PELORIN_MMX_SHIFT(ShiftRight64, "psrlq")
PELORIN_MMX_SHIFT(ShiftRightArith16, "psraw")
PELORIN_MMX_SHIFT(ShiftRightArith32, "psrad")

// Leaves MMX state for x87 code. Ordered after every store by the memory
// clobber.
PELORIN_MMX_OP void Emms() { __asm__ volatile("emms" ::: "memory"); }

// Empties the MMX state when the member returns, whichever way it returns.
struct EmmsOnExit {
  EmmsOnExit() = default;
  EmmsOnExit(const EmmsOnExit&) = delete;
  EmmsOnExit& operator=(const EmmsOnExit&) = delete;
  ~EmmsOnExit() { Emms(); }
};

// SSE integer extensions: for *_sse.cpp files only.

PELORIN_MMX_BINARY(Avg8, "pavgb")
PELORIN_MMX_BINARY(Avg16, "pavgw")
PELORIN_MMX_BINARY(MinU8, "pminub")
PELORIN_MMX_BINARY(MaxU8, "pmaxub")
PELORIN_MMX_BINARY(Min16, "pminsw")
PELORIN_MMX_BINARY(Max16, "pmaxsw")
PELORIN_MMX_BINARY(MulHiU16, "pmulhuw")
// Sum of the eight absolute byte differences, in the low 16 bits.
PELORIN_MMX_BINARY(SumAbsDiff8, "psadbw")

// Lanes of a picked by the four 2-bit fields of Order, lowest field first.
template <uint8_t Order>
PELORIN_MMX_OP Reg Shuffle16(Reg a) {
  uint64_t r;
  __asm__("pshufw %2, %1, %0" : "=y"(r) : "y"(BitsOf(a)), "i"(Order));
  return Reg{r};
}

// The top bit of each byte, byte 0 in bit 0.
PELORIN_MMX_OP uint32_t MoveMask8(Reg a) {
  uint32_t mask;
  __asm__("pmovmskb %1, %0" : "=r"(mask) : "y"(BitsOf(a)));
  return mask;
}

// A store that bypasses the caches; weakly ordered until StoreFence.
PELORIN_MMX_OP void StreamStore8(void* p, Reg a) {
  __asm__ volatile("movntq %1, %0" : "=m"(*static_cast<Mem::Bytes*>(p)) : "y"(BitsOf(a)));
}

PELORIN_MMX_OP void StoreFence() { __asm__ volatile("sfence" ::: "memory"); }

// A hint only: an address past the data never faults.
PELORIN_MMX_OP void PrefetchNta(const void* p) {
  __asm__ volatile("prefetchnta %0" : : "m"(*static_cast<const uint8_t*>(p)));
}

#undef PELORIN_MMX_BINARY
#undef PELORIN_MMX_SHIFT
#undef PELORIN_MMX_OP
#undef PELORIN_MMX_CHECKED_ACCESS

}  // namespace pelorin::mmx
