// BMP files and output folders for the demo host: the reader takes the
// uncompressed 24- and 32-bit files image tools commonly write and names
// what it does not take; the writer never leaves a partial file behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace demo {

// A picture read from a BMP file, in the row order of a packed bitmap.
struct BmpPicture {
  int32_t width = 0;
  int32_t height = 0;  // always positive
  int32_t bitCount = 0;  // 24 or 32; 32-bit pixels are B, G, R, alpha
  std::vector<uint8_t> bottomUpRows;  // rows padded to 4 bytes, bottom row first
};

// Reads a BMP file's bytes: a 40-, 108- or 124-byte info header, 24 or 32
// bits, BI_RGB or BI_BITFIELDS with the standard masks, either row order.
// False with the reason in *error for anything else.
bool ParseBmp(const std::vector<uint8_t>& file, BmpPicture* picture, std::string* error);

// The folder a file path names ("." for a bare name).
std::string FolderOf(const std::string& path);

// Makes the folder with its parents and checks that a file can be made in
// it. False with the reason in *error.
bool PrepareOutputFolder(const std::string& folder, std::string* error);

// Writes the pieces one after another as the file at `path`: into a
// temporary file beside it, renamed to `path` only once complete. False
// with the reason in *error, and no file left behind.
struct FilePiece {
  const void* bytes;
  size_t size;
};
bool WriteWholeFile(const std::string& path, const std::vector<FilePiece>& pieces,
                    std::string* error);

}  // namespace demo
