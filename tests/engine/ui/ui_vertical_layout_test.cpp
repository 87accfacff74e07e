// Vertical layout groups: stacking, padding, spacing, alignment and fitting
// their own height, on two screens.
#include "engine/ui/ui_vertical_layout.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_scroll_view.h"
#include "ui_test_support.h"

using engine::Rect;
using engine::Vec2;
using uitest::ExpectRect;
using uitest::json;
using uitest::Object;

namespace {

// The offset of 33, 44 is arbitrary: it would show up in the expected rectangles if the group did
// not place the child itself.
json Child(const std::string& name, float height, Vec2 pivot = {0.5f, 0.5f}, float width = 100) {
    return Object(name, json::array({uitest::Rect({0.5f, 0.5f}, {33, 44}, {width, height}, pivot)}));
}

/// A 300-wide list whose top-left corner is 100 right of and 50 below the canvas's.
json List(json group, json children) {
    // The caller's keys are merged over the type, so each test names just the settings it cares
    // about.
    json g = {{"type", "VerticalLayoutGroup"}};
    g.update(group);
    // The authored height is 0, so any height comes from the group. With anchor and pivot at the
    // top left, the top edge stays at 720 - 50 = 670 and the list grows downwards.
    return Object("List", json::array({uitest::Rect({0, 1}, {100, -50}, {300, 0}, {0, 1}), g}), std::move(children));
}

// The parameter is the screen's scale against the 1280 x 720 reference. Expected rectangles are
// written in canvas units and turned into pixels by Px, so one set of numbers serves each screen.
class VerticalLayoutTest : public uitest::UiTest, public testing::WithParamInterface<float> {
protected:
    // The base constructor has already set 1280 x 720; this replaces it before a scene is loaded.
    // Both sides grow by the same factor, so the canvas scale is exactly s.
    VerticalLayoutTest() {
        float s = GetParam();
        SetScreen(static_cast<int>(1280 * s), static_cast<int>(720 * s));
    }
    /// A rectangle in canvas units (origin bottom left) in pixels.
    Rect Px(Rect units) {
        float s = GetParam();
        return {units.x * s, units.y * s, units.width * s, units.height * s};
    }
};

TEST_P(VerticalLayoutTest, StacksChildrenTopToBottomAndFitsItsHeight) {
    // An inactive child takes neither height nor spacing, and its 100 units would be plain to see
    // in the total. Loose, which has no rectangle, is passed over in the same way.
    json hidden = Child("Hidden", 100);
    hidden["active"] = false;
    // Padding is given as left, right, top, bottom, so the children get 300 - 10 - 20 = 270 units
    // of width. B's odd pivot must not shift it.
    Load({uitest::CanvasObject("Canvas", {List({{"padding", {10, 20, 5, 15}}, {"spacing", 4}},
                                               {Child("A", 30), Child("B", 50, {0.2f, 0.9f}), hidden, Child("C", 20),
                                                Object("Loose", json::array())})})});
    // 5 + 30 + 4 + 50 + 4 + 20 + 15
    EXPECT_FLOAT_EQ(Get<engine::VerticalLayoutGroup>("Canvas/List").PreferredHeight(), 128);
    ExpectRect(RectOf("Canvas/List"), Px({100, 542, 300, 128}));
    // Counting down from the top at 670: A starts at 670 - 5 - 30 = 635, B at 635 - 4 - 50 = 581
    // and C at 581 - 4 - 20 = 557, which leaves the bottom padding of 15 above 542.
    ExpectRect(RectOf("Canvas/List/A"), Px({110, 635, 270, 30}));
    ExpectRect(RectOf("Canvas/List/B"), Px({110, 581, 270, 50}));
    ExpectRect(RectOf("Canvas/List/C"), Px({110, 557, 270, 20}));
}

struct AlignCase {
    const char* alignment;
    float x;  // canvas units
};

TEST_P(VerticalLayoutTest, PlacesNarrowChildrenAcrossByTheAlignment) {
    // The free span runs from 110 to 380. A child 100 wide starts at 110 on the left, at 110 +
    // (270 - 100) / 2 = 195 in the middle and at 380 - 100 = 280 on the right.
    for (AlignCase c : {AlignCase{"UpperLeft", 110}, AlignCase{"MiddleCenter", 195}, AlignCase{"LowerRight", 280}}) {
        Load({uitest::CanvasObject(
            "Canvas",
            {List({{"padding", {10, 20, 0, 0}}, {"childForceExpandWidth", false}, {"childAlignment", c.alignment}},
                  {Child("A", 30, {0.2f, 0.7f}), Child("B", 30, {1, 0})})})});
        SCOPED_TRACE(c.alignment);
        // The vertical half of the alignment changes nothing here, because the list is exactly as
        // tall as its children.
        ExpectRect(RectOf("Canvas/List/A"), Px({c.x, 640, 100, 30}));
        ExpectRect(RectOf("Canvas/List/B"), Px({c.x, 610, 100, 30}));
    }
}

TEST_P(VerticalLayoutTest, NestedGroupsAndStretchedGroupsTakeTheirContentsHeight) {
    // The authored height of 999 has to give way to the content's 10 + 20 = 30, and the outer
    // group has to stack by that new height.
    json inner =
        Object("Inner", json::array({uitest::Rect({0, 0}, {0, 0}, {100, 999}), {{"type", "VerticalLayoutGroup"}}}),
               {Child("X", 10), Child("Y", 20)});
    json outer = Object("Outer",
                        json::array({{{"type", "RectTransform"},
                                      {"anchorMin", {0, 0}},
                                      {"anchorMax", {1, 1}},
                                      {"pivot", {0, 1}},
                                      {"sizeDelta", {0, 0}}},
                                     {{"type", "VerticalLayoutGroup"}, {"spacing", 2}}}),
                        {inner, Child("Z", 40)});
    Load({uitest::CanvasObject("Canvas", {outer})});
    // Although stretched over the canvas, the group shrinks to 30 + 2 + 40 = 72 and, with its
    // pivot at the top, hangs from the upper edge.
    ExpectRect(RectOf("Canvas/Outer"), Px({0, 720 - 72, 1280, 72}));
    ExpectRect(RectOf("Canvas/Outer/Inner"), Px({0, 690, 1280, 30}));
    ExpectRect(RectOf("Canvas/Outer/Inner/Y"), Px({0, 690, 1280, 20}));
    ExpectRect(RectOf("Canvas/Outer/Z"), Px({0, 648, 1280, 40}));
}

TEST_P(VerticalLayoutTest, AGroupSizesTheContentOfAScrollView) {
    json rows = json::array();
    for (int i = 0; i < 20; ++i) rows.push_back(Child("Row" + std::to_string(i), 50));
    json content = Object("Content",
                          json::array({{{"type", "RectTransform"},
                                        {"anchorMin", {0, 1}},
                                        {"anchorMax", {1, 1}},
                                        {"pivot", {0.5, 1}},
                                        {"sizeDelta", {0, 0}}},
                                       {{"type", "VerticalLayoutGroup"}}}),
                          rows);
    json view = Object("Scroll",
                       json::array({uitest::Rect({0, 0}, {0, 0}, {400, 300}, {0, 0}),
                                    {{"type", "ScrollView"}, {"content", {{"ref", "Canvas/Scroll/Content"}}}}}),
                       {content});
    Load({uitest::CanvasObject("Canvas", {view})});
    auto& scroll = Get<engine::ScrollView>("Canvas/Scroll");
    // Twenty rows of 50 make 1000 units in a view of 300, leaving 700 to scroll. The offset is in
    // pixels, hence the factor.
    EXPECT_NEAR(scroll.MaxScrollOffset(), 700 * GetParam(), 1e-2f);
    // Position 0 is the bottom end, so the last row comes to rest on the view's lower edge,
    // without another frame being run.
    scroll.SetNormalizedPosition(0);
    ExpectRect(RectOf("Canvas/Scroll/Content/Row19"), Px({0, 0, 400, 50}));
}

// At scale 1 units and pixels are equal; scale 2 exposes a size that was left unscaled.
INSTANTIATE_TEST_SUITE_P(Screens, VerticalLayoutTest, testing::Values(1.0f, 2.0f));

}  // namespace
