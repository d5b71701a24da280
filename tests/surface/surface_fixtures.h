// Small helpers the surface tests share.
#pragma once

#include <cstdint>
#include <cstring>

#include "pelorin/pelorin.h"
#include "surface/surface_buffer.h"

namespace pelorin::surface_test {

inline int32_t BitCountOf(int32_t format) {
  switch (format) {
    case 1: return 24;
    case 2: return 32;
    case 3: return 8;
    case 4: return 12;
    case 5: return 16;
    default: return 0;
  }
}

inline int32_t BytesPerPixelOf(int32_t format) {
  switch (format) {
    case 1: return 3;
    case 2: return 4;
    case 5: return 2;
    default: return 1;
  }
}

inline PelorinDesc Desc(int32_t format, int32_t width, int32_t height, int32_t pitch = -1,
                        int32_t topDown = 1) {
  PelorinDesc d;
  std::memset(&d, 0, sizeof d);
  d.cbSize = 52;
  d.width = width;
  d.height = height;
  d.format = format;
  d.storage = kStorageMemory;
  d.bitCount = BitCountOf(format);
  d.pitch = pitch >= 0 ? pitch : width * BytesPerPixelOf(format);
  d.topDown = topDown;
  return d;
}

// A blank surface through the surface-level creator; null on failure.
inline CPelorinBuffer* MakeSurface(const PelorinDesc& d) {
  CPelorinBuffer* s = nullptr;
  return CreateBlankBuffer(&d, nullptr, &s) == kPelorinOk ? s : nullptr;
}

// What a surface says of itself now.
inline PelorinDesc DescOf(IPelorin* s) {
  PelorinDesc d{};
  s->GetDesc(&d);
  return d;
}

inline bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Byte i of a surface buffer in the patterned fixture.
inline uint8_t PatternByte(size_t i) { return static_cast<uint8_t>(i * 7 + (i >> 8) * 13 + 1); }

inline void FillPattern(CPelorinBuffer* s) {
  for (int32_t i = 0; i < s->BufferSize(); ++i) s->Buffer()[i] = PatternByte(i);
}

}  // namespace pelorin::surface_test
