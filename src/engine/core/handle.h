// Weak, generation-counted handles. Every reference between scene objects and
// components that is not ownership is a Handle: it reads as empty as soon as
// its target is destroyed, so nothing can dangle.
#pragma once

#include <cassert>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

namespace engine {

class Handled;

/// Process-wide table of slots; one slot per live Handled. Main thread only.
class HandleTable {
public:
    static uint32_t Acquire(Handled* target);
    /// Ends every handle to the slot at once; the slot stays taken until Release.
    static void Invalidate(uint32_t index);
    static void Release(uint32_t index);

    static Handled* Resolve(uint32_t index, uint32_t generation) {
        if (index >= slots.size()) return nullptr;
        const Slot& slot = slots[index];
        return slot.generation == generation ? slot.target : nullptr;
    }
    static uint32_t Generation(uint32_t index) { return slots[index].generation; }

private:
    struct Slot {
        Handled* target = nullptr;
        uint32_t generation = 1;
        uint32_t nextFree = 0;
    };
    static std::vector<Slot> slots;  // slot 0 is never handed out
    static uint32_t freeList;
};

/// Base of everything a Handle can point at.
class Handled {
public:
    Handled(const Handled&) = delete;
    Handled& operator=(const Handled&) = delete;

    /// False once the object was destroyed, even before its memory goes.
    bool IsAlive() const { return HandleTable::Resolve(slot, generation) != nullptr; }

protected:
    Handled() : slot(HandleTable::Acquire(this)), generation(HandleTable::Generation(slot)) {}
    ~Handled() { HandleTable::Release(slot); }
    void InvalidateHandles() { HandleTable::Invalidate(slot); }

private:
    template <class T>
    friend class Handle;
    uint32_t slot;
    uint32_t generation;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    /// Keeps no ownership; a destroyed target makes the handle read as empty.
    Handle(T* target) {
        if (target != nullptr) {
            const Handled* h = target;
            index = h->slot;
            generation = h->generation;
        }
    }
    template <class U>
    requires std::is_base_of_v<T, U> Handle(const Handle<U>& other) : Handle(other.Get()) {}

    /// The target, or nullptr when it is gone.
    T* Get() const { return static_cast<T*>(const_cast<Handled*>(HandleTable::Resolve(index, generation))); }
    T* operator->() const {
        T* t = Get();
        assert(t != nullptr && "dereferencing an empty handle");
        return t;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    /// Whether the handle was never set (as opposed to set and then emptied).
    bool IsUnset() const { return index == 0; }
    void Reset() { *this = Handle(); }

    friend bool operator==(const Handle& a, const Handle& b) {
        return a.index == b.index && a.generation == b.generation;
    }
    friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

private:
    template <class U>
    friend class Handle;
    uint32_t index = 0;
    uint32_t generation = 0;
};

/// Handle to a T obtained from a handle to one of its bases; empty if the
/// target is gone or is not a T.
template <class T, class U>
Handle<T> HandleCast(const Handle<U>& h) {
    return Handle<T>(dynamic_cast<T*>(h.Get()));
}

}  // namespace engine
