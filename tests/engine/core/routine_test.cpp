// Frame-stepped routines: their waits, their order after the frame hooks, and
// their end with the component.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"

using engine::Routine;

namespace {

// Sixty steps of this length make one second of real time, the basis of the frame counts expected
// below.
constexpr double FRAME = 1.0 / 60;

class Host : public engine::Component {
public:
    void OnUpdate() override { ++updates; }
    std::vector<std::string> steps;
    int updates = 0;
};

/// Records its destruction, as the clean-up of a routine's locals.
struct Guard {
    explicit Guard(bool* flag) : flag(flag) {}
    ~Guard() { *flag = true; }
    bool* flag;
};

// Member initialisers run in declaration order; the world must come first.
class RoutineFixture : public testing::Test {
protected:
    engine::World world;
    // The world owns the component and this is only a reference, so a test that destroys the
    // object must not touch host after the step that ends it.
    Host& host = world.CreateObject("Host").AddComponent<Host>();

    // Tests the condition before each step, so the result is the number of steps this call took, 0
    // if it already holds. After limit steps it returns -1 without a last test.
    int StepUntil(const std::function<bool()>& done, int limit = 1000) {
        for (int frames = 0; frames < limit; ++frames) {
            if (done()) return frames;
            world.Step(FRAME);
        }
        return -1;
    }
};

Routine Steps(Host* h) {
    h->steps.push_back("first");
    co_await engine::NextFrame();
    h->steps.push_back("second:" + std::to_string(h->updates));
    co_await engine::NextFrame();
    h->steps.push_back("third:" + std::to_string(h->updates));
}

TEST_F(RoutineFixture, RunsAtOnceThenOncePerFrameAfterTheUpdates) {
    // Leaves updates at 1, so the two resumes below see 2 and 3.
    world.Step(FRAME);  // host started
    auto r = host.StartRoutine(Steps(&host));
    EXPECT_EQ(host.steps, (std::vector<std::string>{"first"}));
    world.Step(FRAME);
    world.Step(FRAME);
    // Each resume sees that frame's update already done.
    EXPECT_EQ(host.steps, (std::vector<std::string>{"first", "second:2", "third:3"}));
    EXPECT_TRUE(!r || r->Finished());
}

Routine WaitScaled(bool* done, double seconds) {
    co_await engine::WaitSeconds(seconds);
    *done = true;
}

Routine WaitReal(bool* done, double seconds) {
    co_await engine::WaitRealSeconds(seconds);
    *done = true;
}

TEST_F(RoutineFixture, ScaledWaitsFollowTheTimeScaleAndRealWaitsDoNot) {
    bool scaled = false;
    bool real = false;
    host.StartRoutine(WaitScaled(&scaled, 1.0));
    host.StartRoutine(WaitReal(&real, 1.0));
    // Set after both waits began, so a scaled wait must follow the scale frame by frame. At 0.5
    // each step adds 1/120 s to it: after the 60 steps that end the real wait it stands at 0.5 s,
    // and 60 more complete it.
    world.Time().SetTimeScale(0.5f);
    EXPECT_EQ(StepUntil([&] { return real; }), 60);
    EXPECT_FALSE(scaled);
    EXPECT_EQ(StepUntil([&] { return scaled; }), 60);

    bool frozen = false;
    world.Time().SetTimeScale(0);
    host.StartRoutine(WaitScaled(&frozen, 0.1));
    EXPECT_EQ(StepUntil([&] { return frozen; }, 120), -1);
}

TEST_F(RoutineFixture, AZeroWaitStillYieldsAFrame) {
    bool done = false;
    host.StartRoutine(WaitScaled(&done, 0));
    EXPECT_FALSE(done);
    world.Step(FRAME);
    EXPECT_TRUE(done);
}

Routine Until(int* counter, const bool* flag) {
    // Captures the pointer and not the value, so each test reads the flag as it is then; the flag
    // must outlive the routine.
    co_await engine::WaitUntil([flag] { return *flag; });
    ++*counter;
}

TEST_F(RoutineFixture, WaitUntilTestsItsConditionEachFrame) {
    bool flag = true;
    int counter = 0;
    host.StartRoutine(Until(&counter, &flag));
    EXPECT_EQ(counter, 0);  // tested first in the next frame, even when already true
    world.Step(FRAME);
    EXPECT_EQ(counter, 1);

    flag = false;
    host.StartRoutine(Until(&counter, &flag));
    for (int i = 0; i < 5; ++i) world.Step(FRAME);
    EXPECT_EQ(counter, 1);
    flag = true;
    world.Step(FRAME);
    EXPECT_EQ(counter, 2);
}

Routine Inner(std::vector<std::string>* log) {
    log->push_back("inner begins");
    co_await engine::WaitSeconds(0.1);
    log->push_back("inner ends");
}

Routine Outer(std::vector<std::string>* log) {
    log->push_back("outer begins");
    // Inner runs at once up to its own first wait, within the StartRoutine call that began Outer,
    // so both first lines are logged before any step.
    co_await Inner(log);
    log->push_back("outer ends");
}

Routine Waiter(std::vector<std::string>* log, engine::RoutineHandle other) {
    co_await engine::WaitFor(other);
    log->push_back("waiter ends");
}

TEST_F(RoutineFixture, ARoutineCanWaitForAnother) {
    std::vector<std::string> log;
    auto outer = host.StartRoutine(Outer(&log));
    host.StartRoutine(Waiter(&log, outer));
    EXPECT_EQ(log, (std::vector<std::string>{"outer begins", "inner begins"}));
    // 0.1 s is about 6 frames, well under 30. The result can be ignored, since a wait that never
    // ends leaves the log short and fails the comparison.
    StepUntil([&] { return log.size() == 5; }, 30);
    EXPECT_EQ(log,
              (std::vector<std::string>{"outer begins", "inner begins", "inner ends", "outer ends", "waiter ends"}));
}

Routine Forever(bool* cleaned) {
    // Lives in the coroutine's frame. The loop has no exit, so the flag is set only when that
    // frame is destroyed from outside.
    Guard guard(cleaned);
    for (;;) co_await engine::NextFrame();
}

TEST_F(RoutineFixture, RoutinesDieWithTheirComponentAndRunTheirCleanUp) {
    bool cleaned = false;
    auto r = host.StartRoutine(Forever(&cleaned));
    world.Step(FRAME);
    world.Destroy(host.Object());
    EXPECT_FALSE(cleaned);  // the component lives until the end of the frame
    world.Step(FRAME);
    EXPECT_TRUE(cleaned);
    EXPECT_FALSE(r);
}

TEST_F(RoutineFixture, StoppedRoutinesEndAtTheNextSafePoint) {
    bool cleaned = false;
    auto r = host.StartRoutine(Forever(&cleaned));
    // Forever already ran to its first wait when it was started, so its Guard exists and has
    // something to clean up even though no frame has passed.
    host.StopRoutine(r);
    world.Step(FRAME);
    EXPECT_TRUE(cleaned);
    EXPECT_FALSE(r);
}

Routine Counting(int* n) {
    for (;;) {
        // Counts before waiting: 1 on starting, then one more per resume.
        ++*n;
        co_await engine::NextFrame();
    }
}

TEST_F(RoutineFixture, RoutinesPauseWhileTheirObjectIsInactive) {
    int n = 0;
    host.StartRoutine(Counting(&n));
    world.Step(FRAME);
    EXPECT_EQ(n, 2);
    host.Object().SetActive(false);
    world.Step(FRAME);
    world.Step(FRAME);
    EXPECT_EQ(n, 2);
    host.Object().SetActive(true);
    world.Step(FRAME);
    EXPECT_EQ(n, 3);
}

Routine Throws() {
    co_await engine::NextFrame();
    throw std::runtime_error("boom");
}

TEST_F(RoutineFixture, AnExceptionEndsOnlyThatRoutineWithALogLine) {
    engine::LogCapture log;
    int n = 0;
    host.StartRoutine(Throws());
    host.StartRoutine(Counting(&n));
    world.Step(FRAME);
    world.Step(FRAME);
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "stopped on an exception: boom"));
    // 1 on starting and 1 for each of the two steps. The throw came in the first of them, so the
    // second shows this routine still running.
    EXPECT_EQ(n, 3);
}

}  // namespace
