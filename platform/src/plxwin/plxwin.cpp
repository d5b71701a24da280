/*
 * Provides global memory handles over the C heap, plus a few rectangle helpers that keep no state.
 * A handle is the address of a small header recorded in a registry that g_lock guards. Allocation
 * registers the header; locking, unlocking, sizing and freeing look it up before touching it.
 * Calls that can be armed to fail ask the switchboard before taking g_lock, and the shared
 * counters change together with the registry and the lock counts.
 */
#include "plxwin/plxwin.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "../plxfaults/faults_internal.h"

namespace {

struct GlobalBlock {
  size_t size;
  int32_t locks;
  uint8_t* data;
};

std::mutex g_lock;
std::unordered_set<GlobalBlock*>& Blocks() {
  static std::unordered_set<GlobalBlock*> blocks;
  return blocks;
}

// Called with g_lock held.
GlobalBlock* Find(HGLOBAL handle) {
  // The pointer is only compared with registered addresses, not dereferenced, so a freed or
  // foreign handle gives null while its address is not registered.
  auto* block = static_cast<GlobalBlock*>(handle);
  return Blocks().count(block) ? block : nullptr;
}

}  // namespace

inline namespace plx {

HGLOBAL GlobalAlloc(uint32_t flags, size_t bytes) {
  int32_t code = 0;
  if (plx::ShouldFail(PlxCallGlobalAlloc, &code)) return nullptr;
  // A zero-byte request still gets a one-byte buffer, so a null from malloc can only mean failure.
  // The header keeps the requested size, and GlobalSize then reports 0.
  size_t kept = bytes ? bytes : 1;
  auto* data = static_cast<uint8_t*>(std::malloc(kept));
  auto* block = static_cast<GlobalBlock*>(std::malloc(sizeof(GlobalBlock)));
  if (data == nullptr || block == nullptr) {
    std::free(data);
    std::free(block);
    return nullptr;
  }
  std::memset(data, (flags & GMEM_ZEROINIT) ? 0 : 0xCD, kept);
  *block = GlobalBlock{bytes, 0, data};
  std::lock_guard<std::mutex> hold(g_lock);
  Blocks().insert(block);
  ++plx::Count().globalBlocks;
  return block;
}

void* GlobalLock(HGLOBAL handle) {
  int32_t code = 0;
  if (plx::ShouldFail(PlxCallGlobalLock, &code)) return nullptr;
  std::lock_guard<std::mutex> hold(g_lock);
  GlobalBlock* block = Find(handle);
  if (block == nullptr) return nullptr;
  ++block->locks;
  ++plx::Count().globalLocks;
  return block->data;
}

BOOL GlobalUnlock(HGLOBAL handle) {
  std::lock_guard<std::mutex> hold(g_lock);
  GlobalBlock* block = Find(handle);
  if (block == nullptr || block->locks == 0) return 0;
  --block->locks;
  --plx::Count().globalLocks;
  // Nonzero means locks remain: after two locks, the first unlock returns 1 and the second 0. An
  // unknown or unlocked handle also returns 0.
  return block->locks != 0;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
  std::lock_guard<std::mutex> hold(g_lock);
  GlobalBlock* block = Find(handle);
  // Failure hands the same handle back, while success returns null.
  if (block == nullptr) return handle;
  Blocks().erase(block);
  --plx::Count().globalBlocks;
  // A block may be freed while locked, so its outstanding locks leave the total here; with 2 held,
  // globalLocks drops by 2.
  plx::Count().globalLocks -= block->locks;
  std::free(block->data);
  std::free(block);
  return nullptr;
}

size_t GlobalSize(HGLOBAL handle) {
  int32_t code = 0;
  if (plx::ShouldFail(PlxCallGlobalSize, &code)) return 0;
  std::lock_guard<std::mutex> hold(g_lock);
  GlobalBlock* block = Find(handle);
  return block ? block->size : 0;
}

BOOL IsRectEmpty(const RECT* rect) {
  return rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b) {
  if (dst == nullptr || a == nullptr || b == nullptr) return 0;
  bool emptyA = IsRectEmpty(a), emptyB = IsRectEmpty(b);
  if (emptyA && emptyB) {
    *dst = RECT{0, 0, 0, 0};
    return 0;
  }
  // An empty rectangle adds nothing to the union: {0,0,0,0} with {5,5,9,9} gives {5,5,9,9}, not
  // {0,0,9,9}.
  if (emptyA) {
    *dst = *b;
  } else if (emptyB) {
    *dst = *a;
  } else {
    *dst = RECT{a->left < b->left ? a->left : b->left, a->top < b->top ? a->top : b->top,
                a->right > b->right ? a->right : b->right,
                a->bottom > b->bottom ? a->bottom : b->bottom};
  }
  return 1;
}

BOOL CopyRect(RECT* dst, const RECT* src) {
  if (dst == nullptr || src == nullptr) return 0;
  *dst = *src;
  return 1;
}

}  // namespace plx
