// Links the component and the platform services, imports a small picture
// from a global-memory bitmap, copies it out top row first and checks every
// byte. Exit status 0 when all is as expected.
#include <cstdio>
#include <cstring>
#include <vector>

#include "pelorin/pelorin.h"
#include "plxwin/plxwin.h"

static_assert(PELORIN_VERSION_MAJOR >= 1);

namespace {

// Rows of 24 bytes are a multiple of 4, as a bitmap requires. A width of 7 would give 21 and need
// padding that MakeBitmap does not add.
constexpr int32_t kWidth = 8, kHeight = 4, kRowBytes = kWidth * 3;

// Values run from 1 to 3 * 16 + 2 * 7 + 2 + 1 = 65: they fit a byte and are never 0, so a byte
// left unwritten shows up. Neighbouring rows differ by 16 at the same place, which exposes a wrong
// row order.
uint8_t Sample(int32_t x, int32_t y, int32_t channel) {
  return static_cast<uint8_t>(16 * y + 2 * x + channel + 1);
}

// Low byte first, as the bitmap header wants it, whatever the byte order of the host.
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// A 24-bit packed bitmap: the 40-byte header, then bottom-up rows.
HGLOBAL MakeBitmap() {
  // The zeroed block leaves the remaining header fields at 0. The caller owns the block and frees
  // it.
  HGLOBAL block = GlobalAlloc(GHND, 40 + kRowBytes * kHeight);
  if (block == nullptr) return nullptr;
  auto* p = static_cast<uint8_t*>(GlobalLock(block));
  Put32(p, 40);
  Put32(p + 4, kWidth);
  Put32(p + 8, kHeight);
  p[12] = 1;
  p[14] = 24;
  for (int32_t y = 0; y < kHeight; ++y) {
    // y counts from the top, so the top row is stored last: row 0 starts at 40 + 3 * 24 = 112 of
    // 136 bytes.
    uint8_t* row = p + 40 + (kHeight - 1 - y) * kRowBytes;
    for (int32_t x = 0; x < kWidth; ++x) {
      for (int32_t c = 0; c < 3; ++c) row[3 * x + c] = Sample(x, y, c);
    }
  }
  GlobalUnlock(block);
  return block;
}

}  // namespace

int main() {
  void* out = nullptr;
  if (CreateObject(&CLSID_SurfaceBuilder, &IID_ISurfaceBuilder, &out) != kPelorinOk) {
    std::fprintf(stderr, "CreateObject failed\n");
    return 1;
  }
  auto* builder = static_cast<ISurfaceBuilder*>(out);
  HGLOBAL picture = MakeBitmap();
  IPelorin* surface = nullptr;
  int32_t status = picture == nullptr ? kPelorinOutOfMemory
                                      : builder->CreateSurfaceFromHandle(
                                            picture, HandleKindGlobalBitmap, SurfaceFormatRgb24,
                                            kPelorinImportCopyPixels, &surface);
  // Freed before the surface is read, and after a failed import too. This depends on the import
  // having been asked to copy the pixels.
  if (picture != nullptr) GlobalFree(picture);
  int exitCode = 1;
  if (status == kPelorinOk) {
    std::vector<uint8_t> pixels(kRowBytes * kHeight);
    status = surface->CopyToMemory(pixels.data(), kRowBytes, /*topDown=*/1);
    bool same = status == kPelorinOk;
    // A failed copy skips the comparison, and the first wrong byte ends both loops. Byte 23 of a
    // row is x 7, channel 2.
    for (int32_t y = 0; y < kHeight && same; ++y) {
      for (int32_t i = 0; i < kRowBytes && same; ++i) {
        same = pixels[y * kRowBytes + i] == Sample(i / 3, y, i % 3);
      }
    }
    std::printf("Pelorin %d.%d.%d: %dx%d surface imported and copied out, %s\n",
                PELORIN_VERSION_MAJOR, PELORIN_VERSION_MINOR, PELORIN_VERSION_PATCH, kWidth,
                kHeight, same ? "every byte as expected" : "BYTES DIFFER");
    exitCode = same ? 0 : 1;
    surface->Release();
  } else {
    std::fprintf(stderr, "import failed: 0x%08x\n", static_cast<uint32_t>(status));
  }
  builder->Release();
  return exitCode;
}
