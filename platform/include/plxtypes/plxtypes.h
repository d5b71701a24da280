// The Windows value records the platform services share. The library's
// public header defines the same records under the same guards, so either
// may be included first.
#pragma once

#include <cstdint>

#if defined(__GNUC__)
#define PLX_PLATFORM_API __attribute__((visibility("default")))
#else
#define PLX_PLATFORM_API
#endif

// The services are C++ functions in this namespace, so the library's
// symbols never collide with a host's own C functions of the same names
// (a real Windows layer, Ostrel or Quennet). The namespace is inline: code
// written for the real services calls them unqualified as before, and a host
// that has functions of the same names beside ours calls plx::GlobalAlloc.
inline namespace plx {}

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
