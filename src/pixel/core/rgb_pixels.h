// The RGB pixel packers of every converter (read by the converters from
// RGB, written by those to RGB) and the RGB-to-YUV integer arithmetic.
// Internal linkage throughout, as every file built for another instruction
// set needs its own copy.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pelorin {
namespace {

// One pixel's channels, each 0..255.
struct RgbPixel {
  int32_t b, g, r;
};

// Each layout reads and writes one pixel at `p`. The 16-bit layouts widen
// by moving each field to the top of its byte with zero low bits (full
// intensity becomes 248, or 252 for 565 green) and pack by dropping the
// low bits; nothing is rounded or dithered.
struct Rgb32Pixels {
  static constexpr size_t kBytes = 4;
  // The fourth byte is never read.
  static RgbPixel Read(const uint8_t* p) { return {p[0], p[1], p[2]}; }
  static void Write(uint8_t* p, const RgbPixel& c) {
    p[0] = static_cast<uint8_t>(c.b);
    p[1] = static_cast<uint8_t>(c.g);
    p[2] = static_cast<uint8_t>(c.r);
    p[3] = 0;
  }
};

struct Rgb24Pixels {
  static constexpr size_t kBytes = 3;
  static RgbPixel Read(const uint8_t* p) { return {p[0], p[1], p[2]}; }
  static void Write(uint8_t* p, const RgbPixel& c) {
    p[0] = static_cast<uint8_t>(c.b);
    p[1] = static_cast<uint8_t>(c.g);
    p[2] = static_cast<uint8_t>(c.r);
  }
};

inline uint32_t LoadWord16(const uint8_t* p) { return p[0] | (static_cast<uint32_t>(p[1]) << 8); }

// Four bytes, little-endian, at any alignment.
inline uint32_t LoadWord32(const uint8_t* p) {
  return p[0] | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

inline void StoreWord16(uint8_t* p, uint32_t word) {
  p[0] = static_cast<uint8_t>(word);
  p[1] = static_cast<uint8_t>(word >> 8);
}

struct Rgb565Pixels {
  static constexpr size_t kBytes = 2;
  static RgbPixel Read(const uint8_t* p) {
    uint32_t v = LoadWord16(p);
    return {static_cast<int32_t>((v & 0x1F) << 3), static_cast<int32_t>((v >> 3) & 0xFC),
            static_cast<int32_t>((v >> 8) & 0xF8)};
  }
  static void Write(uint8_t* p, const RgbPixel& c) {
    StoreWord16(p, ((c.r & 0xF8) << 8) | ((c.g & 0xFC) << 3) | (c.b >> 3));
  }
};

// Bit 15 is ignored on reading and written as 0.
struct Rgb555Pixels {
  static constexpr size_t kBytes = 2;
  static RgbPixel Read(const uint8_t* p) {
    uint32_t v = LoadWord16(p);
    return {static_cast<int32_t>((v & 0x1F) << 3), static_cast<int32_t>((v >> 2) & 0xF8),
            static_cast<int32_t>((v >> 7) & 0xF8)};
  }
  static void Write(uint8_t* p, const RgbPixel& c) {
    StoreWord16(p, ((c.r & 0xF8) << 7) | ((c.g & 0xF8) << 2) | (c.b >> 3));
  }
};

// Studio-range luma with the coefficients truncated, not rounded: 16..235.
inline uint8_t LumaOf(const RgbPixel& p) {
  return static_cast<uint8_t>(((66 * p.r + 129 * p.g + 25 * p.b) >> 8) + 16);
}

// Chroma from the channel sums of 2^(Shift - 8) pixels: shift 9 for a pixel
// pair, 10 for a 2x2 block. Floor shifts, no rounding term; 16..239.
template <int Shift>
inline void ChromaOfSums(const RgbPixel& sum, uint8_t* u, uint8_t* v) {
  *u = static_cast<uint8_t>(((112 * sum.b - 74 * sum.g - 38 * sum.r) >> Shift) + 128);
  *v = static_cast<uint8_t>(((112 * sum.r - 94 * sum.g - 18 * sum.b) >> Shift) + 128);
}

inline RgbPixel operator+(const RgbPixel& a, const RgbPixel& b) {
  return {a.b + b.b, a.g + b.g, a.r + b.r};
}

}  // namespace
}  // namespace pelorin
