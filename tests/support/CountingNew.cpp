/*
 * Replaces the global operator new and delete with malloc and free, counting calls in a
 * process-wide atomic and a per-thread counter. Array new forwards to the scalar form, so an array
 * counts once; frees leave both counts alone.
 */
#include "CountingNew.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> gAllocations{0};
thread_local long long tAllocations = 0;
}  // namespace

long long benchsupport::HeapAllocations() { return gAllocations.load(std::memory_order_relaxed); }
long long benchsupport::ThreadHeapAllocations() { return tAllocations; }

// GCC takes the replaced pair below for a mismatch of new and free; they are one allocator.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  ++tAllocations;
  // malloc(0) may return null, which would be taken for exhausted memory.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
