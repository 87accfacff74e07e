// The game's store-screenshot script over the shipped scenes: one job in one
// language at a small size plays the whole script, and each of its eight
// shots is taken on the screen and in the moment its step names. In the
// shipped configuration the simulator is there and does nothing.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "audio/audio_components.h"
#include "engine/audio/audio_system.h"
#include "engine/core/build_info.h"
#include "engine/core/pref_store.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/offscreen_screen.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "game/corsavo_app.h"
#include "game/corsavo_simulator.h"
#include "game/game_components.h"
#include "game/level_controller.h"
#include "game/tools.h"
#include "platform/platform_components.h"
#include "shell/shell_test_support.h"
#include "simulator/simulator_hand_over.h"
#include "support/temp_dir.h"
#include "texts/texts_components.h"

namespace {

using testing::ElementsAre;

/// One capture as the script asked for it: the file, the scene and the level's state then.
struct Shot {
    std::string file;
    std::string scene;
    std::string state;
    bool operator==(const Shot&) const = default;
    friend void PrintTo(const Shot& s, std::ostream* os) { *os << s.file << " in " << s.scene << " " << s.state; }
};

class StoreScreenshots : public testing::Test {
protected:
    void SetUp() override {
        CorsavoApp::ResetLevelStatisticsForTests();
        ::RegisterAudioComponents(shell.world.Registry());
        ::RegisterTextsComponents(shell.world.Registry());
        ::RegisterPlatformComponents(shell.world.Registry());
        ::RegisterGameComponents(shell.world.Registry());
        InstallAudioHandOver();
        InstallSimulatorHandOver();
        // The systems a level needs to play as it does for a player: its
        // contacts, and which bullets have left the view. Nothing is drawn.
        std::string error;
        screen = engine::OffscreenScreen::Create(1280, 720, error);
        ASSERT_NE(screen, nullptr) << error;
        render = std::make_unique<engine::RenderSystem>(screen->Renderer(), shell.world);
        render->SetDrawing(false);
        screen->Feed(*render);
        for (engine::FrameSystem* s : Systems()) shell.world.AddSystem(*s);
    }
    void TearDown() override {
        for (engine::FrameSystem* s : Systems()) shell.world.RemoveSystem(*s);
        ZorvikSimulator::SetAvailable(false);
        ZorvikSimulator::SetOutputFolder("");
        CorsavoApp::ResetLevelStatisticsForTests();
    }

    void StartApp() {
        ASSERT_FALSE(shell.world.LoadSceneNow("Start").has_value());
        shell.Frames(1);
        ASSERT_NE(CorsavoApp::Instance(), nullptr);
        simulator = dynamic_cast<CorsavoSimulator*>(ZorvikSimulator::Instance());
        ASSERT_NE(simulator, nullptr) << "the first scene holds the game's simulator";
    }
    /// A frame, with the screen capture it asked for answered as the run loop would.
    void Frame() {
        shell.world.Step(ShellWorld::FRAME);
        if (auto request = shell.world.GetHost().TakeCaptureRequest()) {
            const LevelController* level = shell.world.FindFirst<LevelController>();
            shots.push_back({std::filesystem::relative(request->path, output.Path()).string(),
                             shell.world.ActiveSceneName(),
                             level != nullptr ? GameStateName(level->GetGameState()) : ""});
            request->done({true, ""});
        }
    }

    std::vector<engine::FrameSystem*> Systems() {
        if (render == nullptr) return {};
        return {screen.get(), &ui, &audio, &physics, render.get()};
    }

    ShellWorld shell;
    std::unique_ptr<engine::OffscreenScreen> screen;
    std::unique_ptr<engine::RenderSystem> render;
    engine::UiSystem ui;
    engine::AudioSystem audio{engine::AudioSystem::Backend::Headless};
    engine::PhysicsWorld physics;
    TempDir output;
    CorsavoSimulator* simulator = nullptr;
    std::vector<Shot> shots;
};

TEST_F(StoreScreenshots, OneJobPlaysTheScriptAndTakesEachShotWhereItsStepSays) {
    engine::PrefStore& prefs = shell.world.Prefs();
    prefs.SetString("settings/sound", "no");
    prefs.SetString("settings/tutorialseen/012", "yes");
    StartApp();
    ZorvikSimulator::SetAvailable(true);
    ZorvikSimulator::SetOutputFolder(output.Path());
    simulator->SetSimulations({{SimulationInfo::JobType::Screenshots, "480x270", ZorvikLanguage::Spanish}});
    simulator->OnSceneLoaded(*CorsavoApp::Instance()->CurrentInterfaceScene());

    Frame();
    EXPECT_TRUE(CorsavoApp::Instance()->SoundEnabled()) << "a screenshot job switches sound on";
    EXPECT_EQ(prefs.GetString("settings/sound"), "yes");
    for (int frame = 0; frame < 120 * 60 && simulator->FinishedSimulations() == 0 && !simulator->HasFailed(); ++frame) {
        Frame();
    }
    ASSERT_FALSE(simulator->HasFailed()) << simulator->Failure();
    ASSERT_EQ(simulator->FinishedSimulations(), 1);

    const std::string folder =
        "screenshots/v" + std::string(engine::BuildVersion()) + "/invalid.publisher.corsavo/es/480x270/";
    // Shot 4 is in level 7: the play-next press and the script's own load came
    // in one frame, and the load asked for last won.
    EXPECT_THAT(
        shots,
        ElementsAre(Shot{folder + "0.png", "Start", ""}, Shot{folder + "1.png", "Level002", "Playing"},
                    Shot{folder + "2.png", "Level002", "Playing"}, Shot{folder + "3.png", "Level002", "LevelClear"},
                    Shot{folder + "4.png", "Level007", "Playing"}, Shot{folder + "5.png", "Level016", "Playing"},
                    Shot{folder + "6.png", "Level016", "GameOver"}, Shot{folder + "7.png", "Level012", "Tutorial"}));
    EXPECT_EQ(shell.world.GetHost().ScreenWidth(), 480);
    EXPECT_EQ(shell.world.GetHost().ScreenHeight(), 270);
    EXPECT_TRUE(CorsavoApp::IsTutorialSeen(12)) << "seen again once the script passed it";
    EXPECT_TRUE(CorsavoApp::GetLevelStatistics(2).IsClear());
    EXPECT_EQ(CorsavoApp::Instance()->Language(), ZorvikLanguage::Spanish);
    for (int frame = 0; frame < 3; ++frame) Frame();
    EXPECT_EQ(shell.world.ActiveSceneName(), "Start") << "the job ends on the start screen";
}

TEST_F(StoreScreenshots, InTheShippedConfigurationTheSimulatorIsThereAndDoesNothing) {
    StartApp();
    EXPECT_FALSE(ZorvikSimulator::IsAvailable());
    // Even with a job queued, as the application's video hook would queue one,
    // no screen start reaches it.
    simulator->SetSimulations({{SimulationInfo::JobType::Screenshots, "480x270", ZorvikLanguage::Spanish}});
    const int width = shell.world.GetHost().ScreenWidth();
    ASSERT_FALSE(shell.world.LoadSceneNow("Start").has_value());
    for (int frame = 0; frame < 600; ++frame) Frame();
    EXPECT_EQ(ZorvikSimulator::Instance(), simulator) << "one simulator across loads of the first scene";
    EXPECT_EQ(shell.world.FindAll<ZorvikSimulator>().size(), 1u);
    EXPECT_EQ(simulator->CurrentSimulation(), nullptr);
    EXPECT_EQ(simulator->SceneInterface(), nullptr);
    EXPECT_EQ(simulator->PendingSimulations().size(), 1u);
    EXPECT_TRUE(shots.empty());
    EXPECT_EQ(shell.world.GetHost().ScreenWidth(), width);
    EXPECT_EQ(shell.world.ActiveSceneName(), "Start");
    EXPECT_FALSE(std::filesystem::exists("screenshots")) << "nothing in the working folder";
}

/// The plan's taps, in order.
std::vector<double> Taps(const CorsavoSimulator::LevelPlan& plan) {
    std::vector<double> taps;
    for (const CorsavoSimulator::Moment& m : plan.moments) {
        if (m.action == CorsavoSimulator::Moment::Action::Tap) taps.push_back(m.seconds);
    }
    return taps;
}

TEST(StoreScreenshotPlans, TheTapsAreTheLevelsCommittedRunsOrTheirBeginnings) {
    std::ifstream in(std::string(CORSAVO_TEST_DATA) + "/level_solutions.json");
    const nlohmann::json solutions = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(solutions.is_object()) << "tests/data/level_solutions.json is missing or broken";
    auto committed = [&](const CorsavoSimulator::LevelPlan& plan) {
        return solutions.at(Tools::LevelSceneName(plan.levelIndex)).at("taps").get<std::vector<double>>();
    };
    // Cleared: the whole run. Only shown, and lost: its first two taps, and
    // the lost level's later ones left out so that its boat is hit.
    EXPECT_EQ(Taps(CorsavoSimulator::WIN_PLAN), committed(CorsavoSimulator::WIN_PLAN));
    for (const auto* plan : {&CorsavoSimulator::MOMENT_PLAN, &CorsavoSimulator::FAILURE_PLAN}) {
        std::vector<double> run = committed(*plan);
        ASSERT_GE(run.size(), 2u);
        EXPECT_EQ(Taps(*plan), std::vector<double>(run.begin(), run.begin() + 2)) << plan->levelIndex;
    }
    // The lost level's shot shows the boat half a second after its second tap, still afloat.
    const std::vector<CorsavoSimulator::Moment>& lost = CorsavoSimulator::FAILURE_PLAN.moments;
    ASSERT_EQ(lost.size(), 3u);
    EXPECT_EQ(lost[2].action, CorsavoSimulator::Moment::Action::Screenshot);
    EXPECT_NEAR(lost[2].seconds - lost[1].seconds, 0.5, 1e-9);
    for (const auto* plan :
         {&CorsavoSimulator::WIN_PLAN, &CorsavoSimulator::MOMENT_PLAN, &CorsavoSimulator::FAILURE_PLAN}) {
        for (size_t i = 1; i < plan->moments.size(); ++i) {
            EXPECT_LT(plan->moments[i - 1].seconds, plan->moments[i].seconds) << plan->levelIndex << " in order";
        }
    }
}

}  // namespace
