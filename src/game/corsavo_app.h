// The game's application object: the game's answers to the shell's virtual
// operations, and the records of every level (best times, stars, which levels
// are playable, tutorial flags). One lives per process, on the "App" object of
// the first scene; game code reaches it through CorsavoApp::Instance().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component_registry.h"
#include "game/all_level_statistics.h"
#include "game/level_statistics.h"
#include "game/level_time.h"
#include "shell/zorvik_app.h"

class CorsavoApp : public ZorvikApp {
public:
    static constexpr int NUM_LEVELS = 24;
    static constexpr std::string_view APP_COLOR = "31ACD6";
    static constexpr std::string_view APP_URL_PART = "corsavo";
    /// The game's Android application id, a setting of the build: a
    /// placeholder in a reserved domain until the store identity is configured.
    static constexpr std::string_view ANDROID_PACKAGE_NAME = "invalid.publisher.corsavo";
    static constexpr int PRIVACY_POLICY_VERSION = 1;
    /// The about screen's block of the font the game adds to the shell's.
    static constexpr std::string_view LUCKIEST_GUY_FONT_BLOCK = "· Luckiest Guy font";
    /// The font's copyright line, as its name table and assets/fonts/README.md state it.
    static constexpr std::string_view LUCKIEST_GUY_COPYRIGHT =
        "Copyright (c) 2010 by Brian J. Bonislawsky DBA Astigmatic (AOETI). All rights reserved.";

    /// The application object when it is a CorsavoApp, otherwise nullptr.
    static CorsavoApp* Instance() { return dynamic_cast<CorsavoApp*>(ZorvikApp::Instance()); }

    // Level records. They live for the process, not with the application
    // object, and are created by its first-time initialisation; before that
    // every operation below answers as the text beside it says.

    /// "levelstatistics/" and the index with at least three digits ("levelstatistics/004").
    static std::string GetLevelStatisticsKey(int levelIndex);
    /// `levelKey` + "/besttime".
    static std::string GetBestTimeKey(const std::string& levelKey);
    /// "settings/tutorialseen/" and the index with at least three digits.
    static std::string GetTutorialSeenKey(int levelIndex);
    /// A copy of the level's record, sharing its best-time object; later runs do
    /// not change the copy. Without records, or for an index outside
    /// 0..NUM_LEVELS-1, an error is logged and the answer is a record that is not clear.
    static LevelStatistics GetLevelStatistics(int levelIndex);
    /// Called when a level is cleared: `starsJustNow` gets this run's stars, and
    /// the run becomes the level's best time (stored at once) unless the best is
    /// faster. Without records, or for an index outside 0..NUM_LEVELS-1, an error
    /// is logged, `starsJustNow` is 0 and nothing is stored. `newTime` must not be null.
    static void UpdateLevelStatistics(int levelIndex, std::shared_ptr<LevelTime> newTime, int& starsJustNow);
    /// The lowest level index that is not clear, or the last level when all
    /// before it are; the last level without records.
    static int GetHighestPlayableLevelIndex();
    /// True only when the level's flag holds exactly "yes".
    static bool IsTutorialSeen(int levelIndex);
    /// Stores "yes" or "no" at once.
    static void SetTutorialSeen(int levelIndex, bool seen = true);
    /// Forgets the process's records, as before the first initialisation; tests only.
    static void ResetLevelStatisticsForTests() { allLevelStatistics.reset(); }

    // Virtual operations, in the shell's slot order; the rest keep the shell's defaults.
    /// Both are "": the game shares nothing.
    void GetShareInfo(const std::string& result, std::string& shareText, std::string& appName) const override;
    /// The shell's standard list with the game's thanks ("" in every
    /// language) and the Luckiest Guy font with its licence as the extra block.
    std::vector<AboutBlock> GetAppAboutBlocks() const override;
    /// The about screen is reached from the settings screen.
    std::string GetSceneToReturnFromAbout() const override;
    /// The game's own text of `id` in English or Spanish, "" when it has none.
    std::string GetAppText(const std::string& id) const override;
    void GetFeedbackInfo(std::string& idTextMainDescription) const override { idTextMainDescription.clear(); }
    std::string GetAppUrlPart() const override { return std::string(APP_URL_PART); }
    int32_t GetCurrentPrivacyPolicyVersion() const override { return PRIVACY_POLICY_VERSION; }
    bool HasBackgroundMusic() const override { return true; }
    /// Creates the records of all levels and reads them from the preference store.
    void FirstTimeSpecificInitialization() override;
    std::string GetAndroidPackageName() const override { return std::string(ANDROID_PACKAGE_NAME); }
    std::string GetAppColor() const override { return std::string(APP_COLOR); }

    static void Describe(engine::TypeBuilder<CorsavoApp>& type) { ZorvikApp::Describe(type); }

private:
    static constexpr std::string_view LEVELSTATISTICS = "levelstatistics";
    static constexpr std::string_view BESTTIME = "besttime";
    static constexpr std::string_view ROUTE_TUTORIALSEEN = "settings/tutorialseen";

    /// The records of the level, or nullptr with an error logged.
    static AllLevelStatistics* RecordsFor(int levelIndex);

    /// The one collection of the process; nullptr until the first-time initialisation.
    static inline std::unique_ptr<AllLevelStatistics> allLevelStatistics;
};
