// The text lookup every label and screen goes through: a fixed row should cost
// about one copy of its text, an assembled row a handful of appends. Reports
// the heap allocations per lookup beside the time.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "allocations/counting_allocator.h"
#include "app/modules.h"
#include "engine/core/world.h"
#include "game/app_text_provider.h"
#include "shell/shell_test_app.h"
#include "shell/zorvik_app.h"
#include "texts/text_provider.h"

namespace {

/// The first scene's app, started, in `language`, with the shipped texts read.
class TextsScene {
public:
    explicit TextsScene(ZorvikLanguage language) {
        ShellTestApp::AppTextSource = &AppTextProvider::GetAppSpecificText;
        RegisterAllComponents(world.Registry());
        TextProvider::LoadCatalogue();
        AppTextProvider::LoadTexts();
        if (world.LoadSceneNow("Start")) std::abort();
        world.Step(1.0 / 60);
        ZorvikApp::Instance()->SetLanguage(language);
    }
    ~TextsScene() { ShellTestApp::AppTextSource = nullptr; }

    engine::World world;
};

void LookUp(benchmark::State& state, const std::string& id, ZorvikLanguage language) {
    TextsScene scene(language);
    counting_allocator::Start();
    for (auto _ : state) {
        std::string text = TextProvider::GetText(id);
        benchmark::DoNotOptimize(text.data());
    }
    const long allocations = counting_allocator::Stop();
    state.counters["allocs/lookup"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

/// Longer than the short-string buffer, so the returned copy allocates once.
void BM_GetTextFixedRow(benchmark::State& state) { LookUp(state, "FeedbackContactDesc", ZorvikLanguage::Spanish); }
BENCHMARK(BM_GetTextFixedRow);

/// Short enough to live in the returned string itself.
void BM_GetTextFixedShortRow(benchmark::State& state) { LookUp(state, "SettingsTitle", ZorvikLanguage::English); }
BENCHMARK(BM_GetTextFixedShortRow);

/// Store name spliced into a sentence.
void BM_GetTextAssembledRow(benchmark::State& state) { LookUp(state, "FeedbackRateDesc", ZorvikLanguage::Spanish); }
BENCHMARK(BM_GetTextAssembledRow);

/// App name, version, year and a setting; the app name from the game's layer.
void BM_GetTextAssembledCopyright(benchmark::State& state) { LookUp(state, "AboutCopyright", ZorvikLanguage::English); }
BENCHMARK(BM_GetTextAssembledCopyright);

/// Another row spliced in, which itself splices in the app name.
void BM_GetTextAssembledNested(benchmark::State& state) {
    LookUp(state, "ConsentPanelCanChangeChoice", ZorvikLanguage::French);
}
BENCHMARK(BM_GetTextAssembledNested);

/// An id only the game's layer knows.
void BM_GetTextGameRow(benchmark::State& state) { LookUp(state, "TutorialRedCross", ZorvikLanguage::Spanish); }
BENCHMARK(BM_GetTextGameRow);

}  // namespace
