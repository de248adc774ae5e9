#pragma once
// Heap allocations counted by a replaced global operator new (CountingNew.cpp), for benchmarks that
// report allocations per frame. Link CountingNew.cpp into the benchmark to use it.
namespace benchsupport {

// Allocations made through operator new since the program started.
long long HeapAllocations();

}  // namespace benchsupport
