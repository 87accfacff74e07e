// The back key on a screen with pop-ups: the topmost pop-up is cancelled
// first, a pop-up that cannot be cancelled swallows the key, and the screen
// gets it only when no pop-up is shown. Also the pop-up stack itself.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "shell_test_support.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Exercises the stack that a screen keeps of its shown pop-ups, and who receives the back key.
// Open loads a canvas with three hidden pop-ups; showing one puts it on the screen's stack, and
// closing one takes an entry off. Results are read from three places: the journal of closing
// calls, the screen's own count of back keys, and handles that turn false when a pop-up is
// destroyed. Pop-ups are destroyed on closing unless destroyWhenClosed is false.
nlohmann::json PopUp(const std::string& name, nlohmann::json fields = nlohmann::json::object()) {
    nlohmann::json component = {{"type", "TestPopUp"}};
    component.update(fields);
    nlohmann::json object = ObjectJson(name, {component});
    object["active"] = false;
    return object;
}

class PopUpBackKey : public testing::Test {
protected:
    // The journal pointer is static and shared by the pop-ups, so it is set before a scene creates
    // them and cleared before the vector it points to is gone.
    PopUpBackKey() { TestPopUp::journal = &journal; }
    ~PopUpBackKey() override { TestPopUp::journal = nullptr; }

    void Open(nlohmann::json lowerFields = nlohmann::json::object(),
              nlohmann::json upperFields = nlohmann::json::object()) {
        shell.Load("Screen", {{"objects",
                               {AppObject(), ScreenCanvas({PopUp("Lower", std::move(lowerFields)),
                                                           PopUp("Upper", std::move(upperFields)), PopUp("Other")})}}});
        shell.Frames(1);
        screen = shell.world.FindFirst<RecordingScreen>();
        // On failure this leaves Open alone, not the test that called it.
        ASSERT_NE(screen, nullptr);
        lower = PopUpNamed("Lower");
        upper = PopUpNamed("Upper");
        other = PopUpNamed("Other");
    }
    TestPopUp* PopUpNamed(const char* name) const {
        // The pop-ups start hidden, so they are looked up by name under the canvas rather than
        // among the active objects.
        return shell.world.FindRoot("Canvas")->FindChild(name)->GetComponent<TestPopUp>();
    }

    std::vector<std::string> journal;
    ShellWorld shell;
    RecordingScreen* screen = nullptr;
    // Handles, not plain pointers, because the tests ask whether a pop-up still exists after it
    // was closed.
    engine::Handle<TestPopUp> lower;
    engine::Handle<TestPopUp> upper;
    engine::Handle<TestPopUp> other;
};

TEST_F(PopUpBackKey, CancelsUpperThenLowerThenReachesTheScreen) {
    Open();
    lower->ShowPopUp();
    upper->ShowPopUp();
    EXPECT_TRUE(upper->Object().ActiveSelf());
    EXPECT_EQ(screen->PopUps().size(), 2u);

    // One press cancels one pop-up: the lower one and the screen must not see the same key.
    shell.PressBack();
    EXPECT_THAT(journal, ElementsAre("Upper:cancel"));
    EXPECT_FALSE(upper) << "closed and destroyed";
    ASSERT_TRUE(lower);
    EXPECT_TRUE(lower->Object().ActiveSelf());
    EXPECT_EQ(screen->backs, 0);

    shell.PressBack();
    EXPECT_THAT(journal, ElementsAre("Upper:cancel", "Lower:cancel"));
    EXPECT_FALSE(screen->IsPopUpVisible());
    EXPECT_EQ(screen->backs, 0);

    // With the stack empty the key goes to the screen, and the journal stays at two entries.
    shell.PressBack();
    EXPECT_EQ(screen->backs, 1);
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(PopUpBackKey, NonCancelableTopSwallowsTheKey) {
    Open(nlohmann::json::object(), {{"cancelable", false}});
    lower->ShowPopUp();
    upper->ShowPopUp();
    // Pressed twice, so that the key cannot pass to the lower pop-up on a second try either.
    shell.PressBack();
    shell.PressBack();
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_EQ(screen->backs, 0);
    EXPECT_EQ(screen->PopUps().size(), 2u);
    EXPECT_TRUE(upper->Object().ActiveSelf());
    EXPECT_TRUE(lower->Object().ActiveSelf());

    // Closing the top one by its button frees the key again, and the next press cancels the lower
    // one.
    upper->OnPopUpOk();  // its own button still closes it
    shell.PressBack();
    EXPECT_THAT(journal, ElementsAre("Upper:ok", "Lower:cancel"));
}

TEST_F(PopUpBackKey, BackWithoutPopUpsGoesToTheScreenOncePerRelease) {
    Open();
    // Down and up are queued apart, with frames in between, to show which of the two acts. Three
    // frames after the release still give one back.
    shell.world.GetInput().QueueKeyDown(engine::Input::Key::Escape);
    shell.Frames(3);
    EXPECT_EQ(screen->backs, 0) << "holding the key is no release";
    shell.world.GetInput().QueueKeyUp(engine::Input::Key::Escape);
    shell.Frames(3);
    EXPECT_EQ(screen->backs, 1);
}

TEST_F(PopUpBackKey, KeptPopUpIsOnlyDeactivatedAndCanBeShownAgain) {
    Open({{"destroyWhenClosed", false}});
    lower->ShowPopUp();
    lower->OnPopUpOk();
    // Leaves time for a delayed destruction, so the handle check below means that none was
    // requested.
    shell.Frames(2);
    ASSERT_TRUE(lower) << "not destroyed";
    EXPECT_FALSE(lower->Object().ActiveSelf());
    EXPECT_FALSE(screen->IsPopUpVisible());

    // Showing it again must add one new entry, with none left over from the first time.
    lower->ShowPopUp();
    EXPECT_TRUE(lower->Object().ActiveSelf());
    EXPECT_EQ(screen->PopUps().size(), 1u);
    shell.PressBack();
    EXPECT_THAT(journal, ElementsAre("Lower:ok", "Lower:cancel"));
    EXPECT_TRUE(lower);
}

TEST_F(PopUpBackKey, ButtonsReachThePopUpByName) {
    Open();
    // Calls by method name, the way an authored button does, so the methods must be registered
    // under exactly these names.
    ASSERT_TRUE(engine::CallMethod(lower->Object(), "ShowPopUp"));
    ASSERT_TRUE(engine::CallMethod(upper->Object(), "ShowPopUp"));
    EXPECT_TRUE(engine::CallMethod(upper->Object(), "OnPopUpOk"));
    EXPECT_TRUE(engine::CallMethod(lower->Object(), "OnPopUpCancel"));
    EXPECT_THAT(journal, ElementsAre("Upper:ok", "Lower:cancel"));
    EXPECT_FALSE(screen->IsPopUpVisible());
    EXPECT_TRUE(engine::CallMethod(screen->Object(), "OnSceneBack"));
    EXPECT_EQ(screen->backs, 1);
}

TEST_F(PopUpBackKey, ClosingANeverShownPopUpLeavesTheStackAlone) {
    Open();
    lower->ShowPopUp();
    // Other reports its cancel but was never on the stack, so the entry of the lower pop-up must
    // stay.
    other->OnPopUpCancel();
    EXPECT_THAT(journal, ElementsAre("Other:cancel"));
    ASSERT_EQ(screen->PopUps().size(), 1u);
    EXPECT_EQ(screen->PopUps()[0], lower);
}

TEST_F(PopUpBackKey, ClosingAnyPopUpRemovesTheTopmostEntry) {
    // Both are kept after closing, so the handles stay valid for the comparison below.
    Open({{"destroyWhenClosed", false}}, {{"destroyWhenClosed", false}});
    lower->ShowPopUp();
    upper->ShowPopUp();
    // The lower one is closed while the upper one is on top: the top entry goes, and the entry
    // left is that of the lower one.
    lower->OnPopUpOk();
    ASSERT_EQ(screen->PopUps().size(), 1u);
    EXPECT_EQ(screen->PopUps()[0], lower) << "pop-ups close in the reverse order of showing";
}

TEST_F(PopUpBackKey, PopUpDestroyedWithoutClosingNoLongerTakesTheKey) {
    Open();
    lower->ShowPopUp();
    // Destroying the object skips the closing calls, so the journal stays empty. The dead entry
    // must not count as visible or hold back the key.
    shell.world.Destroy(lower->Object());
    EXPECT_FALSE(screen->IsPopUpVisible());
    shell.PressBack();
    EXPECT_EQ(screen->backs, 1);
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(PopUpBackKey, ClosingBelowAGonePopUpTakesTheClosedOneOff) {
    Open();
    lower->ShowPopUp();
    upper->ShowPopUp();
    shell.world.Destroy(upper->Object());  // gone without closing
    // Two entries have to go here: the dead one on top is passed over, and the closed one beneath
    // it is removed. Taking off just the top would leave the lower pop-up to catch the next key.
    lower->OnPopUpOk();
    EXPECT_TRUE(screen->PopUps().empty());
    shell.PressBack();
    EXPECT_EQ(screen->backs, 1) << "nothing is left to cancel";
    EXPECT_THAT(journal, ElementsAre("Lower:ok"));
}

TEST_F(PopUpBackKey, ClosingAKeptPopUpTwiceReportsOnce) {
    Open({{"destroyWhenClosed", false}}, {{"destroyWhenClosed", false}});
    lower->ShowPopUp();
    upper->ShowPopUp();
    upper->OnPopUpOk();
    // The second call finds the pop-up already closed. If it took off another entry, the lower
    // pop-up would vanish from the stack while still shown.
    upper->OnPopUpOk();
    ASSERT_EQ(screen->PopUps().size(), 1u);
    EXPECT_EQ(screen->PopUps()[0], lower);
}

TEST_F(PopUpBackKey, ScreenChangeDiscardsTheStack) {
    Open();
    lower->ShowPopUp();
    // The new scene has a pop-up of the same name that is never shown, so an entry carried over
    // from the old screen would be noticed.
    shell.Load("Next", {{"objects", {ScreenCanvas({PopUp("Lower")})}}});
    shell.Frames(1);
    RecordingScreen* next = shell.world.FindFirst<RecordingScreen>();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->IsPopUpVisible());
    shell.PressBack();
    EXPECT_EQ(next->backs, 1);
}

}  // namespace
