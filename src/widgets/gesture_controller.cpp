/*
 * Runs a small state machine once a frame. OnUpdate first rebuilds `touches`, which the other
 * steps read, then tries a pinch before a drag, so two fingers never reach the drag code while
 * onZoom is set. A press stores its position, later frames inside the zone append to
 * gesturePoints, and the release measures the turn over them for a fast swipe. After a pinch,
 * CleaningZoom waits for the last finger to lift, so the one left behind starts no drag.
 */
#include "widgets/gesture_controller.h"

#include <cmath>

#include "engine/core/host.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "platform/zorvik_tools.h"

using engine::Input;
using engine::Vec2;

void GestureController::Reset() {
    lastPosition = {};
    currentPosition = {};
    isPressed = false;
    gesturePoints.clear();
}

bool GestureController::IsCurrentPositionInDragZone() const {
    const float x = std::abs(currentPosition.x), y = std::abs(currentPosition.y);
    switch (ZoneType) {
        case WorkingZoneType::Round: {
            float length = std::sqrt(x * x + y * y);
            // Both bounds are exclusive, so the default 0 and 0 admits no position.
            return WorkingZoneMin < length && length < WorkingZoneMax;
        }
        case WorkingZoneType::Square:
            // Both axes must lie between the bounds: with 1 and 5, (3, 0.5) is outside here, while
            // Round takes it at length 3.04.
            return WorkingZoneMin < x && x < WorkingZoneMax && WorkingZoneMin < y && y < WorkingZoneMax;
    }
    return false;
}

void GestureController::OnStart() {
    Reset();
    state = GestureState::Other;
}

void GestureController::CollectTouches() {
    const Input& input = GetWorld().GetInput();
    touches.clear();
    for (const Input::Touch& t : input.Touches()) {
        if (!input.PointerTakenByUi(t.id)) touches.push_back(t);
    }
    // Real touches come first; the mouse adds a single one at most, so it can drag but not pinch.
    if (!mouseAsTouch || !touches.empty() || input.PointerTakenByUi(Input::MOUSE_POINTER)) return;
    Vec2 mouse = input.MousePosition();
    Input::Touch t;
    t.id = Input::MOUSE_POINTER;
    t.position = mouse;
    t.delta = mouse - lastMouse;
    if (input.MouseButtonDown(0)) {
        t.phase = Input::Phase::Began;
        // `lastMouse` may be out of date by the time of a press, so the press starts with no
        // movement.
        t.delta = {};
    } else if (input.MouseButtonUp(0)) {
        t.phase = Input::Phase::Ended;
    } else if (input.MouseButton(0)) {
        t.phase = t.delta.x != 0 || t.delta.y != 0 ? Input::Phase::Moved : Input::Phase::Stationary;
    } else {
        lastMouse = mouse;
        return;
    }
    lastMouse = mouse;
    touches.push_back(t);
}

Vec2 GestureController::GetCurrentPointerPosition() const {
    Vec2 world;
    if (!touches.empty()) {
        const engine::Host& host = GetWorld().GetHost();
        const engine::Camera* camera = GetWorld().FindFirst<engine::Camera>();
        world = camera != nullptr
                    ? camera->ScreenToWorld(touches.front().position, host.ScreenWidth(), host.ScreenHeight())
                    : touches.front().position;
    }
    engine::Vec3 own = Object().Position();
    return {world.x - own.x, world.y - own.y};
}

void GestureController::OnUpdate() {
    CollectTouches();
    switch (state) {
        case GestureState::DoingZoom:
            if (!CheckZoom()) state = GestureState::CleaningZoom;
            break;
        case GestureState::CleaningZoom:
            if (touches.empty()) {
                state = GestureState::Other;
                // Also drops a drag that the pinch interrupted.
                Reset();
            }
            break;
        case GestureState::Other:
            if (CheckZoom()) state = GestureState::DoingZoom;
            else CheckDragAndSwipe();
            break;
    }
}

bool GestureController::CheckZoom() {
    if (!onZoom || touches.size() != 2) return false;
    const Input::Touch& a = touches[0];
    const Input::Touch& b = touches[1];
    auto distance = [](Vec2 p, Vec2 q) { return std::hypot(p.x - q.x, p.y - q.y); };
    // Taking each delta off gives the previous distance: fingers going from 100 apart to 80 report
    // 20.
    float before = distance(a.position - a.delta, b.position - b.delta);
    float now = distance(a.position, b.position);
    if (std::abs(before - now) >= zoomMinThreshold) onZoom(before - now);
    // True even below the threshold, so a still pinch keeps its state.
    return true;
}

void GestureController::CheckDragAndSwipe() {
    if (touches.empty()) return;
    const Input::Touch& touch = touches.front();
    if (touch.phase == Input::Phase::Began) {
        if (onTouchBegin) onTouchBegin();
        isPressed = true;
        currentPosition = lastPosition = GetCurrentPointerPosition();
    } else if (touch.phase == Input::Phase::Ended) {
        isPressed = false;
        if (onTouchEnd) onTouchEnd();
        float proportion = 0;
        if (CheckFastSwipe(proportion)) {
            // Comes before the callback, which thus finds the drag already cleared; `proportion`
            // is a local copy and survives.
            Reset();
            onFastSwipe(proportion);
        }
    } else if (isPressed) {
        // Tests the position stored last time, before this frame's is read. Reset also clears
        // isPressed, so a finger that left is ignored until a new press, even if it comes back.
        if (!IsCurrentPositionInDragZone()) {
            Reset();
            return;
        }
        lastPosition = currentPosition;
        currentPosition = GetCurrentPointerPosition();
        // Points are added for a resting finger too, so a pause before the release lowers the
        // measured speed.
        AddDragPoint(currentPosition);
        float angle = ZorvikTools::SignedAngle(lastPosition, currentPosition);
        Vec2 movement = currentPosition - lastPosition;
        if (onSlowDrag && std::hypot(movement.x, movement.y) > DragMinThreshold) onSlowDrag(angle, movement);
    }
}

void GestureController::AddDragPoint(Vec2 position) {
    const double now = GetWorld().Time().RealTimeSinceStart();
    gesturePoints.emplace_back(now, position);
    while (!gesturePoints.empty() && gesturePoints.front().first < now - DRAG_WINDOW_SECONDS) gesturePoints.pop_front();
}

bool GestureController::CheckFastSwipe(float& proportion) {
    if (gesturePoints.size() < 3 || !onFastSwipe) return false;
    const double now = GetWorld().Time().RealTimeSinceStart();
    const double span = now - gesturePoints.front().first;
    // Points of the same instant would divide by zero below.
    if (!(span > 0)) return false;
    // The turn is summed segment by segment: one angle from the oldest point
    // to the current one would wrap at half a turn and read a long
    // counter-clockwise spin as a short clockwise one.
    double turned = 0;
    Vec2 previous = gesturePoints.front().second;
    for (size_t i = 1; i < gesturePoints.size(); ++i) {
        turned += ZorvikTools::SignedAngle(previous, gesturePoints[i].second);
        previous = gesturePoints[i].second;
    }
    turned += ZorvikTools::SignedAngle(previous, currentPosition);
    const double speed = turned / span;
    if (std::abs(speed) < MinSpeedToSpin) return false;
    // A turn of 90 degrees in 0.2 seconds is 450 a second, giving (450 - 180) / 540 = 0.5; from
    // 720 up it stays 1.
    const double magnitude =
        (std::min(std::abs(speed), double{MaxSpeedToSpin}) - MinSpeedToSpin) / (MaxSpeedToSpin - MinSpeedToSpin);
    proportion = static_cast<float>(speed < 0 ? -magnitude : magnitude);
    return true;
}
