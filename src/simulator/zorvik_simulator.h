// The store-screenshot simulator: a component that lives across scene loads,
// keeps a queue of jobs, runs them one after another from the start screen in
// their language and screen size, and gives the app's script its building
// blocks (wait for the next scene, take a screenshot). The app's subclass
// supplies the script. It does nothing unless a development run makes it
// available; the shipped configuration never does.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "shell/interface_scene.h"
#include "simulator/simulation_info.h"

class ZorvikSimulator : public engine::Component {
public:
    /// The longest any wait of a job may last, in seconds of real time since
    /// start (deterministic in headless runs); a wait that outlasts it fails
    /// the job, so no wait hangs.
    static constexpr double WAIT_CAP_SECONDS = 60;
    /// How often WaitForNextScene looks again, in real seconds.
    static constexpr double SCENE_POLL_SECONDS = 0.05;
    /// The pause before and after a capture, in game seconds.
    static constexpr double SCREENSHOT_PAUSE_SECONDS = 0.01;
    /// The first video job's screen.
    static constexpr int VIDEO_WIDTH = 1920;
    static constexpr int VIDEO_HEIGHT = 1080;
    static constexpr double VIDEO_SETTLE_SECONDS = 5;

    /// The live simulator, or nullptr; reads as nullptr once it is destroyed.
    static ZorvikSimulator* Instance() { return instance.Get(); }
    /// Whether the simulator may act; false unless a development run said otherwise.
    static bool IsAvailable() { return available; }
    /// For development runs only: the store-screenshot run of the desktop build.
    static void SetAvailable(bool value) { available = value; }
    /// The folder the "screenshots" tree goes under; "" is the working directory.
    static const std::string& OutputFolder() { return outputFolder; }
    static void SetOutputFolder(std::string folder) { outputFolder = std::move(folder); }

    /// Replaces the queue with `simulations`, first to run first, and clears
    /// the running job (a routine of it still running is stopped).
    void SetSimulations(std::vector<SimulationInfo> simulations);
    bool HasPendingSimulations() const { return !pendingSimulations.empty(); }
    const std::deque<SimulationInfo>& PendingSimulations() const { return pendingSimulations; }
    /// Takes the first queued job out of the queue, makes it the current one
    /// and starts running it; does nothing when the queue is empty.
    void RunNextPendingSimulation();
    /// Whether a job is current; false whenever the simulator is not available.
    bool IsRunningSimulation() const { return available && currentSimulation.has_value(); }
    bool IsScreenshotMode() const { return currentSimulation && currentSimulation->IsTypeScreenshots(); }
    bool IsVideoMode() const { return currentSimulation && currentSimulation->IsTypeVideos(); }
    /// The running job; nullptr between jobs.
    const SimulationInfo* CurrentSimulation() const { return currentSimulation ? &*currentSimulation : nullptr; }
    /// The screen of the scene that started last, or nullptr.
    InterfaceScene* SceneInterface() const { return sceneInterface.Get(); }
    /// The number of the current job's next screenshot.
    int32_t ScreenshotCounter() const { return screenshotCounter; }
    /// Jobs that ran to their end in this process.
    int32_t FinishedSimulations() const { return finishedSimulations; }
    /// Why the current job stopped, naming its language, resolution and step;
    /// "" while nothing failed. A failed job stays current and nothing further runs.
    const std::string& Failure() const { return failure; }
    bool HasFailed() const { return !failure.empty(); }

    /// The folder of the current job's screenshots: OutputFolder()/screenshots/
    /// v{version}/{package}/{language code}/{resolution name with ':' as '~'}.
    /// "" with `error` set when there is no job or application object, or a
    /// part cannot be a single folder name.
    std::string ScreenshotFolder(std::string& error) const;
    /// The resolution name as a folder name: every ':' becomes '~'. "" with
    /// `error` set for a name that is empty or holds '/', '\' or "..", which
    /// would leave the screenshot tree or name no folder at all.
    static std::string ResolutionFolderName(const std::string& resolutionName, std::string& error);
    /// "1920x1080" gives 1920 and 1080; false for any other form.
    static bool ParseResolutionName(const std::string& resolutionName, int& width, int& height);

    // Overridable operations, in their slot order.
    /// Keeps the first simulator across scene loads; a later one destroys its own object.
    void OnCreate() override;
    /// Numbering from 0 again, consent recorded as not personalised (when the
    /// app has a consent record), and unless the job is a video job the
    /// background music stopped.
    virtual void ResetSimulator();
    /// The job routines; the base versions wait one frame and finish.
    virtual engine::Routine DoScreenshotsSimulation();
    virtual engine::Routine DoVideoSimulation();
    virtual engine::Routine DoCustom1Simulation();
    virtual engine::Routine DoCustom2Simulation();
    /// Takes the screen of a scene that has just started; when no job runs,
    /// jobs are queued and it is the start screen, the next job starts.
    virtual void OnSceneLoaded(InterfaceScene& sceneInterface);

    /// The first video job of the process switches the screen; tests start over.
    static void ResetFirstVideoSimulationForTests() { isFirstVideoSimulation = true; }

protected:
    // Building blocks of the scripts. Each wait is capped by WAIT_CAP_SECONDS
    // and fails the job when the cap passes; a script looks at HasFailed()
    // after each and stops. Arguments are taken by reference, and callers pass
    // named objects that outlive the wait: GCC 12 destroys a lambda written
    // inside a co_await expression twice, so no lambda with captures that own
    // something may appear there.
    /// Until the next screen has started.
    engine::Routine WaitForNextScene();
    /// Captures the screen into ScreenshotFolder() as `filename`, or when it is
    /// "" as the decimal ScreenshotCounter() and ".png", and counts it.
    engine::Routine TakeScreenshot(const std::string& filename);
    engine::Routine TakeScreenshot() { return TakeScreenshot(DEFAULT_NAME); }
    /// Until `condition` holds, tested once per frame from the next frame on;
    /// on the cap the job fails with "`what` after 60 s".
    engine::Routine WaitUntilOrFail(const std::function<bool()>& condition, const std::string& what);
    /// `seconds` of game time, which the engine already counts in scaled time.
    engine::Routine WaitGameSeconds(double seconds);
    /// Numbers the script's steps, so that a failure names where the job stopped.
    void SetStep(int value) { step = value; }
    int Step() const { return step; }
    /// Stops the current job: it stays current, the queue runs no further, and
    /// Failure() tells why. Logged.
    void FailSimulation(const std::string& reason);

private:
    /// One job from its start to the start screen after it.
    engine::Routine RunCurrentSimulation();
    /// Asks the host for the size and waits until the screen has it.
    engine::Routine SwitchResolution(int width, int height, bool fullScreen);

    static inline const std::string DEFAULT_NAME;
    static inline engine::Handle<ZorvikSimulator> instance;
    static inline bool isFirstVideoSimulation = true;
    static inline bool available = false;
    static inline std::string outputFolder;
    std::deque<SimulationInfo> pendingSimulations;
    std::optional<SimulationInfo> currentSimulation;
    bool waitingForSceneLoad = false;
    engine::Handle<InterfaceScene> sceneInterface;
    int32_t screenshotCounter = 0;
    int32_t finishedSimulations = 0;
    int step = 0;
    std::string failure;
    engine::RoutineHandle running;
};
