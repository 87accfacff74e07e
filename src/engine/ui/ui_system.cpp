// Phase-1 layout and pointer routing.
#include "engine/ui/ui_system.h"

#include "engine/core/world.h"
#include "engine/ui/ui_event_system.h"

namespace engine {

// Queues HandleInput to run after Input's next BeginFrame, so `this` and the world must live until
// then. HandleInput lays the canvases out first, because the router works on the resulting items.
void UiSystem::PollInput(World& world) {
    world.GetInput().RunAfterNextBeginFrame([this, &world] { HandleInput(world); });
}

void UiSystem::Layout(World& world) {
    Host& platform = world.GetHost();
    layout.Layout(world, platform.ScreenWidth(), platform.ScreenHeight());
}

void UiSystem::BeforeDestroys(World&) { layout.Clear(); }

void UiSystem::HandleInput(World& world) {
    Layout(world);
    auto* events = world.FindFirst<EventSystem>();
    if (events == nullptr || !events->IsActiveAndEnabled()) {
        // Process is not called on this path, so the router is reset instead.
        router.Reset();
        return;
    }
    router.Process(world.GetInput(), layout.Items(), static_cast<float>(events->DragThreshold()));
}

}  // namespace engine
