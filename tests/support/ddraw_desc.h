// The request for an off-screen RGB DirectDraw surface, as tests make one.
#pragma once

#include <cstdint>
#include <cstring>

#include "ddraw7/ddraw7.h"

namespace pelorin::test {

inline DDSURFACEDESC2 RgbSurfaceRequest(uint32_t width, uint32_t height, uint32_t bits) {
  DDSURFACEDESC2 d;
  std::memset(&d, 0, sizeof d);
  d.dwSize = sizeof d;
  d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
  d.dwWidth = width;
  d.dwHeight = height;
  d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  d.ddpfPixelFormat = DDPIXELFORMAT{sizeof(DDPIXELFORMAT), DDPF_RGB, 0, bits, 0xFF0000, 0xFF00,
                                    0xFF, 0};
  return d;
}

}  // namespace pelorin::test
