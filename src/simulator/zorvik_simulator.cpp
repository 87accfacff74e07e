// The simulator's queue, the run of one job and the scripts' building blocks.
#include "simulator/zorvik_simulator.h"

#include <charconv>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "audio/zorvik_audio_manager.h"
#include "engine/core/host.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "shell/gdpr.h"
#include "shell/zorvik_app.h"
#include "shell/zorvik_language_tools.h"

namespace {

/// Whether `name` can stand as one folder or file name inside the tree.
bool IsSingleName(const std::string& name) {
    // Any ".." is refused, even inside a longer name such as "a..b"; a single dot passes, so
    // "0.png" is accepted.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

// --- Queue ----------------------------------------------------------------

void ZorvikSimulator::OnCreate() {
    // The check must come before the assignment below, or a duplicate would take over the instance
    // and leave the first one's queue unreachable through Instance().
    if (Instance() != nullptr) {
        GetWorld().Destroy(Object());
        return;
    }
    instance = this;
    GetWorld().MarkSurvivesLoads(Object());
}

// Starts nothing itself: the new queue waits for the next start screen or a call of
// RunNextPendingSimulation. Clearing the failure matters, because OnSceneLoaded starts no job
// while one is recorded.
void ZorvikSimulator::SetSimulations(std::vector<SimulationInfo> simulations) {
    pendingSimulations.assign(simulations.begin(), simulations.end());
    if (running) StopRoutine(running);
    running = {};
    currentSimulation.reset();
    failure.clear();
}

void ZorvikSimulator::RunNextPendingSimulation() {
    if (pendingSimulations.empty()) return;
    // Made current before the routine starts, since the routine reads its job from here and ends
    // at once if there is none.
    currentSimulation = pendingSimulations.front();
    pendingSimulations.pop_front();
    failure.clear();
    step = 0;
    running = StartRoutine(RunCurrentSimulation());
}

// Drives the queue: a finished job loads the start scene, whose screen arrives here and starts the
// next job. The start screen a job loads for itself arrives here too, but that job is still
// current, so it is only recorded.
void ZorvikSimulator::OnSceneLoaded(InterfaceScene& scene) {
    waitingForSceneLoad = false;
    sceneInterface = &scene;
    if (!IsRunningSimulation() && !HasFailed() && HasPendingSimulations() && scene.IsInterfaceStart()) {
        RunNextPendingSimulation();
    }
}

// --- One job --------------------------------------------------------------

engine::Routine ZorvikSimulator::RunCurrentSimulation() {
    // Moves the work below out of the OnSceneLoaded call that may have started this job.
    co_await engine::NextFrame{};
    if (!currentSimulation) co_return;
    // A copy, so that the job's data does not depend on currentSimulation, which is cleared below.
    const SimulationInfo job = *currentSimulation;
    ZorvikApp* app = ZorvikApp::Instance();
    if (app == nullptr) {
        FailSimulation("no application object");
        co_return;
    }
    app->SetLanguage(job.Language());
    ResetSimulator();

    if (job.IsTypeVideos() && isFirstVideoSimulation) {
        // Cleared before the switch, so later video jobs skip both the switch and the settling
        // time, even if this one fails.
        isFirstVideoSimulation = false;
        co_await SwitchResolution(VIDEO_WIDTH, VIDEO_HEIGHT, true);
        if (HasFailed()) co_return;
        co_await WaitGameSeconds(VIDEO_SETTLE_SECONDS);
        if (HasFailed()) co_return;
    }
    // A name that is not WIDTHxHEIGHT, such as the empty one of the jobs made from a language
    // list, leaves the screen as it is.
    if (int width = 0, height = 0; ParseResolutionName(job.ResolutionName(), width, height)) {
        co_await SwitchResolution(width, height, false);
        if (HasFailed()) co_return;
    }

    ZorvikApp::LoadAppScene(std::string(ZorvikApp::START_SCENE_NAME));
    switch (job.Type()) {
        case SimulationInfo::JobType::Screenshots: co_await DoScreenshotsSimulation(); break;
        case SimulationInfo::JobType::Videos: co_await DoVideoSimulation(); break;
        case SimulationInfo::JobType::Custom1: co_await DoCustom1Simulation(); break;
        case SimulationInfo::JobType::Custom2: co_await DoCustom2Simulation(); break;
    }
    if (HasFailed()) co_return;  // the job stays current; nothing further runs

    // The job must be cleared before the start scene loads; otherwise OnSceneLoaded would still
    // see a running job and the queue would stop here.
    currentSimulation.reset();
    ++finishedSimulations;
    ZorvikApp::LoadAppScene(std::string(ZorvikApp::START_SCENE_NAME));
}

engine::Routine ZorvikSimulator::SwitchResolution(int width, int height, bool fullScreen) {
    engine::Host& host = GetWorld().GetHost();
    host.SetResolution(width, height, fullScreen);
    if (fullScreen) co_return;  // a full screen takes the display's size, whatever was asked
    const std::function<bool()> hasSize = [&host, width, height] {
        return host.ScreenWidth() == width && host.ScreenHeight() == height;
    };
    const std::string what = "the screen is not " + std::to_string(width) + "x" + std::to_string(height);
    // A host that never reaches the size fails the job through the cap instead of letting it run
    // at the wrong size.
    co_await WaitUntilOrFail(hasSize, what);
    // One more frame, so the layout of the new size is what the next frame draws.
    co_await engine::NextFrame{};
}

// Runs for each job before its script, so the numbering of unnamed screenshots restarts for every
// language and resolution.
void ZorvikSimulator::ResetSimulator() {
    screenshotCounter = 0;
    // Recorded so that no consent screen can interrupt a script.
    Gdpr::SaveGdprStatus(Gdpr::GdprStatus::Nonpersonalized);
    if (currentSimulation && !currentSimulation->IsTypeVideos()) {
        if (ZorvikAudioManager* audio = ZorvikAudioManager::Instance()) audio->StopBackgroundMusic();
    }
}

// With these base routines a job still runs its whole course: it is counted as finished and the
// start scene is loaded again, so the queue moves on.
engine::Routine ZorvikSimulator::DoScreenshotsSimulation() { co_await engine::NextFrame{}; }
engine::Routine ZorvikSimulator::DoVideoSimulation() { co_await engine::NextFrame{}; }
engine::Routine ZorvikSimulator::DoCustom1Simulation() { co_await engine::NextFrame{}; }
engine::Routine ZorvikSimulator::DoCustom2Simulation() { co_await engine::NextFrame{}; }

// Builds the message from the job, the step and the reason: an English job at "1920x1080" in step
// 3 gives "en 1920x1080: step 3: " and then the reason. Step 0 means that the script set none and
// is left out. This only records the failure; the calling routine must still return by itself.
void ZorvikSimulator::FailSimulation(const std::string& reason) {
    if (HasFailed()) return;  // the first reason is the one that counts
    std::string where;
    if (currentSimulation) {
        where = ZorvikLanguageTools::LanguageToString(currentSimulation->Language(), "en") + " " +
                currentSimulation->ResolutionName() + ": ";
    }
    if (step > 0) where += "step " + std::to_string(step) + ": ";
    failure = where + reason;
    // Whoever started the jobs reports the failure; the log keeps it too.
    engine::Log::Info("ZorvikSimulator: job stopped: " + failure);
}

// --- Building blocks ------------------------------------------------------

engine::Routine ZorvikSimulator::WaitUntilOrFail(const std::function<bool()>& condition, const std::string& what) {
    const engine::Clock& clock = GetWorld().Time();
    const double deadline = clock.RealTimeSinceStart() + WAIT_CAP_SECONDS;
    bool held = false;
    const std::function<bool()> heldOrOver = [&] {
        // Tested before the deadline, so a condition that comes true in the very frame the cap
        // passes still counts as met.
        held = condition();
        return held || clock.RealTimeSinceStart() >= deadline;
    };
    co_await engine::WaitUntil(heldOrOver);
    if (!held) FailSimulation(what + " after " + std::to_string(static_cast<int>(WAIT_CAP_SECONDS)) + " s");
}

engine::Routine ZorvikSimulator::WaitGameSeconds(double seconds) {
    // A time scale of 0 would stop game time and with it this wait; the cap runs on real time.
    const engine::Clock& clock = GetWorld().Time();
    const double until = clock.Time() + seconds;
    // The small tolerance keeps rounding in the summed clock from costing an extra frame.
    const std::function<bool()> reached = [&clock, until] { return clock.Time() + 1e-9 >= until; };
    const std::string what = "game time stood still";
    co_await WaitUntilOrFail(reached, what);
}

// Raises the flag that OnSceneLoaded lowers. A screen that started before this routine ran does
// not count; only one that starts afterwards ends the wait.
engine::Routine ZorvikSimulator::WaitForNextScene() {
    waitingForSceneLoad = true;
    const engine::Clock& clock = GetWorld().Time();
    const double deadline = clock.RealTimeSinceStart() + WAIT_CAP_SECONDS;
    while (waitingForSceneLoad) {
        if (clock.RealTimeSinceStart() >= deadline) {
            // Lowered on failure too, so that no wait seems to be open afterwards.
            waitingForSceneLoad = false;
            FailSimulation("no new screen after " + std::to_string(static_cast<int>(WAIT_CAP_SECONDS)) + " s");
            co_return;
        }
        co_await engine::WaitRealSeconds(SCENE_POLL_SECONDS);
    }
}

// For example, "16:9" becomes "16~9", while "a/b" gives an empty result and sets the error.
std::string ZorvikSimulator::ResolutionFolderName(const std::string& resolutionName, std::string& error) {
    if (!IsSingleName(resolutionName)) {
        error = "the resolution name " + Quote(resolutionName) +
                " cannot be a folder name (it is empty or holds '/', '\\' or \"..\")";
        return "";
    }
    std::string folder = resolutionName;
    for (char& c : folder) {
        if (c == ':') c = '~';
    }
    return folder;
}

// Splits at the first 'x', and both numbers must use up their whole part: "1920x1080x2" fails
// because the height stops at the second 'x'. Signs, zero and overflow are also refused. On false,
// width or height may already have been written, so callers must not use them.
bool ZorvikSimulator::ParseResolutionName(const std::string& resolutionName, int& width, int& height) {
    const size_t x = resolutionName.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= resolutionName.size()) return false;
    const char* begin = resolutionName.data();
    const char* end = begin + resolutionName.size();
    auto [wEnd, wError] = std::from_chars(begin, begin + x, width);
    auto [hEnd, hError] = std::from_chars(begin + x + 1, end, height);
    return wError == std::errc() && hError == std::errc() && wEnd == begin + x && hEnd == end && width > 0 &&
           height > 0;
}

std::string ZorvikSimulator::ScreenshotFolder(std::string& error) const {
    const ZorvikApp* app = ZorvikApp::Instance();
    if (!currentSimulation || app == nullptr) {
        error = currentSimulation ? "no application object" : "no job is running";
        return "";
    }
    const std::string resolution = ResolutionFolderName(currentSimulation->ResolutionName(), error);
    if (resolution.empty()) return "";
    const std::string version = "v" + app->Version();
    const std::string package = app->GetAndroidPackageName();
    const std::string language = ZorvikLanguageTools::LanguageToString(currentSimulation->Language(), "en");
    // These parts come from the app and the language table, so they get the same check as the
    // resolution name before they enter the path.
    for (const std::string* part : {&version, &package, &language}) {
        if (!IsSingleName(*part)) {
            error = "the app's version, package or language " + Quote(*part) + " cannot be a folder name";
            return "";
        }
    }
    std::string folder = outputFolder;
    // Avoids a doubled separator when the output folder already ends in one.
    if (!folder.empty() && folder.back() != '/') folder += ZorvikApp::SEPARATOR;
    for (std::string_view part : {ZorvikApp::SCREENSHOTS_FOLDER, std::string_view(version), std::string_view(package),
                                  std::string_view(language), std::string_view(resolution)}) {
        folder += part;
        folder += ZorvikApp::SEPARATOR;
    }
    // Takes off the separator that the loop adds after the last part.
    folder.pop_back();
    return folder;
}

engine::Routine ZorvikSimulator::TakeScreenshot(const std::string& name) {
    std::string error;
    const std::string folder = ScreenshotFolder(error);
    if (folder.empty()) {
        FailSimulation(error);
        co_return;
    }
    std::error_code ec;
    // An existing folder is no error here, so repeated screenshots of one job share it.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        FailSimulation("cannot make the folder " + folder + ": " + ec.message());
        co_return;
    }
    // The counter also counts named captures: after a first one called "title.png", the next
    // unnamed one is "1.png".
    const std::string filename = name.empty() ? std::to_string(screenshotCounter) + ".png" : name;
    if (!IsSingleName(filename)) {
        FailSimulation("the screenshot name " + Quote(filename) + " cannot be a file name");
        co_return;
    }
    co_await WaitGameSeconds(SCREENSHOT_PAUSE_SECONDS);
    if (HasFailed()) co_return;

    // The capture is carried out after the frame is drawn; the answer comes back here.
    const std::string path = folder + std::string(ZorvikApp::SEPARATOR) + filename;
    // Shared with the callback, because the host may answer after this routine has given up at the
    // cap; the answer then still has a place to go.
    auto result = std::make_shared<std::optional<engine::Host::CaptureResult>>();
    GetWorld().GetHost().RequestCapture(path, [result](const engine::Host::CaptureResult& r) { *result = r; });
    const std::function<bool()> answered = [result] { return result->has_value(); };
    const std::string what = "no screen capture of " + path;
    co_await WaitUntilOrFail(answered, what);
    if (HasFailed()) co_return;
    // An answer alone is not success: the host also reports a failed write this way.
    if (!(*result)->written) {
        FailSimulation("cannot write " + path + ": " + (*result)->error);
        co_return;
    }
    // Counted only once the file is written, so a failed capture uses up no number.
    ++screenshotCounter;
    co_await WaitGameSeconds(SCREENSHOT_PAUSE_SECONDS);
}
