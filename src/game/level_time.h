// A run's completion time in whole milliseconds, with its display text
// (1' 5'', 59''). The level controller makes one when a level is cleared; the
// level records keep the best one and store it in the preference store.
#pragma once

#include <cstdint>
#include <string>

class LevelTime {
public:
    explicit LevelTime(int32_t milliseconds = 0) : milliseconds(milliseconds) {}

    int32_t AsMilliseconds() const { return milliseconds; }
    /// True when the time is at most `seconds` whole seconds.
    bool IsBetterOrEqualThan(int seconds) const;
    /// True when this time is as fast as `otherTime` or faster.
    bool IsBetterOrEqualThan(const LevelTime& otherTime) const { return otherTime.milliseconds >= milliseconds; }
    /// "M' S''" from one minute on, "S''" below it; seconds are those within the minute.
    std::string AsString() const;

    /// Stores the milliseconds as an integer under `key` in the current world's preference store.
    void Save(const std::string& key) const;
    /// Reads the integer under `key` (0 when absent or not an integer); true when it is above 0.
    bool Load(const std::string& key);

private:
    int32_t milliseconds;
};
