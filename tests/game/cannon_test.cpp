// Cannons on their own, resumed by hand as the level would: firing times of
// bursts, pausable waits, aiming when mirrored, and their bullet pools.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"
#include "game/angles.h"
#include "game/bullet.h"
#include "game/cannon.h"
#include "game/game_components.h"
#include "shell/shell_test_support.h"

namespace {

// Drives a single cannon through a loaded scene and watches it through its bullet pool. Place
// loads a boat and a cannon, runs one frame and resumes the cannon; a test then reports the player
// in range and steps frames. Shots are not observed directly: Flying counts the active pool
// members, and FireTimes turns each rise in that count into a time. Each call of Place loads a new
// scene, so a reference from an earlier call must not be used afterwards.
class CannonTest : public testing::Test {
protected:
    CannonTest() {
        RegisterGameComponents(shell.world.Registry());
        shell.world.AddSystem(physics);
    }
    // The physics member is declared after the shell and so is destroyed before it. Removing the
    // system here keeps the world from holding a system that is already gone.
    ~CannonTest() override { shell.world.RemoveSystem(physics); }

    /// A cannon from `templ` at the origin with a boat at `target`; the cannon is resumed at once.
    Cannon& Place(const std::string& templ, nlohmann::json fields, engine::Vec3 target = {3, 0, 0},
                  bool inverted = false) {
        fields["type"] = "Cannon";
        nlohmann::json cannon = {{"name", "Cannon"}, {"template", templ}, {"components", {fields}}};
        // Mirroring is a negative x scale on the object, not a field of the cannon.
        if (inverted) cannon["scale"] = {-1, 1, 1};
        shell.Load("Level", {{"objects",
                              {{{"name", "Boat"}, {"tag", "Player"}, {"position", {target.x, target.y, 0}}}, cannon}}});
        Cannon& c = *shell.world.FindFirst<Cannon>();
        // The cannon gets its first frame before OnResume is called on it.
        shell.Frames(1);
        c.OnResume();
        return c;
    }
    /// Seconds (from now) at which bullets were fired, over `seconds` of frames.
    std::vector<double> FireTimes(Cannon& cannon, double seconds) {
        std::vector<double> times;
        double start = shell.world.Time().RealTimeSinceStart();
        size_t flying = 0;
        // Time is counted in frames at 60 per second, so 2.0 seconds are 120 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            shell.Frames(1);
            size_t now = Flying(cannon);
            // Adds one entry for each extra bullet, so two shots in one frame give two equal
            // times. Just the net change is seen, so bullets should stay active during the
            // measurement; a bullet ending in the same frame would hide a new one.
            for (size_t k = flying; k < now; ++k) times.push_back(shell.world.Time().RealTimeSinceStart() - start);
            flying = now;
        }
        return times;
    }
    static size_t Flying(const Cannon& cannon) {
        size_t n = 0;
        for (size_t i = 0; i < cannon.BulletsPool().Count(); ++i) {
            if (cannon.BulletsPool().At(i)->ActiveSelf()) ++n;
        }
        return n;
    }

    ShellWorld shell;
    engine::PhysicsWorld physics;
};

TEST_F(CannonTest, ABurstOfThreeFiresHalfASecondApartAfterTheFirstTenth) {
    // The cool-down of 10 s outlasts the 2 s measured, so a second burst cannot add to the three
    // times. Bullet speed 0 keeps the bullets from flying away.
    Cannon& cannon = Place(
        "CannonSweepSingle",
        {{"AngularSpeed", 0}, {"InitialWaitTime", 0}, {"BurstCount", 3}, {"CoolDownTime", 10}, {"BulletSpeed", 0}});
    shell.Frames(2);  // ready
    ASSERT_EQ(cannon.State(), Cannon::CannonState::Prepared);
    cannon.SetPlayerInRange(true);
    std::vector<double> times = FireTimes(cannon, 2.0);
    ASSERT_EQ(times.size(), 3u);
    // Each wait ends a frame or two after its length.
    EXPECT_NEAR(times[0], 0.1, 0.06);
    // The tolerance grows from 0.06 to 0.1 to 0.14 because the lateness of each wait adds to that
    // of the waits before it.
    EXPECT_NEAR(times[1], 0.6, 0.1);
    EXPECT_NEAR(times[2], 1.1, 0.14);
    // A wait may end late but not early; the 1e-6 just absorbs rounding.
    EXPECT_GT(times[1] - times[0], 0.5 - 1e-6);
    EXPECT_EQ(cannon.State(), Cannon::CannonState::CoolingDown);
}

TEST_F(CannonTest, APauseInsideAWaitSliceMakesTheWaitOneSliceLonger) {
    auto readyAfter = [&](bool pause) {
        Cannon& cannon = Place("CannonSweepSingle", {{"AngularSpeed", 0}, {"InitialWaitTime", 0.5}});
        int frames = 0;
        // The limit of 300 frames, 5 s against a wait of 0.5 s, ends the loop if the cannon never
        // becomes ready.
        while (cannon.State() != Cannon::CannonState::Prepared && frames < 300) {
            if (pause && frames == 3) cannon.OnPause();  // 0.05 s into the first 0.1 s slice
            // The pause covers frames 3 to 8, so the end of the first slice, near frame 6, falls
            // inside it. The resume comes before a second slice would end near frame 12, so one
            // slice is lost and not two.
            if (pause && frames == 9) cannon.OnResume();
            shell.Frames(1);
            ++frames;
        }
        return frames;
    };
    int plain = readyAfter(false);
    int paused = readyAfter(true);
    EXPECT_NEAR(paused - plain, 6, 1) << "one slice of 0.1 s, six frames";
}

TEST_F(CannonTest, AMirroredAimingCannonShootsStraightAtABoatOnItsLeft) {
    // The boat is at x = -4 and the cannon is flipped in x, so the boat lies straight ahead in the
    // cannon's own view.
    Cannon& cannon = Place("CannonAimSingle", {{"InitialWaitTime", 0}, {"BulletSpeed", 5}}, {-4, 0, 0}, true);
    shell.Frames(30);
    EXPECT_NEAR(cannon.CurrentAngle(), 0, 1e-3) << "the goal heading of a target straight left is 0";
    cannon.SetPlayerInRange(true);
    // 12 frames are 0.2 s, longer than the tenth of a second before a first shot.
    shell.Frames(12);
    ASSERT_GE(Flying(cannon), 1u);
    Bullet* bullet = cannon.BulletsPool().At(0)->GetComponent<Bullet>();
    // The angle is 0 in the mirrored view, but the bullet's speed is in world directions, so the 5
    // shows up as -5.
    EXPECT_NEAR(bullet->Speed().x, -5, 1e-3);
    EXPECT_NEAR(bullet->Speed().y, 0, 1e-3);
}

TEST_F(CannonTest, AnAimingCannonStopsAtTheEdgeOfItsSector) {
    // Range 120: the sector ends at 60 degrees; the boat is straight above.
    Cannon& cannon = Place("CannonAimSingle", {{"InitialWaitTime", 0}, {"AngularSpeed", 90}}, {0, 5, 0});
    // In 2 s at 90 degrees per second the cannon could turn 180 degrees, so it is the sector and
    // not a lack of time that stops it short of the boat at 90 degrees.
    shell.Frames(120);
    EXPECT_NEAR(cannon.CurrentAngle(), 60, 1e-3);
}

TEST_F(CannonTest, ASweepingCannonTurnsBetweenTheEndsOfItsRange) {
    Cannon& cannon = Place("CannonSweepSingle", {{"AngularSpeed", 60}, {"AngleRange", 90}});
    float lowest = 0, highest = 0;
    for (int i = 0; i < 600; ++i) {
        shell.Frames(1);
        lowest = std::min(lowest, cannon.CurrentAngle());
        highest = std::max(highest, cannon.CurrentAngle());
    }
    // Half the range of 90 is 45 degrees. At 60 degrees per second a frame turns the cannon by 1
    // degree, which the tolerance of 1.1 just covers.
    EXPECT_NEAR(highest, 45, 1.1) << "overshoots by less than a step";
    EXPECT_NEAR(lowest, -45, 1.1);
}

TEST_F(CannonTest, ASeventhBulletGrowsThePoolAndFreedBulletsAreReusedOldestFirst) {
    Cannon& cannon = Place(
        "CannonSweepSingle",
        {{"AngularSpeed", 0}, {"InitialWaitTime", 0}, {"BurstCount", 7}, {"CoolDownTime", 0.5}, {"BulletSpeed", 0}});
    ASSERT_EQ(cannon.BulletsPool().Count(), 6u);
    // Kept as a pointer so that the last checks can tell whether this very object is used again.
    engine::SceneObject* first = cannon.BulletsPool().At(0);
    cannon.SetPlayerInRange(true);
    shell.FramesUntil([&] { return Flying(cannon) >= 6; }, 600);
    EXPECT_EQ(cannon.BulletsPool().Count(), 6u);
    shell.FramesUntil([&] { return Flying(cannon) >= 7; }, 600);
    EXPECT_EQ(cannon.BulletsPool().Count(), 7u) << "grown by one for the seventh bullet in flight";
    // With the player out of range the cannon finishes its cool-down and waits in Prepared, so no
    // new shot mixes with the freeing below.
    cannon.SetPlayerInRange(false);
    shell.FramesUntil([&] { return cannon.State() == Cannon::CannonState::Prepared; }, 600);
    size_t grown = cannon.BulletsPool().Count();
    // Destroy hands the bullet back to its pool; the object itself stays and can be activated
    // again.
    for (size_t i = 0; i < grown; ++i) cannon.BulletsPool().At(i)->GetComponent<Bullet>()->Destroy();
    cannon.SetPlayerInRange(true);
    shell.FramesUntil([&] { return Flying(cannon) >= 1; }, 60);
    EXPECT_TRUE(first->ActiveSelf()) << "the first member is taken again";
    EXPECT_EQ(cannon.BulletsPool().Count(), grown) << "no new member while free ones exist";
}

// The cool-down of 5 s is longer than the second measured, so the state can still be seen at the
// end.
TEST_F(CannonTest, ABurstOfZeroFiresNothingButStillCoolsDown) {
    Cannon& cannon = Place("CannonSweepSingle",
                           {{"AngularSpeed", 0}, {"InitialWaitTime", 0}, {"BurstCount", 0}, {"CoolDownTime", 5}});
    shell.Frames(2);
    cannon.SetPlayerInRange(true);
    EXPECT_TRUE(FireTimes(cannon, 1.0).empty());
    EXPECT_EQ(cannon.State(), Cannon::CannonState::CoolingDown);
}

}  // namespace

namespace {

TEST_F(CannonTest, APauseInTheLastFramesBeforeAShotHoldsTheShotUntilTheResume) {
    // Returns the frame of the first shot, or -1 if none comes within 120 frames. The scene is
    // loaded anew for each run, so the frame numbers of different runs can be compared.
    auto fireFrame = [&](int pauseAt) {
        Cannon& cannon = Place("CannonSweepSingle", {{"AngularSpeed", 0}, {"InitialWaitTime", 0}, {"BulletSpeed", 3}});
        shell.Frames(2);
        cannon.SetPlayerInRange(true);
        for (int frame = 1; frame <= 120; ++frame) {
            if (frame == pauseAt) cannon.OnPause();
            if (frame == pauseAt + 30) cannon.OnResume();
            shell.Frames(1);
            if (Flying(cannon) > 0) {
                EXPECT_FALSE(cannon.Paused()) << "fired while paused (pause at frame " << pauseAt << ")";
                return frame;
            }
        }
        return -1;
    };
    // With -100 neither the pause at -100 nor the resume at -70 matches a frame from 1 to 120, so
    // this run is never paused.
    int unpaused = fireFrame(-100);
    ASSERT_GT(unpaused, 0);
    // Tries the frame of the shot itself and the three before it, where a wait about to end could
    // slip past the pause.
    for (int before = 0; before <= 3; ++before) {
        int pauseAt = unpaused - before;
        int fired = fireFrame(pauseAt);
        // The resume comes just before frame pauseAt + 30, which is therefore the earliest
        // allowed. A result of -1 fails here too.
        EXPECT_GT(fired, pauseAt + 29) << "pause at frame " << pauseAt;
    }
}

}  // namespace
