// The MMX layer's operations against lane models written from the
// instruction rules, on edge values and random values, with the second
// operand both in a register and in memory.
#include "pixel/core/mmx_asm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <type_traits>
#include <vector>

#include "support/mmx_state.h"

namespace pelorin {
namespace {

using mmx::Mem;
using mmx::Reg;
using Bits = uint64_t;

// Lane 0 is the lowest bytes of the word, as x86 stores them first: uint16_t lane 0 of
// 0x4444333322221111 is 0x1111. Going through memcpy lets T be any lane type without breaking
// aliasing rules.
template <class T>
T Lane(Bits v, int i) {
  T t;
  std::memcpy(&t, reinterpret_cast<const uint8_t*>(&v) + i * sizeof(T), sizeof(T));
  return t;
}

// Writes one lane and leaves the others, so the models start from 0 and fill in every lane they
// define.
template <class T>
void SetLane(Bits& v, int i, T t) {
  std::memcpy(reinterpret_cast<uint8_t*>(&v) + i * sizeof(T), &t, sizeof(T));
}

template <class T>
constexpr int kLanes = 8 / sizeof(T);

// Takes the exact result in 64 bits and clamps it to T: 300 becomes 255 for uint8_t and 127 for
// int8_t, and -5 becomes 0 for uint8_t.
template <class T>
T Saturate(int64_t x) {
  return static_cast<T>(
      std::clamp<int64_t>(x, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// r[i] = f(a[i], b[i]) on lanes of type T, the result cast back to T.
template <class T, class F>
Bits Lanewise(Bits a, Bits b, F f) {
  // Lanes widen to 64 bits before f, so no lane sum or product overflows there. The cast back
  // keeps the low bits, which is the wraparound of the plain operations: 200 + 100 in uint8_t
  // lanes gives 44.
  Bits r = 0;
  for (int i = 0; i < kLanes<T>; ++i)
    SetLane<T>(r, i, static_cast<T>(f(int64_t{Lane<T>(a, i)}, int64_t{Lane<T>(b, i)})));
  return r;
}

template <class T>
Bits Add(Bits a, Bits b) {
  return Lanewise<T>(a, b, [](int64_t x, int64_t y) { return x + y; });
}
template <class T>
Bits Sub(Bits a, Bits b) {
  return Lanewise<T>(a, b, [](int64_t x, int64_t y) { return x - y; });
}
// T's signedness selects the instruction being modelled: 0x7F + 0x01 stays 0x7F for int8_t but is
// 0x80 for uint8_t.
template <class T>
Bits AddSat(Bits a, Bits b) {
  return Lanewise<T>(a, b, [](int64_t x, int64_t y) { return Saturate<T>(x + y); });
}
template <class T>
Bits SubSat(Bits a, Bits b) {
  return Lanewise<T>(a, b, [](int64_t x, int64_t y) { return Saturate<T>(x - y); });
}
// The -1 becomes all ones in the lane once cast back, so equal bytes give 0xFF.
template <class T>
Bits CmpEq(Bits a, Bits b) {
  return Lanewise<T>(a, b, [](int64_t x, int64_t y) { return x == y ? -1 : 0; });
}
// MMX compares for greater only as signed, so the lanes are made signed whatever T is. 0x80
// against 0x01 is -128 > 1 and gives 0.
template <class T>
Bits CmpGt(Bits a, Bits b) {
  return Lanewise<std::make_signed_t<T>>(a, b, [](int64_t x, int64_t y) { return x > y ? -1 : 0; });
}
template <class T>
Bits Min(Bits a, Bits b) {
  return Lanewise<T>(a, b, [](int64_t x, int64_t y) { return std::min(x, y); });
}
template <class T>
Bits Max(Bits a, Bits b) {
  return Lanewise<T>(a, b, [](int64_t x, int64_t y) { return std::max(x, y); });
}
// Halves round up: 10 and 11 average to 11. The sum 255 + 255 + 1 needs nine bits, which the wide
// lanes hold.
template <class T>
Bits Avg(Bits a, Bits b) {
  return Lanewise<T>(a, b, [](int64_t x, int64_t y) { return (x + y + 1) >> 1; });
}

// Keeps the low 16 bits of each product: 300 * 300 is 0x15F90, so the lane gets 0x5F90.
Bits MulLo16(Bits a, Bits b) {
  return Lanewise<int16_t>(a, b, [](int64_t x, int64_t y) { return x * y; });
}
// The product is signed and the shift keeps its sign, so -1 * 1 gives 0xFFFF rather than 0.
Bits MulHi16(Bits a, Bits b) {
  return Lanewise<int16_t>(a, b, [](int64_t x, int64_t y) { return (x * y) >> 16; });
}
// The same bits as unsigned: 0xFFFF * 0xFFFF is 0xFFFE0001, giving 0xFFFE, where MulHi16 sees -1 *
// -1 and gives 0.
Bits MulHiU16(Bits a, Bits b) {
  return Lanewise<uint16_t>(a, b, [](int64_t x, int64_t y) { return (x * y) >> 16; });
}
Bits MulAdd16(Bits a, Bits b) {
  Bits r = 0;
  for (int i = 0; i < 2; ++i) {
    // Neighbouring products are added in 64 bits because four factors of -32768 sum to 2^31, one
    // more than int32_t holds. The cast below then gives 0x80000000, as the instruction does.
    int64_t sum = int64_t{Lane<int16_t>(a, 2 * i)} * Lane<int16_t>(b, 2 * i) +
                  int64_t{Lane<int16_t>(a, 2 * i + 1)} * Lane<int16_t>(b, 2 * i + 1);
    SetLane<uint32_t>(r, i, static_cast<uint32_t>(sum));
  }
  return r;
}

// Lanes of the low (high) halves of a and b, a's lane first.
template <class T>
Bits Unpack(Bits a, Bits b, bool high) {
  // With 16-bit lanes, a = 0x4444333322221111 and b = 0x8888777766665555, the low form gives
  // 0x6666222255551111 and the high form 0x8888444477773333.
  Bits r = 0;
  const int from = high ? kLanes<T> / 2 : 0;
  for (int i = 0; i < kLanes<T> / 2; ++i) {
    SetLane<T>(r, 2 * i, Lane<T>(a, from + i));
    SetLane<T>(r, 2 * i + 1, Lane<T>(b, from + i));
  }
  return r;
}

// Wide lanes of a, then of b, each saturated to Narrow.
template <class Wide, class Narrow>
Bits Pack(Bits a, Bits b) {
  // Wide lanes are read as signed even when Narrow is unsigned, so a 16-bit -5 packs to 0 in
  // uint8_t and 300 packs to 255. The lanes of a fill the low half of the result.
  Bits r = 0;
  for (int i = 0; i < kLanes<Wide>; ++i) {
    SetLane<Narrow>(r, i, Saturate<Narrow>(Lane<Wide>(a, i)));
    SetLane<Narrow>(r, kLanes<Wide> + i, Saturate<Narrow>(Lane<Wide>(b, i)));
  }
  return r;
}

Bits SumAbsDiff8(Bits a, Bits b) {
  // All eight differences go into one number of at most 8 * 255 = 2040, so the upper 48 bits of
  // the result stay 0.
  Bits sum = 0;
  for (int i = 0; i < 8; ++i) sum += std::abs(int{Lane<uint8_t>(a, i)} - int{Lane<uint8_t>(b, i)});
  return sum;
}

// One operation in its two operand forms and the model both must match. The pointers are plain, so
// the lambdas stored here cannot capture.
struct BinaryCase {
  const char* name;
  Reg (*inRegister)(Reg, Reg);
  Reg (*inMemory)(Reg, Mem);
  Bits (*model)(Bits, Bits);
};

// The lambdas' parameter types pick the Reg or the Mem overload of the operation, and #op turns
// its name into the failure text. A model with a comma between its template arguments needs its
// own parentheses, or the preprocessor splits it into two arguments.
#define PELORIN_CASE(op, model)                                                                 \
  BinaryCase {                                                                                  \
#op, [](Reg a, Reg b) { return mmx::op(a, b); }, [](Reg a,                                  \
                                                        Mem b) { return mmx::op(a, b); }, model \
  }

// Operand order counts for several of these: AndNot complements its first operand, and the
// subtractions, unpacks and packs are not symmetric either. The test runs all ordered pairs, so a
// swapped operand shows.
const BinaryCase kBinaryCases[] = {
    PELORIN_CASE(Add8, Add<uint8_t>),
    PELORIN_CASE(Add16, Add<uint16_t>),
    PELORIN_CASE(Add32, Add<uint32_t>),
    PELORIN_CASE(AddSat8, AddSat<int8_t>),
    PELORIN_CASE(AddSat16, AddSat<int16_t>),
    PELORIN_CASE(AddSatU8, AddSat<uint8_t>),
    PELORIN_CASE(AddSatU16, AddSat<uint16_t>),
    PELORIN_CASE(Sub8, Sub<uint8_t>),
    PELORIN_CASE(Sub16, Sub<uint16_t>),
    PELORIN_CASE(Sub32, Sub<uint32_t>),
    PELORIN_CASE(SubSat8, SubSat<int8_t>),
    PELORIN_CASE(SubSat16, SubSat<int16_t>),
    PELORIN_CASE(SubSatU8, SubSat<uint8_t>),
    PELORIN_CASE(SubSatU16, SubSat<uint16_t>),
    PELORIN_CASE(MulLo16, MulLo16),
    PELORIN_CASE(MulHi16, MulHi16),
    PELORIN_CASE(MulAdd16, MulAdd16),
    PELORIN_CASE(And, [](Bits a, Bits b) { return a & b; }),
    PELORIN_CASE(AndNot, [](Bits a, Bits b) { return ~a & b; }),
    PELORIN_CASE(Or, [](Bits a, Bits b) { return a | b; }),
    PELORIN_CASE(Xor, [](Bits a, Bits b) { return a ^ b; }),
    PELORIN_CASE(CmpEq8, CmpEq<uint8_t>),
    PELORIN_CASE(CmpEq16, CmpEq<uint16_t>),
    PELORIN_CASE(CmpEq32, CmpEq<uint32_t>),
    PELORIN_CASE(CmpGt8, CmpGt<uint8_t>),
    PELORIN_CASE(CmpGt16, CmpGt<uint16_t>),
    PELORIN_CASE(CmpGt32, CmpGt<uint32_t>),
    PELORIN_CASE(UnpackLo8, [](Bits a, Bits b) { return Unpack<uint8_t>(a, b, false); }),
    PELORIN_CASE(UnpackLo16, [](Bits a, Bits b) { return Unpack<uint16_t>(a, b, false); }),
    PELORIN_CASE(UnpackLo32, [](Bits a, Bits b) { return Unpack<uint32_t>(a, b, false); }),
    PELORIN_CASE(UnpackHi8, [](Bits a, Bits b) { return Unpack<uint8_t>(a, b, true); }),
    PELORIN_CASE(UnpackHi16, [](Bits a, Bits b) { return Unpack<uint16_t>(a, b, true); }),
    PELORIN_CASE(UnpackHi32, [](Bits a, Bits b) { return Unpack<uint32_t>(a, b, true); }),
    PELORIN_CASE(PackSat16To8, (Pack<int16_t, int8_t>)),
    PELORIN_CASE(PackSatU16To8, (Pack<int16_t, uint8_t>)),
    PELORIN_CASE(PackSat32To16, (Pack<int32_t, int16_t>)),
    // The SSE integer extensions.
    PELORIN_CASE(Avg8, Avg<uint8_t>),
    PELORIN_CASE(Avg16, Avg<uint16_t>),
    PELORIN_CASE(MinU8, Min<uint8_t>),
    PELORIN_CASE(MaxU8, Max<uint8_t>),
    PELORIN_CASE(Min16, Min<int16_t>),
    PELORIN_CASE(Max16, Max<int16_t>),
    PELORIN_CASE(MulHiU16, MulHiU16),
    PELORIN_CASE(SumAbsDiff8, SumAbsDiff8),
};

#undef PELORIN_CASE

// Edge lanes (0, 1, the sign boundaries, all ones) and random words.
std::vector<Bits> Operands() {
  std::vector<Bits> v = {0,
                         ~Bits{0},
                         0x0101010101010101ull,
                         0x7F7F7F7F7F7F7F7Full,
                         0x8080808080808080ull,
                         0x7FFF80007FFF8000ull,
                         0x800000007FFFFFFFull,
                         0x00FF00FF00FF00FFull,
                         0x0123456789ABCDEFull};
  // The fixed seed repeats the same 40 words in each run. With the nine patterns that makes 49
  // operands, or 2401 ordered pairs per operation.
  std::mt19937_64 random(12);
  for (int i = 0; i < 40; ++i) v.push_back(random());
  return v;
}

// The address is that of the by-value parameter, which is enough because the value is in the
// register before the function returns.
Reg Of(Bits v) { return mmx::Load8(&v); }

Bits Stored(Reg r) {
  Bits v;
  mmx::Store8(&v, r);
  return v;
}

TEST(MmxLayer, EveryTwoOperandOperationMatchesItsLaneModel) {
  const std::vector<Bits> operands = Operands();
  for (const BinaryCase& c : kBinaryCases) {
    for (Bits a : operands) {
      for (Bits b : operands) {
        // Scoped to one pair, so the MMX state is emptied after each round and also when a failing
        // ASSERT returns from the test early.
        const mmx::EmmsOnExit emms;
        const Bits expected = c.model(a, b);
        const Bits inRegister = Stored(c.inRegister(Of(a), Of(b)));
        // Here b is read straight from memory by the operation, where the line above loads it into
        // a register first.
        const Bits inMemory = Stored(c.inMemory(Of(a), Mem(&b)));
        ASSERT_EQ(inRegister, expected) << c.name << std::hex << " a=" << a << " b=" << b;
        ASSERT_EQ(inMemory, expected)
            << c.name << " (memory operand)" << std::hex << " a=" << a << " b=" << b;
      }
    }
  }
}

// Shifts of lanes of type T by count; counts past the lane width empty the
// lane, or fill it with the sign when Arith.
template <class T, bool Arith = false>
Bits Shifted(Bits a, uint64_t count, bool left) {
  using S = std::make_signed_t<T>;
  // C++ leaves a shift by the full width or more undefined, while the instructions define it, so
  // large counts are handled apart from the shift itself.
  constexpr uint64_t width = sizeof(T) * 8;
  Bits r = 0;
  for (int i = 0; i < kLanes<T>; ++i) {
    T lane = Lane<T>(a, i);
    T out;
    if (Arith) {
      // The count is capped at width - 1, which leaves only copies of the sign: 0x8000 shifted by
      // 300 acts as a shift by 15 and gives 0xFFFF. This branch always shifts right and ignores
      // left.
      out = static_cast<T>(static_cast<S>(lane) >> std::min(count, width - 1));
    } else if (count >= width) {
      out = 0;
    } else {
      out = static_cast<T>(left ? lane << count : lane >> count);
    }
    SetLane<T>(r, i, out);
  }
  return r;
}

TEST(MmxLayer, ShiftsMatchTheirLaneModelForEveryCount) {
  // The count goes through a function pointer as an ordinary argument, so this table covers counts
  // known only at run time.
  struct Case {
    const char* name;
    Reg (*op)(Reg, uint64_t);
    Bits (*model)(Bits, uint64_t);
  };
  const Case cases[] = {
      {"ShiftLeft16", mmx::ShiftLeft16,
       [](Bits a, uint64_t n) { return Shifted<uint16_t>(a, n, true); }},
      {"ShiftLeft32", mmx::ShiftLeft32,
       [](Bits a, uint64_t n) { return Shifted<uint32_t>(a, n, true); }},
      {"ShiftLeft64", mmx::ShiftLeft64,
       [](Bits a, uint64_t n) { return Shifted<uint64_t>(a, n, true); }},
      {"ShiftRight16", mmx::ShiftRight16,
       [](Bits a, uint64_t n) { return Shifted<uint16_t>(a, n, false); }},
      {"ShiftRight32", mmx::ShiftRight32,
       [](Bits a, uint64_t n) { return Shifted<uint32_t>(a, n, false); }},
      {"ShiftRight64", mmx::ShiftRight64,
       [](Bits a, uint64_t n) { return Shifted<uint64_t>(a, n, false); }},
      {"ShiftRightArith16", mmx::ShiftRightArith16,
       [](Bits a, uint64_t n) { return Shifted<uint16_t, true>(a, n, false); }},
      {"ShiftRightArith32", mmx::ShiftRightArith32,
       [](Bits a, uint64_t n) { return Shifted<uint32_t, true>(a, n, false); }},
  };
  for (const Case& c : cases) {
    for (Bits a : Operands()) {
      // The counts sit on and around the 16, 32 and 64-bit lane widths. 300 also shows whether the
      // whole count is used: cut to eight bits it would be 44, and a 64-bit lane would not come
      // out empty.
      for (uint64_t count : {0, 1, 7, 8, 15, 16, 17, 31, 32, 63, 64, 300}) {
        const mmx::EmmsOnExit emms;
        ASSERT_EQ(Stored(c.op(Of(a), count)), c.model(a, count))
            << c.name << " count " << count << std::hex << " a=" << a;
      }
    }
  }
  // A constant count is the instruction's immediate.
  const mmx::EmmsOnExit emms;
  // The logical shift brings in zeros, so 0x8000 becomes 0x0800; the arithmetic one below repeats
  // the sign and gives 0xF800.
  EXPECT_EQ(Stored(mmx::ShiftRight16(Of(0x8000400020001000ull), 4)), 0x0800040002000100ull);
  EXPECT_EQ(Stored(mmx::ShiftRightArith16(Of(0x8000400020001000ull), 4)), 0xF800040002000100ull);
  EXPECT_EQ(Stored(mmx::ShiftLeft64(Of(0x1ull), 63)), 0x8000000000000000ull);
}

TEST(MmxLayer, LoadsAndStoresMoveExactlyTheirBytesAtAnyAlignment) {
  const mmx::EmmsOnExit emms;
  uint8_t bytes[24];
  for (int i = 0; i < 24; ++i) bytes[i] = static_cast<uint8_t>(0x10 + i);
  for (int offset = 0; offset < 8; ++offset) {
    uint8_t out[24];
    std::memset(out, 0xEE, sizeof out);
    // Storing one byte further along than the load gives the two different alignments. The 8-byte
    // store ends at offset + 8 and the 4-byte store starts at offset + 12, so the three bytes
    // between them must keep 0xEE, and at offset 7 the last byte written is 22 of 0 to 23.
    mmx::Store8(out + offset + 1, mmx::Load8(bytes + offset));
    mmx::Store4(out + offset + 12, mmx::Load4(bytes + offset));
    for (int i = 0; i < 24; ++i) {
      const bool eight = i >= offset + 1 && i < offset + 9;
      const bool four = i >= offset + 12 && i < offset + 16;
      const uint8_t want = eight  ? bytes[offset + (i - (offset + 1))]
                           : four ? bytes[offset + (i - (offset + 12))]
                                  : 0xEE;
      ASSERT_EQ(out[i], want) << "offset " << offset << " byte " << i;
    }
    // A 4-byte load clears the high half.
    EXPECT_EQ(Stored(mmx::Load4(bytes + offset)) >> 32, 0u);
  }
  EXPECT_EQ(mmx::ToWord(mmx::FromWord(0xDEADBEEFu)), 0xDEADBEEFu);
  // Besides the round trip above, the whole register must equal the word, so its upper 32 bits are
  // zero.
  EXPECT_EQ(Stored(mmx::FromWord(0xDEADBEEFu)), 0xDEADBEEFull);
  EXPECT_EQ(Stored(mmx::Zero()), 0u);
  EXPECT_EQ(Stored(mmx::AllOnes()), ~Bits{0});
}

TEST(MmxLayer, SseExtensionsShuffleMaskAndStreamAsTheirRules) {
  const mmx::EmmsOnExit emms;
  const Bits lanes = 0x4444333322221111ull;
  // Fields 3, 2, 1, 0 from the lowest: the lanes reversed.
  EXPECT_EQ(Stored(mmx::Shuffle16<0x1B>(Of(lanes))), 0x1111222233334444ull);
  EXPECT_EQ(Stored(mmx::Shuffle16<0x00>(Of(lanes))), 0x1111111111111111ull);
  // Each mask bit is the top bit of one byte, the lowest byte first. 0x80 and 0xFF set their bits;
  // 0x7F and 0x01 do not.
  EXPECT_EQ(mmx::MoveMask8(Of(0x80007F00FF000180ull)), 0b10001001u);
  uint8_t out[9] = {};
  // The target starts one byte into the array, so the store may land unaligned. The value's bytes
  // run from 1 to 8 and out[0] stays 0, so each byte must equal its index.
  mmx::StreamStore8(out + 1, Of(0x0807060504030201ull));
  mmx::StoreFence();
  for (int i = 0; i < 9; ++i) EXPECT_EQ(out[i], i) << "byte " << i;
  // A prefetch is only a hint and changes no data, so the line checks no result, just that the
  // call can be made.
  mmx::PrefetchNta(out);
}

TEST(MmxLayer, EmmsOnExitLeavesTheX87UnitWorking) {
  {
    // The inner block ends the guard's lifetime before the probe runs; in the same scope, the
    // probe would see the state still full. The addition gives the guard a used state to empty,
    // and 0xFF + 0xFF wraps to 0xFE in each byte.
    const mmx::EmmsOnExit emms;
    EXPECT_EQ(Stored(mmx::Add8(mmx::AllOnes(), mmx::AllOnes())), 0xFEFEFEFEFEFEFEFEull);
  }
  EXPECT_TRUE(test::X87ArithmeticWorks());
}

}  // namespace
}  // namespace pelorin
