// Pictures that share one alpha mask and resize on their own threads: the
// mask follows each picture's letterbox as one step under its own lock, so
// every outcome is one that some serial order of the resizes gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <barrier>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "surface_fixtures.h"

namespace pelorin {

namespace {

using surface_test::Desc;
using surface_test::MakeSurface;

// An 8-bit image in its buffer's row order, the order a mask is resampled in.
struct Plane {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> bytes;
  bool operator==(const Plane&) const = default;
};

struct MaskStep {
  int32_t width, height;
  RECT placement;  // buffer rows; the whole frame for a plain resize
};

// The letterbox of a W x H picture at aspect ax:ay inside an outW x outH
// frame: the picture at its display proportions, centred, the odd pixel of
// the bars on the far side.
RECT Letterbox(int32_t w, int32_t h, int32_t ax, int32_t ay, int32_t outW, int32_t outH) {
  int32_t pw = w, ph = h;
  if (ax > 0 && ay > 0 &&
      std::abs(static_cast<double>(w) / h - static_cast<double>(ax) / ay) > 1e-6) {
    if (static_cast<double>(w) / ax <= static_cast<double>(h) / ay) {
      ph = w * ay / ax;
    } else {
      pw = h * ax / ay;
    }
  }
  const double r = static_cast<double>(pw) / ph;
  if (static_cast<double>(outW) / outH <= r) {
    const auto bandH = static_cast<int32_t>(outW / r);
    const int32_t top = (outH - bandH) / 2;
    return RECT{0, top, outW, top + bandH};
  }
  const auto bandW = static_cast<int32_t>(outH * r);
  const int32_t left = (outW - bandW) / 2;
  return RECT{left, 0, left + bandW, outH};
}

// Source indexes of an 8-bit nearest resample from n samples to count: the
// left sample of the bilinear pair, positions advanced by repeated addition.
std::vector<int32_t> NearestIndexes(int32_t n, int32_t count) {
  const double step = static_cast<double>(n) / count;
  std::vector<int32_t> at(static_cast<size_t>(count));
  double p = 0.5 * step - 0.5;
  for (int32_t i = 0; i < count; ++i, p += step) {
    at[i] = p < 0 ? 0 : p > n - 1 ? n - 1 : static_cast<int32_t>(p + 1e-9);
  }
  return at;
}

// What one resize of its picture makes of the mask: the old mask resampled
// nearest into the placement, 255 (fully transparent) around it.
Plane Follow(const Plane& from, const MaskStep& step) {
  Plane to{step.width, step.height,
           std::vector<uint8_t>(static_cast<size_t>(step.width) * step.height, 255)};
  const RECT& p = step.placement;
  const std::vector<int32_t> xs = NearestIndexes(from.width, p.right - p.left);
  const std::vector<int32_t> ys = NearestIndexes(from.height, p.bottom - p.top);
  for (int32_t y = p.top; y < p.bottom; ++y) {
    for (int32_t x = p.left; x < p.right; ++x) {
      to.bytes[static_cast<size_t>(y) * step.width + x] =
          from.bytes[static_cast<size_t>(ys[y - p.top]) * from.width + xs[x - p.left]];
    }
  }
  return to;
}

// Every mask that some order of `steps` makes from `start`.
void SerialOutcomes(const Plane& start, std::vector<MaskStep> steps, std::vector<Plane>* out) {
  if (steps.empty()) {
    out->push_back(start);
    return;
  }
  for (size_t i = 0; i < steps.size(); ++i) {
    std::vector<MaskStep> rest = steps;
    rest.erase(rest.begin() + static_cast<ptrdiff_t>(i));
    SerialOutcomes(Follow(start, steps[i]), rest, out);
  }
}

Plane PlaneOf(CPelorinBuffer* mask) {
  PelorinDesc d = {};
  d.cbSize = sizeof d;
  mask->GetDesc(&d);
  Plane plane{d.width, d.height, {}};
  for (int32_t r = 0; r < d.height; ++r) {
    const uint8_t* row = mask->Buffer() + static_cast<ptrdiff_t>(r) * d.pitch;
    plane.bytes.insert(plane.bytes.end(), row, row + d.width);
  }
  return plane;
}

// For a failure message: how far the mask is from the closest serial outcome.
std::string ClosestDifference(const Plane& now, const std::vector<Plane>& serial) {
  std::string best = "no serial outcome has its sides";
  size_t fewest = SIZE_MAX;
  for (const Plane& p : serial) {
    if (p.width != now.width || p.height != now.height) continue;
    size_t count = 0, first = 0;
    for (size_t i = 0; i < p.bytes.size(); ++i) {
      if (p.bytes[i] != now.bytes[i] && count++ == 0) first = i;
    }
    if (count < fewest) {
      fewest = count;
      best = std::to_string(count) + " bytes differ from the closest, the first at (" +
             std::to_string(first % p.width) + ", " + std::to_string(first / p.width) + "): " +
             std::to_string(now.bytes[first]) + " for " + std::to_string(p.bytes[first]);
    }
  }
  return best;
}

bool SameSurface(CPelorinBuffer* a, CPelorinBuffer* b, std::string* why) {
  PelorinDesc da = {}, db = {};
  da.cbSize = db.cbSize = sizeof da;
  a->GetDesc(&da);
  b->GetDesc(&db);
  if (std::memcmp(&da, &db, sizeof da) != 0) {
    *why = "descriptions differ";
    return false;
  }
  int32_t ax = 0, ay = 0, bx = 0, by = 0;
  a->GetAspectRatio(&ax, &ay);
  b->GetAspectRatio(&bx, &by);
  if (ax != bx || ay != by) {
    *why = "aspect ratios differ";
    return false;
  }
  if (a->BufferSize() != b->BufferSize() ||
      std::memcmp(a->Buffer(), b->Buffer(), static_cast<size_t>(a->BufferSize())) != 0) {
    *why = "pixels differ";
    return false;
  }
  return true;
}

constexpr std::array<int32_t, 10> kModes = {
    ResizeNearest,        ResizeBilinear,      ResizeBilinearBackground, ResizeAreaAverage,
    ResizeAreaAverageEdge, ResizeBilinearFields, ResizeAreaExact,         ResizePresetNearest,
    ResizePresetSharpen,  ResizePresetArea};

struct Aspect {
  int32_t x, y;
};
constexpr std::array<Aspect, 5> kAspects = {{{16, 9}, {4, 3}, {1, 1}, {0, 0}, {2, 1}}};

// Thread t's resize in round r: sides that no other thread's share in that
// round (so the mask's sides name the last resize), every mode in every ten
// rounds, and one block of ten in five plain, so the mask also goes through
// its queue between letterboxes.
struct Request {
  int32_t width, height, keepAspect, mode;
  Aspect aspect;
};
Request RequestFor(int32_t t, int32_t r) {
  return Request{16 + 6 * t + 2 * (r % 3), 12 + 4 * t + 2 * (r % 4), (r / 10 + t) % 5 == 4 ? 0 : 1,
                 kModes[static_cast<size_t>(r + 3 * t) % kModes.size()],
                 kAspects[static_cast<size_t>(r + t) % kAspects.size()]};
}

void Resize(CPelorinBuffer* s, const Request& q, int32_t* status) {
  *status = s->SetAspectRatio(q.aspect.x, q.aspect.y);
  if (*status >= 0) *status = s->QueueResize(q.width, q.height, q.keepAspect, q.mode);
  if (*status >= 0) *status = s->Flush();
}

TEST(SharedMaskConcurrency, PicturesOnTheirOwnThreadsResizeWithOneMask) {
  // One picture of every format a resize serves, two of them bottom-up.
  constexpr std::array<int32_t, 4> kFormats = {SurfaceFormatRgb24, SurfaceFormatRgb32,
                                               SurfaceFormatYv12, SurfaceFormatYuy2};
  constexpr std::array<int32_t, 4> kTopDown = {0, 1, 1, 0};
  constexpr int32_t kThreads = static_cast<int32_t>(kFormats.size());
  constexpr int32_t kRounds = 120;

  std::vector<CPelorinBuffer*> pictures, twins;
  std::vector<int32_t> widths, heights;
  CPelorinBuffer* mask = MakeSurface(Desc(SurfaceFormatGray8, 24, 18, 24, 0));
  ASSERT_NE(mask, nullptr);
  for (int32_t i = 0; i < mask->BufferSize(); ++i) {
    mask->Buffer()[i] = static_cast<uint8_t>(i * 37 % 251);
  }
  for (int32_t t = 0; t < kThreads; ++t) {
    const PelorinDesc d = Desc(kFormats[t], 20, 16, -1, kTopDown[t]);
    for (auto* list : {&pictures, &twins}) {
      CPelorinBuffer* s = MakeSurface(d);
      ASSERT_NE(s, nullptr);
      surface_test::FillPattern(s);
      list->push_back(s);
    }
    ASSERT_EQ(pictures[t]->SetAlphaMask(mask), kPelorinOk);
    widths.push_back(d.width);
    heights.push_back(d.height);
  }

  std::array<int32_t, kThreads> statuses = {};
  std::barrier start(kThreads + 1), done(kThreads + 1);
  std::vector<std::thread> threads;
  for (int32_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int32_t r = 0; r < kRounds; ++r) {
        start.arrive_and_wait();
        Resize(pictures[t], RequestFor(t, r), &statuses[t]);
        done.arrive_and_wait();
      }
    });
  }
  for (int32_t round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    const Plane before = PlaneOf(mask);
    start.arrive_and_wait();
    done.arrive_and_wait();
    std::vector<MaskStep> steps;
    for (int32_t t = 0; t < kThreads; ++t) {
      const Request q = RequestFor(t, round);
      SCOPED_TRACE(testing::Message() << "thread " << t << " mode " << q.mode);
      EXPECT_EQ(statuses[t], kPelorinOk);
      // A picture's result does not depend on its neighbours: it matches a
      // twin resized alone.
      int32_t twinStatus = 0;
      Resize(twins[t], q, &twinStatus);
      EXPECT_EQ(twinStatus, kPelorinOk);
      std::string why;
      EXPECT_TRUE(SameSurface(pictures[t], twins[t], &why)) << why;
      const RECT placement =
          q.keepAspect ? Letterbox(widths[t], heights[t], q.aspect.x, q.aspect.y, q.width, q.height)
                       : RECT{0, 0, q.width, q.height};
      PelorinDesc d = {};
      d.cbSize = sizeof d;
      pictures[t]->GetDesc(&d);
      EXPECT_EQ(std::memcmp(&d.contentRect, &placement, sizeof placement), 0);
      // The mask is bottom-up: its buffer rows run from the picture's foot.
      steps.push_back(MaskStep{q.width, q.height,
                               RECT{placement.left, q.height - placement.bottom, placement.right,
                                    q.height - placement.top}});
      widths[t] = q.width;
      heights[t] = q.height;
    }
    std::vector<Plane> serial;
    SerialOutcomes(before, steps, &serial);
    const Plane now = PlaneOf(mask);
    // Checks in the rounds never stop early: the threads wait at the barriers.
    EXPECT_NE(std::find(serial.begin(), serial.end(), now), serial.end())
        << "the mask, " << now.width << " x " << now.height
        << ", is what no serial order of the round's resizes makes: "
        << ClosestDifference(now, serial);
  }
  for (auto& th : threads) th.join();
  for (int32_t t = 0; t < kThreads; ++t) {
    pictures[t]->Release();
    twins[t]->Release();
  }
  mask->Release();
}

// A picture that takes any surface as its mask, whatever SetAlphaMask
// accepts, so the letterbox path is seen to check the format on its own.
class AnyMaskPicture : public CPelorinBuffer {
 public:
  using CPelorinBuffer::CPelorinBuffer;
  void AttachMask(IPelorin* mask) {
    mask->AddRef();
    if (mask_ != nullptr) mask_->Release();
    mask_ = mask;
  }
};

std::vector<uint8_t> BytesOf(CPelorinBuffer* s) {
  return std::vector<uint8_t>(s->Buffer(), s->Buffer() + s->BufferSize());
}

// A mask that is not 8-bit cannot be laid into a letterbox of 8-bit rows: the
// resize is refused before any buffer is sized for it, and the picture and
// the mask stay as they were.
TEST(MaskFollowsLetterbox, OtherFormatsAreRefusedAndNothingChanges) {
  for (int32_t format : {SurfaceFormatRgb24, SurfaceFormatRgb32, SurfaceFormatYv12,
                         SurfaceFormatYuy2}) {
    SCOPED_TRACE(testing::Message() << "mask format " << format);
    const PelorinDesc pd = Desc(SurfaceFormatRgb32, 16, 12);
    auto* picture = new AnyMaskPicture(&pd);
    ASSERT_EQ(picture->AllocBuffer(16 * 4 * 12), 1);
    picture->SetBufferFlags(1);
    picture->AddRef();
    surface_test::FillPattern(picture);
    CPelorinBuffer* mask = MakeSurface(Desc(format, 16, 12));
    ASSERT_NE(mask, nullptr);
    surface_test::FillPattern(mask);
    picture->AttachMask(mask);
    ASSERT_EQ(picture->SetAspectRatio(16, 9), kPelorinOk);
    PelorinDesc pictureBefore = {}, maskBefore = {}, after = {};
    picture->GetDesc(&pictureBefore);
    mask->GetDesc(&maskBefore);
    const std::vector<uint8_t> pixels = BytesOf(picture), maskPixels = BytesOf(mask);

    ASSERT_EQ(picture->QueueResize(40, 30, 1, ResizeBilinear), kPelorinOk);
    EXPECT_EQ(picture->Flush(), kPelorinNotSupported);
    picture->GetDesc(&after);
    EXPECT_EQ(std::memcmp(&after, &pictureBefore, sizeof after), 0);
    EXPECT_EQ(BytesOf(picture), pixels);
    int32_t ax = 0, ay = 0;
    picture->GetAspectRatio(&ax, &ay);
    EXPECT_EQ(ax, 16);
    EXPECT_EQ(ay, 9);
    mask->GetDesc(&after);
    EXPECT_EQ(std::memcmp(&after, &maskBefore, sizeof after), 0);
    EXPECT_EQ(BytesOf(mask), maskPixels);
    mask->Release();
    picture->Release();
  }
}

}  // namespace

}  // namespace pelorin
