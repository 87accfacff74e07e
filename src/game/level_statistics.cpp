/*
 * Turns a level's best time into stars and moves that time to and from the preference store. Both
 * star counts end in the same threshold comparison against StarInfo, and both storage methods
 * derive the same best-time key, so what one writes the other finds.
 */
#include "game/level_statistics.h"

#include "engine/core/pref_store.h"
#include "engine/core/world.h"
#include "game/corsavo_app.h"
#include "game/star_info.h"

int LevelStatistics::GetNumStars(int levelIndex) const {
    if (bestTime == nullptr) return 0;
    return GetNumStars(*bestTime, levelIndex, true);
}

int LevelStatistics::GetNumStars(const LevelTime& time, int levelIndex, bool checkClearLevel) const {
    if (checkClearLevel && !IsClear()) return 0;
    int seconds2Stars = 0;
    int seconds3Stars = 0;
    StarInfo::GetLevelTimes(levelIndex, seconds2Stars, seconds3Stars);
    // Each threshold carries one extra second: on level 0 (three stars within
    // 6 s) a run of exactly 7000 ms still earns three.
    if (time.IsBetterOrEqualThan(seconds3Stars + 1)) return 3;
    if (time.IsBetterOrEqualThan(seconds2Stars + 1)) return 2;
    return 1;
}

void LevelStatistics::LoadFromKey(const std::string& keyLevel) {
    const std::string bestKey = CorsavoApp::GetBestTimeKey(keyLevel);
    if (!engine::World::Current().Prefs().HasKey(bestKey)) return;
    bestTime = std::make_shared<LevelTime>();
    // Dropping the object keeps IsClear() false for a stored value that is not a real time.
    if (!bestTime->Load(bestKey)) bestTime = nullptr;
}

void LevelStatistics::SaveToKey(const std::string& keyLevel) const {
    if (bestTime != nullptr) bestTime->Save(CorsavoApp::GetBestTimeKey(keyLevel));
}
