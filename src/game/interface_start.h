// The start screen, the game's home: it shows one level at a time with its
// number and stars, steps between the levels the player may play, starts the
// shown one and opens the settings. It sits on the canvas of the "Start" scene,
// which every level's home button returns to.
#pragma once

#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_text.h"
#include "shell/interface_scene.h"

class InterfaceStart : public InterfaceScene {
public:
    /// Opens on the highest playable level, hides the start cover, starts the
    /// menu music when sound is on and reports the screen as started.
    void OnStart() override;
    /// The back key quits the application, unless a pop-up took it.
    void OnUpdate() override;
    bool IsInterfaceStart() const override { return true; }

    // Button targets.
    void OnStartPlaying();
    void OnLevelDown();
    void OnLevelUp();
    /// Shows `levelIndex`; an index outside 0..HighestPlayableLevelIndex() is
    /// logged and held at the nearer end, so the play button never offers a
    /// level the player may not play.
    void SelectLevel(int levelIndex);
    /// Loads "Settings" straight through the engine, with no fade.
    void OnSettings();

    int SelectedLevelIndex() const { return selectedLevelIndex; }
    /// Taken once when the screen starts: the first level not yet cleared,
    /// lowered to the last level whose scene ships with this build.
    int HighestPlayableLevelIndex() const { return highestPlayableLevelIndex; }

    static void Describe(engine::TypeBuilder<InterfaceStart>& type);

private:
    /// The counter, the step buttons and the stars of the selected level.
    void AfterLevelSelected();

    engine::Handle<engine::SceneObject> levelDown;
    engine::Handle<engine::SceneObject> levelUp;
    engine::Handle<engine::Text> textLevel;
    std::vector<engine::Handle<engine::SceneObject>> starsOn;
    std::vector<engine::Handle<engine::SceneObject>> starsOff;

    int selectedLevelIndex = 0;
    int highestPlayableLevelIndex = 0;
};
