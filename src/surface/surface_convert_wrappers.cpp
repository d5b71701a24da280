// The eight conversion wrappers and the member each picks per feature word.
#include "pixel/core/cpu_features.h"
#include "pixel/packed/packed_convert.h"
#include "pixel/planar/planar_convert.h"
#include "pixel/rgb/rgb_convert.h"
#include "surface/buffer_layout.h"
#include "surface/surface_convert.h"

namespace pelorin {

// SSE2 is tested first, so a word with both bits set gives Sse2. A word with only unrelated bits
// gives Portable.
ConverterTier ConverterTierFor(uint32_t cpuFeatures) {
  if (cpuFeatures & CpuFeatureSse2) return ConverterTier::Sse2;
  if (cpuFeatures & CpuFeatureMmx) return ConverterTier::Mmx;
  return ConverterTier::Portable;
}

namespace {

// The members of one wrapper, by tier. A slot names the member that tier
// runs: the 24-bit result from planar 4:2:0 runs its portable member on MMX
// processors, and the RGB depth changes, which have no SSE2 member, run
// their MMX member with SSE2.
template <typename Member>
struct Members {
  // The tables below fill these fields by position, and all three have the same type. Two swapped
  // entries would still compile and would run a member on a processor of the wrong tier.
  Member sse2;
  Member mmx;
  Member portable;
  Member For(uint32_t cpuFeatures) const {
    switch (ConverterTierFor(cpuFeatures)) {
      case ConverterTier::Sse2: return sse2;
      case ConverterTier::Mmx: return mmx;
      default: return portable;
    }
  }
};

// Without SSE2 a 24-bit result is deinterlaced by the portable member, on
// MMX processors too.
constexpr Members<PlanarSourceMember> kYv12ToRgb24 = {
    ConvertYuv420ToRgb24Sse2, ConvertYuv420ToRgb24DeinterlaceC, ConvertYuv420ToRgb24DeinterlaceC};
// Unlike the 24-bit table, this one has a separate member for each tier, so an MMX processor does
// use MMX for a 32-bit result.
constexpr Members<PlanarSourceMember> kYv12ToRgb32 = {ConvertYuv420ToRgb32DeinterlaceSse2,
                                                      ConvertYuv420ToRgb32DeinterlaceMmx,
                                                      ConvertYuv420ToRgb32DeinterlaceC};
constexpr Members<PlanarDestMember> kRgb24ToYv12 = {
    ConvertRgb24ToYuv420Sse2, ConvertRgb24ToYuv420Mmx, ConvertRgb24ToYuv420C};
constexpr Members<PlanarDestMember> kRgb32ToYv12 = {
    ConvertRgb32ToYuv420Sse2, ConvertRgb32ToYuv420Mmx, ConvertRgb32ToYuv420C};
constexpr Members<PlanarSourceMember> kYv12ToYuy2 = {ConvertYuv420ToYuy2DeinterlaceSse2,
                                                     ConvertYuv420ToYuy2DeinterlaceMmx,
                                                     ConvertYuv420ToYuy2DeinterlaceC};
constexpr Members<PlanarDestMember> kYuy2ToYv12 = {ConvertYuy2ToYuv420DeinterlaceSse2,
                                                   ConvertYuy2ToYuv420DeinterlaceMmx,
                                                   ConvertYuy2ToYuv420DeinterlaceC};
// The first two slots are equal on purpose: leaving the SSE2 slot null would make RunPacked return
// 1 without converting on those processors.
constexpr Members<PackedMember> kRgb24ToRgb32 = {ConvertRgb24ToRgb32Mmx, ConvertRgb24ToRgb32Mmx,
                                                 ConvertRgb24ToRgb32C};
constexpr Members<PackedMember> kRgb32ToRgb24 = {ConvertRgb32ToRgb24Mmx, ConvertRgb32ToRgb24Mmx,
                                                 ConvertRgb32ToRgb24C};
constexpr Members<PackedMember> kRgb24ToYuy2 = {ConvertRgb24ToYuy2Sse2, ConvertRgb24ToYuy2Mmx,
                                                ConvertRgb24ToYuy2C};
constexpr Members<PackedMember> kRgb32ToYuy2 = {ConvertRgb32ToYuy2Sse2, ConvertRgb32ToYuy2Mmx,
                                                ConvertRgb32ToYuy2C};
constexpr Members<PackedMember> kYuy2ToRgb24 = {ConvertYuy2ToRgb24Sse2, ConvertYuy2ToRgb24Mmx,
                                                ConvertYuy2ToRgb24C};
constexpr Members<PackedMember> kYuy2ToRgb32 = {ConvertYuy2ToRgb32Sse2, ConvertYuy2ToRgb32Mmx,
                                                ConvertYuy2ToRgb32C};

// Returns nullptr for a depth such as 16. The Run helpers turn that into a return of 1 with the
// destination untouched, so an unsupported depth is not reported as an error.
template <typename Member>
Member ByBitCount(int32_t bitCount, const Members<Member>& for24, const Members<Member>& for32,
                  uint32_t cpuFeatures) {
  if (bitCount == 24) return for24.For(cpuFeatures);
  if (bitCount == 32) return for32.For(cpuFeatures);
  return nullptr;
}

// The members take the row order in the sign of the height: 480 keeps the rows and -480 reverses
// them. Only the value given to a member is negated; plane positions are worked out from the
// positive height.
int32_t SignedRows(int32_t height, bool reverse) { return reverse ? -height : height; }

// Runs a member that reads planes and writes packed pixels. Null pointers are tested before the
// member, so a null buffer gives 0 even when the bit count has no member.
int32_t RunPlanarSource(PlanarSourceMember member, const uint8_t* src, int32_t srcPitch,
                        uint8_t* dst, int32_t dstPitch, int32_t width, int32_t height,
                        bool reverse) {
  if (src == nullptr || dst == nullptr) return 0;
  if (member == nullptr) return 1;
  // The planes are located with the full height, before rows may shrink below. Using the reduced
  // count would move the start of the chroma planes.
  const PlanarPlanes<const uint8_t> planes = PlanarPlanesOf(src, srcPitch, height);
  int32_t rows = height;
  if (member == ConvertYuv420ToRgb24Sse2 && (rows & 1) != 0) {
    // That member takes the last row of an odd height from a chroma row
    // past the planes; the last row is left as it is instead, as every
    // other planar member leaves it.
    rows -= 1;
    // A reversed picture has its last source row at the top of the destination, so that is the row
    // to skip. With five rows, four are converted starting at destination row 1: source row 0
    // lands on row 4, source row 3 on row 1, and row 0 keeps its old bytes.
    if (reverse) dst += dstPitch;
  }
  // The members expect U before V, while YV12 stores V first, so the second chroma plane is passed
  // as U. Exchanging the two arguments would swap the colour differences in the result.
  member(dst, dstPitch, planes.luma, planes.secondChroma, planes.firstChroma, srcPitch,
         planes.chromaPitch, static_cast<uint32_t>(width), SignedRows(rows, reverse));
  return 1;
}

// The mirror of RunPlanarSource: here the planes are cut from the destination, using its pitch and
// height, and the packed side is the source. An odd height gets no special handling here.
int32_t RunPlanarDest(PlanarDestMember member, const uint8_t* src, int32_t srcPitch,
                      uint8_t* dst, int32_t dstPitch, int32_t width, int32_t height,
                      bool reverse) {
  if (src == nullptr || dst == nullptr) return 0;
  if (member == nullptr) return 1;
  const PlanarPlanes<uint8_t> planes = PlanarPlanesOf(dst, dstPitch, height);
  // Again the second chroma plane is the U output, which gives the V-first order of YV12 in
  // memory.
  member(planes.luma, planes.secondChroma, planes.firstChroma, dstPitch, planes.chromaPitch, src,
         srcPitch, static_cast<uint32_t>(width), SignedRows(height, reverse));
  return 1;
}

// Both sides are a single block of rows, so no planes are derived and the pitches go to the member
// as given. The null and missing-member results match those of the planar helpers.
int32_t RunPacked(PackedMember member, const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                  int32_t dstPitch, int32_t width, int32_t height, bool reverse) {
  if (src == nullptr || dst == nullptr) return 0;
  if (member == nullptr) return 1;
  member(dst, dstPitch, src, srcPitch, static_cast<uint32_t>(width), SignedRows(height, reverse));
  return 1;
}

}  // namespace

// Here bitCount is the depth of the RGB result, as it is in SelectYuy2ToRgb; in the two selectors
// with an RGB source it is the depth of that source.
PlanarSourceMember SelectYv12ToRgb(int32_t bitCount, uint32_t cpuFeatures) {
  return ByBitCount(bitCount, kYv12ToRgb24, kYv12ToRgb32, cpuFeatures);
}
PlanarDestMember SelectRgbToYv12(int32_t bitCount, uint32_t cpuFeatures) {
  return ByBitCount(bitCount, kRgb24ToYv12, kRgb32ToYv12, cpuFeatures);
}
// The formats on both sides fix the depth in this selector and the three after it, so they have no
// bit count to reject and do not return nullptr.
PlanarSourceMember SelectYv12ToYuy2(uint32_t cpuFeatures) { return kYv12ToYuy2.For(cpuFeatures); }
PlanarDestMember SelectYuy2ToYv12(uint32_t cpuFeatures) { return kYuy2ToYv12.For(cpuFeatures); }
PackedMember SelectRgb24ToRgb32(uint32_t cpuFeatures) { return kRgb24ToRgb32.For(cpuFeatures); }
PackedMember SelectRgb32ToRgb24(uint32_t cpuFeatures) { return kRgb32ToRgb24.For(cpuFeatures); }
PackedMember SelectRgbToYuy2(int32_t bitCount, uint32_t cpuFeatures) {
  return ByBitCount(bitCount, kRgb24ToYuy2, kRgb32ToYuy2, cpuFeatures);
}
PackedMember SelectYuy2ToRgb(int32_t bitCount, uint32_t cpuFeatures) {
  return ByBitCount(bitCount, kYuy2ToRgb24, kYuy2ToRgb32, cpuFeatures);
}

// A topDown of 1 with a height of 480 reaches the member as -480. RunStep passes its turn value
// here.
int32_t SurfaceConvertYv12ToRgb(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                int32_t dstPitch, int32_t width, int32_t height, int32_t bitCount,
                                uint32_t cpuFeatures, int32_t topDown) {
  return RunPlanarSource(SelectYv12ToRgb(bitCount, cpuFeatures), src, srcPitch, dst, dstPitch,
                         width, height, topDown != 0);
}

// The flag has the opposite sense from the wrapper above: a topDown of 1 with a height of 480
// stays 480, and 0 gives -480. RunStep passes its keep value here.
int32_t SurfaceConvertRgbToYv12(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                int32_t dstPitch, int32_t width, int32_t height, int32_t bitCount,
                                uint32_t cpuFeatures, int32_t topDown) {
  return RunPlanarDest(SelectRgbToYv12(bitCount, cpuFeatures), src, srcPitch, dst, dstPitch,
                       width, height, topDown == 0);
}

// Shares RunPlanarSource with the RGB output, but the odd-height adjustment there does not apply,
// because it is tied to the 24-bit SSE2 member.
int32_t SurfaceConvertYv12ToYuy2(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                 int32_t dstPitch, int32_t width, int32_t height,
                                 uint32_t cpuFeatures, int32_t reverse) {
  return RunPlanarSource(SelectYv12ToYuy2(cpuFeatures), src, srcPitch, dst, dstPitch, width,
                         height, reverse != 0);
}

int32_t SurfaceConvertYuy2ToYv12(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                 int32_t dstPitch, int32_t width, int32_t height,
                                 uint32_t cpuFeatures, int32_t reverse) {
  return RunPlanarDest(SelectYuy2ToYv12(cpuFeatures), src, srcPitch, dst, dstPitch, width, height,
                       reverse != 0);
}

// Takes no bit count because both depths are fixed by the table. Zero reverses, as in the other
// wrappers with an RGB source.
int32_t SurfaceConvertRgb24ToRgb32(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                   int32_t dstPitch, int32_t width, int32_t height,
                                   uint32_t cpuFeatures, int32_t topDown) {
  return RunPacked(SelectRgb24ToRgb32(cpuFeatures), src, srcPitch, dst, dstPitch, width, height,
                   topDown == 0);
}

int32_t SurfaceConvertRgb32ToRgb24(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                   int32_t dstPitch, int32_t width, int32_t height,
                                   uint32_t cpuFeatures, int32_t topDown) {
  return RunPacked(SelectRgb32ToRgb24(cpuFeatures), src, srcPitch, dst, dstPitch, width, height,
                   topDown == 0);
}

int32_t SurfaceConvertRgbToYuy2(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                int32_t dstPitch, int32_t width, int32_t height, int32_t bitCount,
                                uint32_t cpuFeatures, int32_t topDown) {
  return RunPacked(SelectRgbToYuy2(bitCount, cpuFeatures), src, srcPitch, dst, dstPitch, width,
                   height, topDown == 0);
}

// Although it shares RunPacked with the RGB-source wrappers, this one reverses on non-zero.
// Copying the comparison from its neighbour would flip each picture.
int32_t SurfaceConvertYuy2ToRgb(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                int32_t dstPitch, int32_t width, int32_t height, int32_t bitCount,
                                uint32_t cpuFeatures, int32_t topDown) {
  return RunPacked(SelectYuy2ToRgb(bitCount, cpuFeatures), src, srcPitch, dst, dstPitch, width,
                   height, topDown != 0);
}

}  // namespace pelorin
