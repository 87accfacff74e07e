/*
 * Eases the camera's object towards its target, one step per update, while the state is Following.
 * SetState(OnCross) stamps the clock and picks the slow smoothing; OnUpdate then sits out the wait
 * and moves on to Following by itself. The first step that is short enough sets onCrossDone and
 * runs the callback.
 */
#include "game/follow_target.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/angles.h"
#include "game/tools.h"

namespace {
constexpr double WAIT_TOLERANCE = 1e-7;
}  // namespace

void FollowTarget::OnCreate() { mainCamera = GetComponent<engine::Camera>(); }

void FollowTarget::OnStart() {
    onCrossDone = false;
    followState = FollowState::Initial;
}

void FollowTarget::SetState(FollowState state) {
    followState = state;
    if (state == FollowState::OnCross) {
        startTimestamp = GetWorld().Time().RealTimeSinceStart();
        smoothing = SMOOTHING_INITIAL;
    } else {
        smoothing = SMOOTHING_PLAYING;
    }
}

void FollowTarget::OnUpdate() {
    engine::SceneObject* followed = target.Get();
    if (followed == nullptr) return;
    engine::World& world = GetWorld();
    switch (followState) {
        case FollowState::OnCross:
            // With a little slack: the clock is a sum of frame lengths, and a wait of
            // whole frames must end on the same frame however long the game has run.
            if (world.Time().RealTimeSinceStart() - startTimestamp + WAIT_TOLERANCE >= initialWaitSeconds) {
                // Set directly and not through SetState, which would switch to the faster
                // smoothing and spoil the slow first glide.
                followState = FollowState::Following;
            }
            break;
        case FollowState::Following: {
            engine::SceneObject& self = Object();
            engine::Vec3 previous = self.Position();
            engine::Vec3 desired{followed->Position().x, followed->Position().y, previous.z};
            // The goal is clamped, not the camera, so the camera slows down smoothly towards a
            // limit.
            if (engine::Camera* camera = mainCamera.Get()) Tools::ClampCameraToLimits(desired, *camera, cameraLimits);
            // At 60 frames a second and smoothing 1, each step covers 1/60 of the remaining way.
            // The cap at 1 keeps a very long frame from overshooting.
            float t = std::clamp(smoothing * world.Time().DeltaTime(), 0.0f, 1.0f);
            engine::Vec3 next = previous + (desired - previous) * t;
            self.SetPosition(next);
            float frames = world.Time().DeltaTime() * SETTLE_FRAMES_PER_SECOND;  // exactly 1 at 60 frames a second
            // A frame of 1/30 s gives frames = 2 and so a limit of 0.02.
            if (!onCrossDone && angles::Distance(previous, next) < SETTLE_DISTANCE * frames) {
                onCrossDone = true;
                followState = FollowState::Following;
                if (onInitialFollowEnd) {
                    // Calling a copy keeps the running function alive even if it replaces
                    // onInitialFollowEnd.
                    std::function<void()> callback = onInitialFollowEnd;
                    callback();
                }
            }
            break;
        }
        case FollowState::Initial:
        case FollowState::NotFollow: break;
    }
}
