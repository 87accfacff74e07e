/*
 * Gathers the modules' start-up steps into two calls: one enters their component types in a
 * registry, the other installs the hooks through which the shell reaches audio, platform and
 * simulator.
 */
#include "app/modules.h"

#include "audio/audio_components.h"
#include "engine/engine_components.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect_transform.h"
#include "game/game_components.h"
#include "platform/platform_components.h"
#include "screens/screens_components.h"
#include "shell/shell_components.h"
#include "simulator/simulator_hand_over.h"
#include "texts/texts_components.h"
#include "widgets/widgets_components.h"

// A new module with components needs its line here, or its types stay out of this registry.
void RegisterAllComponents(engine::ComponentRegistry& registry) {
    engine::RegisterEngineComponents(registry);
    ::RegisterShellComponents(registry);
    ::RegisterAudioComponents(registry);
    ::RegisterTextsComponents(registry);
    ::RegisterPlatformComponents(registry);
    ::RegisterScreensComponents(registry);
    ::RegisterWidgetsComponents(registry);
    ::RegisterGameComponents(registry);
}

// Takes no registry and can run independently of the registration above.
void InstallHandOvers() {
    InstallAudioHandOver();
    InstallPlatformHandOvers();
    InstallSimulatorHandOver();
}
