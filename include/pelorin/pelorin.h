// Pelorin: in-process image surfaces for a video-editing engine.
//
// This is the one header a host needs. Load the shared library, call
// CreateObject with CLSID_SurfaceBuilder and IID_ISurfaceBuilder, and use the
// builder to make IPelorin surfaces. Every object comes with one reference;
// Release it when done.
#pragma once

#include <cstdint>

// The library's version; the shared library's SONAME carries the major one
// (libpelorin.so.1), which changes whenever this header's interfaces do.
#define PELORIN_VERSION_MAJOR 1
#define PELORIN_VERSION_MINOR 0
#define PELORIN_VERSION_PATCH 0

#if defined(__GNUC__)
#define PELORIN_EXPORT __attribute__((visibility("default")))
#else
#define PELORIN_EXPORT
#endif

// Windows-compatible value types. The platform layer's headers define the
// same records under the same guards, so either may be included first.
#ifndef PLX_GUID_DEFINED
#define PLX_GUID_DEFINED
struct GUID {
  uint32_t data1;
  uint16_t data2;
  uint16_t data3;
  uint8_t data4[8];
};
#endif

#ifndef PLX_RECT_DEFINED
#define PLX_RECT_DEFINED
// Right and bottom are exclusive.
struct RECT {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};
#endif

static_assert(sizeof(GUID) == 16);
static_assert(sizeof(RECT) == 16);

inline bool IsEqualGuid(const GUID& a, const GUID& b) {
  if (a.data1 != b.data1 || a.data2 != b.data2 || a.data3 != b.data3) return false;
  for (int i = 0; i < 8; ++i) {
    if (a.data4[i] != b.data4[i]) return false;
  }
  return true;
}

inline constexpr GUID CLSID_SurfaceBuilder = {
    0x49BE0814, 0x4606, 0x4468, {0xA9, 0xD3, 0x95, 0x73, 0x6E, 0xDC, 0x91, 0x0B}};
inline constexpr GUID IID_IPlxUnknown = {
    0xC9339D5D, 0xAEFF, 0x4970, {0xB0, 0xFA, 0xF9, 0xD6, 0x84, 0x2E, 0x9D, 0x8D}};
inline constexpr GUID IID_ISurfaceBuilder = {
    0x30C98E58, 0xABA6, 0x448F, {0x88, 0x35, 0x2F, 0x54, 0xC4, 0xA5, 0x43, 0xCD}};
inline constexpr GUID IID_IPelorin = {
    0x704FC983, 0xA9B8, 0x4FCC, {0xB2, 0x9A, 0xAA, 0x5F, 0x97, 0x3C, 0xAD, 0x99}};

// Status codes: negative on failure. A refused call leaves the surface as it
// was. Calls that pass a DirectDraw surface's own failure on answer its code.
inline constexpr int32_t kPelorinOk = 0;
// A format, handle kind, mode or bit count the call does not take.
inline constexpr int32_t kPelorinNotSupported = static_cast<int32_t>(0x81000001);
// A null pointer, a size, pitch, rectangle, flag or header out of range.
inline constexpr int32_t kPelorinInvalidArgument = static_cast<int32_t>(0x81000002);
// An overlay or mask whose format the composition cannot draw.
inline constexpr int32_t kPelorinOverlayFormat = static_cast<int32_t>(0x81000003);
inline constexpr int32_t kPelorinOutOfMemory = static_cast<int32_t>(0x81000004);
// Reordering the chroma planes of a planar 4:2:0 picture failed.
inline constexpr int32_t kPelorinChromaSwapFailed = static_cast<int32_t>(0x82000002);
// A platform service failed (a Quennet bitmap that cannot be read or locked).
inline constexpr int32_t kPelorinFail = static_cast<int32_t>(0x80004005);

// Pixel format of a surface.
enum SurfaceFormat : int32_t {
  SurfaceFormatRgb24 = 1,  // bytes B, G, R
  SurfaceFormatRgb32 = 2,  // bytes B, G, R, alpha
  SurfaceFormatGray8 = 3,  // one byte per pixel (alpha masks)
  SurfaceFormatYv12 = 4,   // planar 4:2:0: Y plane, then V, then U
  SurfaceFormatYuy2 = 5,   // packed 4:2:2: Y0, U, Y1, V
  SurfaceFormatI420 = 6,   // planar 4:2:0: Y, U, V (data import and output only)
};

// Kind of handle for CreateSurfaceFromHandle and ExportHandle.
enum HandleKind : int32_t {
  HandleKindQuennet = 0,      // a bitmap of the Quennet bitmap-tool library
  HandleKindDirectDraw = 1,   // an IDirectDrawSurface7
  HandleKindGlobalBitmap = 2, // a global memory handle holding a packed bitmap
};

// Flags for CreateSurfaceFromHandle. The import always copies the pixels and
// this flag must say so: any flags without it are refused with
// kPelorinInvalidArgument.
inline constexpr uint32_t kPelorinImportCopyPixels = 4;

// Resampling modes for QueueResize, BlitFrom and StretchToMemory.
enum ResizeMode : int32_t {
  ResizeNearest = 0,
  ResizeBilinear = 1,
  ResizeBilinearBackground = 2,  // bilinear, edges fading toward the background
  ResizeAreaAverage = 3,
  ResizeAreaAverageEdge = 4,     // area average with fractional edge coverage
  ResizeBilinearFields = 5,      // bilinear, the two fields of a frame kept apart
  ResizeAreaExact = 6,
  ResizePresetNearest = 0xff00,  // presets for planar 4:2:0 surfaces
  ResizePresetSharpen = 0xff01,
  ResizePresetArea = 0xff02,
};

// The surface description: thirteen 32-bit words, copied in and out whole.
struct PelorinDesc {
  uint32_t cbSize;         // always 52
  int32_t width;
  int32_t height;
  int32_t format;          // SurfaceFormat
  int32_t storage;         // always 4: a memory buffer
  int32_t bitCount;        // 24, 32, 8, 12, 16 for formats 1 to 5
  int32_t pitch;           // bytes per row (the luma row for planar 4:2:0)
  RECT contentRect;        // the part that holds picture content
  int32_t topDown;         // 1: the row at the lowest address is the top row
  int32_t composeInPlace;  // non-zero: Compose draws into the surface itself
};
static_assert(sizeof(PelorinDesc) == 52);

// Colour key value meaning "no key".
inline constexpr uint32_t kPelorinNoColorKey = 0xFF000000u;

namespace Plivox {

// Base of every interface. Objects are destroyed by the Release that takes
// their count to zero, never through an interface pointer's destructor.
struct IPlxUnknown {
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;
  virtual int32_t QueryInterface(const GUID* iid, void** out) = 0;

 protected:
  ~IPlxUnknown() = default;
};

}  // namespace Plivox

struct IPelorin;

// A host's own data object, handed to CreateSurfaceFromData: its first own
// slot answers the address of contiguous pixels laid out as the description
// says. The library only calls it; it keeps no reference.
struct IPelorinDataObject : Plivox::IPlxUnknown {
  virtual void* GetPixels() = 0;

 protected:
  ~IPelorinDataObject() = default;
};

struct ISurfaceBuilder : Plivox::IPlxUnknown {
  // Copies a picture the host holds into a new surface; the handle is only
  // read. flags must hold kPelorinImportCopyPixels. format asks for RGB
  // (SurfaceFormatRgb24 or Rgb32: the surface takes the source's 24 or 32
  // bits), SurfaceFormatYv12, or SurfaceFormatYuy2 (global bitmaps only).
  // Both sides must be at least 4. RGB imports round the size:
  //  - HandleKindGlobalBitmap: a 40-byte header, uncompressed, bottom-up
  //    rows (a negative height is refused). The width is rounded down to a
  //    multiple of 4 and the height down to even: 999x751 gives 996x750.
  //  - HandleKindQuennet: the width is rounded up to a multiple of 4, the
  //    new columns black; the height is kept.
  //  - HandleKindDirectDraw: the size and pitch are kept.
  // A planar 4:2:0 frame of W x H travels in a 24-bit DirectDraw surface or
  // Quennet bitmap of W x H/2. The content rectangle holds the size before
  // rounding.
  virtual int32_t CreateSurfaceFromHandle(void* handle, int32_t kind, int32_t format,
                                          uint32_t flags, IPelorin** out) = 0;
  virtual int32_t CreateSurface(const PelorinDesc* desc, int32_t* bufferSize,
                                IPelorin** out) = 0;
  // Copies the pixels the data object gives, laid out as desc says. Both
  // sides must be at least 4; RGB widths are rounded down to a multiple of 4
  // and RGB heights down to even, as for a global bitmap.
  virtual int32_t CreateSurfaceFromData(const PelorinDesc* desc,
                                        Plivox::IPlxUnknown* dataObject, IPelorin** out) = 0;

 protected:
  ~ISurfaceBuilder() = default;
};

// Threads, per surface: AddRef, Release, QueryInterface, QueueResize and
// QueueConvert may be called from any thread at any time; Flush and the
// running of the queue by any call hold the surface's queue lock, so several
// threads may flush one surface at once and each record runs once, in queue
// order. Everything else runs without that lock, and the caller serialises it
// per surface, against each other and against any flush of that surface: the
// pixel work after a call's own flush (GetBuffer and the address it gives,
// StretchToMemory, BlitFrom, FillRect, Rotate, Clone, Compose, ExportHandle),
// CopyToMemory, and the setters and getters. Surfaces that share one alpha
// mask may be resized on their own threads: the mask follows each resize
// under its own queue lock. Meanwhile the caller holds back the calls that
// read or change the mask without that lock (those on the mask outside the
// first group above, and Clone, Compose and Rotate of the surfaces using it).
struct IPelorin : Plivox::IPlxUnknown {
  virtual int32_t GetDesc(PelorinDesc* out) = 0;
  virtual int32_t GetAspectRatio(int32_t* x, int32_t* y) = 0;
  virtual int32_t SetAspectRatio(int32_t x, int32_t y) = 0;
  virtual int32_t SetComposeInPlace(uint32_t value) = 0;
  virtual int32_t GetComposeInPlace(uint32_t* out) = 0;
  virtual int32_t QueueResize(int32_t width, int32_t height, int32_t keepAspect,
                              int32_t mode) = 0;
  virtual int32_t QueueConvert(int32_t format) = 0;
  // Turns the picture (and its mask) by whole degrees, taken modulo 360.
  // A positive angle turns it clockwise as displayed for planar 4:2:0 and
  // for bottom-up RGB and mask surfaces (topDown 0, as imports from global
  // and Quennet bitmaps are); a top-down RGB or mask surface turns
  // counter-clockwise. 90 and 270 swap the sides; other angles grow the
  // surface to the turned picture's even-sided bounding box, corners black.
  virtual int32_t Rotate(int32_t degrees) = 0;
  virtual int32_t Transform(void* p, uint32_t n, double a, double b, double c, double d,
                            int32_t k) = 0;
  virtual int32_t StretchToMemory(const RECT* srcRect, const RECT* dstRect, void* bits,
                                  int32_t width, int32_t height, int32_t stride,
                                  int32_t mode) = 0;
  virtual int32_t BlitFrom(const RECT* dstRect, IPelorin* src, const RECT* srcRect,
                           int32_t mode) = 0;
  virtual int32_t FillRect(RECT* rect, uint32_t color) = 0;
  // Runs the queue into dst. It sets and clears its output target outside
  // the queue lock, and the copy of a surface with nothing queued takes no
  // lock: the caller serialises CopyToMemory per surface, with any other
  // CopyToMemory and any flush of the same surface.
  virtual int32_t CopyToMemory(void* dst, int32_t stride, int32_t topDown) = 0;
  virtual int32_t ExportHandle(int32_t kind, void** handle, int32_t* created) = 0;
  virtual int32_t GetBuffer(void** bits) = 0;
  virtual int32_t Flush() = 0;
  virtual int32_t Clone(IPelorin** out) = 0;
  virtual int32_t SetColorKey(uint32_t key) = 0;
  virtual int32_t GetColorKey(uint32_t* out) = 0;
  virtual int32_t SetTransparency(uint32_t value) = 0;
  virtual int32_t GetTransparency(uint32_t* out) = 0;
  virtual int32_t SetAlphaMask(IPelorin* mask) = 0;
  virtual int32_t GetAlphaMask(IPelorin** out) = 0;
  virtual int32_t SetSourceRect(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  virtual int32_t GetSourceRect(RECT* out) = 0;
  virtual int32_t SetDestRect(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  virtual int32_t GetDestRect(RECT* out) = 0;
  virtual int32_t GetOverlayCount() = 0;
  virtual int32_t AddOverlay(IPelorin* overlay) = 0;
  virtual int32_t RemoveOverlay(int32_t index) = 0;
  virtual int32_t MoveOverlay(IPelorin* overlay, int32_t newIndex) = 0;
  virtual int32_t FindOverlay(IPelorin* overlay) = 0;
  virtual IPelorin* GetOverlay(int32_t index) = 0;
  virtual int32_t Compose(IPelorin** out) = 0;

 protected:
  ~IPelorin() = default;
};

// The library's one export.
extern "C" PELORIN_EXPORT int32_t CreateObject(const GUID* classId, const GUID* interfaceId,
                                               void** out);
