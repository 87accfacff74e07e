// Sharing on the desktop: the file opens through its own file address and a
// toast names it; a screenshot share replaces any old capture and waits for
// the new file before it shares.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/url.h"
#include "engine/platform/offscreen_screen.h"
#include "engine/render/render_system.h"
#include "platform/zorvik_share.h"
#include "platform_test_support.h"
#include "support/temp_dir.h"

namespace {

// Drives the share component in a headless world and reads the results from the addresses the host
// has opened and from a temporary folder that serves as the data path. Each test starts from a
// scene with an app, a toast and the share component, already stepped by one frame. A screenshot
// share is spread over several frames, so its tests place or withhold the capture file and step
// the world in between to show when the share goes out.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ShareTest : public testing::Test {
protected:
    void SetUp() override {
        // Set before the scene loads, so the components find the temporary folder from their first
        // moment; the screenshot test expects its path inside it.
        shell.world.GetHost().SetDataPath(data.Path());
        shell.Load("Start", {{"objects",
                              {{{"name", "App"}, {"components", {{{"type", "ShellTestApp"}}}}},
                               ToastObject(),
                               {{"name", "Share"}, {"components", {{{"type", "ZorvikShare"}}}}}}}});
        shell.Frames(1);
        share = shell.world.FindFirst<ZorvikShare>();
        ASSERT_NE(share, nullptr);
    }
    const std::vector<std::string>& Opened() { return shell.world.GetHost().OpenedUrls(); }

    // Declared before the world and so destroyed after it: no component outlives the folder
    // object.
    TempDir data;
    PlatformWorld shell;
    ZorvikShare* share = nullptr;
};

TEST_F(ShareTest, FileOpensThroughItsEscapedAddressAndAToastNamesIt) {
    const std::string file = data.Write("notes & list.txt", "not a picture");
    share->ShareFile("look", file);
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(Opened()[0], engine::FileUrl(file));
    EXPECT_NE(Opened()[0].find("notes%20%26%20list.txt"), std::string::npos) << Opened()[0];
    shell.Frames(1);
    EXPECT_EQ(ZorvikToast::Instance()->ShownMessage(), file);
}

TEST_F(ShareTest, ScreenshotReplacesTheOldFileAndSharesTheNewOne) {
    std::string error;
    auto screen = engine::OffscreenScreen::Create(320, 180, error);
    ASSERT_NE(screen, nullptr) << error;
    engine::RenderSystem render(screen->Renderer(), shell.world);
    shell.world.AddSystem(render);
    const std::string path = share->ScreenshotPath();
    EXPECT_EQ(path, data.Path() + "/screenshot.png");
    data.Write("screenshot.png", "an old capture");

    share->ShareScreenshot("my time");
    EXPECT_FALSE(std::filesystem::exists(path)) << "deleted before the capture is asked for";
    shell.Frames(1);
    // A PNG starts with the byte 0x89 and then the letters, hence the offset of 1. An empty read
    // makes substr throw, which also fails the test.
    EXPECT_EQ(Read(path).substr(1, 3), "PNG") << "the engine wrote the capture";
    EXPECT_TRUE(Opened().empty()) << "not shared before the next look";
    shell.Seconds(0.2);
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(Opened()[0], engine::FileUrl(path));
    // The render system is a local while the world lives on in the fixture, so it is taken out
    // before it goes.
    shell.world.RemoveSystem(render);
}

TEST_F(ShareTest, ScreenshotThatNeverComesIsLookedForEveryFrameAfterTheTimeout) {
    share->ShareScreenshot("");
    // No render system was added here, so nothing writes the capture.
    shell.Seconds(ZorvikShare::SCREENSHOT_TIMEOUT_SECONDS + 1);
    EXPECT_TRUE(Opened().empty());
    data.Write("screenshot.png", "written late");
    shell.Frames(1);
    ASSERT_EQ(Opened().size(), 1u) << "found in the next frame";
}

TEST_F(ShareTest, ScreenshotShareStopsWithItsComponent) {
    share->ShareScreenshot("");
    // From here on share must not be used; only the host's list is read.
    shell.world.Destroy(share->Object());
    shell.Frames(1);
    data.Write("screenshot.png", "written after the scene went");
    shell.Seconds(1);
    EXPECT_TRUE(Opened().empty());
}

}  // namespace
