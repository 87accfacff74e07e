// Screen captures asked for by components: the frame drawn after the request
// goes to the file as a 24-bit RGB PNG of the screen's size, the requester
// hears how it went, and a capture that cannot be written leaves no file.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/offscreen_screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/screen_capture_system.h"
#include "engine/render/sprite_renderer.h"
#include "support/temp_dir.h"

namespace {

/// Asks for a capture from its every-frame hook, as a routine of a script would.
class Requester : public engine::Component {
public:
    // Sends one request for each path a test sets: the path is emptied as it is handed over, so
    // later updates return early until a new one is set.
    void OnUpdate() override {
        if (path.empty()) return;
        // The callback keeps a pointer to this component, so the component must still be alive
        // when the answer comes.
        GetWorld().GetHost().RequestCapture(std::exchange(path, ""),
                                            [this](const engine::Host::CaptureResult& r) { result = r; });
    }
    std::string path;
    // Empty until the callback has run. A test that makes a second request resets it first, or the
    // old answer would pass for the new one.
    std::optional<engine::Host::CaptureResult> result;
};

class ScreenCaptureTest : public testing::Test {
protected:
    // Config() runs while the members are still being built. It writes into assets, which works
    // only because assets is declared before world.
    ScreenCaptureTest() : world(Config()) {
        std::string error;
        screen = engine::OffscreenScreen::Create(200, 100, error);
        EXPECT_NE(screen, nullptr) << error;
        render = std::make_unique<engine::RenderSystem>(screen->Renderer(), world);
        capture = std::make_unique<engine::ScreenCaptureSystem>(*render);
        world.AddSystem(*render);
        world.AddSystem(*capture);
        engine::SceneObject& cam = world.CreateObject("Camera");
        auto& camera = cam.AddComponent<engine::Camera>();
        camera.SetOrthographicSize(5);
        // Pure blue behind a pure red square: a swap of the red and blue channels in the written
        // file would show in both pixel checks.
        camera.SetBackgroundColor({0, 0, 1, 1});
        engine::SceneObject& square = world.CreateObject("Square");
        square.AddComponent<engine::SpriteRenderer>().SetSprite({"art/red.svg"});
        requester = &world.CreateObject("Requester").AddComponent<Requester>();
    }
    // The systems are destroyed before the world, being declared after it, so they are taken out
    // first and the world is not left with references to dead objects.
    ~ScreenCaptureTest() override {
        world.RemoveSystem(*capture);
        world.RemoveSystem(*render);
    }
    // Writes the sprite's picture before the world exists and makes that folder the asset root, so
    // "art/red.svg" can be found from there.
    engine::World::Config Config() {
        assets.Write("art/red.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
                                    R"(<rect width="100" height="100" fill="#ff0000"/></svg>)");
        engine::World::Config c;
        c.assetDir = assets.Path();
        return c;
    }
    // A file that cannot be opened gives an empty vector, which the caller's size check then
    // reports.
    static std::vector<unsigned char> Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Looks for temporary files by their extension, in this folder only and not in those below it.
    static bool NoPartLeft(const std::string& folder) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() == ".part") return false;
        }
        return true;
    }

    // The order of these members matters. The world needs assets, render needs the screen and the
    // world, and capture needs render; destruction runs the other way round.
    TempDir assets;
    TempDir out;
    engine::World world;
    std::unique_ptr<engine::OffscreenScreen> screen;
    std::unique_ptr<engine::RenderSystem> render;
    std::unique_ptr<engine::ScreenCaptureSystem> capture;
    Requester* requester = nullptr;
    engine::LogCapture logs;
};

TEST_F(ScreenCaptureTest, TheFrameDrawnAfterTheRequestIsWrittenAsRgbWithoutAlpha) {
    const std::string path = out.Path() + "/shot.png";
    requester->path = path;
    // A single step has to cover the whole path: the component's update, the drawing, the writing
    // of the file and the callback.
    world.Step(1.0 / 60);
    ASSERT_TRUE(requester->result.has_value()) << "answered in the frame of the request";
    EXPECT_TRUE(requester->result->written) << requester->result->error;

    const std::vector<unsigned char> png = Bytes(path);
    // The highest index read from the header below is 25, so this guards those reads.
    ASSERT_GT(png.size(), 26u);
    // PNG stores its numbers with the highest byte first: a width of 200 is the bytes 0, 0, 0, 200
    // at offset 16, and the height follows at 20.
    auto be32 = [&](size_t at) { return png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]; };
    EXPECT_EQ(be32(16), 200);
    EXPECT_EQ(be32(20), 100);
    EXPECT_EQ(png[24], 8) << "bits per channel";
    EXPECT_EQ(png[25], 2) << "PNG colour type 2: RGB, no alpha";

    SDL_Surface* picture = IMG_Load(path.c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    // Brings the picture to three bytes a pixel in the order R, G, B, whatever layout the loader
    // chose, so that pixel() can index it.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGB24, 0);
    auto pixel = [&](int x, int y) {
        // Rows are pitch bytes apart, which may be more than width times 3 because of padding.
        // Pixel (100, 50) is at 50 * pitch + 300.
        const auto* p = static_cast<const unsigned char*>(rgb->pixels) + static_cast<ptrdiff_t>(y) * rgb->pitch +
                        static_cast<ptrdiff_t>(x) * 3;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(100, 50), (std::vector<int>{255, 0, 0})) << "the square in the middle";
    EXPECT_EQ(pixel(2, 2), (std::vector<int>{0, 0, 255})) << "the camera's background";
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(picture);
    EXPECT_TRUE(NoPartLeft(out.Path()));
}

TEST_F(ScreenCaptureTest, ACaptureThatCannotBeWrittenSaysWhyAndLeavesNothing) {
    // A folder where the file should go: the rename into place fails.
    const std::string path = out.Path() + "/taken.png";
    std::filesystem::create_directory(path);
    requester->path = path;
    world.Step(1.0 / 60);
    ASSERT_TRUE(requester->result.has_value());
    EXPECT_FALSE(requester->result->written);
    // The message must name the file, so that the requester can tell which capture failed.
    EXPECT_NE(requester->result->error.find("taken.png"), std::string::npos) << requester->result->error;
    EXPECT_TRUE(std::filesystem::is_directory(path)) << "what was there stays";
    EXPECT_TRUE(NoPartLeft(out.Path()));

    requester->result.reset();
    // The second way to fail: the parent folder does not exist. The capture must report this and
    // not create the folder.
    requester->path = out.Path() + "/missing/shot.png";
    world.Step(1.0 / 60);
    ASSERT_TRUE(requester->result.has_value());
    EXPECT_FALSE(requester->result->written);
    EXPECT_FALSE(std::filesystem::exists(out.Path() + "/missing"));
}

// Uses a host alone, with no world or renderer, so nothing takes a request until the test does so
// itself.
TEST(HostCaptureRequests, ANewRequestReplacesAWaitingOneWhichHearsItWasDropped) {
    engine::Host host;
    std::vector<std::string> heard;
    host.RequestCapture("a.png", [&](const engine::Host::CaptureResult& r) { heard.push_back("a " + r.error); });
    host.RequestCapture("b.png", [&](const engine::Host::CaptureResult& r) { heard.push_back("b " + r.error); });
    // The first callback has run inside the second RequestCapture call. The second stays silent,
    // as its request is still waiting.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], "a dropped for a newer capture of b.png");
    ASSERT_TRUE(host.CapturePending());
    // Taking the request empties the slot: nothing is pending afterwards, and a second take
    // returns nothing.
    std::optional<engine::Host::CaptureRequest> request = host.TakeCaptureRequest();
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->path, "b.png");
    EXPECT_FALSE(host.CapturePending());
    EXPECT_FALSE(host.TakeCaptureRequest().has_value());
}

}  // namespace
