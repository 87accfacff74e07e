// A count of the changes that can move or resize a UI element: every setter
// of a rectangle, a canvas, a layout group or a label's text bumps it when the
// value really changes. A layout pass that sees the same count, screen and
// scene structure as the last one can keep that pass's result.
#pragma once

#include <cstdint>

namespace engine {

class UiLayoutGeneration {
public:
    static uint64_t Current() { return value; }
    static void Bump() { ++value; }
    /// Assigns and bumps when the value differs; for setters.
    template <class T>
    static void Set(T& field, const T& newValue) {
        if (field == newValue) return;
        field = newValue;
        Bump();
    }

private:
    static inline uint64_t value = 1;
};

}  // namespace engine
