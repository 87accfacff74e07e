// The game's small helpers: level scene names and loading, the level index of
// the active scene, pausing game time, time texts, and the camera's clamping
// to a level's view limits.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/game_test_support.h"
#include "game/scenes.h"
#include "game/tools.h"
#include "support/temp_dir.h"

namespace {

// Checks the helpers of Tools against a live world. The helpers for scenes and time are given no
// world, so a test first sets up the world it wants and only then calls them. Scene tests use a
// GameWorld and either enter a scene directly or ask for a load, which takes effect in the next
// world.Step; the pause and camera tests need no more than a bare engine::World. Level indexes,
// time texts and camera clamping are driven by tables in which each row runs as its own test with
// its own world where one is needed.
TEST(LevelScenes, AreNamedLevelWithAtLeastThreeDigitsAndLoadWithoutAFade) {
    EXPECT_EQ(Tools::LevelSceneName(0), "Level000");
    EXPECT_EQ(Tools::LevelSceneName(4), "Level004");
    EXPECT_EQ(Tools::LevelSceneName(23), "Level023");
    EXPECT_EQ(Tools::LevelSceneName(1000), "Level1000");

    TempDir assets;
    // Level002 is written too, although the test never ends in it: were its file absent, the later
    // request for it could not have won anyway and the check would prove little.
    for (const char* scene : {"Start", "Level002", "Level023"}) {
        assets.Write(std::string("scenes/") + scene + ".json", R"({"objects": []})");
    }
    // Declared after the folder, so the game is destroyed first and its asset folder outlives it.
    GameWorld game({.assetDir = assets.Path()});
    game.StartApp();
    engine::World& world = game.shell.world;
    Tools::LoadLevel(23);
    EXPECT_TRUE(world.SceneLoadPending()) << "at the end of the frame";
    // A load is only a request until the world steps. Before this line the old scene is still
    // active; after it the new scene's name can be read.
    world.Step(1.0 / 60);
    EXPECT_FALSE(world.TakeLoadError());
    EXPECT_EQ(world.ActiveSceneName(), "Level023");
    EXPECT_FALSE(CorsavoApp::Instance()->IsFading());

    // When several loads are asked for in one frame, the last wins.
    Tools::LoadLevel(2);
    // The same step must end in the home scene with no load error, so the replaced request for
    // Level002 leaves nothing behind.
    Tools::LoadHome();
    world.Step(1.0 / 60);
    EXPECT_FALSE(world.TakeLoadError());
    EXPECT_EQ(world.ActiveSceneName(), Scenes::START);
    EXPECT_FALSE(CorsavoApp::Instance()->IsFading());
}

// A scene name and the index expected from it; -1 stands for a name that is not a numbered level.
struct IndexCase {
    const char* scene;
    int index;
};
std::ostream& operator<<(std::ostream& out, const IndexCase& c) { return out << c.scene; }

class CurrentLevelIndex : public testing::TestWithParam<IndexCase> {};

TEST_P(CurrentLevelIndex, IsReadFromTheSceneName) {
    GameWorld game;
    game.EnterScene(GetParam().scene);
    // Started once the scene is entered, so that it listens to the index lookup and not to the
    // loading before it.
    engine::LogCapture log;
    EXPECT_EQ(Tools::GetCurrentLevelIndex(), GetParam().index);
    // Compares two truth values: the error must be logged exactly when the index is negative.
    // Level7 gives 7 and no error, LevelOne gives -1 and one error.
    EXPECT_EQ(log.Contains(engine::Log::Level::Error, "is not a numbered level scene"), GetParam().index < 0);
    EXPECT_FALSE(Tools::IsCurrentLevelSandbox());
}

// Reading is more lenient than LevelSceneName: Level7 is accepted without its leading zeros. It
// still needs digits to the end, so Level0x1 is -1 and not 0, and a number too large for an int is
// refused too. The scene names double as test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Scenes, CurrentLevelIndex,
                         testing::Values(IndexCase{"Level000", 0}, IndexCase{"Level001", 1}, IndexCase{"Level010", 10},
                                         IndexCase{"Level017", 17}, IndexCase{"Level023", 23},
                                         IndexCase{"Level100", 100}, IndexCase{"Level1000", 1000},
                                         IndexCase{"Level7", 7}, IndexCase{"Level0", 0}, IndexCase{"Level0x1", -1},
                                         IndexCase{"LevelOne", -1}, IndexCase{"Level99999999999", -1}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.scene); });

TEST(CurrentLevel, OnlyTheSceneNamedExactlySandboxIsTheSandbox) {
    GameWorld game;
    // Near misses: another case, a longer name that starts the same way, and a normal level.
    for (const char* name : {"sandbox", "Sandbox2", "Level000"}) {
        game.EnterScene(name);
        EXPECT_FALSE(Tools::IsCurrentLevelSandbox()) << name;
    }
    game.EnterScene(Tools::LEVEL_SANDBOX);
    EXPECT_TRUE(Tools::IsCurrentLevelSandbox());
}

TEST(TimePause, StopsAndRestartsGameTimeButNotRealTime) {
    engine::World world;
    Tools::SetTimePause(true);
    EXPECT_EQ(world.Time().TimeScale(), 0.0f);
    // With a time scale of 0 the half second passes in real time only: game delta 0.5 x 0 = 0,
    // real time 0.5.
    world.Step(0.5);
    EXPECT_EQ(world.Time().DeltaTime(), 0.0f);
    EXPECT_DOUBLE_EQ(world.Time().RealTimeSinceStart(), 0.5);
    Tools::SetTimePause(false);
    EXPECT_EQ(world.Time().TimeScale(), 1.0f);
    world.Step(0.5);
    EXPECT_FLOAT_EQ(world.Time().DeltaTime(), 0.5f);
}

struct TimeTextCase {
    // The table's values are exact in binary, such as 1.0625 = 1 + 1/16, so no rounding of the
    // input blurs the expected digits.
    float seconds;
    const char* text;
};
std::ostream& operator<<(std::ostream& out, const TimeTextCase& c) { return out << c.seconds << " s"; }

class TimeText : public testing::TestWithParam<TimeTextCase> {};

TEST_P(TimeText, IsWholeSecondsAColonAndTwoDigitsOfHundredths) {
    EXPECT_EQ(Tools::TimeToString(GetParam().seconds), GetParam().text);
}

// Seconds are not split into minutes: 125.75 becomes 125:75. The hundredths are padded: 1.0625 has
// 6.25 of them, written 06.
INSTANTIATE_TEST_SUITE_P(Cases, TimeText,
                         testing::Values(TimeTextCase{12.5f, "12:50"}, TimeTextCase{2.25f, "2:25"},
                                         TimeTextCase{0.5f, "0:50"}, TimeTextCase{0.0f, "0:00"},
                                         TimeTextCase{3.0f, "3:00"}, TimeTextCase{1.0625f, "1:06"},
                                         TimeTextCase{0.9921875f, "0:99"}, TimeTextCase{125.75f, "125:75"}));

TEST(TimeText, ReadsBackWhatItWrites) {
    EXPECT_FLOAT_EQ(Tools::StringToTime("12:50"), 12.5f);
    EXPECT_FLOAT_EQ(Tools::StringToTime("2:25"), 2.25f);
    // The digits after the colon count hundredths, so 05 is 0.05 and not 0.5.
    EXPECT_FLOAT_EQ(Tools::StringToTime("0:05"), 0.05f);
    EXPECT_FLOAT_EQ(Tools::StringToTime("7"), 7.0f);
    EXPECT_FLOAT_EQ(Tools::StringToTime(""), 0.0f);
    EXPECT_FLOAT_EQ(Tools::StringToTime(Tools::TimeToString(2.25f)), 2.25f);
}

TEST(TimeText, TextThatIsNotATimeGivesZeroWithAnError) {
    // A partly readable text is refused as a whole: "12:" gives 0, not 12, and a decimal point
    // does not replace the colon.
    for (const char* text : {"abc", "1:x", ":", "1.5", "12:"}) {
        engine::LogCapture log;
        EXPECT_EQ(Tools::StringToTime(text), 0.0f) << text;
        EXPECT_TRUE(log.Contains(engine::Log::Level::Error, std::string("\"") + text + "\" is not a time")) << text;
    }
}

/// A camera in a world whose screen gives it the aspect ratio asked for.
class CameraLimits : public testing::Test {
protected:
    // The aspect ratio comes from the world's screen, so the size is set there before the camera
    // is made. The camera belongs to the world, so the reference must not be used after the
    // fixture ends.
    engine::Camera& MakeCamera(float orthographicSize, int screenWidth, int screenHeight) {
        world.GetHost().SetResolution(screenWidth, screenHeight, false);
        auto& camera = world.CreateObject("Camera").AddComponent<engine::Camera>();
        camera.SetOrthographicSize(orthographicSize);
        return camera;
    }
    engine::World world;
};

struct ClampCase {
    const char* name;
    float orthographicSize;  // half the visible height
    int screenWidth;
    int screenHeight;
    engine::Vec3 position;
    engine::Vec3 clamped;
};
std::ostream& operator<<(std::ostream& out, const ClampCase& c) { return out << c.name; }

// The parameter comes through WithParamInterface because CameraLimits already derives from
// testing::Test; TestWithParam would bring in a second copy of that base.
class ClampCamera : public CameraLimits, public testing::WithParamInterface<ClampCase> {};

// The limits: x from -10 to 30, y from 0 to 20.
const engine::Rect LIMITS{-10, 0, 40, 20};

TEST_P(ClampCamera, KeepsTheViewInsideTheLimits) {
    const ClampCase& c = GetParam();
    engine::Camera& camera = MakeCamera(c.orthographicSize, c.screenWidth, c.screenHeight);
    engine::Vec3 position = c.position;
    // Changes the position in place, hence the copy above. Each axis is bounded by the limits less
    // half the view: for a 20 x 10 view, (25, 40) becomes (30 - 10, 20 - 5) = (20, 15). An 80 wide
    // view crosses the x bounds, lower 30 and upper -10: x = 5 is below the lower one and goes to
    // 30, x = 31 is not and goes to -10. A view too tall is centred instead.
    Tools::ClampCameraToLimits(position, camera, LIMITS);
    EXPECT_FLOAT_EQ(position.x, c.clamped.x);
    EXPECT_FLOAT_EQ(position.y, c.clamped.y);
    EXPECT_EQ(position.z, c.clamped.z) << "z is never changed";
}

// A 2:1 screen with size 5 shows 20 x 10: x may go from 0 to 20, y from 5 to 15.
// With size 10 on a 4:1 screen the view (80 x 20) is wider than the limits and
// exactly as tall; with size 12 on a 1:1 screen (24 x 24) it is taller.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClampCamera,
    testing::Values(ClampCase{"inside", 5, 200, 100, {7, 9, -10}, {7, 9, -10}},
                    ClampCase{"onTheLowerBounds", 5, 200, 100, {0, 5, -10}, {0, 5, -10}},
                    ClampCase{"leftAndBelow", 5, 200, 100, {-50, -3, -10}, {0, 5, -10}},
                    ClampCase{"rightAndAbove", 5, 200, 100, {25, 40, -10}, {20, 15, -10}},
                    ClampCase{"wideViewLeftOfItsLowerBound", 10, 400, 100, {5, 10, -10}, {30, 10, -10}},
                    ClampCase{"wideViewRightOfItsLowerBound", 10, 400, 100, {31, 10, -10}, {-10, 10, -10}},
                    ClampCase{"wideViewExactlyAsTallAsTheLimits", 10, 400, 100, {31, 3, -10}, {-10, 10, -10}},
                    ClampCase{"tallViewIsCentredVertically", 12, 100, 100, {10, 2, -10}, {10, 10, -10}},
                    ClampCase{"tallViewStillClampsX", 12, 100, 100, {-40, 19, 3}, {2, 10, 3}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(CameraLimits, AnUprightScreenShowsTheWidthALevelCameraWouldShowAsTheHeight) {
    // Size 5 on a 1:2 screen: without the fit the view is 5 x 10; fitted to the
    // narrower side it is 10 wide and 20 tall, so x may go from 0 to 20.
    engine::Camera& camera = MakeCamera(5, 100, 200);
    // Width is twice the size times the aspect ratio: 2 x 5 x 100/200 = 5.
    EXPECT_FLOAT_EQ(camera.ViewRect(100, 200).width, 5);
    camera.SetFitNarrowerSide(true);
    EXPECT_FLOAT_EQ(camera.ViewRect(100, 200).width, 10);
    EXPECT_FLOAT_EQ(camera.ViewRect(100, 200).height, 20);
    EXPECT_FLOAT_EQ(camera.ViewRect(200, 100).height, 10) << "a landscape screen keeps the authored size";
    // Asked without a screen size, the camera uses the world's 100 x 200 screen, so the authored 5
    // has doubled.
    EXPECT_FLOAT_EQ(camera.EffectiveOrthographicSize(), 10);
    engine::Vec3 position{-50, 3, -10};
    Tools::ClampCameraToLimits(position, camera, LIMITS);
    // The fitted view is 10 wide, so the lowest x is -10 + 5 = -5. Clamping with the authored size
    // would give -7.5.
    EXPECT_FLOAT_EQ(position.x, -5);
    EXPECT_FLOAT_EQ(position.y, 10) << "the 20 tall view is as tall as the limits";
}

}  // namespace
