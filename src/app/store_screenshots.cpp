// The store-screenshot run.
#include "app/store_screenshots.h"

#include <cstdio>

#include "shell/zorvik_app.h"
#include "shell/zorvik_language_tools.h"
#include "simulator/zorvik_simulator.h"

// No sizes on the command line means the two default ones. An empty folder leaves the run
// inactive.
StoreScreenshotRun::StoreScreenshotRun(const Options& options)
    : folder(options.storeScreenshots), sizes(options.sizes.empty() ? DEFAULT_SIZES : options.sizes) {}

// Checks everything that can fail before it changes the simulator, so a false return leaves
// nothing to put back.
bool StoreScreenshotRun::Begin() {
    ZorvikApp* app = ZorvikApp::Instance();
    ZorvikSimulator* simulator = ZorvikSimulator::Instance();
    if (app == nullptr || simulator == nullptr) {
        std::fprintf(stderr, "corsavo: --store-screenshots: the first scene holds no %s\n",
                     app == nullptr ? "application object" : "simulator");
        return false;
    }
    InterfaceScene* screen = app->CurrentInterfaceScene();
    if (screen == nullptr || !screen->IsInterfaceStart()) {
        std::fprintf(stderr, "corsavo: --store-screenshots: the first scene is not the start screen\n");
        return false;
    }
    // Remembered before the first job can change them; End restores both.
    language = app->Language();
    soundEnabled = app->SoundEnabled();

    std::vector<SimulationInfo> queue;
    // Goes through all sizes for one language before the next. Three languages with the two
    // default sizes would make six jobs.
    for (ZorvikLanguage offered : ZorvikApp::GetAvailableLanguageCodes()) {
        for (const auto& [width, height] : sizes) {
            queue.emplace_back(SimulationInfo::JobType::Screenshots,
                               std::to_string(width) + "x" + std::to_string(height), offered);
        }
    }
    if (queue.empty()) {
        std::fprintf(stderr, "corsavo: --store-screenshots: the app offers no languages\n");
        return false;
    }
    // Counted before the queue is moved away; AfterFrame measures progress against it.
    jobs = static_cast<int>(queue.size());
    ZorvikSimulator::SetAvailable(true);
    ZorvikSimulator::SetOutputFolder(folder);
    simulator->SetSimulations(std::move(queue));
    // The start screen has already started; it is handed over as if it had started just now.
    simulator->OnSceneLoaded(*screen);
    // Set only now, so End, which also runs from the destructor, has no effect after a failed
    // start.
    begun = true;
    return true;
}

// Gives nullopt as well when the run never began, so it can be called in ordinary runs.
std::optional<int> StoreScreenshotRun::AfterFrame() {
    if (!begun) return std::nullopt;
    ZorvikSimulator* simulator = ZorvikSimulator::Instance();
    if (simulator == nullptr) {
        std::fprintf(stderr, "store screenshots: the simulator went away\n");
        return 1;
    }
    // Failure is looked at before completion, so a failed job ends the run with 1 even if the
    // counts would say it is finished.
    if (simulator->HasFailed()) {
        std::fprintf(stderr, "store screenshots: %s\n", simulator->Failure().c_str());
        return 1;
    }
    // Both must hold: as many finished jobs as were queued, and none still pending.
    if (simulator->FinishedSimulations() < jobs || simulator->HasPendingSimulations()) return std::nullopt;
    std::printf("store screenshots: %d jobs done in %s\n", jobs, folder.c_str());
    return 0;
}

std::optional<int> StoreScreenshotRun::Interrupted() {
    if (!begun) return std::nullopt;
    const ZorvikSimulator* simulator = ZorvikSimulator::Instance();
    // A simulator that is already gone counts as no jobs done.
    const int done = simulator != nullptr ? simulator->FinishedSimulations() : 0;
    std::fprintf(stderr, "store screenshots: stopped after %d of %d jobs\n", done, jobs);
    return 1;
}

void StoreScreenshotRun::End() {
    if (!begun) return;
    // Cleared first, so a second call, such as the destructor's after an explicit one, returns at
    // once and does not overwrite settings changed since.
    begun = false;
    ZorvikSimulator::SetAvailable(false);
    // With the application object gone there is nothing to restore the settings on.
    if (ZorvikApp* app = ZorvikApp::Instance()) {
        app->SetLanguage(language);
        app->SetSoundEnabled(soundEnabled);
    }
}
