// Safe-area anchors for a panel.
#include "shell/safe_area_checker.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

// Divides the rectangle's edges by the screen size read at the time of the call. Both early
// returns leave the anchors and lastSafeArea as they were.
void SafeAreaChecker::ApplySafeArea(engine::Rect area) {
    engine::RectTransform* panel = safeAreaPanelRect.Get();
    if (panel == nullptr) {
        engine::Log::Error("SafeAreaChecker: safeAreaPanelRect is null");
        return;
    }
    const engine::Host& platform = GetWorld().GetHost();
    auto width = static_cast<float>(platform.ScreenWidth());
    auto height = static_cast<float>(platform.ScreenHeight());
    if (width <= 0 || height <= 0) {
        engine::Log::Warning("SafeAreaChecker: the screen has no size; the panel keeps its anchors");
        return;
    }
    panel->SetAnchorMin({area.x / width, area.y / height});
    // On a screen 2000 pixels high, an area with y 100 and height 1800 gives vertical anchors 0.05
    // and 0.95.
    panel->SetAnchorMax({(area.x + area.width) / width, (area.y + area.height) / height});
    lastSafeArea = area;
}
