// Path following: the ends of the path with and without Cyclic and an end
// callback, reversals, and the rules of reaching a waypoint and turning.
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "game/game_components.h"
#include "game/move_on_path.h"
#include "shell/shell_test_support.h"

namespace {

// Checks how a boat follows a row of waypoints and what it does at the ends. Boat() builds a small
// scene from JSON: a path object with its waypoints, and a boat whose child carries the sprite.
// Tests either call the follower's methods directly, which isolates the choice of the next target,
// or run frames to see movement and heading together. The component registration in the
// constructor has to come before that scene is loaded, since the scene names its components by
// type.
class MoveOnPathTest : public testing::Test {
protected:
    MoveOnPathTest() { RegisterGameComponents(shell.world.Registry()); }

    /// A boat on a path of `points` waypoints along +x, 2 units apart, halfway to `current`.
    MoveOnPath& Boat(int points, int current, nlohmann::json fields = nlohmann::json::object()) {
        nlohmann::json path = nlohmann::json::array();
        nlohmann::json refs = nlohmann::json::array();
        for (int i = 0; i < points; ++i) {
            path.push_back({{"name", "P" + std::to_string(i)}, {"position", {2.0 * i, 0, 0}}});
            refs.push_back({{"ref", "Path/P" + std::to_string(i)}});
        }
        nlohmann::json mover = {{"type", "MoveOnPath"},
                                {"pathToFollow", {{"ref", "Path"}}},
                                {"currentWayPointId", current},
                                {"speed", 1.0},
                                {"AllowMovement", true}};
        // Fields given by the test replace defaults of the same name and add the rest, so this
        // must follow the defaults.
        mover.update(fields);
        // With `current` 2 the boat starts at x = 3, between P1 at 2 and P2 at 4. A `current` of 0
        // would put it at -1, before the path begins.
        shell.Load(
            "Level",
            {{"objects",
              {{{"name", "Path"}, {"components", {{{"type", "EditorPath"}, {"pathObjs", refs}}}}, {"children", path}},
               {{"name", "Boat"},
                {"position", {2.0 * current - 1, 0, 0}},  // halfway to its target
                {"components", {mover}},
                {"children",
                 {{{"name", "Player"},
                   {"position", {0, 0.25, 0}},
                   {"components", {{{"type", "SpriteRenderer"}}}}}}}}}}});
        return *shell.world.FindFirst<MoveOnPath>();
    }
    // Flip and sideways offset live on this child, while position and heading belong to the boat's
    // root object.
    engine::SceneObject& Hull() { return *shell.world.FindRoot("Boat")->FindChild("Player"); }

    ShellWorld shell;
};

// One call of RecalcNextPoint: the follower's state before it, then the target index and direction
// expected after it. Indices count from 0, so with 4 points the last is 3.
struct EndCase {
    const char* name;
    int points;
    int minPoint;
    int current;
    bool forward;
    bool cyclic;
    int expectedTarget;
    bool expectedForward;
};

// The fixture is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class PathEndTest : public MoveOnPathTest, public testing::WithParamInterface<EndCase> {};

TEST_P(PathEndTest, RecalcNextPointHandlesTheEnds) {
    const EndCase& c = GetParam();
    MoveOnPath& boat =
        Boat(c.points, c.current, {{"MinPoint", c.minPoint}, {"Cyclic", c.cyclic}, {"forward", c.forward}});
    boat.RecalcNextPoint();
    EXPECT_EQ(boat.CurrentWayPointId(), c.expectedTarget);
    EXPECT_EQ(boat.Forward(), c.expectedForward);
}

// At the forward end, index 3 of 4 has no successor: without Cyclic the boat turns and heads for
// 2, with Cyclic it jumps to MinPoint. MinPoint is also where the way back ends, so with MinPoint
// 1 the target goes to 2 or 3, not to 0. The last argument names the cases, and GoogleTest needs
// those names unique.
INSTANTIATE_TEST_SUITE_P(Cases, PathEndTest,
                         testing::Values(
                             // name, points, MinPoint, current, forward, Cyclic -> target, forward
                             EndCase{"ForwardMiddle", 4, 0, 1, true, false, 2, true},
                             EndCase{"ForwardEndTurnsBack", 4, 0, 3, true, false, 2, false},
                             EndCase{"ForwardEndCyclicGoesToMinPoint", 4, 1, 3, true, true, 1, true},
                             EndCase{"BackwardMiddle", 4, 0, 2, false, false, 1, false},
                             EndCase{"BackwardAtMinPointTurnsForward", 4, 1, 1, false, false, 2, true},
                             EndCase{"BackwardCyclicGoesToTheLast", 4, 1, 1, false, true, 3, false}),
                         [](const testing::TestParamInfo<EndCase>& paramInfo) { return paramInfo.param.name; });

// With a callback set, the end neither turns the boat nor wraps round. The target goes from 2 to
// 3, one past the last of three waypoints, and later frames must cope with that index.
TEST_F(MoveOnPathTest, TheForwardEndWithACallbackStopsTheBoatAndCallsItOnce) {
    MoveOnPath& boat = Boat(3, 2);
    int calls = 0;
    boat.SetOnEndReached([&] { ++calls; });
    boat.RecalcNextPoint();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(boat.AllowMovement);
    EXPECT_EQ(boat.CurrentWayPointId(), 3) << "the index stays past the last waypoint";
    shell.Frames(5);  // a stopped follower past its end does not move or read outside the path
    EXPECT_EQ(calls, 1);

    boat.AllowMovement = true;  // nothing in the game does this; it must still be safe
    shell.Frames(5);
    EXPECT_EQ(calls, 1);
}

// The boat stands between P1 and P2 and no frame runs between the turns, so the target swaps from
// 2 to 1 and back. The sprite's flip and the sign of its offset of 0.25 swap with it.
TEST_F(MoveOnPathTest, ReversingTwiceRestoresDirectionFlipAndOffset) {
    MoveOnPath& boat = Boat(4, 2);
    auto* sprite = Hull().GetComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(boat.ChangeDirection());
    EXPECT_FALSE(boat.Forward());
    EXPECT_TRUE(sprite->FlipY());
    EXPECT_FLOAT_EQ(Hull().LocalPosition().y, -0.25f);
    EXPECT_EQ(boat.CurrentWayPointId(), 1) << "heads back for the waypoint it came from";
    ASSERT_TRUE(boat.ChangeDirection());
    EXPECT_TRUE(boat.Forward());
    EXPECT_FALSE(sprite->FlipY());
    EXPECT_FLOAT_EQ(Hull().LocalPosition().y, 0.25f);
    EXPECT_EQ(boat.CurrentWayPointId(), 2);
}

// A refused turn returns false and must leave no half-done change in direction, flip or position.
TEST_F(MoveOnPathTest, AStoppedBoatDoesNotTurn) {
    MoveOnPath& boat = Boat(4, 2, {{"AllowMovement", false}});
    engine::Vec3 before = shell.world.FindRoot("Boat")->Position();
    EXPECT_FALSE(boat.ChangeDirection());
    EXPECT_TRUE(boat.Forward());
    EXPECT_FALSE(Hull().GetComponent<engine::SpriteRenderer>()->FlipY());
    EXPECT_EQ(shell.world.FindRoot("Boat")->Position(), before);
}

// Movement is allowed at the start because a stopped boat refuses to turn. By the end of the first
// frame the turn is done and movement is off.
TEST_F(MoveOnPathTest, StartInvertedReversesOnceAndLeavesTheBoatStopped) {
    MoveOnPath& boat = Boat(4, 2, {{"StartInverted", true}, {"AllowMovement", true}});
    shell.Frames(1);
    EXPECT_FALSE(boat.Forward());
    EXPECT_FALSE(boat.AllowMovement);
    EXPECT_EQ(boat.CurrentWayPointId(), 1);
}

TEST_F(MoveOnPathTest, AWaypointWithinOneStepIsReachedExactlyAndCountedAtTheNextStep) {
    // Speed 60 at 60 frames a second covers 1 unit a frame; the boat starts 0.5 short of P1.
    MoveOnPath& boat = Boat(3, 1, {{"speed", 60.0}});
    engine::SceneObject& object = *shell.world.FindRoot("Boat");
    object.SetPosition({1.5f, 0, 0});
    // A heading other than 0 makes the turn visible. On the waypoint the goal is 0, so one step
    // takes 30 / 60 = 0.5 off and leaves 29.5.
    object.SetRotation(30);
    shell.Frames(1);
    EXPECT_EQ(object.Position(), (engine::Vec3{2, 0, 0})) << "stops on the waypoint, not past it";
    EXPECT_EQ(boat.CurrentWayPointId(), 1) << "the distance was measured before moving";
    EXPECT_NEAR(object.Rotation(), 30 - 30.0f / 60, 1e-3) << "on the target the heading goal is 0";
    // This frame starts with a distance of 0 to P1, so the waypoint counts as reached and the
    // target moves on to 2.
    shell.Frames(1);
    EXPECT_EQ(boat.CurrentWayPointId(), 2);
}

// Speed 0 keeps the boat in place, so the goal stays at 45 degrees. The first step adds 45 / 60 =
// 0.75; the second adds 44.25 / 60 and reaches 1.4875.
TEST_F(MoveOnPathTest, EachStepClosesAboutASixtiethOfTheHeadingDifference) {
    Boat(3, 1, {{"speed", 0.0}});
    engine::SceneObject& object = *shell.world.FindRoot("Boat");
    object.SetPosition({0, -2, 0});  // P1 at (2, 0): heading goal 45 degrees
    object.SetRotation(0);
    shell.Frames(1);
    EXPECT_NEAR(object.Rotation(), 45.0f / 60, 1e-3);
    shell.Frames(1);
    EXPECT_NEAR(object.Rotation(), 45.0f / 60 + (45 - 45.0f / 60) / 60, 1e-3);
}

// MinPoint equals the last index, 2, so both directions are blocked at once. Turning at one end
// would lead straight to a turn at the other, so the follower has to give up, stop and log an
// error.
TEST_F(MoveOnPathTest, APathWithNoRoomToTurnStopsTheBoatInsteadOfLooping) {
    MoveOnPath& boat = Boat(3, 2, {{"MinPoint", 2}});
    engine::LogCapture log;
    boat.RecalcNextPoint();
    EXPECT_FALSE(boat.AllowMovement);
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "the path has no room to turn"));
}

}  // namespace
