// The one-per-process drag-threshold correction.
#include "shell/click_corrector.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_event_system.h"

namespace {

// A threshold of 6 pixels suits a screen of 210 dots per inch.
constexpr int REFERENCE_THRESHOLD = 6;
constexpr int REFERENCE_DPI = 210;

}  // namespace

void ClickCorrector::OnCreate() {
    if (Instance() != nullptr) {
        GetWorld().Destroy(Object());
        return;
    }
    instance = this;
    GetWorld().MarkSurvivesLoads(Object());
}

void ClickCorrector::Initialize() {
    auto* eventSystem = GetWorld().FindFirst<engine::EventSystem>();
    if (eventSystem == nullptr) return;
    int dpi = static_cast<int>(GetWorld().GetHost().Dpi());
    eventSystem->SetDragThreshold(dpi * REFERENCE_THRESHOLD / REFERENCE_DPI);
}
