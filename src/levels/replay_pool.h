// Plays runs of one level in worker processes, so that a search can have many
// candidate runs under way at once. Each worker is a fork of the process with
// its own copy of the LevelPlayer; a world is not shared across threads.
// The solver submits the runs it may need, in the order it will read them,
// and takes each result when it comes to it; what it no longer needs it drops.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "levels/level_play.h"

class ReplayPool {
public:
    using Ticket = size_t;

    /// Keeps a reference to `player`, which plays the runs itself when
    /// `workers` is 1 or less, and whose process the workers are forked from
    /// at the first submitted run.
    ReplayPool(LevelPlayer& player, std::string level, int workers);
    /// Ends the workers and waits for them.
    ~ReplayPool();
    ReplayPool(const ReplayPool&) = delete;
    ReplayPool& operator=(const ReplayPool&) = delete;

    int Workers() const { return workers; }

    /// Asks for a run of `taps` that stops after `maxSeconds` of the stopwatch.
    /// With workers it starts as soon as one is free; alone, it waits for Take.
    Ticket Submit(const std::vector<double>& taps, double maxSeconds);
    /// Lowers the limit of every submitted run that has not started yet to
    /// `maxSeconds`, when it is higher.
    void LowerLimits(double maxSeconds);
    /// The run of `ticket` as the limit `maxSeconds` gives it (at most the
    /// submitted limit); it is played again, here, when a run played with a
    /// higher limit could differ. The ticket is then done.
    LevelRun Take(Ticket ticket, double maxSeconds);
    /// Whether the run of `ticket` has come back from a worker, so that Take
    /// would not wait for it; the answers already in are read without waiting.
    /// Always false alone, where runs are played only when taken.
    bool Ready(Ticket ticket);
    /// Moves the runs of `wanted` that wait for a worker to the front of the
    /// queue, in that order, and waits until some worker answers. Alone, it
    /// answers false at once: there the runs are played only when taken.
    bool WaitAny(const std::vector<Ticket>& wanted);
    /// Forgets a run that will not be taken; one already started is stopped.
    void Drop(Ticket ticket);
    /// Drops every run submitted and not taken.
    void DropAll();

    /// Runs played in the workers, and runs played again here; for the tests.
    int WorkerRuns() const { return workerRuns; }
    int Replayed() const { return replayed; }
    /// The workers' process ids, once started; for the tests.
    std::vector<pid_t> WorkerProcesses() const;
    /// Whether the run of `ticket` has been handed to a worker; for the tests.
    bool Started(Ticket ticket) const;

private:
    struct Request {
        std::vector<double> taps;
        double maxSeconds = 0;
        int worker = -1;  // the worker playing it; -1 while it waits
        bool done = false;
        double playedMaxSeconds = 0;
        LevelRun run;
    };
    struct Worker {
        pid_t pid = -1;  // -1 once lost
        int fd = -1;     // one end of a socket pair; the worker holds the other
        bool busy = false;
        Ticket ticket = 0;
        bool dropped = false;  // its run is no longer wanted
    };

    void StartWorkers();
    void StopWorkers();
    // Whether any worker is left to play runs.
    bool Parallel() const;
    // Hands waiting runs to free workers, `first` before the others.
    void Dispatch(const Ticket* first);
    // Reads the answers of busy workers; waits for at least one unless `wait` is false.
    void Collect(bool wait = true);
    void LoseWorker(Worker& worker);
    // Tells `worker` that the run it plays is no longer wanted.
    void StopRun(Worker& worker);
    LevelRun PlayHere(const std::vector<double>& taps, double maxSeconds);

    LevelPlayer& player;
    std::string level;
    int workers;
    bool started = false;
    std::vector<Worker> pool;
    Ticket next = 0;
    std::map<Ticket, Request> requests;
    std::deque<Ticket> waiting;  // submitted, not yet handed to a worker, in order
    int workerRuns = 0;
    int replayed = 0;
};
