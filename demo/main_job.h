// The demo host's main job: the road of one request and the overlay work
// after it, on an imported picture. Its geometry is shared with the demo's
// end-to-end test, which checks the written files against it.
#pragma once

#include <cstdint>
#include <string>

#include "pelorin/pelorin.h"
#include "plxwin/plxwin.h"

namespace demo {

// The letterboxed frame the picture is queued into: planar 4:2:0, square,
// so a 4:3 picture gets bands above and below.
inline constexpr int32_t kFrameSide = 320;

// The badge: an RGB32 disc with alpha, drawn through the mask made from its
// alpha, scaled from kBadgeSide to the destination rectangle.
inline constexpr int32_t kBadgeSide = 64;
inline constexpr int32_t kBadgeRadius = 28;
inline constexpr RECT kBadgeDest = {32, 72, 128, 168};
// Inside the disc: B, G, R, A.
inline constexpr uint8_t kBadgeInside[4] = {40, 40, 230, 255};
// Outside it, hidden by the mask: the disc's own colour, transparent. Planar
// 4:2:0 keeps one chroma sample for each 2x2 block, so along the disc's edge
// the badge's chroma averages its inside with its outside; an outside of any
// other colour would show there through the chroma the mask lets in.
inline constexpr uint8_t kBadgeOutside[4] = {40, 40, 230, 0};

// The frame: a planar 4:2:0 overlay, black (the colour key) except for a
// bright frame kFrameBorder pixels wide, drawn at transparency
// kFrameTransparency through the key black.
inline constexpr int32_t kRingWidth = 96;
inline constexpr int32_t kRingHeight = 48;
inline constexpr int32_t kRingBorder = 6;
inline constexpr uint8_t kRingLuma = 235;
inline constexpr uint32_t kRingKey = 0x00000000;
inline constexpr uint32_t kRingTransparency = 64;
inline constexpr RECT kRingDest = {192, 200, 288, 248};

// The non-right turn.
inline constexpr int32_t kTurnDegrees = 30;

// Writes a packed global bitmap as a BMP file.
using WriteBmpFn = bool (*)(const std::string& path, HGLOBAL block);

// Runs the main job on `picture` (an imported RGB surface, left as it was)
// and writes stem + "_letterbox.bmp", "_rotated90.bmp", "_rotated30.bmp"
// and "_composed.bmp". Prints each step and its time; false on a failure.
bool RunMainJob(ISurfaceBuilder* builder, IPelorin* picture, const std::string& stem,
                WriteBmpFn writeBmp);

}  // namespace demo
