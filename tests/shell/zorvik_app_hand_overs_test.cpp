// The first-time initialisation's hand-overs to the subsystems built on the
// shell: each missing one is logged and skipped; provided ones are called in
// the initialisation's order with what they need.
#include <algorithm>
#include <cstdio>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/pref_store.h"
#include "shell_test_support.h"

namespace {

using testing::ElementsAre;

// The fakes for languages, audio and simulator write their calls into one shared journal, and
// RecordingApp writes into the same one through a static pointer, so the order of calls across
// subsystems can be compared as a single list. Hooks have to be set before the scene with the app
// object is loaded, because the first-time initialisation that uses them is over after the one
// frame that Start runs. Cases that leave hooks unset read the captured log instead, where the
// initialisation notes what it skipped.
class FakeLanguages : public LanguageHandOver {
public:
    explicit FakeLanguages(std::vector<std::string>& journal) : journal(journal) {}
    std::vector<ZorvikLanguage> AppLanguages() override {
        journal.push_back("languages.AppLanguages");
        // Two entries, so the device query below journals "with 2 languages" once the app has
        // stored this list.
        return {ZorvikLanguage::English, ZorvikLanguage::Spanish};
    }
    ZorvikLanguage ExtendedSystemLanguage() override {
        // Asked only when the platform cannot name the system language, and
        // only once the offered list is in place.
        journal.push_back("languages.ExtendedSystemLanguage with " +
                          std::to_string(ZorvikApp::GetAvailableLanguages().size()) + " languages");
        return ZorvikLanguage::Spanish;
    }

private:
    std::vector<std::string>& journal;
};

class FakeAudio : public AudioHandOver {
public:
    explicit FakeAudio(std::vector<std::string>& journal) : journal(journal) {}
    void InitializeAudio() override {
        // Whether the start was already counted when the sounds were set up.
        journal.push_back("audio.InitializeAudio after start " +
                          std::to_string(engine::World::Current().Prefs().GetInt("misc/numappstarts")));
    }
    void RegisterSoundsFromExternalGallery() override { journal.push_back("audio.RegisterSoundsFromExternalGallery"); }
    void SceneStarted() override { journal.push_back("audio.SceneStarted"); }

private:
    std::vector<std::string>& journal;
};

class FakeSimulator : public SimulatorHandOver {
public:
    explicit FakeSimulator(std::vector<std::string>& journal) : journal(journal) {}
    void SetVideoSimulations(const std::vector<ZorvikLanguage>& languages) override {
        std::string line = "simulator.SetVideoSimulations";
        // Writes the enumerators' numeric values, so the text expected in the journal is tied to
        // them: the two languages of FakeLanguages give "simulator.SetVideoSimulations 8 26".
        for (ZorvikLanguage l : languages) line += " " + std::to_string(static_cast<int>(l));
        journal.push_back(line);
    }
    bool IsAvailable() const override { return available; }
    void OnSceneLoaded(InterfaceScene& sceneInterface) override {
        journal.push_back("simulator.OnSceneLoaded " + sceneInterface.TypeName());
    }

    // Starts as unavailable. A test may flip it between two scene loads, since the app asks again
    // for a later screen.
    bool available = false;

private:
    std::vector<std::string>& journal;
};

class ZorvikAppHandOvers : public testing::Test {
protected:
    // The journal pointer is static, so it is set before a test loads a scene and an app object
    // can write through it.
    ZorvikAppHandOvers() { RecordingApp::journal = &journal; }
    // This body runs before the members are destroyed, so the pointer is already null while the
    // shell takes the app down, and no later test inherits a pointer to a dead journal.
    ~ZorvikAppHandOvers() override { RecordingApp::journal = nullptr; }

    // Has to return void, since ASSERT_NE leaves the function it stands in with a plain return.
    // Hooks and stored values that should influence the initialisation must be set before this
    // call.
    void Start(nlohmann::json appFields = nlohmann::json::object()) {
        shell.Load("Start", {{"objects", {AppObject(std::move(appFields))}}});
        shell.Frames(1);
        ASSERT_NE(RecordingApp::Instance(), nullptr);
    }
    // The languages fake is owned by the hook itself, while the audio and simulator hooks are
    // functions that return pointers to members of the fixture. Those members must therefore
    // outlive every use the app makes of them.
    void ProvideAll() {
        ShellHandOvers& hooks = ShellHandOvers::Current();
        hooks.languages = std::make_shared<FakeLanguages>(journal);
        hooks.audioManager = [this]() -> AudioHandOver* { return &audio; };
        hooks.simulator = [this]() -> SimulatorHandOver* { return &simulator; };
        hooks.recentTasks = [this](const std::string& productName, uint32_t argb) {
            char colour[16];
            // Pads to eight upper-case hex digits, alpha first, so 0xFF31ACD6 becomes "FF31ACD6".
            // With the terminator that takes nine of the sixteen bytes.
            std::snprintf(colour, sizeof colour, "%08X", argb);
            journal.push_back("recentTasks " + productName + " " + colour);
        };
    }

    std::vector<std::string> journal;
    FakeAudio audio{journal};
    FakeSimulator simulator{journal};
    ShellWorld shell;  // after the fakes, so it goes before them
    // Declared after the shell and built before a test loads its scene, so it sees what the app
    // logs from its creation on.
    engine::LogCapture capture;
};

TEST_F(ZorvikAppHandOvers, EachMissingOneIsLoggedAndSkipped) {
    // Asks for video simulations because an app that does not request them skips the simulator
    // during initialisation, and the last of the four log lines would not appear.
    Start({{"makeVideoSimulations", true}});
    EXPECT_TRUE(capture.Contains(engine::Log::Level::Info, "ZorvikApp: no languages subsystem"));
    EXPECT_TRUE(capture.Contains(engine::Log::Level::Info, "ZorvikApp: no audio manager; sounds are not initialised"));
    // This line depends on the app having a non-empty colour by default; the test passes none, and
    // an empty one ends the step before the bridge is looked for.
    EXPECT_TRUE(capture.Contains(engine::Log::Level::Info, "ZorvikApp: no Android bridge"));
    EXPECT_TRUE(capture.Contains(engine::Log::Level::Info, "ZorvikApp: no simulator"));

    RecordingApp& app = *RecordingApp::Instance();
    EXPECT_EQ(app.Language(), ZorvikLanguage::English) << "an unknown system language without the bridge";
    EXPECT_EQ(shell.world.Prefs().GetString("settings/language"), "en");
    EXPECT_TRUE(ZorvikApp::GetAvailableLanguages().empty());
    EXPECT_THAT(journal, ElementsAre("app.FirstTimeSpecificInitialization", "app.GetFadeSceneTransitions"))
        << "the rest still runs";
    EXPECT_EQ(app.NumAppStarts(), 1);
}

TEST_F(ZorvikAppHandOvers, ProvidedOnesRunInInitialisationOrder) {
    ProvideAll();
    Start({{"makeVideoSimulations", true}, {"appColor", "31ACD6"}});
    // ElementsAre checks order and length, so an extra call fails as well as a misplaced one. The
    // language list must be in place before the device query, "31ACD6" gains an opaque alpha to
    // become FF31ACD6, and the start is already stored as 1 when the audio is set up.
    EXPECT_THAT(journal, ElementsAre("languages.AppLanguages", "languages.ExtendedSystemLanguage with 2 languages",
                                     "recentTasks Corsavo FF31ACD6", "audio.InitializeAudio after start 1",
                                     "audio.RegisterSoundsFromExternalGallery", "app.FirstTimeSpecificInitialization",
                                     "app.GetFadeSceneTransitions", "simulator.SetVideoSimulations 8 26"));
    RecordingApp& app = *RecordingApp::Instance();
    EXPECT_EQ(app.Language(), ZorvikLanguage::Spanish);
    EXPECT_EQ(shell.world.Prefs().GetString("settings/language"), "es");
    // This prefix is shared by the messages for languages, audio manager, Android bridge and
    // simulator, so one count of zero rules out all four.
    EXPECT_EQ(capture.Count("ZorvikApp: no "), 0);
}

TEST_F(ZorvikAppHandOvers, AScreenStartHandsTheSceneToTheAudioManagerInAppsWithAmbientSounds) {
    ProvideAll();
    shell.Load("Start", {{"objects", {AppObject({{"hasAmbientSounds", true}}), ScreenCanvas()}}});
    shell.Frames(1);
    // Counts one entry rather than comparing the whole list, because the initialisation writes its
    // own lines into the same journal.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "audio.SceneStarted"), 1);
}

TEST_F(ZorvikAppHandOvers, AppsWithoutAmbientSoundsDoNotHandTheSceneOver) {
    ProvideAll();
    shell.Load("Start", {{"objects", {AppObject(), ScreenCanvas()}}});
    shell.Frames(1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "audio.SceneStarted"), 0);
    // The zero above would also result if no screen had started, so this makes sure there was a
    // scene to hand over.
    EXPECT_NE(RecordingApp::Instance()->CurrentInterfaceScene(), nullptr) << "the screen did start";
}

TEST_F(ZorvikAppHandOvers, StartedScreensReachTheSimulatorOnlyWhileItIsAvailable) {
    ProvideAll();
    shell.Load("Start", {{"objects", {AppObject(), ScreenCanvas()}}});
    shell.Frames(1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "simulator.OnSceneLoaded RecordingScreen"), 0)
        << "an unavailable simulator hears of nothing";
    simulator.available = true;
    // This scene holds no app object: the one from the first scene lives on and reports the new
    // screen. A total of one afterwards also shows that the earlier screen is not reported late.
    shell.Load("Start", {{"objects", {ScreenCanvas()}}});
    shell.Frames(1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "simulator.OnSceneLoaded RecordingScreen"), 1);
}

TEST_F(ZorvikAppHandOvers, LanguageSetterWritesTheCodeItIsGiven) {
    ProvideAll();
    Start();
    // With these fakes the app has started in Spanish and stored "es", so English changes both the
    // value in memory and the stored code.
    RecordingApp::Instance()->SetLanguage(ZorvikLanguage::English);
    EXPECT_EQ(RecordingApp::Instance()->Language(), ZorvikLanguage::English);
    EXPECT_EQ(shell.world.Prefs().GetString("settings/language"), "en");
}

TEST_F(ZorvikAppHandOvers, AbsentAudioManagerOrUnrequestedVideosAreNotCalled) {
    ProvideAll();
    // The hook is set but yields null, which differs from an unset hook: the app skips the audio
    // calls without logging that a module is missing.
    ShellHandOvers::Current().audioManager = []() -> AudioHandOver* { return nullptr; };
    Start();
    for (const std::string& line : journal) {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test, and npos means the line does not begin with the prefix.
        EXPECT_EQ(line.rfind("audio.", 0), std::string::npos) << line;
        EXPECT_EQ(line.rfind("simulator.", 0), std::string::npos) << line;
    }
    EXPECT_EQ(capture.Count("ZorvikApp: no "), 0) << "a scene without an audio manager is not a missing module";
}

// One colour setting and the calls it should lead to. An empty list means the hook is not called
// at all. PrintTo lets a failure show the case's name instead of the raw bytes of the struct.
struct RecentTasksCase {
    const char* name;
    const char* appColor;
    std::vector<std::string> calls;
    friend void PrintTo(const RecentTasksCase& c, std::ostream* os) { *os << c.name; }
};

// Uses WithParamInterface because the fixture already derives from testing::Test; TestWithParam
// would bring in that base a second time.
class ZorvikAppRecentTasks : public ZorvikAppHandOvers, public testing::WithParamInterface<RecentTasksCase> {};

TEST_P(ZorvikAppRecentTasks, ColourDecidesTheCall) {
    // Only this hook is set, so the other subsystems are still logged as missing. That is why the
    // check at the end counts the bridge's message alone and not the shared prefix.
    ShellHandOvers::Current().recentTasks = [this](const std::string&, uint32_t argb) {
        char colour[16];
        std::snprintf(colour, sizeof colour, "%08X", argb);
        journal.push_back(colour);
    };
    Start({{"appColor", GetParam().appColor}});
    // Removes the two lines RecordingApp adds on its own, leaving just the colours to compare with
    // the expected calls.
    std::erase(journal, "app.FirstTimeSpecificInitialization");
    std::erase(journal, "app.GetFadeSceneTransitions");
    EXPECT_EQ(journal, GetParam().calls);
    EXPECT_EQ(capture.Count("no Android bridge"), 0);
}

// An empty colour makes no call. "12" is too short to be read as a colour and still makes a call,
// with opaque black, FF000000. Six digits are kept and put behind an alpha of FF, so "2A7FB8"
// arrives as FF2A7FB8.
INSTANTIATE_TEST_SUITE_P(Cases, ZorvikAppRecentTasks,
                         testing::Values(RecentTasksCase{"EmptyLeavesTheEntryAlone", "", {}},
                                         RecentTasksCase{"ShortGivesBlack", "12", {"FF000000"}},
                                         RecentTasksCase{"SixDigits", "2A7FB8", {"FF2A7FB8"}}),
                         [](const testing::TestParamInfo<RecentTasksCase>& paramInfo) {
                             return std::string(paramInfo.param.name);
                         });

TEST_F(ZorvikAppHandOvers, FailingRecentTasksCallIsSwallowed) {
    ShellHandOvers::Current().recentTasks = [](const std::string&, uint32_t) {
        throw std::runtime_error("no activity");
    };
    Start();
    EXPECT_TRUE(RecordingApp::Instance()->IsInitialized());
    EXPECT_EQ(shell.world.Prefs().GetInt("misc/numappstarts"), 1) << "the initialisation went on";
    // Looks for the exception's own text, since the hooks left unset in this test do produce log
    // lines.
    EXPECT_EQ(capture.Count("no activity"), 0) << "nothing is logged";
}

TEST_F(ZorvikAppHandOvers, DesktopWithoutColourLogsNoBridgeLine) {
    Start({{"appColor", ""}});
    EXPECT_EQ(capture.Count("no Android bridge"), 0) << "an empty colour stops before the bridge is needed";
}

}  // namespace
