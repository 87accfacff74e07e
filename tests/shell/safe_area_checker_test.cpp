// The safe-area panel's anchors become the safe area's fractions of the
// screen, and only when asked.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "shell/safe_area_checker.h"
#include "shell_test_support.h"

namespace {

// Applies rectangles by hand to a checker that sits on the same object as its panel, on a screen
// of 1000 by 500. The unequal sides make a mix-up of width and height visible, and the authored
// anchors of 0.25 and 0.75 differ from the applied results. The last test builds its own world,
// because it needs a checker without a panel.
class SafeArea : public testing::Test {
protected:
    void SetUp() override {
        shell.world.GetHost().SetResolution(1000, 500, false);
        shell.Load("Screen",
                   {{"objects",
                     {ObjectJson("Panel",
                                 {{{"type", "RectTransform"}, {"anchorMin", {0.25, 0.25}}, {"anchorMax", {0.75, 0.75}}},
                                  {{"type", "SafeAreaChecker"}, {"safeAreaPanelRect", {{"ref", "Panel"}}}}})}}});
        panel = shell.world.FindFirst<engine::RectTransform>();
        checker = shell.world.FindFirst<SafeAreaChecker>();
    }

    ShellWorld shell;
    engine::RectTransform* panel = nullptr;
    SafeAreaChecker* checker = nullptr;
};

TEST_F(SafeArea, AnchorsAreTheAreaAsFractionsOfTheScreen) {
    // The minimum is 100/1000 and 50/500, both 0.1; the maximum adds the size first,
    // (100+800)/1000 and (50+400)/500, both 0.9.
    checker->ApplySafeArea({100, 50, 800, 400});
    EXPECT_FLOAT_EQ(panel->AnchorMin().x, 0.1f);
    EXPECT_FLOAT_EQ(panel->AnchorMin().y, 0.1f);
    EXPECT_FLOAT_EQ(panel->AnchorMax().x, 0.9f);
    EXPECT_FLOAT_EQ(panel->AnchorMax().y, 0.9f);
    EXPECT_EQ(checker->LastSafeArea(), (engine::Rect{100, 50, 800, 400}));
}

TEST_F(SafeArea, PanelKeepsItsAuthoredAnchorsUntilApplied) {
    EXPECT_EQ(checker->LastSafeArea(), (engine::Rect{0, 0, 0, 0}));
    shell.Frames(3);
    EXPECT_EQ(panel->AnchorMin(), (engine::Vec2{0.25f, 0.25f}));
    EXPECT_EQ(panel->AnchorMax(), (engine::Vec2{0.75f, 0.75f}));
}

TEST(SafeAreaChecker, MissingPanelIsReported) {
    ShellWorld shell;
    shell.Load("Screen", {{"objects", {ObjectJson("Checker", {{{"type", "SafeAreaChecker"}}})}}});
    engine::LogCapture capture;
    shell.world.FindFirst<SafeAreaChecker>()->ApplySafeArea({0, 0, 10, 10});
    EXPECT_TRUE(capture.Contains(engine::Log::Level::Error, "SafeAreaChecker: safeAreaPanelRect is null"));
    // A call that finds no panel must not record its rectangle, so this stays at the default and
    // not at (0, 0, 10, 10).
    EXPECT_EQ(shell.world.FindFirst<SafeAreaChecker>()->LastSafeArea(), (engine::Rect{}));
}

}  // namespace
