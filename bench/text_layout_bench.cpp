// Laying out a long paragraph: the Apache licence's patent grant (about a
// thousand characters) wrapped to a panel's width in the game's body font,
// measured only and also drawn, and a Thai paragraph of as many characters
// made of the catalogue's rows, whose lines end where ICU's dictionary finds words. Each call lays the text out from scratch.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/build_info.h"
#include "engine/render/text_renderer.h"

namespace {

std::string Asset(const std::string& path) { return engine::DefaultAssetLocation().assetDir + "/" + path; }

/// The licence's paragraph that starts with `opening`, its lines joined with single spaces.
std::string LicenceParagraph(const std::string& opening) {
    std::ifstream file(Asset("fonts/OpenSans-LICENSE-Apache-2.0.txt"));
    std::stringstream all;
    all << file.rdbuf();
    const std::string text = all.str();
    size_t start = text.find(opening);
    if (start == std::string::npos) return "";
    size_t end = text.find("\n\n", start);
    std::istringstream words(text.substr(start, end - start));
    std::string paragraph;
    std::string word;
    while (words >> word) paragraph += (paragraph.empty() ? "" : " ") + word;
    return paragraph;
}

engine::TextStyle PanelStyle(const std::string& font) {
    engine::TextStyle style;
    style.fontFile = Asset(font);
    style.size = 24;
    style.wrapWidth = 900;
    return style;
}

void Layout(benchmark::State& state, const std::string& text, const engine::TextStyle& style, bool draw) {
    if (text.empty()) {
        state.SkipWithError("no paragraph to lay out");
        return;
    }
    engine::TextRenderer renderer;
    const std::vector<engine::ColoredRun> runs{{text, {1, 1, 1, 1}}};
    engine::TextFit fit = renderer.Fit(runs, style);  // fonts opened once, outside the loop
    for (auto _ : state) {
        if (draw) {
            SDL_Surface* surface = renderer.Render(runs, style);
            benchmark::DoNotOptimize(surface);
            SDL_FreeSurface(surface);
        } else {
            fit = renderer.Fit(runs, style);
            benchmark::DoNotOptimize(fit);
        }
    }
    state.counters["chars"] = static_cast<double>(text.size());
    state.counters["lines"] = static_cast<double>(fit.height) / style.size;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_TextLayoutLongParagraph(benchmark::State& state) {
    Layout(state, LicenceParagraph("3. Grant of Patent License."), PanelStyle("fonts/OpenSans-Regular.ttf"), false);
}
BENCHMARK(BM_TextLayoutLongParagraph)->Unit(benchmark::kMicrosecond);

void BM_TextLayoutLongParagraphDrawn(benchmark::State& state) {
    Layout(state, LicenceParagraph("3. Grant of Patent License."), PanelStyle("fonts/OpenSans-Regular.ttf"), true);
}
BENCHMARK(BM_TextLayoutLongParagraphDrawn)->Unit(benchmark::kMicrosecond);

/// The catalogue's Thai rows in order, joined with spaces, to about `characters` characters.
std::string ThaiParagraph(size_t characters) {
    std::ifstream file(Asset("texts/catalogue.json"));
    std::string paragraph;
    try {
        const nlohmann::json catalogue = nlohmann::json::parse(file);
        for (const auto& row : catalogue.at("rows")) {
            if (engine::DecodeUtf8(paragraph).size() >= characters) break;
            if (!row.at("texts").contains("th")) continue;
            paragraph += (paragraph.empty() ? "" : " ") + row.at("texts").at("th").get<std::string>();
        }
    } catch (const nlohmann::json::exception&) {
        return "";
    }
    return paragraph;
}

void BM_TextLayoutLongThaiParagraph(benchmark::State& state) {
    Layout(state, ThaiParagraph(1000), PanelStyle("fonts/Sarabun_400Regular.ttf"), false);
}
BENCHMARK(BM_TextLayoutLongThaiParagraph)->Unit(benchmark::kMicrosecond);

}  // namespace
