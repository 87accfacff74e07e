// One drawn frame of 300 sprites and 40 labels through the engine, against a
// bare SDL loop that draws the same 300 textures. Both use the software
// renderer on an offscreen surface, so the ratio shows the engine's overhead.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/engine_components.h"
#include "engine/platform/offscreen_screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect_transform.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_text.h"

namespace {

constexpr int SPRITES = 300;
constexpr int LABELS = 40;
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
const char* const ART[] = {"art/boat_player.svg", "art/boat_pirate.svg", "art/bullet.svg", "art/cannon_single.svg",
                           "art/star_lit.svg"};

// Spreads the sprites over x from -8.5 up to 8.5 and y from -4.5 up to 4.5, the same way on every
// run, so both benchmarks draw the same layout. For i = 13, x is 17.81 wrapped to 0.81, giving
// -7.69, and y is 9.49 wrapped to 0.49, giving -4.01.
engine::Vec3 Place(int i) {
    return {static_cast<float>(std::fmod(i * 1.37, 17.0) - 8.5), static_cast<float>(std::fmod(i * 0.73, 9.0) - 4.5), 0};
}

void BM_EngineFrame300Sprites40Labels(benchmark::State& state) {
    std::string error;
    auto screen = engine::OffscreenScreen::Create(WIDTH, HEIGHT, error);
    engine::World world;
    engine::RegisterEngineComponents(world.Registry());
    engine::RenderSystem render(screen->Renderer(), world);
    engine::UiRenderer ui(render, world);
    world.AddSystem(render);

    // Size 5 is half the view's height, so 10 units fill 720 pixels: the 72 pixels per unit that
    // the bare loop works out as PPU. Change one and the other must follow.
    world.CreateObject("Camera").AddComponent<engine::Camera>().SetOrthographicSize(5);
    for (int i = 0; i < SPRITES; ++i) {
        engine::SceneObject& o = world.CreateObject("Sprite" + std::to_string(i));
        o.SetPosition(Place(i));
        o.SetLocalRotation(static_cast<float>(i * 7 % 360));
        o.AddComponent<engine::SpriteRenderer>().SetSprite({ART[i % 5]});
    }
    engine::SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::RectTransform>();
    for (int i = 0; i < LABELS; ++i) {
        engine::SceneObject& o = world.CreateObject("Label" + std::to_string(i), &canvas);
        // Label 5 is in column 1 of row 1, so it goes to (-150, -240).
        auto& rect = o.AddComponent<engine::RectTransform>();
        // A grid four labels wide: the division gives the row.
        rect.SetAnchoredPosition({static_cast<float>((i % 4) * 300 - 450),
                                  static_cast<float>((i / 4) * 60 - 300)});  // NOLINT(bugprone-integer-division)
        rect.SetSizeDelta({280, 40});
        o.AddComponent<engine::Text>().SetText("Level " + std::to_string(i + 1) + " of 24");
    }
    world.Step(1.0 / 60);  // textures and labels are made once
    for (auto _ : state) world.Step(1.0 / 60);
    state.counters["sprites"] = render.DrawnSprites();
    // The render system is destroyed before the world, which must not keep a pointer to it.
    world.RemoveSystem(render);
}
BENCHMARK(BM_EngineFrame300Sprites40Labels)->Unit(benchmark::kMicrosecond);

// The world is never stepped here: the render system only supplies textures, and must stay alive
// while draws points to them. Sizes, places and angles are worked out before the loop, which
// leaves only SDL calls to be timed.
void BM_BareSdlLoop300Textures(benchmark::State& state) {
    std::string error;
    auto screen = engine::OffscreenScreen::Create(WIDTH, HEIGHT, error);
    engine::World world;
    engine::RenderSystem render(screen->Renderer(), world);
    SDL_Renderer* r = screen->Renderer();
    // The same textures, at the same sizes and places as the engine draws them.
    constexpr float PPU = HEIGHT / 10.0f;
    struct Draw {
        SDL_Texture* texture;
        // In pixels from the top left corner, before rotation.
        SDL_FRect dst;
        double angle;
    };
    std::vector<Draw> draws;
    for (int i = 0; i < SPRITES; ++i) {
        auto natural = render.Textures().NaturalSize(ART[i % 5]);
        // 100 units of natural size make one world unit, so art 200 wide covers 144 pixels.
        float w = natural->x / 100 * PPU;
        float h = natural->y / 100 * PPU;
        engine::Vec3 p = Place(i);
        // Textures come in whole pixels, so the size is rounded up; the copy still uses the exact
        // w and h.
        SDL_Texture* t =
            render.Textures().Get(ART[i % 5], static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h)));
        // World y points up and screen y down, so y is flipped, and half the size is taken off to
        // get from centre to corner: (1, 1) has its centre at pixel (712, 288). SDL turns
        // clockwise for positive angles, hence the minus sign.
        draws.push_back({t,
                         {p.x * PPU + WIDTH / 2.0f - w / 2, HEIGHT / 2.0f - p.y * PPU - h / 2, w, h},
                         -static_cast<double>(i * 7 % 360)});
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 30, 115, 140, 255);
        SDL_RenderClear(r);
        // The null source copies the whole texture, and the null centre turns it about the middle
        // of dst.
        for (const Draw& d : draws) SDL_RenderCopyExF(r, d.texture, nullptr, &d.dst, d.angle, nullptr, SDL_FLIP_NONE);
    }
}
BENCHMARK(BM_BareSdlLoop300Textures)->Unit(benchmark::kMicrosecond);

}  // namespace
