/*
 * Moves one level run from state to state, with SetGameState as the single gate through which
 * callbacks, buttons and the back key pass. OnCreate looks up the components, OnStart connects
 * their callbacks and enters Initial, and the first OnUpdate goes on to the tutorial or the
 * opening zoom. Each change first does its own work on the stopwatch, the moving elements, the
 * records and the sound, then informs the UI, and only then stores the new state. Moving elements
 * are held by handle in one list that tolerates arrivals and departures while it is being walked.
 */
#include "game/level_controller.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/corsavo_app.h"
#include "game/corsavo_audio_manager.h"
#include "game/follow_target.h"
#include "game/level_time.h"
#include "game/level_ui_controller.h"
#include "game/move_on_path.h"
#include "game/moving_element.h"
#include "game/player.h"
#include "game/player_wrapper.h"
#include "game/tools.h"

// Searches the name table linearly; a value that is not in it gives "?".
const char* GameStateName(GameState state) {
    for (const auto& [value, name] : engine::EnumNames<GameState>::Values) {
        if (value == state) return name;
    }
    return "?";
}

// The stopwatch receives a clock function, not a reading, so the current world is looked up
// whenever the time is asked for.
LevelController::LevelController() : stopwatch([] { return engine::World::Current().Time().RealTimeSinceStart(); }) {
    // The boats and the bullets that come and go in play register here.
    movingElements.reserve(64);
}

// Caches component handles for OnStart. A missing object is logged and its lookups are skipped, so
// the handles that depend on it stay empty.
void LevelController::OnCreate() {
    Tools::SetTimePause(false);
    if (!playerWrapper) engine::Log::Error("LevelController: playerWrapper is null");
    if (!mainCamera) engine::Log::Error("LevelController: mainCamera is null");
    if (engine::SceneObject* wrapper = playerWrapper.Get()) {
        playerWrapperScript = wrapper->GetComponent<PlayerWrapper>();
        moveOnPath = wrapper->GetComponent<MoveOnPath>();
        if (engine::SceneObject* hull = wrapper->FindChild("Player")) player = hull->GetComponent<Player>();
    }
    if (engine::SceneObject* camera = mainCamera.Get()) {
        followPlayer = camera->GetComponent<FollowTarget>();
        // Held upright, a phone shows the level's width as held sideways it shows its height.
        if (auto* view = camera->GetComponent<engine::Camera>()) view->SetFitNarrowerSide(true);
    }
}

void LevelController::OnStart() {
    if (!Tools::IsCurrentLevelSandbox()) {
        currentLevelIndex = Tools::GetCurrentLevelIndex();
        // Makes ReloadLevel() load this same level until LoadLevel() chooses another.
        nextLevelIndexToLoad = currentLevelIndex;
    }
    // The callbacks hold a handle, not this: a boat may outlive its controller in tests and tools.
    engine::Handle<LevelController> self(this);
    // Builds one callback per state. Each copies the handle and the state, so it stays valid after
    // OnStart returns and does nothing once the controller is gone.
    auto enter = [self](GameState state) {
        return [self, state] {
            if (LevelController* controller = self.Get()) controller->SetGameState(state);
        };
    };
    // The level cannot run without these; the errors were logged when it was created.
    if (FollowTarget* follower = followPlayer.Get()) {
        follower->SetCameraLimits(GetMaxView());
        follower->SetOnInitialFollowEnd(enter(GameState::Playing));
    }
    if (MoveOnPath* path = moveOnPath.Get()) path->SetOnEndReached(enter(GameState::LevelClear));
    if (PlayerWrapper* wrapper = playerWrapperScript.Get()) {
        wrapper->SetOnStartDying(enter(GameState::Dying));
        wrapper->SetOnFinishDying(enter(GameState::GameOver));
    }
    // Comes after the wiring, so the follower already has its limits and callback when the UI is
    // told of Initial. Old and new state are both Initial here, yet the camera placement still
    // runs.
    SetGameState(GameState::Initial);
}

// Initial lasts until the first update. The back key is read after that step, so a press in the
// same frame already acts on the new state and can skip a tutorial that has just opened.
void LevelController::OnUpdate() {
    if (gameState == GameState::Initial) {
        SetGameState(TutorialController::ShouldShowTutorial(tutorialType, currentLevelIndex) ? GameState::Tutorial
                                                                                             : GameState::InitialZoom);
    }
    if (GetWorld().GetInput().BackReleased()) ClickBack();
}

void LevelController::RegisterMovingElement(MovingElement& element) {
    // Compares the objects behind the handles, so identity decides and not equal content.
    auto same = std::find_if(movingElements.begin(), movingElements.end(),
                             [&](const engine::Handle<MovingElement>& h) { return h.Get() == &element; });
    if (same != movingElements.end()) {
        engine::Log::Error("Registering duplicate MovingElement");
        return;
    }
    movingElements.emplace_back(&element);
}

void LevelController::UnregisterMovingElement(MovingElement& element) {
    auto same = std::find_if(movingElements.begin(), movingElements.end(),
                             [&](const engine::Handle<MovingElement>& h) { return h.Get() == &element; });
    if (same == movingElements.end()) return;
    if (walking > 0) {
        // The walk goes on over this list; close the gap afterwards.
        same->Reset();
        hasGaps = true;
    } else {
        movingElements.erase(same);
    }
}

void LevelController::LoadLevel(int levelIndex) {
    // Must be set before the state change, since the Restart case reads it at once.
    nextLevelIndexToLoad = levelIndex;
    SetGameState(GameState::Restart);
}

std::shared_ptr<LevelTime> LevelController::GetCurrentLevelTime() const {
    return std::make_shared<LevelTime>(stopwatch.GetElapsedMilliseconds());
}

// What happens depends on the new state and, for some, on the old one. The stored state changes
// last, so code called from here that asks GetGameState() still gets the old one.
void LevelController::SetGameState(GameState newState) {
    GameState old = gameState;
    switch (newState) {
        case GameState::Initial:
            if (engine::SceneObject* camera = mainCamera.Get()) {
                engine::Vec3 position = GetInitialCameraPosition();
                if (auto* cam = camera->GetComponent<engine::Camera>())
                    Tools::ClampCameraToLimits(position, *cam, GetMaxView());
                camera->SetPosition(position);
            }
            break;
        case GameState::Tutorial: break;
        case GameState::InitialZoom:
            // Leaving the tutorial by its button or by the back key comes through here, so both
            // mark it as seen.
            if (old == GameState::Tutorial) CorsavoApp::SetTutorialSeen(currentLevelIndex, true);
            break;
        case GameState::Playing:
            // A pause keeps the time counted so far and resumes it; only the end of the zoom
            // starts the run's clock. Arriving from another state leaves the stopwatch alone.
            if (old == GameState::Paused) {
                stopwatch.Resume();
            } else if (old == GameState::InitialZoom) {
                stopwatch.Start();
                // For players' recordings and scripted plays: the run's clock starts here.
                engine::Log::Info(GetWorld().ActiveSceneName() + ": play begins");
            }
            PauseOrResumeMovingElements(false);
            break;
        case GameState::Paused:
            stopwatch.Pause();
            PauseOrResumeMovingElements(true);
            break;
        case GameState::Dying: break;
        case GameState::GameOver:
            PauseOrResumeMovingElements(true);
            CorsavoAudioManager::PlayGameOver();
            break;
        case GameState::LevelClear: {
            // Stopped before it is read, so the recorded time and the one the UI asks for later in
            // this call agree.
            stopwatch.Pause();
            PauseOrResumeMovingElements(true);
            std::shared_ptr<LevelTime> time = GetCurrentLevelTime();
            engine::Log::Info("Time: " + std::to_string(time->AsMilliseconds() / 1000) + " s");
            // Has to precede UpdateUI below, which reads the level's record and StarsThisTime()
            // for the win overlay.
            CorsavoApp::UpdateLevelStatistics(currentLevelIndex, time, starsThisTime);
            CorsavoAudioManager::PlayWin();
            break;
        }
        case GameState::Restart: Tools::LoadLevel(nextLevelIndexToLoad); break;
    }
    if (LevelUIController* ui = levelUIController.Get()) ui->UpdateUI(old, newState);
    gameState = newState;
}

// Back skips the tutorial, toggles the pause, or goes home once the run has ended. The remaining
// states ignore it, so a zoom or a dying sequence is not cut short.
void LevelController::ClickBack() {
    switch (gameState) {
        case GameState::Tutorial: SetGameState(GameState::InitialZoom); break;
        case GameState::Playing: SetGameState(GameState::Paused); break;
        case GameState::Paused: SetGameState(GameState::Playing); break;
        case GameState::GameOver:
        case GameState::LevelClear: Tools::LoadHome(); break;
        case GameState::Initial:
        case GameState::InitialZoom:
        case GameState::Dying:
        case GameState::Restart: break;
    }
}

// The bounds start inverted, so the first marker replaces all four. Markers at (-3, 1) and (5, 7)
// give x -3, y 1, width 8 and height 6.
engine::Rect LevelController::GetMaxView() const {
    constexpr float BIG = std::numeric_limits<float>::max();
    float minX = BIG, minY = BIG, maxX = -BIG, maxY = -BIG;
    if (engine::SceneObject* points = Object().FindChild("PointsToShowOnStartup")) {
        for (size_t i = 0; i < points->ChildCount(); ++i) {
            engine::Vec3 p = points->Child(i).Position();
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Aims at the red cross, or at the origin without one, but keeps the camera's own z so that its
// distance from the scene does not change.
engine::Vec3 LevelController::GetInitialCameraPosition() const {
    engine::Vec3 goal = redCross ? redCross->Position() : engine::Vec3{};
    float z = mainCamera ? mainCamera->Position().z : 0;
    return {goal.x, goal.y, z};
}

void LevelController::PauseOrResumeMovingElements(bool pause) {
    // Elements may register (a bullet fired from a resume) or leave during the
    // walk; new ones are appended and taken too, leavers leave a gap.
    ++walking;
    // Counts by index and reads the size anew each time, because a registration may reallocate the
    // vector and would invalidate iterators.
    for (size_t i = 0; i < movingElements.size(); ++i) {
        MovingElement* element = movingElements[i].Get();
        if (element == nullptr) continue;
        if (pause) {
            element->OnPause();
        } else {
            element->OnResume();
        }
    }
    // Walks can nest; only the outermost one may close the gaps, as an outer walk still depends on
    // its index.
    if (--walking == 0 && hasGaps) {
        std::erase_if(movingElements, [](const engine::Handle<MovingElement>& h) { return h.IsUnset(); });
        hasGaps = false;
    }
}

PlayerWrapper* LevelController::PlayerWrapperScript() const { return playerWrapperScript.Get(); }

void LevelController::SetPlayerWrapperScript(PlayerWrapper* value) { playerWrapperScript = value; }
