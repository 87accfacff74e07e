// The store-screenshot script.
#include "game/corsavo_simulator.h"

#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/corsavo_app.h"
#include "game/game_state.h"
#include "game/interface_settings.h"
#include "game/interface_start.h"
#include "game/level_controller.h"
#include "game/level_ui_controller.h"
#include "game/player_wrapper.h"
#include "game/tools.h"

namespace {

// Runs the screenshot script as nested coroutines that share the levelController member.
// DoScreenshotsSimulation walks through the screens and hands each level plan to PlayLevel, which
// loads the level, stores its controller and carries out the plan's moments by the level's
// stopwatch. The overlay waits search the active scene's object tree by name. A failed step marks
// the whole job as failed but does not unwind its callers, so HasFailed has to be tested after
// awaiting a routine that can fail, before the next step starts.
constexpr const char* OVERLAY_WIN = "OverlayWin";
constexpr const char* OVERLAY_DIEDED = "OverlayDieded";
constexpr const char* OVERLAY_TUTORIAL = "OverlayTutorial";

// Searches depth first and stops at the first match. An inactive or destroyed object ends the
// search of its whole branch, so an overlay under a hidden parent does not count as showing.
bool AnyActiveNamed(const engine::SceneObject& object, const std::string& name) {
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) return false;
    if (object.Name() == name) return true;
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        if (AnyActiveNamed(object.Child(i), name)) return true;
    }
    return false;
}

/// "3.2 s", "12.05 s".
std::string SecondsText(double seconds) {
    // %g drops trailing zeros, so 3.0 gives "3 s" and 1.6 gives "1.6 s"; six significant digits
    // fit well within the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

}  // namespace

void CorsavoSimulator::ResetSimulator() {
    ZorvikSimulator::ResetSimulator();
    if (IsScreenshotMode()) {
        if (ZorvikApp* app = ZorvikApp::Instance()) app->SetSoundEnabled(true);
    }
}

bool CorsavoSimulator::IsShowingOverlay(const std::string& name) const {
    for (const auto& root : GetWorld().ActiveScene().Roots()) {
        if (AnyActiveNamed(*root, name)) return true;
    }
    return false;
}

// The body is visible in this source file alone, so a call from another file would not link unless
// that type is instantiated here.
template <class T>
T* CorsavoSimulator::FindFirstObjectOfType() const {
    return GetWorld().FindFirst<T>();
}

engine::Routine CorsavoSimulator::WaitSeconds(float seconds) { co_await WaitGameSeconds(seconds); }

engine::Routine CorsavoSimulator::WaitForStartMoving(const engine::Handle<LevelController>& controller) {
    co_await engine::NextFrame{};
    // A vanished controller also ends the wait, so the check further down can report it in its own
    // words instead of as a level that did not begin.
    const std::function<bool()> playing = [&controller] {
        const LevelController* level = controller.Get();
        return level == nullptr || level->GetGameState() == GameState::Playing;
    };
    // A named local lives in the coroutine's frame and stays valid while the wait is suspended,
    // even if it is taken by reference.
    const std::string what = "the level did not begin";
    co_await WaitUntilOrFail(playing, what);
    if (HasFailed()) co_return;
    if (controller.Get() == nullptr) {
        FailSimulation("the level went away before it began");
        co_return;
    }
    co_await engine::NextFrame{};
}

engine::Routine CorsavoSimulator::WaitForOverlay(const char* name, const char* what, const char* unexpected,
                                                 const char* unexpectedWhat) {
    co_await engine::NextFrame{};
    // Either overlay ends the wait, so the wrong outcome is noticed without waiting for the time
    // limit. The null test must come first, because a std::string cannot be built from a null
    // pointer.
    const std::function<bool()> shown = [this, name, unexpected] {
        return IsShowingOverlay(name) || (unexpected != nullptr && IsShowingOverlay(unexpected));
    };
    const std::string waitedFor = std::string("no ") + what;
    co_await WaitUntilOrFail(shown, waitedFor);
    if (HasFailed()) co_return;
    // The expected overlay wins if both show. WaitForStageClear would fail here with "the failure
    // overlay showed instead of the win overlay".
    if (!IsShowingOverlay(name)) {
        FailSimulation(std::string("the ") + unexpectedWhat + " showed instead of the " + what);
        co_return;
    }
    co_await engine::NextFrame{};
}

engine::Routine CorsavoSimulator::WaitForStageClear() {
    co_await WaitForOverlay(OVERLAY_WIN, "win overlay", OVERLAY_DIEDED, "failure overlay");
}

engine::Routine CorsavoSimulator::WaitForDeath() {
    co_await WaitForOverlay(OVERLAY_DIEDED, "failure overlay", OVERLAY_WIN, "win overlay");
}

engine::Routine CorsavoSimulator::WaitForStartTutorial() {
    co_await WaitForOverlay(OVERLAY_TUTORIAL, "tutorial overlay", nullptr, nullptr);
}

engine::Routine CorsavoSimulator::PlayLevel(const LevelPlan& plan) {
    NextStep();
    Tools::LoadLevel(plan.levelIndex);
    co_await WaitForNextScene();
    if (HasFailed()) co_return;

    NextStep();
    // Replaces the handle of the level played before. It stays set after the return, but refers to
    // this level only.
    levelController = FindFirstObjectOfType<LevelController>();
    // The index is compared too, since a controller alone would not show that a different level
    // had been loaded.
    if (!levelController || Tools::GetCurrentLevelIndex() != plan.levelIndex) {
        FailSimulation("the screen is not " + Tools::LevelSceneName(plan.levelIndex));
        co_return;
    }
    co_await WaitForStartMoving(levelController);
    if (HasFailed()) co_return;

    for (const Moment& moment : plan.moments) {
        NextStep();
        // The lambdas below capture this copy and the other locals by reference. That holds across
        // the co_await because they all live in the coroutine's frame until this moment is done.
        const engine::Handle<LevelController> level = levelController;
        // Waited for here, not in a routine of its own, so the tap lands in the
        // frame it is due: a tap in this frame's routines moves the boat from
        // the next frame on, as a press at the start of that frame would. It
        // is due when the next frame reaches its time (the next frame taken to
        // be as long as this one), in whole milliseconds with one of slack, as
        // the level tools count, so the script's runs are the levels' known runs.
        const auto due = static_cast<int32_t>(std::llround(moment.seconds * 1000));
        const engine::Clock& clock = GetWorld().Time();
        // Counted on the real-time clock and not on the stopwatch, so a run whose stopwatch stands
        // still cannot hold the script forever.
        const double deadline = clock.RealTimeSinceStart() + WAIT_CAP_SECONDS;
        // With frames of 1/60 s, coming is 17 ms. A moment at 1.6 s has a due time of 1600, so it
        // is reached once the stopwatch shows 1582: 1582 + 17 + 1 = 1600.
        const auto reached = [&level, due, &clock] {
            const LevelController* controller = level.Get();
            const auto coming = static_cast<int32_t>(std::lround(clock.UnscaledDeltaTime() * 1000));
            return controller != nullptr && controller->GetStopwatch().GetElapsedMilliseconds() + coming + 1 >= due;
        };
        // Four things end the wait: the controller is gone, the level is no longer playing, the
        // moment is due, or the deadline has passed. The checks after it sort out which one it
        // was.
        const std::function<bool()> dueOrOver = [&level, &reached, &clock, deadline] {
            const LevelController* controller = level.Get();
            return controller == nullptr || controller->GetGameState() != GameState::Playing || reached() ||
                   clock.RealTimeSinceStart() >= deadline;
        };
        co_await engine::WaitUntil(dueOrOver);
        LevelController* controller = level.Get();
        // Still playing but not due means that the deadline ended the wait. A moment that is due
        // at the deadline is still carried out.
        if (controller != nullptr && controller->GetGameState() == GameState::Playing && !reached()) {
            FailSimulation("the run did not reach " + SecondsText(moment.seconds));
            co_return;
        }
        // A level that stopped fails the job even if the moment was due, since a tap or screenshot
        // would then miss the play it was planned for.
        if (controller == nullptr || controller->GetGameState() != GameState::Playing) {
            FailSimulation(Tools::LevelSceneName(plan.levelIndex) + " ended before " + SecondsText(moment.seconds) +
                           " of play");
            co_return;
        }
        if (moment.action == Moment::Action::Tap) {
            PlayerWrapper* player = controller->PlayerWrapperScript();
            if (player == nullptr) {
                FailSimulation(Tools::LevelSceneName(plan.levelIndex) + " has no player's boat to tap");
                co_return;
            }
            player->OnTap();
        } else {
            // Moments are absolute stopwatch times, so the next one is not counted from the end of
            // this screenshot.
            co_await TakeScreenshot();
            if (HasFailed()) co_return;
        }
    }
}

engine::Routine CorsavoSimulator::DoScreenshotsSimulation() {
    SetStep(1);
    co_await WaitSeconds(1);
    if (HasFailed()) co_return;

    // The start screen, by way of the settings screen.
    NextStep();
    auto* start = ScreenAs<InterfaceStart>("the start screen");
    // ScreenAs has already failed the job when it returns nullptr, so returning is enough.
    if (start == nullptr) co_return;
    start->OnSettings();
    co_await WaitForNextScene();
    if (HasFailed()) co_return;

    NextStep();
    auto* settings = ScreenAs<InterfaceSettings>("the settings screen");
    if (settings == nullptr) co_return;
    settings->ClickBack();
    co_await WaitForNextScene();
    if (HasFailed()) co_return;

    NextStep();
    // The earlier pointer belonged to the start screen that was left for the settings, so the new
    // one has to be looked up.
    start = ScreenAs<InterfaceStart>("the start screen");
    if (start == nullptr) co_return;
    start->SelectLevel(0);
    co_await TakeScreenshot();
    if (HasFailed()) co_return;

    // A level cleared: two moments of its run and the win overlay.
    co_await PlayLevel(WIN_PLAN);
    if (HasFailed()) co_return;
    NextStep();
    // The plan's last screenshot at 9.5 s needs a running level, so the win may only come after
    // it.
    co_await WaitForStageClear();
    if (HasFailed()) co_return;
    NextStep();
    co_await WaitSeconds(1);
    if (HasFailed()) co_return;
    co_await TakeScreenshot();
    if (HasFailed()) co_return;

    // Play-next and a level load in the same frame: the engine loads the one
    // asked for last, so the script goes on in the moment level.
    NextStep();
    // A missing controller is passed over without failing, because PlayLevel loads its own level
    // either way.
    if (auto* ui = FindFirstObjectOfType<LevelUIController>()) ui->OnOverlayPlayNext();
    co_await PlayLevel(MOMENT_PLAN);
    if (HasFailed()) co_return;

    // A level lost, shortly after its second tap and on its failure overlay.
    co_await PlayLevel(FAILURE_PLAN);
    if (HasFailed()) co_return;
    NextStep();
    co_await WaitForDeath();
    if (HasFailed()) co_return;
    co_await TakeScreenshot();
    if (HasFailed()) co_return;

    // A tutorial, seen afresh.
    NextStep();
    // Cleared before the load, so the level already finds its tutorial marked as unseen when it
    // starts.
    CorsavoApp::SetTutorialSeen(TUTORIAL_LEVEL, false);
    Tools::LoadLevel(TUTORIAL_LEVEL);
    co_await WaitForNextScene();
    if (HasFailed()) co_return;
    NextStep();
    // PlayLevel is not used here because it waits for the Playing state, while this level must
    // first stop at its tutorial overlay.
    levelController = FindFirstObjectOfType<LevelController>();
    if (!levelController) {
        FailSimulation("the screen is not " + Tools::LevelSceneName(TUTORIAL_LEVEL));
        co_return;
    }
    co_await WaitForStartTutorial();
    if (HasFailed()) co_return;
    NextStep();
    co_await WaitSeconds(1);
    if (HasFailed()) co_return;
    co_await TakeScreenshot();
    if (HasFailed()) co_return;

    NextStep();
    // If the controller is missing, nothing closes the tutorial here, and the wait for play at the
    // end decides whether the job fails.
    if (auto* ui = FindFirstObjectOfType<LevelUIController>()) ui->OnOverlayFinishTutorial();
    co_await WaitSeconds(1);
    if (HasFailed()) co_return;
    NextStep();
    // Nothing follows this wait, so its failure needs no test here.
    co_await WaitForStartMoving(levelController);
}
