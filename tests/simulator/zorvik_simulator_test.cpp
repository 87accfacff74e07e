// The simulator's queue and building blocks, with a small script: jobs run one
// after another from the start screen, each numbering its screenshots from 0
// in its own folder; a running job ignores further start screens; only the
// first video job of the process switches the screen; every wait is capped;
// and nothing happens at all unless the simulator is available.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/build_info.h"
#include "engine/core/log.h"
#include "engine/core/pref_store.h"
#include "engine/core/world.h"
#include "shell/shell_test_support.h"
#include "simulator/simulator_hand_over.h"
#include "simulator/zorvik_simulator.h"
#include "support/temp_dir.h"

namespace {

using testing::ElementsAre;

/// What the test script does in a screenshot job.
enum class Script { TwoShots, WaitForASceneThatNeverComes, ThreeGameSecondsAtDoubleSpeed };

/// A script of the simplest kind, journaling what it sees.
class TestSimulator : public ZorvikSimulator {
public:
    // Gives null when there is no simulator or when the current one is of another type, so
    // StartWith can assert on it before queuing jobs.
    static TestSimulator* Instance() { return dynamic_cast<TestSimulator*>(ZorvikSimulator::Instance()); }

    // The base reset runs first, and the job is read only afterwards. The journal line therefore
    // also shows that the job being reset is already the current one.
    void ResetSimulator() override {
        ZorvikSimulator::ResetSimulator();
        const SimulationInfo* job = CurrentSimulation();
        // A job with an empty resolution name leaves "reset " with its trailing space, which the
        // video test expects; the dash stands for no current job at all.
        Note("reset " + (job != nullptr ? job->ResolutionName() : std::string("-")));
    }
    // The static `script` picks the branch when the routine begins, so a test sets it before it
    // queues its jobs.
    engine::Routine DoScreenshotsSimulation() override {
        if (script == Script::WaitForASceneThatNeverComes) {
            co_await WaitGameSeconds(0.5);  // past the start screen the job loads first
            // The step number is there to be found again in the failure text, which reads "en A:
            // step 3: ..." when the wait below runs into its cap.
            SetStep(3);
            co_await WaitForNextScene();
            // Reached once the capped wait hands control back to the script. The test counts this
            // line to show that the routine is resumed and not just dropped.
            Note("after the wait");
            co_return;
        }
        if (script == Script::ThreeGameSecondsAtDoubleSpeed) {
            engine::Clock& clock = GetWorld().Time();
            clock.SetTimeScale(2);
            // Real time is measured because the game clock would show 3 s whatever the time scale
            // is.
            const double started = clock.RealTimeSinceStart();
            co_await WaitGameSeconds(3);
            // The scale goes back to normal before the routine ends, so the rest of the job and
            // the queue run at single speed.
            clock.SetTimeScale(1);
            // Rounding to tenths absorbs the frame steps: anything from 1.45 s up to just under
            // 1.55 s prints as 15.
            Note("waited " + std::to_string(std::lround((clock.RealTimeSinceStart() - started) * 10)) + " tenths");
            co_return;
        }
        co_await TakeScreenshot();
        // A shot that could not be written fails the job, and the script must then ask for no
        // further one.
        if (HasFailed()) co_return;
        co_await TakeScreenshot();
    }
    // Notes the screen size and the whole seconds of game time at the moment the routine begins,
    // which is how the test sees whether the job switched the screen and waited first.
    engine::Routine DoVideoSimulation() override {
        const engine::Host& host = GetWorld().GetHost();
        Note("video at " + std::to_string(host.ScreenWidth()) + "x" + std::to_string(host.ScreenHeight()) + " after " +
             std::to_string(static_cast<int>(GetWorld().Time().Time())) + " s");
        // Back to a small screen, so a second switch would show.
        GetWorld().GetHost().SetResolution(800, 600, false);
        // Keeps the job alive into the next frame. It is also the only co_await here, and a
        // function without such a keyword would not be a coroutine.
        co_await engine::NextFrame{};
    }

    // Without a journal the line is dropped, so the scene's objects may still call this after the
    // fixture has let go of it.
    static void Note(std::string line) {
        if (journal != nullptr) journal->push_back(std::move(line));
    }
    // Static because the scene loader creates the simulator and the screen by type name, which
    // leaves the test no constructor to pass its journal through. The fixture owns the vector.
    static inline std::vector<std::string>* journal = nullptr;
    static inline Script script = Script::TwoShots;
};

/// The start screen of the test scenes.
class TestStartScreen : public RecordingScreen {
public:
    // The note comes before the base start, so "start screen" stands in the journal ahead of
    // anything that start sets off, such as the reset of a job.
    void OnStart() override {
        TestSimulator::Note("start screen");
        RecordingScreen::OnStart();
    }
    bool IsInterfaceStart() const override { return true; }
    static void Describe(engine::TypeBuilder<TestStartScreen>& type) { InterfaceScene::Describe(type); }
};

// Each load of this scene brings its own TestSimulator along with the application object and the
// start screen. The test of a second simulator rests on that.
nlohmann::json StartScene() {
    return {{"objects",
             {AppObject(), ObjectJson("Simulator", {{{"type", "TestSimulator"}}}),
              ObjectJson("Canvas", {{{"type", "Canvas"}}, {{"type", "TestStartScreen"}}})}}};
}

// Sets the simulator's process-wide switches for each test and puts them back afterwards. Tests
// queue jobs through StartWith, step frames with Frames or RunUntilFinished, and then compare the
// journal, in which script, screens and captures leave their lines in the order they happened.
class ZorvikSimulatorTest : public testing::Test {
protected:
    ZorvikSimulatorTest() : shell(Config()) {
        TestSimulator::journal = &journal;
        TestSimulator::script = Script::TwoShots;
        // The mark for the first video job outlasts a world, so without this the video test would
        // depend on which tests ran before it in the same process.
        ZorvikSimulator::ResetFirstVideoSimulationForTests();
        ZorvikSimulator::SetAvailable(true);
        ZorvikSimulator::SetOutputFolder(output.Path());
        // The names must match the "type" values in the scene file and be registered before the
        // scene is loaded.
        shell.world.Registry().Add<TestSimulator>("TestSimulator");
        shell.world.Registry().Add<TestStartScreen>("TestStartScreen");
        InstallSimulatorHandOver();
        // A known small size to start from, so that a switch to 640x360 or 1920x1080 shows.
        shell.world.GetHost().SetResolution(800, 600, false);
    }
    // The body runs before the members are destroyed, so the journal pointer is already null while
    // the world is taken down.
    ~ZorvikSimulatorTest() override {
        TestSimulator::journal = nullptr;
        ZorvikSimulator::SetAvailable(false);
        ZorvikSimulator::SetOutputFolder("");
    }

    // Called from the constructor's initializer list to build `shell`, so it may use only members
    // declared before `shell`; it writes into `assets`.
    engine::World::Config Config() {
        assets.Write("scenes/Start.json", StartScene().dump());
        engine::World::Config config;
        config.assetDir = assets.Path();
        return config;
    }
    /// Loads the start scene, queues `jobs` before its first frame, and runs
    /// that frame: the start screen's start launches the first job.
    void StartWith(std::vector<SimulationInfo> jobs) {
        // The returned optional holds a value only when loading fails, so an empty one is success.
        ASSERT_FALSE(shell.world.LoadSceneNow("Start").has_value());
        ASSERT_NE(TestSimulator::Instance(), nullptr);
        // The jobs must be queued before the frame below, since the start screen's start looks for
        // a job to launch.
        TestSimulator::Instance()->SetSimulations(std::move(jobs));
        Frames(1);
    }
    /// Steps frames and carries out the screen captures as the run loop would,
    /// journaling each as its path below the output folder.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            shell.world.Step(ShellWorld::FRAME);
            // A request is taken right after the step that made it, so the next frame's script
            // already has its answer.
            if (auto request = shell.world.GetHost().TakeCaptureRequest()) {
                // Cutting off the temp folder, whose name differs from run to run, leaves a path
                // that can be compared as text.
                std::string path = std::filesystem::relative(request->path, output.Path()).string();
                journal.push_back("shot " + path);
                engine::Host::CaptureResult result;
                result.written = captureWorks;
                // Opening a file creates no folders, so this succeeds only if the simulator has
                // made the shot's folder before asking for the capture.
                if (captureWorks) std::ofstream(request->path) << "png";
                else result.error = "the disk is full";
                // The callback comes after the file is written, so the simulator hears of success
                // only when the shot is on disk.
                request->done(result);
            }
        }
    }
    /// Runs until the simulator has finished `jobs` jobs or failed, for at most `seconds`.
    void RunUntilFinished(int jobs, int seconds = 30) {
        // Counts 60 frames to the second: the default of 30 seconds is at most 1800 frames.
        // Running out of them is not reported here but shows in the expectations that follow.
        for (int i = 0; i < seconds * 60; ++i) {
            Frames(1);
            const ZorvikSimulator* simulator = ZorvikSimulator::Instance();
            // A failure ends the wait too, because a failed job stops the queue and the count
            // would never be reached.
            if (simulator->HasFailed() || simulator->FinishedSimulations() >= jobs) break;
        }
        Frames(2);  // the start screen after the last job
    }
    // Builds the journal line of a shot up to the file name, so that a test adds only "0.png". The
    // resolution is passed as the folder spells it, with a tilde for the colon.
    static std::string Folder(const std::string& language, const std::string& resolution) {
        return "shot screenshots/v" + std::string(engine::BuildVersion()) + "/com.example.shell/" + language + "/" +
               resolution + "/";
    }

    // The order of these members matters. `journal`, `assets` and `output` come before `shell`, so
    // they exist when its config is built and outlive the world that uses them.
    std::vector<std::string> journal;
    TempDir assets;
    TempDir output;
    bool captureWorks = true;
    ShellWorld shell;
    engine::LogCapture capture;
};

using Job = SimulationInfo::JobType;

// Two jobs give five start screens: the one that launches the first job, the one each job loads
// for itself, the one between the jobs, which launches the second, and the one after the last,
// which finds the queue empty.
TEST_F(ZorvikSimulatorTest, TwoJobsRunOneAfterTheOtherFromTheStartScreenAndEachNumbersItsShotsFromZero) {
    StartWith({{Job::Screenshots, "Phone:6.5", ZorvikLanguage::English},
               {Job::Screenshots, "Tablet", ZorvikLanguage::Spanish}});
    RunUntilFinished(2);
    // The start screen a job loads first does not launch the next job: the
    // second one begins only once the first has come back to the start screen.
    EXPECT_THAT(journal,
                ElementsAre("start screen", "reset Phone:6.5", "start screen", Folder("en", "Phone~6.5") + "0.png",
                            Folder("en", "Phone~6.5") + "1.png", "start screen", "reset Tablet", "start screen",
                            Folder("es", "Tablet") + "0.png", Folder("es", "Tablet") + "1.png", "start screen"));
    const ZorvikSimulator& simulator = *ZorvikSimulator::Instance();
    EXPECT_FALSE(simulator.HasFailed()) << simulator.Failure();
    EXPECT_EQ(simulator.FinishedSimulations(), 2);
    EXPECT_EQ(simulator.CurrentSimulation(), nullptr);
    // The counter still holds the second job's shots. It would be 4 if it ran on from one job to
    // the next.
    EXPECT_EQ(simulator.ScreenshotCounter(), 2);
    EXPECT_EQ(RecordingApp::Instance()->Language(), ZorvikLanguage::Spanish) << "the last job's language";
    EXPECT_EQ(engine::World::Current().Prefs().GetString("gdpr/consent"), "nonpersonalized")
        << "the reset records consent, so no consent screen can interrupt a script";
    EXPECT_TRUE(std::filesystem::exists(output.Path() + "/screenshots/v" + std::string(engine::BuildVersion()) +
                                        "/com.example.shell/en/Phone~6.5/1.png"));
}

// The screens are reported by hand here, without loading a scene, so the only thing that could
// start job B is the simulator's own answer to them.
TEST_F(ZorvikSimulatorTest, AStartScreenWhileAJobRunsIsOnlyRemembered) {
    StartWith({{Job::Screenshots, "A", ZorvikLanguage::English}, {Job::Screenshots, "B", ZorvikLanguage::Spanish}});
    ZorvikSimulator& simulator = *ZorvikSimulator::Instance();
    ASSERT_TRUE(simulator.IsRunningSimulation());
    auto* screen = shell.world.FindFirst<TestStartScreen>();
    simulator.OnSceneLoaded(*screen);
    simulator.OnSceneLoaded(*screen);
    EXPECT_EQ(simulator.CurrentSimulation()->ResolutionName(), "A");
    // Job A has already left the queue for the current slot, so the one left is B.
    EXPECT_EQ(simulator.PendingSimulations().size(), 1u);
    EXPECT_EQ(simulator.SceneInterface(), screen);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "reset B"), 0);
}

TEST_F(ZorvikSimulatorTest, ScreenshotJobsGiveTheScreenTheSizeTheirNameReads) {
    StartWith({{Job::Screenshots, "640x360", ZorvikLanguage::English}});
    // A few frames are enough for the size to be set; it is checked while the job is still young,
    // before the run to its end.
    Frames(3);
    EXPECT_EQ(shell.world.GetHost().ScreenWidth(), 640);
    EXPECT_EQ(shell.world.GetHost().ScreenHeight(), 360);
    RunUntilFinished(1);
    EXPECT_EQ(ZorvikSimulator::Instance()->FinishedSimulations(), 1);
}

// Both jobs have an empty resolution name, so the 1920x1080 comes from the video job itself. The
// script then shrinks the screen to 800x600, and the second job must leave that alone. The clock
// runs on between the jobs: a second wait of 5 s would print about 10 s instead of 5.
TEST_F(ZorvikSimulatorTest, OnlyTheFirstVideoJobOfTheProcessSwitchesTheScreenAndWaits) {
    StartWith({{Job::Videos, "", ZorvikLanguage::English}, {Job::Videos, "", ZorvikLanguage::Spanish}});
    RunUntilFinished(2);
    // The first job's routine starts 5 s after its reset; the second at once,
    // on the screen the first one left. Each routine begins as its start
    // screen is asked for, before that screen starts.
    EXPECT_THAT(journal,
                ElementsAre("start screen", "reset ", "video at 1920x1080 after 5 s", "start screen", "start screen",
                            "reset ", "video at 800x600 after 5 s", "start screen", "start screen"));
    EXPECT_EQ(ZorvikSimulator::Instance()->FinishedSimulations(), 2);
}

TEST_F(ZorvikSimulatorTest, AWaitInGameSecondsCountsTheTimeScaleOnce) {
    // Set before StartWith because the job may begin in its first frame. The fixture's constructor
    // puts the script back to TwoShots for the next test.
    TestSimulator::script = Script::ThreeGameSecondsAtDoubleSpeed;
    StartWith({{Job::Screenshots, "A", ZorvikLanguage::English}});
    RunUntilFinished(1);
    // 3 s of game time at double speed are 1.5 s of real time; a wait that
    // scaled its seconds again would be over after 0.75 s.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "waited 15 tenths"), 1) << testing::PrintToString(journal);
}

TEST_F(ZorvikSimulatorTest, AWaitThatNeverEndsFailsTheJobAtItsCapAndTheQueueStops) {
    TestSimulator::script = Script::WaitForASceneThatNeverComes;
    StartWith({{Job::Screenshots, "A", ZorvikLanguage::English}, {Job::Screenshots, "B", ZorvikLanguage::Spanish}});
    // The cap is 60 s and the script waits half a second before it, so the default of 30 seconds
    // would end too soon; 70 leaves some room.
    RunUntilFinished(2, 70);
    const ZorvikSimulator& simulator = *ZorvikSimulator::Instance();
    EXPECT_EQ(simulator.Failure(), "en A: step 3: no new screen after 60 s");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "after the wait"), 1) << "the script hears of it and stops";
    ASSERT_NE(simulator.CurrentSimulation(), nullptr) << "a failed job stays current";
    EXPECT_EQ(simulator.CurrentSimulation()->ResolutionName(), "A");

    // Loading the start scene by hand offers the simulator what normally launches the next job, so
    // B staying in the queue is due to the failure and not to a missing start screen.
    ASSERT_FALSE(shell.world.LoadSceneNow("Start").has_value());
    Frames(10);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "reset B"), 0) << "nothing further runs";
    EXPECT_EQ(simulator.PendingSimulations().size(), 1u);
}

TEST_F(ZorvikSimulatorTest, ACaptureThatCannotBeWrittenFailsTheJobWithTheReason) {
    captureWorks = false;
    StartWith({{Job::Screenshots, "A", ZorvikLanguage::English}});
    RunUntilFinished(1);
    const ZorvikSimulator& simulator = *ZorvikSimulator::Instance();
    // The beginning and the end are matched separately because the path between them holds the
    // temp folder's changing name.
    EXPECT_THAT(simulator.Failure(), testing::StartsWith("en A: cannot write "));
    EXPECT_THAT(simulator.Failure(), testing::EndsWith("/en/A/0.png: the disk is full"));
    EXPECT_EQ(simulator.ScreenshotCounter(), 0) << "a shot not written is not counted";
    EXPECT_EQ(simulator.FinishedSimulations(), 0);
}

// The name contains both slashes and "..", and it must be refused before any folder is created,
// hence the check on the top folder below.
TEST_F(ZorvikSimulatorTest, ARefusedResolutionNameFailsTheJobAndWritesNothing) {
    StartWith({{Job::Screenshots, "../../elsewhere", ZorvikLanguage::English}});
    RunUntilFinished(1);
    EXPECT_THAT(ZorvikSimulator::Instance()->Failure(), testing::HasSubstr("cannot be a folder name"));
    EXPECT_FALSE(std::filesystem::exists(output.Path() + "/screenshots")) << "not even the top folder";
}

TEST_F(ZorvikSimulatorTest, UnavailableItRunsNoJobAndHearsOfNoScreen) {
    // Overrides the constructor's setting and must come before StartWith, whose first frame would
    // otherwise launch the job.
    ZorvikSimulator::SetAvailable(false);
    StartWith({{Job::Screenshots, "A", ZorvikLanguage::English}});
    Frames(120);
    const ZorvikSimulator& simulator = *ZorvikSimulator::Instance();
    EXPECT_EQ(simulator.CurrentSimulation(), nullptr);
    EXPECT_FALSE(simulator.IsRunningSimulation());
    // The queue is accepted even when the simulator is unavailable; the job just stays in it.
    EXPECT_EQ(simulator.PendingSimulations().size(), 1u);
    EXPECT_EQ(simulator.SceneInterface(), nullptr) << "the application object told it nothing";
    EXPECT_THAT(journal, ElementsAre("start screen"));
    EXPECT_FALSE(std::filesystem::exists(output.Path() + "/screenshots"));
}

// Jobs go back to the start scene again and again, and each load creates a new TestSimulator. The
// same pointer and a single instance at the end show that the first survives with its queue and
// count.
TEST_F(ZorvikSimulatorTest, ASecondSimulatorDestroysItselfAndTheFirstKeepsItsQueue) {
    StartWith({{Job::Screenshots, "A", ZorvikLanguage::English}, {Job::Screenshots, "B", ZorvikLanguage::Spanish}});
    ZorvikSimulator* first = ZorvikSimulator::Instance();
    RunUntilFinished(2);
    EXPECT_EQ(ZorvikSimulator::Instance(), first) << "the start scene was loaded three times";
    EXPECT_EQ(shell.world.FindAll<ZorvikSimulator>().size(), 1u);
    EXPECT_EQ(first->FinishedSimulations(), 2);
}

struct FolderNameCase {
    const char* name;
    const char* resolutionName;
    const char* folder;  // "" when refused
};

class ResolutionFolderNames : public testing::TestWithParam<FolderNameCase> {};

// The folder name and the error text must agree: a name that is accepted leaves the error empty,
// and one that is refused returns an empty folder together with a reason.
TEST_P(ResolutionFolderNames, ColonsBecomeTildesAndNamesThatLeaveTheTreeAreRefused) {
    std::string error;
    EXPECT_EQ(ZorvikSimulator::ResolutionFolderName(GetParam().resolutionName, error), GetParam().folder);
    EXPECT_EQ(error.empty(), std::string(GetParam().folder) != "") << error;
}

// Each colon is replaced one for one, so ":a::b:" keeps its six characters as "~a~~b~". A single
// dot is fine; two in a row are refused even inside a name.
INSTANTIATE_TEST_SUITE_P(Cases, ResolutionFolderNames,
                         testing::Values(FolderNameCase{"Plain", "1920x1080", "1920x1080"},
                                         FolderNameCase{"OneColon", "iPhone:6.5", "iPhone~6.5"},
                                         FolderNameCase{"EveryColon", ":a::b:", "~a~~b~"},
                                         FolderNameCase{"Empty", "", ""}, FolderNameCase{"Slash", "a/b", ""},
                                         FolderNameCase{"Backslash", "a\\b", ""}, FolderNameCase{"DotDot", "..", ""},
                                         FolderNameCase{"DotDotInside", "x..y", ""},
                                         FolderNameCase{"OneDotIsFine", "6.5in", "6.5in"}),
                         [](const testing::TestParamInfo<FolderNameCase>& paramInfo) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // suffixes and wants them unique, so the rows carry names of their
                             // own instead of using the resolution text.
                             return std::string(paramInfo.param.name);
                         });

TEST(SimulationResolutionNames, OnlyWidthXHeightReadsAsAScreenSize) {
    int width = 0;
    int height = 0;
    EXPECT_TRUE(ZorvikSimulator::ParseResolutionName("2560x1600", width, height));
    EXPECT_EQ(width, 2560);
    EXPECT_EQ(height, 1600);
    // The refused names cover a missing side, a capital X, a zero width, a third number and a
    // sign. "0x100" counts as width 0, not as a hexadecimal number.
    for (const char* other : {"", "x", "1920x", "x1080", "1920X1080", "0x100", "1920x1080x2", "iPhone:6.5", "-5x5"}) {
        EXPECT_FALSE(ZorvikSimulator::ParseResolutionName(other, width, height)) << other;
    }
}

}  // namespace
