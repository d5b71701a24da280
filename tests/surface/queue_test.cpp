/*
 * Tests how resizes and conversions are queued on a surface and run later, by Flush, by
 * CopyToMemory or ahead of a public operation. The pixel work is replaced by a subclass that logs
 * each operation in a shared script and answers with scripted statuses, so the tests can compare
 * order, failures and use of the output target. Distinct fill bytes tell the origin of pixels:
 * 0xEE for the first buffer, the format code for an installed one and 0x77 for a write into a
 * target. Statuses must be loaded before the call that runs the records.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/failing_alloc.h"
#include "surface_fixtures.h"

namespace pelorin {

using surface_test::Desc;

namespace {

// What the pixel operations saw, shared by a surface and its scratch copies.
struct Script {
  std::mutex lock;
  std::vector<std::string> calls;  // "resize WxH target" or "convert F"
  std::deque<int32_t> statuses;    // answers in order; 0 when none left
  // Logs the call before choosing its answer, so operations told to fail appear in the log as
  // well.
  int32_t Next(const std::string& call) {
    std::lock_guard<std::mutex> hold(lock);
    calls.push_back(call);
    if (statuses.empty()) return kPelorinOk;
    int32_t s = statuses.front();
    statuses.pop_front();
    return s;
  }
};

// Records its operations; a successful resize or conversion changes the
// description the way the real one would, and fills a new buffer with the
// format code so that copies can be traced.
class RecordingSurface : public CPelorinBuffer {
 public:
  // The 0xEE fill marks the untouched first buffer, and no format code from 1 to 5 can be mistaken
  // for it. AddRef gives the creator the reference that Recorder, or whoever asked for a scratch
  // copy, releases.
  RecordingSurface(const PelorinDesc& d, Script* script) : CPelorinBuffer(&d), script_(script) {
    int32_t size = d.pitch * d.height;
    AllocBuffer(size);
    std::memset(Buffer(), 0xEE, static_cast<size_t>(size));
    SetBufferFlags(kBufferOwned);
    AddRef();
  }
  using CPelorin::PendingCount;
  using CPelorinBuffer::FlushPending;

 protected:
  int32_t DoResize(int32_t w, int32_t h, int32_t, int32_t) override {
    std::string where = Target().active ? " target" : "";
    int32_t s = script_->Next("resize " + std::to_string(w) + "x" + std::to_string(h) + where);
    // A failure returns before anything changes, so the description still tells which step was the
    // last to succeed.
    if (s < 0) return s;
    if (Target().active) {
      // Fills whole rows with their padding, so the caller's memory must hold stride x h bytes: 16
      // x 4 = 64 in the tests here. The surface's own buffer and description stay as they are.
      std::memset(Target().bits, 0x77, static_cast<size_t>(Target().stride) * h);
      return s;
    }
    Install(w, h, desc_.format);
    return s;
  }
  int32_t DoConvert(int32_t format) override {
    std::string where = Target().active ? " target" : "";
    int32_t s = script_->Next("convert " + std::to_string(format) + where);
    if (s < 0) return s;
    // Unknown formats are refused even when the script answers success, because Install has no
    // layout for them.
    if (format < 1 || format > 5) return kPelorinNotSupported;
    if (!Target().active) Install(desc_.width, desc_.height, format);
    return s;
  }
  int32_t DoFillRect(RECT*, uint32_t) override { return script_->Next("fill"); }
  // The copy shares the script, so its operations land in the same log as the original's. It
  // starts with the marker fill and not with the original's pixels.
  int32_t CreateScratchCopy(CPelorinBuffer** out) override {
    *out = new RecordingSurface(desc_, script_);
    return kPelorinOk;
  }

 private:
  void Install(int32_t w, int32_t h, int32_t format) {
    SetBufferFlags(kBufferOwned);
    FreeBuffer();
    desc_.width = w;
    desc_.height = h;
    desc_.format = format;
    // YUY2 takes two bytes a pixel, so a frame 6 wide has rows of 12 bytes.
    desc_.pitch = format == 5 ? 2 * w : w * surface_test::BytesPerPixelOf(format);
    // Planar frames add half as much again for chroma: 16 x 12 needs 192 + 96 = 288 bytes.
    AllocBuffer(format == 4 ? w * h * 3 / 2 : desc_.pitch * h);
    std::memset(Buffer(), format, static_cast<size_t>(BufferSize()));
  }
  Script* script_;
};

struct Recorder {
  Script script;
  RecordingSurface* surface;
  explicit Recorder(int32_t format = 1, int32_t w = 8, int32_t h = 8)
      : surface(new RecordingSurface(Desc(format, w, h), &script)) {}
  // The body runs before the members are destroyed, so the surface is released while the script it
  // points to still exists.
  ~Recorder() { surface->Release(); }
  // Reads without taking the lock, so threads that may still flush have to be joined first.
  std::vector<std::string> Calls() { return script.calls; }
};

using Calls = std::vector<std::string>;

// Four is the smallest side taken. A refused resize must not leave a record behind, hence the
// count of 0 before the valid call.
TEST(PendingQueue, QueueResizeRefusesSmallSides) {
  Recorder r;
  EXPECT_EQ(r.surface->QueueResize(3, 100, 0, 0), kPelorinInvalidArgument);
  EXPECT_EQ(r.surface->QueueResize(100, -4, 0, 0), kPelorinInvalidArgument);
  EXPECT_EQ(r.surface->PendingCount(), 0);
  EXPECT_EQ(r.surface->QueueResize(4, 4, 0, 0), kPelorinOk);
  EXPECT_EQ(r.surface->PendingCount(), 1);
}

TEST(PendingQueue, FlushRunsEveryRecordAndAnswersTheFirstFailure) {
  Recorder r;
  EXPECT_EQ(r.surface->Flush(), kPelorinOk);  // empty queue
  r.surface->QueueConvert(7);
  r.surface->QueueResize(16, 12, 1, 3);
  r.surface->QueueConvert(9);
  r.surface->QueueConvert(1);
  // One status for each record in queue order. The resize still runs after the first failure,
  // which is why the surface ends up 16 x 12.
  r.script.statuses = {kPelorinNotSupported, kPelorinOk, kPelorinOutOfMemory, kPelorinOk};
  // A later success must not hide the failure before it.
  EXPECT_EQ(r.surface->Flush(), kPelorinNotSupported);
  EXPECT_EQ(r.Calls(), (Calls{"convert 7", "resize 16x12", "convert 9", "convert 1"}));
  EXPECT_EQ(r.surface->PendingCount(), 0);
  PelorinDesc d;
  r.surface->GetDesc(&d);
  EXPECT_EQ(d.width, 16);
  EXPECT_EQ(d.height, 12);
}

TEST(PendingQueue, FailedLastRecordIsRemovedAndReported) {
  Recorder r;
  r.surface->QueueResize(16, 12, 0, 0);
  r.surface->QueueConvert(7);
  r.script.statuses = {kPelorinOk, kPelorinNotSupported};
  EXPECT_EQ(r.surface->Flush(), kPelorinNotSupported);
  EXPECT_EQ(r.surface->PendingCount(), 0);
}

// A resize of a YUY2 surface is one record but three operations: to planar, resize, and back. When
// the middle one fails the last is not tried.
TEST(PendingQueue, Yuy2ResizeRunsThroughPlanarAndStopsAtFailure) {
  Recorder r(5);
  r.surface->QueueResize(16, 12, 0, 0);
  EXPECT_EQ(r.surface->Flush(), kPelorinOk);
  EXPECT_EQ(r.Calls(), (Calls{"convert 4", "resize 16x12", "convert 5"}));

  Recorder failing(5);
  failing.surface->QueueResize(16, 12, 0, 0);
  failing.script.statuses = {kPelorinOk, kPelorinOutOfMemory};
  EXPECT_EQ(failing.surface->Flush(), kPelorinOutOfMemory);
  EXPECT_EQ(failing.Calls(), (Calls{"convert 4", "resize 16x12"}));
  PelorinDesc d;
  failing.surface->GetDesc(&d);
  EXPECT_EQ(d.format, 4);  // keeps the format it reached
}

TEST(PendingQueue, TargetIsActiveOnlyForTheLastRecord) {
  Recorder r;
  r.surface->QueueConvert(2);
  r.surface->QueueResize(4, 4, 0, 0);
  // Four rows of 16 bytes, exactly what the 4 x 4 resize fills.
  std::vector<uint8_t> memory(64, 0);
  EXPECT_EQ(r.surface->CopyToMemory(memory.data(), 16, 1), kPelorinOk);
  EXPECT_EQ(r.Calls(), (Calls{"convert 2", "resize 4x4 target"}));
  EXPECT_EQ(memory[0], 0x77);
  PelorinDesc d;
  r.surface->GetDesc(&d);
  EXPECT_EQ(d.width, 8);  // the resize went into the target only
  EXPECT_EQ(d.format, 2);
  // The target is cleared afterwards: the next run writes into the surface.
  r.surface->QueueResize(4, 4, 0, 0);
  EXPECT_EQ(r.surface->Flush(), kPelorinOk);
  EXPECT_EQ(r.Calls().back(), "resize 4x4");
}

// Unlike Flush, a copy to memory stops at the first failure: running on would put a picture into
// the caller's memory that lacks the failed step. The failed record is gone and the later one
// stays.
TEST(PendingQueue, FailureBeforeTheLastKeepsItQueuedAndMemoryUntouched) {
  Recorder r;
  r.surface->QueueConvert(7);
  r.surface->QueueResize(4, 4, 0, 0);
  r.script.statuses = {kPelorinNotSupported};
  std::vector<uint8_t> memory(64, 0x11);
  EXPECT_EQ(r.surface->CopyToMemory(memory.data(), 16, 1), kPelorinNotSupported);
  EXPECT_EQ(r.surface->PendingCount(), 1);
  EXPECT_EQ(memory, std::vector<uint8_t>(64, 0x11));
  // The kept record runs at the next flush, into the surface.
  EXPECT_EQ(r.surface->Flush(), kPelorinOk);
  EXPECT_EQ(r.Calls(), (Calls{"convert 7", "resize 4x4"}));
}

TEST(PendingQueue, PublicOperationsStopAtAFailedFlush) {
  Recorder r;
  r.surface->QueueConvert(9);
  r.script.statuses = {kPelorinNotSupported};
  RECT rect{0, 0, 4, 4};
  EXPECT_EQ(r.surface->FillRect(&rect, 0), kPelorinNotSupported);
  EXPECT_EQ(r.Calls(), (Calls{"convert 9"}));
  // The failed conversion was removed by the first attempt, so the same call now finds an empty
  // queue and reaches the fill.
  EXPECT_EQ(r.surface->FillRect(&rect, 0), kPelorinOk);
  EXPECT_EQ(r.Calls().back(), "fill");
  // A marker address shows that GetBuffer leaves the output alone when the flush before it fails.
  void* bits = reinterpret_cast<void*>(0x1);
  r.surface->QueueConvert(9);
  r.script.statuses = {kPelorinNotSupported};
  EXPECT_EQ(r.surface->GetBuffer(&bits), kPelorinNotSupported);
  EXPECT_EQ(bits, reinterpret_cast<void*>(0x1));
}

TEST(PendingQueue, Yuy2ResizeIntoTargetUsesAPrivateCopy) {
  Recorder r(5, 8, 6);
  uint8_t* before = r.surface->Buffer();
  r.surface->QueueResize(6, 4, 0, 0);
  // Rows of 20 bytes for 12 bytes of picture: the 8 spare bytes in each must keep their 0x11.
  std::vector<uint8_t> memory(4 * 20, 0x11);
  EXPECT_EQ(r.surface->CopyToMemory(memory.data(), 20, 1), kPelorinOk);
  // The scratch copy ran the whole chain with no target; its YUY2 frame of
  // 6 x 4 (12 bytes a row) landed in the caller's rows.
  EXPECT_EQ(r.Calls(), (Calls{"convert 4", "resize 6x4", "convert 5"}));
  for (int row = 0; row < 4; ++row) {
    for (int i = 0; i < 20; ++i) {
      EXPECT_EQ(memory[row * 20 + i], i < 12 ? 5 : 0x11) << row << "," << i;
    }
  }
  PelorinDesc d;
  r.surface->GetDesc(&d);
  EXPECT_EQ(d.width, 8);
  EXPECT_EQ(d.format, 5);
  // Same address and same marker byte, so the chain neither replaced nor wrote the surface's own
  // buffer.
  EXPECT_EQ(r.surface->Buffer(), before);
  EXPECT_EQ(r.surface->Buffer()[0], 0xEE);
}

TEST(PendingQueue, AppendOutOfMemoryLeavesQueueUnchanged) {
  Recorder r;
  test::FailNthAllocation(1);
  EXPECT_EQ(r.surface->QueueConvert(2), kPelorinOutOfMemory);
  // Armed again because the failure before it used up the count; the 0 below turns the failures
  // off.
  test::FailNthAllocation(1);
  EXPECT_EQ(r.surface->QueueResize(8, 8, 0, 0), kPelorinOutOfMemory);
  test::FailNthAllocation(0);
  EXPECT_EQ(r.surface->PendingCount(), 0);
}

TEST(PendingQueue, DestructorDiscardsRecords) {
  int32_t before = Plivox::LiveObjectCount();
  // Records are counted apart from objects, so a queue node left behind shows even when the
  // surface itself is freed.
  const int64_t nodesBefore = PendingNodesAlive();
  {
    Recorder r;
    r.surface->QueueConvert(2);
    r.surface->QueueResize(8, 8, 0, 0);
    EXPECT_EQ(PendingNodesAlive(), nodesBefore + 2);
  }
  EXPECT_EQ(Plivox::LiveObjectCount(), before);
  EXPECT_EQ(PendingNodesAlive(), nodesBefore);
}

// A flush may run records that other threads queued, so only totals are checked, not the order of
// calls.
TEST(PendingQueueConcurrency, QueueAndFlushFromSeveralThreads) {
  Recorder r;
  constexpr int kThreads = 4;
  constexpr int kRounds = 200;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The index is captured by value because the loop changes it while the threads run; it gives
    // each thread its own width, 8 to 11.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kRounds; ++i) {
        if (r.surface->QueueResize(8 + t, 8, 0, 0) != kPelorinOk) ++failures;
        if (r.surface->QueueConvert(1) != kPelorinOk) ++failures;
        if (r.surface->Flush() < 0) ++failures;
      }
    });
  }
  for (auto& th : threads) th.join();
  // Picks up any record still queued once the threads are done, so that the total of 2 x 4 x 200 =
  // 1600 calls is exact.
  EXPECT_EQ(r.surface->Flush(), kPelorinOk);
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(r.surface->PendingCount(), 0);
  // Every record ran exactly once.
  EXPECT_EQ(r.Calls().size(), static_cast<size_t>(2 * kThreads * kRounds));
}

}  // namespace

}  // namespace pelorin
