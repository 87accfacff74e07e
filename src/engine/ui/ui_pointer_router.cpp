// Pointer routing: hit-testing, bubbling to handlers, click and drag rules.
#include "engine/ui/ui_pointer_router.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/input.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {

using Call = bool (PointerHandler::*)(PointerEvent&);

PointerHandler* AsHandler(Component* c) {
    return c != nullptr && c->IsActiveAndEnabled() ? dynamic_cast<PointerHandler*>(c) : nullptr;
}

/// The active and enabled handlers of `object` and its ancestors, nearest first, into `out`.
void Chain(SceneObject* object, std::vector<Component*>& out) {
    out.clear();
    for (SceneObject* o = object; o != nullptr; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (AsHandler(c.get()) != nullptr) out.push_back(c.get());
        }
    }
}

/// Calls `call` up the chain until a handler returns true; that handler, or an
/// empty handle. `chain` is scratch space, kept from call to call.
Handle<Component> Bubble(SceneObject* object, Call call, PointerEvent& e, std::vector<Component*>& chain) {
    // Taken first: a handler may add components or move objects.
    Chain(object, chain);
    for (Component* c : chain) {
        PointerHandler* h = c->IsAlive() ? AsHandler(c) : nullptr;
        if (h != nullptr && (h->*call)(e)) return Handle<Component>(c);
    }
    return {};
}

void Send(const Handle<Component>& target, Call call, PointerEvent& e) {
    if (PointerHandler* h = AsHandler(target.Get())) (h->*call)(e);
}

/// Exit, up and end-of-drag reach a handler that still exists even when it was
/// hidden or disabled meanwhile (a button that hid its own menu), so it never
/// stays highlighted or pressed.
void SendClosing(const Handle<Component>& target, Call call, PointerEvent& e) {
    if (auto* h = dynamic_cast<PointerHandler*>(target.Get())) (h->*call)(e);
}

}  // namespace

PointerRouter::PointerRouter() {
    // Slots and lists for a few fingers, made up front: the first tap of a
    // level, often well into its play, then allocates nothing.
    constexpr size_t POINTERS = 4;
    constexpr size_t CHAIN = 16;
    pointers.resize(POINTERS);
    for (Pointer& p : pointers) p.hovered.reserve(CHAIN);
    hoverChain.reserve(CHAIN);
    hoverBefore.reserve(CHAIN);
    bubbleChain.reserve(CHAIN);
}

PointerRouter::Pointer& PointerRouter::Find(int id) {
    Pointer* unused = nullptr;
    for (Pointer& p : pointers) {
        if (p.inUse && p.id == id) return p;
        if (!p.inUse && unused == nullptr) unused = &p;
    }
    if (unused == nullptr) {
        pointers.emplace_back();
        unused = &pointers.back();
    }
    // A slot of an ended touch is taken again with its hover list's room, so
    // that a tap allocates nothing once a touch has been seen.
    std::vector<Handle<Component>> hovered = std::move(unused->hovered);
    *unused = Pointer{};
    unused->hovered = std::move(hovered);
    unused->hovered.clear();
    unused->id = id;
    unused->inUse = true;
    return *unused;
}

PointerEvent PointerRouter::Event(const Pointer& p, Vec2 position) const {
    PointerEvent e;
    e.pointerId = p.id;
    e.position = position;
    e.pressPosition = p.pressPosition;
    e.delta = position - p.lastPosition;
    e.dragging = p.dragging;
    return e;
}

void PointerRouter::Process(Input& input, const std::vector<UiDrawItem>& layout, float dragThreshold) {
    items = &layout;
    threshold = dragThreshold;

    Pointer& mouse = Find(Input::MOUSE_POINTER);
    Vec2 at = input.MousePosition();
    // A touch screen leaves the mouse where it started; it hovers once it moved.
    mouseSeen = mouseSeen || input.MouseButton(0) || input.MouseButtonUp(0) || at != Vec2{};
    if (input.MouseButtonDown(0)) {
        Down(mouse, at);
    } else if (input.MouseButtonUp(0)) {
        Up(mouse, at);
    } else {
        Move(mouse, at);
    }
    if (mouse.taken) input.MarkPointerTakenByUi(mouse.id);
    if (!mouse.pressed) mouse.taken = false;
    if (input.MouseWheelDelta() != 0) Scroll(at, input.MouseWheelDelta());

    for (const Input::Touch& touch : input.Touches()) {
        Pointer& p = Find(touch.id);
        switch (touch.phase) {
            case Input::Phase::Began: Down(p, touch.position); break;
            case Input::Phase::Moved:
            case Input::Phase::Stationary: Move(p, touch.position); break;
            case Input::Phase::Ended: Up(p, touch.position); break;
        }
        if (p.taken) input.MarkPointerTakenByUi(p.id);
    }
    // Touches that ended (or vanished) leave no state behind.
    for (Pointer& p : pointers) {
        if (!p.inUse || p.id == Input::MOUSE_POINTER) continue;
        const auto& touches = input.Touches();
        auto it = std::find_if(touches.begin(), touches.end(), [&](const Input::Touch& t) { return t.id == p.id; });
        if (it != touches.end() && it->phase != Input::Phase::Ended) continue;
        p.inUse = false;
        p.pressObject.Reset();
        p.pressHandler.Reset();
        p.dragHandler.Reset();
        p.hovered.clear();
    }
    items = nullptr;
}

void PointerRouter::Hover(Pointer& p, SceneObject* hit, Vec2 position) {
    // Scratch members: hovering runs every frame the pointer is over the screen.
    std::vector<Component*>& now = hoverChain;
    Chain(hit, now);
    PointerEvent e = Event(p, position);
    std::vector<Handle<Component>>& before = hoverBefore;
    before.clear();
    before.swap(p.hovered);
    for (const Handle<Component>& old : before) {
        if (std::find(now.begin(), now.end(), old.Get()) == now.end())
            SendClosing(old, &PointerHandler::OnPointerExit, e);
    }
    for (Component* c : now) {
        bool was = std::find(before.begin(), before.end(), c) != before.end();
        if (!was && c->IsAlive()) {
            Handle<Component> h(c);
            Send(h, &PointerHandler::OnPointerEnter, e);
        }
        if (c->IsAlive()) p.hovered.emplace_back(c);
    }
}

void PointerRouter::Down(Pointer& p, Vec2 position) {
    SceneObject* hit = RaycastUi(*items, position);
    p.lastPosition = position;
    Hover(p, hit, position);
    p.pressed = true;
    p.dragging = false;
    p.pressPosition = position;
    p.pressObject = hit;
    p.pressHandler.Reset();
    p.dragHandler.Reset();
    p.taken = hit != nullptr;
    if (hit == nullptr) return;
    PointerEvent e = Event(p, position);
    p.pressHandler = Bubble(hit, &PointerHandler::OnPointerDown, e, bubbleChain);
}

void PointerRouter::Move(Pointer& p, Vec2 position) {
    if (!p.pressed) {
        // Only the mouse hovers without a press.
        if (p.id == Input::MOUSE_POINTER && mouseSeen) Hover(p, RaycastUi(*items, position), position);
        p.lastPosition = position;
        return;
    }
    if (position == p.lastPosition) return;
    Hover(p, RaycastUi(*items, position), position);
    if (!p.dragging && p.taken && (position - p.pressPosition).Length() > threshold) {
        p.dragging = true;
        PointerEvent begin = Event(p, position);
        begin.delta = position - p.pressPosition;
        p.dragHandler = Bubble(p.pressObject.Get(), &PointerHandler::OnBeginDrag, begin, bubbleChain);
        Send(p.dragHandler, &PointerHandler::OnDrag, begin);
    } else if (p.dragging) {
        PointerEvent e = Event(p, position);
        Send(p.dragHandler, &PointerHandler::OnDrag, e);
    }
    p.lastPosition = position;
}

void PointerRouter::Up(Pointer& p, Vec2 position) {
    if (!p.pressed) return;
    Move(p, position);
    PointerEvent e = Event(p, position);
    SendClosing(p.pressHandler, &PointerHandler::OnPointerUp, e);
    if (!p.dragging) {
        SceneObject* hit = RaycastUi(*items, position);
        Component* handler = p.pressHandler.Get();
        if (hit != nullptr && handler != nullptr &&
            (hit == &handler->Object() || hit->IsDescendantOf(handler->Object()))) {
            Send(p.pressHandler, &PointerHandler::OnPointerClick, e);
        }
    } else {
        SendClosing(p.dragHandler, &PointerHandler::OnEndDrag, e);
    }
    p.pressed = false;
    p.dragging = false;
    p.pressHandler.Reset();
    p.dragHandler.Reset();
    p.pressObject.Reset();
    if (p.id != Input::MOUSE_POINTER) Hover(p, nullptr, position);
}

void PointerRouter::Scroll(Vec2 position, float notches) {
    SceneObject* hit = RaycastUi(*items, position);
    if (hit == nullptr) return;
    Pointer& mouse = Find(Input::MOUSE_POINTER);
    PointerEvent e = Event(mouse, position);
    e.delta = {};
    e.scrollDelta = notches;
    Bubble(hit, &PointerHandler::OnScroll, e, bubbleChain);
}

}  // namespace engine
