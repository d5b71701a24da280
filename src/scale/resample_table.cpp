// The per-direction sampling tables of the RGB drivers and the area-average
// scaler. Positions advance by adding the step (never by multiplying), so
// the tables match the accumulated rounding the kernels were tuned against.
#include <cstdint>

#include "scale/resize_image.h"
#include "scale/resize_kernels.h"
#include "scale/resize_rows.h"

namespace pelorin {
namespace {

constexpr double kIndexEpsilon = 1e-9;
constexpr uint32_t kReplicate = 0x01010101u;

// Index of a position: a hair of slack so an accumulated 2.9999999999
// still lands on 3.
int64_t IndexOf(double position) { return TruncateToInt64(position + kIndexEpsilon); }

struct EntryWriter {
  uint32_t* weights;
  uint32_t* offsets;
  uint32_t* firstInside;
  uint32_t* firstAfter;
  uint32_t unit;

  void Leading(uint32_t i, uint32_t offset) {
    offsets[i] = offset;
    if (*firstInside < i + 1) *firstInside = i + 1;
  }
  void Trailing(uint32_t i, uint32_t offset) {
    offsets[i] = offset;
    if (*firstAfter > i) *firstAfter = i;
  }
  uint32_t At(int64_t index) const { return static_cast<uint32_t>(index) * unit; }
};

// Weight of the second sample of an inner bilinear pair.
uint32_t InnerWeight(double frac) { return frac <= 0.0 ? 0u : RoundedWeight(frac) * kReplicate; }

void Nearest(EntryWriter& w, uint32_t dstCount, int64_t n, double start, double step) {
  double p = start + 0.5 * step;
  for (uint32_t i = 0; i < dstCount; ++i, p += step) {
    int64_t idx = IndexOf(p);
    if (idx < 0)
      w.Leading(i, 0);
    else if (idx >= n - 1)
      w.Trailing(i, w.At(n - 1));
    else
      w.offsets[i] = w.At(idx);
  }
}

void Bilinear(EntryWriter& w, uint32_t dstCount, int64_t n, double start, double step) {
  const int64_t last = n - 1;
  // A 3-byte pixel is fetched as four bytes, so the last pair stays out of
  // the inner run.
  const int64_t limit = w.unit == 3 ? n - 2 : n - 1;
  double p = start + 0.5 * step - 0.5;
  for (uint32_t i = 0; i < dstCount; ++i, p += step) {
    int64_t idx = IndexOf(p);
    if (p < -step) {
      w.Leading(i, 0);
      w.weights[i] = kEdgeWeightWord;
    } else if (p > static_cast<double>(last) + step) {
      w.Trailing(i, w.At(last));
      w.weights[i] = kEdgeWeightWord;
    } else if (idx < 0) {
      w.Leading(i, 0);
      w.weights[i] = kEdgeWeightWord;
    } else if (idx >= limit) {
      w.Trailing(i, w.At(last));
      w.weights[i] = kEdgeWeightWord;
    } else {
      w.offsets[i] = w.At(idx);
      w.weights[i] = InnerWeight(p - static_cast<double>(idx));
    }
  }
}

void BilinearBackground(EntryWriter& w, uint32_t dstCount, int64_t n, double start, double step) {
  const int64_t last = n - 1;
  const double lastPos = static_cast<double>(last);
  double p = start + 0.5 * step - 0.5;
  for (uint32_t i = 0; i < dstCount; ++i, p += step) {
    int64_t idx = IndexOf(p);
    if (p < -step) {
      w.Leading(i, 0);
      w.weights[i] = 0;
    } else if (p > lastPos + step) {
      w.Trailing(i, w.At(last));
      w.weights[i] = 0;
    } else if (p < 0.0) {
      w.Leading(i, 0);
      w.weights[i] = RoundedWeight((p + step) / step) * kReplicate;
    } else if (idx >= last) {
      w.Trailing(i, w.At(last));
      w.weights[i] = (255u - RoundedWeight((p - lastPos) / step)) * kReplicate;
    } else {
      w.offsets[i] = w.At(idx);
      w.weights[i] = InnerWeight(p - static_cast<double>(idx));
    }
  }
}

// Count words keep the pixel count in 16 bits; a larger block is cut short
// rather than allowed to spill into the coverage byte.
uint32_t CountBits(int64_t count) { return static_cast<uint32_t>(count) & 0xFFFFu; }

void AreaAverage(EntryWriter& w, uint32_t dstCount, int64_t n, double start, double step,
                 bool edges) {
  const int64_t last = n - 1;
  const double size = static_cast<double>(n);
  const uint32_t outside = edges ? kOutsideCountWord : 0u;
  double p = start;
  for (uint32_t i = 0; i < dstCount; ++i, p += step) {
    int64_t a = IndexOf(p);
    int64_t b = IndexOf(p + step);
    if (b <= 0) {
      w.Leading(i, 0);
      w.weights[i] = outside;
    } else if (a > last) {
      w.Trailing(i, w.At(last));
      w.weights[i] = outside;
    } else if (a < 0) {
      w.Leading(i, 0);
      uint32_t word = CountBits(b);
      if (edges) {
        int64_t covered = TruncateToInt64(255.0 * (p + step) / step + 0.5);
        word |= static_cast<uint32_t>((255 - covered) & 0xFF) << 16;
      }
      w.weights[i] = word;
    } else if (b >= n) {
      w.Trailing(i, w.At(a));
      uint32_t word = CountBits(n - a);
      if (edges) {
        int64_t uncovered = TruncateToInt64(255.0 - (255.0 * (size - p) / step + 0.5));
        if (uncovered < 0 || uncovered > 255) uncovered = 255;
        word |= static_cast<uint32_t>(uncovered) << 16;
      }
      w.weights[i] = word;
    } else {
      w.offsets[i] = w.At(a);
      w.weights[i] = CountBits(b - a);
    }
  }
}

void BilinearFields(EntryWriter& w, uint32_t dstCount, int64_t n, double start, double step) {
  const int64_t lastH = n / 2 - 1;
  const double lastPos = static_cast<double>(lastH);
  // A source of one row has no field pair; stay on row 0 rather than before it.
  const int64_t lastField = lastH < 0 ? 0 : lastH;
  double p = start + 0.5 * step - 0.5;
  auto pair = [&](uint32_t j, int64_t field, uint32_t weight) {
    uint32_t even = 2 * j;
    w.offsets[even] = w.At(2 * field);
    w.offsets[even + 1] = w.At(2 * field) + w.unit;
    w.weights[even] = weight;
    w.weights[even + 1] = weight;
  };
  for (uint32_t j = 0; j < dstCount / 2; ++j, p += step) {
    int64_t idx = IndexOf(p);
    if (p < -step) {
      pair(j, 0, 0);
      if (*w.firstInside < 2 * j + 2) *w.firstInside = 2 * j + 2;
    } else if (p > lastPos + step) {
      pair(j, lastField, kEdgeWeightWord);
      if (*w.firstAfter > 2 * j) *w.firstAfter = 2 * j;
    } else if (idx < 0) {
      pair(j, 0, RoundedWeight((p + step) / step) * kReplicate);
      if (*w.firstInside < 2 * j + 2) *w.firstInside = 2 * j + 2;
    } else if (idx >= lastH) {
      pair(j, lastField, (255u - RoundedWeight((p - lastPos) / step)) * kReplicate);
      if (*w.firstAfter > 2 * j) *w.firstAfter = 2 * j;
    } else {
      pair(j, idx, InnerWeight(p - static_cast<double>(idx)));
    }
  }
}

}  // namespace

void BuildResampleTable(uint32_t dstCount, uint32_t srcCount, uint32_t* weights, uint32_t* offsets,
                        uint32_t unitBytes, double start, double step, uint32_t* firstInside,
                        uint32_t* firstAfter, uint32_t /*maxStep*/, uint32_t mode) {
  if (mode > ResizeAreaExact) return;
  *firstInside = 0;
  *firstAfter = dstCount;
  if (dstCount == 0) return;
  EntryWriter w{weights, offsets, firstInside, firstAfter, unitBytes};
  const int64_t n = srcCount;
  switch (mode) {
    case ResizeNearest: Nearest(w, dstCount, n, start, step); break;
    case ResizeBilinearBackground: BilinearBackground(w, dstCount, n, start, step); break;
    case ResizeAreaAverage: AreaAverage(w, dstCount, n, start, step, false); break;
    case ResizeAreaAverageEdge: AreaAverage(w, dstCount, n, start, step, true); break;
    case ResizeBilinearFields: BilinearFields(w, dstCount, n, start, step); break;
    default: Bilinear(w, dstCount, n, start, step); break;
  }
}

void CompleteFieldTable(uint32_t* weights, uint32_t* offsets, uint32_t dstCount, uint32_t srcRows,
                        uint32_t rowUnit, uint32_t* firstInside, uint32_t* firstAfter) {
  if (dstCount % 2 == 0) return;
  const uint32_t last = dstCount - 1;
  if (last < 2) {
    // No pair was built: the single row samples row 0 alone.
    offsets[last] = 0;
    weights[last] = 0;
    return;
  }
  const uint32_t previous = last - 2;
  offsets[last] = offsets[previous];
  weights[last] = weights[previous];
  if (previous < *firstInside) {
    *firstInside = dstCount;  // still before the picture
    return;
  }
  if (previous >= *firstAfter) return;  // already held at the last field row
  // The following row of the even field, held at the field's last row.
  const uint32_t fieldRows = srcRows / 2;
  const uint32_t lastEven = (fieldRows == 0 ? 0 : fieldRows - 1) * 2 * rowUnit;
  uint32_t next = offsets[previous] + 2 * rowUnit;
  if (next > lastEven || next < offsets[previous]) next = lastEven;
  offsets[last] = next;
}

}  // namespace pelorin
