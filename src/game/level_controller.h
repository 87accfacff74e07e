// The referee of one run through a level: it wires the player's boat, the
// camera follower and the overlays together, owns the run's stopwatch, keeps
// the list of the level's moving elements so it can stop and restart the whole
// world at once, and runs the level's state machine.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/game_state.h"
#include "game/level_ui_controller.h"
#include "game/stopwatch.h"
#include "game/tutorial_controller.h"

class FollowTarget;
class LevelTime;
class MoveOnPath;
class MovingElement;
class Player;
class PlayerWrapper;

class LevelController : public engine::Component {
public:
    LevelController();

    /// Appends the element; one already in the list is refused with a logged error.
    void RegisterMovingElement(MovingElement& element);
    /// Removes the element if present. Safe while the list is being walked.
    void UnregisterMovingElement(MovingElement& element);

    void PauseGame() { SetGameState(GameState::Paused); }
    void ResumeGame() { SetGameState(GameState::Playing); }
    void OnTutorialFinished() { SetGameState(GameState::InitialZoom); }
    /// Leaves for the level `levelIndex` (state Restart).
    void LoadLevel(int levelIndex);
    /// Loads the level to load next again, normally this one.
    void ReloadLevel() { SetGameState(GameState::Restart); }

    GameState GetGameState() const { return gameState; }
    /// A new time holding what the stopwatch has counted so far.
    std::shared_ptr<LevelTime> GetCurrentLevelTime() const;

    int CurrentLevelIndex() const { return currentLevelIndex; }
    int NextLevelIndexToLoad() const { return nextLevelIndexToLoad; }
    int StarsThisTime() const { return starsThisTime; }
    TutorialController::TutorialType TutorialType() const { return tutorialType; }
    PlayerWrapper* PlayerWrapperScript() const;
    void SetPlayerWrapperScript(PlayerWrapper* value);
    /// The registered elements in registration order; an entry reads as empty once its element is gone.
    const std::vector<engine::Handle<MovingElement>>& MovingElements() const { return movingElements; }
    const Stopwatch& GetStopwatch() const { return stopwatch; }

    /// The bounding rectangle of the markers under "PointsToShowOnStartup", computed afresh.
    engine::Rect GetMaxView() const;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    static void Describe(engine::TypeBuilder<LevelController>& type) {
        type.Field("mainCamera", &LevelController::mainCamera)
            .Field("playerWrapper", &LevelController::playerWrapper)
            .Field("levelUIController", &LevelController::levelUIController)
            .Field("tutorialType", &LevelController::tutorialType)
            .Field("redCross", &LevelController::redCross)
            .Method("PauseGame", &LevelController::PauseGame)
            .Method("ResumeGame", &LevelController::ResumeGame)
            .Method("OnTutorialFinished", &LevelController::OnTutorialFinished)
            .Method("ReloadLevel", &LevelController::ReloadLevel);
    }

private:
    /// The only place where the state changes; any state may follow any other.
    void SetGameState(GameState newState);
    void ClickBack();
    engine::Vec3 GetInitialCameraPosition() const;
    void PauseOrResumeMovingElements(bool pause);

    engine::Handle<engine::SceneObject> mainCamera;
    engine::Handle<engine::SceneObject> playerWrapper;
    engine::Handle<LevelUIController> levelUIController;
    TutorialController::TutorialType tutorialType = TutorialController::TutorialType::None;
    engine::Handle<engine::SceneObject> redCross;

    engine::Handle<PlayerWrapper> playerWrapperScript;
    engine::Handle<MoveOnPath> moveOnPath;
    engine::Handle<Player> player;
    engine::Handle<FollowTarget> followPlayer;

    Stopwatch stopwatch;
    GameState gameState = GameState::Initial;
    int currentLevelIndex = 0;
    int nextLevelIndexToLoad = 0;
    int starsThisTime = 0;

    std::vector<engine::Handle<MovingElement>> movingElements;
    int walking = 0;  // depth of walks over movingElements; removals then leave a gap
    bool hasGaps = false;
};

template <>
struct engine::EnumNames<GameState> {
    static constexpr std::pair<GameState, const char*> Values[] = {
        {GameState::Initial, "Initial"},         {GameState::Tutorial, "Tutorial"},
        {GameState::InitialZoom, "InitialZoom"}, {GameState::Playing, "Playing"},
        {GameState::Paused, "Paused"},           {GameState::Dying, "Dying"},
        {GameState::GameOver, "GameOver"},       {GameState::LevelClear, "LevelClear"},
        {GameState::Restart, "Restart"},
    };
};
