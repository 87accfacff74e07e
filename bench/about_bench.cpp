// A frame of the about screen, with the list only and with the Apache licence
// open over it, on the software renderer: the licence label is drawn once and
// kept, so a frame with it costs about what the list alone costs. The second case changes the label's text
// every frame, which forces the whole licence to be laid out and drawn again:
// what every frame would cost if the label were not kept.
#include <benchmark/benchmark.h>

#include <string>

#include "app/modules.h"
#include "engine/core/world.h"
#include "engine/platform/offscreen_screen.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "screens/about_block_controller.h"

namespace {

enum class Mode { ListOnly, LicenceOpen, LicenceChangedEveryFrame };

void AboutFrame(benchmark::State& state, Mode mode) {
    const bool changeEveryFrame = mode == Mode::LicenceChangedEveryFrame;
    std::string error;
    auto screen = engine::OffscreenScreen::Create(1280, 720, error);
    engine::World world;
    RegisterAllComponents(world.Registry());
    engine::UiSystem ui;
    engine::RenderSystem render(screen->Renderer(), world);
    engine::UiRenderer uiRenderer(render, world);
    world.AddSystem(ui);
    world.AddSystem(render);
    if (world.LoadSceneNow("Start") || world.LoadSceneNow("About")) {
        state.SkipWithError("the scenes do not load");
    } else {
        world.Step(1.0 / 60);  // the screen builds its blocks
        for (AboutBlockController* block : world.FindAll<AboutBlockController>()) {
            if (mode != Mode::ListOnly && block->Block() && block->Block()->Text.starts_with("· Open Sans")) {
                block->OnClick();
            }
        }
        for (int i = 0; i < 3; ++i) world.Step(1.0 / 60);  // laid out, measured and drawn once
        engine::Text* licence = nullptr;
        for (engine::Text* text : world.FindAll<engine::Text>()) {
            if (text->GetText().starts_with("Apache License")) licence = text;
        }
        const std::string original = licence != nullptr ? licence->GetText() : "";
        bool flip = false;
        for (auto _ : state) {
            if (changeEveryFrame && licence != nullptr) licence->SetText((flip = !flip) ? original + " " : original);
            world.Step(1.0 / 60);
        }
        state.counters["licence_chars"] = static_cast<double>(original.size());
    }
    world.RemoveSystem(render);
    world.RemoveSystem(ui);
}

void BM_AboutFrameListOnly(benchmark::State& state) { AboutFrame(state, Mode::ListOnly); }
BENCHMARK(BM_AboutFrameListOnly)->Unit(benchmark::kMicrosecond);

void BM_AboutFrameWithLicenceOpen(benchmark::State& state) { AboutFrame(state, Mode::LicenceOpen); }
BENCHMARK(BM_AboutFrameWithLicenceOpen)->Unit(benchmark::kMicrosecond);

void BM_AboutFrameRedrawingTheLicence(benchmark::State& state) { AboutFrame(state, Mode::LicenceChangedEveryFrame); }
BENCHMARK(BM_AboutFrameRedrawingTheLicence)->Unit(benchmark::kMicrosecond);

}  // namespace
