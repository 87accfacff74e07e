// The shipped about screen: its blocks, the details overlay with a licence
// scrolled to its last line, the back key closing the overlay first, and the
// two action markers (copy the debug log, reset the consent).
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/host.h"
#include "engine/core/log.h"
#include "engine/core/pref_store.h"
#include "engine/core/scene_object.h"
#include "engine/render/text_renderer.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_text.h"
#include "platform/zorvik_toast.h"
#include "screens/about_block_controller.h"
#include "screens/about_block_manager.h"
#include "screens/interface_about.h"
#include "screens/screens_test_support.h"

namespace {

/// A system that refuses the clipboard.
class RefusingHost : public engine::Host {
protected:
    // The message is the one the failed-copy test looks for in the log, so the two must change
    // together.
    void SetSystemClipboard(const std::string&) override { throw std::runtime_error("clipboard refused"); }
};

// Holds the world with the about screen and the helpers that read it. A test calls Open first: app
// is null until then, and the blocks, the manager and the details label exist only in the loaded
// screen.
class AboutScreen : public testing::Test {
protected:
    // The default argument lets TEST_F construct the fixture without arguments, while a derived
    // fixture can pass in a host of its own.
    explicit AboutScreen(std::unique_ptr<engine::Host> host = nullptr)
        : ownedHost(std::move(host)), world(Config(ownedHost.get())) {}
    // Static because it runs in the initializer list, before world exists.
    static engine::World::Config Config(engine::Host* host) {
        engine::World::Config config;
        config.host = host;
        return config;
    }

    void Open(bool debugLog = false) {
        app = &world.StartApp();
        // Set before the screen loads, so that the list the screen shows can include the block
        // that copies the log.
        app->debugLog = debugLog;
        world.Open("About");
    }
    std::vector<AboutBlockController*> Blocks() { return world.shell.world.FindAll<AboutBlockController>(); }
    // Finds a block by the start of its text, which leaves out the link at the end. Controllers
    // without a block are passed over, and the first match wins.
    AboutBlockController* BlockStartingWith(const std::string& prefix) {
        for (AboutBlockController* b : Blocks()) {
            if (b->Block() && b->Block()->Text.starts_with(prefix)) return b;
        }
        ADD_FAILURE() << "no block starts with " << prefix;
        return nullptr;
    }
    AboutBlockManager& Manager() { return *world.shell.world.FindFirst<AboutBlockManager>(); }
    engine::Text& DetailsText() {
        return *world.Find("SafeAreaPanel/DetailsOverlay/Frame/Scroll/Content/Text")->GetComponent<engine::Text>();
    }
    // Counts the scene names the app noted before each load, so a second request for the same
    // scene shows up as 2.
    int Loads(const std::string& scene) {
        return static_cast<int>(std::count(app->loads.begin(), app->loads.end(), scene));
    }

    // Declared before world because world's configuration takes its pointer, and because members
    // are destroyed in reverse order: the host outlives the world that uses it.
    std::unique_ptr<engine::Host> ownedHost;
    ScreensWorld world;
    ScreensTestApp* app = nullptr;
};

TEST_F(AboutScreen, ListsTheApplicationsBlocksInOrderWithTheOverlayHidden) {
    Open();
    const std::vector<AboutBlock> expected = app->GetAppAboutBlocks();
    const std::vector<AboutBlockController*> blocks = Blocks();
    ASSERT_EQ(blocks.size(), expected.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i]->Object().GetComponent<engine::Text>()->GetText(), expected[i].Text) << i;
        EXPECT_EQ(blocks[i]->Object().LocalScale().x, 1.0f);
    }
    EXPECT_FALSE(Manager().IsDetailsOverlayShown());
    EXPECT_EQ(app->CurrentInterfaceScene(), world.shell.world.FindFirst<InterfaceAbout>());
}

TEST_F(AboutScreen, BackClosesTheOverlayFirstAndThenLeavesOncePerPress) {
    Open();
    BlockStartingWith("· Open Sans font")->OnClick();
    ASSERT_TRUE(Manager().IsDetailsOverlayShown());
    EXPECT_NE(DetailsText().GetText().find("END OF TERMS AND CONDITIONS"), std::string::npos);
    // The end heading alone would also be found in another font's licence; this line ties the text
    // to the block that was tapped.
    EXPECT_NE(DetailsText().GetText().find(TextProvider::OPEN_SANS_COPYRIGHT), std::string::npos);

    world.shell.PressBack();
    EXPECT_FALSE(Manager().IsDetailsOverlayShown());
    EXPECT_EQ(Loads("Feedback"), 0) << "one press, one action";
    world.shell.PressBack();
    // Feedback is the scene the test app names as the one to return to from the about screen.
    EXPECT_EQ(Loads("Feedback"), 1);
}

TEST_F(AboutScreen, ALicenceScrollsToItsLastLineAndIsNotRedrawnWhileShown) {
    Open();
    BlockStartingWith("· Open Sans font")->OnClick();
    world.shell.Frames(3);  // laid out, measured, laid out again
    engine::Text& text = DetailsText();
    auto* scroll = world.Find("SafeAreaPanel/DetailsOverlay/Frame/Scroll")->GetComponent<engine::ScrollView>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->ScrollOffset(), 0) << "it opens at its top";

    // The label is as tall as the licence drawn at its width, so scrolling to
    // the end brings the last line inside the viewport.
    auto* rect = text.Object().GetComponent<engine::RectTransform>();
    // A separate renderer measures the licence with the label's font file, pixel size and width,
    // so the label's height is checked against a figure that does not come from the layout.
    engine::TextRenderer measure;
    engine::TextStyle style;
    style.fontFile = world.shell.world.ResolveAsset(text.FontPath());
    // The font size is in canvas units and the renderer takes whole pixels: size 30 at a canvas
    // scale of 0.5 is measured as 15.
    style.size = static_cast<int>(std::lround(text.FontSize() * rect->CanvasScale()));
    style.wrapWidth = static_cast<int>(rect->ScreenRect().width);
    const int drawnHeight = measure.Measure({{text.DisplayedText(), {1, 1, 1, 1}}}, style).second;
    ASSERT_GT(drawnHeight, 0);
    EXPECT_GE(rect->ScreenRect().height, static_cast<float>(drawnHeight));
    // The range must cover the text less one viewport, with a pixel allowed for rounding: 5000 of
    // text in a viewport of 800 needs more than 4199.
    EXPECT_GT(scroll->MaxScrollOffset(), static_cast<float>(drawnHeight) - scroll->Viewport()->ScreenRect().height - 1);
    scroll->ScrollTo(scroll->MaxScrollOffset());
    world.shell.Frames(1);
    const engine::Rect view = scroll->Viewport()->ScreenRect();
    // Here y is the lower edge and grows upwards, and the text starts at the top of its label. A
    // label at 90 with height 5010 and 5000 of drawn text has its last line end at 100.
    const float textBottom = rect->ScreenRect().y + rect->ScreenRect().height - static_cast<float>(drawnHeight);
    EXPECT_GE(textBottom, view.y - 1) << "the last line is inside the viewport";

    // The layout may already have changed the label, so the version is compared with its value now
    // and not with a fixed number.
    const unsigned version = text.Version();
    world.shell.Frames(10);
    EXPECT_EQ(text.Version(), version) << "nothing touches the label while it is shown, so its drawing is kept";
}

TEST_F(AboutScreen, TheCopyLogBlockCopiesTheDebugLogAndSaysSo) {
    Open(true);
    // The lines are added after the screen has opened, so the copy must read the log at the moment
    // of the tap.
    app->AddLineToLog("first line");
    app->AddLineToLog("second line");
    BlockStartingWith("Touch ")->OnClick();
    EXPECT_EQ(world.shell.world.GetHost().ClipboardText(), app->GetLogContents());
    EXPECT_FALSE(Manager().IsDetailsOverlayShown());
    world.shell.Frames(2);
    EXPECT_EQ(ZorvikToast::Instance()->ShownMessage(), TextProvider::GetText("LogCopiedToClipboard"));
}

class AboutScreenRefusingClipboard : public AboutScreen {
protected:
    AboutScreenRefusingClipboard() : AboutScreen(std::make_unique<RefusingHost>()) {}
};

TEST_F(AboutScreenRefusingClipboard, AFailedCopyIsLoggedAndShowsNoToast) {
    Open(true);
    // Starts after the screen is open, so only messages from the tap are captured.
    engine::LogCapture log;
    BlockStartingWith("Touch ")->OnClick();
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "clipboard refused"));
    world.shell.Frames(2);
    EXPECT_EQ(ZorvikToast::Instance()->ShownMessage(), "");
    // An empty display is not enough, as a toast could still be waiting for its turn.
    EXPECT_EQ(ZorvikToast::Instance()->WaitingCount(), 0u);
}

TEST_F(AboutScreen, TheConsentMarkerResetsTheConsentAndABlockWithNothingDoesNothing) {
    Open();
    world.shell.world.Prefs().SetString("gdpr/consent", "personalized");
    world.shell.world.Prefs().SetInt("gdpr/privacyversion", 1);
    // The marker goes straight to the manager because the test app's standard list has no consent
    // block to tap.
    Manager().OnDetails(std::string(AboutBlockManager::DETAILS_GDPR));
    EXPECT_FALSE(world.shell.world.Prefs().HasKey("gdpr/consent"));
    EXPECT_FALSE(world.shell.world.Prefs().HasKey("gdpr/privacyversion"));
    EXPECT_EQ(Loads("Agreement"), 1);
    EXPECT_FALSE(Manager().IsDetailsOverlayShown());

    // The heading has neither details nor an address, so its tap must open neither the overlay nor
    // a page.
    BlockStartingWith("This app uses:")->OnClick();
    EXPECT_FALSE(Manager().IsDetailsOverlayShown());
    EXPECT_TRUE(world.shell.world.GetHost().OpenedUrls().empty());
}

}  // namespace
