// The drag threshold follows the screen density, and only the first click
// corrector of a process lives.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/ui_event_system.h"
#include "shell/click_corrector.h"
#include "shell_test_support.h"

namespace {

// Checks how ClickCorrector turns the host's dots per inch into the drag threshold of the scene's
// EventSystem, and how long one corrector lasts. The parameterized cases call Initialize directly,
// while the screen tests let a started screen cause the update. The corrector is reached through
// its static Instance, which has to outlive scene loads for later event systems to be corrected.
struct DpiCase {
    float dpi;
    int threshold;
    friend void PrintTo(const DpiCase& c, std::ostream* os) { *os << c.dpi << " dpi"; }
};

class ClickCorrectorThreshold : public testing::TestWithParam<DpiCase> {};

// The expected value is dpi * 6 / 210 with the fraction dropped: 480 gives 13.71 and so 13, 160
// gives 4.57 and so 4, and 209.9 falls just short of 6 and gives 5.
TEST_P(ClickCorrectorThreshold, IsSixPixelsPer210DotsPerInchTruncated) {
    ShellWorld shell;
    shell.world.GetHost().SetDpi(GetParam().dpi);
    // The authored 99 matches no expected threshold, so a value left untouched fails each case.
    shell.Load("Scene", {{"objects",
                          {ObjectJson("ClickCorrector", {{{"type", "ClickCorrector"}}}),
                           ObjectJson("EventSystem", {{{"type", "EventSystem"}, {"dragThreshold", 99}}})}}});
    ASSERT_NE(ClickCorrector::Instance(), nullptr);
    // This scene has no screen whose start would do it, so the test calls Initialize itself.
    ClickCorrector::Instance()->Initialize();
    EXPECT_EQ(shell.world.FindFirst<engine::EventSystem>()->DragThreshold(), GetParam().threshold);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClickCorrectorThreshold,
                         testing::Values(DpiCase{160, 4}, DpiCase{420, 12}, DpiCase{480, 13}, DpiCase{0, 0},
                                         DpiCase{209.9f, 5}, DpiCase{210, 6}, DpiCase{96, 2}),
                         [](const testing::TestParamInfo<DpiCase>& paramInfo) {
                             // Test names may not hold a decimal point, so 209.9 becomes Dpi209,
                             // which stays distinct from Dpi210.
                             return "Dpi" + std::to_string(static_cast<int>(paramInfo.param.dpi));
                         });

TEST(ClickCorrector, EveryScreenStartSetsTheThreshold) {
    ShellWorld shell;
    shell.world.GetHost().SetDpi(420);
    shell.Load("Start", {{"objects",
                          {AppObject(), ObjectJson("ClickCorrector", {{{"type", "ClickCorrector"}}}),
                           ObjectJson("EventSystem", {{{"type", "EventSystem"}}}), ScreenCanvas()}}});
    shell.Frames(1);
    EXPECT_EQ(shell.world.FindFirst<engine::EventSystem>()->DragThreshold(), 12);

    shell.world.GetHost().SetDpi(160);
    // No corrector is authored here: the one from the first scene must survive the load to give
    // the new event system its 4.
    shell.Load("Next", {{"objects", {ObjectJson("EventSystem", {{{"type", "EventSystem"}}}), ScreenCanvas()}}});
    shell.Frames(1);
    EXPECT_EQ(shell.world.FindFirst<engine::EventSystem>()->DragThreshold(), 4) << "the new scene's event system";
}

TEST(ClickCorrector, SecondCorrectorRemovesItselfAndTheFirstSurvives) {
    ShellWorld shell;
    nlohmann::json scene = {{"objects", {ObjectJson("ClickCorrector", {{{"type", "ClickCorrector"}}})}}};
    shell.Load("Start", scene);
    ClickCorrector* first = ClickCorrector::Instance();
    ASSERT_NE(first, nullptr);
    // Loading the same scene again brings a second corrector while the first is still alive; the
    // frame after it gives the duplicate time to go.
    shell.Load("Start", scene);
    shell.Frames(1);
    EXPECT_EQ(ClickCorrector::Instance(), first);
    EXPECT_EQ(shell.world.FindAll<ClickCorrector>().size(), 1u);
}

TEST(ClickCorrector, AnEventSystemThatComesLaterGetsItsThresholdAtTheNextScreenStart) {
    ShellWorld shell;
    shell.world.GetHost().SetDpi(420);
    shell.Load("Start", {{"objects", {ObjectJson("ClickCorrector", {{{"type", "ClickCorrector"}}})}}});
    ClickCorrector::Instance()->Initialize();  // nothing to correct yet
    // The event system is created after the first Initialize, so that call cannot have reached it,
    // and the default of 10 stays until the second call.
    auto& events = shell.world.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    EXPECT_EQ(events.DragThreshold(), 10) << "its own default until a screen starts";
    ClickCorrector::Instance()->Initialize();
    EXPECT_EQ(events.DragThreshold(), 12);
}

}  // namespace
