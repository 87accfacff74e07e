// Sits on the root of each fade template and reports the end of its
// animation to whoever started it; the application object uses it to load the
// next scene after a fade-out and to remove a finished fade-in.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"

class ZorvikAnimationController : public engine::Component {
public:
    /// Receives the controller's own scene object.
    using FinishCallback = std::function<void(engine::SceneObject&)>;

    /// Replaces any earlier callback; the controller owns the copy.
    void InitializeAnimation(FinishCallback callback);
    /// Called by the animation when it reaches its end; does nothing until a
    /// callback is set. The callback may destroy this object.
    void OnAnimationFinished();

    /// Animations report their end by calling "OnAnimationFinished" by name.
    static void Describe(engine::TypeBuilder<ZorvikAnimationController>& type) {
        type.Method("OnAnimationFinished", &ZorvikAnimationController::OnAnimationFinished);
    }

private:
    FinishCallback onFinishCallback;
};
