/*
 * Turns a BMP held in memory into bottom-up rows, and writes output files so that a half-written
 * one never appears under the final name. ParseBmp makes all its checks before it touches the
 * picture, so a refused file leaves that unchanged. PrepareOutputFolder tries the destination out
 * before work starts; WriteWholeFile fills a temporary file in the folder FolderOf finds and then
 * renames it. Failures return false with a sentence in *error; for system calls it is built from
 * errno, which must still be intact at that moment.
 */
#include "bmp_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace demo {

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
// The masks of B, G, R bytes in that order, the only layout a surface has.
constexpr uint32_t kRedMask = 0x00FF0000, kGreenMask = 0x0000FF00, kBlueMask = 0x000000FF;
constexpr uint32_t kAlphaMask = 0xFF000000;

// The top byte is widened first: as a promoted int, a value of 0x80 or more shifted by 24 would
// reach the sign bit.
uint32_t Read32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24; }
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Cuts the text at 255 characters. The values go to a C variadic call, so strings must be passed
// as c_str().
std::string Format(const char* format, auto... values) {
  char text[256];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

const char* CompressionName(uint32_t compression) {
  static const char* const names[] = {"BI_RGB",  "BI_RLE8", "BI_RLE4",          "BI_BITFIELDS",
                                      "BI_JPEG", "BI_PNG",  "BI_ALPHABITFIELDS"};
  // The position in the table is the value of the header's compression field.
  return compression < std::size(names) ? names[compression] : "unknown";
}

std::string ErrnoText(const char* what, const std::string& path) {
  return Format("%s %s: %s", what, path.c_str(), std::strerror(errno));
}

}  // namespace

std::string FolderOf(const std::string& path) {
  // "out/a.bmp" gives "out", "/a.bmp" gives "/" and "a.bmp" gives ".".
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool ParseBmp(const std::vector<uint8_t>& file, BmpPicture* picture, std::string* error) {
  // The 4 extra bytes let the info header's size be read before anything else is known.
  if (file.size() < kFileHeaderBytes + 4 || file[0] != 'B' || file[1] != 'M') {
    *error = "not a BMP file";
    return false;
  }
  const uint8_t* info = file.data() + kFileHeaderBytes;
  const uint32_t infoSize = Read32(info);
  if (infoSize != 40 && infoSize != 108 && infoSize != 124) {
    *error = Format("a %u-byte info header is not taken (40, 108 and 124 bytes are)", infoSize);
    return false;
  }
  // BI_BITFIELDS in a 40-byte header puts its three masks after the header.
  const uint32_t compression = file.size() >= kFileHeaderBytes + 20 ? Read32(info + 16) : 0;
  // The larger headers hold the masks inside themselves, also at byte 40, so only the 40-byte one
  // grows. A file too short for the compression field counts as 0 here and fails the next check.
  const size_t maskBytes = infoSize == 40 && compression == kBiBitfields ? 12 : 0;
  if (file.size() < kFileHeaderBytes + infoSize + maskBytes) {
    *error = "the file ends inside its header";
    return false;
  }
  const auto width = static_cast<int32_t>(Read32(info + 4));
  const auto height = static_cast<int32_t>(Read32(info + 8));
  const uint16_t planes = Read16(info + 12);
  const uint16_t bits = Read16(info + 14);
  if (planes != 1) {
    *error = Format("%u colour planes are not taken (1 is)", planes);
    return false;
  }
  if (bits != 24 && bits != 32) {
    *error = Format("%u-bit pixels are not taken (24 and 32 bits are)", bits);
    return false;
  }
  if (compression != kBiRgb && !(compression == kBiBitfields && bits == 32)) {
    *error = Format("%u-bit %s pixels are not taken (BI_RGB, and BI_BITFIELDS with 32 bits, are)",
                    bits, CompressionName(compression));
    return false;
  }
  if (compression == kBiBitfields) {
    const uint8_t* masks = info + 40;
    const uint32_t red = Read32(masks), green = Read32(masks + 4), blue = Read32(masks + 8);
    // After a 40-byte header only three masks were counted, so a fourth read would take pixel data
    // for a mask.
    const uint32_t alpha = infoSize > 40 ? Read32(masks + 12) : 0;
    if (red != kRedMask || green != kGreenMask || blue != kBlueMask ||
        (alpha != 0 && alpha != kAlphaMask)) {
      *error = Format(
          "BI_BITFIELDS masks R %08x G %08x B %08x A %08x are not taken (only R 00ff0000, "
          "G 0000ff00, B 000000ff, A ff000000 or 0 are)",
          red, green, blue, alpha);
      return false;
    }
  }
  // The import needs sides of at least 4; INT32_MIN has no positive row count.
  if (width < 4 || height == INT32_MIN || (height < 0 ? -height : height) < 4) {
    *error = Format("a %dx%d picture is not taken (both sides must be at least 4)", width, height);
    return false;
  }
  const uint32_t offset = Read32(file.data() + 10);
  // Keeps the subtraction below from wrapping. An offset equal to the file size passes here and
  // then fails for having no rows.
  if (offset < kFileHeaderBytes + infoSize + maskBytes || offset > file.size()) {
    *error = Format("the pixel data offset %u lies outside the file's pixels", offset);
    return false;
  }
  const int32_t rows = height < 0 ? -height : height;
  // Rounds a row up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 * 4 =
  // 16 bytes. The 64-bit arithmetic holds for the largest width.
  const uint64_t stride = (uint64_t{bits} * static_cast<uint32_t>(width) + 31) / 32 * 4;
  // Dividing avoids a product of stride and rows that a forged header could make huge, and it
  // bounds the resize below by the file's size. The stride is at least 12, as the width is at
  // least 4.
  if ((file.size() - offset) / stride < static_cast<uint64_t>(rows)) {
    *error = "the file is shorter than its rows";
    return false;
  }
  // A top-down file (negative height) is turned into the bottom-up order of
  // a packed bitmap.
  picture->bottomUpRows.resize(static_cast<size_t>(stride * rows));
  for (int32_t r = 0; r < rows; ++r) {
    // With a height of -4, output row 0 comes from file row 3.
    const int32_t from = height < 0 ? rows - 1 - r : r;
    std::memcpy(picture->bottomUpRows.data() + r * stride, file.data() + offset + from * stride,
                stride);
  }
  picture->width = width;
  picture->height = rows;
  picture->bitCount = bits;
  return true;
}

bool PrepareOutputFolder(const std::string& folder, std::string* error) {
  // Each parent in turn, as mkdir -p does.
  for (size_t end = folder.find('/', 1); ; end = folder.find('/', end + 1)) {
    const std::string part = folder.substr(0, end);
    if (!part.empty() && mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
      *error = ErrnoText("cannot make folder", part);
      return false;
    }
    if (end == std::string::npos) break;
  }
  // mkdir answers EEXIST for a file of that name too.
  struct stat status;
  const bool found = stat(folder.c_str(), &status) == 0;
  if (!found || !S_ISDIR(status.st_mode)) {
    // stat succeeded and set no errno, so the reason is supplied for the message.
    if (found) errno = ENOTDIR;
    *error = ErrnoText("cannot make folder", folder);
    return false;
  }
  // A real file made and removed: permission bits alone do not tell (root
  // passes them, a read-only file system does not).
  std::string probe = folder + "/.pelorin_demo_probe_XXXXXX";
  // mkstemp writes the real name over the X's, and unlink needs that name.
  const int fd = mkstemp(probe.data());
  if (fd < 0) {
    *error = ErrnoText("cannot write into", folder);
    return false;
  }
  close(fd);
  unlink(probe.c_str());
  return true;
}

bool WriteWholeFile(const std::string& path, const std::vector<FilePiece>& pieces,
                    std::string* error) {
  // In the target's own folder, because rename cannot cross file systems.
  std::string temporary = FolderOf(path) + "/.pelorin_demo_partial_XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    *error = ErrnoText("cannot write", path);
    return false;
  }
  // The mode a plain open would have given, not mkstemp's 0600.
  const mode_t mask = umask(0);
  umask(mask);
  // From here on failure keeps the first error, and later steps run only while it is 0. A mask of
  // 022 gives mode 0644.
  int failure = fchmod(fd, 0666 & ~mask) == 0 ? 0 : errno;
  for (const FilePiece& piece : pieces) {
    const auto* bytes = static_cast<const uint8_t*>(piece.bytes);
    size_t left = piece.size;
    while (failure == 0 && left > 0) {
      // write may take only part of a piece, so the loop advances by what was taken. An
      // interrupted call is tried again; a result of 0 becomes EIO, or the loop might never end.
      const ssize_t n = write(fd, bytes, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        failure = n < 0 ? errno : EIO;
      } else {
        bytes += n;
        left -= static_cast<size_t>(n);
      }
    }
  }
  // Data goes to disk before the rename, so that a crash does not leave the final name on an
  // incomplete file.
  if (failure == 0 && fsync(fd) != 0) failure = errno;
  // Closed after a failure too, without replacing the earlier error.
  if (close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0 && rename(temporary.c_str(), path.c_str()) != 0) failure = errno;
  if (failure != 0) {
    unlink(temporary.c_str());
    // unlink may have changed errno, which the message reads.
    errno = failure;
    *error = ErrnoText("cannot write", path);
    return false;
  }
  return true;
}

}  // namespace demo
