/*
 * Turns a script of touches, key presses and clicks into queued input, matched by frame number.
 * BeforeFrame has to be called for every frame in turn, because most events are due on one exact
 * frame and a skipped one is lost. Clicks find their element by path at the moment they are due,
 * so they follow the current layout. A click with a hold time leaves an entry in heldPresses,
 * which a later call uses to release it.
 */
#include "app/input_script.h"

#include <array>
#include <utility>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_rect_transform.h"

namespace {

using K = engine::Input::Key;

constexpr std::array<std::pair<const char*, K>, 9> KEY_NAMES{{{"escape", K::Escape},
                                                              {"enter", K::Enter},
                                                              {"space", K::Space},
                                                              {"backspace", K::Backspace},
                                                              {"tab", K::Tab},
                                                              {"left", K::Left},
                                                              {"right", K::Right},
                                                              {"up", K::Up},
                                                              {"down", K::Down}}};

}  // namespace

// Compares the whole text and its case: "escape" is found, "Escape" gives Unknown.
engine::Input::Key InputScript::KeyFromName(const std::string& name) {
    for (const auto& [text, key] : KEY_NAMES) {
        if (name == text) return key;
    }
    return K::Unknown;
}

std::string InputScript::KeyNames() {
    std::string names;
    for (const auto& [text, key] : KEY_NAMES) names += (names.empty() ? "" : ", ") + std::string(text);
    return names;
}

// Needs at least one point. Before the first point and after the last one the finger rests on that
// point.
engine::Vec2 InputScript::TouchPosition(const Touch& touch, long frame) {
    const auto& points = touch.points;
    if (frame <= points.front().frame) return points.front().position;
    for (size_t i = 1; i < points.size(); ++i) {
        // Stops at the first point not yet passed, so the frame lies between it and the one
        // before.
        if (frame > points[i].frame) continue;
        const Touch::Point& a = points[i - 1];
        const Touch::Point& b = points[i];
        // Strictly increasing frames keep the divisor above zero. With points at frames 10 and 20,
        // frame 15 gives 5 / 10 = 0.5, halfway along the line.
        float t = static_cast<float>(frame - a.frame) / static_cast<float>(b.frame - a.frame);
        return a.position + (b.position - a.position) * t;
    }
    return points.back().position;
}

std::string InputScript::BeforeFrame(engine::World& world, long frame) const {
    engine::Input& input = world.GetInput();
    for (const Touch& touch : touches) {
        if (touch.points.empty()) continue;
        const long first = touch.points.front().frame, last = touch.points.back().frame;
        // Points at frames 10 and 20 give a down at 10, moves from 11 to 20 and an up at 21. A
        // single point at 10 goes down at 10 and up at 11.
        if (frame == first) input.QueueTouchDown(touch.id, TouchPosition(touch, frame));
        else if (frame > first && frame <= last) input.QueueTouchMove(touch.id, TouchPosition(touch, frame));
        else if (frame == last + 1) input.QueueTouchUp(touch.id, touch.points.back().position);
    }
    for (const Key& key : keys) {
        if (key.frame == frame) {
            // Queued together, the press and the release land in two frames.
            input.QueueKeyDown(key.key);
            input.QueueKeyUp(key.key);
        }
    }
    // Releases run before this frame's new clicks, so a hold that ends on the frame where another
    // click begins is let go first. A click at frame 10 held for 5 frames is released at 15.
    for (auto held = heldPresses.begin(); held != heldPresses.end();) {
        const Click& click = clicks[held->first];
        if (click.frame + click.holdFrames != frame) {
            ++held;
            continue;
        }
        // Released where it was pressed, even if the element has moved since.
        input.QueueMouseUp(0, held->second);
        held = heldPresses.erase(held);
    }
    for (size_t c = 0; c < clicks.size(); ++c) {
        const Click& click = clicks[c];
        if (click.frame != frame) continue;
        int seen = 0;
        const engine::RectTransform* target = nullptr;
        for (const engine::RectTransform* rect : world.FindAll<engine::RectTransform>()) {
            if (!rect->Object().ActiveInHierarchy() || rect->Object().Path() != click.path) continue;
            // Counts only active elements with this path, so index 1 means the second active match
            // and hidden ones do not shift it.
            if (seen++ == click.index) {
                target = rect;
                break;
            }
        }
        const std::string what = "\"" + click.path + (click.index > 0 ? "[" + std::to_string(click.index) + "]" : "") +
                                 "\" at frame " + std::to_string(frame);
        if (target == nullptr) return "--click: no active UI element " + what;
        const engine::Rect area = target->ScreenRect();
        // An empty rectangle has no middle worth pressing, so the run gets a message instead of a
        // click that misses.
        if (area.width <= 0 || area.height <= 0) return "--click: the UI element " + what + " has not been laid out";
        const engine::Vec2 middle{area.x + area.width / 2, area.y + area.height / 2};
        if (click.holdFrames > 0) {
            input.QueueMouseDown(0, middle);
            // Keeps the index into clicks rather than a pointer; the release looks up its hold
            // time through it.
            heldPresses.emplace_back(c, middle);
        } else {
            input.QueueTap(middle);
        }
    }
    return "";
}
