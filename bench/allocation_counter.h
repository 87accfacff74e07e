// Counts the heap allocations made through operator new on the calling thread
// while counting is on, so a benchmark can report allocations per call.
#pragma once

namespace allocation_counter {

void Start();
/// Stops counting; returns the allocations since Start.
long Stop();

}  // namespace allocation_counter
