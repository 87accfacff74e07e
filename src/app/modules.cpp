#include "app/modules.h"

#include "audio/audio_components.h"
#include "engine/ui_elements.h"
#include "game/game_components.h"
#include "platform/platform_components.h"
#include "shell/shell_components.h"
#include "texts/texts_components.h"

void RegisterAllComponents(engine::ComponentRegistry& registry) {
    engine::RegisterEngineComponents(registry);
    ::RegisterShellComponents(registry);
    ::RegisterAudioComponents(registry);
    ::RegisterTextsComponents(registry);
    ::RegisterPlatformComponents(registry);
    ::RegisterGameComponents(registry);
}

void InstallHandOvers() {
    InstallAudioHandOver();
    InstallPlatformHandOvers();
}
