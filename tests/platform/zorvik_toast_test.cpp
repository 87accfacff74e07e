// Toasts: one component per process, messages shown one after the other for
// their time, the hand-over from other threads, and a panel fitted to the text.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect_transform.h"
#include "engine/ui/ui_text.h"
#include "platform_test_support.h"

namespace {

// Shows toasts in a headless world and follows them through the shown message, the count of
// waiting callbacks and the objects built under the toast. A request only queues a callback;
// stepping the world runs it, so the tests step a frame before they look. The callbacks then run
// one after the other, each holding the toast for its time. Every fixture test begins with one
// loaded toast component, reached through its process-wide instance.
class ToastTest : public testing::Test {
protected:
    void SetUp() override {
        shell.Load("Start", {{"objects", {ToastObject()}}});
        toast = ZorvikToast::Instance();
        ASSERT_NE(toast, nullptr);
    }
    engine::SceneObject* Panel() const {
        // The built toast is the first child of the component's object. With no toast up there is
        // no child and Panel gives null.
        engine::SceneObject* root = toast->Object().ChildCount() > 0 ? &toast->Object().Child(0) : nullptr;
        return root != nullptr ? root->FindChild("Panel") : nullptr;
    }

    PlatformWorld shell;
    ZorvikToast* toast = nullptr;
};

TEST_F(ToastTest, ASecondComponentRemovesItselfAndTheFirstSurvivesLoads) {
    // This scene brings a second toast object, while the one from SetUp has to live through the
    // load.
    shell.Load("Other", {{"objects", {ToastObject(), {{"name", "Keep"}}}}});
    shell.Frames(1);
    EXPECT_EQ(ZorvikToast::Instance(), toast);
    EXPECT_EQ(shell.world.FindAll<ZorvikToast>().size(), 1u);
    EXPECT_NE(shell.world.FindRoot("Keep"), nullptr) << "the scene itself loaded";
    toast->ShowToast("still here", true);
    shell.Frames(1);
    EXPECT_EQ(toast->ShownMessage(), "still here");
}

TEST_F(ToastTest, ShortAndLongToastsStayForTheirTime) {
    struct Case {
        bool shortToast;
        double seconds;
    };
    for (Case c : {Case{true, ZorvikToast::SHORT_SECONDS}, Case{false, ZorvikToast::LONG_SECONDS}}) {
        toast->ShowToast("Saved", c.shortToast);
        EXPECT_EQ(toast->ShownMessage(), "") << "shown from the next frame on";
        shell.Frames(1);
        EXPECT_EQ(toast->ShownMessage(), "Saved");
        // Stops 0.1 s, or 6 frames, before the end; the 0.15 s that follow are 9 frames and so
        // pass the end by about 3.
        shell.Seconds(c.seconds - 0.1);
        EXPECT_EQ(toast->ShownMessage(), "Saved") << c.seconds;
        shell.Seconds(0.15);
        EXPECT_EQ(toast->ShownMessage(), "") << c.seconds;
        shell.Frames(1);
        EXPECT_EQ(toast->Object().ChildCount(), 0u) << "its objects are gone";
    }
}

TEST_F(ToastTest, FadesInAndOut) {
    toast->ShowToast("Fading", false);
    shell.Frames(1);
    auto* image = Panel()->GetComponent<engine::Image>();
    auto* text = Panel()->FindChild("Message")->GetComponent<engine::Text>();
    EXPECT_LT(image->GetColor().a, 0.2f);
    shell.Seconds(1);
    EXPECT_FLOAT_EQ(image->GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(text->GetColor().a, 1.0f);
    // With the second already run this stands about 0.1 s before the end, where the fade-out has
    // begun.
    shell.Seconds(ZorvikToast::LONG_SECONDS - 1 - 0.1);
    EXPECT_LT(image->GetColor().a, 0.7f);
}

TEST_F(ToastTest, RequestsBeforeTheCallbackRunAllShowTheLatestMessage) {
    toast->ShowToast("first", true);
    toast->ShowToast("second", true);
    shell.Frames(1);
    EXPECT_EQ(toast->ShownMessage(), "second");
    // Two requests make two callbacks. The first has run and shows the text stored last, so one is
    // left waiting.
    EXPECT_EQ(toast->WaitingCount(), 1u);
    shell.Seconds(ZorvikToast::SHORT_SECONDS + 0.05);
    EXPECT_EQ(toast->ShownMessage(), "second") << "the second callback shows the same message";
    shell.Seconds(ZorvikToast::SHORT_SECONDS + 0.05);
    EXPECT_EQ(toast->ShownMessage(), "");
}

TEST_F(ToastTest, RequestsFromOtherThreadsAreShownOnTheMainThread) {
    // The workers post while the main thread runs frames and makes objects, as
    // a game would; they use the entry point that touches no scene object.
    std::atomic<int> started{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The counter is captured by reference, which holds because the threads are joined before
        // it goes out of scope. The thread number is copied, since the loop changes it.
        threads.emplace_back([t, &started] {
            ++started;
            for (int i = 0; i < 50; ++i) ZorvikToast::Post("thread " + std::to_string(t), true);
        });
    }
    while (started < 4) std::this_thread::yield();
    for (int i = 0; i < 5; ++i) {
        for (int k = 0; k < 20; ++k) shell.world.CreateObject("Busy");
        shell.Frames(1);
    }
    // All posts are in once the threads are joined, so the counts below no longer change under the
    // test.
    for (std::thread& t : threads) t.join();
    shell.Frames(1);
    EXPECT_EQ(toast->ShownMessage().rfind("thread ", 0), 0u) << toast->ShownMessage();
    // 4 threads with 50 posts each make 200 callbacks; one is showing and 199 wait. This needs the
    // first toast to be still up, and only 6 frames, 0.1 s, have run.
    EXPECT_EQ(toast->WaitingCount() + 1, 200u) << "every request is one callback";
}

TEST_F(ToastTest, PostsWithoutAToastComponentAreDropped) {
    shell.world.Destroy(toast->Object());
    // The destroyed object goes in the course of this frame, so the post below meets no component.
    shell.Frames(1);
    ZorvikToast::Post("nobody shows this", true);  // must not touch the gone component
    EXPECT_EQ(ZorvikToast::Instance(), nullptr);
}

TEST_F(ToastTest, PanelFitsTheMessageAndWrapsLongOnes) {
    toast->ShowToast("OK", true);
    shell.Frames(1);
    const float small = Panel()->GetComponent<engine::RectTransform>()->SizeDelta().x;
    shell.Seconds(ZorvikToast::SHORT_SECONDS + 0.05);
    // Three words of 40 letters with spaces between them, 122 characters, give the text places to
    // wrap.
    toast->ShowToast(std::string(40, 'w') + " " + std::string(40, 'w') + " " + std::string(40, 'w'), true);
    shell.Frames(1);
    const engine::Vec2 big = Panel()->GetComponent<engine::RectTransform>()->SizeDelta();
    EXPECT_LT(small, 200.0f);
    EXPECT_GT(big.x, small * 3);
    EXPECT_LE(big.x, ZorvikToast::MAX_TEXT_WIDTH + 100);
    EXPECT_GT(big.y, 2 * 28.0f) << "wrapped onto several lines";
}

TEST(ToastWithoutTemplate, SaysWhyNothingShows) {
    engine::LogCapture log;
    PlatformWorld shell;
    shell.Load("Start", {{"objects", {ToastObject(nullptr)}}});
    // The component still registers itself as the instance without a template; only showing the
    // message fails, with an error that quotes the lost text.
    ZorvikToast::Instance()->ShowToast("lost", true);
    shell.Frames(1);
    EXPECT_TRUE(
        log.Contains(engine::Log::Level::Error, "ZorvikToast: toastTemplate is not set; toast \"lost\" is not shown"));
    EXPECT_EQ(ZorvikToast::Instance()->ShownMessage(), "");
}

}  // namespace
