// The tabbed frame's rules and its back key, the hold-to-repeat timing under
// the fixed clock, and the drag-scroll steps.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect_transform.h"
#include "shell/shell_test_support.h"
#include "widgets/holdable_button.h"
#include "widgets/holdable_drag_scroll_helper.h"
#include "widgets/overlay_tab_controller.h"
#include "widgets/widgets_components.h"

namespace {

// The references are full paths from the canvas down, so the names here and the nesting built in
// SetUp have to agree. Renaming Header, or moving a tab out of it, means changing these paths as
// well.
nlohmann::json Tab(int i) {
    const std::string base = "Canvas/Overlay/Header/Tab" + std::to_string(i);
    return ObjectJson("Tab" + std::to_string(i),
                      {{{"type", "RectTransform"}},
                       {{"type", "TabInfo"},
                        {"activeImage", {{"ref", base + "/Fill"}}},
                        {"activeBorder", {{"ref", base + "/Border"}}},
                        {"text", {{"ref", base + "/Label"}}}}},
                      {ObjectJson("Fill", {{{"type", "Image"}}}), ObjectJson("Border", {{{"type", "Image"}}}),
                       ObjectJson("Label", {{{"type", "Text"}}})});
}

// Builds a canvas holding a two-tab overlay from JSON and records each tab load as text. The
// canvas also carries a recording screen, which shows whether a back press got past the overlay.
// The world owns the objects, so the raw pointers are good only while those objects live in it.
class TabFrame : public testing::Test {
protected:
    void SetUp() override {
        // Comes before the load, which has to create the widget components from the type names in
        // the JSON.
        RegisterWidgetsComponents(shell.world.Registry());
        nlohmann::json overlay = ObjectJson(
            "Overlay",
            {{{"type", "RectTransform"}},
             {{"type", "OverlayTabController"},
              {"tabHeader", {{"ref", "Canvas/Overlay/Header"}}},
              {"rectTransformBody", {{"ref", "Canvas/Overlay/Body"}}},
              {"tabInfoList", {{{"ref", "Canvas/Overlay/Header/Tab0"}}, {{"ref", "Canvas/Overlay/Header/Tab1"}}}},
              {"textTitle", {{"ref", "Canvas/Overlay/Title"}}}}},
            {ObjectJson("Title", {{{"type", "Text"}}}),
             ObjectJson("Header", {{{"type", "RectTransform"}}}, {Tab(0), Tab(1)}),
             ObjectJson("Body", {{{"type", "RectTransform"},
                                  {"anchorMin", {0, 0}},
                                  {"anchorMax", {1, 1}},
                                  {"sizeDelta", {0, -80}},
                                  {"anchoredPosition", {0, -40}}}})});
        shell.Load(
            "Screen",
            {{"objects",
              {ObjectJson("Canvas", {{{"type", "Canvas"}}, {{"type", "RectTransform"}}, {{"type", "RecordingScreen"}}},
                          {overlay})}}});
        shell.Frames(1);
        frame = shell.world.FindFirst<OverlayTabController>();
        screen = shell.world.FindFirst<RecordingScreen>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // frame without checking it.
        ASSERT_NE(frame, nullptr);
    }
    /// "index(current seen)" for each tab callback.
    void Open(int initialTab) {
        frame->Initialize(
            [this](int tab) {
                // The current index is read inside the callback, so the log also shows when it
                // changes. "1(0)" means tab 1 was being loaded while the frame still reported tab
                // 0.
                loads.push_back(std::to_string(tab) + "(" + std::to_string(frame->CurrentTabIndex()) + ")");
            },
            initialTab, {}, nullptr, "Title");
    }
    TabInfo& Info(int i) const { return *frame->TabInfoList()[static_cast<size_t>(i)].Get(); }

    ShellWorld shell;
    OverlayTabController* frame = nullptr;
    RecordingScreen* screen = nullptr;
    std::vector<std::string> loads;
};

TEST_F(TabFrame, OnlyTheCurrentTabIsOpaqueAndBordered) {
    Open(1);
    frame->OnTabClick(0);
    EXPECT_EQ(loads, (std::vector<std::string>{"1(0)", "0(1)"}));  // the callback sees the previous tab
    EXPECT_EQ(frame->CurrentTabIndex(), 0);
    EXPECT_FLOAT_EQ(Info(0).GetText()->GetColor().a, 1.0f);
    // Tab 1 was opened first, so the click has to dim the tab being left as well as light the new
    // one.
    EXPECT_FLOAT_EQ(Info(1).GetText()->GetColor().a, 160 / 255.0f);
    EXPECT_FLOAT_EQ(Info(1).ActiveImage()->GetColor().a, 160 / 255.0f);
    EXPECT_TRUE(Info(0).ActiveBorder()->ActiveSelf());
    EXPECT_FALSE(Info(1).ActiveBorder()->ActiveSelf());
    EXPECT_TRUE(frame->TabHeader()->ActiveSelf());
}

TEST_F(TabFrame, ClickingTheCurrentTabDoesNotReloadIt) {
    Open(0);
    frame->OnTabClick(0);
    frame->ReloadCurrentTab();
    // One entry comes from opening and one from the explicit reload. The click in between adds
    // none.
    EXPECT_EQ(loads, (std::vector<std::string>{"0(0)", "0(0)"}));
}

TEST_F(TabFrame, NoTabsHidesTheHeaderAndGivesItsRoomToTheBody) {
    // An initial tab of -1 asks for a frame without tabs. The load callback still runs once, with
    // tab 0, so the body gets its content.
    Open(-1);
    EXPECT_EQ(loads, (std::vector<std::string>{"0(0)"}));
    EXPECT_FALSE(frame->TabHeader()->ActiveSelf());
    // Many objects in the scene have a RectTransform, so the body is picked by name. The first one
    // found is just a starting value.
    auto* body = shell.world.FindFirst<engine::RectTransform>();
    for (auto* rect : shell.world.FindAll<engine::RectTransform>()) {
        if (rect->Object().Name() == "Body") body = rect;
    }
    // The body starts 80 units short of its parent, moved down by 40, which with a centred pivot
    // puts its top edge 80 below the parent's. An offset of 0 means it now reaches the top.
    EXPECT_FLOAT_EQ(body->OffsetMax().y, 0);
}

TEST_F(TabFrame, TheBackKeyClosesOnlyTheOverlay) {
    std::vector<std::string> calls;
    // Set before the frame is initialized, which must not drop the cancel callback.
    frame->SetOnCancelCallback([&] { calls.push_back("cancel"); });
    frame->SetOnOkCallback([&] { calls.push_back("ok"); });
    Open(0);
    shell.PressBack();
    EXPECT_EQ(calls, (std::vector<std::string>{"cancel"}));
    EXPECT_EQ(screen->backs, 0);
    // The overlay is no longer found in the world, so the fixture's frame pointer must not be used
    // from here on.
    EXPECT_EQ(shell.world.FindFirst<OverlayTabController>(), nullptr);
    shell.PressBack();
    EXPECT_EQ(screen->backs, 1);
}

/// A holdable button on its own, pressed by calling its handlers as the UI would.
class Hold : public testing::Test {
protected:
    void SetUp() override {
        engine::SceneObject& object = shell.world.CreateObject("Button");
        button = &object.AddComponent<HoldableButton>();
        // The callback gets the seconds held so far. The last argument is the repeat interval in
        // seconds.
        button->InitializeHoldableButton([this](float held) { events.push_back(held); }, 0.1f);
    }
    void Step(int frames) {
        // The interval of 0.1 s is no multiple of this frame time, so repeats come on the first
        // frame past it.
        for (int i = 0; i < frames; ++i) shell.world.Step(0.04);
    }
    // Only queues the event, which the next step applies. This is the input state, separate from
    // the pointer handlers the tests call directly, and a press needs both to agree.
    void MouseDown(bool down) {
        if (down) shell.world.GetInput().QueueMouseDown(0, {5, 5});
        else shell.world.GetInput().QueueMouseUp(0, {5, 5});
    }

    ShellWorld shell;
    HoldableButton* button = nullptr;
    std::vector<float> events;
};

TEST_F(Hold, FiresInTheFirstFrameThenEveryIntervalWhileHeld) {
    Step(2);
    MouseDown(true);
    Step(1);  // the press is held from this frame on
    engine::PointerEvent e;
    e.pointerId = engine::Input::MOUSE_POINTER;
    button->OnPointerDown(e);
    // The first event comes at 0.04 s. Two more frames make 0.08 s, too little, and the third
    // makes 0.12 s, so the next comes at 0.16 s. The overshoot is dropped and counting starts
    // afresh, which gives 0.28 s and 0.40 s. Carrying it over would put the fourth event at 0.36
    // s.
    Step(10);  // 0.04 s frames: more than 0.1 s takes three of them
    ASSERT_EQ(events.size(), 4u);
    EXPECT_NEAR(events[0], 0.04f, 1e-4);
    EXPECT_NEAR(events[1], 0.16f, 1e-4);
    EXPECT_NEAR(events[3], 0.40f, 1e-4);
    button->OnPointerUp(e);
    Step(5);
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(Hold, HoveringIsNotPressingButAHeldPointerEnteringIs) {
    engine::PointerEvent e;
    e.pointerId = engine::Input::MOUSE_POINTER;
    button->OnPointerEnter(e);
    Step(5);
    EXPECT_TRUE(events.empty());
    MouseDown(true);
    // Applies the queued mouse press first, so that the pointer is already held when it enters the
    // button.
    Step(1);
    button->OnPointerEnter(e);
    Step(1);
    EXPECT_EQ(events.size(), 1u);
    MouseDown(false);  // let go elsewhere: the release went to another handler
    Step(5);
    // OnPointerUp was never called. The button notices from the input state that the pointer is up
    // and drops the press itself.
    EXPECT_FALSE(button->Pressed());
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(Hold, DisablingReleasesAndDims) {
    auto& icon = button->Object().AddComponent<engine::Image>();
    (void)icon;
    MouseDown(true);
    Step(1);
    engine::PointerEvent e;
    e.pointerId = engine::Input::MOUSE_POINTER;
    button->OnPointerDown(e);
    // No step has run since the press, so even the event due in the first frame must not fire.
    button->EnableButton(false);
    Step(5);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(button->Pressed());
    // A disabled button ignores new presses too, besides dropping the one it had.
    button->OnPointerDown(e);
    EXPECT_FALSE(button->Pressed());
}

struct ScrollCase {
    int items;
    int columns;
    float step;
};

class DragScrollStep : public testing::TestWithParam<ScrollCase> {};

TEST_P(DragScrollStep, FollowsTheItemsAndColumns) {
    HoldableDragScrollHelper helper;
    helper.UpdateItemCount(GetParam().items, GetParam().columns);
    EXPECT_FLOAT_EQ(helper.Step(), GetParam().step);
}

// More rows give a smaller step. In these cases the divisor is the row count less one for a single
// column, 99 giving 98, and less two for several: 20 items in 2 columns make 10 rows and give 8,
// and 99 in 4 make 25 and give 23. Three items give 0.1 / 2 = 0.05, and an empty list gets the
// same step rather than a division by zero or a negative count.
INSTANTIATE_TEST_SUITE_P(Cases, DragScrollStep,
                         testing::Values(ScrollCase{20, 2, 0.1f / 8}, ScrollCase{3, 1, 0.05f},
                                         ScrollCase{3, 0, 0.05f},  // no columns counts as one
                                         ScrollCase{0, 1, 0.05f}, ScrollCase{99, 1, 0.1f / 98},
                                         ScrollCase{99, 4, 0.1f / 23}));

}  // namespace
