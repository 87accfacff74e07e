// Applying queued input events at the start of a frame.
#include "engine/core/input.h"

#include <algorithm>
#include <utility>

namespace engine {

bool Input::HasKey(const std::vector<Key>& keys, Key key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

Input::Touch* Input::FindTouch(int id) {
    for (auto& t : touches) {
        if (t.id == id) return &t;
    }
    return nullptr;
}

void Input::BeginFrame() {
    std::erase_if(touches, [](const Touch& t) { return t.phase == Phase::Ended; });
    for (auto& t : touches) {
        t.phase = Phase::Stationary;
        t.delta = {};
    }
    std::fill(std::begin(mouseDown), std::end(mouseDown), false);
    std::fill(std::begin(mouseUp), std::end(mouseUp), false);
    keysDown.clear();
    keysUp.clear();
    wheelDelta = 0;
    takenByUi.clear();

    // Events for something that already changed this frame wait for the next
    // one, so a press and its release are never seen in the same frame.
    // Members, not locals, so a frame allocates nothing once they have grown.
    std::vector<Event>& later = deferred;
    later.clear();
    touchedIds.clear();
    bool buttonChanged[BUTTONS] = {};
    keysChanged.clear();
    // Nothing in the walk queues events: the queue is read in place.
    for (const Event& e : queue) {
        if (!later.empty()) {
            later.push_back(e);  // keep the order of everything after the first deferred event
            continue;
        }
        switch (e.kind) {
            case Event::TouchDown:
            case Event::TouchUp:
            case Event::TouchMove: {
                bool seen = std::find(touchedIds.begin(), touchedIds.end(), e.code) != touchedIds.end();
                Touch* t = FindTouch(e.code);
                if (e.kind == Event::TouchMove) {
                    if (t != nullptr && t->phase != Phase::Ended) {
                        t->delta = t->delta + (e.position - t->position);
                        t->position = e.position;
                        if (t->phase == Phase::Stationary) t->phase = Phase::Moved;
                    }
                    break;
                }
                if (seen) {
                    later.push_back(e);
                    break;
                }
                touchedIds.push_back(e.code);
                if (e.kind == Event::TouchDown) {
                    if (t == nullptr) touches.push_back({e.code, e.position, {}, Phase::Began});
                } else if (t != nullptr) {
                    t->delta = t->delta + (e.position - t->position);
                    t->position = e.position;
                    t->phase = Phase::Ended;
                }
                break;
            }
            case Event::MouseMove: mousePosition = e.position; break;
            case Event::MouseWheel: wheelDelta += e.position.y; break;
            case Event::MouseDown:
            case Event::MouseUp: {
                if (!Valid(e.code)) break;
                if (buttonChanged[e.code]) {
                    later.push_back(e);
                    break;
                }
                buttonChanged[e.code] = true;
                mousePosition = e.position;
                bool down = e.kind == Event::MouseDown;
                if (down && !mouseHeld[e.code]) mouseDown[e.code] = true;
                if (!down && mouseHeld[e.code]) mouseUp[e.code] = true;
                mouseHeld[e.code] = down;
                break;
            }
            case Event::KeyDown:
            case Event::KeyUp: {
                Key key = static_cast<Key>(e.code);
                if (HasKey(keysChanged, key)) {
                    later.push_back(e);
                    break;
                }
                keysChanged.push_back(key);
                bool held = HasKey(keysHeld, key);
                if (e.kind == Event::KeyDown) {
                    if (!held) {
                        keysDown.push_back(key);
                        keysHeld.push_back(key);
                    }
                } else {
                    // A release counts even without a seen press: the back key of a
                    // phone arrives as a release only.
                    keysUp.push_back(key);
                    std::erase(keysHeld, key);
                }
                break;
            }
        }
    }
    queue.clear();
    queue.swap(later);
    if (afterBeginFrame) std::exchange(afterBeginFrame, nullptr)();
}

bool Input::PointerTakenByUi(int pointerId) const {
    return std::find(takenByUi.begin(), takenByUi.end(), pointerId) != takenByUi.end();
}

void Input::MarkPointerTakenByUi(int pointerId) {
    if (!PointerTakenByUi(pointerId)) takenByUi.push_back(pointerId);
}

}  // namespace engine
