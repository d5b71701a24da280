// Every test binary's main: runs the tests at a processor level, so one
// processor proves the paths that processors with fewer features take.
//   --pelorin-level=none   word 0
//   --pelorin-level=mmx    MMX
//   --pelorin-level=sse    MMX and SSE
//   --pelorin-level=sse2   the detected word (the default)
// A level never claims a feature this processor lacks.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "pixel/core/cpu_features.h"
#include "pixel/core/pixel_function_table.h"
#include "support/feature_word.h"

namespace pelorin::test {
namespace {

struct Level {
  const char* name;
  uint32_t bits;  // ANDed with the detected word
};

constexpr Level kLevels[] = {{"none", 0},
                             {"mmx", CpuFeatureMmx},
                             {"sse", CpuFeatureMmx | CpuFeatureSse},
                             {"sse2", ~0u}};

constexpr std::string_view kOption = "--pelorin-level=";

uint32_t g_startUpWord = 0;

// The level the arguments name, the detected one without the option; null
// for a name no level has.
const Level* LevelOf(int argc, char** argv) {
  const Level* chosen = &kLevels[3];
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!arg.starts_with(kOption)) continue;
    chosen = nullptr;
    for (const Level& level : kLevels) {
      if (arg.substr(kOption.size()) == level.name) chosen = &level;
    }
    if (chosen == nullptr) return nullptr;
  }
  return chosen;
}

// The word for every test, and the library's table refilled for it: code that
// goes through the table follows the level too. The start-up table already
// holds the detected word's members, so that one stays as start-up left it.
void UseWord(uint32_t word) {
  if (word == g_cpuFeatures) return;
  g_cpuFeatures = word;
  PixelFunctionTable = PortablePixelFunctions();
  InitPixelFunctionsFor(word, PixelFunctionTable);
}

}  // namespace

uint32_t StartUpFeatureWord() { return g_startUpWord; }

}  // namespace pelorin::test

int main(int argc, char** argv) {
  using namespace pelorin;
  test::g_startUpWord = g_cpuFeatures;
  // Google Test leaves arguments it does not know in place, and a death
  // test's child gets the same arguments, so it runs at the same level.
  ::testing::InitGoogleTest(&argc, argv);
  const test::Level* level = test::LevelOf(argc, argv);
  if (level == nullptr) {
    std::fprintf(stderr, "unknown processor level; use --pelorin-level=none|mmx|sse|sse2\n");
    return 2;
  }
  const uint32_t word = level->bits & test::g_startUpWord;
  test::UseWord(word);
  // A listing is read by the test discovery, which wants the names alone.
  if (!GTEST_FLAG_GET(list_tests)) {
    std::printf("Processor level %s: feature word 0x%08x (detected 0x%08x)", level->name, word,
                test::g_startUpWord);
    // The detected level names no bits of its own, so it lacks none.
    const uint32_t lacking = level->bits == ~0u ? 0 : level->bits & ~test::g_startUpWord;
    if (lacking != 0) {
      std::printf("; this processor lacks 0x%08x of the level's features, left out", lacking);
    }
    std::printf("\n");
    std::fflush(stdout);
  }
  return RUN_ALL_TESTS();
}
