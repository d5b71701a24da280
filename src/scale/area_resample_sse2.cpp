// Exact area resampler, SSE2 row kernels. Every accumulator entry is still
// the sum of its own taps in table order, rounded to a float after each
// step, and every pass over the accumulator rows does per entry what the
// portable kernels do: only sums that do not depend on each other share a
// vector, so the bytes are the portable kernels' bytes.
#include <emmintrin.h>
#include <xmmintrin.h>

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

// Four sums rounded half up as the portable kernels round them, as 32-bit
// lanes. They add the half in double and truncate, which for a float v >= 0
// is trunc(v) plus one when v - trunc(v) >= 0.5 (both exact in float); a
// negative v gives at most 0 either way, which the store clamps alike.
__m128i RoundedLanes(__m128 sums) {
  const __m128i whole = _mm_cvttps_epi32(sums);
  const __m128 fraction = _mm_sub_ps(sums, _mm_cvtepi32_ps(whole));
  const __m128 up = _mm_cmpge_ps(fraction, _mm_set1_ps(0.5f));
  return _mm_sub_epi32(whole, _mm_castps_si128(up));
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

// Writes a destination row: sums(i) gives entries i to i + 3 (and updates
// the accumulators behind them); sixteen bytes go out at a time.
template <class Sums>
void EmitBytes(uint8_t* out, size_t entries, Sums sums) {
  size_t i = 0;
  for (; i + 16 <= entries; i += 16) {
    const __m128i low = _mm_packs_epi32(RoundedLanes(sums(i)), RoundedLanes(sums(i + 4)));
    const __m128i high = _mm_packs_epi32(RoundedLanes(sums(i + 8)), RoundedLanes(sums(i + 12)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
  }
  for (; i < PaddedEntries(entries); i += 4)
    StoreLanes(out + i, RoundedLanes(sums(i)), entries - i);
}

// The passes over the accumulator rows, common to every pixel size. The
// kernels below write every current entry afresh for each source row.
struct AccumulatorRows {
  float* current;
  float* pending;
  size_t entries;

  // Each pass works on locals: the vector stores may alias anything, the
  // members included.
  void Carry() const {
    float* const c = current;
    float* const p = pending;
    const size_t padded = PaddedEntries(entries);
    for (size_t i = 0; i < padded; i += 4)
      _mm_storeu_ps(p + i, _mm_add_ps(_mm_loadu_ps(p + i), _mm_loadu_ps(c + i)));
  }
  void EmitWhole(uint8_t* out) const {
    const float* const c = current;
    float* const p = pending;
    EmitBytes(out, entries, [c, p](size_t i) {
      const __m128 sums = _mm_add_ps(_mm_loadu_ps(c + i), _mm_loadu_ps(p + i));
      _mm_storeu_ps(p + i, _mm_setzero_ps());
      return sums;
    });
  }
  void EmitSplit(uint8_t* out, float frac) const {
    const float* const c = current;
    float* const p = pending;
    const __m128 keep = _mm_set1_ps(1.0f - frac);
    const __m128 carry = _mm_set1_ps(frac);
    EmitBytes(out, entries, [c, p, keep, carry](size_t i) {
      const __m128 row = _mm_loadu_ps(c + i);
      const __m128 sums = _mm_add_ps(_mm_mul_ps(row, keep), _mm_loadu_ps(p + i));
      _mm_storeu_ps(p + i, _mm_mul_ps(row, carry));
      return sums;
    });
  }
  void ClearCurrent() const {
    float* const c = current;
    const size_t padded = PaddedEntries(entries);
    for (size_t i = 0; i < padded; i += 4) _mm_storeu_ps(c + i, _mm_setzero_ps());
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
// added in order in one register. Columns are stored in table order: the
// fourth lane of a 3-byte column (zero) lands on the next column's first
// entry before that column is stored, or on a spare entry.
template <uint32_t kPixelSize>
struct PixelColumns : AccumulatorRows {
  const uint8_t* src;
  int32_t srcPitch;
  const AreaTap* taps;
  uint32_t tapCount;

  void Accumulate(int32_t y) const {
    const uint8_t* const row = src + static_cast<ptrdiff_t>(y) * srcPitch;
    // Locals, as the vector stores may alias the members.
    const AreaTap* const table = taps;
    const uint32_t count = tapCount;
    float* const sums = current;
    const __m128i zero = _mm_setzero_si128();
    uint32_t t = 0;
    while (t < count) {
      const uint32_t index = table[t].index;
      __m128 acc = _mm_setzero_ps();
      do {
        const int32_t word = PixelWord<kPixelSize>(row + table[t].offset);
        const __m128i bytes = _mm_unpacklo_epi8(_mm_cvtsi32_si128(word), zero);
        const __m128 pixel = _mm_cvtepi32_ps(_mm_unpacklo_epi16(bytes, zero));
        acc = _mm_add_ps(acc, _mm_mul_ps(pixel, _mm_set1_ps(table[t].weight)));
        ++t;
      } while (t < count && table[t].index == index);
      _mm_storeu_ps(sums + index, acc);
    }
  }
};

// 8-bit planes: four source rows at a time, each vector holding one source
// column's samples of the four rows, so that one tap serves four sums. A
// destination column's four sums gather in one register over its taps in
// order; four neighbouring columns are then turned into four row vectors.
// Neighbouring columns with fewer taps than the most in their group of four
// are padded with weight 0: the product +0 leaves a (non-negative) sum as
// it was.
struct LaneSlot {
  uint32_t sample[4];  // the float offset of each lane's source column
  __m128 weight[4];    // each lane's weight in all four floats
};

constexpr int32_t kBlockRows = 4;

class PlaneBlocks : public AccumulatorRows {
 public:
  PlaneBlocks(const AccumulatorRows& rows, const uint8_t* src, int32_t srcPitch,
              int32_t srcHeight)
      : AccumulatorRows(rows), src_(src), srcPitch_(srcPitch), srcHeight_(srcHeight) {}

  // Lays the taps out four columns at a time; false when memory is short.
  bool Build(const AreaTap* taps, uint32_t tapCount, int32_t srcWidth, int32_t dstWidth) {
    groups_ = (static_cast<size_t>(dstWidth) + 3) / 4;
    srcWidth_ = static_cast<size_t>(srcWidth);
    std::unique_ptr<uint32_t[]> perColumn(new (std::nothrow) uint32_t[groups_ * 4]());
    groupEnd_.reset(new (std::nothrow) uint32_t[groups_]);
    samples_.reset(new (std::nothrow) float[4 * srcWidth_]);
    blockRows_.reset(new (std::nothrow) float[kBlockRows * BlockStride()]());
    if (!perColumn || !groupEnd_ || !samples_ || !blockRows_) return false;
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
          slot.sample[lane] = 4 * column;
          slot.weight[lane] = _mm_set1_ps(k < own ? taps[t++].weight : 0.0f);
        }
      }
    }
    return true;
  }

  // The block's sums of row y become the current row.
  void Accumulate(int32_t y) {
    if (y < blockFirst_ || y >= blockFirst_ + kBlockRows) {
      blockFirst_ = y;
      SumBlock();
    }
    current = blockRows_.get() + static_cast<size_t>(y - blockFirst_) * BlockStride();
  }

 private:
  // The block's rows: groups x 4 sums each, and the spares.
  size_t BlockStride() const { return 4 * groups_ + 4; }

  // Rows blockFirst_ to blockFirst_ + 3 (past the last row, the last row
  // again: read, never used) as one vector per source column.
  void GatherBlock() {
    const uint8_t* rows[kBlockRows];
    for (int32_t r = 0; r < kBlockRows; ++r) {
      const int32_t y = std::min(blockFirst_ + r, srcHeight_ - 1);
      rows[r] = src_ + static_cast<ptrdiff_t>(y) * srcPitch_;
    }
    // Locals throughout: the vector stores may alias anything, members too.
    float* const samples = samples_.get();
    const size_t width = srcWidth_;
    const __m128i zero = _mm_setzero_si128();
    // Four columns' bytes of the four rows (column by column) as floats.
    auto storeQuad = [zero](float* out, __m128i quad) {
      const __m128i low = _mm_unpacklo_epi8(quad, zero);
      const __m128i high = _mm_unpackhi_epi8(quad, zero);
      _mm_store_ps(out, _mm_cvtepi32_ps(_mm_unpacklo_epi16(low, zero)));
      _mm_store_ps(out + 4, _mm_cvtepi32_ps(_mm_unpackhi_epi16(low, zero)));
      _mm_store_ps(out + 8, _mm_cvtepi32_ps(_mm_unpacklo_epi16(high, zero)));
      _mm_store_ps(out + 12, _mm_cvtepi32_ps(_mm_unpackhi_epi16(high, zero)));
    };
    size_t c = 0;
    for (; c + 16 <= width; c += 16) {
      const __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[0] + c));
      const __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[1] + c));
      const __m128i r2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[2] + c));
      const __m128i r3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[3] + c));
      // Byte j of each row side by side.
      const __m128i low01 = _mm_unpacklo_epi8(r0, r1), high01 = _mm_unpackhi_epi8(r0, r1);
      const __m128i low23 = _mm_unpacklo_epi8(r2, r3), high23 = _mm_unpackhi_epi8(r2, r3);
      float* const out = samples + 4 * c;
      storeQuad(out, _mm_unpacklo_epi16(low01, low23));
      storeQuad(out + 16, _mm_unpackhi_epi16(low01, low23));
      storeQuad(out + 32, _mm_unpacklo_epi16(high01, high23));
      storeQuad(out + 48, _mm_unpackhi_epi16(high01, high23));
    }
    for (; c < width; ++c)
      _mm_store_ps(samples + 4 * c, _mm_setr_ps(rows[0][c], rows[1][c], rows[2][c], rows[3][c]));
  }

  void SumBlock() {
    GatherBlock();
    const size_t stride = BlockStride();
    float* const out = blockRows_.get();
    const float* const samples = samples_.get();
    const LaneSlot* const slots = slots_.get();
    const uint32_t* const groupEnd = groupEnd_.get();
    const size_t groups = groups_;
    const LaneSlot* slot = slots;
    for (size_t g = 0; g < groups; ++g) {
      const LaneSlot* const end = slots + groupEnd[g];
      __m128 column0 = _mm_setzero_ps(), column1 = _mm_setzero_ps();
      __m128 column2 = _mm_setzero_ps(), column3 = _mm_setzero_ps();
      for (; slot < end; ++slot) {
        auto term = [&](int lane) {
          return _mm_mul_ps(_mm_load_ps(samples + slot->sample[lane]), slot->weight[lane]);
        };
        column0 = _mm_add_ps(column0, term(0));
        column1 = _mm_add_ps(column1, term(1));
        column2 = _mm_add_ps(column2, term(2));
        column3 = _mm_add_ps(column3, term(3));
      }
      // Columns of four rows into rows of four columns.
      _MM_TRANSPOSE4_PS(column0, column1, column2, column3);
      _mm_storeu_ps(out + 4 * g, column0);
      _mm_storeu_ps(out + stride + 4 * g, column1);
      _mm_storeu_ps(out + 2 * stride + 4 * g, column2);
      _mm_storeu_ps(out + 3 * stride + 4 * g, column3);
    }
  }

  const uint8_t* src_;
  int32_t srcPitch_;
  int32_t srcHeight_;
  int32_t blockFirst_ = -kBlockRows;
  size_t srcWidth_ = 0;
  size_t groups_ = 0;
  std::unique_ptr<uint32_t[]> groupEnd_;
  std::unique_ptr<LaneSlot[]> slots_;
  std::unique_ptr<float[]> samples_;  // four floats per source column
  std::unique_ptr<float[]> blockRows_;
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
      PlaneBlocks blocks(rows, src, srcPitch, srcHeight);
      if (!blocks.Build(taps, tapCount, srcWidth, dstWidth)) return false;
      area_walk::WalkRows(srcHeight, dst, dstPitch, dstHeight, blocks);
      return true;
    }
    case 3: {
      PixelColumns<3> columns{rows, src, srcPitch, taps, tapCount};
      area_walk::WalkRows(srcHeight, dst, dstPitch, dstHeight, columns);
      return true;
    }
    case 4: {
      PixelColumns<4> columns{rows, src, srcPitch, taps, tapCount};
      area_walk::WalkRows(srcHeight, dst, dstPitch, dstHeight, columns);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace pelorin
