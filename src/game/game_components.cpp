#include "game/game_components.h"

#include "engine/component_registry.h"
#include "game/corsavo_app_features.h"
#include "game/corsavo_audio_manager.h"
#include "game/sound_switch.h"

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    registry.Add<CorsavoAudioManager>("CorsavoAudioManager");
    registry.Add<SoundSwitch>("SoundSwitch");
    CorsavoAppFeatures::Register();
}
