// Test model of the area-average scaler, written from its rules: the division
// programs in their p0;s1,...,sm;q notation, evaluated in plain integers, and
// per-pixel references of the MMX kernels and the portable filters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace pelorin::test {

// Rows k = 1..16; the first sixteen lines give columns 1-8, the next 9-16.
inline const char* const kProgramText = R"(
| 1 | 0;-;0 | 0;-;1 | 0;2,2,2,2,2,2;2 | 0;-;2 | 0;1,3,1,3,1,3;3 | 0;2,2,2,2,2,2;3 | 0;3,3,3,3;3 | 0;-;3 |
| 2 | 0;-;1 | 0;-;2 | 0;2,2,2,2,2,2;3 | 0;-;3 | 0;1,3,1,3,1;4 | 0;2,2,2,2,2;4 | 0;3,3,3;4 | 0;-;4 |
| 3 | 0;2,2,2,2,2,2;2 | 0;2,2,2,2,2,2;3 | 0;1,1,4,1,1;4 | 0;2,2,2,2,2;4 | 0;4,4;4 | 0;1,1,4,1,1;5 | 0;1,5,1;5 | 0;2,2,2,2,2;5 |
| 4 | 0;-;2 | 0;-;3 | 0;2,2,2,2,2;4 | 0;-;4 | 0;1,3,1,3,1;5 | 0;2,2,2,2,2;5 | 0;3,3,3;5 | 0;-;5 |
| 5 | 0;1,3,1,3,1,3;3 | 0;1,3,1,3,1;4 | 0;4,4;4 | 0;1,3,1,3,1;5 | 0;2,4,1,1,1;5 | 0;4,4;5 | 0;1,1,2,1;6 | 0;1,3,1,3,1;6 |
| 6 | 0;2,2,2,2,2,2;3 | 0;2,2,2,2,2;4 | 0;1,1,4,1,1;5 | 0;2,2,2,2,2;5 | 0;4,4;5 | 0;1,1,4,1,1;6 | 0;1,5,1;6 | 0;2,2,2,2;6 |
| 7 | 0;3,3,3,3;3 | 0;3,3,3;4 | 0;1,5,1;5 | 0;3,3,3;5 | 0;1,1,2,2;6 | 0;1,5,1;6 | 0;2,3,1,1;6 | 0;3,3,3;6 |
| 8 | 0;-;3 | 0;-;4 | 0;2,2,2,2,2;5 | 0;-;5 | 0;1,3,1,3,1;6 | 0;2,2,2,2;6 | 0;3,3,3;6 | 0;-;6 |
| 9 | 0;1,1,4,1,1;4 | 0;1,1,4,1,1;5 | 0;3,2,1,1,1,2;5 | 0;1,1,4,1,1;6 | 0;2,1,2,1;6 | 0;3,2,1,1,1;6 | 0;6;6 | 0;1,1,4,1,1;7 |
| 10 | 0;1,3,1,3,1;4 | 0;1,3,1,3,1;5 | 0;4,4;5 | 0;1,3,1,3,1;6 | 0;2,4,1,1,1;6 | 0;4,4;6 | 0;1,1,2,2;7 | 0;1,3,1,3;7 |
| 11 | 0;2,1,1,2,4;4 | 0;2,1,1,2,4;5 | 0;1,1,1,1;6 | 0;2,1,1,2;6 | 0;3,2,3,1;6 | 0;1,1,1,1;7 | 0;1,2,2,3;7 | 0;2,1,1,2;7 |
| 12 | 0;2,2,2,2,2;4 | 0;2,2,2,2,2;5 | 0;1,1,4,1,1;6 | 0;2,2,2,2;6 | 0;4,4;6 | 0;1,1,4,1,1;7 | 0;1,5,1;7 | 0;2,2,2,2;7 |
| 13 | 0;3,1,1,2,1;4 | 0;3,1,1,2,1;5 | 0;1,2,3;6 | 0;3,1,1,2,1;6 | 0;1,1,1,1,1;7 | 0;1,2,3;7 | 0;2,1,2;7 | 0;3,1,1,2,1;7 |
| 14 | 0;3,3,3;4 | 0;3,3,3;5 | 0;1,5,1;6 | 0;3,3,3;6 | 0;1,1,2,2;7 | 0;1,5,1;7 | 0;2,3,1,1;7 | 0;3,3,3;7 |
| 15 | 0;4,4;4 | 0;4,4;5 | 0;2,1,2,1;6 | 0;4,4;6 | 0;1,2,1,2;7 | 0;2,1,2,1;7 | 0;3,1,1;7 | 0;4,4;7 |
| 16 | 0;-;4 | 0;-;5 | 0;2,2,2,2;6 | 0;-;6 | 0;1,3,1,3;7 | 0;2,2,2,2;7 | 0;3,3;7 | 0;-;7 |
| 1 | 0;1,1,4,1,1;4 | 0;1,3,1,3,1;4 | 0;2,1,1,2,4;4 | 0;2,2,2,2,2;4 | 0;3,1,1,2,1;4 | 0;3,3,3;4 | 0;4,4;4 | 0;-;4 |
| 2 | 0;1,1,4,1,1;5 | 0;1,3,1,3,1;5 | 0;2,1,1,2,4;5 | 0;2,2,2,2,2;5 | 0;3,1,1,2,1;5 | 0;3,3,3;5 | 0;4,4;5 | 0;-;5 |
| 3 | 0;3,2,1,1,1,2;5 | 0;4,4;5 | 0;1,1,1,1;6 | 0;1,1,4,1,1;6 | 0;1,2,3;6 | 0;1,5,1;6 | 0;2,1,2,1;6 | 0;2,2,2,2;6 |
| 4 | 0;1,1,4,1,1;6 | 0;1,3,1,3,1;6 | 0;2,1,1,2;6 | 0;2,2,2,2;6 | 0;3,1,1,2,1;6 | 0;3,3,3;6 | 0;4,4;6 | 0;-;6 |
| 5 | 0;2,1,2,1;6 | 0;2,4,1,1,1;6 | 0;3,2,3,1;6 | 0;4,4;6 | 0;1,1,1,1,1;7 | 0;1,1,2,2;7 | 0;1,2,1,2;7 | 0;1,3,1,3;7 |
| 6 | 0;3,2,1,1,1;6 | 0;4,4;6 | 0;1,1,1,1;7 | 0;1,1,4,1,1;7 | 0;1,2,3;7 | 0;1,5,1;7 | 0;2,1,2,1;7 | 0;2,2,2,2;7 |
| 7 | 0;6;6 | 0;1,1,2,1;7 | 0;1,2,2,3;7 | 0;1,5,1;7 | 0;2,1,2;7 | 0;2,3,1,1;7 | 0;3,1,1;7 | 0;3,3;7 |
| 8 | 0;1,1,4,1,1;7 | 0;1,3,1,3;7 | 0;2,1,1,2;7 | 0;2,2,2,2;7 | 0;3,1,1,2,1;7 | 0;3,3;7 | 0;4,4;7 | 0;-;7 |
| 9 | 0;1,3,2;7 | 0;2,1,2,1;7 | 0;2,3,2;7 | 0;3,2,1,1,1;7 | 0;4,1;7 | 0;6;7 | 1;1,1,1,3;7 | 1;1,1,4,1;7 |
| 10 | 0;2,1,2,1;7 | 0;2,4,1,1;7 | 0;3,2,3;7 | 0;4,4;7 | 1;1,1,1,1,1;7 | 1;1,1,2,2;7 | 1;1,2,1,2;7 | 1;1,3,1;7 |
| 11 | 0;2,3,2;7 | 0;3,2,3;7 | 0;5,1,1;7 | 1;1,1,1,1;7 | 1;1,1,3,2;7 | 1;1,2,2;7 | 1;1,4,1;7 | 1;2,1,1,2;7 |
| 12 | 0;3,2,1,1,1;7 | 0;4,4;7 | 1;1,1,1,1;7 | 1;1,1,4,1;7 | 1;1,2,3;7 | 1;1,5,1;7 | 1;2,1,2,1;7 | 1;2,2,2,2;7 |
| 13 | 0;4,1;7 | 1;1,1,1,1,1;7 | 1;1,1,3,2;7 | 1;1,2,3;7 | 1;1,6;7 | 1;2,1,2;7 | 1;2,2;7 | 1;3,1,1,2;7 |
| 14 | 0;6;7 | 1;1,1,2,2;7 | 1;1,2,2;7 | 1;1,5,1;7 | 1;2,1,2;7 | 1;2,3,1,1;7 | 1;3,1,1;7 | 1;3,3;7 |
| 15 | 1;1,1,1,3;7 | 1;1,2,1,2;7 | 1;1,4,1;7 | 1;2,1,2,1;7 | 1;2,2;7 | 1;3,1,1;7 | 1;3,4;7 | 1;4;7 |
| 16 | 1;1,1,4,1;7 | 1;1,3,1;7 | 1;2,1,1,2;7 | 1;2,2,2;7 | 1;3,1,1,2;7 | 1;3,3;7 | 1;4;7 | 0;-;8 |
)";

// One approximate division: shift right by p0, add a chain of ever smaller terms, shift right by
// q. For a divisor of 3, "0;2,2,2,2,2,2;2" turns 765 into 765 + 191 + 47 + 11 + 2 = 1016, and 1016
// >> 2 is 254. The exact quotient is 255, so a plain division cannot serve as the reference.
struct Program {
  uint32_t p0 = 0;
  std::vector<uint32_t> shifts;
  uint32_t q = 0;
};

// Cuts a cell at its first and last semicolon, so the commas of the middle part stay together:
// "1;2,2,2;7" gives p0 = 1, shifts {2, 2, 2} and q = 7.
inline Program ParseProgram(const std::string& cell) {
  Program p;
  const size_t a = cell.find(';'), b = cell.rfind(';');
  p.p0 = std::stoul(cell.substr(0, a));
  p.q = std::stoul(cell.substr(b + 1));
  const std::string terms = cell.substr(a + 1, b - a - 1);
  // A dash leaves the list empty, and the division is then shifts alone: "0;-;4" divides by 16.
  if (terms != "-") {
    std::stringstream in(terms);
    std::string t;
    while (std::getline(in, t, ',')) p.shifts.push_back(std::stoul(t));
  }
  return p;
}

// programs[k][n] for k, n in 1..16; the 4-byte set replaces (12, 16).
inline const std::vector<std::vector<Program>>& ProgramTable(bool fourByteSet) {
  // Both tables are built once, on the first call, and kept in function-local statics, whose
  // initialisation C++ makes thread-safe. The returned reference therefore stays valid for the
  // rest of the run.
  static const auto build = [](bool four) {
    // Size 17 lets k and n index directly; row and column 0 keep default programs, which return
    // the sum unchanged.
    std::vector<std::vector<Program>> t(17, std::vector<Program>(17));
    std::stringstream lines(kProgramText);
    std::string line;
    int row = 0;
    while (std::getline(lines, line)) {
      // The raw string starts with a line break, so its first line is empty and must not advance
      // the row counter.
      if (line.empty()) continue;
      std::stringstream cells(line);
      std::string cell;
      std::vector<std::string> parts;
      while (std::getline(cells, cell, '|')) {
        const size_t s = cell.find_first_not_of(' '), e = cell.find_last_not_of(' ');
        // The empty piece before the leading bar is dropped, which puts the row number in parts[0]
        // and the eight programs in parts[1] to parts[8].
        if (s != std::string::npos) parts.push_back(cell.substr(s, e - s + 1));
      }
      const int k = std::stoi(parts[0]);
      // Each k occurs twice in the text, so the count of lines read, not k, tells which half of
      // the columns a line holds.
      const int firstColumn = row < 16 ? 1 : 9;
      for (int i = 0; i < 8; ++i) t[k][firstColumn + i] = ParseProgram(parts[1 + i]);
      ++row;
    }
    // This program has one term fewer than the shared "1;2,2,2,2;7", so the two sets can differ in
    // the last bit for this block size.
    if (four) t[12][16] = ParseProgram("1;2,2,2;7");
    return t;
  };
  static const auto three = build(false), four = build(true);
  return fourByteSet ? four : three;
}

// The program's result for one lane sum, before saturation. Values above
// 16 bits would be wrong on the 16-bit lanes, so they abort the test.
inline uint32_t RunProgram(const Program& p, uint32_t sum) {
  const uint32_t a = sum >> p.p0;
  uint32_t acc = a, term = a;
  for (uint32_t s : p.shifts) {
    // Each shift works on the previous, already truncated term, so the order of the shifts is part
    // of the result and must not be merged into one shift from the start.
    term >>= s;
    acc += term;
  }
  if (acc > 0xFFFF) std::abort();
  return acc >> p.q;
}

// Caps instead of wrapping: 256 becomes 255, not 0.
inline uint8_t Saturate(uint32_t v) { return v > 255 ? 255 : static_cast<uint8_t>(v); }

// One destination pixel of an MMX kernel: k rows by n columns of four-byte
// words read from each source pixel's first byte. A 3-byte pixel's fourth
// byte at or past srcEnd reads as 0. Writes dstBytes bytes.
inline void KernelPixel(uint8_t* dst, const uint8_t* p, uint32_t n, uint32_t k,
                        ptrdiff_t srcPitch, uint32_t srcBytes, uint32_t dstBytes,
                        const uint8_t* srcEnd) {
  uint32_t lanes[4] = {0, 0, 0, 0};
  // A block without columns still writes its pixel, as zeros, whereas PlainAveragePixel leaves the
  // destination alone. Here n and k must not exceed 16, the bounds of the program table.
  if (n != 0) {
    for (uint32_t r = 0; r < k; ++r)
      for (uint32_t c = 0; c < n; ++c) {
        const uint8_t* px = p + r * srcPitch + c * srcBytes;
        for (int l = 0; l < 3; ++l) lanes[l] += px[l];
        // For a 3-byte pixel, px[3] is the first byte of its right-hand neighbour. A pixel that
        // ends exactly at srcEnd has none and adds 0; a null srcEnd turns the check off.
        if (!(srcBytes == 3 && srcEnd && px + 3 >= srcEnd)) lanes[3] += px[3];
      }
    const Program& prog = ProgramTable(srcBytes == 4 && dstBytes == 4)[k][n];
    for (uint32_t& l : lanes) l = RunProgram(prog, l);
  }
  for (uint32_t b = 0; b < dstBytes; ++b) dst[b] = Saturate(lanes[b]);
}

// Bytes 0-2 of the exact truncated block average; nothing for an empty block.
inline void PlainAveragePixel(uint8_t* dst, const uint8_t* p, uint32_t n, uint32_t k,
                              ptrdiff_t srcPitch, uint32_t srcBytes) {
  // Also keeps the division below from dividing by zero.
  if (uint64_t{n} * k == 0) return;
  for (int ch = 0; ch < 3; ++ch) {
    uint64_t sum = 0;
    for (uint32_t r = 0; r < k; ++r)
      for (uint32_t c = 0; c < n; ++c) sum += p[r * srcPitch + c * srcBytes + ch];
    dst[ch] = static_cast<uint8_t>(sum / (uint64_t{n} * k));
  }
}

// Bytes 0-2 of the coverage-weighted average faded toward the background.
inline void EdgePixel(uint8_t* dst, const uint8_t* p, uint32_t columnWord, uint32_t rowWord,
                      ptrdiff_t srcPitch, uint32_t srcBytes, uint32_t background) {
  const uint32_t n = columnWord & 0xFFFF, k = rowWord & 0xFFFF;
  // The high half of each word is a fade from 0 to 255. With no fade on either axis, w is (255 *
  // 255) >> 8 = 254, never 255, so even a fully covered pixel takes a trace of background.
  const uint32_t w = ((255 - (columnWord >> 16)) * (255 - (rowWord >> 16))) >> 8;
  for (int ch = 0; ch < 3; ++ch) {
    // Byte 0 comes from the lowest bits, so background 0x00102030 gives 0x30, 0x20, 0x10.
    const uint64_t bg = (background >> (8 * ch)) & 0xFF;
    if (uint64_t{n} * k == 0) {
      dst[ch] = static_cast<uint8_t>(bg);
      continue;
    }
    uint64_t sum = 0;
    for (uint32_t r = 0; r < k; ++r)
      for (uint32_t c = 0; c < n; ++c) sum += p[r * srcPitch + c * srcBytes + ch];
    // The weight is applied before dividing by the pixel count, to keep the fraction. With a sum
    // of 3 over 2 pixels, w = 254 and black, 762 / 2 = 381 and 381 / 255 = 1; averaging first
    // would give 254 / 255 = 0.
    dst[ch] = static_cast<uint8_t>((sum * w / (uint64_t{n} * k) + bg * (255 - w)) / 255);
  }
}

}  // namespace pelorin::test
