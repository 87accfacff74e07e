/*
 * Shows the level's bar, overlays and camera mode to match the state machine, and turns button
 * presses into requests to the level controller. The two form a loop: a button calls the
 * controller, which changes state and calls UpdateUI, and that switches the objects on and off.
 * Button handlers therefore leave the overlays alone, except for the sound button, which refreshes
 * its own icons. Unset scene references are skipped, and without a controller the buttons that
 * need one do nothing.
 */
#include "game/level_ui_controller.h"

#include "engine/core/world.h"
#include "game/corsavo_app.h"
#include "game/corsavo_audio_manager.h"
#include "game/follow_target.h"
#include "game/level_controller.h"
#include "game/level_time.h"
#include "game/player_wrapper.h"
#include "game/star_info.h"
#include "game/tools.h"
#include "game/tutorial_controller.h"
#include "shell/zorvik_app.h"

void LevelUIController::Describe(engine::TypeBuilder<LevelUIController>& type) {
    type.Field("LevelText", &LevelUIController::LevelText)
        .Field("LevelDown", &LevelUIController::LevelDown)
        .Field("LevelUp", &LevelUIController::LevelUp)
        .Field("Pause", &LevelUIController::Pause)
        .Field("playerWrapper", &LevelUIController::playerWrapper)
        .Field("levelCamera", &LevelUIController::levelCamera)
        .Field("topBar", &LevelUIController::topBar)
        .Field("overlayPaused", &LevelUIController::overlayPaused)
        .Field("overlayDieded", &LevelUIController::overlayDieded)
        .Field("overlayWin", &LevelUIController::overlayWin)
        .Field("overlayTutorial", &LevelUIController::overlayTutorial)
        .Field("overlaySoundOn", &LevelUIController::overlaySoundOn)
        .Field("overlaySoundOff", &LevelUIController::overlaySoundOff)
        .Field("starsOn", &LevelUIController::starsOn)
        .Field("starsOff", &LevelUIController::starsOff)
        .Field("buttonNextLevel", &LevelUIController::buttonNextLevel)
        .Field("textTime2Stars", &LevelUIController::textTime2Stars)
        .Field("textTime3Stars", &LevelUIController::textTime3Stars)
        .Field("textCurrentTime", &LevelUIController::textCurrentTime)
        .Field("textBestTime", &LevelUIController::textBestTime)
        .Field("tutorialController", &LevelUIController::tutorialController)
        .Method("OnPlayfieldTap", &LevelUIController::OnPlayfieldTap)
        .Method("OnPause", &LevelUIController::OnPause)
        .Method("OnLevelPrevious", &LevelUIController::OnLevelPrevious)
        .Method("OnLevelNext", &LevelUIController::OnLevelNext)
        .Method("OnOverlayResume", &LevelUIController::OnOverlayResume)
        .Method("OnOverlayRestart", &LevelUIController::OnOverlayRestart)
        .Method("OnOverlayPlayNext", &LevelUIController::OnOverlayPlayNext)
        .Method("OnOverlayFinishTutorial", &LevelUIController::OnOverlayFinishTutorial)
        .Method("OnOverlayHome", &LevelUIController::OnOverlayHome)
        .Method("OnOverlaySound", &LevelUIController::OnOverlaySound);
}

// Finds the controller by searching the world, while the camera comes from a scene field. Either
// may be absent, so both are checked again at each use.
void LevelUIController::OnCreate() {
    levelController = GetWorld().FindFirst<LevelController>();
    if (engine::SceneObject* camera = levelCamera.Get()) cameraFollower = camera->GetComponent<FollowTarget>();
}

// Sets up what stays fixed for the whole level. The step buttons are only ever switched off here,
// so one that should show must already be active in the scene.
void LevelUIController::OnStart() {
    bool sandbox = Tools::IsCurrentLevelSandbox();
    if (sandbox) {
        SetText(LevelText, SANDBOX_LEVEL_TEXT);
    } else {
        // A sandbox has no level index to ask for, which is why the conditions below test for it
        // first.
        thisLevelIndex = Tools::GetCurrentLevelIndex();
        SetText(LevelText, std::to_string(thisLevelIndex + 1) + "/" + std::to_string(CorsavoApp::NUM_LEVELS));
    }
    if (sandbox || thisLevelIndex == 0) SetActive(LevelDown, false);
    // A build that ships fewer levels than the game counts has no next level after its last one.
    if (sandbox || thisLevelIndex == CorsavoApp::GetHighestPlayableLevelIndex() ||
        !Tools::LevelExists(thisLevelIndex + 1)) {
        SetActive(LevelUp, false);
    }
    // Pausing is offered only once play begins; OnInitialZoomEnd() brings the button back.
    SetActive(Pause, false);
}

// Called by the controller before it stores the new state, so the change must be judged by the two
// arguments and not by GetGameState().
void LevelUIController::UpdateUI(GameState oldGameState, GameState newGameState) {
    FollowTarget* follower = cameraFollower.Get();
    switch (newGameState) {
        case GameState::Initial:
            if (follower != nullptr) follower->SetState(FollowTarget::FollowState::Initial);
            break;
        case GameState::Tutorial:
            ShowOverlayTutorial(true);
            SetActive(topBar, false);
            break;
        case GameState::InitialZoom:
            // Undoes what the Tutorial case did. Without a tutorial the bar was never hidden by it
            // and there is nothing to restore.
            if (oldGameState == GameState::Tutorial) {
                SetActive(topBar, true);
                SetActive(overlayTutorial, false);
            }
            if (follower != nullptr) follower->SetState(FollowTarget::FollowState::OnCross);
            break;
        case GameState::Playing:
            // Coming back from a pause closes the overlay and lets the camera follow again; the
            // first start only reveals the pause button and leaves the follower's state as it is.
            if (oldGameState == GameState::Paused) {
                ShowOverlayPaused(false);
                if (follower != nullptr) follower->SetState(FollowTarget::FollowState::Following);
            } else if (oldGameState == GameState::InitialZoom) {
                OnInitialZoomEnd();
            }
            break;
        case GameState::Paused:
            // Stops the camera as well, since the controller's pause reaches only the registered
            // moving elements.
            if (follower != nullptr) follower->SetState(FollowTarget::FollowState::NotFollow);
            ShowOverlayPaused(true);
            break;
        case GameState::Dying: HideTopBar(); break;
        case GameState::GameOver: ShowOverlayDieded(true); break;
        case GameState::LevelClear: {
            LevelController* controller = levelController.Get();
            if (controller == nullptr) break;
            // The controller has updated the statistics by now, so this is the best time after the
            // present run was taken into account.
            std::shared_ptr<LevelTime> best = CorsavoApp::GetLevelStatistics(thisLevelIndex).BestTime();
            ShowOverlayWin(*controller->GetCurrentLevelTime(), best.get(), controller->StarsThisTime());
            break;
        }
        case GameState::Restart: break;
    }
}

void LevelUIController::OnPlayfieldTap() {
    if (PlayerWrapper* wrapper = playerWrapper.Get()) wrapper->OnTap();
}

void LevelUIController::OnPause() {
    if (LevelController* controller = levelController.Get()) controller->PauseGame();
}

void LevelUIController::OnLevelPrevious() {
    LevelController* controller = levelController.Get();
    if (controller == nullptr) return;
    // A sandbox has no neighbours, so stepping in either direction just reloads. Elsewhere OnStart
    // has hidden the button on level 0, which keeps the index from going below it.
    if (Tools::IsCurrentLevelSandbox()) {
        controller->ReloadLevel();
    } else {
        controller->LoadLevel(thisLevelIndex - 1);
    }
}

void LevelUIController::OnLevelNext() {
    LevelController* controller = levelController.Get();
    if (controller == nullptr) return;
    if (Tools::IsCurrentLevelSandbox()) {
        controller->ReloadLevel();
    } else {
        controller->LoadLevel(thisLevelIndex + 1);
    }
}

void LevelUIController::OnOverlayResume() {
    if (LevelController* controller = levelController.Get()) controller->ResumeGame();
}

void LevelUIController::OnOverlayRestart() {
    if (LevelController* controller = levelController.Get()) controller->ReloadLevel();
}

void LevelUIController::OnOverlayPlayNext() {
    // Relies on ShowOverlayWin() having hidden the button where no next level exists.
    if (LevelController* controller = levelController.Get()) controller->LoadLevel(thisLevelIndex + 1);
}

void LevelUIController::OnOverlayFinishTutorial() {
    if (LevelController* controller = levelController.Get()) controller->OnTutorialFinished();
}

void LevelUIController::OnOverlayHome() { Tools::LoadHome(); }

// Asks for the opposite of the current setting, then lets the icons read the setting again instead
// of assuming the change took effect.
void LevelUIController::OnOverlaySound() {
    CorsavoAudioManager::OnSoundOnOff(!ZorvikApp::IsSoundOn());
    UpdateSoundIcon();
}

void LevelUIController::ShowTopBar(bool show) { SetActive(topBar, show); }

// The icons are refreshed first because the sound setting may have changed since they were last
// drawn. Overlay and top bar exclude each other.
void LevelUIController::ShowOverlayPaused(bool show) {
    UpdateSoundIcon();
    SetActive(overlayPaused, show);
    SetActive(topBar, !show);
}

void LevelUIController::ShowOverlayDieded(bool show) { SetActive(overlayDieded, show); }

// The overlay is activated before the tutorial is initialized with the level's type; hiding needs
// no such setup.
void LevelUIController::ShowOverlayTutorial(bool show) {
    SetActive(overlayTutorial, show);
    if (!show) return;
    TutorialController* tutorial = tutorialController.Get();
    LevelController* controller = levelController.Get();
    if (tutorial != nullptr && controller != nullptr) tutorial->Initialize(controller->TutorialType());
}

// Fills in every text, star and button before the overlay is activated at the end.
void LevelUIController::ShowOverlayWin(const LevelTime& currentTime, const LevelTime* bestTime, int numStars) {
    int seconds2Stars = 0;
    int seconds3Stars = 0;
    StarInfo::GetLevelTimes(thisLevelIndex, seconds2Stars, seconds3Stars);
    // Shows the limit that the star rule really applies, which is one second above the table's
    // value: a table entry of 6 gives 7000 ms and reads "7''".
    SetText(textTime2Stars, LevelTime(seconds2Stars * 1000 + 1000).AsString());
    SetText(textTime3Stars, LevelTime(seconds3Stars * 1000 + 1000).AsString());
    // Two conditions: the game must count a further level, and this build must contain its scene.
    SetActive(buttonNextLevel, thisLevelIndex < CorsavoApp::NUM_LEVELS - 1 && Tools::LevelExists(thisLevelIndex + 1));
    // The same rule as on the start screen: slots below the star count are lit, the rest show
    // their dark version, and short lists are tolerated.
    for (size_t k = 0; k < 3; ++k) {
        bool lit = static_cast<int>(k) < numStars;
        if (k < starsOn.size()) SetActive(starsOn[k], lit);
        if (k < starsOff.size()) SetActive(starsOff[k], !lit);
    }
    // AsString() drops the fraction, so the added second makes a started second count in full:
    // 6400 ms becomes 7400 and reads "7''", in line with the thresholds shown beside it.
    SetText(textCurrentTime, LevelTime(currentTime.AsMilliseconds() + 1000).AsString());
    SetText(textBestTime, bestTime != nullptr ? LevelTime(bestTime->AsMilliseconds() + 1000).AsString()
                                              : std::string(NO_BEST_TIME_TEXT));
    SetActive(overlayWin, true);
}

void LevelUIController::OnInitialZoomEnd() { SetActive(Pause, true); }

// Both icon groups are set on each call, so exactly one group is meant to show whatever was
// visible before.
void LevelUIController::UpdateSoundIcon() {
    bool on = ZorvikApp::IsSoundOn();
    for (const auto& icon : overlaySoundOn) SetActive(icon, on);
    for (const auto& icon : overlaySoundOff) SetActive(icon, !on);
}

void LevelUIController::SetActive(const engine::Handle<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(active);
}

void LevelUIController::SetText(const engine::Handle<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->SetText(text);
}
