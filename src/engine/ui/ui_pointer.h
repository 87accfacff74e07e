// What UI components implement to receive pointer events from UiSystem. A
// press goes to the topmost element the pointer hits and then up through its
// ancestors until a handler returns true (handled); drags and wheel turns
// travel the same way. Enter and exit go to every handler on the way.
#pragma once

#include "engine/core/math.h"

namespace engine {

struct PointerEvent {
    /// Input::MOUSE_POINTER for the mouse, else the touch's id.
    int pointerId = 0;
    /// Screen pixels, origin bottom left.
    Vec2 position;
    Vec2 pressPosition;
    /// Movement since the last event of this pointer; at the begin of a drag,
    /// the first drag event carries the whole movement since the press.
    Vec2 delta;
    /// Wheel notches, positive away from the user; OnScroll only.
    float scrollDelta = 0;
    /// The press became a drag, so its release is no click.
    bool dragging = false;
};

/// Implemented by components besides Component. Handlers are called during
/// phase 1 of the frame, after the input state is applied and before any
/// OnStart or OnUpdate. They may change, hide or destroy UI objects.
class PointerHandler {
public:
    virtual bool OnPointerDown(PointerEvent& e) {
        (void)e;
        return false;
    }
    /// Goes to the handler that took the press, wherever the pointer is.
    virtual bool OnPointerUp(PointerEvent& e) {
        (void)e;
        return false;
    }
    /// The press was released over the handler's object (or a descendant) without becoming a drag.
    virtual bool OnPointerClick(PointerEvent& e) {
        (void)e;
        return false;
    }
    virtual bool OnPointerEnter(PointerEvent& e) {
        (void)e;
        return false;
    }
    virtual bool OnPointerExit(PointerEvent& e) {
        (void)e;
        return false;
    }
    /// Once the press moved beyond the drag threshold; true takes the drag.
    virtual bool OnBeginDrag(PointerEvent& e) {
        (void)e;
        return false;
    }
    virtual bool OnDrag(PointerEvent& e) {
        (void)e;
        return false;
    }
    virtual bool OnEndDrag(PointerEvent& e) {
        (void)e;
        return false;
    }
    virtual bool OnScroll(PointerEvent& e) {
        (void)e;
        return false;
    }

protected:
    ~PointerHandler() = default;
};

}  // namespace engine
