/*
 * Compares, formats and stores a run's time, kept as whole milliseconds throughout; only the
 * display text drops the fraction.
 */
#include "game/level_time.h"

#include "engine/core/pref_store.h"
#include "engine/core/world.h"

bool LevelTime::IsBetterOrEqualThan(int seconds) const {
    // 64 bits: a threshold of more than 24 days of seconds must not wrap.
    return static_cast<int64_t>(seconds) * 1000 >= milliseconds;
}

// Division truncates: 65900 ms gives 65 whole seconds, less 60 for the full minute, hence "1'
// 5''". At 59999 ms the minute part is still left out.
std::string LevelTime::AsString() const {
    const int32_t wholeSeconds = milliseconds / 1000;
    const int32_t seconds = wholeSeconds - 60 * (wholeSeconds / 60);
    if (milliseconds >= 60000 || milliseconds <= -60000) {
        return std::to_string(milliseconds / 60000) + "' " + std::to_string(seconds) + "''";
    }
    return std::to_string(seconds) + "''";
}

void LevelTime::Save(const std::string& key) const { engine::World::Current().Prefs().SetInt(key, milliseconds); }

bool LevelTime::Load(const std::string& key) {
    milliseconds = engine::World::Current().Prefs().GetInt(key, 0);
    return milliseconds > 0;
}
