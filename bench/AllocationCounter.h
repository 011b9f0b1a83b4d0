#pragma once
// Heap allocations made through operator new since the benchmark binary started; the counting
// operator new lives in AllocationCounter.cpp and only this binary links it.
#include <cstdint>

namespace bench {

uint64_t AllocationCount();
// Allocations Bullet made through btAlignedAlloc (not included in AllocationCount).
uint64_t BulletAllocationCount();

}  // namespace bench
