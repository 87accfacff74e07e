// The benchmark binary's replacement of the global operator new.
#include "allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {

// Counts a thread's allocations in a thread-local tally that Start zeroes and Stop returns, with
// both new forms going through one malloc call and the deletes therefore calling free.
thread_local bool counting = false;
thread_local long allocations = 0;

}  // namespace

namespace allocation_counter {

void Start() {
    allocations = 0;
    counting = true;
}

long Stop() {
    counting = false;
    return allocations;
}

}  // namespace allocation_counter

void* operator new(std::size_t size) {
    if (counting) ++allocations;
    // malloc(0) may return null, which would look like exhaustion here, so an empty request takes
    // one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
