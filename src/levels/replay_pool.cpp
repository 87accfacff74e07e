/*
 * Plays runs of one level in forked worker processes, each joined to the pool by its own socket
 * pair, and falls back to this process when there are none. Submit files a request under a ticket
 * and queues it, Dispatch sends queued runs to idle workers, and Collect files their answers. Take
 * brings a ticket to its result and replays it here if the limit it was played with does not suit
 * the limit now asked. A worker has one run at a time, and a dropped run keeps its worker busy
 * until the answer has been read.
 */
#include "levels/replay_pool.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

// What goes to a worker: RUN, the limit, the number of taps, then the taps;
// or STOP, while it plays a run that is no longer wanted.
constexpr char RUN = 'R';
constexpr char STOP = 'S';

// Header and answer cross the socket as raw memory. That works because both ends are forks of one
// program and so share the layout.
struct RunHeader {
    double maxSeconds;
    uint32_t taps;
};

// What comes back: the run without its route, which the search never asks for.
struct RunAnswer {
    int32_t end;
    int32_t milliseconds;
    int32_t hitMilliseconds;
    int32_t stars;
    int32_t tapsDone;
    int32_t openingFrames;
    int32_t progressMilliseconds;
    int32_t frames;
    double progress;
};

// The socket may take only part of the data, so the loop goes on from where it stopped.
// MSG_NOSIGNAL turns a write to a dead worker into a false result; without it SIGPIPE would by
// default end the whole process.
bool SendAll(int fd, const void* data, size_t size) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = send(fd, at, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Blocks until all bytes are there. A closed other end gives 0 and so false, even when part of the
// data had already come.
bool ReceiveAll(int fd, void* data, size_t size) {
    char* at = static_cast<char*>(data);
    while (size > 0) {
        ssize_t n = recv(fd, at, size, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The values are matched to RunAnswer by position. Seven of the neighbours are whole numbers, so a
// changed order would still compile and mix them up.
RunAnswer ToAnswer(const LevelRun& run) {
    return {static_cast<int32_t>(run.end),
            run.milliseconds,
            run.hitMilliseconds,
            run.stars,
            run.tapsDone,
            run.openingFrames,
            run.progressMilliseconds,
            run.frames,
            run.progress};
}

// The route stays empty, since it never crosses the socket.
LevelRun FromAnswer(const RunAnswer& answer) {
    LevelRun run;
    run.end = static_cast<GameState>(answer.end);
    run.milliseconds = answer.milliseconds;
    run.hitMilliseconds = answer.hitMilliseconds;
    run.stars = answer.stars;
    run.tapsDone = answer.tapsDone;
    run.openingFrames = answer.openingFrames;
    run.progressMilliseconds = answer.progressMilliseconds;
    run.frames = answer.frames;
    run.progress = answer.progress;
    return run;
}

// A worker's life: play what comes, answer, until the other end closes. A run
// is answered even when it was stopped; the pool throws that answer away.
[[noreturn]] void Serve(LevelPlayer& player, const std::string& level, int fd) {
    for (;;) {
        char kind = 0;
        // _exit leaves without the exit handlers and stream flushes that the child copied from the
        // parent, which would otherwise run a second time.
        if (!ReceiveAll(fd, &kind, 1)) _exit(0);
        if (kind != RUN) continue;  // a stop that came after its run was answered
        RunHeader header{};
        if (!ReceiveAll(fd, &header, sizeof header)) _exit(0);
        std::vector<double> taps(header.taps);
        if (!taps.empty() && !ReceiveAll(fd, taps.data(), taps.size() * sizeof(double))) _exit(0);
        LevelPlayer::Options options;
        options.maxSeconds = header.maxSeconds;
        // Nothing but a stop comes while a run plays; the end of the socket stops it too.
        options.stop = [fd] {
            // A timeout of 0 makes this a glance that does not hold up the run. Reading the byte
            // takes the stop out of the stream; a closed socket also counts as readable, recv then
            // gives 0, and the run ends just the same.
            pollfd ready{fd, POLLIN, 0};
            if (poll(&ready, 1, 0) <= 0) return false;
            char stop = 0;
            (void)recv(fd, &stop, 1, 0);
            return true;
        };
        RunAnswer answer = ToAnswer(player.Play(level, taps, options));
        if (!SendAll(fd, &answer, sizeof answer)) _exit(0);
    }
}

}  // namespace

ReplayPool::ReplayPool(LevelPlayer& player, std::string level, int workers)
    : player(player), level(std::move(level)), workers(std::max(1, workers)) {}

ReplayPool::~ReplayPool() { StopWorkers(); }

// The flag is set before anything can fail, so a failed start is not tried again by the next
// Submit. When a socket pair or a fork cannot be had, the pool goes on with the workers it already
// has.
void ReplayPool::StartWorkers() {
    started = true;
    if (workers <= 1) return;
    for (int i = 0; i < workers; ++i) {
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) break;
        pid_t pid = fork();
        if (pid < 0) {
            close(fds[0]);
            close(fds[1]);
            break;
        }
        if (pid == 0) {
            // The earlier workers' ends stay with the parent alone, so that
            // each worker sees its end close when the parent closes it.
            for (const Worker& other : pool) close(other.fd);
            // The child must let go of the parent's end, or its own copy would keep the socket
            // open and it would never see the parent close it.
            close(fds[0]);
            Serve(player, level, fds[1]);
        }
        // With the child's end held by the child alone, its death shows here as a closed socket.
        // Later forks do not inherit it either.
        close(fds[1]);
        Worker worker;
        worker.pid = pid;
        worker.fd = fds[0];
        pool.push_back(worker);
    }
}

void ReplayPool::StopWorkers() {
    for (Worker& worker : pool) {
        if (worker.pid < 0) continue;
        // A worker still playing a run nobody wants need not finish it.
        if (worker.busy) kill(worker.pid, SIGKILL);
        // Closing must come before waiting: an idle worker sits in recv and leaves only when its
        // socket closes, so waitpid would otherwise hang.
        close(worker.fd);
        waitpid(worker.pid, nullptr, 0);
        worker.pid = -1;
    }
    pool.clear();
}

bool ReplayPool::Parallel() const {
    return std::any_of(pool.begin(), pool.end(), [](const Worker& w) { return w.pid >= 0; });
}

std::vector<pid_t> ReplayPool::WorkerProcesses() const {
    std::vector<pid_t> pids;
    for (const Worker& worker : pool) {
        if (worker.pid >= 0) pids.push_back(worker.pid);
    }
    return pids;
}

// With workers the run may start at once. Without them the request is only kept, and is played
// when Take asks for it.
ReplayPool::Ticket ReplayPool::Submit(const std::vector<double>& taps, double maxSeconds) {
    if (!started) StartWorkers();
    Ticket ticket = next++;
    Request& request = requests[ticket];
    request.taps = taps;
    request.maxSeconds = maxSeconds;
    if (Parallel()) {
        waiting.push_back(ticket);
        Dispatch(nullptr);
    }
    return ticket;
}

// Runs already sent keep the limit they were sent with, and Take checks that one. Without workers
// the queue is empty and this changes nothing, as Take then plays with its own limit.
void ReplayPool::LowerLimits(double maxSeconds) {
    for (Ticket ticket : waiting) {
        Request& request = requests[ticket];
        request.maxSeconds = std::min(request.maxSeconds, maxSeconds);
    }
}

// Gives each idle worker one run from the front of the queue. A ticket in first jumps the queue
// for the first idle worker; once it has been sent it is no longer found, and the others take the
// front again.
void ReplayPool::Dispatch(const Ticket* first) {
    for (Worker& worker : pool) {
        if (worker.pid < 0 || worker.busy || waiting.empty()) continue;
        auto chosen = waiting.begin();
        if (first != nullptr) {
            auto found = std::find(waiting.begin(), waiting.end(), *first);
            if (found != waiting.end()) chosen = found;
        }
        Ticket ticket = *chosen;
        Request& request = requests[ticket];
        RunHeader header{request.maxSeconds, static_cast<uint32_t>(request.taps.size())};
        if (!SendAll(worker.fd, &RUN, 1) || !SendAll(worker.fd, &header, sizeof header) ||
            (!request.taps.empty() && !SendAll(worker.fd, request.taps.data(), request.taps.size() * sizeof(double)))) {
            // The ticket is still in the queue at this point and the worker is not yet busy, so
            // LoseWorker does not queue it a second time.
            LoseWorker(worker);
            continue;
        }
        waiting.erase(chosen);
        // The place in pool is kept as a number, so workers must keep their slots while requests
        // are open. Lost ones are therefore only marked with a pid of -1.
        request.worker = static_cast<int>(&worker - pool.data());
        request.playedMaxSeconds = request.maxSeconds;
        worker.busy = true;
        worker.ticket = ticket;
        worker.dropped = false;
    }
}

// Reads the answers that have come from busy workers. With wait set it sleeps until at least one
// of them has something to read; with no busy worker it returns at once.
void ReplayPool::Collect(bool wait) {
    std::vector<pollfd> fds;
    std::vector<Worker*> polled;
    for (Worker& worker : pool) {
        if (worker.pid < 0 || !worker.busy) continue;
        fds.push_back({worker.fd, POLLIN, 0});
        polled.push_back(&worker);
    }
    if (fds.empty()) return;
    while (poll(fds.data(), fds.size(), wait ? -1 : 0) < 0) {
        if (errno != EINTR) {
            for (Worker* worker : polled) LoseWorker(*worker);
            return;
        }
    }
    for (size_t i = 0; i < fds.size(); ++i) {
        // A worker that died also has its revents set; the failed read below then tells it from an
        // answer.
        if (fds[i].revents == 0) continue;
        Worker& worker = *polled[i];
        RunAnswer answer{};
        if (!ReceiveAll(worker.fd, &answer, sizeof answer)) {
            LoseWorker(worker);
            continue;
        }
        worker.busy = false;
        ++workerRuns;
        // The request of a dropped run has been erased, and looking it up with [] would bring an
        // empty one back to life.
        if (worker.dropped) continue;
        Request& request = requests[worker.ticket];
        request.run = FromAnswer(answer);
        request.done = true;
        request.worker = -1;
    }
}

// The kill makes sure that waitpid returns even when the worker is still in the middle of a run.
void ReplayPool::LoseWorker(Worker& worker) {
    close(worker.fd);
    kill(worker.pid, SIGKILL);
    waitpid(worker.pid, nullptr, 0);
    worker.pid = -1;
    // Its run goes back to the front of the queue, for another worker or for here.
    if (worker.busy && !worker.dropped) {
        requests[worker.ticket].worker = -1;
        waiting.push_front(worker.ticket);
    }
    worker.busy = false;
}

LevelRun ReplayPool::PlayHere(const std::vector<double>& taps, double maxSeconds) {
    LevelPlayer::Options options;
    options.maxSeconds = maxSeconds;
    return player.Play(level, taps, options);
}

// Blocks until the run is known and uses up the ticket. Each round pushes this ticket forward,
// collects answers and gives freed workers new runs; if the last worker is lost on the way, the
// next round plays the run here.
LevelRun ReplayPool::Take(Ticket ticket, double maxSeconds) {
    auto found = requests.find(ticket);
    if (found == requests.end()) return PlayHere({}, maxSeconds);  // not a ticket of this pool
    Request& request = found->second;
    while (!request.done) {
        if (!Parallel()) {
            // Alone (or every worker lost): the run is played now, with the limit as it stands.
            request.run = PlayHere(request.taps, maxSeconds);
            request.playedMaxSeconds = maxSeconds;
            request.done = true;
            break;
        }
        // Only a run not yet sent can still take a lower limit.
        if (request.worker < 0) request.maxSeconds = std::min(request.maxSeconds, maxSeconds);
        Dispatch(&ticket);
        Collect();
        Dispatch(nullptr);
    }
    // A copy, because Drop erases the request before the return.
    LevelRun run = request.run;
    // A run sent with 60 s that ended at 50 s does not answer a Take with 45 s, so it is played
    // again here; one that ended at 20 s serves both limits.
    if (!LevelPlayer::SameUnderLimit(run, request.playedMaxSeconds, maxSeconds)) {
        run = PlayHere(request.taps, maxSeconds);
        ++replayed;
    }
    Drop(ticket);
    return run;
}

// Looks without waiting for a run to end. It is false whenever no worker is alive, even for a
// finished run, which Take can still hand out.
bool ReplayPool::Ready(Ticket ticket) {
    auto found = requests.find(ticket);
    if (found == requests.end() || !Parallel()) return false;
    if (!found->second.done) {
        Collect(false);
        Dispatch(nullptr);
    }
    return found->second.done;
}

// True only while a worker has the run: the number goes back to -1 when the answer is filed or the
// worker is lost.
bool ReplayPool::Started(Ticket ticket) const {
    auto found = requests.find(ticket);
    return found != requests.end() && found->second.worker >= 0;
}

// Going backwards while pushing to the front keeps the order of wanted: with 5, 7, 9 queued and 7,
// 9 wanted, the queue becomes 9, 5, 7 and then 7, 9, 5. True does not mean that a wanted run is
// done, as the answer may belong to another.
bool ReplayPool::WaitAny(const std::vector<Ticket>& wanted) {
    if (!Parallel()) return false;
    for (auto ticket = wanted.rbegin(); ticket != wanted.rend(); ++ticket) {
        auto queued = std::find(waiting.begin(), waiting.end(), *ticket);
        if (queued == waiting.end()) continue;
        waiting.erase(queued);
        waiting.push_front(*ticket);
    }
    Dispatch(nullptr);
    Collect();
    Dispatch(nullptr);
    return true;
}

void ReplayPool::StopRun(Worker& worker) {
    if (worker.dropped) return;
    worker.dropped = true;
    // The answer still comes, and frees the worker; a failed send shows when it is read.
    (void)SendAll(worker.fd, &STOP, 1);
}

// Handles a ticket in any state: being played, queued or done. An unknown ticket is ignored, so
// dropping twice does nothing more.
void ReplayPool::Drop(Ticket ticket) {
    auto found = requests.find(ticket);
    if (found == requests.end()) return;
    if (found->second.worker >= 0) StopRun(pool[static_cast<size_t>(found->second.worker)]);
    auto queued = std::find(waiting.begin(), waiting.end(), ticket);
    if (queued != waiting.end()) waiting.erase(queued);
    requests.erase(found);
}

// The workers live on for later Submits. Those still playing are marked as dropped before the
// requests go, so their late answers are not filed.
void ReplayPool::DropAll() {
    for (auto& [ticket, request] : requests) {
        if (request.worker >= 0) StopRun(pool[static_cast<size_t>(request.worker)]);
    }
    requests.clear();
    waiting.clear();
}
