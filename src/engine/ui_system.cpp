// Phase-1 layout and pointer routing.
#include "engine/ui_system.h"

#include "engine/ui_elements.h"
#include "engine/world.h"

namespace engine {

void UiSystem::PollInput(World& world) {
    // Deferred so that routing reads the input of the frame that begins next; the callback holds
    // this system and the world by reference, so both must still exist then.
    world.GetInput().RunAfterNextBeginFrame([this, &world] { HandleInput(world); });
}

void UiSystem::Layout(World& world) {
    Platform& platform = world.GetPlatform();
    LayoutCanvases(world, platform.ScreenWidth(), platform.ScreenHeight(), drawList);
}

// The list holds raw pointers that destruction would leave dangling.
void UiSystem::BeforeDestroys(World&) { drawList.clear(); }

void UiSystem::HandleInput(World& world) {
    Layout(world);
    auto* events = world.FindFirst<EventSystem>();
    if (events == nullptr || !events->IsActiveAndEnabled()) {
        // Forgets any pointer state while no event system is active.
        router.Reset();
        return;
    }
    router.Process(world.GetInput(), drawList, static_cast<float>(events->DragThreshold()));
}

}  // namespace engine
