// The colour chooser on the shipped templates: the colour it opens with, the
// reports of picks, excluded colours, OK and cancel.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "shell/shell_test_support.h"
#include "texts/texts_components.h"
#include "widgets/overlay_choose_color_item.h"
#include "widgets/overlay_choose_colour.h"
#include "widgets/widgets_components.h"
#include "widgets/zorvik_color_tools.h"

namespace {

using T = ZorvikColorTools;

// Runs the chooser from its shipped template in a small world and compares what it reports with
// what the test did. SetUp loads a scene with an app and a canvas, and Open instantiates the
// template under that canvas and passes it two callbacks. Both callbacks write to one list of
// strings, where the prefix "ok " tells a confirmed colour from a mere pick. Tests then switch
// toggles or press the tab controller's buttons and read that list, the toggles and the drawn
// items.
class ColourChooser : public testing::Test {
protected:
    // The component types are registered before the scene loads and before Open instantiates the
    // template, which names types from these sets.
    void SetUp() override {
        RegisterWidgetsComponents(shell.world.Registry());
        RegisterTextsComponents(shell.world.Registry());
        shell.Load(
            "Screen",
            {{"objects",
              {ObjectJson("App", {{{"type", "ShellTestApp"}}}),
               ObjectJson("Canvas",
                          {{{"type", "Canvas"}}, {{"type", "RectTransform"}}, {{"type", "RecordingScreen"}}})}}});
        shell.Frames(1);
    }
    // Each call adds another chooser to the same canvas and leaves the list of reports as it was,
    // so a test that opens two must clear the list itself.
    OverlayChooseColour& Open(bool custom, const std::string& initial) {
        engine::SceneObject* canvas = &shell.world.FindFirst<engine::Canvas>()->Object();
        engine::SceneObject* overlay = shell.world.Instantiate({"ColourChooser"}, canvas);
        // The template's labels need the catalogue's component type, among others.
        if (overlay == nullptr) throw std::runtime_error("the chooser template did not instantiate");
        auto* chooser = overlay->GetComponent<OverlayChooseColour>();
        // Green is the single excluded colour, which makes toggle 1 the one that cannot be picked.
        // The callback after the initial colour hears the confirmed choice, and the last one hears
        // picks and the colour restored by cancel.
        chooser->ShowColorChooser(
            custom, palette, {}, "Colour", T::StringToColor(initial),
            [this](engine::Color c) { reports.push_back("ok " + T::ColorToString(c)); },
            std::vector<engine::Color>{T::StringToColor("00FF00")}, nullptr,
            [this](engine::Color c) { reports.push_back(T::ColorToString(c)); });
        shell.Frames(1);
        return *chooser;
    }
    // The index follows the palette's order and is not checked, so k must be below the number of
    // toggles.
    engine::Toggle& Toggle(OverlayChooseColour& chooser, int k) {
        return *chooser.ToggleButtons()[static_cast<size_t>(k)].Get();
    }
    // Gives the indices in ascending order, and an empty list when no toggle is on.
    std::vector<int> OnToggles(OverlayChooseColour& chooser) {
        std::vector<int> on;
        for (size_t k = 0; k < chooser.ToggleButtons().size(); ++k) {
            if (chooser.ToggleButtons()[k]->IsOn()) on.push_back(static_cast<int>(k));
        }
        return on;
    }

    ShellWorld shell;
    // The order fixes the toggle numbers used below: 0 red, 1 green, 2 blue, 3 white.
    std::vector<engine::Color> palette{T::StringToColor("FF0000"), T::StringToColor("00FF00"),
                                       T::StringToColor("0000FF"), T::StringToColor("FFFFFF")};
    std::vector<std::string> reports;
};

TEST_F(ColourChooser, OpensOnItsInitialColourWithoutReportingIt) {
    OverlayChooseColour& chooser = Open(true, "0000FF");
    EXPECT_EQ(chooser.GetOverlayTabController()->CurrentTabIndex(), OverlayChooseColour::TAB_INDEX_STOCK);
    // 0000FF is palette entry 2, so exactly that toggle is on. Setting it while opening must not
    // count as a pick.
    EXPECT_EQ(OnToggles(chooser), (std::vector<int>{2}));
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(chooser.GetToggleByColor(T::StringToColor("0000FF")), &Toggle(chooser, 2));
    EXPECT_EQ(chooser.GetToggleByColor(T::StringToColor("123456")), nullptr);
}

TEST_F(ColourChooser, AColourOutsideThePaletteOpensTheCustomTabOnlyWhenAllowed) {
    EXPECT_EQ(Open(true, "123456").GetOverlayTabController()->CurrentTabIndex(), OverlayChooseColour::TAB_INDEX_CUSTOM);
    OverlayChooseColour& stockOnly = Open(false, "123456");
    // Without the custom tab there is nothing to switch to, so the whole tab header is hidden.
    EXPECT_FALSE(stockOnly.GetOverlayTabController()->TabHeader()->ActiveSelf());
    EXPECT_EQ(stockOnly.ToggleButtons().size(), 4u);
    EXPECT_TRUE(OnToggles(stockOnly).empty());  // nothing chosen is shown as chosen
}

TEST_F(ColourChooser, APickReportsOnlyTheColourSwitchedOnAndOkPassesIt) {
    OverlayChooseColour& chooser = Open(false, "FF0000");
    Toggle(chooser, 2).SetIsOn(true);
    Toggle(chooser, 3).SetIsOn(true);
    // Red was on at the start. Two switches give exactly two entries, so the colour being replaced
    // adds none of its own.
    EXPECT_EQ(reports, (std::vector<std::string>{"0000FF", "FFFFFF"}));
    chooser.GetOverlayTabController()->OnClickOk();
    EXPECT_EQ(reports.back(), "ok FFFFFF");
}

TEST_F(ColourChooser, CancelRestoresTheInitialColourAndReportsItOnlyAfterAChange) {
    OverlayChooseColour& chooser = Open(false, "FF0000");
    Toggle(chooser, 2).SetIsOn(true);
    chooser.GetOverlayTabController()->OnClickBack();
    // Cancel after blue was picked sends red through the pick callback, without "ok ", so a
    // listener that previewed blue can go back.
    EXPECT_EQ(reports, (std::vector<std::string>{"0000FF", "FF0000"}));
    EXPECT_EQ(chooser.CurrentColor(), T::StringToColor("FF0000"));

    // The second chooser shares the list, so the entries of the first must go before emptiness can
    // prove anything.
    reports.clear();
    OverlayChooseColour& unchanged = Open(false, "FF0000");
    unchanged.GetOverlayTabController()->OnClickBack();
    EXPECT_TRUE(reports.empty());
}

TEST_F(ColourChooser, ExcludedColoursAreShownFadedWithoutBorderAndCannotBePicked) {
    OverlayChooseColour& chooser = Open(false, "FF0000");
    // The search covers the whole world, so the count of four holds only while a single chooser is
    // open.
    std::vector<OverlayChooseColorItem*> items = shell.world.FindAll<OverlayChooseColorItem>();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_FALSE(Toggle(chooser, 1).Interactable());
    EXPECT_TRUE(Toggle(chooser, 0).Interactable());
    engine::PointerEvent click;
    // A real pointer click is used because that is the path on which a toggle that is not
    // interactable must refuse.
    Toggle(chooser, 1).OnPointerClick(click);
    EXPECT_EQ(OnToggles(chooser), (std::vector<int>{0}));
    EXPECT_TRUE(reports.empty());
    const engine::SceneObject& excluded = items[1]->Object();
    EXPECT_FLOAT_EQ(excluded.FindChild("Swatch")->GetComponent<engine::Image>()->GetColor().a, 32 / 255.0f);
    EXPECT_FALSE(excluded.FindChild("Border")->GetComponent<engine::Image>()->Enabled());
    // The check mark takes the swatch's contrast colour.
    EXPECT_EQ(items[3]->Object().FindChild("Check")->GetComponent<engine::Image>()->GetColor(),
              (engine::Color{0, 0, 0, 1}));
    // Blue is dark by luminance and gets a white check mark, while the white swatch above gets a
    // black one.
    EXPECT_EQ(items[2]->Object().FindChild("Check")->GetComponent<engine::Image>()->GetColor(),
              (engine::Color{1, 1, 1, 1}));
}

TEST(ColourToolsWarning, ABadPairIsWarnedOnceNamingTheText) {
    engine::LogCapture log;
    EXPECT_EQ(T::StringToColor("12Z456"), (engine::Color{0, 0, 0, 0}));
    // The text splits into 12, Z4 and 56. One bad pair gives one warning and makes the whole
    // colour transparent black.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, engine::Log::Level::Warning);
    EXPECT_NE(log.Entries()[0].message.find("\"12Z456\""), std::string::npos);
    T::StringToColor("12345");  // too short is not a fault
    EXPECT_EQ(log.Entries().size(), 1u);
}

}  // namespace
