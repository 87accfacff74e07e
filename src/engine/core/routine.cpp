// Stepping coroutine frames and their waits.
#include "engine/core/routine.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// Clock readings accumulate sums of frame lengths; a wait of exactly N frames'
// worth of seconds must not miss its frame by a rounding error.
constexpr double TIME_TOLERANCE = 1e-9;

// Blocks are kept per 64-byte size class up to this size; larger frames go to the heap.
constexpr std::size_t SIZE_CLASS = 64;
constexpr std::size_t MAX_POOLED = 4096;

struct FreeBlock {
    FreeBlock* next;
};

FreeBlock*& FreeList(std::size_t size) {
    static FreeBlock* lists[MAX_POOLED / SIZE_CLASS] = {};
    return lists[(size - 1) / SIZE_CLASS];
}

}  // namespace

// Under AddressSanitizer every block goes back to the heap, so a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool POOLING = false;
#else
constexpr bool POOLING = true;
#endif

void* RoutineMemory::Allocate(std::size_t size) {
    if (!POOLING || size == 0 || size > MAX_POOLED) return ::operator new(size);
    FreeBlock*& list = FreeList(size);
    if (list == nullptr) return ::operator new(((size - 1) / SIZE_CLASS + 1) * SIZE_CLASS);
    FreeBlock* block = list;
    list = block->next;
    return block;
}

void RoutineMemory::Reserve() {
    static bool reserved = false;
    if (!POOLING || reserved) return;
    reserved = true;
    // One arena, carved into blocks of every size class up to a kilobyte: a
    // level's routines fit, and the arena, like every freed block, stays.
    // Small blocks are also the routine lists of components, one per component.
    constexpr std::size_t RESERVED_UP_TO = 1024;
    constexpr std::size_t SMALL = 256;
    auto blocks = [](std::size_t size) { return size <= SMALL ? 64 : 8; };
    std::size_t total = 0;
    for (std::size_t size = SIZE_CLASS; size <= RESERVED_UP_TO; size += SIZE_CLASS) total += size * blocks(size);
    auto* arena = static_cast<char*>(::operator new(total));
    for (std::size_t size = SIZE_CLASS; size <= RESERVED_UP_TO; size += SIZE_CLASS) {
        for (int i = 0; i < blocks(size); ++i) {
            Free(arena, size);
            arena += size;
        }
    }
}

void RoutineMemory::Free(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    if (!POOLING || size == 0 || size > MAX_POOLED) {
        ::operator delete(block);
        return;
    }
    // Blocks are never given back: a game's peak number of live routines is small.
    FreeBlock*& list = FreeList(size);
    auto* free = static_cast<FreeBlock*>(block);
    free->next = list;
    list = free;
}

void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {}
    Log::Error("a routine of " + (state != nullptr ? state->Owner().TypeName() : std::string("?")) +
               " stopped on an exception: " + what);
}

WaitFor Routine::promise_type::await_transform(Routine inner) {
    return WaitFor(state->Owner().StartRoutine(std::move(inner)));
}

void WaitSeconds::await_suspend(Routine::CoHandle h) const {
    auto& p = h.promise();
    p.wait = Routine::WaitKind::ScaledSeconds;
    p.until = p.state->Owner().GetWorld().Time().Time() + seconds;
}

void WaitRealSeconds::await_suspend(Routine::CoHandle h) const {
    auto& p = h.promise();
    p.wait = Routine::WaitKind::RealSeconds;
    p.until = p.state->Owner().GetWorld().Time().RealTimeSinceStart() + seconds;
}

RoutineState::RoutineState(Component& owner, Routine::CoHandle coroutine) : owner(&owner), coroutine(coroutine) {
    coroutine.promise().state = this;
}

RoutineState::~RoutineState() {
    if (coroutine) coroutine.destroy();
}

bool RoutineState::Ready(long frame, double scaledTime, double realTime) const {
    if (finished || stopped) return false;
    const auto& p = coroutine.promise();
    bool laterFrame = frame > p.suspendedFrame;
    switch (p.wait) {
        case Routine::WaitKind::None: return true;
        case Routine::WaitKind::NextFrame: return laterFrame;
        case Routine::WaitKind::ScaledSeconds: return laterFrame && scaledTime + TIME_TOLERANCE >= p.until;
        case Routine::WaitKind::RealSeconds: return laterFrame && realTime + TIME_TOLERANCE >= p.until;
        case Routine::WaitKind::Condition: return laterFrame && (!p.condition || p.condition());
        case Routine::WaitKind::OtherRoutine: {
            RoutineState* other = p.other.Get();
            return other == nullptr || other->Finished() || other->Stopped();
        }
    }
    return true;
}

void RoutineState::Resume(long frame) {
    if (finished || stopped || running) return;
    auto& p = coroutine.promise();
    p.wait = Routine::WaitKind::None;
    p.condition = nullptr;
    running = true;
    coroutine.resume();
    running = false;
    p.suspendedFrame = frame;
    if (coroutine.done()) finished = true;
}

void RoutineState::Stop() { stopped = true; }

}  // namespace engine
