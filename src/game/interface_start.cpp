// The start screen.
#include "game/interface_start.h"

#include <algorithm>
#include <string>

#include "engine/core/host.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/corsavo_app.h"
#include "game/corsavo_audio_manager.h"
#include "game/scenes.h"
#include "game/tools.h"

namespace {

// Follows the handle on each call and skips a null one, so a button or star left unset in the
// scene costs only its own display.
void SetActive(const engine::Handle<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

void InterfaceStart::Describe(engine::TypeBuilder<InterfaceStart>& type) {
    InterfaceScene::Describe(type);
    type.Field("levelDown", &InterfaceStart::levelDown)
        .Field("levelUp", &InterfaceStart::levelUp)
        .Field("textLevel", &InterfaceStart::textLevel)
        .Field("starsOn", &InterfaceStart::starsOn)
        .Field("starsOff", &InterfaceStart::starsOff)
        .Method("OnStartPlaying", &InterfaceStart::OnStartPlaying)
        .Method("OnLevelDown", &InterfaceStart::OnLevelDown)
        .Method("OnLevelUp", &InterfaceStart::OnLevelUp)
        .Method("OnSettings", &InterfaceStart::OnSettings);
}

// The loop stops at 0 without testing it, which is why the check below has to ask about that index
// separately. With 5 as the game's answer and scenes for 0 to 3 only, it goes 5, 4, 3 and stays
// there.
void InterfaceStart::OnStart() {
    int highest = CorsavoApp::GetHighestPlayableLevelIndex();
    // A build may ship fewer levels than the game counts; the player is never
    // offered a level whose scene is not there.
    while (highest > 0 && !Tools::LevelExists(highest)) --highest;
    if (!Tools::LevelExists(highest)) engine::Log::Error("InterfaceStart: no level scene ships with this build");
    highestPlayableLevelIndex = highest;
    selectedLevelIndex = highest;
    // Runs before the application check, so the counter, buttons and stars are filled in even when
    // the early return is taken.
    AfterLevelSelected();

    ZorvikApp* app = ZorvikApp::Instance();
    if (app == nullptr) {
        engine::Log::Error("InterfaceStart: no application object; the first scene did not run");
        return;
    }
    app->ManageStartCover([](StartCoverController& cover) { cover.Hide(); });
    if (app->SoundEnabled()) CorsavoAudioManager::PlayBackgroundIntroWaves();
    app->OnSceneStarted(*this);
}

void InterfaceStart::OnUpdate() {
    // Read before the base's handling, which may close the pop-up that takes the key.
    const bool popUpTakesBack = IsPopUpVisible();
    InterfaceScene::OnUpdate();
    // The press counts as a wish to quit only if no pop-up was visible at the start of this
    // update; asking again here could miss one that the base has just closed.
    if (GetWorld().GetInput().BackReleased() && !popUpTakesBack) GetWorld().GetHost().Quit();
}

void InterfaceStart::OnStartPlaying() { Tools::LoadLevel(selectedLevelIndex); }

void InterfaceStart::OnLevelDown() { SelectLevel(selectedLevelIndex - 1); }

void InterfaceStart::OnLevelUp() { SelectLevel(selectedLevelIndex + 1); }

// Redraws even when the index was held at its current value. With 3 as the highest playable index,
// a call with 4 logs a warning and shows 3; the clamp relies on that upper bound being 0 or more.
void InterfaceStart::SelectLevel(int levelIndex) {
    const int held = std::clamp(levelIndex, 0, highestPlayableLevelIndex);
    if (held != levelIndex) {
        engine::Log::Warning("InterfaceStart: level index " + std::to_string(levelIndex) + " is outside 0.." +
                             std::to_string(highestPlayableLevelIndex) + "; showing " + std::to_string(held));
    }
    selectedLevelIndex = held;
    AfterLevelSelected();
}

void InterfaceStart::OnSettings() { GetWorld().LoadScene(Scenes::SETTINGS); }

void InterfaceStart::AfterLevelSelected() {
    if (engine::Text* text = textLevel.Get()) {
        // Indices count from 0 and the display from 1. The total is the game's full count, not the
        // playable one, so index 3 reads "4 / " followed by NUM_LEVELS.
        text->SetText(std::to_string(selectedLevelIndex + 1) + " / " + std::to_string(CorsavoApp::NUM_LEVELS));
    } else {
        engine::Log::Error("InterfaceStart: textLevel is null");
    }
    SetActive(levelDown, selectedLevelIndex > 0);
    SetActive(levelUp, selectedLevelIndex < highestPlayableLevelIndex);

    const LevelStatistics record = CorsavoApp::GetLevelStatistics(selectedLevelIndex);
    // IsClear() has to be asked first, because BestTime() is null on a level never cleared and is
    // dereferenced here.
    const int stars = record.IsClear() ? record.GetNumStars(*record.BestTime(), selectedLevelIndex, true) : 0;
    // Two stars light slots 0 and 1 and leave slot 2 dark. Each list is checked for its own
    // length, so a scene may supply fewer than three objects in either.
    for (size_t i = 0; i < 3; ++i) {
        const bool lit = static_cast<int>(i) < stars;
        if (i < starsOn.size()) SetActive(starsOn[i], lit);
        if (i < starsOff.size()) SetActive(starsOff[i], !lit);
    }
}
