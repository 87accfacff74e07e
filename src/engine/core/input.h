// This frame's input: touches, the mouse, and keys. Backends and tests queue
// events; the world applies the queue at the start of each frame, so the state
// stays the same for the whole frame. A press and a release of the same button
// or touch queued for one frame are spread over two frames, so both are seen.
// Positions are screen pixels, origin at the bottom left.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Input {
public:
    // Room for a busy frame's events and touches, so that input allocates
    // nothing in play.
    Input() {
        constexpr size_t EVENTS = 64;
        constexpr size_t TOUCHES = 10;
        queue.reserve(EVENTS);
        deferred.reserve(EVENTS);
        touches.reserve(TOUCHES);
        touchedIds.reserve(TOUCHES);
        takenByUi.reserve(TOUCHES);
        keysChanged.reserve(TOUCHES);
        keysDown.reserve(TOUCHES);
        keysUp.reserve(TOUCHES);
        keysHeld.reserve(TOUCHES);
    }
    enum class Key { Escape, Enter, Space, Backspace, Tab, Left, Right, Up, Down, F11, Unknown };
    enum class Phase { Began, Moved, Stationary, Ended };

    struct Touch {
        int id = 0;
        Vec2 position;
        Vec2 delta;
        Phase phase = Phase::Began;
    };

    // Queries for the current frame.
    const std::vector<Touch>& Touches() const { return touches; }
    int TouchCount() const { return static_cast<int>(touches.size()); }
    Vec2 MousePosition() const { return mousePosition; }
    /// Button 0 is the left one.
    bool MouseButton(int button) const { return Valid(button) && mouseHeld[button]; }
    bool MouseButtonDown(int button) const { return Valid(button) && mouseDown[button]; }
    bool MouseButtonUp(int button) const { return Valid(button) && mouseUp[button]; }
    bool KeyDown(Key key) const { return HasKey(keysDown, key); }
    bool KeyUp(Key key) const { return HasKey(keysUp, key); }
    bool KeyHeld(Key key) const { return HasKey(keysHeld, key); }
    /// The back key of phones arrives as the release of Escape.
    bool BackReleased() const { return KeyUp(Key::Escape); }
    /// Wheel movement this frame, in notches; positive turns away from the user.
    float MouseWheelDelta() const { return wheelDelta; }

    /// The pointer id of the mouse's left button; touches use their own ids.
    static constexpr int MOUSE_POINTER = -1;
    /// Whether the UI took this frame's state of that pointer (a press on a UI
    /// element, and its moves and release), so game code should ignore it.
    bool PointerTakenByUi(int pointerId) const;
    /// Whether the UI took any pointer this frame.
    bool PointerTakenByUi() const { return !takenByUi.empty(); }
    /// For the UI only, between BeginFrame and the end of the frame; cleared by the next BeginFrame.
    void MarkPointerTakenByUi(int pointerId);

    // Feeding, by backends and tests; applied at the start of the next frame.
    void QueueTouchDown(int id, Vec2 position) { queue.push_back({Event::TouchDown, id, position}); }
    void QueueTouchMove(int id, Vec2 position) { queue.push_back({Event::TouchMove, id, position}); }
    void QueueTouchUp(int id, Vec2 position) { queue.push_back({Event::TouchUp, id, position}); }
    void QueueMouseMove(Vec2 position) { queue.push_back({Event::MouseMove, 0, position}); }
    void QueueMouseDown(int button, Vec2 position) { queue.push_back({Event::MouseDown, button, position}); }
    void QueueMouseUp(int button, Vec2 position) { queue.push_back({Event::MouseUp, button, position}); }
    void QueueMouseWheel(float dy) { queue.push_back({Event::MouseWheel, 0, {0, dy}}); }
    void QueueKeyDown(Key key) { queue.push_back({Event::KeyDown, static_cast<int>(key), {}}); }
    void QueueKeyUp(Key key) { queue.push_back({Event::KeyUp, static_cast<int>(key), {}}); }
    /// A full click or tap: down now, up in the following frame.
    void QueueTap(Vec2 position) {
        QueueMouseDown(0, position);
        QueueMouseUp(0, position);
    }

    /// Phase 1 of the frame: ends last frame's transitions and applies the queue.
    void BeginFrame();
    /// Runs `handler` once at the end of the next BeginFrame, so a system that
    /// polls before the queue is applied can act on this frame's state before
    /// game code reads it. Keeps `handler` until then; a later call replaces it.
    void RunAfterNextBeginFrame(std::function<void()> handler) { afterBeginFrame = std::move(handler); }

private:
    static constexpr int BUTTONS = 3;
    struct Event {
        enum Kind { TouchDown, TouchMove, TouchUp, MouseMove, MouseDown, MouseUp, MouseWheel, KeyDown, KeyUp } kind;
        int code;
        Vec2 position;
    };
    static bool Valid(int button) { return button >= 0 && button < BUTTONS; }
    static bool HasKey(const std::vector<Key>& keys, Key key);
    Touch* FindTouch(int id);

    std::vector<Event> queue;
    std::vector<Event> deferred;   // scratch of BeginFrame
    std::vector<int> touchedIds;   // scratch of BeginFrame
    std::vector<Key> keysChanged;  // scratch of BeginFrame
    std::vector<Touch> touches;
    Vec2 mousePosition;
    bool mouseHeld[BUTTONS] = {};
    bool mouseDown[BUTTONS] = {};
    bool mouseUp[BUTTONS] = {};
    std::vector<Key> keysDown;
    std::vector<Key> keysUp;
    std::vector<Key> keysHeld;
    float wheelDelta = 0;
    std::vector<int> takenByUi;
    std::function<void()> afterBeginFrame;
};

}  // namespace engine
