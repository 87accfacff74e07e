// Frame time, scaled game time, real time since start and the time scale.
// The world advances it once per frame; headless runs feed it a fixed step so
// every run is the same.
#pragma once

#include "engine/frame_order.h"

namespace engine {

class Clock {
public:
    /// Seconds of scaled time the current frame covers.
    float DeltaTime() const { return static_cast<float>(deltaTime); }
    /// Seconds of real time the current frame covers.
    float UnscaledDeltaTime() const { return static_cast<float>(unscaledDelta); }
    float FixedDeltaTime() const { return FIXED_STEP; }
    /// Scaled seconds since start.
    double Time() const { return time; }
    /// Real seconds since start, whatever the time scale.
    double RealTimeSinceStart() const { return realTime; }
    float TimeScale() const { return timeScale; }
    /// Negative values are taken as 0.
    void SetTimeScale(float value) { timeScale = value < 0 ? 0 : value; }
    /// Number of the current frame; 0 before the first.
    long FrameCount() const { return frame; }

    /// Starts the next frame, which covers `realSeconds`.
    void Advance(double realSeconds) {
        if (realSeconds < 0) realSeconds = 0;
        unscaledDelta = realSeconds;
        deltaTime = realSeconds * timeScale;
        realTime += realSeconds;
        time += deltaTime;
        ++frame;
    }

private:
    double deltaTime = 0;
    double unscaledDelta = 0;
    double time = 0;
    double realTime = 0;
    float timeScale = 1;
    long frame = 0;
};

}  // namespace engine
