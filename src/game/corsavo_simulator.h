// The game's store-screenshot script: it visits the settings screen, selects
// the first level on the start screen, plays three levels by tapping at set
// moments, waits for a win, a failure and a tutorial, and takes eight
// screenshots on the way (0.png to 7.png of each job). Only screenshot jobs
// are scripted; the other job types keep the simulator's do-nothing routines.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "simulator/zorvik_simulator.h"

class LevelController;

class CorsavoSimulator : public ZorvikSimulator {
public:
    /// One thing the script does while a level plays, at a time of the run's
    /// stopwatch: reverse the boat as a tap on the play field would, or take a screenshot.
    struct Moment {
        enum class Action { Tap, Screenshot };
        double seconds;
        Action action;
    };
    /// The moments of one level, in increasing time.
    struct LevelPlan {
        int levelIndex;
        std::vector<Moment> moments;
    };

    // The levels the script plays and the moments it plays them with, fitted
    // to each level's layout and its known run: the first is cleared, the
    // second only shown, the third lost right after its second tap; the last
    // level shows its tutorial.
    static inline const LevelPlan WIN_PLAN = {2,
                                              {{1.5, Moment::Action::Tap},
                                               {1.6, Moment::Action::Tap},
                                               {4.0, Moment::Action::Screenshot},
                                               {5.9, Moment::Action::Tap},
                                               {6.0, Moment::Action::Tap},
                                               {9.5, Moment::Action::Screenshot}}};
    static inline const LevelPlan MOMENT_PLAN = {
        7, {{9.3, Moment::Action::Tap}, {9.6, Moment::Action::Tap}, {10.5, Moment::Action::Screenshot}}};
    static inline const LevelPlan FAILURE_PLAN = {
        16, {{2.6, Moment::Action::Tap}, {3.0, Moment::Action::Tap}, {3.5, Moment::Action::Screenshot}}};
    static constexpr int TUTORIAL_LEVEL = 12;

    /// The simulator's reset; a screenshot job also switches sound on.
    void ResetSimulator() override;
    /// The script, step by step; it stops at the first step that fails.
    engine::Routine DoScreenshotsSimulation() override;

private:
    /// The screen now shown as a `Screen`, or nullptr after failing the job with `what` it should have been.
    template <typename Screen>
    Screen* ScreenAs(const std::string& what) {
        auto* screen = dynamic_cast<Screen*>(SceneInterface());
        if (screen == nullptr) FailSimulation("the screen is not " + what);
        return screen;
    }
    engine::Routine WaitSeconds(float seconds);
    /// From the next frame on, until the level plays; then one frame more.
    /// `levelController` is the member, which outlives the wait.
    engine::Routine WaitForStartMoving(const engine::Handle<LevelController>& levelController);
    engine::Routine WaitForStageClear();
    engine::Routine WaitForDeath();
    engine::Routine WaitForStartTutorial();
    /// Until the overlay `name` shows; one frame more. Fails at once when the
    /// overlay `unexpected` (may be nullptr) shows instead.
    engine::Routine WaitForOverlay(const char* name, const char* what, const char* unexpected,
                                   const char* unexpectedWhat);
    /// Loads the level and waits for its screen; finds its controller and waits until it plays.
    engine::Routine PlayLevel(const LevelPlan& plan);
    /// Whether an active object of the loaded scenes has exactly this name.
    bool IsShowingOverlay(const std::string& name) const;
    /// The first active component of that type in the loaded scenes, or nullptr.
    template <class T>
    T* FindFirstObjectOfType() const;
    /// The next step's number; a failure names it.
    void NextStep() { SetStep(Step() + 1); }

    engine::Handle<LevelController> levelController;
};
