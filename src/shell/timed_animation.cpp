// A fixed-length stand-in animation for the fades.
#include "shell/timed_animation.h"

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "shell/zorvik_animation_controller.h"

void TimedAnimation::OnStart() { startTime = GetWorld().Time().RealTimeSinceStart(); }

void TimedAnimation::OnUpdate() {
    if (finished) return;
    // The small slack absorbs rounding: with 0.25 seconds, 0.2499995 elapsed already counts as the
    // end.
    if (GetWorld().Time().RealTimeSinceStart() - startTime + 1e-6 < seconds) return;
    // Set before the report, because the controller's callback may destroy this object and the end
    // must be reported once.
    finished = true;
    engine::Component::OnUpdate();  // nothing more to do each frame
    if (auto* controller = GetComponent<ZorvikAnimationController>()) {
        controller->OnAnimationFinished();
    } else {
        engine::Log::Error("TimedAnimation: " + Object().Path() + " has no ZorvikAnimationController to report to");
    }
}
