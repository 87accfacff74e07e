// Toggles alone and in groups: who is on, and which callbacks fire how often.
#include "engine/ui/ui_toggle.h"
#include "engine/ui/ui_image.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_toggle_group.h"
#include "ui_test_support.h"

using engine::Toggle;
using engine::ToggleGroup;
using engine::Vec2;
using uitest::CallCounter;
using uitest::json;
using uitest::Object;

namespace {

// The references are full paths, so the result works only as a child of Canvas/Options in a scene
// that also has a root object named "Count" plus the toggle's name.
json ToggleObject(const std::string& name, float x, bool on, bool grouped = true) {
    json t = {{"type", "Toggle"}, {"isOn", on}, {"onValueChanged", {{"ref", "Count" + name}, {"method", "Count"}}}};
    // Without this key the toggle still sits under the group's object but is no member: ungrouped
    // toggles there can be on together.
    if (grouped) t["group"] = {{"ref", "Canvas/Options"}};
    // The check mark is no raycast target, which leaves the toggle's own image to take the clicks.
    json check = Object("Check", json::array({{{"type", "Image"}, {"raycastTarget", false}}}));
    t["graphic"] = {{"ref", "Canvas/Options/" + name + "/Check"}};
    // Anchor and pivot are both at the bottom left, so the toggle covers x to x + 50 and 0 to 50
    // in pixels on the 1280 x 720 screen.
    return Object(name, json::array({uitest::Rect({0, 0}, {x, 0}, {50, 50}, {0, 0}), {{"type", "Image"}}, t}), {check});
}

class ToggleTest : public uitest::UiTest {
protected:
    /// Toggles A, B and C side by side in one group; `on` says which start on.
    void LoadGroup(std::array<bool, 3> on, bool allowSwitchOff = false, bool grouped = true) {
        json toggles = {ToggleObject("A", 0, on[0], grouped), ToggleObject("B", 100, on[1], grouped),
                        ToggleObject("C", 200, on[2], grouped)};
        json group = Object(
            "Options", json::array({uitest::Stretch(), {{"type", "ToggleGroup"}, {"allowSwitchOff", allowSwitchOff}}}),
            toggles);
        json objects = {uitest::EventSystemObject(), uitest::CanvasObject("Canvas", {group})};
        for (const char* name : {"A", "B", "C"}) {
            objects.push_back(Object(std::string("Count") + name, json::array({{{"type", "CallCounter"}}})));
        }
        // Loading runs the first frame before the listeners below are added, so heard misses
        // changes made during loading. The counters are wired in the scene itself and would catch
        // a notification sent then.
        Load(objects);
        for (const char* name : {"A", "B", "C"}) {
            // The lambda copies name, a pointer to a string literal, so it stays valid after the
            // loop.
            Get<Toggle>(std::string("Canvas/Options/") + name).AddOnValueChangedListener([this, name](bool v) {
                heard.push_back(std::string(name) + (v ? "+" : "-"));
            });
        }
    }
    Toggle& T(const std::string& name) { return Get<Toggle>("Canvas/Options/" + name); }
    std::string States() {
        std::string s;
        for (const char* name : {"A", "B", "C"}) s += T(name).IsOn() ? "1" : "0";
        return s;
    }
    std::vector<int> Counts() {
        return {Get<CallCounter>("CountA").calls, Get<CallCounter>("CountB").calls, Get<CallCounter>("CountC").calls};
    }
    // Taps the middle of the toggle whose left edge is x: Click(100) presses at (125, 25), inside
    // B.
    void Click(float x) { Tap({x + 25, 25}); }

    // One entry per callback in order of arrival, such as "A-" then "B+". Loading a group again
    // does not clear it.
    std::vector<std::string> heard;
};

TEST_F(ToggleTest, SwitchingOneOnSwitchesTheOthersOffAndEveryChangeNotifies) {
    LoadGroup({true, false, false});
    Click(100);
    EXPECT_EQ(States(), "010");
    // The toggle that loses its place reports first, then the one that was clicked.
    EXPECT_EQ(heard, (std::vector<std::string>{"A-", "B+"}));
    EXPECT_EQ(Counts(), (std::vector<int>{1, 1, 0}));
    Click(200);
    EXPECT_EQ(States(), "001");
    // B has now changed twice, on and then off, while A was already off and is not called again.
    EXPECT_EQ(Counts(), (std::vector<int>{1, 2, 1}));
    // The check graphics follow the state.
    EXPECT_FALSE(Get<engine::Image>("Canvas/Options/B/Check").Enabled());
    EXPECT_TRUE(Get<engine::Image>("Canvas/Options/C/Check").Enabled());
}

TEST_F(ToggleTest, ClickingTheOnToggleKeepsItOnUnlessSwitchingOffIsAllowed) {
    LoadGroup({false, true, false});
    Click(100);
    EXPECT_EQ(States(), "010");
    EXPECT_TRUE(heard.empty());

    // The first half left heard empty, so the list checked below holds only what this second group
    // reports.
    LoadGroup({false, true, false}, true);
    Click(100);
    EXPECT_EQ(States(), "000");
    EXPECT_EQ(heard, (std::vector<std::string>{"B-"}));
}

TEST_F(ToggleTest, CodeChangesNotifyOnlyWhenAskedAndOnlyOnChange) {
    LoadGroup({true, false, false});
    T("A").SetIsOn(true);
    EXPECT_TRUE(heard.empty());
    // The silence covers the whole switch: A goes off as a result and is not reported either.
    T("C").SetIsOnWithoutNotify(true);
    EXPECT_EQ(States(), "001");
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 0}));
    T("B").SetIsOn(true);
    // Only this last switch is heard, and C, switched on silently before, still reports going off.
    EXPECT_EQ(heard, (std::vector<std::string>{"C-", "B+"}));
    T("B").SetIsOn(false);  // code may switch off even when clicks may not
    EXPECT_EQ(States(), "000");
    EXPECT_EQ(heard.back(), "B-");
}

TEST_F(ToggleTest, TheGroupMendsAuthoredStatesBeforeTheFirstFrameWithoutNotifying) {
    LoadGroup({false, true, true});
    // B and C were both authored on; the earlier one keeps its place.
    EXPECT_EQ(States(), "010");
    // None on stays so, with or without switching off: no toggle is made to
    // stand for a choice that was not made.
    LoadGroup({false, false, false});
    EXPECT_EQ(States(), "000");
    EXPECT_FALSE(Get<ToggleGroup>("Canvas/Options").AnyTogglesOn());
    LoadGroup({false, false, false}, true);
    EXPECT_EQ(States(), "000");
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 0}));
}

TEST_F(ToggleTest, WithNoneOnAClickOnAnyToggleSwitchesItOnAndNotifies) {
    LoadGroup({false, false, false});
    Click(0);
    EXPECT_EQ(States(), "100");
    EXPECT_EQ(heard, (std::vector<std::string>{"A+"}));
    EXPECT_EQ(Counts(), (std::vector<int>{1, 0, 0}));
    // Once a choice is made, clicks keep one on.
    Click(0);
    EXPECT_EQ(States(), "100");
}

TEST_F(ToggleTest, WithoutAGroupAClickFlipsEitherWay) {
    LoadGroup({true, true, false}, false, false);
    Click(0);
    Click(200);
    // B and C are on together, which a shared group would not allow.
    EXPECT_EQ(States(), "011");
    Click(200);
    EXPECT_EQ(States(), "010");
    // A was clicked once and C twice; B was on throughout and never called.
    EXPECT_EQ(Counts(), (std::vector<int>{1, 0, 2}));
}

TEST_F(ToggleTest, JoiningAGroupInCodeKeepsItExclusive) {
    // All three start outside the group, so A and B may both be on until they join.
    LoadGroup({true, true, false}, false, false);
    ToggleGroup& group = Get<ToggleGroup>("Canvas/Options");
    T("A").SetGroup(&group);
    T("B").SetGroup(&group);  // joins on: the other member goes off quietly
    EXPECT_EQ(States(), "010");
    EXPECT_TRUE(heard.empty());
    T("A").SetIsOn(true);
    EXPECT_EQ(States(), "100");
    EXPECT_EQ(group.ActiveToggles(), std::vector<Toggle*>{&T("A")});
    // Leaving takes A out of the group's count, and B and C do not make up for it.
    T("A").SetGroup(nullptr);
    EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(ToggleTest, ANonInteractableToggleIgnoresClicks) {
    LoadGroup({true, false, false});
    T("B").SetInteractable(false);
    Click(100);
    EXPECT_EQ(States(), "100");
    EXPECT_TRUE(heard.empty());
}

}  // namespace
