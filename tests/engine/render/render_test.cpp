// Drawing offscreen through the software renderer: sprites land where the
// camera says, sorting order decides what is on top, and leaving the view is
// reported once.
#include <SDL.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/engine_components.h"
#include "engine/platform/offscreen_screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_cache.h"
#include "support/temp_dir.h"

using engine::SceneObject;

namespace {

// One flat colour over the whole picture, so a single pixel is enough to tell whether the sprite
// covers that spot.
std::string Square(const char* colour) {
    return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)") +
           "<rect x=\"0\" y=\"0\" width=\"100\" height=\"100\" fill=\"" + colour + "\"/></svg>";
}

// Counts the calls instead of setting a flag, so that a report repeated on a later frame is
// noticed as well.
class Watcher : public engine::Component {
public:
    void OnBecameInvisible() override { ++invisible; }
    int invisible = 0;
};

// A 200 x 100 pixel screen with a camera that sees 20 x 10 units. World (0, 0) is at pixel (100,
// 50) and a unit is 10 pixels, so world x = 5 is at 100 + 5 * 10 = 150. The tests change the
// scene, call world.Step to draw a frame, then read pixels back.
class RenderTest : public testing::Test {
protected:
    RenderTest() : world(Config()) {
        std::string error;
        screen = engine::OffscreenScreen::Create(200, 100, error);
        EXPECT_NE(screen, nullptr) << error;
        render = std::make_unique<engine::RenderSystem>(screen->Renderer(), world);
        // The world is handed a reference while the fixture keeps ownership, hence the matching
        // RemoveSystem in the destructor.
        world.AddSystem(*render);
        SceneObject& cam = world.CreateObject("Camera");
        camera = &cam.AddComponent<engine::Camera>();
        camera->SetOrthographicSize(5);  // 10 units high: 10 pixels per unit
        camera->SetBackgroundColor({0, 0, 0, 1});
    }
    // Members are destroyed in reverse order, render before world, so the world has to let go of
    // the system while it still exists.
    ~RenderTest() override { world.RemoveSystem(*render); }

    // Runs while world is being initialised, before the constructor body, and writes into assets;
    // assets must therefore stay declared ahead of world.
    engine::World::Config Config() {
        assets.Write("art/red.svg", Square("#ff0000"));
        assets.Write("art/blue.svg", Square("#0000ff"));
        engine::World::Config c;
        c.assetDir = assets.Path();
        return c;
    }

    // The reference returned is to the component on the new object; tests reach the object itself
    // through Object().
    engine::SpriteRenderer& AddSprite(const char* name, const char* art, engine::Vec3 at) {
        SceneObject& o = world.CreateObject(name);
        o.SetPosition(at);
        auto& s = o.AddComponent<engine::SpriteRenderer>();
        s.SetSprite({art});
        return s;
    }

    /// Colour of a pixel, x from the left and y from the bottom.
    SDL_Color Pixel(int x, int y) {
        // SDL counts rows from the top, so y is flipped: y = 0 reads row 99 and y = 50 reads row
        // 49. The 100 is the fixture's starting height, so this does not suit a resized screen.
        SDL_Rect r{x, 100 - 1 - y, 1, 1};
        Uint32 p = 0;
        SDL_RenderReadPixels(screen->Renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &p, 4);
        // ARGB8888 keeps alpha in the top byte, then red, green and blue; the casts drop the
        // higher bits left after each shift.
        return {static_cast<Uint8>(p >> 16), static_cast<Uint8>(p >> 8), static_cast<Uint8>(p),
                static_cast<Uint8>(p >> 24)};
    }

    TempDir assets;
    engine::World world;
    // Declared before render, so that the renderer handed to the render system outlives it.
    std::unique_ptr<engine::OffscreenScreen> screen;
    std::unique_ptr<engine::RenderSystem> render;
    engine::Camera* camera = nullptr;
};

TEST_F(RenderTest, SpritesLandWhereTheCameraShowsThem) {
    // 100 px of art at 100 px per unit is 1 unit: 10 screen pixels.
    AddSprite("Red", "art/red.svg", {-5, 0, 0});
    world.Step(1.0 / 60);
    EXPECT_EQ(Pixel(50, 50).r, 255);  // world (-5, 0) is 50 px left of the centre (100, 50)
    EXPECT_EQ(Pixel(50, 50).b, 0);
    // The sprite spans -5.5 to -4.5, which is pixels 45 to 54, so column 60 lies clear of its
    // right edge.
    EXPECT_EQ(Pixel(60, 50).r, 0);  // 1 unit wide only
    EXPECT_EQ(Pixel(100, 50).r, 0);
}

TEST_F(RenderTest, TheBackgroundShowsWhereverTheCoveringTilesLeaveTheScreenBare) {
    assets.Write("art/glass.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
                                  R"(<rect width="100" height="100" fill="#0000ff" fill-opacity="0.5"/></svg>)");
    camera->SetBackgroundColor({0, 1, 0, 1});
    // Two tiles of 10 x 10 units, each half the screen, side by side.
    engine::SpriteRenderer& left = AddSprite("Left", "art/red.svg", {-5, 0, 0});
    left.Object().SetLocalScale({10, 10, 1});
    engine::SpriteRenderer& right = AddSprite("Right", "art/red.svg", {5, 0, 0});
    right.Object().SetLocalScale({10, 10, 1});
    world.Step(1.0 / 60);
    // The left tile covers columns 0 to 99 and the right one 100 to 199; 99 and 100 check that no
    // background shows at the seam.
    for (int x : {0, 99, 100, 199}) EXPECT_EQ(Pixel(x, 50).r, 255) << x;

    // Moved apart, off the screen's edges: the gap between them is background,
    // not what the last frame drew there.
    left.Object().SetPosition({-8, 0, 0});
    right.Object().SetPosition({8, 3, 0});
    // The left tile now spans -13 to -3, ending at column 69, and the right one 3 to 13, starting
    // at column 130. Raised by 3, the right tile covers y from -2 to 8, so its lower edge is 30
    // pixels up: height 70 crosses both tiles and height 10 passes under it.
    world.Step(1.0 / 60);
    for (int x : {0, 69, 130, 199}) EXPECT_EQ(Pixel(x, 70).r, 255) << x;
    for (int x : {70, 100, 129}) {
        EXPECT_EQ(Pixel(x, 70).r, 0) << x;
        EXPECT_EQ(Pixel(x, 70).g, 255) << x;
    }
    EXPECT_EQ(Pixel(150, 10).g, 255) << "below the raised tile";
    EXPECT_EQ(Pixel(150, 10).r, 0);

    // A see-through picture under the tiles is drawn over the background, not over last frame's pixels.
    AddSprite("Glass", "art/glass.svg", {0, 0, 0}).SetSortingOrder(-1);
    world.Step(1.0 / 60);
    // The glass covers columns 95 to 104, inside the gap. Half-opaque blue over green gives about
    // 128 of each, and the limit of 100 leaves room for rounding.
    SDL_Color under = Pixel(100, 50);
    EXPECT_GT(under.b, 100);
    EXPECT_GT(under.g, 100);
    EXPECT_EQ(under.r, 0);
    EXPECT_EQ(Pixel(70, 50).g, 255) << "background beside it";
    EXPECT_EQ(Pixel(50, 50).r, 255) << "the left tile still covers its side";
}

TEST_F(RenderTest, HigherSortingOrdersDrawOnTop) {
    // Blue is created first, so drawing in order of creation would leave red on top; the sorting
    // order has to overrule that.
    AddSprite("Blue", "art/blue.svg", {0, 0, 0}).SetSortingOrder(2);
    AddSprite("Red", "art/red.svg", {0, 0, 0}).SetSortingOrder(1);
    world.Step(1.0 / 60);
    EXPECT_EQ(Pixel(100, 50).b, 255);
    EXPECT_EQ(Pixel(100, 50).r, 0);
}

TEST_F(RenderTest, LeavingTheViewIsReportedOncePerExit) {
    auto& sprite = AddSprite("Red", "art/red.svg", {0, 0, 0});
    auto& watcher = sprite.Object().AddComponent<Watcher>();
    world.Step(1.0 / 60);
    EXPECT_TRUE(sprite.IsVisible());
    sprite.Object().SetPosition({30, 0, 0});  // the view is 20 units wide
    world.Step(1.0 / 60);
    // A second frame out of view: a report made per frame instead of per exit would bring the
    // count to 2 here.
    world.Step(1.0 / 60);
    EXPECT_FALSE(sprite.IsVisible());
    EXPECT_EQ(watcher.invisible, 1);
    sprite.Object().SetPosition({0, 0, 0});
    // A frame back in view is needed before the sprite can leave again. The second exit is through
    // the bottom, so the vertical direction is tested too.
    world.Step(1.0 / 60);
    sprite.Object().SetPosition({0, -30, 0});
    world.Step(1.0 / 60);
    EXPECT_EQ(watcher.invisible, 2);
}

TEST_F(RenderTest, AHiddenSpriteShownAgainOffScreenIsNotToldItLeft) {
    auto& sprite = AddSprite("Pooled", "art/red.svg", {0, 0, 0});
    auto& watcher = sprite.Object().AddComponent<Watcher>();
    world.Step(1.0 / 60);
    ASSERT_TRUE(sprite.IsVisible());
    sprite.Object().SetActive(false);
    sprite.Object().SetPosition({40, 0, 0});
    // This frame runs while the object is inactive, so the sprite goes from visible to hidden to
    // off screen without being seen leaving. Neither the hiding nor the return at x = 40 may count
    // as an exit.
    world.Step(1.0 / 60);
    sprite.Object().SetActive(true);
    world.Step(1.0 / 60);
    EXPECT_EQ(watcher.invisible, 0);
    EXPECT_FALSE(sprite.IsVisible());
}

TEST_F(RenderTest, ASpriteIsPlacedAgainAfterEveryChangeOnItOrAboveIt) {
    // A sprite that stands still keeps its placement from frame to frame, so
    // each of these must reach it: its bounds and where it is drawn follow.
    assets.Write("art/wide.svg",
                 R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100">)"
                 R"(<rect width="200" height="100" fill="#ff0000"/></svg>)");
    // Gives the changes below one argument through which they can reach any object of the
    // hierarchy.
    struct Objects {
        SceneObject& grand;
        SceneObject& parent;
        SceneObject& own;
        SceneObject& other;
        engine::SpriteRenderer& sprite;
    };
    // One change and the world bounds expected after it, given as left, bottom, width and height.
    // Before the change they are {0.5, -0.5, 1, 1}: a 1 x 1 sprite centred on (1, 0).
    struct Case {
        const char* change;
        std::function<void(Objects&)> make;
        engine::Rect bounds;
    };
    const Case cases[] = {
        {"its object moves",
         [](Objects& o) {
             // The centre goes from (1, 0) to (2, 0), so the left edge is 2 - 0.5 = 1.5.
             o.own.SetLocalPosition({2, 0, 0});
         },
         {1.5f, -0.5f, 1, 1}},
        {"an ancestor two up moves",
         [](Objects& o) {
             // The offset passes down through the parent: the centre becomes (1, 3) and the bottom
             // edge 2.5. Turning the parent by 90 degrees instead takes the centre from (1, 0) to
             // (0, 1).
             o.grand.SetPosition({0, 3, 0});
         },
         {0.5f, 2.5f, 1, 1}},
        {"its parent turns", [](Objects& o) { o.parent.SetLocalRotation(90); }, {-0.5f, 0.5f, 1, 1}},
        {"its parent grows",
         [](Objects& o) {
             // Scaling the parent doubles the sprite's offset as well as its size: centre (2, 0),
             // 2 x 2 units. Under the other parent the local offset is kept instead, so the centre
             // is (-6 + 1, 2) = (-5, 2).
             o.parent.SetLocalScale({2, 2, 1});
         },
         {1, -1, 2, 2}},
        {"it moves under another parent", [](Objects& o) { o.own.SetParent(&o.other, false); }, {-5.5f, 1.5f, 1, 1}},
        {"its picture changes size", [](Objects& o) { o.sprite.SetSprite({"art/wide.svg"}); }, {0, -0.5f, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        SceneObject& grand = world.CreateObject("Grand");
        SceneObject& parent = world.CreateObject("Parent", &grand);
        SceneObject& own = world.CreateObject("Own", &parent);
        own.SetLocalPosition({1, 0, 0});
        SceneObject& other = world.CreateObject("Other");
        other.SetPosition({-6, 2, 0});
        auto& sprite = own.AddComponent<engine::SpriteRenderer>();
        sprite.SetSprite({"art/red.svg"});
        Objects objects{grand, parent, own, other, sprite};
        world.Step(1.0 / 60);
        // The first frame places the sprite and the second finds it at rest, so the change has to
        // displace a placement that was already kept.
        world.Step(1.0 / 60);
        ASSERT_EQ(sprite.Bounds(), (engine::Rect{0.5f, -0.5f, 1, 1}));

        c.make(objects);
        world.Step(1.0 / 60);
        engine::Rect b = sprite.Bounds();
        // Compared with a tolerance, since turning and scaling need not give exact floats.
        EXPECT_TRUE(engine::NearlyEqual(b.x, c.bounds.x) && engine::NearlyEqual(b.y, c.bounds.y) &&
                    engine::NearlyEqual(b.width, c.bounds.width) && engine::NearlyEqual(b.height, c.bounds.height))
            << "bounds " << b.x << ", " << b.y << ", " << b.width << " x " << b.height;
        // Near its new right edge, where the old placement drew nothing: 10 pixels a unit from the centre (100, 50).
        float x = c.bounds.x + c.bounds.width - 0.2f;
        float y = c.bounds.y + c.bounds.height / 2;
        // When the object moves, x is 1.5 + 1 - 0.2 = 2.3, which is column 123; the old placement
        // ended at column 114.
        EXPECT_EQ(Pixel(100 + static_cast<int>(std::lround(x * 10)), 50 + static_cast<int>(std::lround(y * 10))).r,
                  255);

        // In the case with another parent the sprite ends up under other, so both roots are
        // destroyed. A red sprite left behind could satisfy the pixel check of a later case.
        world.Destroy(grand);
        world.Destroy(other);
        world.Step(1.0 / 60);
    }
}

TEST_F(RenderTest, SpritesAddedHiddenShownOrDestroyedBetweenFramesAreDrawnAccordingly) {
    // The render system keeps its lookup of sprites until the scene changes; every kind of change must reach it.
    AddSprite("Red", "art/red.svg", {-5, 0, 0});
    world.Step(1.0 / 60);
    EXPECT_EQ(render->DrawnSprites(), 1);
    auto& blue = AddSprite("Blue", "art/blue.svg", {5, 0, 0});
    world.Step(1.0 / 60);
    EXPECT_EQ(render->DrawnSprites(), 2);
    blue.Object().SetActive(false);
    world.Step(1.0 / 60);
    EXPECT_EQ(render->DrawnSprites(), 1);
    blue.Object().SetActive(true);
    world.Step(1.0 / 60);
    EXPECT_EQ(render->DrawnSprites(), 2);
    world.Destroy(blue.Object());
    world.Step(1.0 / 60);
    EXPECT_EQ(render->DrawnSprites(), 1);
    SceneObject& holder = world.CreateObject("Holder");
    holder.SetPosition({5, 0, 0});
    holder.AddComponent<engine::SpriteRenderer>().SetSprite({"art/blue.svg"});
    world.Step(1.0 / 60);
    EXPECT_EQ(render->DrawnSprites(), 2) << "a sprite added to an existing object";
    // Column 150 is world x = 5, where the destroyed sprite stood; blue there shows that the new
    // one is really drawn, not just counted.
    EXPECT_EQ(Pixel(150, 50).b, 255);
}

TEST_F(RenderTest, AMissingPictureIsReportedOnceAndDrawsNothing) {
    // Created before the sprite, so that a message logged as early as SetSprite is counted too.
    // The two frames would expose a warning repeated per frame.
    engine::LogCapture log;
    AddSprite("Ghost", "art/none.svg", {0, 0, 0});
    world.Step(1.0 / 60);
    world.Step(1.0 / 60);
    EXPECT_EQ(log.Count("cannot draw art/none.svg: no such file"), 1);
    EXPECT_EQ(render->DrawnSprites(), 0);
}

TEST_F(RenderTest, TheOffscreenScreenFollowsTheResolution) {
    screen->Feed(*render);
    world.AddSystem(*screen);
    AddSprite("Red", "art/red.svg", {0, 0, 0});
    world.Step(1.0 / 60);
    world.GetHost().SetResolution(400, 200, false);
    world.Step(1.0 / 60);
    EXPECT_EQ(screen->Width(), 400);
    EXPECT_EQ(screen->Height(), 200);
    int w = 0;
    int h = 0;
    // Asked through the render system, which must be drawing with a renderer of the new size, not
    // one of the old size.
    SDL_GetRendererOutputSize(render->Renderer(), &w, &h);
    EXPECT_EQ(w, 400);
    // The camera shows 10 units over 200 pixels now: the sprite is 20 pixels wide.
    SDL_Rect r{209, 100, 1, 1};
    Uint32 p = 0;
    // At 20 pixels a unit the sprite covers columns 190 to 209, so 209 is its last one. At the old
    // 10 pixels a unit it would end at 204, and this pixel would be black.
    SDL_RenderReadPixels(render->Renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &p, 4);
    EXPECT_EQ((p >> 16) & 0xFF, 255u);
    // The fixture's destructor removes just render, so the screen has to be taken out here, before
    // it is destroyed ahead of the world.
    world.RemoveSystem(*screen);
}

TEST_F(RenderTest, AHugeDeclaredSvgSizeIsCappedWithOneWarningAndDrawnAtItsDrawnSize) {
    assets.Write("art/huge.svg",
                 R"(<svg xmlns="http://www.w3.org/2000/svg" width="30000" height="30000" viewBox="0 0 100 100">)"
                 R"(<rect width="100" height="100" fill="#ff0000"/></svg>)");
    assets.Write("art/tall.svg",
                 R"(<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="40000"><rect/></svg>)");
    assets.Write("art/unsized.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100%"><rect/></svg>)");
    engine::LogCapture log;
    auto& textures = render->Textures();
    EXPECT_EQ(textures.NaturalSize("art/huge.svg"), (engine::Vec2{2048, 2048}));
    // Asked a second time so that the count below shows the warning is not repeated.
    EXPECT_EQ(textures.NaturalSize("art/huge.svg"), (engine::Vec2{2048, 2048}));
    EXPECT_EQ(log.Count("art/huge.svg declares 30000 x 30000 pixels, more than 2048; drawn as 2048 x 2048"), 1);
    // The cap keeps the proportions: 1000 * 2048 / 40000 = 51.2, which becomes 51.
    EXPECT_EQ(textures.NaturalSize("art/tall.svg"), (engine::Vec2{51, 2048}));
    EXPECT_FALSE(textures.NaturalSize("art/unsized.svg"));
    EXPECT_EQ(log.Count("cannot draw art/unsized.svg: its <svg> tag gives no size in pixels"), 1);

    // Scaled to 2 units (20 pixels) wide, it is rasterised at about that size, not at its declared one.
    SceneObject& o = world.CreateObject("Huge");
    // The capped picture is 2048 pixels, or 20.48 units, wide; this scale brings it to 2 units.
    o.SetLocalScale({2 / 20.48f, 2 / 20.48f, 1});
    o.AddComponent<engine::SpriteRenderer>().SetSprite({"art/huge.svg"});
    world.Step(1.0 / 60);
    EXPECT_EQ(Pixel(100, 50).r, 255);
    SDL_Texture* texture = textures.Get("art/huge.svg", 20, 20);
    ASSERT_NE(texture, nullptr);
    int w = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, nullptr);
    // Below 24 rather than exactly 20, because raster sizes are rounded up in steps.
    EXPECT_LT(w, 24);
    EXPECT_EQ(textures.Size(), 1u) << "the frame drew the same texture";
}

/// Stripes of colour one to seven pixels wide, so that every column a scaling
/// picks shows which one it picked; `alpha` below 1 makes it see-through.
std::string Stripes(float alpha) {
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)";
    // Under the stripes, so that the edges between them stay opaque.
    svg += "<rect width=\"100\" height=\"100\" fill-opacity=\"" + std::to_string(alpha) + "\" fill=\"#808080\"/>";
    int x = 0;
    for (int i = 0; x < 100; ++i) {
        // Widths run from 1 to 7 and repeat, 28 pixels a round. The last stripe starts at 99 and
        // is 6 wide, so the view box cuts it off at 100.
        int w = 1 + i % 7;
        // Stripe 1 is rgb(37,91,242). The remainder is taken before the subtraction, so blue stays
        // within 0 to 255, and no two stripes share the same red.
        svg += "<rect x=\"" + std::to_string(x) + "\" y=\"0\" width=\"" + std::to_string(w) +
               "\" height=\"100\" fill-opacity=\"" + std::to_string(alpha) + "\" fill=\"rgb(" +
               std::to_string(i * 37 % 256) + "," + std::to_string(i * 91 % 256) + "," +
               std::to_string(255 - i * 13 % 256) + ")\"/>";
        x += w;
    }
    return svg + "</svg>";
}

TEST_F(RenderTest, AnOpaquePictureScaledOnceToItsDrawnSizeDrawsTheSamePixelsAsScalingItAtEachDraw) {
    assets.Write("art/stripes.svg", Stripes(1));
    assets.Write("art/glass.svg", Stripes(0.5f));
    auto& textures = render->Textures();
    SDL_Texture* stripes = textures.Get("art/stripes.svg", 100, 100);
    SDL_Texture* glass = textures.Get("art/glass.svg", 100, 100);
    ASSERT_NE(stripes, nullptr);
    ASSERT_NE(glass, nullptr);
    ASSERT_TRUE(textures.IsOpaque(stripes));
    ASSERT_FALSE(textures.IsOpaque(glass));
    int rasterW = 0;
    int rasterH = 0;
    Uint32 format = 0;
    // The raster may be larger than the 100 x 100 asked for, so its real size is read here for the
    // check at the end.
    SDL_QueryTexture(stripes, &format, nullptr, &rasterW, &rasterH);
    EXPECT_EQ(format, static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888)) << "kept in the format the screen is in";

    SDL_Renderer* r = screen->Renderer();
    // Draws the texture alone on black and returns the whole screen, so pixels outside the target
    // are compared too. Setting the blend and scale modes here puts both textures under the same
    // rules, with nearest scaling picking source pixels instead of mixing them.
    auto draw = [&](SDL_Texture* t, const SDL_Rect& at) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        SDL_RenderCopy(r, t, nullptr, &at);
        std::vector<Uint32> pixels(size_t{200} * 100);
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 200 * 4);
        return pixels;
    };
    // Smaller and larger than the raster, and at odd places on the screen.
    for (SDL_Rect at : {SDL_Rect{0, 0, 77, 61}, SDL_Rect{13, 7, 91, 88}, SDL_Rect{50, 0, 150, 100}}) {
        SCOPED_TRACE(std::to_string(at.w) + " x " + std::to_string(at.h));
        SDL_Texture* sized = textures.AtDrawnSize(stripes, at.w, at.h);
        // Must hold before the comparison, which would otherwise set a texture against itself.
        ASSERT_NE(sized, stripes);
        int w = 0;
        int h = 0;
        SDL_QueryTexture(sized, nullptr, nullptr, &w, &h);
        EXPECT_EQ(w, at.w);
        EXPECT_EQ(h, at.h);
        EXPECT_TRUE(textures.IsOpaque(sized));
        EXPECT_EQ(textures.AtDrawnSize(stripes, at.w, at.h), sized) << "made once per size";
        std::vector<Uint32> scaledEachTime = draw(stripes, at);
        // The sized texture is copied pixel for pixel, while stripes is scaled during the copy; a
        // single column picked differently makes the two screens unequal.
        EXPECT_EQ(draw(sized, at), scaledEachTime);
    }
    EXPECT_EQ(textures.AtDrawnSize(stripes, rasterW, rasterH), stripes) << "already that size";
    EXPECT_EQ(textures.AtDrawnSize(glass, 77, 61), glass) << "a see-through picture blends as it is drawn";
}

// RoundedSize is called on the class, so this needs neither the fixture nor a renderer.
TEST(TextureCacheSizes, RoundUpInSteps) {
    EXPECT_EQ(engine::TextureCache::RoundedSize(1), 1);
    EXPECT_GE(engine::TextureCache::RoundedSize(100), 100);
    EXPECT_LT(engine::TextureCache::RoundedSize(100), 113);
    // A slowly changing size shares textures.
    EXPECT_EQ(engine::TextureCache::RoundedSize(101), engine::TextureCache::RoundedSize(102));
    // The upper limit wins over rounding up: a request beyond 4096 gets a smaller size than it
    // asked for.
    EXPECT_EQ(engine::TextureCache::RoundedSize(100000), 4096);
}

}  // namespace
