// A host of the library: loads it as a shared object, asks for the builder
// through the one export, imports a picture as a global-memory bitmap,
// copies its pixels out in both row orders and exports it again; then runs
// the main job: a queued conversion to planar 4:2:0 and a letterboxed
// resize copied straight into host memory, a turn by 90 and by 30 degrees,
// and a composition with an overlay drawn through its alpha mask and one
// drawn through a colour key. Every result is written as a BMP file and
// every step's time is printed.
//
//   pelorin_demo [picture.bmp] [-o output folder or .bmp file]
//
// Without a picture it uses a built-in test picture; the default output
// folder is out/ under the current directory. With a .bmp output only the
// export of the imported picture is written there. The output folder is
// made (with its parents) and checked before any work; each file appears
// only once complete. Any failure gives a message and exit status 1.
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "pelorin/pelorin.h"
#include "pixel/core/cpu_features.h"
#include "plxwin/plxwin.h"
#include "bmp_file.h"
#include "main_job.h"
#include "test_picture.h"

namespace {

using CreateObjectFn = int32_t (*)(const GUID*, const GUID*, void**);
using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Write32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

constexpr int32_t kFileHeaderBytes = 14;
constexpr int32_t kInfoHeaderBytes = 40;

// A packed bitmap in a new global block: the 40-byte header, then
// bottom-up rows. Null when the block cannot be had.
HGLOBAL MakeGlobalBitmap(int32_t width, int32_t height, int32_t bitCount,
                         const std::vector<uint8_t>& bottomUpRows) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kInfoHeaderBytes + bottomUpRows.size());
  if (block == nullptr) return nullptr;
  auto* p = static_cast<uint8_t*>(GlobalLock(block));
  if (p == nullptr) {
    GlobalFree(block);
    return nullptr;
  }
  Write32(p, kInfoHeaderBytes);
  Write32(p + 4, static_cast<uint32_t>(width));
  Write32(p + 8, static_cast<uint32_t>(height));
  p[12] = 1;
  p[14] = static_cast<uint8_t>(bitCount);
  Write32(p + 20, static_cast<uint32_t>(bottomUpRows.size()));
  std::memcpy(p + kInfoHeaderBytes, bottomUpRows.data(), bottomUpRows.size());
  GlobalUnlock(block);
  return block;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>* bytes) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes->insert(bytes->end(), chunk, chunk + n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// Reads a BMP file into a global bitmap; null with a message when the
// file cannot be read or is not one the demo takes.
HGLOBAL LoadBmpFile(const std::string& path, int32_t* width, int32_t* height) {
  std::vector<uint8_t> file;
  if (!ReadFile(path, &file)) {
    std::fprintf(stderr, "cannot read %s: %s\n", path.c_str(), std::strerror(errno));
    return nullptr;
  }
  demo::BmpPicture picture;
  std::string error;
  if (!demo::ParseBmp(file, &picture, &error)) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
    return nullptr;
  }
  *width = picture.width;
  *height = picture.height;
  HGLOBAL block = MakeGlobalBitmap(picture.width, picture.height, picture.bitCount,
                                   picture.bottomUpRows);
  if (block == nullptr) std::fprintf(stderr, "%s: no memory for its pixels\n", path.c_str());
  return block;
}

// Writes a packed global bitmap as a BMP file: the file header, then the
// block as it is. A failure is reported with its reason.
bool WriteBmpFile(const std::string& path, HGLOBAL block) {
  const size_t blockBytes = GlobalSize(block);
  const auto* p = static_cast<const uint8_t*>(GlobalLock(block));
  if (p == nullptr) {
    std::fprintf(stderr, "cannot write %s: the bitmap cannot be locked\n", path.c_str());
    return false;
  }
  uint8_t header[kFileHeaderBytes] = {'B', 'M'};
  Write32(header + 2, static_cast<uint32_t>(kFileHeaderBytes + blockBytes));
  Write32(header + 10, kFileHeaderBytes + kInfoHeaderBytes);
  std::string error;
  const bool ok = demo::WriteWholeFile(path, {{header, sizeof header}, {p, blockBytes}}, &error);
  GlobalUnlock(block);
  if (!ok) std::fprintf(stderr, "%s\n", error.c_str());
  return ok;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string StemOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

int Usage() {
  std::fprintf(stderr, "usage: pelorin_demo [picture.bmp] [-o output-folder-or-file.bmp]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string input;
  std::string output = "out";
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "-o" || arg == "--output") {
      if (++i >= argc) return Usage();
      output = argv[i];
    } else if (arg == "-h" || arg == "--help") {
      Usage();
      return 0;
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage();
    } else if (input.empty()) {
      input = arg;
    } else {
      return Usage();
    }
  }
  std::string outputPath = output;
  std::string outputFolder = output;
  if (EndsWith(output, ".bmp")) {
    outputFolder = demo::FolderOf(output);
  } else {
    outputPath = output + "/" + (input.empty() ? "test_picture" : StemOf(input)) + "_export.bmp";
  }
  // Before any work, so that a bad output costs nothing.
  std::string error;
  if (!demo::PrepareOutputFolder(outputFolder, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }

  auto start = Clock::now();
  void* library = dlopen(PELORIN_SHARED_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "cannot load %s: %s\n", PELORIN_SHARED_LIBRARY, dlerror());
    return 1;
  }
  auto create = reinterpret_cast<CreateObjectFn>(dlsym(library, "CreateObject"));
  if (create == nullptr) {
    std::fprintf(stderr, "the library has no CreateObject\n");
    return 1;
  }
  std::printf("loaded %s (%.2f ms)\n", PELORIN_SHARED_LIBRARY, MillisecondsSince(start));

  uint32_t features = pelorin::DetectCpuFeatures();
  std::printf("processor features: 0x%08x (MMX %s, SSE %s, SSE2 %s)\n", features,
              features & pelorin::CpuFeatureMmx ? "yes" : "no",
              features & pelorin::CpuFeatureSse ? "yes" : "no",
              features & pelorin::CpuFeatureSse2 ? "yes" : "no");

  start = Clock::now();
  void* out = nullptr;
  int32_t status = create(&CLSID_SurfaceBuilder, &IID_ISurfaceBuilder, &out);
  if (status != kPelorinOk) {
    std::fprintf(stderr, "CreateObject failed: 0x%08x\n", static_cast<uint32_t>(status));
    return 1;
  }
  auto* builder = static_cast<ISurfaceBuilder*>(out);
  std::printf("created the surface builder (%.3f ms)\n", MillisecondsSince(start));

  start = Clock::now();
  int32_t width = demo::kPictureWidth, height = demo::kPictureHeight;
  HGLOBAL picture = nullptr;
  if (input.empty()) {
    int32_t stride = 0;
    picture = MakeGlobalBitmap(width, height, 24, demo::PictureBottomUpRows(&stride));
    std::printf("made the built-in %dx%d test picture as a global bitmap (%.3f ms)\n", width,
                height, MillisecondsSince(start));
  } else {
    picture = LoadBmpFile(input, &width, &height);
    if (picture != nullptr) {
      std::printf("read %s, %dx%d, into a global bitmap (%.3f ms)\n", input.c_str(), width,
                  height, MillisecondsSince(start));
    }
  }
  int exitCode = 1;
  IPelorin* surface = nullptr;
  void* exported = nullptr;
  if (picture == nullptr) goto done;

  start = Clock::now();
  status = builder->CreateSurfaceFromHandle(picture, HandleKindGlobalBitmap, SurfaceFormatRgb24,
                                            4, &surface);
  GlobalFree(picture);
  if (status != kPelorinOk) {
    std::fprintf(stderr, "import failed: 0x%08x\n", static_cast<uint32_t>(status));
    goto done;
  }
  {
    PelorinDesc desc;
    surface->GetDesc(&desc);
    std::printf("imported a %dx%d surface, format %d, pitch %d (%.3f ms)\n", desc.width,
                desc.height, desc.format, desc.pitch, MillisecondsSince(start));

    const int32_t rowBytes = desc.width * desc.bitCount / 8;
    std::vector<uint8_t> topDown(static_cast<size_t>(rowBytes) * desc.height);
    std::vector<uint8_t> bottomUp(topDown.size());
    for (int32_t order : {1, 0}) {
      start = Clock::now();
      std::vector<uint8_t>& into = order ? topDown : bottomUp;
      status = surface->CopyToMemory(into.data(), rowBytes, order);
      if (status != kPelorinOk) {
        std::fprintf(stderr, "CopyToMemory failed: 0x%08x\n", static_cast<uint32_t>(status));
        goto done;
      }
      std::printf("copied the pixels out %s (%.3f ms)\n", order ? "top row first" : "bottom row first",
                  MillisecondsSince(start));
    }
    bool mirrored = true;
    for (int32_t r = 0; r < desc.height && mirrored; ++r) {
      mirrored = std::memcmp(topDown.data() + static_cast<size_t>(r) * rowBytes,
                             bottomUp.data() + static_cast<size_t>(desc.height - 1 - r) * rowBytes,
                             rowBytes) == 0;
    }
    std::printf("the two copies hold the same rows in opposite orders: %s\n",
                mirrored ? "yes" : "NO");
    if (!mirrored) goto done;

    start = Clock::now();
    int32_t created = 0;
    status = surface->ExportHandle(HandleKindGlobalBitmap, &exported, &created);
    if (status != kPelorinOk) {
      std::fprintf(stderr, "export failed: 0x%08x\n", static_cast<uint32_t>(status));
      goto done;
    }
    std::printf("exported the surface as a global bitmap of %zu bytes (%.3f ms)\n",
                GlobalSize(exported), MillisecondsSince(start));

    start = Clock::now();
    if (!WriteBmpFile(outputPath, exported)) goto done;
    std::printf("wrote %s (%.3f ms)\n", outputPath.c_str(), MillisecondsSince(start));
    exitCode = 0;
    if (!EndsWith(output, ".bmp")) {
      const std::string stem = output + "/" + (input.empty() ? "test_picture" : StemOf(input));
      exitCode = demo::RunMainJob(builder, surface, stem, WriteBmpFile) ? 0 : 1;
    }
  }

done:
  if (exported != nullptr) GlobalFree(exported);
  if (surface != nullptr) surface->Release();
  uint32_t left = builder->Release();
  std::printf("released the builder, %u references left\n", left);
  dlclose(library);
  return left == 0 ? exitCode : 1;
}
