// Pelorin: in-process image surfaces for a video-editing engine.
//
// This is the one header a host needs. Load the shared library, call
// CreateObject with CLSID_SurfaceBuilder and IID_ISurfaceBuilder, and use the
// builder to make IPelorin surfaces. Every object comes with one reference;
// Release it when done. Every call that hands out an interface pointer
// (CreateObject, QueryInterface, the builder's calls, Clone, Compose,
// GetAlphaMask, GetOverlay) adds a reference that the caller releases. A
// null pointer where a call needs one is refused with kPelorinInvalidArgument
// (CreateSurface's bufferSize may be null), but for QueryInterface's
// identifier, which is tested first: kPelorinNotSupported.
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
// was, except where a call says otherwise. Calls that pass a DirectDraw
// surface's own failure on answer its code.
inline constexpr int32_t kPelorinOk = 0;
// A format, handle kind or interface the call does not take, an import
// source of a depth the asked format does not take (a 16-bit global bitmap
// asked for as RGB), or an operation the surface does not do.
inline constexpr int32_t kPelorinNotSupported = static_cast<int32_t>(0x81000001);
// A null pointer, a size, pitch, rectangle, flag or header out of range, or
// a description's bitCount that is not its format's.
inline constexpr int32_t kPelorinInvalidArgument = static_cast<int32_t>(0x81000002);
// Compose: a target that cannot be brought to a format it draws onto.
inline constexpr int32_t kPelorinOverlayFormat = static_cast<int32_t>(0x81000003);
// Memory for a surface, a buffer, a queue record or a scratch image.
inline constexpr int32_t kPelorinOutOfMemory = static_cast<int32_t>(0x81000004);
// Reordering the chroma planes of a planar 4:2:0 picture failed.
inline constexpr int32_t kPelorinChromaSwapFailed = static_cast<int32_t>(0x82000002);
// A platform service failed (a Quennet bitmap that cannot be read or locked,
// an export that cannot be made), or what was asked for is not there (an
// unknown class, a surface without a mask, an overlay not in the list).
inline constexpr int32_t kPelorinFail = static_cast<int32_t>(0x80004005);

// Pixel format of a surface.
enum SurfaceFormat : int32_t {
  SurfaceFormatRgb24 = 1,  // bytes B, G, R
  SurfaceFormatRgb32 = 2,  // bytes B, G, R, alpha
  SurfaceFormatGray8 = 3,  // one byte per pixel (alpha masks)
  SurfaceFormatYv12 = 4,   // planar 4:2:0: Y plane, then V, then U, at half the
                           // sides and half the pitch (rounded down)
  SurfaceFormatYuy2 = 5,   // packed 4:2:2: Y0, U, Y1, V
  SurfaceFormatI420 = 6,   // planar 4:2:0: Y, U, V (CreateSurfaceFromData and
                           // QueueConvert only; a surface is never format 6)
};

// Kind of handle for CreateSurfaceFromHandle and ExportHandle (which makes
// kinds 1 and 2 only).
enum HandleKind : int32_t {
  HandleKindQuennet = 0,      // a bitmap of the Quennet bitmap-tool library
  HandleKindDirectDraw = 1,   // an IDirectDrawSurface7
  HandleKindGlobalBitmap = 2, // a global memory handle holding a packed bitmap
};

// Flags for CreateSurfaceFromHandle. The import always copies the pixels and
// this flag must say so: any flags without it are refused with
// kPelorinInvalidArgument.
inline constexpr uint32_t kPelorinImportCopyPixels = 4;

// Resampling modes for QueueResize, BlitFrom and StretchToMemory. No value
// is refused: one not listed resizes as ResizeBilinear, and so do the
// presets on RGB surfaces and masks. Edges fade toward black on RGB
// surfaces only: masks and the planes of planar 4:2:0 (and YUY2) pictures
// resize modes 2 to 4 as ResizeBilinear and 5 as bilinear fields. The 24-
// and 32-bit resamplers treat the last column and rows differently, so one
// picture may come out a step apart there, or faded on one and not the
// other, in RGB24 and RGB32 (mode 5 can fade the last rows in RGB32 only).
enum ResizeMode : int32_t {
  ResizeNearest = 0,
  ResizeBilinear = 1,
  ResizeBilinearBackground = 2,  // bilinear, the outermost pixels fading toward black
  ResizeAreaAverage = 3,         // box average when both sides shrink by 2 or more, else as 1
  ResizeAreaAverageEdge = 4,     // as 3, partly covered edge pixels fading; else as 2
  ResizeBilinearFields = 5,      // bilinear, the two fields of a frame kept apart
  ResizeAreaExact = 6,           // exact area average when both sides shrink, else as 3
                                 // (planar 4:2:0: as 1)
  ResizePresetNearest = 0xff00,  // planar 4:2:0: nearest
  ResizePresetSharpen = 0xff01,  // planar 4:2:0: bilinear, the luma from a sharpened copy
  ResizePresetArea = 0xff02,     // planar 4:2:0: exact area when both sides shrink, else
                                 // bilinear
};

// The surface description: thirteen 32-bit words, copied in and out whole.
struct PelorinDesc {
  uint32_t cbSize;         // 52; the library sets it and never reads it
  int32_t width;           // pixels, at least 4
  int32_t height;          // rows, at least 4
  int32_t format;          // SurfaceFormat, 1 to 5
  int32_t storage;         // 4: a memory buffer; the library sets it
  int32_t bitCount;        // 24, 32, 8, 12, 16 for formats 1 to 5
  int32_t pitch;           // bytes per row (planar 4:2:0: the luma row, the width)
  RECT contentRect;        // the part that holds picture content, in picture
                           // rows (row 0 the top, whatever topDown says)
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
  // Both answer the new count.
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;
  // IID_IPlxUnknown and the object's own interface give the same pointer
  // with an added reference; any other identifier, or a null one,
  // kPelorinNotSupported, whatever out is.
  virtual int32_t QueryInterface(const GUID* iid, void** out) = 0;

 protected:
  ~IPlxUnknown() = default;
};

}  // namespace Plivox

struct IPelorin;

// A host's own data object, handed to CreateSurfaceFromData: its first own
// slot answers the address of contiguous pixels laid out as the description
// says. The library only calls that slot, once per import and never through
// QueryInterface; it keeps no reference.
struct IPelorinDataObject : Plivox::IPlxUnknown {
  virtual void* GetPixels() = 0;

 protected:
  ~IPelorinDataObject() = default;
};

struct ISurfaceBuilder : Plivox::IPlxUnknown {
  // Copies a picture the host holds into a new surface; the handle is only
  // read, never kept or freed. flags must hold kPelorinImportCopyPixels.
  // format asks for RGB (SurfaceFormatRgb24 or Rgb32: the surface takes the
  // source's 24 or 32 bits; other depths are not supported),
  // SurfaceFormatYv12, or SurfaceFormatYuy2 (a 16-bit global bitmap only).
  // Both sides must be at least 4; composeInPlace is 1. RGB imports:
  //  - HandleKindGlobalBitmap: a 40-byte header, uncompressed, bottom-up
  //    rows (a negative height is refused) that the block must hold. The
  //    width is rounded down to a multiple of 4 and the height down to even
  //    (999x751 gives 996x750); the rows keep their order, topDown 0.
  //  - HandleKindQuennet: the width is rounded up to a multiple of 4; each
  //    row takes as many of its bitmap row's bytes as both the stride and the
  //    new row hold, so the bitmap's row padding lands in the first new
  //    column (642 wide, 24 bits, stride 1928: row bytes 1926 and 1927) and
  //    the rest is black; the height is kept; topDown 0, the bitmap's last
  //    row first in memory.
  //  - HandleKindDirectDraw: the size and pitch are kept; topDown 1.
  // Global and Quennet RGB imports keep the size before rounding as
  // contentRect, so a width rounded down leaves it reaching past the surface.
  // A planar 4:2:0 frame of W x H is a 12-bit global bitmap, or travels in a
  // 24-bit DirectDraw surface or Quennet bitmap of W x H/2 (topDown 1): its
  // first W x H x 3/2 bytes become the surface's buffer as they lie, so the
  // second chroma plane is read (W x H)/4 bytes after the first.
  // Exports pack the planes, so a frame with an odd side does not come back
  // exactly through an export and an import: its second plane comes back
  // shifted (8 x 5: by 2 bytes, its last 2 lost), and through DirectDraw an
  // odd height comes back one row higher. A YUY2 bitmap keeps its rows in
  // memory order, topDown 0.
  // kPelorinFail when the Quennet library fails, kPelorinOutOfMemory when a
  // global block cannot be locked for the copy.
  virtual int32_t CreateSurfaceFromHandle(void* handle, int32_t kind, int32_t format,
                                          uint32_t flags, IPelorin** out) = 0;
  // Makes a black surface (0 for RGB and masks, luma 16 and chroma 128 for
  // planar 4:2:0 and YUY2). Checked: width and height at least 4; format 1
  // to 5 (else kPelorinNotSupported); bitCount as the format says; for
  // formats 1, 2, 3 and 5 a pitch of at least a row's bytes, kept as given;
  // a buffer below 2^31 bytes; every check but the format's answers
  // kPelorinInvalidArgument. Planar 4:2:0 takes the width as its pitch.
  // cbSize and storage are not checked; an empty contentRect becomes the
  // whole surface, any other is kept, as are topDown and composeInPlace.
  // bufferSize, when not null, receives the buffer's size in bytes once the
  // sides and format have passed, also when the pitch, bitCount or size is
  // then refused (0 for a size that is not positive or does not fit).
  virtual int32_t CreateSurface(const PelorinDesc* desc, int32_t* bufferSize,
                                IPelorin** out) = 0;
  // Copies the pixels that dataObject (an IPelorinDataObject) gives, laid
  // out as desc says: RGB24 or RGB32 (bitCount 24 or 32), planar 4:2:0 in
  // YV12 or I420 order (bitCount 12, width x height x 3/2 bytes in one
  // piece, the planes where a surface's own buffer has them; stored as YV12,
  // pitch the width, topDown 1) or YUY2 (bitCount 16, pitch at least
  // 2 x width, kept); masks are not supported. Both sides must be at least
  // 4. RGB widths are rounded down to a multiple of 4 and heights down to
  // even; the host's rows are read desc->pitch bytes apart
  // (at least a rounded row) into packed rows, and an odd height drops the
  // last row in memory (a bottom-up picture's top row). contentRect becomes
  // the whole surface at its rounded size; topDown (but for planar) and
  // composeInPlace are kept. A null address from the data object:
  // kPelorinInvalidArgument.
  virtual int32_t CreateSurfaceFromData(const PelorinDesc* desc,
                                        Plivox::IPlxUnknown* dataObject, IPelorin** out) = 0;

 protected:
  ~ISurfaceBuilder() = default;
};

// The queue: QueueResize and QueueConvert only append a record and check
// little; a record runs, and its failure appears, at the next call that runs
// the queue: Flush, GetBuffer, CopyToMemory, Clone, Compose, ExportHandle,
// Rotate, Transform, StretchToMemory, BlitFrom and FillRect. A call whose
// queue fails answers that status and does not do its own work.
//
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
  // Copies the description as it is now; the queue does not run.
  virtual int32_t GetDesc(PelorinDesc* out) = 0;
  // The picture's display aspect ratio x:y; 0:0 (the default) means the
  // proportions of its pixel grid. Negative values are refused. Keep-aspect
  // resizes letterbox by it. Every resize of the surface itself resets it to
  // 0:0 (the proportions are then in the pixels), and one to the same size
  // with a ratio set still resamples.
  virtual int32_t GetAspectRatio(int32_t* x, int32_t* y) = 0;
  virtual int32_t SetAspectRatio(int32_t x, int32_t y) = 0;
  // Non-zero: Compose draws onto this surface itself; 0: onto a clone. Any
  // value is stored.
  virtual int32_t SetComposeInPlace(uint32_t value) = 0;
  virtual int32_t GetComposeInPlace(uint32_t* out) = 0;
  // Queues a resize to width x height, each at least 4 (else
  // kPelorinInvalidArgument, nothing queued); keepAspect and mode are not
  // checked. keepAspect non-zero fits the picture at its display proportions
  // (SetAspectRatio), centred, black bands on two sides, and contentRect the
  // picture's rectangle; without it contentRect is the whole surface. The
  // alpha mask follows (nearest, its bands fully transparent). The same size
  // with no aspect ratio changes nothing. A YUY2 surface resizes through
  // planar 4:2:0: a conversion, the resize and a conversion back, and when a
  // step fails it keeps the format it reached (into CopyToMemory's memory
  // the steps run on a copy, and the surface stays YUY2).
  virtual int32_t QueueResize(int32_t width, int32_t height, int32_t keepAspect,
                              int32_t mode) = 0;
  // Queues a conversion; the format is checked when the record runs
  // (kPelorinNotSupported). Conversions run between RGB24, RGB32, planar
  // 4:2:0 and YUY2 (never masks), and from planar 4:2:0 to
  // SurfaceFormatI420, which on the surface itself exchanges the two chroma
  // planes in place (the format still reads SurfaceFormatYv12). As the last
  // record of a CopyToMemory a conversion writes only there (I420: Y, U, V)
  // and the surface keeps its format. The picture stays upright, but the
  // result is labelled bottom-up for RGB and top-down for planar and YUY2,
  // whatever the source was (a top-down RGB32 surface made planar and back
  // comes back bottom-up). An RGB32 surface without a mask keeps its alpha
  // as its mask (255 - alpha); conversions to RGB32 write alpha 0. Made
  // planar, an RGB picture with an odd side is first rescaled to the even
  // sides below, letterboxed and bilinear, for good, also when the
  // conversion writes into CopyToMemory's memory (9 x 7 becomes 8 x 6,
  // contentRect (0, 0, 7, 6)). An odd last column or row, which the
  // pixel-pair converters skip, is black in a new buffer and left as it was
  // in CopyToMemory's memory. Colours follow BT.601 studio range (Y 16-235,
  // chroma 16-239), truncated: Y = ((66 R + 129 G + 25 B) >> 8) + 16, Cb and
  // Cr likewise from 112 B - 74 G - 38 R and 112 R - 94 G - 18 B over the
  // pixels sharing them, plus 128; to RGB by the factors 1.164, 1.596, 0.391,
  // 0.813 and 2.018 (MMX, SSE and SSE2 in 6-bit steps, up to 2 from the
  // portable result). FillRect's planar colour rounds, so it may lie a step
  // from a conversion's.
  virtual int32_t QueueConvert(int32_t format) = 0;
  // Turns the picture (and its mask) by whole degrees, taken modulo 360.
  // A positive angle turns it clockwise as displayed for top-down planar
  // 4:2:0 and for bottom-up RGB and mask surfaces (topDown 0, as imports
  // from global and Quennet bitmaps are); a bottom-up planar or a top-down
  // RGB or mask surface turns counter-clockwise (a planar 8 x 6 made with
  // topDown 0: its top-left pixel lands at (0, 7) after 90). topDown is
  // kept. 90 and 270 swap the sides; other angles grow the surface to the
  // turned picture's bounding box, each side rounded up to even, the
  // picture centred and the corners black. contentRect turns as for a
  // clockwise turn at 90, 180 and 270 and stays as it was at other angles.
  // YUY2 surfaces are not supported.
  virtual int32_t Rotate(int32_t degrees) = 0;
  // Not carried out: kPelorinInvalidArgument for a null p or a negative a or
  // c, else kPelorinNotSupported; nothing changes.
  virtual int32_t Transform(void* p, uint32_t n, double a, double b, double c, double d,
                            int32_t k) = 0;
  // Resamples srcRect of the surface (null: all of it) into dstRect (null:
  // all) of caller memory holding a width x height image in the surface's
  // own format and row order: RGB, a mask, or planar 4:2:0 (Y, then V, then
  // U, chroma rows stride/2 apart, U (stride x height)/4 bytes after V as in
  // a surface's own buffer); YUY2 is not supported. Both rectangles count
  // rows as they lie in memory (from the bottom of the picture on a
  // bottom-up RGB surface); nothing outside dstRect is written. stride is in
  // bytes and must hold a row; 0 or less means the natural pitch (RGB and
  // masks padded to 4 bytes, planar the width), rows still running downward
  // from bits. A rectangle outside its image is refused; one narrower or
  // lower than 2 pixels does nothing and answers 0.
  virtual int32_t StretchToMemory(const RECT* srcRect, const RECT* dstRect, void* bits,
                                  int32_t width, int32_t height, int32_t stride,
                                  int32_t mode) = 0;
  // Resamples srcRect of src (null: all of it) into dstRect of this surface
  // (null: all of it), both in picture rows (row 0 the top). This surface is
  // RGB, a mask or planar 4:2:0 (YUY2 is not supported). src is brought into
  // this surface's family first, for good, even if srcRect is then refused: an
  // RGB source becomes planar 4:2:0 for a planar surface, a planar one RGB24
  // for an RGB surface; any other mismatch (YUY2, or a mask with anything but
  // a mask) is not supported. A rectangle outside its surface is refused;
  // one narrower or lower than 2 pixels does nothing and answers 0.
  // contentRect grows to hold dstRect. src may be this surface.
  virtual int32_t BlitFrom(const RECT* dstRect, IPelorin* src, const RECT* srcRect,
                           int32_t mode) = 0;
  // Fills rect (picture rows; null: the whole surface) with color and grows
  // contentRect to hold it. Planar 4:2:0 reads color as 0x00RRGGBB but puts
  // Cb in the V plane and Cr in the U plane, so only greys come out as
  // given. RGB stores bits 16-23 in a pixel's first (blue) byte, 8-15 in
  // green and 0-7 in red (pass 0x00BBGGRR), and RGB32 alpha becomes 0. On a
  // bottom-up RGB surface the caller's rect is rewritten in place into
  // buffer rows. A rect outside the surface is refused; one narrower or
  // lower than 2 pixels does nothing and answers 0; after those checks masks
  // and YUY2 surfaces answer kPelorinNotSupported and nothing changes.
  virtual int32_t FillRect(RECT* rect, uint32_t color) = 0;
  // Runs the queue into dst: rows stride bytes apart (at least 1, planar
  // 4:2:0 too), top row first when topDown is 1 (planar: in every plane); a
  // stride below the row cuts each row. The image has the surface's format
  // after the queue; planar output is Y (stride x height bytes), then V,
  // then U, each height/2 rows of stride/2 bytes (halves rounded down) right
  // after the plane before it, or Y, U, V when the last queued record is a
  // conversion to SurfaceFormatI420. The records before the last run on the
  // surface itself (of two queued conversions, the first converts it); the
  // last queued record writes straight into dst: a resize writes its new
  // size there while the surface keeps its own and its aspect ratio, and
  // rewrites contentRect to where the picture lies in dst (which may reach
  // past the surface's own sides). A row gets at most the image's width x
  // bytes per pixel (the surface's own rows, padding included, when its
  // image goes out unchanged) and the rest of the stride keeps the host's
  // bytes, but for a planar resize that resamples, which makes every byte
  // of dst outside the picture black (luma 16, chroma 128). With nothing
  // queued (after a refused QueueResize too) the surface is written at its
  // own size. When an earlier record fails, dst is not written and the last
  // record stays queued.
  // CopyToMemory sets and clears its output target outside the queue lock,
  // and the copy of a surface with nothing queued takes no lock: the caller
  // serialises CopyToMemory per surface, with any other CopyToMemory and any
  // flush of the same surface.
  virtual int32_t CopyToMemory(void* dst, int32_t stride, int32_t topDown) = 0;
  // Runs the queue and hands the pixels out as a new object that the caller
  // owns; created is set to 1 to say so (nothing is written on failure).
  //  - HandleKindGlobalBitmap: a global memory block (free it with
  //    GlobalFree) holding a 40-byte bitmap header, height positive, then the
  //    pixels, biCompression 0 and no palette (biClrUsed 0): RGB and masks
  //    (8 bits) in rows padded to 4 bytes, bottom row first; planar 4:2:0 as
  //    12 bits, Y, V, U packed as CopyToMemory lays them, top row first; YUY2
  //    in rows of 2 x width in the surface's own order.
  //  - HandleKindDirectDraw: the IDirectDrawSurface7 pointer itself, with
  //    one reference (Release it): RGB at its bit count, top row first;
  //    planar 4:2:0 as a 24-bit surface of width x (height + 1)/2 holding
  //    the packed frame's bytes one after the other. Masks and YUY2:
  //    kPelorinFail.
  // Other kinds (HandleKindQuennet too): kPelorinNotSupported. An export
  // that cannot be made: kPelorinFail.
  virtual int32_t ExportHandle(int32_t kind, void** handle, int32_t* created) = 0;
  // Runs the queue and gives the address of the surface's own pixels, laid
  // out as GetDesc then says (planar 4:2:0: Y, V at pitch x height, U
  // (pitch x height)/4 bytes after V), which the host may read and write. It
  // stays valid until a call that may replace the buffer (one that runs a
  // queued record, Rotate, Compose on it or with it as an overlay, a
  // BlitFrom that reads it) or the last Release.
  virtual int32_t GetBuffer(void** bits) = 0;
  // Runs every queued record in order, also after a failure, and empties the
  // queue. A failed record leaves the surface as it was (a YUY2 resize aside,
  // see QueueResize). Answers the first failure, else 0.
  virtual int32_t Flush() = 0;
  // Runs the queue and makes a new surface with this one's description,
  // pixels, aspect ratio, source and destination rectangles and a copy of its
  // mask; not its colour key, transparency or overlays. When the mask cannot
  // be copied, nothing is handed out and that status is answered.
  virtual int32_t Clone(IPelorin** out) = 0;
  // The key of this surface as an overlay drawn without a mask: 0x00RRGGBB,
  // or kPelorinNoColorKey (the default) for none; any value is stored.
  // Overlay pixels whose planar samples equal the key's are left out; the
  // key is taken as Y = 16 + 0.299 R + 0.587 G + 0.114 B with full-range
  // chroma, which conversions from RGB do not produce: of an RGB overlay's
  // colours, in practice only black matches. Its Cb is compared with the
  // first chroma plane (V), where FillRect puts Cb, and its Cr with the
  // second.
  virtual int32_t SetColorKey(uint32_t key) = 0;
  virtual int32_t GetColorKey(uint32_t* out) = 0;
  // The transparency t of this surface as an overlay drawn without a mask:
  // 0 opaque (the default) to 256 invisible, larger values refused; a drawn
  // luma sample becomes ((256 - t) * overlay + t * target) >> 8; a chroma
  // sample is blended so for each drawn pixel of its 2 x 2 block, but with
  // SSE2, within a row's groups of eight drawn pixels, once per pair: at
  // t = 128, chroma 200 and 60 over black (128) come out 195 and 64, or 182
  // and 77 with SSE2, where one blend would give 164 and 94.
  virtual int32_t SetTransparency(uint32_t value) = 0;
  virtual int32_t GetTransparency(uint32_t* out) = 0;
  // Gives this surface an alpha mask, a SurfaceFormatGray8 surface (a byte
  // of 0 shows this surface as an overlay, 255 keeps what lies under it),
  // taking a reference and releasing the previous mask. A null mask, another
  // format, or a mask whose own masks lead back here is refused
  // (kPelorinInvalidArgument). Any size is taken: Compose reads it at the
  // overlay's sourceRect and refuses the overlay (kPelorinInvalidArgument)
  // when the mask does not hold that rectangle. The mask follows this
  // surface's resizes and turns.
  virtual int32_t SetAlphaMask(IPelorin* mask) = 0;
  // The mask with an added reference that the caller releases; without one,
  // null and kPelorinFail.
  virtual int32_t GetAlphaMask(IPelorin** out) = 0;
  // The part of this surface drawn when it is composed as an overlay. A
  // negative left or top, or a right or bottom past the surface, is refused.
  // Empty (the default): the overlay draws black.
  virtual int32_t SetSourceRect(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  virtual int32_t GetSourceRect(RECT* out) = 0;
  // Where that part lands on the composed surface: a negative left or top is
  // refused; the rest is cut to the target when drawn. Empty (the default):
  // the overlay is not drawn and Compose answers kPelorinInvalidArgument.
  virtual int32_t SetDestRect(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  virtual int32_t GetDestRect(RECT* out) = 0;
  // The number of entries in the overlay list, which Compose draws in index
  // order (a count, not a status). Each entry holds a reference; one surface
  // may stand in the list more than once.
  virtual int32_t GetOverlayCount() = 0;
  // Appends overlay with a reference of its own; null or this surface itself
  // is refused.
  virtual int32_t AddOverlay(IPelorin* overlay) = 0;
  // Releases and removes the entry at index (outside the list:
  // kPelorinInvalidArgument).
  virtual int32_t RemoveOverlay(int32_t index) = 0;
  // Moves the first entry equal to overlay to newIndex (past the end: last;
  // negative: kPelorinInvalidArgument); kPelorinFail when it is not in the
  // list.
  virtual int32_t MoveOverlay(IPelorin* overlay, int32_t newIndex) = 0;
  // The index of the first entry equal to overlay, or -1.
  virtual int32_t FindOverlay(IPelorin* overlay) = 0;
  // The entry at index with an added reference that the caller releases;
  // null for an index outside the list.
  virtual IPelorin* GetOverlay(int32_t index) = 0;
  // Draws every overlay onto this surface (composeInPlace non-zero) or onto
  // a clone, and hands that target out (with no overlays: this surface with
  // an added reference). A target other than planar 4:2:0 or YUY2 becomes
  // planar 4:2:0 for good (a mask cannot: kPelorinOverlayFormat), and each
  // overlay is converted for good to the target's format; an RGB32 overlay
  // without a mask then gets its alpha as mask, so its key and transparency
  // go unused. An overlay with a mask is drawn through it; one without, with
  // its key and transparency on a planar target and not at all on YUY2. Its
  // sourceRect, scaled nearest to destRect's size when they differ, lands at
  // destRect cut to the target. Every overlay that can be drawn is; the
  // answer is the first failure (a failed conversion answers its own
  // status), and *out is then null: a clone is dropped, an in-place target
  // keeps what was drawn. Once the target is made the list is emptied,
  // after a failure too.
  virtual int32_t Compose(IPelorin** out) = 0;

 protected:
  ~IPelorin() = default;
};

// The library's one export: makes the builder. classId must be
// CLSID_SurfaceBuilder (else kPelorinFail) and interfaceId IID_ISurfaceBuilder
// or IID_IPlxUnknown (else kPelorinNotSupported).
extern "C" PELORIN_EXPORT int32_t CreateObject(const GUID* classId, const GUID* interfaceId,
                                               void** out);
