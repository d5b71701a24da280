/*
 * Checks the CreateObject entry point and the reference counting of the builder it hands out. A
 * table drives CreateObject through known, foreign and null arguments; the other tests take a
 * builder from NewBuilder and follow its count through direct calls, through the raw function
 * table and from many threads. The table and the thread tests also compare
 * Plivox::LiveObjectCount() before and after. That count is shared, so a test that leaves an
 * object alive, or runs beside another in the same process, upsets the comparison.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <thread>
#include <vector>

#include "component/base/plx_unknown.h"
#include "pelorin/pelorin.h"

namespace {

constexpr GUID kOtherGuid = {0x12345678, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};
// A non-null marker that is never dereferenced. It tells an out pointer left alone from one that
// was set to null.
void* const kUntouched = reinterpret_cast<void*>(0x5A5A);

// With passOut false the call gets a null out argument. outSet says that an object is expected,
// which the test then has to release.
struct CreateCase {
  const char* name;
  const GUID* classId;
  const GUID* interfaceId;
  bool passOut;
  int32_t status;
  bool outSet;
};

// Cases print by name, not as raw bytes.
void PrintTo(const CreateCase& c, std::ostream* os) { *os << c.name; }

class CreateObjectTable : public ::testing::TestWithParam<CreateCase> {};

TEST_P(CreateObjectTable, AnswersAndLeavesNoStrayObject) {
  const CreateCase& c = GetParam();
  int32_t before = Plivox::LiveObjectCount();
  void* out = kUntouched;
  int32_t status = CreateObject(c.classId, c.interfaceId, c.passOut ? &out : nullptr);
  EXPECT_EQ(status, c.status);
  if (c.outSet) {
    // Both checks are fatal, so Release is not called through the marker or a null pointer.
    ASSERT_NE(out, kUntouched);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(Plivox::LiveObjectCount(), before + 1);
    auto* unknown = static_cast<Plivox::IPlxUnknown*>(out);
    EXPECT_EQ(unknown->Release(), 0u);  // exactly one reference was handed out
  } else {
    EXPECT_EQ(out, kUntouched);
  }
  // Holds for refusals as well: a refused call may not leave an object behind.
  EXPECT_EQ(Plivox::LiveObjectCount(), before);
}

// The cases with two faults fix the order of the checks: a foreign class with a null out answers
// kPelorinFail, and a foreign interface with a null out kPelorinNotSupported, so the null out is
// reported last. The names become test names, which must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreateObjectTable,
    ::testing::Values(
        CreateCase{"Builder", &CLSID_SurfaceBuilder, &IID_ISurfaceBuilder, true, 0, true},
        CreateCase{"Unknown", &CLSID_SurfaceBuilder, &IID_IPlxUnknown, true, 0, true},
        CreateCase{"SurfaceInterface", &CLSID_SurfaceBuilder, &IID_IPelorin, true,
                   kPelorinNotSupported, false},
        CreateCase{"ForeignInterface", &CLSID_SurfaceBuilder, &kOtherGuid, true,
                   kPelorinNotSupported, false},
        CreateCase{"ForeignClass", &kOtherGuid, &IID_ISurfaceBuilder, true, kPelorinFail, false},
        CreateCase{"ForeignClassNullOut", &kOtherGuid, &IID_ISurfaceBuilder, false, kPelorinFail,
                   false},
        CreateCase{"NullOut", &CLSID_SurfaceBuilder, &IID_ISurfaceBuilder, false,
                   kPelorinInvalidArgument, false},
        CreateCase{"ForeignInterfaceNullOut", &CLSID_SurfaceBuilder, &kOtherGuid, false,
                   kPelorinNotSupported, false},
        CreateCase{"NullClass", nullptr, &IID_ISurfaceBuilder, true, kPelorinInvalidArgument,
                   false},
        CreateCase{"NullInterface", &CLSID_SurfaceBuilder, nullptr, true,
                   kPelorinInvalidArgument, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The caller owns the one reference returned. A fatal ASSERT needs a void function, hence the
// EXPECT here.
ISurfaceBuilder* NewBuilder() {
  void* out = nullptr;
  EXPECT_EQ(CreateObject(&CLSID_SurfaceBuilder, &IID_ISurfaceBuilder, &out), 0);
  return static_cast<ISurfaceBuilder*>(out);
}

TEST(Builder, BothIdentifiersGiveTheSamePointerAndCountReferences) {
  ISurfaceBuilder* builder = NewBuilder();
  void* unknown = nullptr;
  // The query takes a second reference, so the count runs 2, 1, 2, 1 through the calls below.
  ASSERT_EQ(builder->QueryInterface(&IID_IPlxUnknown, &unknown), 0);
  EXPECT_EQ(unknown, static_cast<void*>(builder));
  EXPECT_EQ(builder->Release(), 1u);
  EXPECT_EQ(builder->AddRef(), 2u);
  EXPECT_EQ(builder->Release(), 1u);
  void* out = kUntouched;
  // A failed query must take no reference; the final Release reaching 0 proves that neither of
  // these two did.
  EXPECT_EQ(builder->QueryInterface(&IID_IPelorin, &out), kPelorinNotSupported);
  EXPECT_EQ(out, kUntouched);
  EXPECT_EQ(builder->QueryInterface(&IID_ISurfaceBuilder, nullptr), kPelorinInvalidArgument);
  EXPECT_EQ(builder->Release(), 0u);
}

// Calls the slots through the raw function table, the way a host compiled
// against the interface layout does.
TEST(Builder, SlotOrderIsAddRefReleaseQueryInterface) {
  ISurfaceBuilder* builder = NewBuilder();
  using AddRefSlot = uint32_t (*)(void*);
  using QuerySlot = int32_t (*)(void*, const GUID*, void**);
  // The object's first word points to its function table. The object itself is passed as the
  // explicit first argument, and AddRef and Release share one slot type because their signatures
  // match.
  void** table = *reinterpret_cast<void***>(builder);
  EXPECT_EQ(reinterpret_cast<AddRefSlot>(table[0])(builder), 2u);
  EXPECT_EQ(reinterpret_cast<AddRefSlot>(table[1])(builder), 1u);
  void* out = nullptr;
  EXPECT_EQ(reinterpret_cast<QuerySlot>(table[2])(builder, &IID_IPlxUnknown, &out), 0);
  EXPECT_EQ(out, static_cast<void*>(builder));
  EXPECT_EQ(builder->Release(), 1u);
  EXPECT_EQ(builder->Release(), 0u);
}

TEST(BuilderConcurrency, AddRefAndReleaseFromManyThreadsDestroyOnce) {
  int32_t before = Plivox::LiveObjectCount();
  ISurfaceBuilder* builder = NewBuilder();
  constexpr int kThreads = 8;
  constexpr int kRounds = 2000;
  // Taken before any thread starts, so the count cannot reach zero while a thread still works: 1 +
  // 8 = 9 references, of which the threads drop 8.
  for (int t = 0; t < kThreads; ++t) builder->AddRef();
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([builder] {
      for (int i = 0; i < kRounds; ++i) {
        builder->AddRef();
        builder->Release();
      }
      builder->Release();  // this thread's own reference
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(Plivox::LiveObjectCount(), before + 1);
  EXPECT_EQ(builder->Release(), 0u);
  EXPECT_EQ(Plivox::LiveObjectCount(), before);
}

TEST(BuilderConcurrency, LastReleaseRacingOnManyThreadsDestroysExactlyOnce) {
  int32_t before = Plivox::LiveObjectCount();
  for (int round = 0; round < 50; ++round) {
    ISurfaceBuilder* builder = NewBuilder();
    constexpr int kThreads = 6;
    // With the creator's reference this makes 6, one for each thread. The main thread does not
    // touch the builder after starting them, since any of them may destroy it.
    for (int t = 1; t < kThreads; ++t) builder->AddRef();
    std::vector<std::thread> threads;
    std::atomic<int> zeros{0};
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([builder, &zeros] {
        if (builder->Release() == 0) zeros.fetch_add(1);
      });
    }
    for (auto& th : threads) th.join();
    // Just one thread may see the count reach zero; the rounds repeat the race to give a fault
    // more chances to show.
    EXPECT_EQ(zeros.load(), 1);
  }
  EXPECT_EQ(Plivox::LiveObjectCount(), before);
}

}  // namespace
