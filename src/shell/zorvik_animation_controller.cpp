// End-of-animation reporting for the fades.
#include "shell/zorvik_animation_controller.h"

#include <utility>

void ZorvikAnimationController::InitializeAnimation(FinishCallback callback) { onFinishCallback = std::move(callback); }

void ZorvikAnimationController::OnAnimationFinished() {
    if (!onFinishCallback) return;
    // A copy, so a callback that sets a new one does not destroy itself mid-call.
    FinishCallback callback = onFinishCallback;
    callback(Object());
}
