// The application object's settings and start counters against a real
// preference file, one world per app start: the version check, the start
// counter, the yes/no settings and the feedback heart.
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/host.h"
#include "engine/core/pref_store.h"
#include "shell_test_support.h"
#include "support/temp_dir.h"

namespace {

/// One start of the app: the store opened from the file, a platform reporting
/// `version`, and the first scene run for one frame. Ending it is quitting the app.
class AppRun {
public:
    // The file is what one run hands to the next; the store, the platform and the world are built
    // afresh for each.
    AppRun(const std::string& prefsPath, const std::string& version) : store(engine::PrefStore::Open(prefsPath)) {
        platform.SetVersion(version);
        // The world is held in an optional so that its construction can wait until the platform
        // has its version. It receives plain pointers to the platform and the store, so both must
        // outlive it.
        shell.emplace(engine::World::Config{.host = &platform, .prefs = store.get()});
        shell->Load("Start", {{"objects", {AppObject()}}});
        shell->Frames(1);
    }

    // Goes through the static Instance rather than this run's own world, so only one AppRun may be
    // alive at a time.
    RecordingApp& App() const { return *RecordingApp::Instance(); }
    engine::PrefStore& Store() const { return *store; }

private:
    std::unique_ptr<engine::PrefStore> store;
    engine::Host platform;
    std::optional<ShellWorld> shell;  // goes first, before the store it uses
};

class ZorvikAppSettings : public testing::Test {
protected:
    /// Writes values before any start, as an earlier install would have.
    void Seed(const std::function<void(engine::PrefStore&)>& write) const {
        // The local store is closed when this function returns, before an AppRun opens the same
        // file.
        auto store = engine::PrefStore::Open(path);
        ASSERT_NE(store, nullptr);
        write(*store);
    }

    TempDir dir;
    // Built from dir, so it must be declared after it. All runs within a test share this path,
    // which is how values pass from one start to the next.
    std::string path = dir.Path() + "/prefs.db";
};

TEST_F(ZorvikAppSettings, FirstStartsCountAndRecordTheVersion) {
    {
        // The inner block quits the app at its closing brace, so the second run opens a file that
        // the first has finished with.
        AppRun run(path, "1.0");
        EXPECT_TRUE(run.App().IsInitialized());
        EXPECT_TRUE(run.App().updates.empty()) << "a first install is no update";
        EXPECT_EQ(run.App().NumAppStarts(), 1);
        EXPECT_EQ(run.Store().GetInt("misc/numappstarts"), 1);
        EXPECT_EQ(run.Store().GetString("misc/version"), "1.0");
        EXPECT_EQ(run.App().Version(), "1.0");
    }
    {
        AppRun run(path, "1.0");
        EXPECT_TRUE(run.App().updates.empty()) << "same version";
        EXPECT_EQ(run.App().NumAppStarts(), 2);
        EXPECT_EQ(run.Store().GetInt("misc/numappstarts"), 2);
    }
}

TEST_F(ZorvikAppSettings, UpdateIsDetectedOnceBeforeTheSettingsAreRead) {
    Seed([](engine::PrefStore& s) {
        s.SetString("misc/version", "0.9");
        s.SetInt("misc/numappstarts", 7);
    });
    {
        AppRun run(path, "1.0");
        ASSERT_EQ(run.App().updates.size(), 1u);
        // The entry records the app's state at the moment the update hook ran, which lets the test
        // check the order of steps after the fact: at that point the counter was still 0 rather
        // than the stored 7, and the store still said "0.9".
        const RecordingApp::Update& update = run.App().updates[0];
        EXPECT_EQ(update.oldVersion, "0.9");
        EXPECT_EQ(update.newVersion, "1.0");
        EXPECT_EQ(update.numAppStartsThen, 0) << "the counter was read before the update hook";
        EXPECT_EQ(update.storedVersionThen, "0.9") << "the new version was written before the update hook";
        EXPECT_EQ(run.Store().GetString("misc/version"), "1.0");
        // The seeded 7 plus this start.
        EXPECT_EQ(run.App().NumAppStarts(), 8);
    }
    // The first run has stored "1.0", so the versions now match and the hook stays quiet.
    AppRun again(path, "1.0");
    EXPECT_TRUE(again.App().updates.empty());
}

TEST_F(ZorvikAppSettings, ValuesSetInOneStartAreReadInTheNext) {
    {
        AppRun run(path, "1.0");
        // Nothing is stored yet, and an absent setting reads as enabled.
        EXPECT_TRUE(run.App().SoundEnabled());
        run.App().SetSoundEnabled(false);
        run.App().SetNumExternalAddedSounds(3);
        run.App().SetShowAskFeedback(false);
        EXPECT_EQ(run.Store().GetString("settings/sound"), "no");
        EXPECT_EQ(run.Store().GetString("misc/showaskfeedback"), "no");
    }
    {
        AppRun run(path, "1.0");
        EXPECT_FALSE(run.App().SoundEnabled());
        EXPECT_FALSE(run.App().ShowAskFeedback());
        EXPECT_EQ(run.App().NumExternalAddedSounds(), 3);
        run.App().SetSoundEnabled(true);
        EXPECT_EQ(run.Store().GetString("settings/sound"), "yes");
    }
    AppRun last(path, "1.0");
    EXPECT_TRUE(last.App().SoundEnabled());
}

TEST_F(ZorvikAppSettings, FeedbackHeartShowsFromTheFifthStartUntilFeedbackIsGiven) {
    // Each pass builds and quits a whole app, so the stored counter goes from 1 to 4 and the heart
    // stays hidden. The run after the loop is the fifth start, the first at which it may show.
    for (int start = 1; start <= 4; ++start) {
        AppRun run(path, "1.0");
        EXPECT_FALSE(run.App().ShouldShowFeedbackHeart()) << "start " << start;
    }
    {
        AppRun fifth(path, "1.0");
        EXPECT_TRUE(fifth.App().ShouldShowFeedbackHeart());
        // Takes effect at once in the running app and is also stored, so the sixth start stays
        // without the heart although its count is high enough.
        fifth.App().SetShowAskFeedback(false);
        EXPECT_FALSE(fifth.App().ShouldShowFeedbackHeart());
    }
    AppRun sixth(path, "1.0");
    EXPECT_FALSE(sixth.App().ShouldShowFeedbackHeart());
}

TEST_F(ZorvikAppSettings, LargestStoredCountDoesNotOverflow) {
    Seed([](engine::PrefStore& s) { s.SetInt("misc/numappstarts", std::numeric_limits<int32_t>::max()); });
    AppRun run(path, "1.0");
    // The counter stays at the largest 32-bit value, 2147483647; adding this start to it would
    // overflow a signed integer.
    EXPECT_EQ(run.App().NumAppStarts(), std::numeric_limits<int32_t>::max());
}

// An absent value means the keys are not written at all, which reads as true, unlike an empty
// text, which reads as false.
struct YesNoCase {
    const char* name;
    std::optional<std::string> stored;
    bool enabled;
    friend void PrintTo(const YesNoCase& c, std::ostream* os) { *os << c.name; }
};

class ZorvikAppStoredYesNo : public ZorvikAppSettings, public testing::WithParamInterface<YesNoCase> {};

TEST_P(ZorvikAppStoredYesNo, OnlyExactYesOrAbsenceIsTrue) {
    // The lambda needs no capture because GetParam is a static member. Both yes/no keys get the
    // same value, so one table covers the two settings.
    Seed([](engine::PrefStore& s) {
        if (GetParam().stored) {
            s.SetString("settings/sound", *GetParam().stored);
            s.SetString("misc/showaskfeedback", *GetParam().stored);
        }
        // Makes this the eleventh start, well past the fifth, so the heart depends on the feedback
        // setting alone.
        s.SetInt("misc/numappstarts", 10);
    });
    AppRun run(path, "1.0");
    EXPECT_EQ(run.App().SoundEnabled(), GetParam().enabled);
    EXPECT_EQ(run.App().ShowAskFeedback(), GetParam().enabled);
    EXPECT_EQ(run.App().ShouldShowFeedbackHeart(), GetParam().enabled);
}

INSTANTIATE_TEST_SUITE_P(Cases, ZorvikAppStoredYesNo,
                         testing::Values(YesNoCase{"Absent", std::nullopt, true}, YesNoCase{"Yes", "yes", true},
                                         YesNoCase{"No", "no", false}, YesNoCase{"CapitalNo", "No", false},
                                         YesNoCase{"CapitalYes", "Yes", false}, YesNoCase{"ShoutedYes", "YES", false},
                                         YesNoCase{"Empty", "", false}, YesNoCase{"YesWithSpace", "yes ", false}),
                         [](const testing::TestParamInfo<YesNoCase>& paramInfo) {
                             return std::string(paramInfo.param.name);
                         });

TEST_F(ZorvikAppSettings, AnIntegerUnderAYesNoKeyIsNotYes) {
    // The key exists but holds a number. It is neither treated as absent, which would give true,
    // nor is 1 converted to a yes.
    Seed([](engine::PrefStore& s) { s.SetInt("settings/sound", 1); });
    AppRun run(path, "1.0");
    EXPECT_FALSE(run.App().SoundEnabled());
}

}  // namespace
