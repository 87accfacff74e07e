// The player's boat: reverses on a tap, mirrors its movement animation with
// the direction of travel, and runs the death sequence at the first deadly
// contact (sound, the level's Dying state, the explosion).
#pragma once

#include <functional>

#include "engine/anim/animator.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/render/sprite_renderer.h"
#include "game/boat_wrapper.h"

class PlayerWrapper : public BoatWrapper {
public:
    void OnStart() override;
    void OnUpdate() override;

    /// The player's tap: a flip sound while the boat may move, then a reversal attempt.
    void OnTap();
    /// Acts once per run; later calls do nothing.
    void OnDeadlyCollision();
    /// The end of the explosion: calls OnFinishDying when it is set.
    void OnExplosionFinish();

    void SetOnStartDying(std::function<void()> value) { onStartDying = std::move(value); }
    void SetOnFinishDying(std::function<void()> value) { onFinishDying = std::move(value); }
    const std::function<void()>& OnFinishDying() const { return onFinishDying; }
    bool HasStartedDying() const { return hasStartedDying; }

    static void Describe(engine::TypeBuilder<PlayerWrapper>& type) {
        DescribeBoat(type);
        type.Field("explosionAnimator", &PlayerWrapper::explosionAnimator)
            .Method("OnTap", &PlayerWrapper::OnTap)
            .Method("OnExplosionFinish", &PlayerWrapper::OnExplosionFinish);
    }

private:
    std::function<void()> onStartDying;
    std::function<void()> onFinishDying;
    engine::Handle<engine::Animator> explosionAnimator;
    engine::Vec3 vector111{1, 1, 1};
    engine::Vec3 vector1_11{1, -1, 1};
    engine::Vec3 tempLocalPos;
    bool hasStartedDying = false;
};
