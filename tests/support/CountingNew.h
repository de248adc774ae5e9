#pragma once
// Heap allocations counted by a replaced global operator new (CountingNew.cpp), for benchmarks that
// report allocations per frame and the test that holds steady frames to none. Link CountingNew.cpp
// into the program to use it.
namespace benchsupport {

// Allocations made through operator new since the program started.
long long HeapAllocations();
// Those made by the calling thread alone: exact for the main thread's frame while workers run.
long long ThreadHeapAllocations();

}  // namespace benchsupport
