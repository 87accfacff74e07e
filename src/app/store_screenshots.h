// The desktop's trigger of the store-screenshot simulator: --store-screenshots
// makes it available, queues one screenshot job per offered language and
// size, watches the jobs run, and ends the run when the queue is empty (exit
// 0) or a job failed (exit 1, with one line naming the job, the step and the
// reason). Afterwards the language and sound setting the run began with are
// put back.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "shell/zorvik_language.h"

class StoreScreenshotRun {
public:
    /// The store's two sizes: a phone's and a 10-inch tablet's screen.
    static inline const std::vector<std::pair<int, int>> DEFAULT_SIZES = {{1920, 1080}, {2560, 1600}};

    /// Inert unless `options` asks for the store screenshots.
    explicit StoreScreenshotRun(const Options& options);
    /// Ends the run, however it stops, as End does.
    ~StoreScreenshotRun() { End(); }
    StoreScreenshotRun(const StoreScreenshotRun&) = delete;
    StoreScreenshotRun& operator=(const StoreScreenshotRun&) = delete;
    bool Active() const { return !folder.empty(); }

    /// After the first frame, once the app has started: queues the jobs and
    /// hands the simulator the start screen, which starts the first. False,
    /// with the reason on stderr, when the first scene lacks what it needs.
    bool Begin();
    /// After each frame: 0 when every job is done, 1 when one failed (printed),
    /// nullopt while they run.
    std::optional<int> AfterFrame();
    /// When the run ends before the jobs are done (the window was closed):
    /// prints so and answers 1; otherwise nullopt.
    std::optional<int> Interrupted();
    /// Puts back the language and the sound setting of the run's start, and
    /// leaves the simulator unavailable; once, however often it is called.
    void End();

private:
    std::string folder;
    std::vector<std::pair<int, int>> sizes;
    int jobs = 0;
    bool begun = false;
    ZorvikLanguage language = ZorvikLanguage::English;
    bool soundEnabled = true;
};
