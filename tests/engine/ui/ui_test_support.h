// A world with the UI types, a UiSystem and a few helpers for building UI
// scenes in JSON and driving them frame by frame with queued input.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/input.h"
#include "engine/core/world.h"
#include "engine/engine_components.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_rect_transform.h"
#include "engine/ui/ui_system.h"

namespace uitest {

inline void ExpectRect(engine::Rect actual, engine::Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.width, expected.width, 0.01f);
    EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

using nlohmann::json;

constexpr double FRAME = 1.0 / 60;

/// Counts calls of its "Count" operation: the target of authored UI callbacks.
class CallCounter : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CallCounter>& type) { type.Method("Count", &CallCounter::Count); }
    void Count() { ++calls; }
    int calls = 0;
};

/// Notes in OnUpdate what game code sees of the mouse, to show the UI ran first.
class GameInputProbe : public engine::Component {
public:
    void OnUpdate() override {
        const engine::Input& input = GetWorld().GetInput();
        if (input.MouseButtonDown(0)) presses.push_back(input.PointerTakenByUi(engine::Input::MOUSE_POINTER));
    }
    std::vector<bool> presses;  // per press seen: whether the UI had taken it
};

inline json Object(const std::string& name, json components, json children = json::array()) {
    json o = {{"name", name}, {"components", std::move(components)}};
    if (!children.empty()) o["children"] = std::move(children);
    return o;
}

/// A RectTransform with its anchors at one point, placed at `position` with `size`.
inline json Rect(engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size, engine::Vec2 pivot = {0.5f, 0.5f}) {
    return {{"type", "RectTransform"},
            {"anchorMin", {anchor.x, anchor.y}},
            {"anchorMax", {anchor.x, anchor.y}},
            {"pivot", {pivot.x, pivot.y}},
            {"anchoredPosition", {position.x, position.y}},
            {"sizeDelta", {size.x, size.y}}};
}

inline json Stretch() {
    return {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};
}

inline json CanvasObject(const std::string& name, json children, int order = 0, float match = 0) {
    return Object(name,
                  json::array({{{"type", "Canvas"},
                                {"referenceResolution", {1280, 720}},
                                {"sortingOrder", order},
                                {"matchWidthOrHeight", match}},
                               Stretch()}),
                  std::move(children));
}

inline json EventSystemObject(int threshold = 10) {
    return Object("EventSystem", json::array({{{"type", "EventSystem"}, {"dragThreshold", threshold}}}));
}

class UiTest : public testing::Test {
protected:
    UiTest() {
        engine::RegisterUiComponents(world.Registry());
        world.Registry().Add<CallCounter>("CallCounter");
        world.Registry().Add<GameInputProbe>("GameInputProbe");
        world.AddSystem(ui);
        SetScreen(1280, 720);
    }
    ~UiTest() override { world.RemoveSystem(ui); }

    void SetScreen(int width, int height) { world.GetHost().SetResolution(width, height, false); }

    /// Loads the objects as a scene, lays them out, and runs a first frame so every OnStart ran.
    void Load(json objects) {
        auto error = world.LoadSceneFromJson("Ui", json{{"objects", std::move(objects)}}, "scenes/Ui.json");
        ASSERT_FALSE(error) << *error;
        Step();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(FRAME);
    }

    engine::Input& In() { return world.GetInput(); }

    template <class T>
    T& Get(const std::string& path) {
        engine::SceneObject* object = nullptr;
        std::string root = path.substr(0, path.find('/'));
        if (engine::SceneObject* r = world.FindRoot(root)) {
            object = root == path ? r : r->FindChild(path.substr(root.size() + 1));
        }
        if (object == nullptr || object->GetComponent<T>() == nullptr) {
            ADD_FAILURE() << "no " << path;
            throw std::runtime_error("missing " + path);
        }
        return *object->GetComponent<T>();
    }

    engine::Rect RectOf(const std::string& path) { return Get<engine::RectTransform>(path).ScreenRect(); }

    /// The centre of the object's rectangle, in pixels.
    engine::Vec2 Centre(const std::string& path) {
        engine::Rect r = RectOf(path);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    /// A mouse press and release at `at`, one frame each.
    void Tap(engine::Vec2 at) {
        In().QueueTap(at);
        Step(2);
    }

    engine::World world;
    engine::UiSystem ui;
};

}  // namespace uitest
