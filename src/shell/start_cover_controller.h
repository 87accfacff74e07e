// The start cover: a picture over the whole first screen that hides it while
// the app sets itself up. The application object shows it when created and
// arms or hides it for the start screen.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_image.h"

class StartCoverController : public engine::Component {
public:
    /// Records when the cover first appeared.
    void OnStart() override;
    /// Runs the armed callback, once.
    void OnUpdate() override;

    /// Enables the cover image.
    void Show();
    /// Deactivates the cover's scene object.
    void Hide();
    /// Runs `callback` once, at this cover's next frame step; replaces one that
    /// is still pending. The cover owns the copy.
    void InitializeCallback(std::function<void()> callback);

    /// Real seconds since start at the cover's first frame.
    float StartTimestamp() const { return startTimestamp; }

    static void Describe(engine::TypeBuilder<StartCoverController>& type) {
        type.Field("imageCover", &StartCoverController::imageCover).Field("debug", &StartCoverController::debug);
    }

private:
    float startTimestamp = 0;
    bool makeChecks = false;
    std::function<void()> pendingCallback;
    engine::Handle<engine::Image> imageCover;
    bool debug = false;
};
