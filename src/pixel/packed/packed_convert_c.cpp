// Portable progressive converters from packed 4:2:2.

#include "pixel/core/copy.h"
#include "pixel/packed/packed_convert.h"
#include "pixel/packed/packed_rows.h"

namespace pelorin {

// Converts packed 4:2:2 images, where four bytes carry two luma samples and one shared U and V, to
// planar 4:2:0, to another byte order or to RGB in portable code. Apart from a closing plane copy,
// each converter either instantiates a row template, with Progressive as row policy and lane types
// telling where Y, U and V sit, or forwards to a sibling whose byte movement is identical. The
// functions keep no state and need no call order. Arguments, including zero or negative ones, go
// on unchecked, so their meaning is settled by the callees.
void ConvertYuy2ToYuv420C(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                          int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  PackedToYuv420<Progressive, Yuy2Lanes>(dstY, dstU, dstV, dstStrideY, dstStrideUV, src,
                                             srcStride, width, height);
}

// A group is U Y0 V Y1, so bytes 10 20 30 40 give U=10, V=30 and luma 20, 40. Only the lane type
// separates this from the Yuy2 converter; the wrong one would send chroma into the luma plane.
// ConvertVyuyToYuv420C runs through here too, so a change affects both orders.
void ConvertUyvyToYuv420C(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                          int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  PackedToYuv420<Progressive, UyvyLanes>(dstY, dstU, dstV, dstStrideY, dstStrideUV, src,
                                             srcStride, width, height);
}

// Reuses the Yuy2 reader by crossing the two chroma pointers. For the group 16 90 17 240 the
// callee takes 90 as U and writes it through its dstU, which is this caller's dstV. The exchange
// works because both chroma planes share the single dstStrideUV.
void ConvertYvyuToYuv420C(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                          int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  // The byte Yuy2 calls U holds V here.
  ConvertYuy2ToYuv420C(dstY, dstV, dstU, dstStrideY, dstStrideUV, src, srcStride, width, height);
}

// Crosses the chroma pointers just as the Yvyu version does, but on top of the Uyvy reader, since
// luma sits in the second and fourth bytes here. Passing dstU and dstV straight through would swap
// the colour planes.
void ConvertVyuyToYuv420C(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                          int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  // The byte Uyvy calls U holds V here.
  ConvertUyvyToYuv420C(dstY, dstV, dstU, dstStrideY, dstStrideUV, src, srcStride, width, height);
}

// Exchanges the second and fourth bytes of each group: 10 20 30 40 becomes 10 40 30 20.
// ConvertYvyuToYuy2C depends on this staying a pure exchange.
void ConvertYuy2ToYvyuC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                        uint32_t width, int32_t height) {
  PackedToPacked<Progressive, Yuy2Lanes, YvyuLanes>(dst, dstStride, src, srcStride,
                                                                    width, height);
}

// Swaps the neighbours in each byte pair: 10 20 30 40 becomes 20 10 40 30.
void ConvertYuy2ToUyvyC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                        uint32_t width, int32_t height) {
  PackedToPacked<Progressive, Yuy2Lanes, UyvyLanes>(dst, dstStride, src, srcStride,
                                                                    width, height);
}

// Rotates each group right by one, bringing V to the front: 10 20 30 40 becomes 40 10 20 30.
// Unlike the exchanges this does not undo itself; the way back is the left rotation used by
// ConvertVyuyToYuy2C.
void ConvertYuy2ToVyuyC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                        uint32_t width, int32_t height) {
  PackedToPacked<Progressive, Yuy2Lanes, VyuyLanes>(dst, dstStride, src, srcStride,
                                                                    width, height);
}

// Rotates each group left by one: U Y0 V Y1 as 10 20 30 40 becomes 20 30 40 10.
void ConvertUyvyToYvyuC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                        uint32_t width, int32_t height) {
  PackedToPacked<Progressive, UyvyLanes, YvyuLanes>(dst, dstStride, src, srcStride,
                                                                    width, height);
}

// Exchanges the first and third bytes and leaves luma in place: 10 20 30 40 becomes 30 20 10 40.
void ConvertUyvyToVyuyC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                        uint32_t width, int32_t height) {
  PackedToPacked<Progressive, UyvyLanes, VyuyLanes>(dst, dstStride, src, srcStride,
                                                                    width, height);
}

// The callee mistakes V for U, yet the bytes land correctly: 10 40 30 20 comes back as 10 20 30
// 40.
void ConvertYvyuToYuy2C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                        uint32_t width, int32_t height) {
  // Exchanging U and V is its own inverse.
  ConvertYuy2ToYvyuC(dst, dstStride, src, srcStride, width, height);
}

void ConvertUyvyToYuy2C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                        uint32_t width, int32_t height) {
  // Swapping within 16-bit halves is its own inverse.
  ConvertYuy2ToUyvyC(dst, dstStride, src, srcStride, width, height);
}

// Borrows the left rotation, which takes V Y0 U Y1 as 40 10 20 30 to 10 20 30 40.
// ConvertYuy2ToVyuyC cannot stand in for it, because that rotates the other way.
void ConvertVyuyToYuy2C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                        uint32_t width, int32_t height) {
  // The same rotation of the four bytes.
  ConvertUyvyToYvyuC(dst, dstStride, src, srcStride, width, height);
}

void ConvertVyuyToUyvyC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                        uint32_t width, int32_t height) {
  // Exchanging U and V.
  ConvertUyvyToVyuyC(dst, dstStride, src, srcStride, width, height);
}

void ConvertYuy2ToRgb32C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height) {
  // Both pixels of a group are built from the same U and V with their own Y. At four bytes a pixel
  // a row doubles in size: 720 pixels go from 1440 to 2880 bytes, and dst must have that room.
  PackedToRgb<Progressive, Yuy2Lanes, Rgb32Pixels>(dst, dstStride, src, srcStride,
                                                                   width, height);
}

void ConvertYuy2ToRgb24C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height) {
  // Three bytes a pixel make a 720-pixel row 2160 bytes before any stride padding.
  PackedToRgb<Progressive, Yuy2Lanes, Rgb24Pixels>(dst, dstStride, src, srcStride,
                                                                   width, height);
}

void ConvertYuy2ToRgb565C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  // Sixteen bits hold five, six and five bits of colour, so precision is lost, while a row keeps
  // the source's two bytes per pixel.
  PackedToRgb<Progressive, Yuy2Lanes, Rgb565Pixels>(dst, dstStride, src, srcStride,
                                                                    width, height);
}

void ConvertYuy2ToRgb555C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  // Green gets five bits here against six in 565, so the two layouts share a size but cannot be
  // read as one another.
  PackedToRgb<Progressive, Yuy2Lanes, Rgb555Pixels>(dst, dstStride, src, srcStride,
                                                                    width, height);
}

void ConvertUyvyToRgb32C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height) {
  // The pixel writer is the one the Yuy2 converter uses; only the place each sample is read from
  // changes.
  PackedToRgb<Progressive, UyvyLanes, Rgb32Pixels>(dst, dstStride, src, srcStride,
                                                                   width, height);
}

void ConvertUyvyToRgb24C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height) {
  PackedToRgb<Progressive, UyvyLanes, Rgb24Pixels>(dst, dstStride, src, srcStride,
                                                                   width, height);
}

void ConvertUyvyToRgb565C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  PackedToRgb<Progressive, UyvyLanes, Rgb565Pixels>(dst, dstStride, src, srcStride,
                                                                    width, height);
}

void ConvertUyvyToRgb555C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  PackedToRgb<Progressive, UyvyLanes, Rgb555Pixels>(dst, dstStride, src, srcStride,
                                                                    width, height);
}

void ConvertYvyuToRgb32C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height) {
  // Interleaved RGB has no separate U and V destinations to cross over, so the 4:2:0 shortcut is
  // unavailable and the lane type itself has to carry the exchanged chroma order. Reading with
  // Yuy2Lanes would swap the two chroma values and shift the colours.
  PackedToRgb<Progressive, YvyuLanes, Rgb32Pixels>(dst, dstStride, src, srcStride,
                                                                   width, height);
}

void ConvertYvyuToRgb24C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height) {
  PackedToRgb<Progressive, YvyuLanes, Rgb24Pixels>(dst, dstStride, src, srcStride,
                                                                   width, height);
}

void ConvertYvyuToRgb565C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  PackedToRgb<Progressive, YvyuLanes, Rgb565Pixels>(dst, dstStride, src, srcStride,
                                                                    width, height);
}

void ConvertYvyuToRgb555C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  PackedToRgb<Progressive, YvyuLanes, Rgb555Pixels>(dst, dstStride, src, srcStride,
                                                                    width, height);
}

void ConvertVyuyToRgb32C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height) {
  // As with Yvyu, the chroma order has to come from the lanes; UyvyLanes would find luma correctly
  // but confuse U with V.
  PackedToRgb<Progressive, VyuyLanes, Rgb32Pixels>(dst, dstStride, src, srcStride,
                                                                   width, height);
}

void ConvertVyuyToRgb24C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                         uint32_t width, int32_t height) {
  PackedToRgb<Progressive, VyuyLanes, Rgb24Pixels>(dst, dstStride, src, srcStride,
                                                                   width, height);
}

void ConvertVyuyToRgb565C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  PackedToRgb<Progressive, VyuyLanes, Rgb565Pixels>(dst, dstStride, src, srcStride,
                                                                    width, height);
}

void ConvertVyuyToRgb555C(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          uint32_t width, int32_t height) {
  PackedToRgb<Progressive, VyuyLanes, Rgb555Pixels>(dst, dstStride, src, srcStride,
                                                                    width, height);
}

void ConvertUyvyToUyvyC(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                        uint32_t width, int32_t height) {
  // The copy counts bytes while width counts pixels, hence the doubling: 720 pixels are 1440
  // bytes. The product is 32-bit unsigned and would wrap from a width of 2147483648.
  CopyPlaneC(dst, dstStride, src, srcStride, 2 * width, height);
}

}  // namespace pelorin
