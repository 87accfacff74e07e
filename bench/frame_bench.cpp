// Cost of a headless frame and of loading a large scene.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/world.h"

namespace {

class Spinner : public engine::Component {
public:
    // angle is left out of Describe, so a scene file can set speed but every Spinner starts at
    // angle 0.
    void OnUpdate() override { angle += 1.0f; }
    static void Describe(engine::TypeBuilder<Spinner>& type) { type.Field("speed", &Spinner::speed); }
    float angle = 0;
    float speed = 1;
};

// Its target is a handle that the scene gives as a reference by name, so a load has links between
// objects to deal with as well as plain values.
class Counter : public engine::Component {
public:
    void OnUpdate() override { ++count; }
    static void Describe(engine::TypeBuilder<Counter>& type) { type.Field("target", &Counter::target); }
    int count = 0;
    engine::Handle<engine::SceneObject> target;
};

// Each Counter refers to the next object and the last wraps round: with 1000 objects, Object4 sits
// at (2, -1, 0) and points at Object5, while Object999 points back at Object0. All references but
// the last therefore name an object further down the list. Every tenth object is tagged. Zero
// objects gives an empty list, since the modulo is never reached.
nlohmann::json BigScene(int objects) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < objects; ++i) {
        list.push_back(
            {{"name", "Object" + std::to_string(i)},
             {"tag", i % 10 == 0 ? "Marked" : ""},
             {"position", {i * 0.5, -i * 0.25, 0}},
             {"rotation", i % 360},
             {"components",
              {{{"type", "Spinner"}, {"speed", 2.5}},
               {{"type", "Counter"}, {"target", {{"ref", "Object" + std::to_string((i + 1) % objects)}}}}}}});
    }
    return {{"objects", list}};
}

// Call this before loading BigScene: the names must match its "type" strings.
void Register(engine::World& world) {
    world.Registry().Add<Spinner>("Spinner");
    world.Registry().Add<Counter>("Counter");
}

void BM_FrameEmptyScene(benchmark::State& state) {
    engine::World world;
    for (auto _ : state) world.Step(1.0 / 60);
}
BENCHMARK(BM_FrameEmptyScene);

void BM_Frame1000Objects2Components(benchmark::State& state) {
    engine::World world;
    Register(world);
    world.LoadSceneFromJson("Big", BigScene(1000), "scenes/Big.json");
    world.Step(1.0 / 60);  // the start hooks
    for (auto _ : state) world.Step(1.0 / 60);
}
BENCHMARK(BM_Frame1000Objects2Components);

void BM_LoadScene1000Objects(benchmark::State& state) {
    engine::World world;
    Register(world);
    // Built once outside the loop, so writing the text is not timed. The world is reused, so later
    // passes load over the previous pass's scene.
    std::string text = BigScene(1000).dump();
    for (auto _ : state) {
        // Parsing is part of loading a scene file.
        auto data = nlohmann::json::parse(text);
        world.LoadSceneFromJson("Big", data, "scenes/Big.json");
    }
}
BENCHMARK(BM_LoadScene1000Objects)->Unit(benchmark::kMillisecond);

}  // namespace
