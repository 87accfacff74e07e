// Turns the touches around its object into a dial's gestures: a two-finger
// pinch (zoom), a slow one-finger drag around the centre (angle step and
// movement), and a fast one-finger spin released with momentum (fast swipe).
// Positions are world points relative to the object, through the first
// camera. Touches that the UI took are not the dial's. With mouseAsTouch the
// left mouse button stands in for a finger, for desktops without a touch
// screen. No scene of the game uses it; apps with a dial author one.
#pragma once

#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/input.h"
#include "engine/core/math.h"

class GestureController : public engine::Component {
public:
    static constexpr float MinSpeedToSpin = 180;  // degrees per second below which a release is no fast swipe
    static constexpr float MaxSpeedToSpin = 720;  // degrees per second at which the proportion reaches 1
    static constexpr double DRAG_WINDOW_SECONDS = 0.2;

    enum class GestureState { DoingZoom = 0, CleaningZoom = 1, Other = 2 };
    enum class WorkingZoneType { Square = 0, Round = 1 };

    float WorkingZoneMin = 0;
    float WorkingZoneMax = 0;
    WorkingZoneType ZoneType = WorkingZoneType::Square;
    float DragMinThreshold = 0;

    bool IsPressed() const { return isPressed; }
    GestureState State() const { return state; }
    const std::deque<std::pair<double, engine::Vec2>>& GesturePoints() const { return gesturePoints; }
    float ZoomMinThreshold() const { return zoomMinThreshold; }
    void SetZoomMinThreshold(float value) { zoomMinThreshold = value; }
    bool MouseAsTouch() const { return mouseAsTouch; }
    void SetMouseAsTouch(bool value) { mouseAsTouch = value; }

    void SetOnTouchBegin(std::function<void()> f) { onTouchBegin = std::move(f); }
    void SetOnTouchEnd(std::function<void()> f) { onTouchEnd = std::move(f); }
    /// Receives the signed proportion, from 0 at MinSpeedToSpin to 1 at MaxSpeedToSpin; negative clockwise.
    void SetOnFastSwipe(std::function<void(float)> f) { onFastSwipe = std::move(f); }
    /// Receives the signed angle step in degrees (negative clockwise) and the movement.
    void SetOnSlowDrag(std::function<void(float, engine::Vec2)> f) { onSlowDrag = std::move(f); }
    /// Receives the change of the fingers' distance, positive while they move together.
    void SetOnZoom(std::function<void(float)> f) { onZoom = std::move(f); }

    /// Forgets the drag: positions at the centre, not pressed, no points.
    void Reset();
    bool IsCurrentPositionInDragZone() const;

    void OnStart() override;
    void OnUpdate() override;

    static void Describe(engine::TypeBuilder<GestureController>& type);

private:
    /// This frame's touches that the UI did not take, the mouse among them when it stands in.
    void CollectTouches();
    engine::Vec2 GetCurrentPointerPosition() const;
    bool CheckZoom();
    void CheckDragAndSwipe();
    void AddDragPoint(engine::Vec2 position);
    bool CheckFastSwipe(float& proportion);

    GestureState state = GestureState::Other;
    bool isPressed = false;
    engine::Vec2 lastPosition;
    engine::Vec2 currentPosition;
    std::deque<std::pair<double, engine::Vec2>> gesturePoints;
    float zoomMinThreshold = 0;
    bool mouseAsTouch = false;
    engine::Vec2 lastMouse;
    std::vector<engine::Input::Touch> touches;  // reused every frame

    std::function<void()> onTouchBegin;
    std::function<void()> onTouchEnd;
    std::function<void(float)> onFastSwipe;
    std::function<void(float, engine::Vec2)> onSlowDrag;
    std::function<void(float)> onZoom;
};

template <>
struct engine::EnumNames<GestureController::WorkingZoneType> {
    static constexpr std::pair<GestureController::WorkingZoneType, const char*> Values[] = {
        {GestureController::WorkingZoneType::Square, "Square"}, {GestureController::WorkingZoneType::Round, "Round"}};
};

inline void GestureController::Describe(engine::TypeBuilder<GestureController>& type) {
    type.Field("WorkingZoneMin", &GestureController::WorkingZoneMin)
        .Field("WorkingZoneMax", &GestureController::WorkingZoneMax)
        .Field("ZoneType", &GestureController::ZoneType)
        .Field("DragMinThreshold", &GestureController::DragMinThreshold)
        .Field("zoomMinThreshold", &GestureController::zoomMinThreshold)
        .Field("mouseAsTouch", &GestureController::mouseAsTouch);
}
