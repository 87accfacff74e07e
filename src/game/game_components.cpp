/*
 * Ties the game's component classes to text names in the registry it is given, then lets
 * CorsavoAppFeatures do its own registration. The names are strings of their own, so renaming a
 * class does not change the name it is registered under. Changing a string, however, cuts off
 * whatever still looks the component up by the old one.
 */
#include "game/game_components.h"

#include "engine/core/component_registry.h"
#include "game/background_sound.h"
#include "game/boat_explosion_animation.h"
#include "game/boat_wrapper.h"
#include "game/bullet.h"
#include "game/cannon.h"
#include "game/corsavo_app.h"
#include "game/corsavo_app_features.h"
#include "game/corsavo_audio_manager.h"
#include "game/corsavo_simulator.h"
#include "game/editor_path.h"
#include "game/follow_target.h"
#include "game/interface_level.h"
#include "game/interface_settings.h"
#include "game/interface_start.h"
#include "game/level_controller.h"
#include "game/level_ui_controller.h"
#include "game/move_on_path.h"
#include "game/player.h"
#include "game/player_wrapper.h"
#include "game/playfield_tap.h"
#include "game/sound_switch.h"
#include "game/tutorial_controller.h"
#include "game/value_display.h"
#include "game/waterway.h"

// A new component needs its header included above and a line here, since the include alone
// registers nothing.
void RegisterGameComponents(engine::ComponentRegistry& registry) {
    registry.Add<CorsavoAudioManager>("CorsavoAudioManager");
    registry.Add<CorsavoApp>("CorsavoApp");
    registry.Add<CorsavoSimulator>("CorsavoSimulator");
    registry.Add<SoundSwitch>("SoundSwitch");
    // Screens.
    registry.Add<InterfaceStart>("InterfaceStart");
    registry.Add<InterfaceSettings>("InterfaceSettings");
    // Level play.
    registry.Add<EditorPath>("EditorPath");
    registry.Add<MoveOnPath>("MoveOnPath");
    registry.Add<FollowTarget>("FollowTarget");
    registry.Add<LevelController>("LevelController");
    registry.Add<BoatWrapper>("BoatWrapper");
    registry.Add<PlayerWrapper>("PlayerWrapper");
    registry.Add<Player>("Player");
    registry.Add<BoatExplosionAnimation>("BoatExplosionAnimation");
    registry.Add<BackgroundSound>("BackgroundSound");
    registry.Add<Bullet>("Bullet");
    registry.Add<Cannon>("Cannon");
    registry.Add<LevelUIController>("LevelUIController");
    registry.Add<PlayfieldTap>("PlayfieldTap");
    registry.Add<TutorialController>("TutorialController");
    // A screen like InterfaceSettings, derived from InterfaceScene, but grouped here with the
    // level scene it serves.
    registry.Add<InterfaceLevel>("InterfaceLevel");
    registry.Add<ValueDisplay>("ValueDisplay");
    registry.Add<Waterway>("Waterway");
    // Gets no registry passed in, so unlike the lines above it does not show here where it
    // registers.
    CorsavoAppFeatures::Register();
}
