// The replacement of the global operator new and delete for the allocation
// tests. It allocates with malloc, as the library's own does, and counts.
#include "counting_allocator.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

namespace {

// Each thread has its own switches and count, so the counting needs no lock and sees only the
// thread that called Start.
thread_local bool counting = false;
thread_local bool tracing = false;
thread_local long allocations = 0;

void Trace(std::size_t size) {
    // Writes straight to the descriptor: nothing here may allocate through new.
    constexpr int DEPTH = 24;
    void* frames[DEPTH];
    int n = backtrace(frames, DEPTH);
    // Large enough: 18 characters of heading, at most 20 digits for a 64-bit size and the line
    // break make 39.
    char line[64];
    int length = 0;
    const char* head = "=== allocation of ";
    for (const char* c = head; *c != '\0'; ++c) line[length++] = *c;
    char digits[24];
    int d = 0;
    // Digits come out lowest first and are copied back in reverse: 305 is stored as 5, 0, 3. The
    // do loop makes a size of 0 print one digit.
    do {
        digits[d++] = static_cast<char>('0' + size % 10);
        size /= 10;
    } while (size > 0 && d < 24);
    while (d > 0) line[length++] = digits[--d];
    line[length++] = '\n';
    if (write(STDERR_FILENO, line, static_cast<size_t>(length)) < 0) return;
    // Leaves out the first frame, which is Trace itself.
    backtrace_symbols_fd(frames + 1, n - 1, STDERR_FILENO);
}

void* Allocate(std::size_t size) {
    if (counting) {
        ++allocations;
        if (tracing) {
            // With counting off, an allocation made while tracing is neither counted nor traced,
            // which would otherwise recurse into Trace.
            counting = false;  // backtrace may allocate on its first call
            Trace(size);
            counting = true;
        }
    }
    // malloc(0) may return null, which would be taken for a lack of memory, so at least one byte
    // is requested.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    if (counting) ++allocations;
    std::size_t a = static_cast<std::size_t>(alignment);
    // aligned_alloc is given a multiple of the alignment: 100 bytes aligned to 64 become 163 / 64
    // * 64 = 128.
    std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded == 0 ? a : rounded)) return p;
    throw std::bad_alloc();
}

}  // namespace

namespace counting_allocator {

// A second Start before Stop drops the count so far; runs do not nest.
void Start() {
    allocations = 0;
    counting = true;
}

long Stop() {
    counting = false;
    return allocations;
}

// Affects the calling thread only, so call it on the thread that is counted.
void SetTracing(bool on) {
    if (on) {
        // The first backtrace loads the unwinder; do it before counting.
        void* frame[1];
        backtrace(frame, 1);
    }
    tracing = on;
}

}  // namespace counting_allocator

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// Shares the counting path and turns its bad_alloc into the null this form must return.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
// free releases memory from both malloc and aligned_alloc, so every form of delete can end in it;
// a change of allocator above must change these too.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
