// Canvas scaling, anchored rectangles on different screens, and hit-testing
// against the laid-out draw list.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_layout.h"
#include "ui_test_support.h"

using engine::Canvas;
using engine::Rect;
using engine::RectTransform;
using engine::Vec2;
using uitest::ExpectRect;
using uitest::json;
using uitest::Object;

namespace {

struct ScaleCase {
    int width;
    int height;
    float match;
    float scale;
};

class CanvasScaleTest : public testing::TestWithParam<ScaleCase> {};

// The scale is (width / 1280)^(1 - match) * (height / 720)^match, so match 0 follows the width and
// 1 the height. For 1280x360 at 0.5 that is sqrt(1 * 0.5), or 0.70711.
TEST_P(CanvasScaleTest, IsTheWeightedGeometricMeanOfTheRatios) {
    const ScaleCase& c = GetParam();
    EXPECT_NEAR(Canvas::ComputeScaleFactor({1280, 720}, c.match, c.width, c.height), c.scale, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaleTest,
                         testing::Values(ScaleCase{1280, 720, 0, 1}, ScaleCase{2560, 1440, 0.5f, 2},
                                         ScaleCase{720, 1280, 0, 0.5625f}, ScaleCase{720, 1280, 1, 1280.0f / 720},
                                         ScaleCase{720, 1280, 0.5f, 1},  // sqrt(0.5625 * 1.7778)
                                         ScaleCase{1280, 360, 0.5f, 0.70711f},
                                         ScaleCase{0, 720, 0.5f, 1}));  // a minimised window

// Expand uses the smaller of the two ratios. At 2340x1080 they are 1.828 and 1.5, so the scale is
// 1.5 and the canvas 1560x720. The match of 0.5 must have no effect: it would give about 1.66 and
// a canvas less than 720 high.
TEST(CanvasScaleTest, ExpandFitsTheWholeReferenceOnEveryShape) {
    struct Shape {
        int width;
        int height;
    };
    for (Shape s : {Shape{1280, 720}, Shape{2340, 1080}, Shape{2048, 1536}, Shape{2560, 1600}, Shape{1080, 2340},
                    Shape{300, 900}}) {
        float scale = Canvas::ComputeScaleFactor({1280, 720}, Canvas::ScaleMode::Expand, 0.5f, s.width, s.height);
        // The canvas is at least the reference in both directions and exactly it in one.
        float w = s.width / scale;
        float h = s.height / scale;
        EXPECT_GE(w, 1280 - 0.01f) << s.width << "x" << s.height;
        EXPECT_GE(h, 720 - 0.01f) << s.width << "x" << s.height;
        EXPECT_TRUE(std::fabs(w - 1280) < 0.01f || std::fabs(h - 720) < 0.01f) << s.width << "x" << s.height;
    }
    // A zero dimension gives 1 here too, not a scale of 0 that sizes could not be divided by.
    EXPECT_EQ(Canvas::ComputeScaleFactor({1280, 720}, Canvas::ScaleMode::Expand, 0.5f, 0, 720), 1);
}

// The off-centre pivot shows that setting an offset corrects both size and position, whatever the
// pivot. At scale 2 the offsets double but the parent's span does not: the width is 1000 - 2 * (10
// + 30) = 920 and the height 500 - 2 * (20 + 40) = 380.
TEST(RectTransformTest, OffsetsMoveOneCornerAndKeepTheOther) {
    engine::World world;
    RectTransform& rect = world.CreateObject("R").AddComponent<RectTransform>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({0.25f, 0.75f});
    rect.SetSizeDelta({0, 0});
    const Rect parent{0, 0, 1000, 500};

    rect.SetOffsetMin({10, 20});
    ExpectRect(rect.ComputeRect(parent, 1), {10, 20, 990, 480});
    rect.SetOffsetMax({-30, -40});
    ExpectRect(rect.ComputeRect(parent, 1), {10, 20, 960, 440});
    EXPECT_EQ(rect.OffsetMin(), (Vec2{10, 20}));
    EXPECT_EQ(rect.OffsetMax(), (Vec2{-30, -40}));
    // Canvas units become pixels at the scale; anchored spans are already pixels.
    ExpectRect(rect.ComputeRect(parent, 2), {20, 40, 920, 380});
}

struct AnchorCase {
    const char* name;
    json rect;
    int width;
    int height;
    float match;
    Rect expected;
};

class AnchorTest : public uitest::UiTest, public testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorTest, PlacesTheRectangleOnTheScreen) {
    const AnchorCase& c = GetParam();
    // The screen is set first because Load lays the canvas out; a later change of size needs its
    // own call to Layout.
    SetScreen(c.width, c.height);
    Load({uitest::CanvasObject("Canvas", {Object("Box", json::array({c.rect}))}, 0, c.match)});
    ExpectRect(RectOf("Canvas/Box"), c.expected);
}

// With the pivot in the same corner as the anchor, the box hangs 20 units inside both edges: x is
// 1280 - 20 - 100 = 1160 and y is 720 - 20 - 50 = 650.
const json TOP_RIGHT = uitest::Rect({1, 1}, {-20, -20}, {100, 50}, {1, 1});
const json MARGINS = {
    {"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {-40, -40}}};
// The anchors stretch across x but meet on y, so sizeDelta means full width plus 0 and a fixed
// height of 80.
const json BOTTOM_BAR = {{"type", "RectTransform"}, {"anchorMin", {0, 0}},         {"anchorMax", {1, 0}},
                         {"pivot", {0.5, 0}},       {"anchoredPosition", {0, 10}}, {"sizeDelta", {0, 80}}};

// OffCentre traced at scale 2: the centre (1280, 720) moves by (200, -100) to (1480, 620), and
// half of 400x200 is taken off, giving (1280, 520).
INSTANTIATE_TEST_SUITE_P(
    Screens, AnchorTest,
    testing::Values(
        AnchorCase{
            "CentreAtReference", uitest::Rect({0.5f, 0.5f}, {0, 0}, {200, 100}), 1280, 720, 0, {540, 310, 200, 100}},
        AnchorCase{
            "CentreAtDouble", uitest::Rect({0.5f, 0.5f}, {0, 0}, {200, 100}), 2560, 1440, 0, {1080, 620, 400, 200}},
        AnchorCase{
            "OffCentre", uitest::Rect({0.5f, 0.5f}, {100, -50}, {200, 100}), 2560, 1440, 0, {1280, 520, 400, 200}},
        AnchorCase{"TopRightAtReference", TOP_RIGHT, 1280, 720, 0, {1160, 650, 100, 50}},
        AnchorCase{"TopRightOnPortrait", TOP_RIGHT, 720, 1280, 0, {652.5f, 1240.625f, 56.25f, 28.125f}},
        AnchorCase{"MarginsAtReference", MARGINS, 1280, 720, 0, {20, 20, 1240, 680}},
        AnchorCase{
            "MarginsOnPortraitMatchingHeight", MARGINS, 720, 1280, 1, {35.5556f, 35.5556f, 648.8889f, 1208.8889f}},
        AnchorCase{"BottomBarAtReference", BOTTOM_BAR, 1280, 720, 0, {0, 10, 1280, 80}},
        AnchorCase{"BottomBarAtDouble", BOTTOM_BAR, 2560, 1440, 0, {0, 20, 2560, 160}}),
    [](const testing::TestParamInfo<AnchorCase>& paramInfo) { return paramInfo.param.name; });

class LayoutTest : public uitest::UiTest {};

TEST_F(LayoutTest, ChildrenAreAnchoredToTheirParentAndPlainObjectsTakeTheParentRect) {
    Load({uitest::CanvasObject("Canvas",
                               {Object("Panel", json::array({uitest::Rect({0, 0}, {0, 0}, {400, 200}, {0, 0})}),
                                       {Object("Corner", json::array({uitest::Rect({1, 1}, {0, 0}, {50, 50}, {1, 1})})),
                                        Object("Plain", json::array({{{"type", "Image"}}}))})})});
    ExpectRect(RectOf("Canvas/Panel"), {0, 0, 400, 200});
    ExpectRect(RectOf("Canvas/Panel/Corner"), {350, 150, 50, 50});
    // Plain's Image is the one graphic here; Panel and Corner have rectangles but nothing to draw,
    // so they are not in the list.
    ASSERT_EQ(ui.DrawList().size(), 1u);
    ExpectRect(ui.DrawList()[0].ScreenRect(), {0, 0, 400, 200});

    SetScreen(2560, 1440);
    ui.Layout(world);
    ExpectRect(RectOf("Canvas/Panel/Corner"), {700, 300, 100, 100});
    EXPECT_FLOAT_EQ(ui.DrawList()[0].Scale(), 2);
    EXPECT_FLOAT_EQ(Get<Canvas>("Canvas").ScaleFactor(), 2);
}

// extra goes into the Image component, so enabled or raycastTarget can be set through it. active
// belongs to the object and has to be set on the returned json.
json Image(const std::string& name, Vec2 position, Vec2 size, json extra = json::object()) {
    json image = {{"type", "Image"}};
    image.update(extra);
    return Object(name, json::array({uitest::Rect({0, 0}, position, size, {0, 0}), image}));
}

struct HitCase {
    int width;
    int height;
    float scale;  // of a 1280x720 canvas matching width
};

class HitTest : public uitest::UiTest, public testing::WithParamInterface<HitCase> {
protected:
    /// The hit object's name at a point given in canvas units.
    std::string HitAt(Vec2 units) {
        // The draw list is in pixels, so the point is scaled first; at scale 2, {400, 10} becomes
        // {800, 20}. This lets both screens share one set of expected hits.
        float s = GetParam().scale;
        engine::SceneObject* hit = engine::RaycastUi(ui.DrawList(), {units.x * s, units.y * s});
        return hit != nullptr ? hit->Name() : "-";
    }
};

TEST_P(HitTest, TheTopmostActiveRaycastTargetIsHit) {
    SetScreen(GetParam().width, GetParam().height);
    json hidden = Image("Hidden", {300, 0}, {50, 50});
    hidden["active"] = false;
    json low = uitest::CanvasObject("Low", {Image("Back", {0, 0}, {400, 400}), Image("Front", {100, 100}, {100, 100}),
                                            Image("Glass", {0, 0}, {50, 50}, {{"raycastTarget", false}}),
                                            Image("Off", {300, 300}, {50, 50}, {{"enabled", false}}), hidden});
    // Listed first, yet drawn over everything for its higher sorting order.
    json high = uitest::CanvasObject("High", {Image("Popup", {150, 150}, {100, 100})}, 5);
    Load({high, low});

    EXPECT_EQ(HitAt({10, 10}), "Back");     // under the glass
    EXPECT_EQ(HitAt({120, 120}), "Front");  // later in the hierarchy than Back
    EXPECT_EQ(HitAt({199, 199}), "Popup");  // the higher canvas wins over Front
    EXPECT_EQ(HitAt({310, 310}), "Back");   // a disabled image is not hit
    EXPECT_EQ(HitAt({310, 10}), "Back");    // nor an inactive object
    EXPECT_EQ(HitAt({400, 10}), "-");       // right edges are outside
    EXPECT_EQ(HitAt({399, 10}), "Back");

    // The list runs from back to front, so Popup comes last although its canvas was loaded first.
    // Glass is in it because raycastTarget affects hits and not drawing, while the disabled Off
    // and the inactive Hidden are missing.
    std::vector<std::string> order;
    for (const engine::UiDrawItem& item : ui.DrawList()) order.push_back(item.graphic->Object().Name());
    EXPECT_EQ(order, (std::vector<std::string>{"Back", "Front", "Glass", "Popup"}));
}

INSTANTIATE_TEST_SUITE_P(Screens, HitTest, testing::Values(HitCase{1280, 720, 1}, HitCase{2560, 1440, 2}));

}  // namespace
