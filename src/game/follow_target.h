// The level camera's follower: it waits over the goal, glides to the boat,
// reports once when that first glide has settled, and then follows the boat,
// always inside the level's view limits. The level overlays drive its state.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"

class FollowTarget : public engine::Component {
public:
    enum class FollowState { Initial = 0, OnCross = 1, Following = 2, NotFollow = 3 };

    static constexpr float SMOOTHING_INITIAL = 1.0f;
    static constexpr float SMOOTHING_PLAYING = 2.0f;
    /// A following step that moves the camera less than this in a frame of
    /// 1/60 s ends the first glide; a longer or shorter frame scales it, so
    /// the glide ends at the same camera speed however the frames are paced
    /// (the camera's approach slows down smoothly, and a window's uneven frames
    /// would otherwise end it earlier or later by a few tenths of a second).
    static constexpr float SETTLE_DISTANCE = 0.01f;
    static constexpr float SETTLE_FRAMES_PER_SECOND = 60.0f;

    /// OnCross starts the wait over the goal (and the slow glide after it); every other state follows faster.
    void SetState(FollowState state);
    FollowState State() const { return followState; }
    float Smoothing() const { return smoothing; }

    engine::Rect CameraLimits() const { return cameraLimits; }
    void SetCameraLimits(engine::Rect value) { cameraLimits = value; }
    /// Called once in the camera's life, when its first glide has settled.
    void SetOnInitialFollowEnd(std::function<void()> value) { onInitialFollowEnd = std::move(value); }
    engine::SceneObject* Target() const { return target.Get(); }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    static void Describe(engine::TypeBuilder<FollowTarget>& type) {
        type.Field("target", &FollowTarget::target)
            .Field("smoothing", &FollowTarget::smoothing)
            .Field("initialWaitSeconds", &FollowTarget::initialWaitSeconds);
    }

private:
    engine::Handle<engine::SceneObject> target;
    float smoothing = SMOOTHING_INITIAL;
    float initialWaitSeconds = 1.0f;
    double startTimestamp = 0;
    engine::Rect cameraLimits;
    engine::Handle<engine::Camera> mainCamera;
    FollowState followState = FollowState::Initial;
    std::function<void()> onInitialFollowEnd;
    bool onCrossDone = false;
};

template <>
struct engine::EnumNames<FollowTarget::FollowState> {
    static constexpr std::pair<FollowTarget::FollowState, const char*> Values[] = {
        {FollowTarget::FollowState::Initial, "Initial"},
        {FollowTarget::FollowState::OnCross, "OnCross"},
        {FollowTarget::FollowState::Following, "Following"},
        {FollowTarget::FollowState::NotFollow, "NotFollow"},
    };
};
