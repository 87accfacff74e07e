// Vertical scroll views: normalised position, clamping, wheel and drag
// scrolling, and the viewport clipping presses.
#include "engine/ui/ui_scroll_view.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_button.h"
#include "ui_test_support.h"

using engine::ScrollView;
using engine::Vec2;
using uitest::json;
using uitest::Object;

namespace {

/// A 400 x 300 view at (100, 100) over content `contentHeight` tall, with a
/// button at the content's top.
json ScrollScene(float contentHeight) {
    json item =
        Object("Item", json::array({uitest::Rect({0.5f, 1}, {0, -10}, {200, 50}, {0.5f, 1}),
                                    {{"type", "Image"}},
                                    {{"type", "Button"}, {"onClick", {{"ref", "Target"}, {"method", "Count"}}}}}));
    json content = Object("Content",
                          json::array({{{"type", "RectTransform"},
                                        {"anchorMin", {0, 1}},
                                        {"anchorMax", {1, 1}},
                                        {"pivot", {0.5, 1}},
                                        {"sizeDelta", {0, contentHeight}}}}),
                          {item});
    json view = Object("Scroll",
                       json::array({uitest::Rect({0, 0}, {100, 100}, {400, 300}, {0, 0}),
                                    {{"type", "Image"}},
                                    {{"type", "ScrollView"}, {"content", {{"ref", "Canvas/Scroll/Content"}}}}}),
                       {content});
    return {uitest::EventSystemObject(), Object("Target", json::array({{{"type", "CallCounter"}}})),
            uitest::CanvasObject("Canvas", {view})};
}

class ScrollViewTest : public uitest::UiTest {
protected:
    ScrollView& View() { return Get<ScrollView>("Canvas/Scroll"); }
    int Clicks() { return Get<uitest::CallCounter>("Target").calls; }
    void Drag(Vec2 from, Vec2 to) {
        In().QueueMouseDown(0, from);
        Step();
        In().QueueMouseMove(to);
        Step();
        In().QueueMouseUp(0, to);
        Step();
    }
};

struct PositionCase {
    float set;
    float normalized;
    float offset;  // pixels at 1280 x 720, content 1000 in a 300 view
};

class ScrollPositionTest : public ScrollViewTest, public testing::WithParamInterface<PositionCase> {};

TEST_P(ScrollPositionTest, SetsAndReadsTheClampedPosition) {
    Load(ScrollScene(1000));
    EXPECT_FLOAT_EQ(View().NormalizedPosition(), 1);
    View().SetNormalizedPosition(GetParam().set);
    EXPECT_NEAR(View().NormalizedPosition(), GetParam().normalized, 1e-4f);
    EXPECT_NEAR(View().ScrollOffset(), GetParam().offset, 1e-3f);
    // The content's rectangle moved at once, and a layout pass keeps it there.
    EXPECT_NEAR(RectOf("Canvas/Scroll/Content").y, -600 + GetParam().offset, 1e-3f);
    ui.Layout(world);
    EXPECT_NEAR(View().ScrollOffset(), GetParam().offset, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Positions, ScrollPositionTest,
                         testing::Values(PositionCase{1, 1, 0}, PositionCase{0, 0, 700}, PositionCase{0.5f, 0.5f, 350},
                                         PositionCase{0.25f, 0.25f, 525}, PositionCase{2, 1, 0},
                                         PositionCase{-1, 0, 700}));

TEST_F(ScrollViewTest, ScrollingIsClampedAtBothEnds) {
    Load(ScrollScene(1000));
    View().ScrollTo(5000);
    EXPECT_FLOAT_EQ(View().ScrollOffset(), 700);
    View().ScrollTo(-5);
    EXPECT_FLOAT_EQ(View().ScrollOffset(), 0);
    // Content moved too far by code is brought back by the next layout pass.
    auto& content = Get<engine::RectTransform>("Canvas/Scroll/Content");
    content.SetAnchoredPosition({0, 4000});
    ui.Layout(world);
    EXPECT_FLOAT_EQ(View().ScrollOffset(), 700);
    EXPECT_FLOAT_EQ(View().NormalizedPosition(), 0);
}

TEST_F(ScrollViewTest, ThePositionSurvivesAChangeOfScreen) {
    Load(ScrollScene(1000));
    View().SetNormalizedPosition(0.25f);
    SetScreen(2560, 1440);
    ui.Layout(world);
    EXPECT_NEAR(View().NormalizedPosition(), 0.25f, 1e-4f);
    EXPECT_NEAR(View().ScrollOffset(), 1050, 1e-2f);
}

TEST_F(ScrollViewTest, ContentThatFitsDoesNotScroll) {
    Load(ScrollScene(200));
    View().SetNormalizedPosition(0);
    EXPECT_FLOAT_EQ(View().NormalizedPosition(), 1);
    EXPECT_FLOAT_EQ(View().ScrollOffset(), 0);
    Drag({300, 200}, {300, 280});
    EXPECT_FLOAT_EQ(View().ScrollOffset(), 0);
}

TEST_F(ScrollViewTest, TheWheelScrollsTheViewUnderTheMouse) {
    Load(ScrollScene(1000));
    In().QueueMouseMove({300, 200});
    In().QueueMouseWheel(-1);  // towards the user: further down the content
    Step();
    EXPECT_FLOAT_EQ(View().ScrollOffset(), 30);
    In().QueueMouseWheel(5);
    Step();
    EXPECT_FLOAT_EQ(View().ScrollOffset(), 0);
    In().QueueMouseMove({800, 600});
    In().QueueMouseWheel(-3);
    Step();
    EXPECT_FLOAT_EQ(View().ScrollOffset(), 0);
    // Sensitivity is in canvas units, so a notch goes as far on any screen.
    SetScreen(2560, 1440);
    In().QueueMouseMove({600, 400});
    In().QueueMouseWheel(-2);
    Step();
    EXPECT_FLOAT_EQ(View().ScrollOffset(), 120);
}

TEST_F(ScrollViewTest, ADragScrollsWithThePointerAndIsNoClick) {
    Load(ScrollScene(1000));
    Drag({300, 360}, {300, 460});  // starts on the item, ends above the view
    EXPECT_FLOAT_EQ(View().ScrollOffset(), 100);
    EXPECT_EQ(Clicks(), 0);
    Drag({300, 200}, {300, 1200});
    EXPECT_FLOAT_EQ(View().ScrollOffset(), 700);
    Drag({300, 390}, {300, 290});
    EXPECT_FLOAT_EQ(View().ScrollOffset(), 600);
}

TEST_F(ScrollViewTest, ContentOutsideTheViewportIsNotHit) {
    Load(ScrollScene(1000));
    View().ScrollTo(30);  // the item now spans y 370..420, its top part above the view
    Tap({300, 410});
    EXPECT_EQ(Clicks(), 0);
    EXPECT_TRUE(Get<engine::RectTransform>("Canvas/Scroll/Content/Item").IsClipped());
    Tap({300, 380});
    EXPECT_EQ(Clicks(), 1);
}

}  // namespace
