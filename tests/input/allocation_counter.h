#pragma once
// The test program's global operator new and pugixml's allocation functions, replaced by counting
// ones (allocation_counter.cpp): tests measure the bytes a read holds and make a chosen allocation
// fail.

#include <cstddef>
#include <cstdint>

namespace zeta::test {

// Bytes allocated and not yet freed, through operator new or pugixml.
std::size_t LiveBytes();
// The most LiveBytes() has been since the last ResetPeakBytes().
std::size_t PeakBytes();
void ResetPeakBytes();
// Allocations made since the program started.
std::uint64_t AllocationCount();
// Makes the allocation numbered `number` (as AllocationCount() will count it) fail: operator new
// throws std::bad_alloc, pugixml sees a null pointer. 0: none fails.
void FailAllocationNumber(std::uint64_t number);

}  // namespace zeta::test
