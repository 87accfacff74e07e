// Taps on the play field at set times of a run, for scripted plays of a level:
// the command line's --taps, the level tests and the level benchmark. A tap
// lands in the middle of the screen, where the play field is.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {
class World;
}

class TapScript {
public:
    /// `seconds`: stopwatch times of the run, in increasing order.
    explicit TapScript(std::vector<double> seconds = {}) : seconds(std::move(seconds)) {}

    /// Call before each frame: while the level plays, queues the tap that is due.
    void BeforeFrame(engine::World& world);
    /// Starts the script again, for a new run.
    void Rewind() { next = 0; }
    /// Taps queued so far.
    int TapsDone() const { return static_cast<int>(next); }

private:
    std::vector<double> seconds;
    size_t next = 0;
};
