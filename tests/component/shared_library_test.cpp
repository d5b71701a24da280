/*
 * Checks the built shared library from outside: nm must list CreateObject as its one defined
 * dynamic symbol, and a host that loads it at run time must get a working builder through that
 * symbol.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "pelorin/pelorin.h"

namespace {

std::set<std::string> DefinedDynamicSymbols(const char* path) {
  std::set<std::string> names;
  std::string command = std::string("nm -D --defined-only ") + path;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return names;
  char line[1024];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::string text(line);
    auto end = text.find_last_not_of("\r\n");
    text = text.substr(0, end + 1);
    auto space = text.rfind(' ');
    // The symbol name is the last word of an nm line, after address and type.
    names.insert(text.substr(space + 1));
  }
  pclose(pipe);
  return names;
}

TEST(SharedLibrary, ExportsCreateObjectAlone) {
  std::set<std::string> names = DefinedDynamicSymbols(PELORIN_SHARED_LIBRARY);
  EXPECT_EQ(names, std::set<std::string>{"CreateObject"});
}

TEST(SharedLibrary, HostLoadsItAndGetsABuilder) {
  // RTLD_NOW resolves every function at load, so a missing dependency fails here and not at a
  // later call.
  void* library = dlopen(PELORIN_SHARED_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  using CreateObjectFn = int32_t (*)(const GUID*, const GUID*, void**);
  auto create = reinterpret_cast<CreateObjectFn>(dlsym(library, "CreateObject"));
  ASSERT_NE(create, nullptr);
  void* out = nullptr;
  ASSERT_EQ(create(&CLSID_SurfaceBuilder, &IID_ISurfaceBuilder, &out), 0);
  auto* builder = static_cast<ISurfaceBuilder*>(out);
  EXPECT_EQ(builder->AddRef(), 2u);
  EXPECT_EQ(builder->Release(), 1u);
  EXPECT_EQ(builder->Release(), 0u);
  // Unloaded only after the last Release, because the builder's code lives in the library.
  dlclose(library);
}

}  // namespace
