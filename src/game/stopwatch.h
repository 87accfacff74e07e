// Times one run of a level in real time since application start, so it keeps
// counting whatever the time scale, and adds up only the time between a start
// or resume and the next pause.
#pragma once

#include <cstdint>
#include <functional>

class Stopwatch {
public:
    /// `now` answers real seconds since application start.
    explicit Stopwatch(std::function<double()> now) : now(std::move(now)) {}

    void Start();
    /// Not guarded against pausing twice; the level never does.
    void Pause();
    void Resume();
    /// Whole milliseconds run, truncated toward zero.
    int32_t GetElapsedMilliseconds() const;
    bool Paused() const { return paused; }

private:
    std::function<double()> now;
    // Double, not float: a float clock reading loses whole milliseconds after a few hours of play.
    double accumulatedTime = 0;
    double timestampLastStartOrResume = 0;
    bool paused = false;
};
