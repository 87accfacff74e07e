// Frame-stepped routines: C++20 coroutines owned by a component and stepped by
// the world once per frame, after the every-frame hooks. A routine can wait a
// frame, a number of seconds (scaled or real), a condition, or another routine.
//
//   engine::Routine Blink(Sprite* s) {
//       for (;;) { s->Toggle(); co_await engine::WaitSeconds(0.5f); }
//   }
//   StartRoutine(Blink(sprite));
//
// A routine dies with its component; its frame is destroyed then, so the
// destructors of its locals are its clean-up.
#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/handle.h"

namespace engine {

class Component;
class RoutineState;
struct WaitFor;
using RoutineHandle = Handle<RoutineState>;

/// The return type of a routine body. Move-only; owns the coroutine frame until
/// handed to Component::StartRoutine or awaited by another routine.
/// Recycles the memory of routine frames and their states. A routine frame is
/// allocated each time a routine starts; reusing freed blocks of the same size
/// class keeps a game that starts routines every frame free of heap traffic.
/// Main thread only.
class RoutineMemory {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* block, std::size_t size) noexcept;
    /// Fills the pool once with blocks of the usual frame sizes, so that a
    /// routine started in play for the first time finds its block waiting.
    static void Reserve();
};

/// An allocator drawing on RoutineMemory, for the lists that hold routines.
template <class T>
struct RoutineAllocator {
    using value_type = T;
    RoutineAllocator() = default;
    template <class U>
    RoutineAllocator(const RoutineAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(RoutineMemory::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { RoutineMemory::Free(p, n * sizeof(T)); }
    friend bool operator==(const RoutineAllocator&, const RoutineAllocator&) { return true; }
};

class Routine {
public:
    enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, Condition, OtherRoutine };

    struct promise_type {
        static void* operator new(std::size_t size) { return RoutineMemory::Allocate(size); }
        static void operator delete(void* block, std::size_t size) noexcept { RoutineMemory::Free(block, size); }

        WaitKind wait = WaitKind::None;
        double until = 0;                 // clock reading for the seconds waits
        std::function<bool()> condition;  // for Condition
        RoutineHandle other;              // for OtherRoutine
        RoutineState* state = nullptr;    // set once started
        long suspendedFrame = -1;         // a frame wait never resumes in the frame it began

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        /// `co_await SomeRoutine()` starts the inner routine on the same owner
        /// and waits until it has finished.
        WaitFor await_transform(Routine inner);
        template <class A>
        A&& await_transform(A&& awaitable) {
            return std::forward<A>(awaitable);
        }
    };
    using CoHandle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : coroutine(std::exchange(other.coroutine, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            coroutine = std::exchange(other.coroutine, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(coroutine); }
    CoHandle Release() { return std::exchange(coroutine, {}); }

private:
    explicit Routine(CoHandle h) : coroutine(h) {}
    void Reset() {
        if (coroutine) coroutine.destroy();
        coroutine = {};
    }
    CoHandle coroutine;
};

/// One started routine; owned by its component, stepped by the world.
class RoutineState final : public Handled {
public:
    static void* operator new(std::size_t size) { return RoutineMemory::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { RoutineMemory::Free(block, size); }

    RoutineState(Component& owner, Routine::CoHandle coroutine);
    ~RoutineState();

    Component& Owner() const { return *owner; }
    bool Finished() const { return finished; }
    /// Whether its wait is over at the given frame and clock readings.
    bool Ready(long frame, double scaledTime, double realTime) const;
    /// Runs the routine up to its next wait or its end. Not re-entrant.
    void Resume(long frame);
    /// Ends the routine: it never resumes, and Stopped() says so at once; its frame
    /// (and with it its handles) goes at the next safe point.
    void Stop();
    bool Stopped() const { return stopped; }
    bool Running() const { return running; }

private:
    Component* owner;
    Routine::CoHandle coroutine;
    bool finished = false;
    bool stopped = false;
    bool running = false;
};

/// Waits until the next frame's routine step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const noexcept { h.promise().wait = Routine::WaitKind::NextFrame; }
    void await_resume() const noexcept {}
};

/// Waits the given seconds of scaled game time (a time scale of 0 waits forever).
struct WaitSeconds {
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
    double seconds;
};

/// Waits the given seconds of real time since start, whatever the time scale.
struct WaitRealSeconds {
    explicit WaitRealSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
    double seconds;
};

/// Waits until the condition holds; it is tested once per frame, first in the next frame.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) {
        h.promise().wait = Routine::WaitKind::Condition;
        h.promise().condition = std::move(condition);
    }
    void await_resume() const noexcept {}
    std::function<bool()> condition;
};

/// Waits until another started routine has finished or was stopped.
struct WaitFor {
    explicit WaitFor(RoutineHandle r) : routine(r) {}
    bool await_ready() const noexcept { return !routine || routine->Finished(); }
    void await_suspend(Routine::CoHandle h) const noexcept {
        h.promise().wait = Routine::WaitKind::OtherRoutine;
        h.promise().other = routine;
    }
    void await_resume() const noexcept {}
    RoutineHandle routine;
};

}  // namespace engine
