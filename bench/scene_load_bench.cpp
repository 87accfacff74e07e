// Loading each shipped scene in a running game, from its file to its first
// frame: the file read and parsed, its objects and templates built, the scene
// it replaces destroyed, and the first frame's start hooks run (not drawn).
// The templates a world has read once stay parsed, as they do in play.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/core/build_info.h"
#include "level_run.h"

namespace {

double CountObjects(const engine::SceneObject& object) {
    double count = 1;
    for (size_t i = 0; i < object.ChildCount(); ++i) count += CountObjects(object.Child(i));
    return count;
}

void LoadScene(benchmark::State& state, const std::string& scene) {
    bench::LevelRun run(false);
    engine::World& world = run.World();
    if (auto error = world.LoadSceneNow(scene)) {
        state.SkipWithError(error->c_str());
        return;
    }
    world.Step(bench::FRAME);
    for (auto _ : state) {
        world.LoadSceneNow(scene);
        world.Step(bench::FRAME);
    }
    double objects = 0;
    for (const auto& root : world.ActiveScene().Roots()) objects += CountObjects(*root);
    state.counters["objects"] = objects;
    // A scene whose first frame asks for another has that load timed too.
    if (world.ActiveSceneName() != scene) state.SetLabel("moves on to " + world.ActiveSceneName());
}

// BM_SceneLoad/NAME for every scene file the game ships.
const bool registered = [] {
    std::set<std::string> scenes;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(engine::DefaultAssetLocation().assetDir + "/scenes", error)) {
        if (entry.path().extension() == ".json") scenes.insert(entry.path().stem().string());
    }
    for (const std::string& scene : scenes) {
        benchmark::RegisterBenchmark(("BM_SceneLoad/" + scene).c_str(), [scene](benchmark::State& state) {
            LoadScene(state, scene);
        })->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
