// Showing, hiding and the one armed callback of the start cover.
#include "shell/start_cover_controller.h"

#include <sstream>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

void StartCoverController::OnStart() {
    startTimestamp = static_cast<float>(GetWorld().Time().RealTimeSinceStart());
    if (debug) {
        std::ostringstream line;
        line << "StartCover.Start: " << startTimestamp;
        engine::Log::Info(line.str());
    }
}

void StartCoverController::OnUpdate() {
    if (!makeChecks) return;
    // Cleared before the call, so a callback that arms the cover again is kept.
    makeChecks = false;
    std::function<void()> callback = std::move(pendingCallback);
    pendingCallback = nullptr;
    if (callback) callback();
}

void StartCoverController::Show() {
    if (engine::Image* image = imageCover.Get()) {
        image->SetEnabled(true);
    } else {
        engine::Log::Error("StartCoverController: imageCover is null");
    }
}

void StartCoverController::Hide() { Object().SetActive(false); }

void StartCoverController::InitializeCallback(std::function<void()> callback) {
    pendingCallback = std::move(callback);
    makeChecks = true;
}
