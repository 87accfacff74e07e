#include "game/stopwatch.h"

namespace {
constexpr double TRUNCATION_SLACK_MS = 1e-6;
}  // namespace

void Stopwatch::Start() {
    accumulatedTime = 0;
    timestampLastStartOrResume = now();
    paused = false;
}

void Stopwatch::Pause() {
    accumulatedTime += now() - timestampLastStartOrResume;
    paused = true;
}

void Stopwatch::Resume() {
    timestampLastStartOrResume = now();
    paused = false;
}

int32_t Stopwatch::GetElapsedMilliseconds() const {
    double seconds = accumulatedTime;
    if (!paused) seconds += now() - timestampLastStartOrResume;
    // A hair of slack before truncating: the clock is a sum of frame lengths, and
    // 3.35 s of play must not read 3349 ms because the sum came out a hair short.
    return static_cast<int32_t>(seconds * 1000 + TRUNCATION_SLACK_MS);
}
