// Drawing the UI offscreen: a sliced image keeps its corners at their own size
// while a simple one stretches them.
#include <SDL.h>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/engine_components.h"
#include "engine/platform/offscreen_screen.h"
#include "engine/render/cpu_texture.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect_transform.h"
#include "engine/ui/ui_renderer.h"
#include "support/temp_dir.h"

namespace {

// 100 x 100: a red frame 20 pixels wide around a blue centre.
const char* const FRAME_SVG = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">
<rect x="0" y="0" width="100" height="100" fill="#ff0000"/><rect x="20" y="20" width="60" height="60" fill="#0000ff"/></svg>)";

// The bool parameter picks how the image is drawn, true for sliced and false for simple, so both
// modes run against the same picture, canvas and screen.
class UiRendererTest : public testing::TestWithParam<bool> {
protected:
    // Config() runs while world is being initialised. It uses assets and platform, which works
    // only because both are declared above world and so are already constructed.
    UiRendererTest() : world(Config()) {
        std::string error;
        screen = engine::OffscreenScreen::Create(300, 100, error);
        // The host is given the screen's own 300 x 100, and the test's canvas uses the same
        // reference resolution, so one canvas unit is one pixel.
        platform.SetResolution(300, 100, false);
        render = std::make_unique<engine::RenderSystem>(screen->Renderer(), world);
        ui = std::make_unique<engine::UiRenderer>(*render, world);
        world.AddSystem(*render);
    }
    // Members are destroyed in reverse order, render before world. Removing the system here keeps
    // world from holding a reference to a destroyed object.
    ~UiRendererTest() override { world.RemoveSystem(*render); }

    engine::World::Config Config() {
        // The picture is on disk before the world exists, under the same relative path that the
        // test later passes to SetSprite.
        assets.Write("art/frame.svg", FRAME_SVG);
        engine::World::Config c;
        c.assetDir = assets.Path();
        c.host = &platform;
        return c;
    }

    /// Red channel of a pixel, x from the left, y from the top.
    int Red(int x, int y) {
        // Reads a 1 x 1 area, so the row pitch is the 4 bytes of a single pixel. In ARGB8888 red
        // sits in bits 16 to 23: 0xFFFF0000 shifted right by 16 and masked gives 255, while the
        // blue 0xFF0000FF gives 0.
        SDL_Rect r{x, y, 1, 1};
        Uint32 p = 0;
        SDL_RenderReadPixels(screen->Renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &p, 4);
        return (p >> 16) & 0xFF;
    }

    // The order of these members matters: world takes the path of assets and a pointer to
    // platform, and render and ui are built from screen and world. Each comes after what it
    // depends on and is destroyed before it.
    TempDir assets;
    engine::Host platform;
    engine::World world;
    std::unique_ptr<engine::OffscreenScreen> screen;
    std::unique_ptr<engine::RenderSystem> render;
    std::unique_ptr<engine::UiRenderer> ui;
};

TEST_P(UiRendererTest, SlicedCornersKeepTheirSize) {
    bool sliced = GetParam();
    engine::SceneObject& canvas = world.CreateObject("Canvas");
    auto& c = canvas.AddComponent<engine::Canvas>();
    c.SetReferenceResolution({300, 100});
    auto& rect = canvas.AddComponent<engine::RectTransform>();
    // Anchors on opposite corners with no size delta stretch the image over the whole canvas, so
    // the 100-pixel picture is drawn 300 wide and 100 high.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    auto& image = canvas.AddComponent<engine::Image>();
    image.SetSprite({"art/frame.svg"});
    if (sliced) {
        image.SetType(engine::Image::Type::Sliced);
        // The border equals the width of the red frame in the picture, so the cuts fall exactly
        // where red meets blue.
        image.SetBorder({20, 20, 20, 20});
    }
    // The pixels read below are those drawn by this one frame, so all setup has to come before it.
    world.Step(1.0 / 60);

    EXPECT_GT(Red(5, 50), 200);   // the left edge is frame either way
    EXPECT_LT(Red(150, 50), 50);  // the middle is centre either way
    // 40 pixels in: inside a 20-pixel frame when sliced, inside the frame
    // stretched three times wide (60 pixels) when simple.
    if (sliced) {
        // Sliced, the right border covers x 280 to 300: 290 is red and 270 is already centre.
        EXPECT_LT(Red(40, 50), 50);
        EXPECT_GT(Red(290, 50), 200);
        EXPECT_LT(Red(270, 50), 50);
    } else {
        // Simple, x is divided by three to find the picture's column: 40 falls at about 13, left
        // of the centre's start at 20, and 250 at about 83, past its end at 80.
        EXPECT_GT(Red(40, 50), 200);
        EXPECT_GT(Red(250, 50), 200);
    }
}

INSTANTIATE_TEST_SUITE_P(Types, UiRendererTest, testing::Values(false, true),
                         [](const auto& paramInfo) { return paramInfo.param ? "Sliced" : "Simple"; });

TEST(SlicedImageData, TheBorderIsReadAndCheckedFromScenes) {
    engine::World world;
    // The registry has to know the component types before a scene can name "Image" in its JSON.
    engine::RegisterEngineComponents(world.Registry());
    engine::LogCapture log;
    auto ok = world.LoadSceneFromJson("Ok", nlohmann::json::parse(R"({"objects": [{"name": "Panel", "components": [
        {"type": "Image", "imageType": "Sliced", "border": [1, 2, 3, 4]}]}]})"),
                                      "scenes/Ok.json");
    // The loader returns an optional message, so an empty result means success and a filled one is
    // printed on failure.
    ASSERT_FALSE(ok) << *ok;
    auto* image = world.FindRoot("Panel")->GetComponent<engine::Image>();
    EXPECT_EQ(image->GetType(), engine::Image::Type::Sliced);
    // The third number of the border array is the top.
    EXPECT_EQ(image->Border().top, 3);

    auto bad = world.LoadSceneFromJson("Bad", nlohmann::json::parse(R"({"objects": [{"name": "Panel", "components": [
        {"type": "Image", "border": [1, 2, -3, 4]}]}]})"),
                                       "scenes/Bad.json");
    ASSERT_TRUE(bad);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the file and the path of the bad entry; index 2 is the -3.
    EXPECT_EQ(bad->rfind("scenes/Bad.json: /objects/0/components/0/border/2: a border is not negative", 0), 0u) << *bad;
    auto kind = world.LoadSceneFromJson("Bad", nlohmann::json::parse(R"({"objects": [{"name": "Panel", "components": [
        {"type": "Image", "imageType": "Tiled"}]}]})"),
                                        "scenes/Bad.json");
    ASSERT_TRUE(kind);
    EXPECT_NE(kind->find("imageType: expected one of Simple, Sliced, found \"Tiled\""), std::string::npos) << *kind;
}

}  // namespace

// A picture made at run time shows in an image, cut to its sprite's rectangle,
// and shows its new pixels once they change.
TEST(UiRuntimeSpriteTest, AnImageShowsAPictureMadeAtRunTime) {
    engine::Host host;
    host.SetResolution(100, 100, false);
    engine::World::Config config;
    config.host = &host;
    engine::World world(config);
    std::string error;
    auto screen = engine::OffscreenScreen::Create(100, 100, error);
    // The screen is dereferenced just below, so a failed creation has to end the test here.
    ASSERT_NE(screen, nullptr) << error;
    engine::RenderSystem render(screen->Renderer(), world);
    engine::UiRenderer ui(render, world);
    world.AddSystem(render);

    // Left half red, right half green: the sprite takes the right half only.
    auto picture = std::shared_ptr<engine::CpuTexture>(engine::CpuTexture::Create(4, 2));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x)
            picture->SetPixel(x, y, x < 2 ? engine::Color{1, 0, 0, 1} : engine::Color{0, 1, 0, 1});
    }
    engine::SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>().SetReferenceResolution({100, 100});
    auto& rect = canvas.AddComponent<engine::RectTransform>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    auto& image = canvas.AddComponent<engine::Image>();
    // The rectangle starts at column 2 and is 2 x 2, so it covers the green columns 2 and 3. The
    // test keeps its own pointer to the picture to repaint it later.
    image.SetRuntimeSprite({picture, {2, 0, 2, 2}, {0.5f, 0.5f}, "right"});
    world.Step(1.0 / 60);
    // Masks off alpha and leaves 0xRRGGBB for comparison.
    auto pixel = [&](int x, int y) {
        SDL_Rect r{x, y, 1, 1};
        Uint32 p = 0;
        SDL_RenderReadPixels(screen->Renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &p, 4);
        return p & 0xFFFFFF;
    };
    // Were the whole picture drawn, x = 10 would fall in column 0 and read red.
    EXPECT_EQ(pixel(10, 50), 0x00FF00u);
    EXPECT_EQ(pixel(90, 50), 0x00FF00u);
    // Column 2 is the left half of the sprite, so x = 10 has to turn blue. Nothing but the pixels
    // is touched: the sprite is not set again.
    for (int y = 0; y < 2; ++y) picture->SetPixel(2, y, engine::Color{0, 0, 1, 1});
    world.Step(1.0 / 60);
    EXPECT_EQ(pixel(10, 50), 0x0000FFu);
    // render is a local declared after world and is destroyed first, so it has to leave the world
    // before the scope ends.
    world.RemoveSystem(render);
}
