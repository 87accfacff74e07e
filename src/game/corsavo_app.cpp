/*
 * Holds the process's level records and gives the game's answers to the shell. The first-time
 * initialisation creates and loads the records; the static record operations then go through
 * RecordsFor, which turns absent records or a bad index into a logged error and a null. Tutorial
 * flags take another path: they are read from and written to the current world's preferences
 * directly, so they work before the records exist.
 */
#include "game/corsavo_app.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/pref_store.h"
#include "engine/core/world.h"
#include "game/app_text_provider.h"
#include "game/scenes.h"
#include "texts/text_provider.h"

namespace {

/// The index with at least three digits, zero-padded.
std::string ThreeDigits(int levelIndex) {
    // Three is a minimum width, not a limit: 4 gives "004" and 1000 gives "1000". The buffer holds
    // any 32-bit index, the longest being 11 characters with its sign, plus the terminator.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", levelIndex);
    return digits;
}

constexpr const char* NO_RECORDS = "No level statistics created";

}  // namespace

// --- Level records --------------------------------------------------------

std::string CorsavoApp::GetLevelStatisticsKey(int levelIndex) {
    return std::string(LEVELSTATISTICS) + std::string(SEPARATOR) + ThreeDigits(levelIndex);
}

std::string CorsavoApp::GetBestTimeKey(const std::string& levelKey) {
    // For level 4 the full key is "levelstatistics/004/besttime".
    return levelKey + std::string(SEPARATOR) + std::string(BESTTIME);
}

std::string CorsavoApp::GetTutorialSeenKey(int levelIndex) {
    return std::string(ROUTE_TUTORIALSEEN) + std::string(SEPARATOR) + ThreeDigits(levelIndex);
}

// Answers the whole collection, not one record: a non-null result means that levelIndex may be
// used with it.
AllLevelStatistics* CorsavoApp::RecordsFor(int levelIndex) {
    if (allLevelStatistics == nullptr) {
        engine::Log::Error(NO_RECORDS);
        return nullptr;
    }
    // The index comes from a scene's name; a level scene without a record must
    // not take the game down.
    if (levelIndex < 0 || levelIndex >= allLevelStatistics->Count()) {
        engine::Log::Error("CorsavoApp: no level statistics for level " + std::to_string(levelIndex));
        return nullptr;
    }
    return allLevelStatistics.get();
}

LevelStatistics CorsavoApp::GetLevelStatistics(int levelIndex) {
    AllLevelStatistics* records = RecordsFor(levelIndex);
    return records != nullptr ? records->GetAt(levelIndex) : LevelStatistics();
}

void CorsavoApp::UpdateLevelStatistics(int levelIndex, std::shared_ptr<LevelTime> newTime, int& starsJustNow) {
    AllLevelStatistics* records = RecordsFor(levelIndex);
    if (records == nullptr) {
        starsJustNow = 0;
        return;
    }
    records->Update(levelIndex, std::move(newTime), starsJustNow);
}

int CorsavoApp::GetHighestPlayableLevelIndex() {
    // Without records no level is held back, unlike in RecordsFor, and nothing is logged.
    if (allLevelStatistics == nullptr) return NUM_LEVELS - 1;
    // The first gap stops the unlocking: a cleared level beyond it opens nothing.
    for (int i = 0; i < NUM_LEVELS - 1; ++i) {
        // With levels 0, 1 and 3 clear the answer is 2. The loop leaves out the last level, since
        // the answer is the same whether or not that one is clear.
        if (!allLevelStatistics->GetAt(i).IsClear()) return i;
    }
    return NUM_LEVELS - 1;
}

bool CorsavoApp::IsTutorialSeen(int levelIndex) {
    // A flag that was never stored reads as NO, so the tutorial counts as unseen.
    return engine::World::Current().Prefs().GetString(GetTutorialSeenKey(levelIndex), NO) == YES;
}

void CorsavoApp::SetTutorialSeen(int levelIndex, bool seen) {
    engine::World::Current().Prefs().SetString(GetTutorialSeenKey(levelIndex), seen ? YES : NO);
}

// --- Virtual operations ---------------------------------------------------

void CorsavoApp::GetShareInfo(const std::string& result, std::string& shareText, std::string& appName) const {
    (void)result;
    // Both strings belong to the caller and may hold earlier text, so they are emptied explicitly.
    shareText.clear();
    appName.clear();
}

std::vector<AboutBlock> CorsavoApp::GetAppAboutBlocks() const {
    std::vector<AboutBlock> extra{
        AboutBlock(std::string(LUCKIEST_GUY_FONT_BLOCK),
                   TextProvider::GetApache20LicenseText(std::string(LUCKIEST_GUY_COPYRIGHT)))};
    return TextProvider::GetAboutBlocks(TextProvider::GetText("AppName"), TextProvider::GetText("AboutThanks"), extra);
}

std::string CorsavoApp::GetSceneToReturnFromAbout() const { return Scenes::SETTINGS; }

std::string CorsavoApp::GetAppText(const std::string& id) const { return AppTextProvider::GetAppSpecificText(id); }

void CorsavoApp::FirstTimeSpecificInitialization() {
    // The collection must exist before it can load. A repeated call drops the records in memory
    // and reads them again from the preferences.
    allLevelStatistics = std::make_unique<AllLevelStatistics>(NUM_LEVELS);
    allLevelStatistics->LoadFromPreferences();
}
