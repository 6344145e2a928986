// Replaces the global operator new and delete of the test program, and pugixml's allocation
// functions, by ones that count bytes and allocations and can make a chosen allocation fail
// (allocation_counter.h).
#include "input/allocation_counter.h"

#include <pugixml.hpp>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};
std::atomic<std::uint64_t> allocations{0};
std::atomic<std::uint64_t> failingAllocation{0};

// Every block starts with its size, so that freeing it can subtract what it added.
struct alignas(std::max_align_t) BlockHeader {
  std::size_t size;
};

void* CountedAllocate(std::size_t size) noexcept {
  const std::uint64_t number = allocations.fetch_add(1) + 1;
  if (number == failingAllocation.load()) return nullptr;
  void* block = std::malloc(sizeof(BlockHeader) + size);
  if (block == nullptr) return nullptr;
  static_cast<BlockHeader*>(block)->size = size;
  const std::size_t live = liveBytes.fetch_add(size) + size;
  std::size_t peak = peakBytes.load();
  while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
  }
  return static_cast<BlockHeader*>(block) + 1;
}

void CountedFree(void* pointer) noexcept {
  if (pointer == nullptr) return;
  BlockHeader* block = static_cast<BlockHeader*>(pointer) - 1;
  liveBytes.fetch_sub(block->size);
  std::free(block);
}

void* AllocateOrThrow(std::size_t size) {
  if (void* pointer = CountedAllocate(size == 0 ? 1 : size)) return pointer;
  throw std::bad_alloc();
}

// Set before main(), before pugixml allocates anything.
[[maybe_unused]] const bool pugixmlCounted = [] {
  pugi::set_memory_management_functions(CountedAllocate, CountedFree);
  return true;
}();

}  // namespace

namespace zeta::test {

std::size_t LiveBytes() { return liveBytes.load(); }
std::size_t PeakBytes() { return peakBytes.load(); }
void ResetPeakBytes() { peakBytes.store(liveBytes.load()); }
std::uint64_t AllocationCount() { return allocations.load(); }
void FailAllocationNumber(std::uint64_t number) { failingAllocation.store(number); }

}  // namespace zeta::test

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return CountedAllocate(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return CountedAllocate(size == 0 ? 1 : size);
}
void operator delete(void* pointer) noexcept { CountedFree(pointer); }
void operator delete[](void* pointer) noexcept { CountedFree(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { CountedFree(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { CountedFree(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { CountedFree(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { CountedFree(pointer); }
