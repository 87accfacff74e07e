// Buttons through the frame: authored clicks, clicks against drags, the
// topmost element taking the press, and the pointer marked as the UI's.
#include "engine/ui/ui_button.h"

#include <gtest/gtest.h>

#include "ui_test_support.h"

using engine::Button;
using engine::Input;
using engine::Vec2;
using uitest::CallCounter;
using uitest::json;
using uitest::Object;

namespace {

// The caller's fields are laid over a default whose click calls Count on Target, so a scene using
// that default needs such an object. Anchor and pivot are both {0, 0}, so position is the corner
// nearest the origin: {100, 100} with size {200, 80} spans x 100 to 300 and y 100 to 180.
json ButtonObject(const std::string& name, Vec2 position, Vec2 size, json button = json::object(),
                  json children = json::array()) {
    json b = {{"type", "Button"}, {"onClick", {{"ref", "Target"}, {"method", "Count"}}}};
    // update() replaces whole top-level keys, so an onClick of null drops the authored call and
    // leaves the button to its listeners.
    b.update(button);
    return Object(name, json::array({uitest::Rect({0, 0}, position, size, {0, 0}), {{"type", "Image"}}, b}),
                  std::move(children));
}

json Target() { return Object("Target", json::array({{{"type", "CallCounter"}}})); }

class ButtonTest : public uitest::UiTest {
protected:
    // The threshold is how many pixels a press may move before it becomes a drag. The probe sits
    // outside the canvas and records whether game code finds a press already taken.
    void LoadOne(json button = json::object(), int threshold = 10) {
        Load({uitest::EventSystemObject(threshold), Target(),
              Object("Game", json::array({{{"type", "GameInputProbe"}}})),
              uitest::CanvasObject("Canvas", {ButtonObject("Play", {100, 100}, {200, 80}, std::move(button))})});
    }
    int Clicks() { return Get<CallCounter>("Target").calls; }
};

TEST_F(ButtonTest, ATapCallsTheAuthoredClickAndTheListenersAndTakesThePointer) {
    LoadOne();
    int listened = 0;
    Get<Button>("Canvas/Play").AddOnClickListener([&] { ++listened; });

    In().QueueMouseDown(0, {150, 120});
    Step();
    EXPECT_TRUE(In().PointerTakenByUi(Input::MOUSE_POINTER));
    EXPECT_EQ(Get<Button>("Canvas/Play").VisualState(), Button::State::Pressed);
    EXPECT_EQ(Clicks(), 0);  // a click needs the release
    In().QueueMouseUp(0, {150, 120});
    Step();
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(listened, 1);
    EXPECT_TRUE(In().PointerTakenByUi(Input::MOUSE_POINTER));  // the release is the UI's too
    Step();
    EXPECT_FALSE(In().PointerTakenByUi());
    // Game code, running after the UI in the same frame, saw the press as taken.
    EXPECT_EQ(Get<uitest::GameInputProbe>("Game").presses, std::vector<bool>{true});
}

// The click deactivates the button while the mouse is over it, so it misses the pointer leaving;
// the old highlight must not survive until it is shown again.
TEST_F(ButtonTest, AButtonThatHidesItsOwnMenuLooksNormalWhenItComesBack) {
    LoadOne();
    engine::SceneObject& play = Get<Button>("Canvas/Play").Object();
    Get<Button>("Canvas/Play").AddOnClickListener([&] { play.SetActive(false); });
    In().QueueMouseMove({150, 120});
    Step();
    Tap({150, 120});
    ASSERT_FALSE(play.ActiveSelf());
    // This has to come before SetActive(true): with the pointer still at (150, 120), Highlighted
    // would be the right state on return.
    In().QueueMouseMove({600, 600});  // the pointer leaves while the button is hidden
    Step();
    play.SetActive(true);
    Step();
    EXPECT_EQ(Get<Button>("Canvas/Play").VisualState(), Button::State::Normal);
}

TEST_F(ButtonTest, ATapBesideTheUiIsLeftToTheGame) {
    LoadOne();
    Tap({600, 600});
    EXPECT_EQ(Clicks(), 0);
    EXPECT_EQ(Get<uitest::GameInputProbe>("Game").presses, std::vector<bool>{false});
}

// The taken mark is kept per pointer: both fingers land in one frame, but just finger 4 is over
// the button.
TEST_F(ButtonTest, ATouchTapClicksAndTakesThatTouch) {
    LoadOne();
    In().QueueTouchDown(4, {120, 110});
    In().QueueTouchDown(5, {900, 500});
    Step();
    EXPECT_TRUE(In().PointerTakenByUi(4));
    EXPECT_FALSE(In().PointerTakenByUi(5));
    EXPECT_FALSE(In().PointerTakenByUi(Input::MOUSE_POINTER));
    In().QueueTouchUp(4, {120, 110});
    In().QueueTouchUp(5, {900, 500});
    Step();
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(Get<Button>("Canvas/Play").VisualState(), Button::State::Normal);  // a finger leaves no hover
}

struct MoveCase {
    const char* name;
    Vec2 release;  // the press is at (150, 120); the threshold is 10 pixels
    int clicks;
};

// ButtonTest already brings gtest's Test base, so the parameter comes through WithParamInterface;
// TestWithParam would add a second one.
class ButtonMoveTest : public ButtonTest, public testing::WithParamInterface<MoveCase> {};

// Each release point in the cases lies inside the button, so a count of 0 comes from the drag
// alone. The release belongs to the UI even when it gives no click.
TEST_P(ButtonMoveTest, ClicksOnlyWithoutADragAndOverTheButton) {
    LoadOne();
    In().QueueMouseDown(0, {150, 120});
    Step();
    In().QueueMouseMove(GetParam().release);
    Step();
    In().QueueMouseUp(0, GetParam().release);
    Step();
    EXPECT_EQ(Clicks(), GetParam().clicks);
    EXPECT_TRUE(In().PointerTakenByUi(Input::MOUSE_POINTER));
}

// Exactly 10 pixels still clicks; a drag starts beyond the threshold. DiagonalBeyond moves 8 on
// each axis, under 10 on both, so it is the straight-line distance that decides.
INSTANTIATE_TEST_SUITE_P(Moves, ButtonMoveTest,
                         testing::Values(MoveCase{"Still", {150, 120}, 1}, MoveCase{"WithinThreshold", {159, 120}, 1},
                                         MoveCase{"AtThreshold", {150, 130}, 1},
                                         MoveCase{"BeyondThreshold", {161, 120}, 0},
                                         MoveCase{"DiagonalBeyond", {158, 128}, 0}),  // 11.3 pixels
                         [](const testing::TestParamInfo<MoveCase>& paramInfo) { return paramInfo.param.name; });

// A drag lasts until the release. The pointer is 100 pixels out in one frame and back at distance
// 0 in the next, so comparing just the press and release points would give a click.
TEST_F(ButtonTest, ADragAwayAndBackIsStillADrag) {
    LoadOne();
    In().QueueMouseDown(0, {150, 120});
    Step();
    In().QueueMouseMove({250, 120});
    Step();
    In().QueueMouseMove({150, 120});
    Step();
    In().QueueMouseUp(0, {150, 120});
    Step();
    EXPECT_EQ(Clicks(), 0);
}

// The move is about 517 pixels, under the threshold of 1000, so the click is missing because of
// where the release happens.
TEST_F(ButtonTest, AReleaseOutsideIsNoClickEvenWithoutADrag) {
    LoadOne(json::object(), 1000);
    In().QueueMouseDown(0, {150, 120});
    Step();
    In().QueueMouseMove({500, 500});
    Step();
    EXPECT_EQ(Get<Button>("Canvas/Play").VisualState(), Button::State::Normal);  // held, but not over it
    In().QueueMouseUp(0, {500, 500});
    Step();
    EXPECT_EQ(Clicks(), 0);
}

// A disabled button still blocks the pointer, so the press does not fall through to the game
// behind it.
TEST_F(ButtonTest, ANonInteractableButtonSwallowsThePressWithoutClicking) {
    LoadOne({{"interactable", false}});
    Tap({150, 120});
    EXPECT_EQ(Clicks(), 0);
    EXPECT_EQ(Get<Button>("Canvas/Play").VisualState(), Button::State::Disabled);
    EXPECT_EQ(Get<uitest::GameInputProbe>("Game").presses, std::vector<bool>{true});
}

TEST_F(ButtonTest, TheMouseHighlightsWhatItHovers) {
    LoadOne();
    Button& play = Get<Button>("Canvas/Play");
    In().QueueMouseMove({150, 120});
    Step();
    EXPECT_EQ(play.VisualState(), Button::State::Highlighted);
    In().QueueMouseMove({600, 600});
    Step();
    EXPECT_EQ(play.VisualState(), Button::State::Normal);
}

// Back spans 0 to 400, Front 100 to 200 and Ok 180 to 280 on both axes, so (190, 190) lies in all
// three. Just Back keeps the authored click, which makes Clicks() its counter. Popup is loaded
// first, so its sorting order of 1 is what puts it on top.
TEST_F(ButtonTest, TheTopmostButtonAloneGetsTheClick) {
    json back = ButtonObject("Back", {0, 0}, {400, 400});
    json label =
        Object("Label", json::array({{{"type", "Text"}, {"text", "Go"}}}));  // no RectTransform: the button's rect
    json front = ButtonObject("Front", {100, 100}, {100, 100}, {{"onClick", nullptr}}, {label});
    json popup = uitest::CanvasObject("Popup", {ButtonObject("Ok", {180, 180}, {100, 100}, {{"onClick", nullptr}})}, 1);
    Load({uitest::EventSystemObject(), Target(), popup, uitest::CanvasObject("Canvas", {back, front})});
    int front_clicks = 0;
    int ok_clicks = 0;
    Get<Button>("Canvas/Front").AddOnClickListener([&] { ++front_clicks; });
    Get<Button>("Popup/Ok").AddOnClickListener([&] { ++ok_clicks; });

    Tap({150, 150});  // on Front's label, which bubbles to Front
    EXPECT_EQ(front_clicks, 1);
    EXPECT_EQ(Clicks(), 0);
    Tap({190, 190});  // Front lies under the higher canvas's Ok
    EXPECT_EQ(ok_clicks, 1);
    EXPECT_EQ(front_clicks, 1);
    Tap({50, 50});
    EXPECT_EQ(Clicks(), 1);
}

// Destroying the button ends the click: the listener added after the destroying one does not run.
// play must not be used after the first tap, and the second tap finds no button.
TEST_F(ButtonTest, AClickMayDestroyOrHideTheButton) {
    LoadOne();
    Button& play = Get<Button>("Canvas/Play");
    int later = 0;
    play.AddOnClickListener([&] { world.Destroy(play.Object()); });
    play.AddOnClickListener([&] { ++later; });
    Tap({150, 120});
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(later, 0);
    Tap({150, 120});
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(ButtonTest, WithoutAnEventSystemTheUiGetsNoPointer) {
    Load({Target(), uitest::CanvasObject("Canvas", {ButtonObject("Play", {100, 100}, {200, 80})})});
    In().QueueMouseDown(0, {150, 120});
    Step();
    EXPECT_FALSE(In().PointerTakenByUi());
    In().QueueMouseUp(0, {150, 120});
    Step();
    EXPECT_EQ(Clicks(), 0);
}

// The method name is checked while the scene loads, not at the first click. The world is called
// directly here because the error text itself is examined.
TEST_F(ButtonTest, AnAuthoredClickNeedsATargetThatOffersTheOperation) {
    auto error = world.LoadSceneFromJson(
        "Bad",
        json{{"objects",
              {Target(), uitest::CanvasObject(
                             "Canvas", {ButtonObject("Play", {0, 0}, {10, 10},
                                                     {{"onClick", {{"ref", "Target"}, {"method", "Nope"}}}})})}}},
        "scenes/Bad.json");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("no component of \"Target\" has an operation \"Nope\""), std::string::npos) << *error;
}

}  // namespace
