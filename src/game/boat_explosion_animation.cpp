/*
 * Forwards the animator's entry into the dead state to the finish callback held by the level's
 * player wrapper.
 */
#include "game/boat_explosion_animation.h"

#include "engine/core/world.h"
#include "game/player_wrapper.h"

void BoatExplosionAnimation::OnStateEnter(engine::Animator& animator, std::string_view state) {
    (void)animator;
    if (state != DEAD_STATE) return;
    PlayerWrapper* wrapper = GetWorld().FindFirst<PlayerWrapper>();
    if (wrapper == nullptr || !wrapper->OnFinishDying()) return;
    // The local copy keeps the callable alive if the call replaces or clears the wrapper's own.
    std::function<void()> callback = wrapper->OnFinishDying();
    callback();
}
