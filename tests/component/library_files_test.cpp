// What the two shared libraries tell the loader: the component's SONAME
// carries the header's major version and its RUNPATH is relative to
// itself; the platform library exports its services under plx:: alone, no
// C name a host may have as well, and none of the test controls.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pelorin/pelorin.h"

namespace {

std::vector<std::string> OutputLines(const std::string& command) {
  std::vector<std::string> lines;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return lines;
  char line[1024];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::string text(line);
    text.erase(text.find_last_not_of("\r\n") + 1);
    lines.push_back(text);
  }
  pclose(pipe);
  return lines;
}

// The value of a dynamic-section entry ("SONAME", "RUNPATH"); empty when absent.
std::string DynamicEntry(const std::string& library, const std::string& tag) {
  for (const std::string& line : OutputLines("objdump -p " + library)) {
    const size_t at = line.find_first_not_of(' ');
    if (at == std::string::npos || line.compare(at, tag.size() + 1, tag + " ") != 0) continue;
    return line.substr(line.find_first_not_of(' ', at + tag.size()));
  }
  return "";
}

std::string PlatformLibrary() {
  const std::string component = PELORIN_SHARED_LIBRARY;
  return component.substr(0, component.find_last_of('/')) + "/libpelorin_platform.so";
}

TEST(LibraryFiles, TheComponentIsNamedByItsMajorVersionAndFindsItsPlatformBesideIt) {
  EXPECT_EQ(DynamicEntry(PELORIN_SHARED_LIBRARY, "SONAME"),
            "libpelorin.so." + std::to_string(PELORIN_VERSION_MAJOR));
  EXPECT_EQ(DynamicEntry(PELORIN_SHARED_LIBRARY, "RUNPATH"), "$ORIGIN");
  EXPECT_EQ(DynamicEntry(PELORIN_SHARED_LIBRARY, "RPATH"), "");
  EXPECT_EQ(DynamicEntry(PlatformLibrary(), "SONAME"),
            "libpelorin_platform.so." + std::to_string(PELORIN_VERSION_MAJOR));
}

TEST(LibraryFiles, ThePlatformExportsItsServicesInItsNamespaceOnly) {
  std::vector<std::string> names;
  for (const std::string& line : OutputLines("nm -D --defined-only " + PlatformLibrary())) {
    names.push_back(line.substr(line.rfind(' ') + 1));
  }
  ASSERT_FALSE(names.empty());
  int services = 0;
  for (const std::string& name : names) {
    // _ZN3plx: a function in namespace plx.
    EXPECT_EQ(name.rfind("_ZN3plx", 0), 0u) << name;
    // Nor any test control (PlxFailCall, PlxGetCounts, the switchboard).
    EXPECT_EQ(name.find("Plx"), std::string::npos) << name;
    EXPECT_EQ(name.find("faults"), std::string::npos) << name;
    if (name.find("GlobalAlloc") != std::string::npos ||
        name.find("DirectDrawCreateEx") != std::string::npos ||
        name.find("BmxCreate") != std::string::npos ||
        name.find("TulEnterCriticalSection") != std::string::npos) {
      ++services;
    }
  }
  EXPECT_EQ(services, 4);
}

}  // namespace
