// Turns this frame's mouse and touches into UI pointer events (ui_pointer.h):
// presses to the topmost element hit, clicks, enters and exits, drags past the
// event system's threshold, and wheel turns; and marks in Input the pointers
// whose press landed on the UI. UiSystem owns one and feeds it each frame.
#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_pointer.h"

namespace engine {

class Component;
class Input;
class SceneObject;

class PointerRouter {
public:
    PointerRouter();
    /// Handles this frame's input against `items` (the current layout, which
    /// it keeps no reference to). A press that hits any raycast target belongs
    /// to the UI, so the pointer is marked taken from its press to its release.
    void Process(Input& input, const std::vector<UiDrawItem>& items, float dragThreshold);
    /// Forgets every press and hover without sending events (no event system).
    void Reset() { pointers.clear(); }

private:
    struct Pointer {
        int id = 0;
        bool inUse = false;  // false: the slot of an ended touch, free to take again
        bool pressed = false;
        bool taken = false;
        bool dragging = false;
        Vec2 pressPosition;
        Vec2 lastPosition;
        Handle<SceneObject> pressObject;
        Handle<Component> pressHandler;
        Handle<Component> dragHandler;
        std::vector<Handle<Component>> hovered;
    };

    Pointer& Find(int id);
    void Down(Pointer& p, Vec2 position);
    void Move(Pointer& p, Vec2 position);
    void Up(Pointer& p, Vec2 position);
    void Hover(Pointer& p, SceneObject* hit, Vec2 position);
    void Scroll(Vec2 position, float notches);
    PointerEvent Event(const Pointer& p, Vec2 position) const;

    const std::vector<UiDrawItem>* items = nullptr;  // only during Process
    float threshold = 0;
    bool mouseSeen = false;
    std::vector<Pointer> pointers;
    std::vector<Component*> hoverChain;          // scratch of Hover
    std::vector<Handle<Component>> hoverBefore;  // scratch of Hover
    std::vector<Component*> bubbleChain;         // scratch of the handler calls up the hierarchy
};

}  // namespace engine
