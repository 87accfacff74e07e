#include "game/stopwatch.h"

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
    return static_cast<int32_t>(seconds * 1000);
}
