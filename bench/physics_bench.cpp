// The cost of one physics step of a busy scene: 200 moving triggers, many of
// them touching their neighbours, with contacts beginning and ending.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"

namespace {

class CallCounter : public engine::Component {
public:
    static inline long calls = 0;
    void OnTriggerBegin(engine::SceneObject&) override { ++calls; }
    void OnTriggerEnd(engine::SceneObject&) override { ++calls; }
};

constexpr int TRIGGERS = 200;
constexpr int COLUMNS = 20;
constexpr int PATTERN_STEPS = 64;  // the sway repeats after this many steps

void StepTriggers(benchmark::State& state, float spacing) {
    engine::World world;
    engine::PhysicsWorld physics;
    world.AddSystem(physics);

    // A grid of shapes 0.9 across, each swaying by up to 0.3 so that contacts
    // with the neighbours keep beginning and ending.
    std::vector<engine::Rigidbody2D*> bodies;
    std::vector<std::vector<engine::Vec2>> pattern(PATTERN_STEPS);
    for (int i = 0; i < TRIGGERS; ++i) {
        engine::SceneObject& o = world.CreateObject("Trigger");
        // The row's index: the division is meant to drop the remainder.
        engine::Vec2 home{spacing * static_cast<float>(i % COLUMNS),
                          spacing * static_cast<float>(i / COLUMNS)};  // NOLINT(bugprone-integer-division)
        o.SetPosition({home.x, home.y, 0});
        o.AddComponent<CallCounter>();
        bodies.push_back(&o.AddComponent<engine::Rigidbody2D>());
        if (i % 2 == 0) {
            auto& box = o.AddComponent<engine::BoxCollider2D>();
            box.SetSize({0.9f, 0.9f});
            box.SetTrigger(true);
        } else {
            auto& circle = o.AddComponent<engine::CircleCollider2D>();
            circle.SetRadius(0.45f);
            circle.SetTrigger(true);
        }
        for (int t = 0; t < PATTERN_STEPS; ++t) {
            float phase = static_cast<float>(t) * 2 * 3.14159265f / PATTERN_STEPS + static_cast<float>(i);
            pattern[t].push_back({home.x + 0.3f * std::sin(phase), home.y + 0.3f * std::cos(phase * 0.7f)});
        }
    }
    world.Step(engine::FIXED_STEP);  // starts everything and makes the first contacts

    CallCounter::calls = 0;
    int step = 0;
    for (auto _ : state) {
        const std::vector<engine::Vec2>& at = pattern[step++ % PATTERN_STEPS];
        for (int i = 0; i < TRIGGERS; ++i) bodies[i]->MovePosition(at[i]);
        physics.PhysicsStep(world, engine::FIXED_STEP);
    }
    state.counters["calls/step"] =
        benchmark::Counter(static_cast<double>(CallCounter::calls), benchmark::Counter::kAvgIterations);
    state.counters["contacts"] = static_cast<double>(physics.ContactCount());  // after the last step
}
// 1.25 apart: about thirty touching pairs at a time.
void BM_PhysicsStep200Triggers(benchmark::State& state) { StepTriggers(state, 1.25f); }
BENCHMARK(BM_PhysicsStep200Triggers);

// 1 apart: nearly every trigger touches two others, and each has eight
// neighbours close enough for Box2D to test exactly every step.
void BM_PhysicsStep200TriggersCrowded(benchmark::State& state) { StepTriggers(state, 1.0f); }
BENCHMARK(BM_PhysicsStep200TriggersCrowded);

}  // namespace
