// DirectDraw 7, as this platform provides it: a DirectDraw object that
// makes off-screen surfaces in system memory, and surfaces that describe,
// lock and unlock their pixels. A surface's pitch may exceed its row.
#pragma once

#include <cstdint>

#include "plxtypes/plxtypes.h"

using HRESULT = int32_t;

inline constexpr HRESULT DD_OK = 0;
inline constexpr HRESULT DDERR_GENERIC = static_cast<HRESULT>(0x80004005);
inline constexpr HRESULT DDERR_INVALIDPARAMS = static_cast<HRESULT>(0x80070057);
inline constexpr HRESULT DDERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
inline constexpr HRESULT DDERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001);
inline constexpr HRESULT DDERR_NOINTERFACE = static_cast<HRESULT>(0x80004002);
inline constexpr HRESULT DDERR_SURFACEBUSY = static_cast<HRESULT>(0x887601AE);
inline constexpr HRESULT DDERR_SURFACELOST = static_cast<HRESULT>(0x887601C2);
inline constexpr HRESULT DDERR_NOTLOCKED = static_cast<HRESULT>(0x887602E6);

inline constexpr uint32_t DDSD_CAPS = 0x00000001;
inline constexpr uint32_t DDSD_HEIGHT = 0x00000002;
inline constexpr uint32_t DDSD_WIDTH = 0x00000004;
inline constexpr uint32_t DDSD_PITCH = 0x00000008;
inline constexpr uint32_t DDSD_LPSURFACE = 0x00000800;
inline constexpr uint32_t DDSD_PIXELFORMAT = 0x00001000;

inline constexpr uint32_t DDSCAPS_OFFSCREENPLAIN = 0x00000040;
inline constexpr uint32_t DDSCAPS_SYSTEMMEMORY = 0x00000800;

inline constexpr uint32_t DDPF_RGB = 0x00000040;
inline constexpr uint32_t DDSCL_NORMAL = 0x00000008;
inline constexpr uint32_t DDLOCK_WAIT = 0x00000001;

inline constexpr GUID IID_IDirectDraw7 = {
    0x15E65EC0, 0x3B9C, 0x11D2, {0xB9, 0x2F, 0x00, 0x60, 0x97, 0x97, 0xEA, 0x5B}};

struct DDPIXELFORMAT {
  uint32_t dwSize;  // sizeof(DDPIXELFORMAT)
  uint32_t dwFlags;
  uint32_t dwFourCC;
  uint32_t dwRGBBitCount;
  uint32_t dwRBitMask;
  uint32_t dwGBitMask;
  uint32_t dwBBitMask;
  uint32_t dwRGBAlphaBitMask;
};

struct DDSCAPS2 {
  uint32_t dwCaps;
  uint32_t dwCaps2;
  uint32_t dwCaps3;
  uint32_t dwCaps4;
};

// Every call that takes one checks dwSize against sizeof(DDSURFACEDESC2).
struct DDSURFACEDESC2 {
  uint32_t dwSize;
  uint32_t dwFlags;
  uint32_t dwHeight;
  uint32_t dwWidth;
  int32_t lPitch;
  uint32_t dwBackBufferCount;
  uint32_t dwMipMapCount;
  uint32_t dwAlphaBitDepth;
  uint32_t dwReserved;
  void* lpSurface;  // from Lock; with DDSD_LPSURFACE, caller memory at creation
  uint64_t ddckCKDestOverlay;
  uint64_t ddckCKDestBlt;
  uint64_t ddckCKSrcOverlay;
  uint64_t ddckCKSrcBlt;
  DDPIXELFORMAT ddpfPixelFormat;
  DDSCAPS2 ddsCaps;
  uint32_t dwTextureStage;
};

struct IDirectDrawSurface7 {
  virtual HRESULT QueryInterface(const GUID* iid, void** out) = 0;
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;
  virtual HRESULT GetSurfaceDesc(DDSURFACEDESC2* desc) = 0;
  // Only whole-surface locks (rect null); one lock at a time.
  virtual HRESULT Lock(RECT* rect, DDSURFACEDESC2* desc, uint32_t flags, void* event) = 0;
  virtual HRESULT Unlock(RECT* rect) = 0;

 protected:
  ~IDirectDrawSurface7() = default;
};

struct IDirectDraw7 {
  virtual HRESULT QueryInterface(const GUID* iid, void** out) = 0;
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;
  virtual HRESULT SetCooperativeLevel(void* window, uint32_t flags) = 0;
  // Off-screen RGB surfaces: DDSD_CAPS, DDSD_WIDTH and DDSD_HEIGHT needed;
  // DDSD_PIXELFORMAT (8, 16, 24 or 32 bits; 32 when absent); DDSD_PITCH
  // chooses the pitch (any positive value, so a test can describe a broken
  // surface); DDSD_LPSURFACE with DDSD_PITCH lays the surface over caller
  // memory, which it never frees.
  virtual HRESULT CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** out,
                                void* outer) = 0;

 protected:
  ~IDirectDraw7() = default;
};

inline namespace plx {
// driver must be null (the display driver); iid must be IID_IDirectDraw7.
PLX_PLATFORM_API HRESULT DirectDrawCreateEx(const GUID* driver, void** out, const GUID* iid,
                                            void* outer);
}  // namespace plx
