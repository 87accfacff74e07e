/*
 * Switches the boat's path follower off at a pause and on at a resume; without a follower only the
 * paused flag changes.
 */
#include "game/boat_wrapper.h"

#include "engine/core/scene_object.h"

void BoatWrapper::OnCreate() {
    MovingElement::OnCreate();
    pathFollower = GetComponent<MoveOnPath>();
    // Records the animated object's local height at creation; it stays 0 without an animator.
    if (engine::Animator* anim = animBoatMovement.Get()) animOffsetY = anim->Object().LocalPosition().y;
}

void BoatWrapper::OnPause() {
    paused = true;
    AllowMovement(false);
}

void BoatWrapper::OnResume() {
    paused = false;
    AllowMovement(true);
}

void BoatWrapper::AllowMovement(bool allow) {
    if (MoveOnPath* follower = pathFollower.Get()) follower->AllowMovement = allow;
}
