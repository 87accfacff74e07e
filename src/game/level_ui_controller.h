// The level's user interface: the top bar, the full-screen tap area and the
// tutorial, pause, failure and win overlays. It follows every state change of
// the level (UpdateUI), steers the camera follower at those changes and turns
// button presses into level operations.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_text.h"
#include "game/game_state.h"

class FollowTarget;
class LevelController;
class LevelTime;
class PlayerWrapper;
class TutorialController;

class LevelUIController : public engine::Component {
public:
    static constexpr const char* SANDBOX_LEVEL_TEXT = "-----";
    static constexpr const char* NO_BEST_TIME_TEXT = "--";

    void OnCreate() override;
    void OnStart() override;

    /// Shows and hides the widgets for the new state; called by the level
    /// controller before it stores the state.
    void UpdateUI(GameState oldGameState, GameState newGameState);

    // Button handlers, one per widget.
    void OnPlayfieldTap();
    void OnPause();
    void OnLevelPrevious();
    void OnLevelNext();
    void OnOverlayResume();
    void OnOverlayRestart();
    void OnOverlayPlayNext();
    void OnOverlayFinishTutorial();
    void OnOverlayHome();
    void OnOverlaySound();

    void ShowTopBar(bool show);
    void HideTopBar() { ShowTopBar(false); }
    void ShowOverlayPaused(bool show);
    void ShowOverlayDieded(bool show);
    void ShowOverlayTutorial(bool show);
    /// `bestTime` null: the level has no best time ("--").
    void ShowOverlayWin(const LevelTime& currentTime, const LevelTime* bestTime, int numStars);
    void OnInitialZoomEnd();
    void UpdateSoundIcon();

    int ThisLevelIndex() const { return thisLevelIndex; }

    static void Describe(engine::TypeBuilder<LevelUIController>& type);

private:
    static void SetActive(const engine::Handle<engine::SceneObject>& object, bool active);
    static void SetText(const engine::Handle<engine::Text>& label, const std::string& text);

    engine::Handle<engine::Text> LevelText;
    engine::Handle<engine::SceneObject> LevelDown;
    engine::Handle<engine::SceneObject> LevelUp;
    engine::Handle<engine::SceneObject> Pause;
    engine::Handle<PlayerWrapper> playerWrapper;
    engine::Handle<engine::SceneObject> levelCamera;
    engine::Handle<engine::SceneObject> topBar;
    engine::Handle<engine::SceneObject> overlayPaused;
    engine::Handle<engine::SceneObject> overlayDieded;
    engine::Handle<engine::SceneObject> overlayWin;
    engine::Handle<engine::SceneObject> overlayTutorial;
    std::vector<engine::Handle<engine::SceneObject>> overlaySoundOn;
    std::vector<engine::Handle<engine::SceneObject>> overlaySoundOff;
    std::vector<engine::Handle<engine::SceneObject>> starsOn;
    std::vector<engine::Handle<engine::SceneObject>> starsOff;
    engine::Handle<engine::SceneObject> buttonNextLevel;
    engine::Handle<engine::Text> textTime2Stars;
    engine::Handle<engine::Text> textTime3Stars;
    engine::Handle<engine::Text> textCurrentTime;
    engine::Handle<engine::Text> textBestTime;
    engine::Handle<TutorialController> tutorialController;

    engine::Handle<LevelController> levelController;
    engine::Handle<FollowTarget> cameraFollower;
    int thisLevelIndex = 0;
};
