// Counts the heap allocations made through the global operator new on the
// calling thread while counting is on. The test binary that links
// counting_allocator.cpp replaces operator new and delete for the whole
// process; other threads are never counted.
#pragma once

namespace counting_allocator {

/// Starts counting from zero.
void Start();
/// Stops counting; returns the allocations since Start.
long Stop();
/// While on, every counted allocation also writes its call stack to stderr
/// (symbol names need the binary linked with -rdynamic).
void SetTracing(bool on);

}  // namespace counting_allocator
