// The waterway's marks on the water: dots along the whole path, a buoy at the
// start and at every turn, nothing on the goal, and a clear space around the
// boat that travels with it.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"
#include "game/game_components.h"
#include "game/waterway.h"
#include "shell/shell_test_support.h"

namespace {

class WaterwayTest : public testing::Test {
protected:
    WaterwayTest() { RegisterGameComponents(shell.world.Registry()); }

    // A path (0,0) → (6,0) → (6,4) and a boat at `boatAt`.
    Waterway& Level(engine::Vec2 boatAt, nlohmann::json fields = nlohmann::json::object()) {
        nlohmann::json points = nlohmann::json::array();
        nlohmann::json refs = nlohmann::json::array();
        const double xy[3][2] = {{0, 0}, {6, 0}, {6, 4}};
        for (int i = 0; i < 3; ++i) {
            points.push_back({{"name", "P" + std::to_string(i)}, {"position", {xy[i][0], xy[i][1], 0}}});
            refs.push_back({{"ref", "Path/P" + std::to_string(i)}});
        }
        nlohmann::json waterway = {{"type", "Waterway"},
                                   {"path", {{"ref", "Path"}}},
                                   {"boat", {{"ref", "Boat"}}},
                                   {"dot", {{"asset", "art/waterway_dot.svg"}}},
                                   {"buoy", {{"asset", "art/waterway_buoy.svg"}}}};
        waterway.update(fields);
        shell.Load(
            "Level",
            {{"objects",
              {{{"name", "Path"}, {"components", {{{"type", "EditorPath"}, {"pathObjs", refs}}}}, {"children", points}},
               {{"name", "Boat"}, {"position", {boatAt.x, boatAt.y, 0}}},
               {{"name", "Waterway"}, {"components", {waterway}}}}}});
        shell.Frames(1);
        return *shell.world.FindFirst<Waterway>();
    }

    // Distance from `p` to the path.
    static float OffPath(engine::Vec2 p) {
        float toFirst = std::abs(p.y) + (p.x < 0 ? -p.x : p.x > 6 ? p.x - 6 : 0);
        float toSecond = std::abs(p.x - 6) + (p.y < 0 ? -p.y : p.y > 4 ? p.y - 4 : 0);
        return std::min(toFirst, toSecond);
    }

    ShellWorld shell;
};

TEST_F(WaterwayTest, DotsFollowThePathWithBuoysAtTheStartAndTheTurnAndNoneOnTheGoal) {
    Waterway& waterway = Level({-20, 0});
    EXPECT_EQ(waterway.BuoyCount(), 2u);
    // 10 units of path at the dots' spacing, less the gaps kept at the buoys and the goal.
    EXPECT_GE(waterway.DotCount(), 14u);
    EXPECT_LE(waterway.DotCount(), static_cast<size_t>(10 / Waterway::DOT_SPACING) + 1);
    engine::SceneObject& marks = *shell.world.FindRoot("Waterway");
    std::vector<engine::Vec2> buoys;
    for (size_t i = 0; i < marks.ChildCount(); ++i) {
        engine::SceneObject* mark = &marks.Child(i);
        engine::Vec3 p = mark->Position();
        EXPECT_LT(OffPath({p.x, p.y}), 1e-4f) << mark->Name() << " at " << p.x << ", " << p.y;
        auto* sprite = mark->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        // Under the boats (10), bullets (20) and cannons (21).
        EXPECT_LT(sprite->SortingOrder(), 0);
        if (mark->Name() == "Buoy") buoys.push_back({p.x, p.y});
    }
    ASSERT_EQ(buoys.size(), 2u);
    EXPECT_FLOAT_EQ(buoys[0].x, 0);
    EXPECT_FLOAT_EQ(buoys[1].x, 6);
    EXPECT_FLOAT_EQ(buoys[1].y, 0);
    // The dots keep clear of the buoys and the goal, and they turn with the path.
    int along = 0, across = 0;
    for (size_t i = 0; i < marks.ChildCount(); ++i) {
        engine::SceneObject* mark = &marks.Child(i);
        if (mark->Name() != "Dot") continue;
        engine::Vec3 p = mark->Position();
        for (engine::Vec2 b : buoys) {
            EXPECT_GE(std::hypot(p.x - b.x, p.y - b.y), Waterway::BUOY_GAP - 1e-4f);
        }
        EXPECT_GE(std::hypot(p.x - 6, p.y - 4), Waterway::BUOY_GAP);
        float heading = mark->Rotation();
        if (std::abs(heading) < 0.01f) ++along;
        else if (std::abs(heading - 90) < 0.01f) ++across;
        else ADD_FAILURE() << "a dot at " << heading << " degrees";
    }
    EXPECT_GT(along, across);
    EXPECT_GT(across, 3);
}

TEST_F(WaterwayTest, TheSpaceAroundTheBoatStaysClearAndMovesWithIt) {
    Waterway& waterway = Level({2, 0});
    float distance = 0;
    EXPECT_EQ(waterway.StrengthNear({2, 0}, distance), 0) << "a dot under the hull";
    EXPECT_LT(distance, Waterway::DOT_SPACING);
    EXPECT_EQ(waterway.StrengthNear({6, 3}, distance), 1) << "far ahead, at full strength";

    shell.world.FindRoot("Boat")->SetPosition({6, 3, 0});
    shell.Frames(1);
    EXPECT_EQ(waterway.StrengthNear({2, 0}, distance), 1) << "behind the boat once it has gone";
    EXPECT_EQ(waterway.StrengthNear({6, 3}, distance), 0);
    // Between the two radii the dots fade in.
    float s = waterway.StrengthNear({6, 3 - (Waterway::CLEAR_RADIUS + Waterway::FADE_RADIUS) / 2}, distance);
    EXPECT_GT(s, 0);
    EXPECT_LT(s, 1);
}

TEST_F(WaterwayTest, WithoutAPathItSaysSoAndDrawsNothing) {
    engine::LogCapture capture;
    Waterway& waterway = Level({0, 0}, {{"path", nullptr}});
    EXPECT_EQ(waterway.DotCount(), 0u);
    EXPECT_EQ(waterway.BuoyCount(), 0u);
    EXPECT_TRUE(capture.Contains(engine::Log::Level::Error, "Waterway: path is missing"));
}

}  // namespace
