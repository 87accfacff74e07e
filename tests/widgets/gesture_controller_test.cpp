// The dial's gestures from touches queued on a world: swipes and their
// proportions, a spin past half a turn, the working zones, and a pinch that
// takes over from a drag.
#include "widgets/gesture_controller.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace {

using engine::Vec2;

// The default headless screen is 1280 x 720 and the camera's size 5, so one
// world unit is 72 pixels and the dial at the origin sits at the centre.
constexpr double FRAME = 1.0 / 32;  // exact in binary, so window edges never tie
constexpr float PIXELS_PER_UNIT = 72;

Vec2 Screen(float radius, float degrees) {
    float r = degrees * std::numbers::pi_v<float> / 180;
    return {640 + radius * PIXELS_PER_UNIT * std::cos(r), 360 + radius * PIXELS_PER_UNIT * std::sin(r)};
}

class GestureTest : public testing::Test {
protected:
    GestureTest() {
        world.CreateObject("Camera").AddComponent<engine::Camera>();
        dial = &world.CreateObject("Dial").AddComponent<GestureController>();
        dial->ZoneType = GestureController::WorkingZoneType::Round;
        dial->WorkingZoneMin = 0.5f;
        dial->WorkingZoneMax = 4;
        dial->SetOnFastSwipe([this](float p) { swipe = p; });
        dial->SetOnSlowDrag([this](float angle, Vec2) { turned += angle; });
        world.Step(FRAME);
    }
    void Frame() { world.Step(FRAME); }
    // Down at `from` degrees, then one move a frame to `to`, then up in the next frame.
    void Spin(float from, float to, int moves, float radius = 2) {
        world.GetInput().QueueTouchDown(1, Screen(radius, from));
        Frame();
        for (int i = 1; i <= moves; ++i) {
            world.GetInput().QueueTouchMove(1, Screen(radius, from + (to - from) * i / moves));
            Frame();
            span = world.Time().RealTimeSinceStart();
            if (i == 1) firstPoint = span;
        }
        world.GetInput().QueueTouchUp(1, Screen(radius, to));
        Frame();
        span = world.Time().RealTimeSinceStart() - firstPoint;
    }

    engine::World world;
    GestureController* dial = nullptr;
    std::optional<float> swipe;
    float turned = 0;
    double span = 0, firstPoint = 0;
};

TEST_F(GestureTest, AQuarterTurnInAFifthOfASecondIsASwipe) {
    Spin(0, 90, 6);
    EXPECT_NEAR(turned, 90, 1e-3);
    ASSERT_TRUE(swipe.has_value());
    // Six moves reach 90 degrees from the first point's 15 degrees.
    EXPECT_NEAR(*swipe, (75 / span - 180) / 540, 1e-4);
    EXPECT_GT(*swipe, 0);
    EXPECT_FALSE(dial->IsPressed());
}

TEST_F(GestureTest, ASlowTurnIsNoSwipe) {
    Spin(0, 30, 6);
    EXPECT_NEAR(turned, 30, 1e-3);
    EXPECT_FALSE(swipe.has_value());
}

TEST_F(GestureTest, ASpinPastHalfATurnKeepsItsDirection) {
    // 270 degrees counter-clockwise: one angle from the oldest point to the
    // last would read 90 degrees clockwise.
    Spin(0, 270, 6);
    ASSERT_TRUE(swipe.has_value());
    EXPECT_FLOAT_EQ(*swipe, 1);
    swipe.reset();
    Spin(270, 0, 6);
    ASSERT_TRUE(swipe.has_value());
    EXPECT_FLOAT_EQ(*swipe, -1);
}

struct ZoneCase {
    GestureController::WorkingZoneType type;
    Vec2 position;
    bool inside;
};

class GestureZone : public testing::TestWithParam<ZoneCase> {};

TEST_P(GestureZone, BoundsAreOpen) {
    engine::World world;
    world.CreateObject("Camera").AddComponent<engine::Camera>();
    auto& dial = world.CreateObject("Dial").AddComponent<GestureController>();
    dial.ZoneType = GetParam().type;
    dial.WorkingZoneMin = 1;
    dial.WorkingZoneMax = 3;
    world.Step(FRAME);
    Vec2 p = GetParam().position;
    world.GetInput().QueueTouchDown(1, {640 + p.x * PIXELS_PER_UNIT, 360 + p.y * PIXELS_PER_UNIT});
    world.Step(FRAME);
    EXPECT_EQ(dial.IsCurrentPositionInDragZone(), GetParam().inside);
}

using Zone = GestureController::WorkingZoneType;
INSTANTIATE_TEST_SUITE_P(Zones, GestureZone,
                         testing::Values(ZoneCase{Zone::Round, {2, 0}, true},
                                         ZoneCase{Zone::Round, {0.5f, 0.5f}, false},
                                         ZoneCase{Zone::Round, {2.5f, 2.5f}, false},
                                         ZoneCase{Zone::Square, {2, 2}, true}, ZoneCase{Zone::Square, {2, 0}, false},
                                         ZoneCase{Zone::Square, {0, -2}, false},
                                         ZoneCase{Zone::Square, {2.9f, -2.9f}, true}));

TEST_F(GestureTest, ASecondFingerTurnsADragIntoAZoomUntilEveryFingerIsUp) {
    std::vector<float> zooms;
    dial->SetOnZoom([&](float change) { zooms.push_back(change); });
    auto& input = world.GetInput();
    input.QueueTouchDown(1, Screen(2, 0));
    Frame();
    input.QueueTouchMove(1, Screen(2, 10));
    Frame();
    EXPECT_NEAR(turned, 10, 1e-3);
    input.QueueTouchDown(2, Screen(2, 180));
    Frame();
    EXPECT_EQ(dial->State(), GestureController::GestureState::DoingZoom);
    input.QueueTouchMove(2, Screen(1, 180));
    Frame();
    ASSERT_FALSE(zooms.empty());
    EXPECT_NEAR(zooms.back(), PIXELS_PER_UNIT, 1);  // one unit closer, in screen pixels
    input.QueueTouchUp(2, Screen(1, 180));
    Frame();
    Frame();
    EXPECT_EQ(dial->State(), GestureController::GestureState::CleaningZoom);
    input.QueueTouchMove(1, Screen(2, 40));
    Frame();
    EXPECT_NEAR(turned, 10, 1e-3);  // no drag while cleaning up
    input.QueueTouchUp(1, Screen(2, 40));
    Frame();
    Frame();
    EXPECT_EQ(dial->State(), GestureController::GestureState::Other);
    input.QueueTouchDown(3, Screen(2, 40));
    Frame();
    input.QueueTouchMove(3, Screen(2, 60));
    Frame();
    EXPECT_NEAR(turned, 30, 1e-3);
}

TEST_F(GestureTest, AReleaseWithTheSameTimeAsItsPointsIsNoSwipe) {
    // Three points and a release in one instant: no span to divide by.
    world.GetInput().QueueTouchDown(1, Screen(2, 0));
    world.Step(FRAME);
    for (float a : {30.f, 60.f, 90.f}) {
        world.GetInput().QueueTouchMove(1, Screen(2, a));
        world.Step(0);
    }
    world.GetInput().QueueTouchUp(1, Screen(2, 90));
    world.Step(0);
    EXPECT_FALSE(swipe.has_value());
}

TEST_F(GestureTest, TheMouseStandsInForAFingerOnlyWhenAsked) {
    auto& input = world.GetInput();
    input.QueueMouseDown(0, Screen(2, 0));
    Frame();
    input.QueueMouseMove(Screen(2, 20));
    Frame();
    EXPECT_EQ(turned, 0);
    input.QueueMouseUp(0, Screen(2, 20));
    Frame();
    dial->SetMouseAsTouch(true);
    input.QueueMouseMove(Screen(2, 0));
    input.QueueMouseDown(0, Screen(2, 0));
    Frame();
    input.QueueMouseMove(Screen(2, 20));
    Frame();
    EXPECT_NEAR(turned, 20, 1e-3);
}

}  // namespace
