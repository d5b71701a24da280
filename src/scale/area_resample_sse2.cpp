// Exact area resampler, SSE2 row kernels. Every accumulator entry is still
// the sum of its own taps in table order, rounded to a float after each
// step, and every pass over the accumulator rows does per entry what the
// portable kernels do: only sums that do not depend on each other share a
// vector, so the bytes are the portable kernels' bytes.
#include <emmintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#include "scale/area_resample.h"
#include "scale/area_resample_walk.h"

namespace pelorin {

namespace {

// The accumulator rows are walked four entries at a time; the rounded-up
// count stays inside the four spare entries that every accumulator row has.
size_t PaddedEntries(size_t entries) { return (entries + 3) & ~size_t{3}; }

// Four sums rounded half up as the portable kernels round them (the half
// added in double, then truncated), as 32-bit lanes.
__m128i RoundedLanes(__m128 sums) {
  const __m128d half = _mm_set1_pd(0.5);
  const __m128i low = _mm_cvttpd_epi32(_mm_add_pd(_mm_cvtps_pd(sums), half));
  const __m128i high = _mm_cvttpd_epi32(_mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(sums, sums)), half));
  return _mm_unpacklo_epi64(low, high);
}

// Stores the first `count` (1 to 4) lanes as bytes; the saturating packs
// clamp to 0..255 as the portable store does.
void StoreLanes(uint8_t* out, __m128i lanes, size_t count) {
  const __m128i words = _mm_packs_epi32(lanes, lanes);
  const uint32_t bytes = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
  if (count >= 4) {
    std::memcpy(out, &bytes, 4);
  } else {
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(bytes >> (8 * i));
  }
}

// The passes over the accumulator rows, common to every pixel size.
struct AccumulatorRows {
  float* current;
  float* pending;
  size_t entries;

  void Carry() const {
    for (size_t i = 0; i < PaddedEntries(entries); i += 4) {
      _mm_storeu_ps(pending + i, _mm_add_ps(_mm_loadu_ps(pending + i), _mm_loadu_ps(current + i)));
      _mm_storeu_ps(current + i, _mm_setzero_ps());
    }
  }
  void EmitWhole(uint8_t* out) const {
    for (size_t i = 0; i < PaddedEntries(entries); i += 4) {
      const __m128 sums = _mm_add_ps(_mm_loadu_ps(current + i), _mm_loadu_ps(pending + i));
      _mm_storeu_ps(pending + i, _mm_setzero_ps());
      _mm_storeu_ps(current + i, _mm_setzero_ps());
      StoreLanes(out + i, RoundedLanes(sums), entries - i);
    }
  }
  void EmitSplit(uint8_t* out, float frac) const {
    const __m128 keep = _mm_set1_ps(1.0f - frac);
    const __m128 carry = _mm_set1_ps(frac);
    for (size_t i = 0; i < PaddedEntries(entries); i += 4) {
      const __m128 c = _mm_loadu_ps(current + i);
      const __m128 sums = _mm_add_ps(_mm_mul_ps(c, keep), _mm_loadu_ps(pending + i));
      _mm_storeu_ps(pending + i, _mm_mul_ps(c, carry));
      _mm_storeu_ps(current + i, _mm_setzero_ps());
      StoreLanes(out + i, RoundedLanes(sums), entries - i);
    }
  }
};

// A pixel's bytes in the low bytes of a word. A 3-byte pixel is read alone
// (the row may end right after it), in register-sized pieces.
template <uint32_t kPixelSize>
int32_t PixelWord(const uint8_t* p) {
  if constexpr (kPixelSize == 4) {
    int32_t word;
    std::memcpy(&word, p, 4);
    return word;
  } else {
    uint16_t low;
    std::memcpy(&low, p, 2);
    return low | static_cast<int32_t>(p[2]) << 16;
  }
}

// 3- and 4-byte pixels: one destination column's bytes side by side, its taps
// added in order in one register. current is zero on entry, so storing a
// column's sums is adding them. Columns are stored in table order: the
// fourth lane of a 3-byte column (zero) lands on the next column's first
// entry before that column is stored, or on a spare entry.
template <uint32_t kPixelSize>
struct PixelColumns : AccumulatorRows {
  const AreaTap* taps;
  uint32_t tapCount;

  void Accumulate(const uint8_t* row) const {
    const __m128i zero = _mm_setzero_si128();
    uint32_t t = 0;
    while (t < tapCount) {
      const uint32_t index = taps[t].index;
      __m128 acc = _mm_setzero_ps();
      do {
        const int32_t word = PixelWord<kPixelSize>(row + taps[t].offset);
        const __m128i bytes = _mm_unpacklo_epi8(_mm_cvtsi32_si128(word), zero);
        const __m128 pixel = _mm_cvtepi32_ps(_mm_unpacklo_epi16(bytes, zero));
        acc = _mm_add_ps(acc, _mm_mul_ps(pixel, _mm_set1_ps(taps[t].weight)));
        ++t;
      } while (t < tapCount && taps[t].index == index);
      _mm_storeu_ps(current + index, acc);
    }
  }
};

// 8-bit planes: four neighbouring destination columns in the lanes of one
// vector, the k-th taps of the four side by side. A column with fewer taps
// than its neighbours is padded with weight 0: the product +0 leaves its
// (non-negative) sum as it was.
struct LaneSlot {
  uint32_t column[4];
  alignas(16) float weight[4];
};

class PlaneLanes : public AccumulatorRows {
 public:
  explicit PlaneLanes(const AccumulatorRows& rows) : AccumulatorRows(rows) {}

  // Lays the taps out four columns at a time; false when memory is short.
  bool Build(const AreaTap* taps, uint32_t tapCount, int32_t srcWidth, int32_t dstWidth) {
    groups_ = (static_cast<size_t>(dstWidth) + 3) / 4;
    std::unique_ptr<uint32_t[]> perColumn(new (std::nothrow) uint32_t[groups_ * 4]());
    groupEnd_.reset(new (std::nothrow) uint32_t[groups_]);
    rowFloats_.reset(new (std::nothrow) float[static_cast<size_t>(srcWidth)]);
    if (!perColumn || !groupEnd_ || !rowFloats_) return false;
    for (uint32_t t = 0; t < tapCount; ++t) ++perColumn[taps[t].index];
    uint32_t slots = 0;
    for (size_t g = 0; g < groups_; ++g) {
      slots += *std::max_element(&perColumn[4 * g], &perColumn[4 * g] + 4);
      groupEnd_[g] = slots;
    }
    slots_.reset(new (std::nothrow) LaneSlot[slots]);
    if (!slots_) return false;
    uint32_t t = 0;
    for (size_t g = 0; g < groups_; ++g) {
      const uint32_t first = g == 0 ? 0 : groupEnd_[g - 1];
      for (size_t lane = 0; lane < 4; ++lane) {
        const uint32_t own = perColumn[4 * g + lane];
        uint32_t column = 0;
        for (uint32_t k = 0; first + k < groupEnd_[g]; ++k) {
          LaneSlot& slot = slots_[first + k];
          if (k < own) column = taps[t].offset;
          slot.column[lane] = column;
          slot.weight[lane] = k < own ? taps[t++].weight : 0.0f;
        }
      }
    }
    srcWidth_ = static_cast<size_t>(srcWidth);
    return true;
  }

  // current is zero on entry, so storing the sums is adding them.
  void Accumulate(const uint8_t* row) const {
    const float* const floats = rowFloats_.get();
    ToFloats(rowFloats_.get(), row, srcWidth_);
    const LaneSlot* slot = slots_.get();
    for (size_t g = 0; g < groups_; ++g) {
      const LaneSlot* const end = slots_.get() + groupEnd_[g];
      __m128 acc = _mm_setzero_ps();
      for (; slot < end; ++slot) {
        const __m128 samples = _mm_setr_ps(floats[slot->column[0]], floats[slot->column[1]],
                                           floats[slot->column[2]], floats[slot->column[3]]);
        acc = _mm_add_ps(acc, _mm_mul_ps(samples, _mm_load_ps(slot->weight)));
      }
      _mm_storeu_ps(current + 4 * g, acc);
    }
  }

 private:
  // The source row as floats, so that a tap's sample is one load.
  static void ToFloats(float* out, const uint8_t* in, size_t count) {
    const __m128i zero = _mm_setzero_si128();
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
      const __m128i low = _mm_unpacklo_epi8(bytes, zero);
      const __m128i high = _mm_unpackhi_epi8(bytes, zero);
      _mm_storeu_ps(out + i, _mm_cvtepi32_ps(_mm_unpacklo_epi16(low, zero)));
      _mm_storeu_ps(out + i + 4, _mm_cvtepi32_ps(_mm_unpackhi_epi16(low, zero)));
      _mm_storeu_ps(out + i + 8, _mm_cvtepi32_ps(_mm_unpacklo_epi16(high, zero)));
      _mm_storeu_ps(out + i + 12, _mm_cvtepi32_ps(_mm_unpackhi_epi16(high, zero)));
    }
    for (; i < count; ++i) out[i] = static_cast<float>(in[i]);
  }

  std::unique_ptr<uint32_t[]> groupEnd_;
  std::unique_ptr<LaneSlot[]> slots_;
  std::unique_ptr<float[]> rowFloats_;
  size_t srcWidth_ = 0;
  size_t groups_ = 0;
};

}  // namespace

bool AreaResampleRowsSse2(const uint8_t* src, int32_t srcPitch, int32_t srcWidth,
                          int32_t srcHeight, uint8_t* dst, int32_t dstPitch, int32_t dstWidth,
                          int32_t dstHeight, uint32_t pixelSize, const AreaTap* taps,
                          uint32_t tapCount, float* current, float* pending) {
  const AccumulatorRows rows{current, pending,
                             static_cast<size_t>(pixelSize) * static_cast<size_t>(dstWidth)};
  switch (pixelSize) {
    case 1: {
      PlaneLanes lanes(rows);
      if (!lanes.Build(taps, tapCount, srcWidth, dstWidth)) return false;
      area_walk::WalkRows(src, srcPitch, srcHeight, dst, dstPitch, dstHeight, lanes);
      return true;
    }
    case 3:
      area_walk::WalkRows(src, srcPitch, srcHeight, dst, dstPitch, dstHeight,
                          PixelColumns<3>{rows, taps, tapCount});
      return true;
    case 4:
      area_walk::WalkRows(src, srcPitch, srcHeight, dst, dstPitch, dstHeight,
                          PixelColumns<4>{rows, taps, tapCount});
      return true;
    default:
      return false;
  }
}

}  // namespace pelorin
