// Scalar models of the MMX and SSE converters from planar 4:2:0, NV12, YUY2
// and UYVY (and of the portable NV12 converters), written from their rules,
// so that each member can be checked bit for bit against what it must
// write the moment it exists.
//
// Every model takes its member's own argument list and writes exactly the
// bytes the member writes, nothing else; it reads only the bytes the member
// may read. The models share one piece of code per arithmetic: the two
// YUV-to-RGB arithmetics, the rounding and the truncating averages, and one
// walker per family with the member's policies (group size, the averages
// inside groups, the colour arithmetic inside groups). Pixel pairs after
// the last full group always take the portable member's computation.
//
// Heights below a member's minimum give its portable twin's choice: no
// blending at all, the frame converted as the progressive member of the
// same instruction set converts it (the MMX one for an SSE member: the same
// groups and arithmetic); no row outside the image is touched. The Nv12
// deinterlacing members at a negative height of 4 rows or more blend their
// luma plane walking upward, and their U, V plane is the portable twin's:
// at |height| rounded up to 16 rows, its rows flipped.
//
// Only raw pointers and strides cross this interface, so any harness can
// drive the models.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "support/formats.h"

namespace pelorin::test::models {

// ---------------------------------------------------------------------------
// Arithmetic.

struct Bgr {
  uint8_t b, g, r;
  bool operator==(const Bgr&) const = default;
};

// The table arithmetic: 13-bit products, arithmetic shift, clamp; the
// portable members and the pixel pairs left over by the SIMD members.
Bgr TableBgr(uint8_t y, uint8_t u, uint8_t v);

// The six-bit arithmetic step by step in signed 16-bit lanes: saturating
// subtracts and sums, the low half of each product, arithmetic shift by 6,
// unsigned saturation to a byte. The groups of every SIMD member.
Bgr SixBitBgr(uint8_t y, uint8_t u, uint8_t v);

enum class Colour { Table, SixBit };
Bgr ToBgr(Colour colour, uint8_t y, uint8_t u, uint8_t v);

// Averages of the deinterlacing filters. Rounding: the portable members
// and the byte average of the SSE instruction sets. Truncating: the MMX
// members, every byte halved (low bit dropped) before it is added.
enum class Averaging { Rounding, Truncating };

inline uint8_t Average(Averaging a, uint8_t x, uint8_t y) {
  return a == Averaging::Rounding ? uint8_t((x + y + 1) >> 1) : uint8_t((x >> 1) + (y >> 1));
}
// The outer rows first, then the centre row: the vertical [1 2 1] / 4 blend.
inline uint8_t Blend(Averaging a, uint8_t above, uint8_t centre, uint8_t below) {
  return Average(a, Average(a, above, below), centre);
}

// The MMX luma key inside a group, as its two byte tests state it: the
// halves compared as signed bytes, or the saturated difference equal to 1.
// A threshold above 255 sets every key byte.
uint8_t LumaKeyGroupByte(uint8_t y, uint32_t threshold);

// ---------------------------------------------------------------------------
// Formats (the one list in support/formats.h) and policies.

using test::Format;
using test::FormatName;

// Bytes of one destination row of `width` pixels in a single-plane format
// (the odd last pixel included: the member must leave it alone).
size_t RowBytes(Format f, uint32_t width);

// How a member splits each row, or row pair, into full groups and the
// pixel pairs left over. The leftover pairs take the portable computation
// (rounding averages, the table arithmetic, the portable chroma rows).
struct Groups {
  uint32_t pairs = 0;  // pixel pairs of a row per group; 0: the portable member
  Averaging averaging = Averaging::Rounding;  // filters and chroma averages in groups
  Colour colour = Colour::Table;              // YUV to RGB in groups
};

// Plane copies: groups of `bytes` bytes of a row, the bytes after the last
// group blended by rounding.
struct ByteGroups {
  uint32_t bytes = 0;
  Averaging averaging = Averaging::Rounding;
};

// The policies of the members.
inline constexpr Groups kPortable{};
inline constexpr Groups kMmxRgb{4, Averaging::Truncating, Colour::SixBit};
inline constexpr Groups kSseRgb{4, Averaging::Rounding, Colour::SixBit};
inline constexpr Groups kMmxPacked{8, Averaging::Truncating, Colour::Table};
inline constexpr Groups kSsePacked{8, Averaging::Rounding, Colour::Table};
inline constexpr Groups kMmxPairs4{4, Averaging::Truncating, Colour::Table};
inline constexpr Groups kSsePairs4{4, Averaging::Rounding, Colour::Table};
inline constexpr ByteGroups kWholeRows{};
inline constexpr ByteGroups kMmxBytes{8, Averaging::Truncating};
inline constexpr ByteGroups kSseBytes{8, Averaging::Rounding};
inline constexpr ByteGroups kSse2Bytes{16, Averaging::Rounding};

// ---------------------------------------------------------------------------
// Family models. `deinterlace` selects the blending twin; below its minimum
// height a blending model converts as the progressive one does.

// Planar 4:2:0 to a packed 4:2:2 order or an RGB layout (threshold: the
// luma key). Row pairs, the destination filled from its last row upward
// for a negative height, the source read top-down.
void Yuv420ToBlocks(Format to, bool deinterlace, const Groups& groups, uint8_t* dst,
                    int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,
                    const uint8_t* srcV, int32_t srcStrideY, int32_t srcStrideUV,
                    uint32_t width, int32_t height, uint32_t threshold = 0);

// Planar 4:2:0 to Yv12, I420 or Nv12 in one buffer; `luma` is the blend
// of the luma plane (and of the Yv12 and I420 chroma planes). The Nv12
// chroma plane starts at |height| rounded up to 16 rows and is always
// blended by rounding; a negative height reads every plane upward.
void Yuv420ToPlanes(Format to, bool deinterlace, const ByteGroups& luma, uint8_t* dst,
                    int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,
                    const uint8_t* srcV, int32_t srcStrideY, int32_t srcStrideUV,
                    uint32_t width, int32_t height);

// A plane copy: |height| rows of rowBytes, the source read upward for a
// negative height; blended rows from 3 rows up.
void CopyPlane(bool deinterlace, const ByteGroups& groups, uint8_t* dst, int32_t dstStride,
               const uint8_t* src, int32_t srcStride, uint32_t rowBytes, int32_t height);

// Yuy2 or Uyvy to another packed order or an RGB layout, row by row, the
// source read upward for a negative height.
void PackedToRows(Format from, Format to, bool deinterlace, const Groups& groups, uint8_t* dst,
                  int32_t dstStride, const uint8_t* src, int32_t srcStride, uint32_t width,
                  int32_t height);

// Yuy2 or Uyvy to planar 4:2:0 in row pairs.
void PackedToYuv420(Format from, bool deinterlace, const Groups& groups, uint8_t* dstY,
                    uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY, int32_t dstStrideUV,
                    const uint8_t* src, int32_t srcStride, uint32_t width, int32_t height);

// Nv12 or Nv12Fields to Rgb24.
void Nv12ToRgb24(Format from, const Groups& groups, uint8_t* dst, int32_t dstStride,
                 const uint8_t* src, int32_t srcStride, uint32_t width, int32_t height);

// ---------------------------------------------------------------------------
// Geometry the harness needs.

// Yv12 or I420 (luma, then the two chroma planes at half the stride) or
// Nv12 (luma, then the U, V plane at |height| rounded up to 16 rows) in one
// buffer of this many bytes.
size_t PlaneBufferBytes(Format f, uint32_t width, uint32_t rows, int32_t dstStride);

// Where the four areas of an Nv12Fields source start, in rows of its
// stride, and how many rows of each the converters read.
struct Nv12FieldAreas {
  uint32_t field1Luma, field2Luma, field1Chroma, field2Chroma;
  uint32_t lumaRowsRead, chromaRowsRead;  // per field
};
Nv12FieldAreas Nv12FieldsLayout(uint32_t rows);

// Rows of srcStride bytes an Nv12 or Nv12Fields source of `rows` luma rows
// must hold for the converters (the last row needs only `width` bytes).
uint32_t Nv12SourceRows(Format f, uint32_t rows);

// ---------------------------------------------------------------------------
// One entry per member.

enum class Isa { C, Mmx, Sse, Sse2 };

using FromYuv420Model = void (*)(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                                 const uint8_t* srcU, const uint8_t* srcV, int32_t srcStrideY,
                                 int32_t srcStrideUV, uint32_t width, int32_t height);
using FromYuv420KeyModel = void (*)(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                                    const uint8_t* srcU, const uint8_t* srcV,
                                    int32_t srcStrideY, int32_t srcStrideUV, uint32_t width,
                                    int32_t height, uint32_t threshold);
using ToYuv420Model = void (*)(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,
                               int32_t dstStrideUV, const uint8_t* src, int32_t srcStride,
                               uint32_t width, int32_t height);
using RowsModel = void (*)(uint8_t* dst, int32_t dstStride, const uint8_t* src,
                           int32_t srcStride, uint32_t width, int32_t height);

struct MemberModel {
  const char* name;
  Isa isa;
  Format source;
  Format dest;
  bool deinterlace;
  // Pixels of one row that a full group converts (for the plane members,
  // bytes of the luma plane's row); 0 for a member without groups.
  uint32_t groupPixels;
  // The smallest |height| its callers may pass, and whether the height
  // must also be positive; below it the model gives the twin's choice.
  uint32_t minHeight;
  bool positiveHeightOnly;
  const char* twin;        // the portable member of the same table slot
  bool sameAsTwin;         // gives the twin's bytes for every input
  const char* forwardsTo;  // the member it hands its call to, or nullptr
  // Exactly one is set, by the member's argument list.
  FromYuv420Model fromYuv420 = nullptr;
  FromYuv420KeyModel fromYuv420Key = nullptr;
  ToYuv420Model toYuv420 = nullptr;
  RowsModel rows = nullptr;
};

std::span<const MemberModel> MemberModels();
const MemberModel* FindMemberModel(std::string_view name);

// The model of every member by its own name, with its own argument list.
#define PELORIN_MODEL_FROM_YUV420(name, ...)                                               \
  void name(uint8_t* dst, int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,      \
            const uint8_t* srcV, int32_t srcStrideY, int32_t srcStrideUV, uint32_t width,   \
            int32_t height);
#define PELORIN_MODEL_FROM_YUV420_KEY(name, ...)                                           \
  void name(uint8_t* dst, int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,      \
            const uint8_t* srcV, int32_t srcStrideY, int32_t srcStrideUV, uint32_t width,   \
            int32_t height, uint32_t threshold);
#define PELORIN_MODEL_TO_YUV420(name, ...)                                                 \
  void name(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t dstStrideY,               \
            int32_t dstStrideUV, const uint8_t* src, int32_t srcStride, uint32_t width,     \
            int32_t height);
#define PELORIN_MODEL_ROWS(name, ...)                                                      \
  void name(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,        \
            uint32_t width, int32_t height);
#include "support/accel_models_members.inc"
#undef PELORIN_MODEL_FROM_YUV420
#undef PELORIN_MODEL_FROM_YUV420_KEY
#undef PELORIN_MODEL_TO_YUV420
#undef PELORIN_MODEL_ROWS

}  // namespace pelorin::test::models
